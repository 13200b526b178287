#pragma once
// A tiled backdrop that scrolls down and recycles its lowest tile to the top. Built for
// three tiles, each one view high, stacked one view height apart in index order from
// bottom to top, under an orthographic main camera centred on y 0.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::stage {

class BackGround : public Component {
  SLANT_COMPONENT(BackGround)
 public:
  // Downward scrolling speed, units per second.
  float speed = 0.0f;
  // Index in `sprites` of the topmost tile and of the lowest tile.
  std::int32_t startIndex = 0;
  std::int32_t endIndex = 0;
  // The tiles, children of the backdrop object.
  std::vector<Ref<Object>> sprites;

  void Awake() override;
  void Update() override;

 private:
  // Height of the main camera's view in world units, measured when created.
  float viewHeight = 0.0f;
};

}  // namespace slant::stage
