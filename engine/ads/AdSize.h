#pragma once
// Banner sizes and places on the screen.
//
// The adaptive full-width size takes the whole width of the screen and a height worked
// out from the screen: a tenth of the screen height, kept within 50 and 90
// density-independent pixels (dp). The desktop stands in for a phone 360 dp wide, so one
// dp is the screen width / 360 pixels; on a 1080 x 1920 screen that is 3 px per dp and the
// banner is 192 px high.
#include <string>

#include "engine/core/Math.h"

namespace slant::ads {

enum class AdPosition { Top, Bottom };

struct AdSize {
  enum class Kind { Fixed, AdaptiveFullWidth };
  Kind kind = Kind::Fixed;
  // Fixed sizes only, in dp.
  int widthDp = 320;
  int heightDp = 50;

  static constexpr AdSize FullWidthAdaptive() { return {Kind::AdaptiveFullWidth, 0, 0}; }
  static constexpr AdSize Banner() { return {Kind::Fixed, 320, 50}; }
  constexpr bool operator==(const AdSize&) const = default;
};

inline constexpr float kScreenWidthDp = 360.0f;
inline constexpr float kAdaptiveHeightFraction = 0.10f;
inline constexpr float kAdaptiveMinHeightDp = 50.0f;
inline constexpr float kAdaptiveMaxHeightDp = 90.0f;

// Height in pixels of an adaptive full-width banner on a screen of `screenSize` pixels.
float AdaptiveBannerHeight(Vec2 screenSize);

// Where a banner of `size` at `position` sits on `screen` (pixels), centred across it.
Rect BannerRect(Rect screen, AdSize size, AdPosition position);

// "adaptive full width", "320x50"; "top", "bottom": for the call record and log lines.
std::string Describe(AdSize size);
const char* Describe(AdPosition position);

}  // namespace slant::ads
