/*
 * A JavaMember parses its signature when it is constructed, without needing a VM; BindJava later
 * resolves it to a class and an id. The process-wide JavaBinding owns the global references, one
 * per class name, and members only borrow them. It also lists the members it was given, so that
 * Clear can reset them before a new binding, and a member takes itself off that list when it is
 * destroyed. Failures are gathered as text, so one bad member does not stop the others from being
 * bound.
 */
#include "engine/android/JavaMember.h"

#include <map>

#include "engine/android/JavaVm.h"
#include "engine/android/detail/JavaText.h"

namespace slant::android {
namespace {

// One type at s[i], moving i past it; false when none starts there.
bool ReadType(std::string_view s, std::size_t& i, JavaType& out) {
  // The order matters: index 0 is void, 1 is int and 2 is long, and every later letter becomes
  // Other.
  constexpr std::string_view kPrimitives = "VIJZBCSFD";
  const std::size_t start = i;
  while (i < s.size() && s[i] == '[') ++i;
  if (i >= s.size()) return false;
  if (s[i] == 'L') {
    const std::size_t end = s.find(';', i);
    if (end == std::string_view::npos || end == i + 1) return false;
    i = end + 1;
  } else {
    const std::size_t k = kPrimitives.find(s[i++]);
    // The letter has already been passed, so i - 1 > start means that at least one '[' came before
    // it. For "[V", start is 0 and i is 2, so it is refused.
    if (k == std::string_view::npos || (k == 0 && i - 1 > start)) return false;  // no array of void
    if (i - 1 == start) {
      out = k == 0 ? JavaType::Void : k == 1 ? JavaType::Int : k == 2 ? JavaType::Long : JavaType::Other;
      return true;
    }
  }
  // The text is compared from the first bracket on, so "[Ljava/lang/String;" is an Object and not
  // a String, and so is "[I".
  out = s.substr(start, i - start) == "Ljava/lang/String;" ? JavaType::String : JavaType::Object;
  return true;
}

std::string Slashed(std::string_view dotted) {
  std::string out(dotted);
  for (char& ch : out)
    if (ch == '.') ch = '/';
  return out;
}

}  // namespace

JavaMember::JavaMember(Kind kind, std::string_view className, std::string_view name, std::string_view signature)
    : kind_(kind), className_(className), name_(name), signature_(signature) {
  std::size_t i = 0;
  const std::string_view sig = signature_;
  if (kind_ == Kind::StaticField) {
    // The one type must use up the whole text: "II" is refused because i stops at 1.
    wellFormed_ = ReadType(sig, i, result_) && i == sig.size() && result_ != JavaType::Void;
    return;
  }
  if (sig.empty() || sig[0] != '(') return;
  // Starts just past the '('. For "(IJLandroid/app/PendingIntent;)V" the loop collects Int, Long
  // and Object and stops at the ')'.
  for (++i; i < sig.size() && sig[i] != ')';) {
    JavaType t;
    if (!ReadType(sig, i, t) || t == JavaType::Void) return;
    parameters_.push_back(t);
  }
  // If the text ran out before a ')', i equals the size and the member stays malformed. Otherwise
  // ++i steps over the ')' and exactly one result type must follow.
  wellFormed_ = i < sig.size() && ReadType(sig, ++i, result_) && i == sig.size();
}

std::string JavaMember::Describe() const {
  return (kind_ == Kind::StaticMethod ? "static " : "") + className_ + "." + name_ +
         (kind_ == Kind::StaticField ? " " : "") + signature_;
}

// What BindJava keeps: the loader and one global reference per class, by name.
class JavaBinding {
 public:
  // Never destroyed: members at namespace scope may end after it, and forget themselves.
  static JavaBinding& The() {
    static JavaBinding* const binding = new JavaBinding;
    return *binding;
  }

  // Without this, Clear would write through a pointer to a member that no longer exists.
  void Forget(const JavaMember* m) { std::erase(members_, m); }

  // Members are reset along with the references they borrow, so none still counts as bound to a
  // deleted class. Calling it with nothing bound does nothing.
  void Clear(JNIEnv* env) {
    for (JavaMember* m : members_) {
      m->class_ = nullptr;
      m->method_ = nullptr;
      m->field_ = nullptr;
      m->problem_.clear();
    }
    members_.clear();
    for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
    classes_.clear();
    if (loader_) env->DeleteGlobalRef(loader_);
    loader_ = nullptr;
  }

