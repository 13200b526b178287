#include "engine/android/JavaProxy.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/android/detail/JniCount.h"

namespace slant::android {
namespace {

// Room for the references one call makes before it nests a frame of its own.
constexpr jint kFrameCapacity = 32;

// The kinds of value a method returns or a field holds.
enum class Kind { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, Object };
// What the caller asked for.
enum class Want { None, Int, Long, Object };

bool Accepts(Want want, Kind kind) {
  switch (want) {
    case Want::None:
      return true;
    case Want::Int:
      return kind == Kind::Int;
    case Want::Long:
      return kind == Kind::Long;
    case Want::Object:
      return kind == Kind::Object;
  }
  return false;
}

const char* WantName(Want want) {
  switch (want) {
    case Want::None:
      return "";
    case Want::Int:
      return " returning int";
    case Want::Long:
      return " returning long";
    case Want::Object:
      return " returning an object";
  }
  return "";
}

Kind KindOfTypeName(std::string_view name) {
  static constexpr std::pair<std::string_view, Kind> kPrimitives[] = {
      {"void", Kind::Void}, {"boolean", Kind::Boolean}, {"byte", Kind::Byte},
      {"char", Kind::Char}, {"short", Kind::Short},     {"int", Kind::Int},
      {"long", Kind::Long}, {"float", Kind::Float},     {"double", Kind::Double}};
  for (const auto& [n, k] : kPrimitives)
    if (n == name) return k;
  return Kind::Object;
}

std::string Dotted(std::string_view name) {
  std::string out(name);
  for (char& ch : out)
    if (ch == '/') ch = '.';
  return out;
}

// UTF-16 from Java to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::u16string& in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// UTF-8 to the UTF-16 that Java strings hold; a malformed sequence becomes U+FFFD. (JNI's
// NewStringUTF takes "modified" UTF-8, which differs for characters past U+FFFF, so the
// bridge builds strings from UTF-16 instead.)
std::u16string Utf16FromUtf8(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else {
      std::size_t need = 0;
      char32_t min = 0;
      if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
      } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
      } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
      }
      bool ok = need > 0;
      for (std::size_t k = 1; ok && k <= need; ++k) {
        if (i + k >= in.size()) {
          ok = false;
          break;
        }
        const auto b = static_cast<unsigned char>(in[i + k]);
        if ((b & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (b & 0x3F);
      }
      if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        len = need + 1;
      } else {
        cp = 0xFFFD;
        len = 1;
      }
    }
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

std::string StringFromJava(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  static_assert(sizeof(jchar) == sizeof(char16_t));
  if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();  // cannot happen for a whole-string region; never leave it pending
    return {};
  }
  return Utf8FromUtf16(units);
}

// A JNI local frame for the length of one bridge operation: every local reference made
// inside goes when it ends.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, const std::string& call) : env_(env) {
    if (env_->PushLocalFrame(kFrameCapacity) != 0) {
      env_->ExceptionClear();
      throw JavaError(call + ": the Java VM has no room for local references");
    }
  }
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// Class and message of a throwable, read without leaving anything pending.
std::pair<std::string, std::string> DescribeThrowable(JNIEnv* env, jthrowable t) {
  std::string cls = "an unknown exception", msg;
  if (env->PushLocalFrame(8) != 0) {
    env->ExceptionClear();
    return {cls, msg};
  }
  jclass classCls = env->FindClass("java/lang/Class");
  jclass throwableCls = classCls ? env->FindClass("java/lang/Throwable") : nullptr;
  if (throwableCls) {
    jmethodID getName = env->GetMethodID(classCls, "getName", "()Ljava/lang/String;");
    jmethodID getMessage = getName ? env->GetMethodID(throwableCls, "getMessage", "()Ljava/lang/String;") : nullptr;
    if (getMessage) {
      auto name = static_cast<jstring>(env->CallObjectMethod(env->GetObjectClass(t), getName));
      if (!env->ExceptionCheck() && name) cls = StringFromJava(env, name);
      env->ExceptionClear();
      auto message = static_cast<jstring>(env->CallObjectMethod(t, getMessage));
      if (!env->ExceptionCheck() && message) msg = StringFromJava(env, message);
    }
  }
  env->ExceptionClear();
  env->PopLocalFrame(nullptr);
  return {cls, msg};
}

