/*
 * Keeps one descriptor for each Java method the platform calls and binds them, together with the
 * app's own, through the activity's class loader. PackageNameOf and VibrateThrough then pass those
 * same descriptor objects to the bridge. BindAppJava itself uses raw JNI, because it runs before
 * any descriptor is bound.
 */
#include "engine/platform/android/AndroidJava.h"

namespace slant {
namespace {

using android::JavaMember;
using Kind = JavaMember::Kind;
JavaMember kGetPackageName{Kind::Method, "android.content.Context", "getPackageName", "()Ljava/lang/String;"};
JavaMember kGetSystemService{Kind::Method, "android.content.Context", "getSystemService",
                             "(Ljava/lang/String;)Ljava/lang/Object;"};
JavaMember kCreateOneShot{Kind::StaticMethod, "android.os.VibrationEffect", "createOneShot",
                          "(JI)Landroid/os/VibrationEffect;"};
JavaMember kVibrate{Kind::Method, "android.os.Vibrator", "vibrate", "(Landroid/os/VibrationEffect;)V"};
constexpr std::int32_t kDefaultAmplitude = -1;  // VibrationEffect.DEFAULT_AMPLITUDE

}  // namespace

const android::JavaMembers& AndroidPlatformJavaMembers() {
  // The list holds pointers, which stay valid because the descriptors have static storage.
  static const android::JavaMembers members = {&kGetPackageName, &kGetSystemService, &kCreateOneShot, &kVibrate};
  return members;
}

std::vector<std::string> BindAppJava(JNIEnv* env, jobject activity, const android::JavaMembers& appMembers) {
  if (!activity) return {"the Java members are not bound: there is no activity to take the class loader from"};
  // Found on the activity's own class, which every Context has: nothing is bound yet.
  jclass cls = env->GetObjectClass(activity);
  const jmethodID getClassLoader = env->GetMethodID(cls, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
  // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so it may
  // come before the check.
  env->DeleteLocalRef(cls);
  if (env->ExceptionCheck() || !loader) {
    // A pending exception would make the next ordinary JNI call illegal, so it is cleared before
    // returning.
    env->ExceptionClear();
    return {"the Java members are not bound: the activity gave no class loader"};
  }
  // A copy, so that adding the app's members leaves the shared static list as it was.
  android::JavaMembers members = AndroidPlatformJavaMembers();
  members.insert(members.end(), appMembers.begin(), appMembers.end());
  std::vector<std::string> problems = android::BindJava(env, loader, members);
  env->DeleteLocalRef(loader);
  return problems;
}

std::string PackageNameOf(const android::JavaObject& context) {
  return context.CallObject(kGetPackageName).Require("package name").Utf8();
}

void VibrateThrough(const android::JavaObject& context, std::int32_t milliseconds) {
  using android::JavaArg;
  const android::JavaObject vibrator = context.CallObject(kGetSystemService, {JavaArg::String("vibrator")});
  if (vibrator.isNull()) return;
  const android::JavaObject effect =
      android::JavaClass::Open("android.os.VibrationEffect")
          .CallStaticObject(kCreateOneShot, {JavaArg::Long(milliseconds), JavaArg::Int(kDefaultAmplitude)});
  vibrator.Call(kVibrate, {JavaArg::Object(effect.Require("vibration effect"))});
}

}  // namespace slant
