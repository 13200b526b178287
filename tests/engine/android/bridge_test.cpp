// The Java bridge against a real Java VM: types arrive unchanged, methods are picked as Java
// picks them, exceptions and nulls become C++ errors, and references are given back.
#include <gtest/gtest.h>

#include <thread>

#include "JvmTest.h"
#include "engine/android/JavaProxy.h"

namespace slant::testing_jvm {
namespace {

using android::JavaArg;
using android::JavaClass;
using android::JavaObject;

using JavaBridge = JvmTest;

TEST_F(JavaBridge, ArgumentAndResultTypesReachJavaUnchanged) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  const JavaObject some = echo.CallStaticObject("make", {JavaArg::Int(3)});
  // 0x8000000 | 0x4000000, a long past 2^32, Korean and a character past U+FFFF.
  const JavaObject described = echo.CallStaticObject(
      "describe", {JavaArg::Int(0x8000000 | 0x4000000), JavaArg::Long((std::int64_t{1} << 32) + 5),
                   JavaArg::String("한국 \xF0\x9F\x8E\xAE"), JavaArg::Object(some)});
  EXPECT_EQ(JavaString(described), "int=201326592 long=4294967301 string=U+D55C U+AD6D U+0020 U+1F3AE object=echo3");

  EXPECT_EQ(echo.CallStaticLong("echoLong", {JavaArg::Long(-(std::int64_t{1} << 40) - 7)}),
            -(std::int64_t{1} << 40) - 7);
  EXPECT_EQ(echo.CallStaticInt("echoInt", {JavaArg::Int(-201326592)}), -201326592);
  EXPECT_EQ(echo.GetStaticLong("bigLong"), 0x1'0000'0005);
  EXPECT_EQ(echo.GetStaticInt("someInt"), -201326592);
  EXPECT_EQ(some.CallInt("plus", {JavaArg::Int(4)}), 7);
  EXPECT_EQ(some.CallLong("widen", {JavaArg::Int(1)}), (std::int64_t{3} << 33) | 1);
}

TEST_F(JavaBridge, MalformedUtf8ReachesJavaAsReplacementCharacters) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  const JavaObject none = echo.GetStaticObject("nothing");
  const JavaObject described = echo.CallStaticObject(
      "describe", {JavaArg::Int(0), JavaArg::Long(0), JavaArg::String("a\xC3"), JavaArg::Object(none)});
  EXPECT_EQ(JavaString(described), "int=0 long=0 string=U+0061 U+FFFD object=null");
}

TEST_F(JavaBridge, PicksTheMostSpecificOverloadAsJavaDoes) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  EXPECT_EQ(JavaString(echo.CallStaticObject("pick", {JavaArg::String("x")})), "string");
  const JavaObject some = echo.CallStaticObject("make", {JavaArg::Int(1)});
  EXPECT_EQ(JavaString(echo.CallStaticObject("pick", {JavaArg::Object(some)})), "object");
}

TEST_F(JavaBridge, CallsThatMatchNothingSayWhatWasAsked) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  const auto message = [&](auto call) -> std::string {
    try {
      call();
    } catch (const android::JavaError& e) {
      return e.what();
    }
    return "no error";
  };
  // Wrong kind of argument, of result, static against instance, a missing field.
  EXPECT_NE(message([&] { echo.CallStaticInt("echoInt", {JavaArg::Long(1)}); }).find("echoInt(long) returning int"),
            std::string::npos);
  EXPECT_NE(message([&] { echo.CallStaticInt("echoLong", {JavaArg::Long(1)}); }).find("no public static"),
            std::string::npos);
  EXPECT_NE(message([&] { echo.CallStaticInt("plus", {JavaArg::Int(1)}); }).find("no public static plus(int)"),
            std::string::npos);
  EXPECT_NE(message([&] { echo.GetStaticInt("bigLong"); }).find("does not hold an int"), std::string::npos);
  EXPECT_NE(message([&] { echo.GetStaticInt("noSuchField"); }).find("java.lang.NoSuchFieldException"),
            std::string::npos);
}

