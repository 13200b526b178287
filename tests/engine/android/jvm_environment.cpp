/*
 * Starts one Java VM for the whole test process and gives the tests helpers to bind members, read
 * the record of calls and drive the host activity. A global gtest environment creates the VM and
 * the class loader before the first test and keeps any failure as text, which JvmTest::SetUp then
 * reports. SetUp binds the members, empties the record and marks the length of the captured VM
 * output; TearDown searches only what came after that mark. The record helpers call through the
 * bridge, so they need BindMembers first, while StartActivity looks up its method and field IDs
 * itself.
 */
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "JvmTest.h"
#include "engine/platform/android/AndroidJava.h"
#include "localisation/AppRestart.h"

namespace slant::testing_jvm {
namespace {

std::mutex outputMutex;
// Built on first use, so it does not depend on the order of static initialisation. Callers must
// hold outputMutex for as long as they use the reference.
std::string& Output() {
  static std::string output;
  return output;
}
JavaVM* vm = nullptr;
std::string startError;
// A global reference, so any thread may use it; it is kept until the process ends.
jobject appLoader = nullptr;

using android::JavaMember;
using Kind = JavaMember::Kind;
JavaMember kJoined{Kind::StaticMethod, "slanttest.CallRecord", "joined", "()Ljava/lang/String;"};
JavaMember kReset{Kind::StaticMethod, "slanttest.CallRecord", "reset", "()V"};
JavaMember kPlant{Kind::StaticMethod, "slanttest.CallRecord", "plant", "(Ljava/lang/String;Ljava/lang/String;)V"};
JavaMember kRecord{Kind::StaticMethod, "slanttest.CallRecord", "record", "(Ljava/lang/String;)V"};
JavaMember kSdkInt{Kind::StaticField, "android.os.Build$VERSION", "SDK_INT", "I"};

// True (and the exception cleared) when the last JNI call raised one.
bool Failed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

// A java.net.URLClassLoader over the folders of `path` (separated by ':'), as a global
// reference; null when it cannot be made.
jobject MakeLoader(JNIEnv* env, const std::string& path) {
  std::vector<std::string> folders;
  // "a:b" gives a and b. Without a colon left, the length passed to substr runs past the end and
  // is cut to the rest of the string.
  for (std::size_t start = 0;;) {
    const std::size_t colon = path.find(':', start);
    folders.push_back(path.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Each folder needs four local references (name, file, URI, URL), and the 16 cover the classes,
  // the array and the loader: three folders ask for 28.
  if (env->PushLocalFrame(static_cast<jint>(16 + 4 * folders.size())) != 0) return nullptr;
  jobject global = nullptr;
  jclass fileCls = env->FindClass("java/io/File");
  jclass uriCls = env->FindClass("java/net/URI");
  jclass urlCls = env->FindClass("java/net/URL");
  jclass loaderCls = env->FindClass("java/net/URLClassLoader");
  if (!Failed(env)) {
    const jmethodID newFile = env->GetMethodID(fileCls, "<init>", "(Ljava/lang/String;)V");
    // toURI ends the address of an existing folder with a slash, and URLClassLoader takes an
    // address without one for a JAR file.
    const jmethodID toUri = env->GetMethodID(fileCls, "toURI", "()Ljava/net/URI;");
    const jmethodID toUrl = env->GetMethodID(uriCls, "toURL", "()Ljava/net/URL;");
    const jmethodID newLoader = env->GetMethodID(loaderCls, "<init>", "([Ljava/net/URL;)V");
    jobjectArray urls =
        Failed(env) ? nullptr : env->NewObjectArray(static_cast<jsize>(folders.size()), urlCls, nullptr);
    bool ok = urls && !Failed(env);
    for (std::size_t i = 0; ok && i < folders.size(); ++i) {
      // Each step runs only if the one before gave an object and raised nothing, so the first
      // failure ends the loop and no loader is made.
      jstring name = env->NewStringUTF(folders[i].c_str());
      jobject file = Failed(env) ? nullptr : env->NewObject(fileCls, newFile, name);
      jobject uri = !file || Failed(env) ? nullptr : env->CallObjectMethod(file, toUri);
      jobject url = !uri || Failed(env) ? nullptr : env->CallObjectMethod(uri, toUrl);
      ok = url && !Failed(env);
      if (ok) env->SetObjectArrayElement(urls, static_cast<jsize>(i), url);
    }
    jobject loader = ok ? env->NewObject(loaderCls, newLoader, urls) : nullptr;
    // Made global before the frame is popped, since the pop frees every local reference in it.
    if (loader && !Failed(env)) global = env->NewGlobalRef(loader);
  }
  env->PopLocalFrame(nullptr);
  return global;
}

#if SLANT_JVM_TESTS
// The VM's own printing (warnings, crash notes) comes here instead of standard output.
jint JNICALL CaptureVmOutput(FILE* stream, const char* format, va_list args) {
  // The first formatting uses up args, so the second one needs its own copy.
  va_list copy;
  va_copy(copy, args);
  char buf[2048];
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  {
    std::lock_guard<std::mutex> lock(outputMutex);
    // vsnprintf returns the length the full text would have had: for 3000 characters only the 2047
    // in the buffer are appended, and a negative result appends nothing.
    Output().append(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
  }
  const int written = std::vfprintf(stream, format, copy);  // and still to where it was going
  va_end(copy);
  return written;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The VM's own class path holds none of the stand-ins (see MakeLoader).
    JavaVMOption options[] = {
        {const_cast<char*>("-Djava.class.path=/nonexistent"), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail, so the tests cannot run unnoticed
    // without -Xcheck:jni, whose warnings TearDown looks for.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
      vm = nullptr;
      startError = "JNI_CreateJavaVM failed with " + std::to_string(rc);
      return;
    }
    android::SetJavaVmSource([] { return vm; });
    appLoader = MakeLoader(env, SLANT_STANDIN_CLASSES);
    if (!appLoader) startError = "the stand-ins' class loader could not be made";
  }
};

// Registered during static initialisation, before the tests run. gtest owns the object and deletes
// it.
[[maybe_unused]] ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
#endif

}  // namespace

JavaVM* Vm() { return vm; }
jobject AppLoader() { return appLoader; }

// A bind replaces the one before it, so the shared members go into every list beside the extra
// ones; otherwise a test's own bind would cut off the record helpers.
void BindMembers(const android::JavaMembers& extra) {
  android::JavaMembers members = {&kJoined, &kReset, &kPlant, &kRecord, &kSdkInt};
  const android::JavaMembers& restart = localisation::RestartJavaMembers();
  members.insert(members.end(), restart.begin(), restart.end());
  const android::JavaMembers& platform = AndroidPlatformJavaMembers();
  members.insert(members.end(), platform.begin(), platform.end());
  members.insert(members.end(), extra.begin(), extra.end());
  const std::vector<std::string> problems = android::BindJava(android::AttachedEnv(vm), appLoader, members);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

void SetSdkLevel(int level) {
  JNIEnv* env = android::AttachedEnv(vm);
  // Setting a field through an ID that was never bound is undefined in JNI, so this stops first.
  // The assertion leaves only this function, and the calling test goes on.
  ASSERT_TRUE(kSdkInt.bound());
  env->SetStaticIntField(kSdkInt.boundClass(), kSdkInt.fieldId(), level);
  ASSERT_FALSE(env->ExceptionCheck());
}

// RecordedCalls splits at line breaks, so a line that contains one comes back as two entries.
void Record(const std::string& line) {
  android::JavaClass::Open("slanttest.CallRecord").CallStatic(kRecord, {android::JavaArg::String(line)});
}
const std::string& StartError() { return startError; }
std::string VmOutput() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return Output();
}

// Reads the UTF-16 units straight from JNI, without Utf8(), so tests can check that conversion
// against it. The object must be a String, as the cast is not checked; a unit outside ASCII
// becomes a question mark.
std::string JavaString(const android::JavaObject& s) {
  JNIEnv* env = android::AttachedEnv(vm);
  if (s.isNull()) return "<null>";
  auto str = static_cast<jstring>(s.ref());
  const jsize n = env->GetStringLength(str);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  env->GetStringRegion(str, 0, n, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  for (char16_t c : units) out += c < 0x80 ? static_cast<char>(c) : '?';  // the records are ASCII
  return out;
}

std::vector<std::string> RecordedCalls() {
  const auto record = android::JavaClass::Open("slanttest.CallRecord");
  const std::string joined = JavaString(record.CallStaticObject(kJoined));
  std::vector<std::string> out;
  // Without this, an empty record would come out as one empty entry and not as an empty list.
  if (joined.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = joined.find('\n', start);
    out.push_back(joined.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

void StartActivity(bool start) {
  JNIEnv* env = android::AttachedEnv(vm);
  jclass cls = android::FindAppClass(env, "com.slantgame.slant.SlantActivity");
  ASSERT_NE(cls, nullptr);
  jfieldID slot = env->GetStaticFieldID(cls, "currentActivity", "Landroid/app/Activity;");
  if (start) {
    jobject activity = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->CallVoidMethod(activity, env->GetMethodID(cls, "onCreate", "(Landroid/os/Bundle;)V"), nullptr);
    // The activity stays reachable through the static slot, which the check below expects onCreate
    // to have filled.
    env->DeleteLocalRef(activity);
  } else if (jobject running = env->GetStaticObjectField(cls, slot)) {
    env->CallVoidMethod(running, env->GetMethodID(cls, "onDestroy", "()V"));
    env->DeleteLocalRef(running);
  }
  ASSERT_FALSE(env->ExceptionCheck());
  jobject now = env->GetStaticObjectField(cls, slot);
  EXPECT_EQ(now != nullptr, start) << "the host activity's slot";
  if (now) env->DeleteLocalRef(now);
  env->DeleteLocalRef(cls);
}

void ResetRecord() { android::JavaClass::Open("slanttest.CallRecord").CallStatic(kReset); }

void Plant(const std::string& name, const std::string& how) {
  android::JavaClass::Open("slanttest.CallRecord")
      .CallStatic(kPlant, {android::JavaArg::String(name), android::JavaArg::String(how)});
}

void JvmTest::SetUp() {
#if !SLANT_JVM_TESTS
  GTEST_SKIP() << "no JDK was found when this build was configured (libjvm and javac): "
                  "the Java bridge cannot be run here";
#else
  ASSERT_NE(vm, nullptr) << "the embedded Java VM did not start: " << startError;
  ASSERT_NE(appLoader, nullptr) << startError;
  env = android::AttachedEnv(vm);
  BindMembers();
  ResetRecord();
  // Marked last, so that warnings printed while the VM started or the members were bound are not
  // blamed on this test.
  outputMark_ = VmOutput().size();
#endif
}

void JvmTest::TearDown() {
  // env is null when SetUp skipped or failed before setting it, or when a test cleared it to opt
  // out of these checks.
  if (!env) return;
  EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
  // Cleared even after the failure is reported, so a pending exception does not spill over into
  // the next test.
  env->ExceptionClear();
  const std::string output = VmOutput().substr(outputMark_);
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the VM complained:\n" << output;
}

}  // namespace slant::testing_jvm

// The Java VM uses segmentation faults on purpose (null checks in compiled code, stack
// banging) and handles them itself; under AddressSanitizer those signals must reach it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