// Turns an exception pending in `env` into a JavaException, clearing it first.
void ThrowIfPending(JNIEnv* env, const std::string& call) {
  if (!env->ExceptionCheck()) return;
  jthrowable t = env->ExceptionOccurred();
  env->ExceptionClear();
  auto [cls, msg] = DescribeThrowable(env, t);
  env->DeleteLocalRef(t);
  throw JavaException(call, std::move(cls), std::move(msg));
}

// The handful of reflection entry points a lookup needs, found once per operation.
struct Reflection {
  jclass classCls, methodCls, fieldCls, stringCls;
  jmethodID classGetName, classIsPrimitive, classGetMethods, classGetField;
  jmethodID methodGetName, methodGetParameterTypes, methodGetReturnType, methodGetModifiers, methodIsBridge;
  jmethodID fieldGetModifiers, fieldGetType;

  Reflection(JNIEnv* env, const std::string& call) {
    const auto need = [&](auto found) {
      ThrowIfPending(env, call);
      if (!found) throw JavaError(call + ": the Java VM lacks the reflection it needs");
      return found;
    };
    classCls = need(env->FindClass("java/lang/Class"));
    methodCls = need(env->FindClass("java/lang/reflect/Method"));
    fieldCls = need(env->FindClass("java/lang/reflect/Field"));
    stringCls = need(env->FindClass("java/lang/String"));
    classGetName = need(env->GetMethodID(classCls, "getName", "()Ljava/lang/String;"));
    classIsPrimitive = need(env->GetMethodID(classCls, "isPrimitive", "()Z"));
    classGetMethods = need(env->GetMethodID(classCls, "getMethods", "()[Ljava/lang/reflect/Method;"));
    classGetField = need(env->GetMethodID(classCls, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;"));
    methodGetName = need(env->GetMethodID(methodCls, "getName", "()Ljava/lang/String;"));
    methodGetParameterTypes = need(env->GetMethodID(methodCls, "getParameterTypes", "()[Ljava/lang/Class;"));
    methodGetReturnType = need(env->GetMethodID(methodCls, "getReturnType", "()Ljava/lang/Class;"));
    methodGetModifiers = need(env->GetMethodID(methodCls, "getModifiers", "()I"));
    methodIsBridge = need(env->GetMethodID(methodCls, "isBridge", "()Z"));
    fieldGetModifiers = need(env->GetMethodID(fieldCls, "getModifiers", "()I"));
    fieldGetType = need(env->GetMethodID(fieldCls, "getType", "()Ljava/lang/Class;"));
  }
};

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

std::string ClassName(JNIEnv* env, const Reflection& r, jclass cls, const std::string& call) {
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, r.classGetName));
  ThrowIfPending(env, call);
  std::string out = StringFromJava(env, name);
  env->DeleteLocalRef(name);
  return out;
}

std::string Signature(std::string_view method, JavaArgs args) {
  std::string out(method);
  out += '(';
  bool first = true;
  for (const JavaArg& a : args) {
    if (!first) out += ", ";
    first = false;
    switch (a.kind()) {
      case JavaArg::Kind::Int:
        out += "int";
        break;
      case JavaArg::Kind::Long:
        out += "long";
        break;
      case JavaArg::Kind::String:
        out += "String";
        break;
      case JavaArg::Kind::Object:
        out += "object";
        break;
    }
  }
  return out + ')';
}

struct Resolved {
  jmethodID id = nullptr;
  Kind returns = Kind::Void;
};

