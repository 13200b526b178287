#include "engine/platform/android/AndroidJava.h"

namespace slant {
namespace {

using android::JavaMember;
JavaMember kGetPackageName{JavaMember::Kind::Method, "android.content.Context", "getPackageName",
                           "()Ljava/lang/String;"};

}  // namespace

const android::JavaMembers& AndroidPlatformJavaMembers() {
  static const android::JavaMembers members = {&kGetPackageName};
  return members;
}

std::vector<std::string> BindAppJava(JNIEnv* env, jobject activity, const android::JavaMembers& appMembers) {
  if (!activity) return {"the Java members are not bound: there is no activity to take the class loader from"};
  // Found on the activity's own class, which every Context has: nothing is bound yet.
  jclass cls = env->GetObjectClass(activity);
  const jmethodID getClassLoader = env->GetMethodID(cls, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
  env->DeleteLocalRef(cls);
  if (env->ExceptionCheck() || !loader) {
    env->ExceptionClear();
    return {"the Java members are not bound: the activity gave no class loader"};
  }
  android::JavaMembers members = AndroidPlatformJavaMembers();
  members.insert(members.end(), appMembers.begin(), appMembers.end());
  std::vector<std::string> problems = android::BindJava(env, loader, members);
  env->DeleteLocalRef(loader);
  return problems;
}

std::string PackageNameOf(const android::JavaObject& context) {
  return context.CallObject(kGetPackageName).Require("package name").Utf8();
}

}  // namespace slant
