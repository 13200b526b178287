#include "scenes/Scenes.h"

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"

namespace slant::scenes {

void RegisterScenes(Runtime& runtime) {
  runtime.RegisterScene(app::kConsentScene, BuildConsentScene);
  runtime.RegisterScene(app::kMainScene, BuildMainScene);
  runtime.RegisterScene(app::kGameScene, BuildGameScene);
}

}  // namespace slant::scenes

#include "app/SoundSwitchMute.h"
#include "engine/render/Camera.h"

namespace slant::scenes {

void AddSceneBasics(Scene& s, Color background) {
  Object& camera = s.CreateObject("Main Camera");
  auto& cam = camera.AddComponent<Camera>();
  cam.orthographicSize = 8.0f;
  cam.backgroundColor = background;
  s.CreateObject("Sound Switch Mute").AddComponent<app::SoundSwitchMute>();
}

}  // namespace slant::scenes