  void SetLoader(JNIEnv* env, jobject loader) { loader_ = loader ? env->NewGlobalRef(loader) : nullptr; }

  // The result is a local reference for the caller to release, also for a class that is already
  // kept. On failure the exception stays pending, for Keep to put into words or for FindAppClass
  // to leave to its caller.
  jclass Load(JNIEnv* env, std::string_view dotted) {
    if (auto it = classes_.find(std::string(dotted)); it != classes_.end())
      return static_cast<jclass>(env->NewLocalRef(it->second));
    // FindClass wants slashes, "java/lang/String", while loadClass below takes the dotted name as
    // it is.
    if (!loader_) return env->FindClass(Slashed(dotted).c_str());
    jclass loaderCls = env->FindClass("java/lang/ClassLoader");
    if (!loaderCls) return nullptr;
    const jmethodID loadClass = env->GetMethodID(loaderCls, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderCls);
    if (!loadClass) return nullptr;
    jstring name = detail::NewJavaString(env, dotted);
    if (!name) return nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
      if (cls) env->DeleteLocalRef(cls);
      return nullptr;
    }
    return cls;
  }

  // The class's global reference, loaded and kept on first use; null with `problem` set.
  jclass Keep(JNIEnv* env, const std::string& dotted, std::string& problem) {
    if (auto it = classes_.find(dotted); it != classes_.end()) return it->second;
    jclass local = Load(env, dotted);
    if (!local) {
      problem = "class " + dotted + " " + detail::TakePendingException(env, "cannot be loaded");
      return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
      problem = "class " + dotted + ": the Java VM has no room for a global reference";
      return nullptr;
    }
    classes_.emplace(dotted, global);
    return global;
  }

  std::string Bind(JNIEnv* env, JavaMember& m) {
    // Listed before it is resolved, so Clear also wipes the problem text of a member that failed.
    members_.push_back(&m);
    m.problem_ = Resolve(env, m);
    return m.problem_;
  }

 private:
  std::string Resolve(JNIEnv* env, JavaMember& m) {
    if (!m.wellFormed_) return m.Describe() + ": the signature is not a JNI signature";
    bool other = m.result_ == JavaType::Other;
    for (JavaType t : m.parameters_) other = other || t == JavaType::Other;
    if (other) return m.Describe() + ": the bridge passes and returns only ints, longs and objects";
    std::string problem;
    jclass cls = Keep(env, m.className_, problem);
    if (!cls) return m.Describe() + ": " + problem;
    const char* name = m.name_.c_str();
    const char* sig = m.signature_.c_str();
    switch (m.kind_) {
      case JavaMember::Kind::Method:
        m.method_ = env->GetMethodID(cls, name, sig);
        break;
      case JavaMember::Kind::StaticMethod:
        m.method_ = env->GetStaticMethodID(cls, name, sig);
        break;
      case JavaMember::Kind::StaticField:
        m.field_ = env->GetStaticFieldID(cls, name, sig);
        break;
    }
    if (!m.method_ && !m.field_) return m.Describe() + ": " + detail::TakePendingException(env, "not found");
    // Set last, once an id was found, so bound() is never true for a member without one.
    m.class_ = cls;
    return {};
  }

  std::map<std::string, jclass> classes_;
  jobject loader_ = nullptr;
  std::vector<JavaMember*> members_;
};

JavaMember::~JavaMember() { JavaBinding::The().Forget(this); }

std::vector<std::string> BindJava(JNIEnv* env, jobject classLoader, const JavaMembers& members) {
  JavaBinding& binding = JavaBinding::The();
  // The old references must go before SetLoader, which overwrites the loader without releasing it.
  binding.Clear(env);
  binding.SetLoader(env, classLoader);
  std::vector<std::string> problems;
  for (JavaMember* m : members) {
    if (m->bound()) continue;  // listed twice
    std::string problem = binding.Bind(env, *m);
    if (!problem.empty()) problems.push_back(std::move(problem));
  }
  return problems;
}

void UnbindJava(JNIEnv* env) { JavaBinding::The().Clear(env); }

jclass FindAppClass(JNIEnv* env, std::string_view dottedName) { return JavaBinding::The().Load(env, dottedName); }

}  // namespace slant::android