TEST_F(JavaBridge, JavaExceptionsArriveWithTheirClassAndMessageAndAreCleared) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  try {
    echo.CallStatic("fail", {JavaArg::String("broken\nline")});
    FAIL() << "no exception";
  } catch (const android::JavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.UnsupportedOperationException");
    EXPECT_EQ(e.javaMessage(), "broken\nline");
    EXPECT_STREQ(e.what(), "slanttest.Echo.fail threw java.lang.UnsupportedOperationException: broken\\nline");
  }
  EXPECT_FALSE(env->ExceptionCheck());
  // The environment is usable at once.
  EXPECT_EQ(echo.CallStaticInt("echoInt", {JavaArg::Int(5)}), 5);

  try {
    JavaClass::Open("com.slantgame.NoSuchClass");
    FAIL() << "no exception";
  } catch (const android::JavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.NoClassDefFoundError");
  }
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JavaBridge, NullResultsAreTheirOwnErrorWhenUsed) {
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  const JavaObject none = echo.CallStaticObject("none");
  EXPECT_TRUE(none.isNull());
  EXPECT_THROW(none.Require("thing"), android::JavaNullResult);
  try {
    none.CallInt("plus", {JavaArg::Int(1)});
    FAIL() << "no exception";
  } catch (const android::JavaNullResult& e) {
    EXPECT_STREQ(e.what(), "cannot call plus: the result of slanttest.Echo.none is null");
  }
}

TEST_F(JavaBridge, ProxiesHoldGlobalReferencesUntilReleasedAndScopesReleaseOnThrow) {
  const long before = android::LiveGlobalRefs();
  {
    JavaClass echo = JavaClass::Open("slanttest.Echo");
    JavaObject some = echo.CallStaticObject("make", {JavaArg::Int(2)});
    const JavaObject none = echo.CallStaticObject("none");  // a null result holds nothing
    EXPECT_EQ(android::LiveGlobalRefs(), before + 2);
    EXPECT_EQ(env->GetObjectRefType(some.ref()), JNIGlobalRefType);
    some.Release();
    some.Release();  // a second release does nothing
    EXPECT_EQ(android::LiveGlobalRefs(), before + 1);
    EXPECT_TRUE(some.isNull());
    try {
      android::ProxyScope scope(echo);
      echo.CallStatic("fail", {JavaArg::String("x")});
    } catch (const android::JavaException&) {
    }
    EXPECT_EQ(android::LiveGlobalRefs(), before);
    EXPECT_TRUE(echo.isNull());
    EXPECT_THROW(echo.CallStaticInt("echoInt", {JavaArg::Int(1)}), android::JavaNullResult);
  }
  EXPECT_EQ(android::LiveGlobalRefs(), before);
}

TEST_F(JavaBridge, CallsLeaveNoLocalReferenceBehind) {
  // Inside a frame of 8, more than a few dozen leaked locals make -Xcheck:jni complain
  // (the TearDown check); a thousand calls would leak thousands.
  ASSERT_EQ(env->PushLocalFrame(8), 0);
  const JavaClass echo = JavaClass::Open("slanttest.Echo");
  const JavaObject some = echo.CallStaticObject("make", {JavaArg::Int(1)});
  for (int i = 0; i < 1000; ++i) {
    echo.CallStaticObject("pick", {JavaArg::String("x")});
    some.CallInt("plus", {JavaArg::Int(i)});
    echo.GetStaticLong("bigLong");
  }
  env->PopLocalFrame(nullptr);
}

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
    if (!own->ExceptionCheck()) javaThread = own->NewGlobalRef(current);
    own->DeleteLocalRef(current);
    own->DeleteLocalRef(threadCls);
  });
  worker.join();
  ASSERT_NE(javaThread, nullptr);
  jclass threadCls = env->FindClass("java/lang/Thread");
  const jmethodID isAlive = env->GetMethodID(threadCls, "isAlive", "()Z");
  EXPECT_FALSE(env->CallBooleanMethod(javaThread, isAlive)) << "the ended thread is still attached";
  env->DeleteGlobalRef(javaThread);
  env->DeleteLocalRef(threadCls);
}

TEST(JavaBridgeWithoutVm, EveryCallFailsClearly) {
  android::SetJavaVmSource({});
  try {
    JavaClass::Open("java.lang.System");
    FAIL() << "no exception";
  } catch (const android::NoJavaVm& e) {
    EXPECT_NE(std::string(e.what()).find("no Java VM"), std::string::npos);
  }
  android::SetJavaVmSource([] { return Vm(); });
}

}  // namespace
}  // namespace slant::testing_jvm
