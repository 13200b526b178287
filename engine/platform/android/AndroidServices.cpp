/*
 * Connects the engine's log, Java bridge, resource reader and font lookup to what SDL and Android
 * provide. InstallAndroidServices does this in a fixed order: the log sink comes first so that
 * later failures reach the system log, and the Java VM source is set before any member is bound.
 * The outcome comes back in an AndroidServices value, whose problem text is filled when installed
 * is false.
 */
#include "engine/platform/android/AndroidServices.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/android/AssetReader.h"

#ifdef __ANDROID__
#include <android/log.h>
#include <jni.h>

#include "engine/android/JavaVm.h"
#include "engine/platform/android/AndroidJava.h"
#endif

namespace slant {

void SetAndroidHints() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
}

namespace {
// Works one character at a time, so the ampersand that an escape adds is not escaped again: the
// three characters R&D become seven.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}
}  // namespace

// Folder names are escaped because a bare & or < in a path would make the XML malformed.
std::string FontConfigText(const std::vector<std::string>& fontFolders, const std::string& cacheFolder) {
  std::string out = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  for (const std::string& dir : fontFolders) out += "  <dir>" + XmlEscaped(dir) + "</dir>\n";
  out += "  <cachedir>" + XmlEscaped(cacheFolder) + "</cachedir>\n</fontconfig>\n";
  return out;
}

AndroidServices InstallAndroidServices([[maybe_unused]] const android::JavaMembers& appMembers) {
  AndroidServices out;
#ifdef __ANDROID__
  Debug::SetSink([](LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, which the system log call requires, hence
    // the copy.
    const std::string line(text);
    __android_log_write(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "Slant", line.c_str());
  });
  // The lambda asks SDL for the environment each time it is called, so it uses the one that
  // belongs to the calling thread.
  android::SetJavaVmSource([]() -> JavaVM* {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
    return vm;
  });
  if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) {
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    for (const std::string& problem : BindAppJava(env, activity, appMembers))
      Debug::LogError("Java bridge: " + problem);
    if (activity) env->DeleteLocalRef(activity);
  } else {
    Debug::LogError("Java bridge: SDL gave no JNI environment; no Java member is bound");
  }
  // Relative paths are asset paths for SDL's file functions (and so for the sound files
  // the audio system opens from the resource root).
  Resources::SetRoot("");
  // The empty folder matches the empty root above: both leave a relative name unchanged, as SDL
  // needs it to find an asset.
  Resources::SetFileReader(AssetResourceReader(""));
  SetAndroidHints();
  const char* storage = SDL_AndroidGetInternalStoragePath();
  // The log sink, Java bridge, resource reader and hints are already in place here. Only the data
  // folder and the font configuration are left out when this returns early.
  if (!storage) {
    out.problem = std::string("the app's internal storage folder is not available (") + SDL_GetError() + ")";
    return out;
  }
  out.dataDir = storage;
  const std::filesystem::path fontConfig = out.dataDir / "fonts.conf";
  // The unnamed stream is closed at the end of this statement, before FONTCONFIG_FILE is pointed
  // at the file.
  std::ofstream(fontConfig, std::ios::binary | std::ios::trunc)
      << FontConfigText(kAndroidFontFolders, (out.dataDir / "fontconfig-cache").string());
  ::setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1);
  out.installed = true;
#else
  out.problem = "this build is not an Android build";
#endif
  return out;
}

}  // namespace slant