// Whether a parameter of type `p` takes argument `a`.
bool ParameterTakes(JNIEnv* env, const Reflection& r, jclass p, const JavaArg& a, const std::string& call) {
  const bool primitive = env->CallBooleanMethod(p, r.classIsPrimitive);
  ThrowIfPending(env, call);
  switch (a.kind()) {
    case JavaArg::Kind::Int:
    case JavaArg::Kind::Long: {
      if (!primitive) return false;
      const std::string name = ClassName(env, r, p, call);
      return name == (a.kind() == JavaArg::Kind::Int ? "int" : "long");
    }
    case JavaArg::Kind::String:
      return !primitive && env->IsAssignableFrom(r.stringCls, p);
    case JavaArg::Kind::Object: {
      if (primitive) return false;
      const jobject o = a.objectValue()->ref();
      return !o || env->IsInstanceOf(o, p);
    }
  }
  return false;
}

// True when every parameter of `a` is accepted where `b` has its parameter: `a` is at
// least as specific as `b`.
bool AtLeastAsSpecific(JNIEnv* env, jobjectArray a, jobjectArray b, jsize n, const std::string& call) {
  for (jsize i = 0; i < n; ++i) {
    auto pa = static_cast<jclass>(env->GetObjectArrayElement(a, i));
    auto pb = static_cast<jclass>(env->GetObjectArrayElement(b, i));
    ThrowIfPending(env, call);
    const bool ok = env->IsSameObject(pa, pb) || env->IsAssignableFrom(pa, pb);
    env->DeleteLocalRef(pa);
    env->DeleteLocalRef(pb);
    if (!ok) return false;
  }
  return true;
}

// Finds the public method `name` of `cls` that takes `args` and gives `want`, picking the
// most specific one when several do, as the Java compiler would.
Resolved Resolve(JNIEnv* env, const Reflection& r, jclass cls, const std::string& className, std::string_view name,
                 JavaArgs args, bool isStatic, Want want, const std::string& call) {
  auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, r.classGetMethods));
  ThrowIfPending(env, call);
  const jsize count = methods ? env->GetArrayLength(methods) : 0;
  const auto argc = static_cast<jsize>(args.size());

  struct Candidate {
    jobject method;
    jobjectArray params;
    bool bridge;
  };
  std::vector<Candidate> candidates;
  for (jsize i = 0; i < count; ++i) {
    jobject m = env->GetObjectArrayElement(methods, i);
    ThrowIfPending(env, call);
    auto mname = static_cast<jstring>(env->CallObjectMethod(m, r.methodGetName));
    ThrowIfPending(env, call);
    const bool sameName = StringFromJava(env, mname) == name;
    env->DeleteLocalRef(mname);
    bool match = sameName;
    if (match) {
      const jint mods = env->CallIntMethod(m, r.methodGetModifiers);
      ThrowIfPending(env, call);
      match = ((mods & kStatic) != 0) == isStatic;
    }
    jobjectArray params = nullptr;
    if (match) {
      params = static_cast<jobjectArray>(env->CallObjectMethod(m, r.methodGetParameterTypes));
      ThrowIfPending(env, call);
      match = params && env->GetArrayLength(params) == argc;
    }
    if (match) {
      auto ret = static_cast<jclass>(env->CallObjectMethod(m, r.methodGetReturnType));
      ThrowIfPending(env, call);
      match = Accepts(want, KindOfTypeName(ClassName(env, r, ret, call)));
      env->DeleteLocalRef(ret);
    }
    jsize k = 0;
    for (const JavaArg& a : args) {
      if (!match) break;
      auto p = static_cast<jclass>(env->GetObjectArrayElement(params, k++));
      ThrowIfPending(env, call);
      match = ParameterTakes(env, r, p, a, call);
      env->DeleteLocalRef(p);
    }
    if (match) {
      const bool bridge = env->CallBooleanMethod(m, r.methodIsBridge);
      ThrowIfPending(env, call);
      candidates.push_back({m, params, bridge});
      // A lookup keeps at most a few candidates; make sure they have room.
      if (env->EnsureLocalCapacity(kFrameCapacity) != 0) {
        env->ExceptionClear();
        throw JavaError(call + ": the Java VM has no room for local references");
      }
    } else {
      if (params) env->DeleteLocalRef(params);
      env->DeleteLocalRef(m);
    }
  }
  const std::string wanted = (isStatic ? "static " : "") + Signature(name, args) + WantName(want);
  if (candidates.empty()) throw JavaError(call + ": class " + className + " has no public " + wanted);

  // Compiler-made bridge methods only stand in for a real one with the same parameters.
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    bool mostSpecific = true;
    for (const Candidate& o : candidates)
      if (&o != &c && !AtLeastAsSpecific(env, c.params, o.params, argc, call)) mostSpecific = false;
    if (mostSpecific && (!best || (best->bridge && !c.bridge))) best = &c;
  }
  if (!best)
    throw JavaError(call + ": class " + className + " has more than one " + wanted + " and none is the best fit");

  Resolved out;
  out.id = env->FromReflectedMethod(best->method);
  ThrowIfPending(env, call);
  auto ret = static_cast<jclass>(env->CallObjectMethod(best->method, r.methodGetReturnType));
  ThrowIfPending(env, call);
  out.returns = KindOfTypeName(ClassName(env, r, ret, call));
  if (!out.id) throw JavaError(call + ": the Java VM gave no method id for " + wanted);
  return out;
}

