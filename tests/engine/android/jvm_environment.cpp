#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "JvmTest.h"

namespace slant::testing_jvm {
namespace {

std::mutex outputMutex;
std::string& Output() {
  static std::string output;
  return output;
}
JavaVM* vm = nullptr;
std::string startError;

#if SLANT_JVM_TESTS
// The VM's own printing (warnings, crash notes) comes here instead of standard output.
jint JNICALL CaptureVmOutput(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char buf[2048];
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  {
    std::lock_guard<std::mutex> lock(outputMutex);
    Output().append(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
  }
  const int written = std::vfprintf(stream, format, copy);  // and still to where it was going
  va_end(copy);
  return written;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + SLANT_STANDIN_CLASSES;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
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
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
      vm = nullptr;
      startError = "JNI_CreateJavaVM failed with " + std::to_string(rc);
      return;
    }
    android::SetJavaVmSource([] { return vm; });
  }
};

[[maybe_unused]] ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
#endif

}  // namespace

JavaVM* Vm() { return vm; }
const std::string& StartError() { return startError; }
std::string VmOutput() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return Output();
}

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
  const std::string joined = JavaString(record.CallStaticObject("joined"));
  std::vector<std::string> out;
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
  jclass cls = env->FindClass("com/slantgame/slant/SlantActivity");
  ASSERT_NE(cls, nullptr);
  jfieldID slot = env->GetStaticFieldID(cls, "currentActivity", "Landroid/app/Activity;");
  if (start) {
    jobject activity = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->CallVoidMethod(activity, env->GetMethodID(cls, "onCreate", "(Landroid/os/Bundle;)V"), nullptr);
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

void ResetRecord() { android::JavaClass::Open("slanttest.CallRecord").CallStatic("reset"); }

void Plant(const std::string& name, const std::string& how) {
  android::JavaClass::Open("slanttest.CallRecord")
      .CallStatic("plant", {android::JavaArg::String(name), android::JavaArg::String(how)});
}

void JvmTest::SetUp() {
#if !SLANT_JVM_TESTS
  GTEST_SKIP() << "no JDK was found when this build was configured (libjvm and javac): "
                  "the Java bridge cannot be run here";
#else
  ASSERT_NE(vm, nullptr) << "the embedded Java VM did not start: " << startError;
  env = android::AttachedEnv(vm);
  ResetRecord();
  outputMark_ = VmOutput().size();
#endif
}

void JvmTest::TearDown() {
  if (!env) return;
  EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
  env->ExceptionClear();
  const std::string output = VmOutput().substr(outputMark_);
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the VM complained:\n" << output;
}

}  // namespace slant::testing_jvm

// The Java VM uses segmentation faults on purpose (null checks in compiled code, stack
// banging) and handles them itself; under AddressSanitizer those signals must reach it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
