#pragma once
// The Java methods and static fields the app calls, each named exactly: its class's fully
// qualified name ("android.app.AlarmManager", "android.os.Build$VERSION"), its name and its
// JNI signature ("(IJLandroid/app/PendingIntent;)V", "I" for an int field).
//
// Members are looked up once, when the app starts (BindJava): every class through the
// app's own class loader, kept as a global reference, and every member's id taken from the
// VM, which checks the signature then. So a member that a phone lacks is reported when the
// game starts, not when a player first needs it, and no call looks anything up. A thread
// that Java did not start (the VM's FindClass would search the system classes only) reaches
// the app's classes through the classes bound here.
//
// The code that makes the calls declares its members as constants and hands them to
// BindJava through the app's start-up; JavaProxy.h makes the calls.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace slant::android {

// The type of a parameter, a result or a field, as the signature gives it. A String is an
// object type of its own here, because the bridge passes strings from UTF-8; arrays are
// objects; the other primitive types (boolean, float, ...) are Other, which no call takes.
enum class JavaType { Void, Int, Long, String, Object, Other };

class JavaMember {
 public:
  enum class Kind { Method, StaticMethod, StaticField };

  JavaMember(Kind kind, std::string_view className, std::string_view name, std::string_view signature);
  ~JavaMember();
  JavaMember(const JavaMember&) = delete;
  JavaMember& operator=(const JavaMember&) = delete;

  Kind kind() const { return kind_; }
  const std::string& className() const { return className_; }
  const std::string& name() const { return name_; }
  const std::string& signature() const { return signature_; }
  // "android.app.AlarmManager.set(IJLandroid/app/PendingIntent;)V", for messages.
  std::string Describe() const;

  // The signature read: parameter types (none for a field) and the result (a field's type).
  // A signature that does not parse leaves `wellFormed` false and the member unbindable.
  bool wellFormed() const { return wellFormed_; }
  const std::vector<JavaType>& parameters() const { return parameters_; }
  JavaType result() const { return result_; }

  // Set by BindJava: the member's class (a global reference that the binding owns) and id.
  bool bound() const { return class_ != nullptr; }
  jclass boundClass() const { return class_; }
  jmethodID methodId() const { return method_; }
  jfieldID fieldId() const { return field_; }
  // Why the last BindJava could not bind it (empty when it did, or was not asked to).
  const std::string& bindProblem() const { return problem_; }

 private:
  friend class JavaBinding;
  Kind kind_;
  std::string className_, name_, signature_;
  bool wellFormed_ = false;
  std::vector<JavaType> parameters_;
  JavaType result_ = JavaType::Void;
  jclass class_ = nullptr;
  jmethodID method_ = nullptr;
  jfieldID field_ = nullptr;
  std::string problem_;
};

using JavaMembers = std::vector<JavaMember*>;

// Binds `members` afresh: what an earlier BindJava bound is given back first, so a second
// start of the game in the same process starts clean. Classes are loaded through
// `classLoader` (a java.lang.ClassLoader; null: the VM's FindClass from this thread), which
// is also kept for JavaClass::Open of classes no member names. Returns one line per member
// that could not be bound, naming it and why; calling such a member throws that line.
std::vector<std::string> BindJava(JNIEnv* env, jobject classLoader, const JavaMembers& members);
// Gives back every class and the loader that BindJava kept, and unbinds its members.
void UnbindJava(JNIEnv* env);

// A local reference to the class with this fully qualified name: a class bound by BindJava,
// else loaded through the bound class loader (or FindClass without one). A class that cannot
// be found leaves Java's exception pending and returns null.
jclass FindAppClass(JNIEnv* env, std::string_view dottedName);

}  // namespace slant::android
