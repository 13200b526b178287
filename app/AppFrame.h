#pragma once
// What every scene of the app agrees on: the scene names, the stored preference keys,
// the screen set-up and the back-key trigger.
namespace slant {
class Platform;
class Runtime;
}  // namespace slant

namespace slant::app {

// Scene names by which scenes are loaded. The consent screen is never loaded by name; it
// is the scene the app starts in (index 0 of the scene list).
inline constexpr const char* kConsentScene = "AgreeScene";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kGameScene = "GameScene";

// Stored preference keys, exact, case included. Each reads 0 when absent, except
// "SoundCheck", whose default is the reading component's own field.
inline constexpr const char* kAgreeSceneCheck = "AgreeSceneCheck";
inline constexpr const char* kSoundCheck = "SoundCheck";
inline constexpr const char* kScore = "score";
inline constexpr const char* kBestScore = "bestscore";
inline constexpr const char* kLanguageStats = "LanguageStats";
inline constexpr const char* kLanguageCheck = "LanguageCheck";

// The screen set-up every scene applies: the display never sleeps, then 1080 x 1920 pixels,
// full screen, portrait.
void ScreenOptimization(Platform& platform);

// Holds in a frame when the app runs on Android and the back key (reported as Escape) was
// released during that frame. Never holds anywhere else.
bool BackKeyReleased(Runtime& runtime);

}  // namespace slant::app
