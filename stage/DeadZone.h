#pragma once
// A trigger zone that removes every hazard (an object tagged "Enemy") reaching it and
// puts a new hazard, copied from a random template, at a random spawn point, so the
// number of hazards in play stays the same.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace slant::stage {

class DeadZone : public Component {
  SLANT_COMPONENT(DeadZone)
 public:
  // Hazard templates by index; index 0 and indices above 9 are never drawn.
  std::vector<Template> EnemyObj;
  // Spawn points by index, used for their world positions; index 0 and indices above 8
  // are never drawn.
  std::vector<Ref<Object>> EnemyPos;
  // The template index drawn last (1 to 9).
  std::int32_t EnemyCount = 0;
  // The spawn-point index drawn last (1 to 8).
  std::int32_t EnemyPosCount = 0;

  // Makes room for the stream: as many copies of every template as there are hazards in
  // play, so a copy made in play reuses the storage of those gone.
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace slant::stage
