#include "stage/DeadZone.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"

namespace slant::stage {

void DeadZone::Start() {
  int hazards = 0;
  for (const Object* root : runtime().roots())
    if (root->CompareTag("Enemy") && !root->destroyPending()) ++hazards;
  for (const Template& t : EnemyObj) runtime().Reserve(t, std::max(hazards, 1));
}

void DeadZone::OnTriggerEnter2D(Collider2D& other) {
  Object& hazard = other.gameObject();
  if (!hazard.CompareTag("Enemy")) return;
  Destroy(hazard);
  // The spawn point is drawn before the template.
  EnemyPosCount = Random::Range(1, 9);
  EnemyCount = Random::Range(1, 10);
  // Lists shorter than the draws make no copy: the stream is one hazard thinner.
  if (EnemyCount >= static_cast<std::int32_t>(EnemyObj.size()) ||
      EnemyPosCount >= static_cast<std::int32_t>(EnemyPos.size()))
    return;
  const Template& pick = EnemyObj[static_cast<std::size_t>(EnemyCount)];
  const Ref<Object>& point = EnemyPos[static_cast<std::size_t>(EnemyPosCount)];
  // Unassigned entries make no copy either; say which one, so the scene can be fixed.
  if (!pick) throw MissingReference(("EnemyObj[" + std::to_string(EnemyCount) + "]").c_str(), "Template");
  if (!point) throw MissingReference(("EnemyPos[" + std::to_string(EnemyPosCount) + "]").c_str(), Object::kKindName);
  Instantiate(pick, point->position());
}

}  // namespace slant::stage
