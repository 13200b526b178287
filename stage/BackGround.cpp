/*
 * Scrolls a stack of background tiles down without end by moving the lowest one back on top once
 * it has left the view. Awake must run before Update, because the view height it measures is both
 * the limit and the spacing between tiles.
 */
#include "stage/BackGround.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace slant::stage {

namespace {
Object& Tile(std::vector<Ref<Object>>& tiles, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= tiles.size())
    throw std::out_of_range("BackGround tile index " + std::to_string(index) + " is outside the " +
                            std::to_string(tiles.size()) + " tiles");
  return tiles[static_cast<std::size_t>(index)].Require();
}
}  // namespace

void BackGround::Awake() {
  Camera* camera = Camera::main(runtime());
  if (!camera) throw MissingReference("main camera", Camera::kKindName);
  viewHeight = 2.0f * camera->orthographicSize;
}

void BackGround::Update() {
  transform().TranslateWorld({0.0f, -speed * Time::deltaTime, 0.0f});
  Object& lowest = Tile(sprites, endIndex);
  if (lowest.position().y < -viewHeight) {
    lowest.localPosition = Tile(sprites, startIndex).localPosition + Vec3{0.0f, viewHeight, 0.0f};
    const std::int32_t s = startIndex;
    startIndex = endIndex;
    // With three tiles, start 2 and end 0 become 0 and 1, then 1 and 2, then 2 and 0 again.
    endIndex = s == 0 ? static_cast<std::int32_t>(sprites.size()) - 1 : s - 1;
  }
}

}  // namespace slant::stage
