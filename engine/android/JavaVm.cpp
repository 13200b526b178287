#include "engine/android/JavaVm.h"

#include <atomic>

#include "engine/android/detail/JniCount.h"
#include "engine/core/Debug.h"

namespace slant::android {
namespace {
JavaVmSource& Source() {
  static JavaVmSource source;
  return source;
}
std::atomic<long> liveGlobals{0};

// AttachCurrentThread takes the environment's address as JNIEnv** in Android's jni.h and as
// void** in the JDK's; the parameter's own type serves both.
template <typename Method>
struct FirstParameter;
template <typename Vm, typename Env, typename Args>
struct FirstParameter<jint (Vm::*)(Env, Args)> {
  using type = Env;
};
using AttachEnvOut = FirstParameter<decltype(&JavaVM::AttachCurrentThread)>::type;
AttachEnvOut AttachArg(JNIEnv** env) { return reinterpret_cast<AttachEnvOut>(env); }

// A thread that the bridge attached is detached again when it ends, as SDL does for the
// threads it attaches: a thread that ends attached leaves its Java thread behind.
struct DetachAtThreadEnd {
  JavaVM* vm = nullptr;
  ~DetachAtThreadEnd() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local DetachAtThreadEnd attachedHere;
}  // namespace

JavaException::JavaException(std::string call, std::string javaClass, std::string javaMessage)
    : JavaError(call + " threw " + javaClass + (javaMessage.empty() ? "" : ": " + slant::EscapeForLog(javaMessage))),
      javaClass_(std::move(javaClass)),
      javaMessage_(std::move(javaMessage)) {}

void SetJavaVmSource(JavaVmSource source) { Source() = std::move(source); }

JNIEnv* AttachedEnv() {
  JavaVM* vm = Source() ? Source()() : nullptr;
  if (!vm) throw NoJavaVm("no Java VM: this platform runs no Java runtime for the app to call into");
  return AttachedEnv(vm);
}

JNIEnv* AttachedEnv(JavaVM* vm) {
  if (!vm) throw NoJavaVm("no Java VM");
  void* env = nullptr;
  const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (got == JNI_OK && env) return static_cast<JNIEnv*>(env);
  if (got == JNI_EVERSION) throw NoJavaVm("the Java VM does not offer JNI 1.6");
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(AttachArg(&attached), nullptr) != JNI_OK || !attached)
    throw NoJavaVm("this thread cannot attach to the Java VM");
  attachedHere.vm = vm;
  return attached;
}

long LiveGlobalRefs() { return liveGlobals.load(); }

namespace detail {
jobject NewCountedGlobal(JNIEnv* env, jobject local) {
  if (!local) return nullptr;
  jobject global = env->NewGlobalRef(local);
  if (global) ++liveGlobals;
  return global;
}

void DeleteCountedGlobal(JNIEnv* env, jobject global) {
  if (!global) return;
  env->DeleteGlobalRef(global);
  --liveGlobals;
}
}  // namespace detail

}  // namespace slant::android
