// The Java bridge against a real Java VM: members bound once by their exact signatures,
// types arrive unchanged, exceptions and nulls become C++ errors, and references are given
// back.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "JvmTest.h"
#include "engine/android/JavaProxy.h"
#include "engine/platform/android/AndroidJava.h"

namespace slant::testing_jvm {
namespace {

using android::JavaArg;
using android::JavaClass;
using android::JavaMember;
using android::JavaObject;
using Kind = JavaMember::Kind;

// The dotted name is what JavaClass::Open takes and what the error texts below begin with; the raw
// FindClass calls in these tests need the slashed form.
constexpr const char* kEcho = "slanttest.Echo";
// Members are mutable globals that binding fills in, shared by the whole suite. A bind also drops
// what an earlier one set for members missing from its list, so SetUp binds them afresh for each
// test.
JavaMember kMake{Kind::StaticMethod, kEcho, "make", "(I)Lslanttest/Echo;"};
JavaMember kDescribe{Kind::StaticMethod, kEcho, "describe",
                     "(IJLjava/lang/String;Ljava/lang/Object;)Ljava/lang/String;"};
JavaMember kEchoLong{Kind::StaticMethod, kEcho, "echoLong", "(J)J"};
JavaMember kEchoInt{Kind::StaticMethod, kEcho, "echoInt", "(I)I"};
JavaMember kBigLong{Kind::StaticField, kEcho, "bigLong", "J"};
JavaMember kSomeInt{Kind::StaticField, kEcho, "someInt", "I"};
JavaMember kNothing{Kind::StaticField, kEcho, "nothing", "Ljava/lang/Object;"};
JavaMember kPlus{Kind::Method, kEcho, "plus", "(I)I"};
JavaMember kWiden{Kind::Method, kEcho, "widen", "(I)J"};
JavaMember kNone{Kind::StaticMethod, kEcho, "none", "()Ljava/lang/Object;"};
JavaMember kPickObject{Kind::StaticMethod, kEcho, "pick", "(Ljava/lang/Object;)Ljava/lang/String;"};
JavaMember kPickString{Kind::StaticMethod, kEcho, "pick", "(Ljava/lang/String;)Ljava/lang/String;"};
JavaMember kFail{Kind::StaticMethod, kEcho, "fail", "(Ljava/lang/String;)V"};
JavaMember kToString{Kind::Method, "java.lang.Object", "toString", "()Ljava/lang/String;"};
// Members that must not bind: a signature Echo does not have, a name it does not have, a
// class that is not there, and a signature that is not one.
JavaMember kEchoIntWrongSignature{Kind::StaticMethod, kEcho, "echoInt", "(J)I"};
JavaMember kNoSuchField{Kind::StaticField, kEcho, "noSuchField", "I"};
JavaMember kNoSuchClass{Kind::StaticMethod, "com.slantgame.NoSuchClass", "run", "()V"};
JavaMember kNotASignature{Kind::Method, kEcho, "plus", "(I"};

// Only members that must bind belong here: BindMembers expects an empty problem list, so one bad
// entry would fail the SetUp of every test in the fixture.
const android::JavaMembers kEchoMembers = {&kMake,       &kDescribe,   &kEchoLong, &kEchoInt, &kBigLong,
                                           &kSomeInt,    &kNothing,    &kPlus,     &kWiden,   &kNone,
                                           &kPickObject, &kPickString, &kFail,     &kToString};

class JavaBridge : public JvmTest {
 protected:
  // GTEST_SKIP and ASSERT_ macros return only from the function they stand in, so the base SetUp
  // comes back here even after it skipped or failed. Without the check, binding would go on with
  // no VM.
  void SetUp() override {
    JvmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    BindMembers(kEchoMembers);
  }
};

// Catches only the bridge's own error family; any other exception escapes and fails the test. A
// call that succeeds gives the text "no error", so a failed comparison still reads clearly.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const android::JavaError& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(JavaBridge, ArgumentAndResultTypesReachJavaUnchanged) {
  const JavaClass echo = JavaClass::Open(kEcho);
  // The 3 given to make is what the later checks build on: it shows up as echo3, as 3 + 4 = 7 from
  // plus, and as the 3 shifted by 33 in widen.
  const JavaObject some = echo.CallStaticObject(kMake, {JavaArg::Int(3)});
  // 0x8000000 | 0x4000000, a long past 2^32, Korean and a character past U+FFFF.
  const JavaObject described =
      echo.CallStaticObject(kDescribe, {JavaArg::Int(0x8000000 | 0x4000000), JavaArg::Long((std::int64_t{1} << 32) + 5),
                                        JavaArg::String("한국 \xF0\x9F\x8E\xAE"), JavaArg::Object(some)});
  // The int is 134217728 + 67108864 = 201326592, and the long is 4294967296 + 5, which would
  // shrink to 5 if cut to 32 bits. The last character is a surrogate pair in UTF-16 but must count
  // as one code point. JavaString reads the text without the bridge's own conversion, so the
  // Utf8() check after it tests that conversion separately.
  EXPECT_EQ(JavaString(described), "int=201326592 long=4294967301 string=U+D55C U+AD6D U+0020 U+1F3AE object=echo3");
  EXPECT_EQ(described.Utf8(), "int=201326592 long=4294967301 string=U+D55C U+AD6D U+0020 U+1F3AE object=echo3");

