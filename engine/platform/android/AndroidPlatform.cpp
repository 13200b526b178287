/*
 * Answers the identity and vibration calls for a phone, going through SDL for the locale and
 * through the Java bridge for the rest. In a build for anything but Android, the package and
 * vibration calls fall back to DesktopPlatform. Bridge errors are caught and logged here, so
 * callers do not see them.
 */
#include "engine/platform/android/AndroidPlatform.h"

#include <SDL.h>

#include <algorithm>

#ifdef __ANDROID__
#include "engine/core/Debug.h"
#include "engine/platform/android/AndroidJava.h"
#endif

namespace slant {

SystemLanguage AndroidPlatform::systemLanguage() const {
  if (languageOverride) return *languageOverride;
  SystemLanguage result = SystemLanguage::Unknown;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null, so this also covers an empty list.
    // The first entry is the most preferred one, and its country may be null.
    if (locales[0].language)
      result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
  }
  return result;
}

#ifdef __ANDROID__
namespace {
// The activity SDL runs the game in, as a proxy of the bridge.
android::JavaObject SdlActivity() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) throw android::NoJavaVm("SDL gave no JNI environment");
  auto local = static_cast<jobject>(SDL_AndroidGetActivity());
  android::JavaObject activity = android::WrapLocal(env, local, "SDL's activity");
  if (local) env->DeleteLocalRef(local);
  return activity;
}
}  // namespace
#endif

std::string AndroidPlatform::PackageIdentifier() const {
#ifdef __ANDROID__
  // Only a successful read is kept. After a failure packageName_ stays empty, so the next call
  // asks Java again.
  if (!packageName_) {
    try {
      packageName_ = PackageNameOf(SdlActivity());
    } catch (const android::JavaError& e) {
      Debug::LogError(std::string("the app's package cannot be read, the built-in one is used: ") + e.what());
      return DesktopPlatform::PackageIdentifier();
    }
  }
  return *packageName_;
#else
  return DesktopPlatform::PackageIdentifier();
#endif
}

void AndroidPlatform::Vibrate(int milliseconds) {
#ifdef __ANDROID__
  try {
    // The clamp turns 0 into 1 and 5000 into 1000, which keeps VibrateThrough's rule of 1 or more.
    VibrateThrough(SdlActivity(), std::clamp(milliseconds, 1, 1000));
  } catch (const android::JavaError& e) {
    Debug::LogError(std::string("the vibration failed: ") + e.what());
  }
#else
  DesktopPlatform::Vibrate(milliseconds);
#endif
}

}  // namespace slant
