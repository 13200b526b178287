/*
 * Puts a camera and a sound mute into a scene, each on an object of its own.
 */
#include "app/SoundSwitchMute.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "scenes/Scenes.h"

namespace slant::scenes {

Camera& AddSceneBasics(Scene& s, Color background) {
  Object& camera = s.CreateObject("Main Camera");
  auto& cam = camera.AddComponent<Camera>();
  // Half the view's height, so 16 units show from bottom to top.
  cam.orthographicSize = 8.0f;
  cam.backgroundColor = background;
  s.CreateObject("Sound Switch Mute").AddComponent<app::SoundSwitchMute>();
  return cam;
}

}  // namespace slant::scenes