  // Negative and wider than 32 bits: cut to an int, this value would come back as -7.
  EXPECT_EQ(echo.CallStaticLong(kEchoLong, {JavaArg::Long(-(std::int64_t{1} << 40) - 7)}),
            -(std::int64_t{1} << 40) - 7);
  EXPECT_EQ(echo.CallStaticInt(kEchoInt, {JavaArg::Int(-201326592)}), -201326592);
  EXPECT_EQ(echo.GetStaticLong(kBigLong), 0x1'0000'0005);
  EXPECT_EQ(echo.GetStaticInt(kSomeInt), -201326592);
  EXPECT_EQ(some.CallInt(kPlus, {JavaArg::Int(4)}), 7);
  // The expected value is 3 * 2^33 + 1 = 25769803777. Its low 32 bits are just 1, so a result read
  // through an int call could not pass.
  EXPECT_EQ(some.CallLong(kWiden, {JavaArg::Int(1)}), (std::int64_t{3} << 33) | 1);
  // A member of a class the object extends.
  EXPECT_EQ(some.CallObject(kToString).Utf8(), "echo3");
}

TEST_F(JavaBridge, StringsCrossAsUtf16WithReplacementCharactersForMalformedUtf8) {
  const JavaClass echo = JavaClass::Open(kEcho);
  // A null reference read from a field serves as the object argument, which is why each expected
  // text ends in object=null.
  const JavaObject none = echo.GetStaticObject(kNothing);
  struct Case {
    // A std::string and not a const char*, because the last case holds a NUL byte; its explicit
    // length of 2 keeps the z that follows.
    std::string utf8;
    const char* seen;
  };
  const Case cases[] = {
      {"a\xC3", "U+0061 U+FFFD"},                           // cut short
      {"\xE2\x82x", "U+FFFD U+0078"},                       // one U+FFFD for the maximal ill-formed part
      {"\xED\xA0\x80", "U+FFFD U+FFFD U+FFFD"},             // an encoded surrogate is three bad bytes
      {"\xC0\xAF", "U+FFFD U+FFFD"},                        // an overlong form
      {"\xF4\x90\x80\x80", "U+FFFD U+FFFD U+FFFD U+FFFD"},  // past U+10FFFF
      {std::string("\0z", 2), "U+0000 U+007A"},             // NUL is a character, not an end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    const JavaObject described = echo.CallStaticObject(
        kDescribe, {JavaArg::Int(0), JavaArg::Long(0), JavaArg::String(c.utf8), JavaArg::Object(none)});
    EXPECT_EQ(JavaString(described), std::string("int=0 long=0 string=") + c.seen + " object=null");
  }
}

// Both members are called pick and differ only in their signatures, so the choice of overload
// rests on the member passed and not on the argument's type.
TEST_F(JavaBridge, TheSignatureNamesTheOverload) {
  const JavaClass echo = JavaClass::Open(kEcho);
  EXPECT_EQ(JavaString(echo.CallStaticObject(kPickString, {JavaArg::String("x")})), "string");
  // The Object overload, even for a String argument, because the member says so.
  EXPECT_EQ(JavaString(echo.CallStaticObject(kPickObject, {JavaArg::String("x")})), "object");
  const JavaObject some = echo.CallStaticObject(kMake, {JavaArg::Int(1)});
  EXPECT_EQ(JavaString(echo.CallStaticObject(kPickObject, {JavaArg::Object(some)})), "object");
}

