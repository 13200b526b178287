#pragma once
// Where the Java bridge finds its Java VM, and how it reports failures.
//
// The VM comes from a source that the host installs: on Android the VM that SDL was handed
// when the app started, in tests an embedded desktop VM. Without a source (a desktop run)
// every bridge call fails with NoJavaVm, which says so plainly.
//
// Every failure of the bridge is a JavaError. A Java exception raised by a call is cleared
// on the Java side before the bridge throws, so no exception is ever left pending in the
// JNI environment.
#include <jni.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace slant::android {

class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// There is no Java VM to call into.
class NoJavaVm : public JavaError {
 public:
  using JavaError::JavaError;
};

// A Java exception raised by a call: its class ("java.lang.IllegalStateException") and
// message (empty when it had none), as Java gave them. what() names the call that raised
// it, with the message's control characters escaped (EscapeForLog) so it stays one line.
class JavaException : public JavaError {
 public:
  JavaException(std::string call, std::string javaClass, std::string javaMessage);
  const std::string& javaClass() const { return javaClass_; }
  const std::string& javaMessage() const { return javaMessage_; }

 private:
  std::string javaClass_;
  std::string javaMessage_;
};

// A call's object result was null where a later step needs an object, or a null proxy
// was used as the object of a call.
class JavaNullResult : public JavaError {
 public:
  using JavaError::JavaError;
};

using JavaVmSource = std::function<JavaVM*()>;

// Installs the source the bridge asks for its VM at every call; an empty source means
// there is none.
void SetJavaVmSource(JavaVmSource source);
// The calling thread's JNI environment of the source's VM, attaching the thread when it is
// not yet attached; a thread that the bridge attached is detached when it ends. Throws
// NoJavaVm when there is no VM or the thread cannot attach.
JNIEnv* AttachedEnv();
// The same, for a VM that a proxy already holds.
JNIEnv* AttachedEnv(JavaVM* vm);

// How many JNI global references the bridge holds right now: one for every proxy that is
// neither null nor released.
long LiveGlobalRefs();

}  // namespace slant::android
