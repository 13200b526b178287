#pragma once
// The app's scenes, in scene-list order: index 0 is the consent screen, where the app
// starts.
#include "engine/core/Math.h"

namespace slant {
class Camera;
class Runtime;
class Scene;
}  // namespace slant

namespace slant::scenes {

// Registers every scene of the app with the runtime, in index order.
void RegisterScenes(Runtime& runtime);

void BuildConsentScene(Scene& s);
void BuildMainScene(Scene& s);
void BuildGameScene(Scene& s);
// The joystick room: walk a character through room after room with a touch-anywhere stick.
void BuildJoystickScene(Scene& s);
// The colour-match game and the bounce game on a platform field.
void BuildColorScene(Scene& s);
void BuildJumpScene(Scene& s);

// What every scene holds besides its content: the main camera (with the backdrop colour)
// and the component that keeps the sound muted while the sound switch is off. Returns the
// camera (its view 8 units from the middle to the top), for the scene to place and fit.
Camera& AddSceneBasics(Scene& s, Color background);

}  // namespace slant::scenes
