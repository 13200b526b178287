/*
 * Ties each scene name to the function that builds it.
 */
#include "scenes/Scenes.h"

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"

namespace slant::scenes {

void RegisterScenes(Runtime& runtime) {
  // Order sets the index, from 0 here to 5 for "JumpScene"; inserting a line shifts those after
  // it.
  runtime.RegisterScene(app::kConsentScene, BuildConsentScene);
  runtime.RegisterScene(app::kMainScene, BuildMainScene);
  runtime.RegisterScene(app::kGameScene, BuildGameScene);
  runtime.RegisterScene("JoystickScene", BuildJoystickScene);
  runtime.RegisterScene("ColorScene", BuildColorScene);
  runtime.RegisterScene("JumpScene", BuildJumpScene);
}

}  // namespace slant::scenes
