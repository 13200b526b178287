#pragma once
// Frame time and running time. The runtime sets these at the start of every frame.
namespace slant {

class Time {
 public:
  // Duration of the current frame in seconds, already multiplied by timeScale.
  static inline float deltaTime = 0.0f;
  // Real duration of the current frame in seconds, whatever the time scale.
  static inline float unscaledDeltaTime = 0.0f;
  // Running time in seconds since the app started; advances only with scaled time.
  static inline double time = 0.0;
  // Global time scale: 1 running, 0 frozen. Carries over scene loads.
  static inline float timeScale = 1.0f;
  // Frames run since the app started.
  static inline long long frameCount = 0;

  // Fixed physics step in seconds of scaled time.
  static constexpr float fixedDeltaTime = 1.0f / 50.0f;

  // Back to the state of a freshly started app (tests and the host use it).
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    time = 0.0;
    timeScale = 1.0f;
    frameCount = 0;
  }
};

}  // namespace slant
