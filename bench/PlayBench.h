#pragma once
// The play scene for benchmarks, headless: `hazards` hazards in the stream (the scene's own
// five, then extra ones below the view, spread over the spawn points and a little in
// depth), warmed up for ten seconds. The runner is made untouchable and turns every second
// and a half, so a run never ends and stays inside the walls; the hazard stream recycles
// as in play.
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestRuntime.h"
#include "scenes/Scenes.h"
#include "stage/DeadZone.h"
#include "stage/PlayerCtrl.h"

namespace slant::bench {

constexpr int kSceneHazards = 5;
constexpr int kTurnEveryFrames = 90;

// Counts the objects the runtime destroys, so frames in which the stream recycled can be
// told from quiet ones.
class DestroyProbe : public RuntimeSystem {
 public:
  void OnObjectDestroyed(Runtime&, Object&) override { ++destroyed; }
  long long destroyed = 0;
};

inline int HazardsInPlay(const Runtime& rt) {
  int n = 0;
  for (Object* o : rt.roots())
    if (o->CompareTag("Enemy") && !o->destroyPending()) ++n;
  return n;
}

// The play scene with `hazards` hazards in the stream, warmed up for ten seconds. With
// `drawn`, a render system over the null renderer takes the frame's draw calls too (the
// world's shapes, the canvas, the banner), as a frame with a GPU to rasterise would.
class Play {
 public:
  explicit Play(int hazards, bool drawn = false) {
    if (drawn) render = &t.AddRenderer(std::make_unique<NullRenderer>());
    t.AddScene("MainScene", [](Scene&) {});
    t.AddScene("GameScene", scenes::BuildGameScene);
    t.Boot("GameScene");
    probe = &t.runtime.AddSystem<DestroyProbe>();
    t.Step();
    stage::PlayerCtrl& runner = stage::PlayerCtrl::instance.Require();
    runner.gameObject().GetComponent<CircleCollider2D>()->isTrigger = true;  // untouchable
    // Extra hazards below the view, spread over the spawn points and a little in depth.
    auto* zone = t.runtime.FindObjectOfType<stage::DeadZone>();
    for (int i = kSceneHazards; i < hazards; ++i) {
      const auto& point = zone->EnemyPos[static_cast<std::size_t>(1 + i % 8)];
      const Vec3 at = point->position() - Vec3{0, 1.7f * static_cast<float>(i / 8), 0};
      t.runtime.Instantiate(zone->EnemyObj[static_cast<std::size_t>(1 + i % 9)], at);
    }
    for (int i = 0; i < 600; ++i) Frame();
  }

  void Frame() {
    if (++frame_ % kTurnEveryFrames == 0) {
      stage::PlayerCtrl& runner = *stage::PlayerCtrl::instance;
      if (runner.LeftBool)
        runner.OnMouseButtonRight();
      else
        runner.OnMouseButtonLeft();
    }
    t.Step();
  }

  TestRuntime t;
  DestroyProbe* probe = nullptr;
  RenderSystem* render = nullptr;

 private:
  long long frame_ = 0;
};

}  // namespace slant::bench
