/*
 * Every method call goes through CallMethod and every static field read through GetStatic. Both
 * check the request against the bound member first, then attach to the VM, open a local frame, do
 * the JNI work and turn a pending Java exception into a C++ one. An object result is made a global
 * reference before the frame closes, and the JavaObject built from it owns that reference until
 * Release or a move. The public methods differ only in the result they want and in how they wrap
 * it.
 */
#include "engine/android/JavaProxy.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/detail/JavaText.h"
#include "engine/android/detail/JniCount.h"

namespace slant::android {
namespace {

// Room for the references one call makes: its arguments, its result, a message's names.
constexpr jint kFrameCapacity = 16;

// What the caller asked for.
enum class Want { None, Int, Long, Object };

// Want::None accepts any result type, which lets Call and CallStatic run a method that returns
// something and drop it.
bool Accepts(Want want, JavaType type) {
  return want == Want::None || (want == Want::Int && type == JavaType::Int) ||
         (want == Want::Long && type == JavaType::Long) ||
         (want == Want::Object && (type == JavaType::Object || type == JavaType::String));
}

// Only the broad kind is compared: a String argument also fits a parameter of another object type,
// because Java strings are objects. An int is not widened to a long.
bool Takes(JavaType parameter, JavaArg::Kind arg) {
  if (arg == JavaArg::Kind::Int) return parameter == JavaType::Int;
  if (arg == JavaArg::Kind::Long) return parameter == JavaType::Long;
  return parameter == JavaType::String || parameter == JavaType::Object;
}

// Names for messages, by the enums' order.
constexpr const char* kWantNames[] = {"nothing", "an int", "a long", "an object"};
constexpr const char* kKindNames[] = {"an instance method", "a static method", "a static field"};
constexpr const char* kArgNames[] = {"an int", "a long", "a String", "an object"};
template <std::size_t N, typename E>
const char* NameOf(const char* const (&names)[N], E value) {
  return names[static_cast<std::size_t>(value)];
}

// A JNI local frame for the length of one bridge operation: every local reference made
// inside goes when it ends.
class LocalFrame {
 public:
  // A failed push leaves a Java error pending, which is cleared because the C++ exception takes
  // its place. As the constructor then throws, the destructor does not run and no frame is popped
  // that was never pushed.
  LocalFrame(JNIEnv* env, const std::string& call) : env_(env) {
    if (env_->PushLocalFrame(kFrameCapacity) != 0) {
      env_->ExceptionClear();
      throw JavaError(call + ": the Java VM has no room for local references");
    }
  }
  // Passing null carries no reference out of the frame, so a result that must outlive it has to be
  // global by now.
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// Turns an exception pending in `env` into a JavaException, clearing it first. `call` names
// the call for the message: a string, or a function that makes it only when it is needed.
template <typename Name>
void ThrowIfPending(JNIEnv* env, const Name& call) {
  if (!env->ExceptionCheck()) return;
  jthrowable t = env->ExceptionOccurred();
  // Cleared before the throwable is described, since JNI allows hardly any calls while an
  // exception is pending.
  env->ExceptionClear();
  auto [cls, msg] = detail::DescribeThrowable(env, t);
  env->DeleteLocalRef(t);
  if constexpr (std::is_invocable_v<Name>)
    throw JavaException(call(), std::move(cls), std::move(msg));
  else
    throw JavaException(call, std::move(cls), std::move(msg));
}

// The name of an object's class ("com.slantgame.slant.SlantActivity"), for messages.
std::string ClassNameOf(JNIEnv* env, jobject object) {
  // This stays the answer if any lookup below fails, so a message can still be made.
  std::string out = "an object";
  jclass classCls = env->FindClass("java/lang/Class");
  const jmethodID getName = classCls ? env->GetMethodID(classCls, "getName", "()Ljava/lang/String;") : nullptr;
  if (getName) {
    auto name = static_cast<jstring>(env->CallObjectMethod(env->GetObjectClass(object), getName));
    if (!env->ExceptionCheck() && name) out = detail::Utf8FromJava(env, name);
  }
  // A failure while finding the name must not stay pending and be taken for the failure of a later
  // call.
  env->ExceptionClear();
  return out;
}

// What a call must be before it reaches Java: the member it names, bound, of the kind the
// call makes, with the arguments and the result its signature lists.
void CheckMember(const JavaMember& m, JavaMember::Kind kind, JavaArgs args, Want want, const std::string& call) {
  // These checks use only what the member and the arguments hold, with no JNI call, so a wrong
  // request fails before a thread is attached or a frame opened.
  if (m.kind() != kind)
    throw JavaError(call + ": " + m.Describe() + " is " + NameOf(kKindNames, m.kind()) + ", not " +
                    NameOf(kKindNames, kind));
  // The problem text is empty when the member was not handed to BindJava or has been unbound
  // since; otherwise it says why binding failed.
  if (!m.bound())
    throw JavaError(call + ": " +
                    (m.bindProblem().empty() ? m.Describe() + " was not bound when the app started" : m.bindProblem()));
  // The counts must agree before the loop below, which indexes the parameters by the argument's
  // position.
  if (args.size() != m.parameters().size())
    throw JavaError(call + ": " + m.Describe() + " takes " + std::to_string(m.parameters().size()) +
                    " arguments, not " + std::to_string(args.size()));
  std::size_t k = 0;
  for (const JavaArg& a : args) {
    if (!Takes(m.parameters()[k], a.kind()))
      throw JavaError(call + ": argument " + std::to_string(k + 1) + " is " + NameOf(kArgNames, a.kind()) + ", which " +
                      m.Describe() + " does not take there");
    if (a.kind() == JavaArg::Kind::Object && !a.objectValue())
      throw JavaError(call + ": an object argument without a proxy");
    ++k;
  }
  if (!Accepts(want, m.result()))
    throw JavaError(call + ": " + m.Describe() + " does not give " + NameOf(kWantNames, want));
}

// Arguments as JNI values. String arguments become local Java strings of the current frame.
template <typename Name>
std::vector<jvalue> ToValues(JNIEnv* env, JavaArgs args, const Name& call) {
  std::vector<jvalue> values;
  values.reserve(args.size());
  for (const JavaArg& a : args) {
    jvalue v{};
    switch (a.kind()) {
      case JavaArg::Kind::Int:
        v.i = a.intValue();
        break;
      case JavaArg::Kind::Long:
        v.j = a.longValue();
        break;
      case JavaArg::Kind::String:
        // The string is a local reference that the caller's LocalFrame releases, so ToValues must
        // run inside one.
        v.l = detail::NewJavaString(env, a.stringValue());
        ThrowIfPending(env, call);
        // Catches a null string that came without a Java exception.
        if (!v.l) throw JavaError("a string argument: the Java VM could not make it");
        break;
      case JavaArg::Kind::Object:
        // The reference is borrowed from the proxy, which must stay alive until the call has
        // returned.
        v.l = a.objectValue()->ref();
        break;
    }
    values.push_back(v);
  }
  return values;
}

struct CallResult {
  jobject global = nullptr;
  jlong j = 0;
  jint i = 0;
};

// An object result as a counted global reference; a dropped result goes with the frame.
jobject KeepResult(JNIEnv* env, jobject local, Want want, const std::string& call) {
  // For an int, a long or a dropped result there is nothing to keep.
  if (want != Want::Object) return nullptr;
  jobject global = detail::NewCountedGlobal(env, local);
  // A null result from Java is not an error: it passes through as null, and only a failure to keep
  // a real object throws.
  if (local && !global) throw JavaError(call + ": the Java VM has no room for a global reference");
  return global;
}

// Calls the bound method: on `target` for an instance method, on `cls` for a static one.
// The JNI call is the one for the signature's result type.
void Invoke(JNIEnv* env, jobject target, jclass cls, const JavaMember& m, const jvalue* v, CallResult& out,
            jobject& local) {
  const jmethodID id = m.methodId();
  // A null target is what marks the call as static, so CallMethod passes null for exactly one of
  // target and cls.
  const bool st = target == nullptr;
  if (m.result() == JavaType::Void)
    st ? env->CallStaticVoidMethodA(cls, id, v) : env->CallVoidMethodA(target, id, v);
  else if (m.result() == JavaType::Int)
    out.i = st ? env->CallStaticIntMethodA(cls, id, v) : env->CallIntMethodA(target, id, v);
  else if (m.result() == JavaType::Long)
    out.j = st ? env->CallStaticLongMethodA(cls, id, v) : env->CallLongMethodA(target, id, v);
  else
    local = st ? env->CallStaticObjectMethodA(cls, id, v) : env->CallObjectMethodA(target, id, v);
}

// One call from start to end: the checks, the frame, the arguments, the call.
CallResult CallMethod(JavaVM* vm, jobject self, bool isStatic, const std::string& description, const JavaMember& m,
                      JavaArgs args, Want want) {
  // Checked first, because the JNI calls below need a real object or class. The description says
  // where the null came from, for example "cannot call set: the result of X.getService is null".
  if (!self) throw JavaNullResult("cannot call " + m.name() + ": " + description + " is null");
  const std::string asked = description + "." + m.name();
  CheckMember(m, isStatic ? JavaMember::Kind::StaticMethod : JavaMember::Kind::Method, args, want, asked);
  JNIEnv* env = AttachedEnv(vm);
  // An exception left by earlier JNI code is reported as such and not blamed on this call, and the
  // calls below could not run with it pending.
  ThrowIfPending(env, "a call before " + asked);
  LocalFrame frame(env, asked);
  // Failures name the object's own class, as Java's stack traces do; only they look it up.
  const auto owner = [&] { return isStatic ? description : ClassNameOf(env, self); };
  const auto call = [&] { return owner() + "." + m.name(); };
  // A method id is only valid on its own class or a subclass, and JNI does not check this itself.
  // IsAssignableFrom asks whether the first class can be cast to the second, so a subclass of the
  // bound class passes.
  if (isStatic ? !env->IsAssignableFrom(static_cast<jclass>(self), m.boundClass())
               : !env->IsInstanceOf(self, m.boundClass()))
    throw JavaError(call() + ": " + m.Describe() + " is not a member of " + owner());
  const std::vector<jvalue> values = ToValues(env, args, call);
  CallResult out;
  jobject local = nullptr;
  Invoke(env, isStatic ? nullptr : self, isStatic ? static_cast<jclass>(self) : nullptr, m, values.data(), out, local);
  // Must come before the result is used, as a call that threw has no meaningful result.
  ThrowIfPending(env, call);
  // The global reference is made while the frame is still open; on return the frame drops the
  // local one.
  out.global = KeepResult(env, local, want, asked);
  return out;
}

CallResult GetStatic(JavaVM* vm, jobject cls, const std::string& className, const JavaMember& m, Want want) {
  const std::string call = className + "." + m.name();
  if (!cls) throw JavaNullResult("cannot read " + m.name() + ": " + className + " is released");
  // A field has no parameters, so the empty argument list passes the count check.
  CheckMember(m, JavaMember::Kind::StaticField, {}, want, call);
  JNIEnv* env = AttachedEnv(vm);
  ThrowIfPending(env, "a call before " + call);
  LocalFrame frame(env, call);
  const auto c = static_cast<jclass>(cls);
  if (!env->IsAssignableFrom(c, m.boundClass()))
    throw JavaError(call + ": " + m.Describe() + " is not a member of " + className);
  CallResult out;
  jobject local = nullptr;
  // Void and Other fields are refused when members are bound, so whatever is neither an int nor a
  // long here is an object.
  if (m.result() == JavaType::Int)
    out.i = env->GetStaticIntField(c, m.fieldId());
  else if (m.result() == JavaType::Long)
    out.j = env->GetStaticLongField(c, m.fieldId());
  else
    local = env->GetStaticObjectField(c, m.fieldId());
  ThrowIfPending(env, call);
  out.global = KeepResult(env, local, want, call);
  return out;
}

// Lets Open take "java/lang/String" as well as "java.lang.String"; the dotted form is the one
// under which bound classes are kept.
std::string Dotted(std::string_view name) {
  std::string out(name);
  for (char& ch : out)
    if (ch == '/') ch = '.';
  return out;
}

}  // namespace

JavaArg JavaArg::Int(std::int32_t value) {
  JavaArg a(Kind::Int);
  a.int_ = value;
  return a;
}
JavaArg JavaArg::Long(std::int64_t value) {
  JavaArg a(Kind::Long);
  a.long_ = value;
  return a;
}
JavaArg JavaArg::String(std::string utf8) {
  JavaArg a(Kind::String);
  a.string_ = std::move(utf8);
  return a;
}
JavaArg JavaArg::Object(const JavaProxy& proxy) {
  JavaArg a(Kind::Object);
  // Keeps a pointer and not a copy, so the proxy must outlive the argument and the call that uses
  // it.
  a.object_ = &proxy;
  return a;
}

// Takes over the global reference, which Release later gives back, so the caller must not delete
// it as well.
JavaProxy::JavaProxy(JavaVM* vm, jobject global, std::string description)
    : vm_(vm), ref_(global), description_(std::move(description)) {}

// The other proxy is left with a null reference, so a Release on it does nothing and the reference
// is given back once.
JavaProxy::JavaProxy(JavaProxy&& other) noexcept
    : vm_(std::exchange(other.vm_, nullptr)),
      ref_(std::exchange(other.ref_, nullptr)),
      description_(std::move(other.description_)) {}

JavaProxy& JavaProxy::operator=(JavaProxy&& other) noexcept {
  // Without this test, assigning a proxy to itself would release the very reference it is meant to
  // keep.
  if (this != &other) {
    Release();
    vm_ = std::exchange(other.vm_, nullptr);
    ref_ = std::exchange(other.ref_, nullptr);
    description_ = std::move(other.description_);
  }
  return *this;
}

void JavaProxy::Release() noexcept {
  if (!ref_) return;
  try {
    detail::DeleteCountedGlobal(AttachedEnv(vm_), ref_);
  } catch (const JavaError&) {
    // The VM is gone or this thread cannot reach it: there is nothing left to give back to.
  }
  // Cleared even when giving it back failed, so a second Release returns at once.
  ref_ = nullptr;
}

JavaObject JavaObject::CallObject(const JavaMember& method, JavaArgs args) const {
  const CallResult r = CallMethod(vm_, ref_, false, description_, method, args, Want::Object);
  // A null result still becomes a JavaObject. Its description names the call it came from, so a
  // later call on it or Require can say what was missing.
  return JavaObject(vm_, r.global, "the result of " + description_ + "." + method.name());
}
std::int64_t JavaObject::CallLong(const JavaMember& method, JavaArgs args) const {
  return CallMethod(vm_, ref_, false, description_, method, args, Want::Long).j;
}
std::int32_t JavaObject::CallInt(const JavaMember& method, JavaArgs args) const {
  return CallMethod(vm_, ref_, false, description_, method, args, Want::Int).i;
}
void JavaObject::Call(const JavaMember& method, JavaArgs args) const {
  CallMethod(vm_, ref_, false, description_, method, args, Want::None);
}

// Returns the object itself so that a call can be chained onto the check.
const JavaObject& JavaObject::Require(std::string_view what) const {
  if (isNull()) throw JavaNullResult("no " + std::string(what) + " (" + description_ + " is null)");
  return *this;
}

std::string JavaObject::Utf8() const {
  if (isNull()) throw JavaNullResult("no string (" + description_ + " is null)");
  JNIEnv* env = AttachedEnv(vm_);
  LocalFrame frame(env, description_);
  jclass stringCls = env->FindClass("java/lang/String");
  ThrowIfPending(env, description_);
  // The reference may be to any Java object, and reading one that is not a string through the JNI
  // string functions is undefined.
  if (!env->IsInstanceOf(ref_, stringCls)) throw JavaError(description_ + " is not a java.lang.String");
  return detail::Utf8FromJava(env, static_cast<jstring>(ref_));
}

JavaClass JavaClass::Open(std::string_view name) {
  const std::string dotted = Dotted(name);
  JNIEnv* env = AttachedEnv();
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) throw NoJavaVm("the Java VM cannot be reached from this thread");
  const std::string call = "opening class " + dotted;
  ThrowIfPending(env, "a call before " + call);
  LocalFrame frame(env, call);
  jclass local = FindAppClass(env, dotted);
  // FindAppClass leaves Java's exception pending when it finds no class; this turns it into a
  // JavaException, and the next line covers a null without one.
  ThrowIfPending(env, call);
  if (!local) throw JavaError(call + ": not found");
  // The JavaClass gets a global reference of its own, apart from the one the binding keeps, so
  // UnbindJava does not take the class away from it.
  jobject global = detail::NewCountedGlobal(env, local);
  if (!global) throw JavaError(call + ": the Java VM has no room for a global reference");
  return JavaClass(vm, global, dotted);
}

JavaObject JavaClass::GetStaticObject(const JavaMember& field) const {
  const CallResult v = GetStatic(vm_, ref_, description_, field, Want::Object);
  return JavaObject(vm_, v.global, description_ + "." + field.name());
}
std::int64_t JavaClass::GetStaticLong(const JavaMember& field) const {
  return GetStatic(vm_, ref_, description_, field, Want::Long).j;
}
std::int32_t JavaClass::GetStaticInt(const JavaMember& field) const {
  return GetStatic(vm_, ref_, description_, field, Want::Int).i;
}

JavaObject JavaClass::CallStaticObject(const JavaMember& method, JavaArgs args) const {
  const CallResult r = CallMethod(vm_, ref_, true, description_, method, args, Want::Object);
  return JavaObject(vm_, r.global, "the result of " + description_ + "." + method.name());
}
std::int64_t JavaClass::CallStaticLong(const JavaMember& method, JavaArgs args) const {
  return CallMethod(vm_, ref_, true, description_, method, args, Want::Long).j;
}
std::int32_t JavaClass::CallStaticInt(const JavaMember& method, JavaArgs args) const {
  return CallMethod(vm_, ref_, true, description_, method, args, Want::Int).i;
}
void JavaClass::CallStatic(const JavaMember& method, JavaArgs args) const {
  // With Want::None the method may have any result type; an object result is released with the
  // frame.
  CallMethod(vm_, ref_, true, description_, method, args, Want::None);
}

// The local reference stays the caller's to release, as the JavaObject holds its own global one. A
// null local gives a JavaObject that is null.
JavaObject WrapLocal(JNIEnv* env, jobject local, std::string description) {
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) throw NoJavaVm("the Java VM cannot be reached from this thread");
  jobject global = detail::NewCountedGlobal(env, local);
  if (local && !global) throw JavaError("the Java VM has no room for a global reference");
  return JavaObject(vm, global, std::move(description));
}

}  // namespace slant::android