// Arguments as JNI values. String arguments become local Java strings of the current frame.
std::vector<jvalue> ToValues(JNIEnv* env, JavaArgs args, const std::string& call) {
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
      case JavaArg::Kind::String: {
        const std::u16string units = Utf16FromUtf8(a.stringValue());
        v.l = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
        ThrowIfPending(env, call);
        if (!v.l) throw JavaError(call + ": the Java VM could not make a string argument");
        break;
      }
      case JavaArg::Kind::Object:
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

// Calls the resolved method: on `target` for an instance method, on `cls` for a static one.
CallResult Invoke(JNIEnv* env, jobject target, jclass cls, const Resolved& m, const jvalue* v, Want want,
                  const std::string& call) {
  CallResult out;
  jobject local = nullptr;
  const bool st = target == nullptr;
  switch (m.returns) {
    case Kind::Void:
      st ? env->CallStaticVoidMethodA(cls, m.id, v) : env->CallVoidMethodA(target, m.id, v);
      break;
    case Kind::Boolean:
      st ? env->CallStaticBooleanMethodA(cls, m.id, v) : env->CallBooleanMethodA(target, m.id, v);
      break;
    case Kind::Byte:
      st ? env->CallStaticByteMethodA(cls, m.id, v) : env->CallByteMethodA(target, m.id, v);
      break;
    case Kind::Char:
      st ? env->CallStaticCharMethodA(cls, m.id, v) : env->CallCharMethodA(target, m.id, v);
      break;
    case Kind::Short:
      st ? env->CallStaticShortMethodA(cls, m.id, v) : env->CallShortMethodA(target, m.id, v);
      break;
    case Kind::Int:
      out.i = st ? env->CallStaticIntMethodA(cls, m.id, v) : env->CallIntMethodA(target, m.id, v);
      break;
    case Kind::Long:
      out.j = st ? env->CallStaticLongMethodA(cls, m.id, v) : env->CallLongMethodA(target, m.id, v);
      break;
    case Kind::Float:
      st ? env->CallStaticFloatMethodA(cls, m.id, v) : env->CallFloatMethodA(target, m.id, v);
      break;
    case Kind::Double:
      st ? env->CallStaticDoubleMethodA(cls, m.id, v) : env->CallDoubleMethodA(target, m.id, v);
      break;
    case Kind::Object:
      local = st ? env->CallStaticObjectMethodA(cls, m.id, v) : env->CallObjectMethodA(target, m.id, v);
      break;
  }
  ThrowIfPending(env, call);
  if (want != Want::Object) return out;  // a dropped result goes with the call's frame
  out.global = detail::NewCountedGlobal(env, local);
  if (local && !out.global) throw JavaError(call + ": the Java VM has no room for a global reference");
  return out;
}

// One call from start to end: the frame, the lookup, the arguments, the call.
CallResult CallMethod(JavaVM* vm, jobject self, bool isStatic, const std::string& description, std::string_view method,
                      JavaArgs args, Want want) {
  const std::string call = description + "." + std::string(method);
  if (!self) throw JavaNullResult("cannot call " + std::string(method) + ": " + description + " is null");
  for (const JavaArg& a : args)
    if (a.kind() == JavaArg::Kind::Object && !a.objectValue())
      throw JavaError(call + ": an object argument without a proxy");
  JNIEnv* env = AttachedEnv(vm);
  ThrowIfPending(env, "a call before " + call);
  LocalFrame frame(env, call);
  const auto cls = isStatic ? static_cast<jclass>(self) : env->GetObjectClass(self);
  const Reflection r(env, call);
  const std::string className = ClassName(env, r, cls, call);
  const std::string named = className + "." + std::string(method);
  const Resolved m = Resolve(env, r, cls, className, method, args, isStatic, want, named);
  const std::vector<jvalue> values = ToValues(env, args, named);
  return Invoke(env, isStatic ? nullptr : self, cls, m, values.data(), want, named);
}

struct FieldValue {
  jobject global = nullptr;
  jlong j = 0;
  jint i = 0;
};

FieldValue GetStatic(JavaVM* vm, jobject cls, const std::string& className, std::string_view field, Want want) {
  const std::string call = className + "." + std::string(field);
  if (!cls) throw JavaNullResult("cannot read " + std::string(field) + ": " + className + " is released");
  JNIEnv* env = AttachedEnv(vm);
  ThrowIfPending(env, "a call before " + call);
  LocalFrame frame(env, call);
  const Reflection r(env, call);
  const std::u16string units = Utf16FromUtf8(field);
  jstring jname = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  ThrowIfPending(env, call);
  jobject f = env->CallObjectMethod(cls, r.classGetField, jname);
  ThrowIfPending(env, call);
  if (!f) throw JavaError(call + ": no such field");
  const jint mods = env->CallIntMethod(f, r.fieldGetModifiers);
  ThrowIfPending(env, call);
  if ((mods & kStatic) == 0) throw JavaError(call + ": the field is not static");
  auto type = static_cast<jclass>(env->CallObjectMethod(f, r.fieldGetType));
  ThrowIfPending(env, call);
  const Kind kind = KindOfTypeName(ClassName(env, r, type, call));
  if (!Accepts(want, kind))
    throw JavaError(call + ": the field does not hold " +
                    (want == Want::Object ? "an object"
                     : want == Want::Long ? "a long"
                                          : "an int"));
  jfieldID id = env->FromReflectedField(f);
  ThrowIfPending(env, call);
  if (!id) throw JavaError(call + ": the Java VM gave no field id");
  FieldValue out;
  const auto c = static_cast<jclass>(cls);
  if (kind == Kind::Object) {
    jobject local = env->GetStaticObjectField(c, id);
    ThrowIfPending(env, call);
    out.global = detail::NewCountedGlobal(env, local);
    if (local && !out.global) throw JavaError(call + ": the Java VM has no room for a global reference");
  } else if (kind == Kind::Long) {
    out.j = env->GetStaticLongField(c, id);
  } else {
    out.i = env->GetStaticIntField(c, id);
  }
  ThrowIfPending(env, call);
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
  a.object_ = &proxy;
  return a;
}

JavaProxy::JavaProxy(JavaVM* vm, jobject global, std::string description)
    : vm_(vm), ref_(global), description_(std::move(description)) {}

JavaProxy::JavaProxy(JavaProxy&& other) noexcept
    : vm_(std::exchange(other.vm_, nullptr)),
      ref_(std::exchange(other.ref_, nullptr)),
      description_(std::move(other.description_)) {}

JavaProxy& JavaProxy::operator=(JavaProxy&& other) noexcept {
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
  ref_ = nullptr;
}

JavaObject JavaObject::CallObject(std::string_view method, JavaArgs args) const {
  const CallResult r = CallMethod(vm_, ref_, false, description_, method, args, Want::Object);
  return JavaObject(vm_, r.global, "the result of " + description_ + "." + std::string(method));
}
std::int64_t JavaObject::CallLong(std::string_view method, JavaArgs args) const {
  return CallMethod(vm_, ref_, false, description_, method, args, Want::Long).j;
}
std::int32_t JavaObject::CallInt(std::string_view method, JavaArgs args) const {
  return CallMethod(vm_, ref_, false, description_, method, args, Want::Int).i;
}
void JavaObject::Call(std::string_view method, JavaArgs args) const {
  CallMethod(vm_, ref_, false, description_, method, args, Want::None);
}

const JavaObject& JavaObject::Require(std::string_view what) const {
  if (isNull()) throw JavaNullResult("no " + std::string(what) + " (" + description_ + " is null)");
  return *this;
}

JavaClass JavaClass::Open(std::string_view name) {
  const std::string dotted = Dotted(name);
  JNIEnv* env = AttachedEnv();
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) throw NoJavaVm("the Java VM cannot be reached from this thread");
  const std::string call = "opening class " + dotted;
  ThrowIfPending(env, "a call before " + call);
  std::string slashed = dotted;
  for (char& ch : slashed)
    if (ch == '.') ch = '/';
  LocalFrame frame(env, call);
  jclass local = env->FindClass(slashed.c_str());
  ThrowIfPending(env, call);
  if (!local) throw JavaError(call + ": not found");
  jobject global = detail::NewCountedGlobal(env, local);
  if (!global) throw JavaError(call + ": the Java VM has no room for a global reference");
  return JavaClass(vm, global, dotted);
}