TEST_F(JavaBridge, MembersThatDoNotBindAreNamedAtBindTimeAndWhenCalled) {
  // BindJava carries on past a failure and returns one text per failed member, in list order: five
  // members go in, kEchoInt binds, and four problems come out. The list also replaces the binding
  // made in SetUp, which leaves kEchoLong unbound for the last check of this test.
  const std::vector<std::string> problems = android::BindJava(
      env, AppLoader(), {&kEchoInt, &kEchoIntWrongSignature, &kNoSuchField, &kNoSuchClass, &kNotASignature});
  ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
  // Each names the member as declared, then what the VM said (its wording is its own).
  EXPECT_EQ(problems[0].rfind("static slanttest.Echo.echoInt(J)I: threw java.lang.NoSuchMethodError: ", 0), 0u)
      << problems[0];
  EXPECT_EQ(problems[1].rfind("slanttest.Echo.noSuchField I: threw java.lang.NoSuchFieldError: ", 0), 0u)
      << problems[1];
  EXPECT_EQ(problems[2],
            "static com.slantgame.NoSuchClass.run()V: class com.slantgame.NoSuchClass threw "
            "java.lang.ClassNotFoundException: com.slantgame.NoSuchClass");
  EXPECT_EQ(problems[3], "slanttest.Echo.plus(I: the signature is not a JNI signature");
  EXPECT_TRUE(kEchoInt.bound());
  EXPECT_FALSE(kEchoIntWrongSignature.bound());

  const JavaClass echo = JavaClass::Open(kEcho);
  // A call through an unbound member repeats the text stored at bind time, so the cause is still
  // at hand long after the start.
  EXPECT_EQ(ErrorOf([&] { echo.CallStaticInt(kEchoIntWrongSignature, {JavaArg::Long(1)}); }),
            "slanttest.Echo.echoInt: " + problems[0]);
  // A member left out of the binding says so.
  EXPECT_EQ(ErrorOf([&] { echo.CallStaticLong(kEchoLong, {JavaArg::Long(1)}); }),
            "slanttest.Echo.echoLong: static slanttest.Echo.echoLong(J)J was not bound when the app started");
}

