/*
 * Moves platforms that have sunk below the view to the top of the field, treating the sorted list
 * as a ring so that only the lowest needs checking.
 */
#include "colourball/FieldRecycle.h"

#include <algorithm>

#include "colourball/PlatformPrefab.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace slant::colourball {

void FieldRecycle::Collect() {
  collected_ = true;
  for (Object* o : runtime().roots())
    if (!o->destroyPending() && o->GetComponent<PlatformPrefab>()) field_.emplace_back(*o);
  std::stable_sort(field_.begin(), field_.end(),
                   [](const Ref<Object>& a, const Ref<Object>& b) { return a->position().y < b->position().y; });
  top_ = field_.empty() ? 0.0f : field_.back()->position().y;
}

void FieldRecycle::Update() {
  if (!collected_) Collect();
  const float line = view->position().y - below;
  // At most one pass over the field a frame, so a field all below the line cannot loop.
  for (std::size_t n = 0; n < field_.size(); ++n) {
    Object* platform = field_[lowest_].get();
    // The field is ordered by height, so the first platform above the line ends the search. An
    // empty reference is stepped over without raising `top_`.
    if (platform && platform->position().y >= line) break;
    if (platform) {
      const float step = Random::Range(minY, maxY);
      const float x = Random::Range(-levelwidth, levelwidth);
      top_ += step;
      platform->SetPosition({x, top_, platform->position().z});
      ++recycled_;
    }
    // The moved platform is now the highest, so the next slot becomes the lowest; with 5 slots, 4
    // wraps to 0.
    lowest_ = (lowest_ + 1) % field_.size();
  }
}

}  // namespace slant::colourball