JavaObject JavaClass::GetStaticObject(std::string_view field) const {
  const FieldValue v = GetStatic(vm_, ref_, description_, field, Want::Object);
  return JavaObject(vm_, v.global, description_ + "." + std::string(field));
}
std::int64_t JavaClass::GetStaticLong(std::string_view field) const {
  return GetStatic(vm_, ref_, description_, field, Want::Long).j;
}
std::int32_t JavaClass::GetStaticInt(std::string_view field) const {
  return GetStatic(vm_, ref_, description_, field, Want::Int).i;
}

JavaObject JavaClass::CallStaticObject(std::string_view method, JavaArgs args) const {
  const CallResult r = CallMethod(vm_, ref_, true, description_, method, args, Want::Object);
  return JavaObject(vm_, r.global, "the result of " + description_ + "." + std::string(method));
}
std::int64_t JavaClass::CallStaticLong(std::string_view method, JavaArgs args) const {
  return CallMethod(vm_, ref_, true, description_, method, args, Want::Long).j;
}
std::int32_t JavaClass::CallStaticInt(std::string_view method, JavaArgs args) const {
  return CallMethod(vm_, ref_, true, description_, method, args, Want::Int).i;
}
void JavaClass::CallStatic(std::string_view method, JavaArgs args) const {
  CallMethod(vm_, ref_, true, description_, method, args, Want::None);
}

JavaObject WrapLocal(JNIEnv* env, jobject local, std::string description) {
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) throw NoJavaVm("the Java VM cannot be reached from this thread");
  jobject global = detail::NewCountedGlobal(env, local);
  if (local && !global) throw JavaError("the Java VM has no room for a global reference");
  return JavaObject(vm, global, std::move(description));
}

}  // namespace slant::android