// JNI does not check arguments or result types against a method ID, and a mismatch there is
// undefined behaviour. Each case must therefore end in a C++ error raised from the declared
// signature.
TEST_F(JavaBridge, CallsThatDoNotFitTheSignatureFailBeforeReachingJava) {
  const JavaClass echo = JavaClass::Open(kEcho);
  const JavaObject some = echo.CallStaticObject(kMake, {JavaArg::Int(1)});
  struct Case {
    const char* label;
    std::function<void()> call;
    // Looked for as a substring, so a case may give only the part of the message that matters to
    // it.
    const char* error;
  };
  const Case cases[] = {
      {"a long for an int", [&] { echo.CallStaticInt(kEchoInt, {JavaArg::Long(1)}); },
       "slanttest.Echo.echoInt: argument 1 is a long, which static slanttest.Echo.echoInt(I)I does not take there"},
      {"a String for an int", [&] { echo.CallStaticInt(kEchoInt, {JavaArg::String("1")}); }, "argument 1 is a String"},
      {"too few arguments", [&] { echo.CallStaticInt(kEchoInt); },
       "static slanttest.Echo.echoInt(I)I takes 1 arguments, not 0"},
      {"a long result read as an int", [&] { echo.CallStaticInt(kEchoLong, {JavaArg::Long(1)}); },
       "static slanttest.Echo.echoLong(J)J does not give an int"},
      {"an instance method called statically", [&] { echo.CallStaticInt(kPlus, {JavaArg::Int(1)}); },
       "slanttest.Echo.plus(I)I is an instance method, not a static method"},
      {"a static method called on an object", [&] { some.CallInt(kEchoInt, {JavaArg::Int(1)}); },
       "is a static method, not an instance method"},
      {"a long field read as an int", [&] { echo.GetStaticInt(kBigLong); },
       "slanttest.Echo.bigLong J does not give an int"},
      {"a method read as a field", [&] { echo.GetStaticInt(kEchoInt); }, "is a static method, not a static field"},
      {"a member of another class",
       [&] { JavaClass::Open("slanttest.CallRecord").CallStaticInt(kEchoInt, {JavaArg::Int(1)}); },
       "slanttest.CallRecord.echoInt: static slanttest.Echo.echoInt(I)I is not a member of slanttest.CallRecord"},
      {"an object of another class",
       [&] {
         // describe returns a java.lang.String, and a method ID of Echo must not be used on such
         // an object. This inner call is valid and does run; only the plus call on its result is
         // refused.
         echo.CallStaticObject(kDescribe,
                               {JavaArg::Int(0), JavaArg::Long(0), JavaArg::String(""), JavaArg::Object(some)})
             .CallInt(kPlus, {JavaArg::Int(1)});
       },
       "java.lang.String.plus: slanttest.Echo.plus(I)I is not a member of java.lang.String"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Reading the record is itself a call through the bridge, so this also shows that a refused
    // call leaves the environment fit for the next one.
    EXPECT_TRUE(RecordedCalls().empty());
  }
}

TEST_F(JavaBridge, JavaExceptionsArriveWithTheirClassAndMessageAndAreCleared) {
  const JavaClass echo = JavaClass::Open(kEcho);
  try {
    echo.CallStatic(kFail, {JavaArg::String("broken\nline")});
    FAIL() << "no exception";
  } catch (const android::JavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.UnsupportedOperationException");
    EXPECT_EQ(e.javaMessage(), "broken\nline");
    // javaMessage() keeps the real line break, while what() spells it as a backslash and an n, so
    // the error stays on one line.
    EXPECT_STREQ(e.what(), "slanttest.Echo.fail threw java.lang.UnsupportedOperationException: broken\\nline");
  }
  // Hardly any JNI function may be called while an exception is pending, so the bridge has to
  // clear it before it throws the C++ one.
  EXPECT_FALSE(env->ExceptionCheck());
  // The environment is usable at once.
  EXPECT_EQ(echo.CallStaticInt(kEchoInt, {JavaArg::Int(5)}), 5);

  try {
    JavaClass::Open("com.slantgame.NoSuchClass");
    FAIL() << "no exception";
  } catch (const android::JavaException& e) {
    // ClassNotFoundException is what a ClassLoader throws; a plain JNI FindClass would have raised
    // NoClassDefFoundError. The type thus shows which lookup was used.
    EXPECT_EQ(e.javaClass(), "java.lang.ClassNotFoundException") << "the app's class loader looked";
  }
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaBridge, NullResultsAreTheirOwnErrorWhenUsed) {
  const JavaClass echo = JavaClass::Open(kEcho);
  // A null result is not an error in itself. The proxy remembers the member it came from, so that
  // a later use can name slanttest.Echo.none in its message.
  const JavaObject none = echo.CallStaticObject(kNone);
  EXPECT_TRUE(none.isNull());
  EXPECT_THROW(none.Require("thing"), android::JavaNullResult);
  EXPECT_THROW(none.Utf8(), android::JavaNullResult);
  try {
    none.CallInt(kPlus, {JavaArg::Int(1)});
    FAIL() << "no exception";
  } catch (const android::JavaNullResult& e) {
    EXPECT_STREQ(e.what(), "cannot call plus: the result of slanttest.Echo.none is null");
  }
}

TEST_F(JavaBridge, ProxiesHoldGlobalReferencesUntilReleasedOrOutOfScope) {
  // Counts are compared with this starting value, so references already live before the test do
  // not matter.
  const long before = android::LiveGlobalRefs();
  {
    JavaClass echo = JavaClass::Open(kEcho);
    JavaObject some = echo.CallStaticObject(kMake, {JavaArg::Int(2)});
    const JavaObject none = echo.CallStaticObject(kNone);  // a null result holds nothing
    // Two references: one for the class and one for the object.
    EXPECT_EQ(android::LiveGlobalRefs(), before + 2);
    EXPECT_EQ(env->GetObjectRefType(some.ref()), JNIGlobalRefType);
    some.Release();
    some.Release();  // a second release does nothing
    EXPECT_EQ(android::LiveGlobalRefs(), before + 1);
    EXPECT_TRUE(some.isNull());
    try {
      const JavaClass scoped = JavaClass::Open(kEcho);
      // The outer class proxy and this one make two again, since the object's reference has
      // already gone.
      EXPECT_EQ(android::LiveGlobalRefs(), before + 2);
      scoped.CallStatic(kFail, {JavaArg::String("x")});
    } catch (const android::JavaException&) {
    }
    EXPECT_EQ(android::LiveGlobalRefs(), before + 1) << "a proxy left by an exception gives its reference back";
    echo.Release();
    EXPECT_EQ(android::LiveGlobalRefs(), before);
    // A released class proxy behaves like a null result and throws, and does not hand JNI a
    // reference that has been deleted.
    EXPECT_THROW(echo.CallStaticInt(kEchoInt, {JavaArg::Int(1)}), android::JavaNullResult);
  }
  EXPECT_EQ(android::LiveGlobalRefs(), before);
}

TEST_F(JavaBridge, BoundClassesServeAThreadJavaDidNotStart) {
  // On a phone, FindClass from a native thread of its own searches the system classes only;
  // the stand-ins' own loader makes it so here. The bound members still reach the classes.
  std::string findClass, call;
  // A JNIEnv belongs to a single thread, so the worker gets its own and must not touch the
  // fixture's env. It only fills the two strings, which are read after join().
  std::thread worker([&] {
    JNIEnv* own = android::AttachedEnv(Vm());
    jclass direct = own->FindClass("slanttest/Echo");
    findClass = direct ? "found" : "not found";
    // The failed FindClass leaves an exception pending, which would spoil the bridge call that
    // follows.
    own->ExceptionClear();
    // An exception that leaves a thread's function ends the whole process, so the error is turned
    // into text here.
    try {
      call = std::to_string(JavaClass::Open(kEcho).CallStaticInt(kEchoInt, {JavaArg::Int(12)}));
    } catch (const android::JavaError& e) {
      call = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(findClass, "not found");
  EXPECT_EQ(call, "12");
}

// The signature gives the field's declared type, Activity, because JNI matches that exactly and
// would not find the field under the subclass's name.
JavaMember kCurrentActivity{Kind::StaticField, "com.slantgame.slant.SlantActivity", "currentActivity",
                            "Landroid/app/Activity;"};
JavaMember kPackageSlot{Kind::StaticField, "android.app.Activity", "packageName", "Ljava/lang/String;"};

TEST_F(JavaBridge, TheActivitysClassLoaderBindsTheAppsMembersAndGivesItsPackage) {
  StartActivity(true);
  BindMembers({&kCurrentActivity, &kPackageSlot});
  const JavaClass player = JavaClass::Open("com.slantgame.slant.SlantActivity");
  // This proxy holds a global reference of its own, so it outlives the UnbindJava below and can
  // still be handed to BindAppJava.
  const JavaObject activity = player.GetStaticObject(kCurrentActivity);

  // As the app starts: nothing bound, no loader but the activity's.
  android::UnbindJava(env);
  EXPECT_FALSE(kEchoInt.bound());
  // The member list is empty, so the one problem reported comes from the missing activity itself.
  EXPECT_EQ(BindAppJava(env, nullptr, {}).size(), 1u);
  // Echo lies in a different package from the activity, so binding kEchoInt shows that the
  // activity's loader reaches the other classes too.
  const std::vector<std::string> problems = BindAppJava(env, activity.ref(), {&kCurrentActivity, &kEchoInt});
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  EXPECT_TRUE(kCurrentActivity.bound());
  EXPECT_EQ(JavaClass::Open(kEcho).CallStaticInt(kEchoInt, {JavaArg::Int(3)}), 3);

  // The package the running app reports, suffix and all, not a constant of ours.
  BindMembers({&kCurrentActivity, &kPackageSlot});
  // BindAppJava left only its own two members bound. The BindMembers call just above brings back
  // kPackageSlot, used next, and the member that RecordedCalls reads through.
  const JavaClass activityClass = JavaClass::Open("android.app.Activity");
  jstring suffixed = env->NewStringUTF("com.slantgame.slant.debug");
  env->SetStaticObjectField(static_cast<jclass>(activityClass.ref()), kPackageSlot.fieldId(), suffixed);
  env->DeleteLocalRef(suffixed);
  EXPECT_EQ(PackageNameOf(player.GetStaticObject(kCurrentActivity)), "com.slantgame.slant.debug");
  EXPECT_EQ(RecordedCalls(), std::vector<std::string>{"Activity.getPackageName()"});
  StartActivity(false);
}

TEST_F(JavaBridge, AVibrationIsOneShotOfTheLengthAsked) {
  StartActivity(true);
  BindMembers({&kCurrentActivity});
  const JavaObject activity = JavaClass::Open("com.slantgame.slant.SlantActivity").GetStaticObject(kCurrentActivity);
  ASSERT_FALSE(activity.isNull());
  VibrateThrough(activity, 80);
  EXPECT_EQ(RecordedCalls(),
            (std::vector<std::string>{"Activity.getSystemService(vibrator)", "VibrationEffect.createOneShot(80, -1)",
                                      "Vibrator.vibrate(oneShot(80 ms, amplitude -1))"}));
  ResetRecord();
  // With the service planted as null, only the getSystemService call is recorded: no effect is
  // created and nothing is thrown.
  Plant("getSystemService", "null");  // a phone without a vibrator
  EXPECT_NO_THROW(VibrateThrough(activity, 80));
  EXPECT_EQ(RecordedCalls().size(), 1u);
  // Ends the planted null as well as the record; otherwise the next call would stop at the missing
  // vibrator and never reach the exception it expects.
  ResetRecord();
  EXPECT_THROW(VibrateThrough(activity, 0), android::JavaException) << "Java refuses an empty pulse";
  StartActivity(false);
}

TEST_F(JavaBridge, CallsLeaveNoLocalReferenceBehind) {
  // Inside a frame of 8, more than a few dozen leaked locals make -Xcheck:jni complain
  // (the TearDown check); a thousand calls would leak thousands.
  ASSERT_EQ(env->PushLocalFrame(8), 0);
  const JavaClass echo = JavaClass::Open(kEcho);
  const JavaObject some = echo.CallStaticObject(kMake, {JavaArg::Int(1)});
  // Each pass takes several routes through the bridge: a String argument, an object result, an int
  // call, a field read, a conversion to UTF-8 and a class lookup.
  for (int i = 0; i < 1000; ++i) {
    echo.CallStaticObject(kPickString, {JavaArg::String("x")});
    some.CallInt(kPlus, {JavaArg::Int(i)});
    echo.GetStaticLong(kBigLong);
    some.CallObject(kToString).Utf8();
    JavaClass::Open("slanttest.CallRecord");
  }
  // Both proxies are still in scope here, but they hold global references, so dropping the frame
  // does not affect them.
  env->PopLocalFrame(nullptr);
}

// TearDown returns at once when env is null, so clearing it at the end keeps the deliberate
// warning from failing this very test.
TEST_F(JavaBridge, TheLeakCheckCatchesALeak) {
  // The check the other tests rely on: leaked locals in a frame make the VM warn.
  ASSERT_EQ(env->PushLocalFrame(8), 0);
  jclass cls = env->FindClass("java/lang/Object");
  for (int i = 0; i < 200; ++i) env->NewLocalRef(cls);
  env->FindClass("java/lang/String");
  env->PopLocalFrame(nullptr);
  const std::string output = VmOutput();
  EXPECT_NE(output.find("JNI local refs"), std::string::npos) << output;
  // This test's own warning is what it wanted to see.
  env = nullptr;
}

TEST_F(JavaBridge, AThreadTheBridgeAttachedIsDetachedWhenItEnds) {
  // The thread's Java side stays alive for as long as the native thread is attached.
  jobject javaThread = nullptr;
  std::thread worker([&] {
    JNIEnv* own = android::AttachedEnv(Vm());
    jclass threadCls = own->FindClass("java/lang/Thread");
    jobject current = own->CallStaticObjectMethod(
        threadCls, own->GetStaticMethodID(threadCls, "currentThread", "()Ljava/lang/Thread;"));
    // A local reference dies with the worker's attachment, so the Thread object needs a global one
    // to be questioned from the main thread.
    if (!own->ExceptionCheck()) javaThread = own->NewGlobalRef(current);
    own->DeleteLocalRef(current);
    own->DeleteLocalRef(threadCls);
  });
  worker.join();
  ASSERT_NE(javaThread, nullptr);
  jclass threadCls = env->FindClass("java/lang/Thread");
  const jmethodID isAlive = env->GetMethodID(threadCls, "isAlive", "()Z");
  // Java counts an attached native thread as alive until it detaches, so false here means the
  // detach took place by the time join() returned.
  EXPECT_FALSE(env->CallBooleanMethod(javaThread, isAlive)) << "the ended thread is still attached";
  env->DeleteGlobalRef(javaThread);
  env->DeleteLocalRef(threadCls);
}

// A plain TEST without the fixture, so it runs even in a build that has no JDK, where the
// JavaBridge tests are skipped.
TEST(JavaBridgeWithoutVm, EveryCallFailsClearly) {
  android::SetJavaVmSource({});
  try {
    JavaClass::Open(kEcho);
    FAIL() << "no exception";
  } catch (const android::NoJavaVm& e) {
    EXPECT_NE(std::string(e.what()).find("no Java VM"), std::string::npos);
  }
  // The source is shared by the whole process, so it is put back for tests that run later, as they
  // may when gtest shuffles the order.
  android::SetJavaVmSource([] { return Vm(); });
}

}  // namespace
}  // namespace slant::testing_jvm
