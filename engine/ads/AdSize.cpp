/*
 * Turns a banner size and position into a pixel rectangle, with BannerRect choosing between fixed
 * dp and adaptive height, and words both for records.
 */
#include "engine/ads/AdSize.h"

#include <algorithm>

namespace slant::ads {

float AdaptiveBannerHeight(Vec2 screenSize) {
  const float pxPerDp = screenSize.x / kScreenWidthDp;
  // At 1080 x 2400 a tenth is 240 px, inside the limits of 150 and 270; at 1080 x 3000 the 300 is
  // cut to 270.
  return std::clamp(screenSize.y * kAdaptiveHeightFraction, kAdaptiveMinHeightDp * pxPerDp,
                    kAdaptiveMaxHeightDp * pxPerDp);
}

Rect BannerRect(Rect screen, AdSize size, AdPosition position) {
  float w, h;
  if (size.kind == AdSize::Kind::AdaptiveFullWidth) {
    w = screen.w;
    h = AdaptiveBannerHeight({screen.w, screen.h});
  } else {
    const float pxPerDp = screen.w / kScreenWidthDp;
    w = static_cast<float>(size.widthDp) * pxPerDp;
    h = static_cast<float>(size.heightDp) * pxPerDp;
  }
  const float x = screen.x + (screen.w - w) * 0.5f;
  // y grows downwards: on a 1920 px high screen starting at 0, a 192 px bottom banner starts at
  // 1728.
  const float y = position == AdPosition::Top ? screen.y : screen.y + screen.h - h;
  return {x, y, w, h};
}

std::string Describe(AdSize size) {
  if (size.kind == AdSize::Kind::AdaptiveFullWidth) return "adaptive full width";
  return std::to_string(size.widthDp) + "x" + std::to_string(size.heightDp);
}

const char* Describe(AdPosition position) { return position == AdPosition::Top ? "top" : "bottom"; }

}  // namespace slant::ads
