#pragma once
// The colour-match scene's pieces as templates: the ten obstacles (`Colors1` ... `Colors10`),
// each with a colour changer above it and a star, and the colours they are drawn in.
//
// Every obstacle is a root object (its centre at the position it is copied to) holding a
// turning or sliding part whose pieces are triggers tagged with their colour's name, a
// colour changer (tagged "ColorChanger") `kChangerAbove` units above its top, and a star.
// The root removes itself once it lies far below the view.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace slant::scenes::colour {

// The four colours, in the ball's draw order: Cyan, Yellow, Magenta, Pink.
inline constexpr std::array<Color, 4> kColours{
    {{53, 226, 242, 255}, {246, 223, 14, 255}, {140, 19, 251, 255}, {255, 0, 128, 255}}};
inline constexpr std::array<const char*, 4> kColourNames{{"Cyan", "Yellow", "Magenta", "Pink"}};

inline constexpr float kChangerAbove = 1.3f;
inline constexpr float kChangerRadius = 0.36f;

// The ten obstacle templates, index 0 for `Colors1`.
std::array<Template, 10> ObstacleTemplates();

}  // namespace slant::scenes::colour
