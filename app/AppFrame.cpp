/*
 * Applies the shared display set-up and narrows an Escape release to Android, so a desktop Escape
 * gives false.
 */
#include "app/AppFrame.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace slant::app {

void ScreenOptimization(Platform& platform) {
  platform.SetSleepTimeoutNever();
  platform.SetResolution(1080, 1920, true);
}

bool BackKeyReleased(Runtime& runtime) {
  return runtime.platform().IsAndroid() && runtime.input().GetKeyUp(KeyCode::Escape);
}

}  // namespace slant::app
