#pragma once
// Proxies for Java classes and objects, over JNI.
//
// JavaClass opens a class by its fully qualified name ("android.app.PendingIntent") and
// reads its static fields and calls its static methods; the objects that fields and calls
// give back are JavaObject proxies, whose instance methods can be called in turn.
//
// Every call names its member exactly (a JavaMember: class, name and JNI signature, bound
// once when the app starts; JavaMember.h), so there is no choosing among overloads: the
// member is the one the signature names. The arguments are Java ints, longs, Strings or
// objects (JavaArg) and must be what the signature lists; the caller names the result it
// wants (object, long, int, or none, which drops whatever the method returns), which must
// be the signature's. A mismatch, an unbound member, or an object that is not of the
// member's class fails before anything reaches Java.
//
// A proxy holds a JNI global reference until Release() or its destructor, so a proxy that
// goes out of scope, by return or by exception, gives its reference back. Every call runs in
// a JNI local frame of its own, so no local reference outlives it. Failures throw the
// errors of JavaVm.h.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/android/JavaMember.h"
#include "engine/android/JavaVm.h"

namespace slant::android {

class JavaProxy;

// One argument of a call: a Java int, long, String (given as UTF-8) or object (a proxy,
// which may be null).
class JavaArg {
 public:
  enum class Kind { Int, Long, String, Object };

  static JavaArg Int(std::int32_t value);
  static JavaArg Long(std::int64_t value);
  static JavaArg String(std::string utf8);
  static JavaArg Object(const JavaProxy& proxy);

  Kind kind() const { return kind_; }
  std::int32_t intValue() const { return int_; }
  std::int64_t longValue() const { return long_; }
  const std::string& stringValue() const { return string_; }
  const JavaProxy* objectValue() const { return object_; }

 private:
  explicit JavaArg(Kind kind) : kind_(kind) {}
  Kind kind_;
  std::int32_t int_ = 0;
  std::int64_t long_ = 0;
  std::string string_;
  const JavaProxy* object_ = nullptr;
};

using JavaArgs = std::initializer_list<JavaArg>;

// A Java reference held as a JNI global reference. Move-only.
class JavaProxy {
 public:
  JavaProxy() = default;
  JavaProxy(JavaProxy&& other) noexcept;
  JavaProxy& operator=(JavaProxy&& other) noexcept;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;
  ~JavaProxy() { Release(); }

  // Gives the global reference back to the VM. A second release does nothing.
  void Release() noexcept;
  bool isNull() const { return ref_ == nullptr; }
  // The global reference (null once released); valid until Release().
  jobject ref() const { return ref_; }
  // What the proxy stands for, for messages: a class name, or "result of Class.method".
  const std::string& description() const { return description_; }

 protected:
  // Takes ownership of `global`, a global reference of `vm` (or null).
  JavaProxy(JavaVM* vm, jobject global, std::string description);
  JavaVM* vm_ = nullptr;
  jobject ref_ = nullptr;
  std::string description_;
};

class JavaObject : public JavaProxy {
 public:
  JavaObject() = default;

  // Instance calls of a Method member. A null (or released) object throws JavaNullResult.
  JavaObject CallObject(const JavaMember& method, JavaArgs args = {}) const;
  std::int64_t CallLong(const JavaMember& method, JavaArgs args = {}) const;
  std::int32_t CallInt(const JavaMember& method, JavaArgs args = {}) const;
  void Call(const JavaMember& method, JavaArgs args = {}) const;

  // The object itself, or a JavaNullResult saying "no <what>" when it is null: for a
  // result that the next step needs.
  const JavaObject& Require(std::string_view what) const;
  // The characters of the java.lang.String this proxy holds, as UTF-8. A null proxy throws
  // JavaNullResult; another kind of object, JavaError.
  std::string Utf8() const;

 private:
  friend class JavaClass;
  friend JavaObject WrapLocal(JNIEnv* env, jobject local, std::string description);
  using JavaProxy::JavaProxy;
};

class JavaClass : public JavaProxy {
 public:
  JavaClass() = default;
  // Opens the class with this fully qualified name, dots or slashes as separators: one that
  // the app's members bound, or else one that the app's class loader finds. A class that
  // cannot be found throws the JavaException that Java raised.
  static JavaClass Open(std::string_view name);

  // StaticField members of this class (or of a class it extends).
  JavaObject GetStaticObject(const JavaMember& field) const;
  std::int64_t GetStaticLong(const JavaMember& field) const;
  std::int32_t GetStaticInt(const JavaMember& field) const;

  // StaticMethod members of this class (or of a class it extends).
  JavaObject CallStaticObject(const JavaMember& method, JavaArgs args = {}) const;
  std::int64_t CallStaticLong(const JavaMember& method, JavaArgs args = {}) const;
  std::int32_t CallStaticInt(const JavaMember& method, JavaArgs args = {}) const;
  void CallStatic(const JavaMember& method, JavaArgs args = {}) const;

 private:
  using JavaProxy::JavaProxy;
};

// A proxy for an object that the caller obtained through JNI itself (a host, a test):
// `local` is a local reference of `env`; the proxy takes a global reference of its own to
// the same object, and `local` stays the caller's to delete.
JavaObject WrapLocal(JNIEnv* env, jobject local, std::string description);

}  // namespace slant::android
