#pragma once
// The game's colours, for every scene: the canvas panels and words, and the world pieces.
// A colour used in more than one place has one name here.
#include "engine/core/Math.h"

namespace slant::scenes::palette {

// Words, cards and controls.
inline constexpr Color kInk{32, 36, 48, 255};
inline constexpr Color kPaper{246, 244, 238, 255};
inline constexpr Color kNight{24, 28, 44, 255};
inline constexpr Color kAccent{255, 122, 69, 255};
inline constexpr Color kAccentDark{214, 86, 46, 255};
inline constexpr Color kTeal{38, 166, 154, 255};
inline constexpr Color kMuted{128, 134, 150, 255};
inline constexpr Color kShade{0, 0, 0, 150};
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kSoft{200, 204, 220, 255};       // quiet words on a dark card
inline constexpr Color kCard{36, 42, 66, 255};          // a dark card on the night backdrop
inline constexpr Color kTile{54, 62, 92, 255};          // a control on a dark card
inline constexpr Color kRaised{66, 76, 112, 255};       // a language's button on its card
inline constexpr Color kQuiet{70, 78, 108, 255};        // a divider, a button of little weight
inline constexpr Color kEmblem{44, 52, 80, 255};        // the emblem's disc
inline constexpr Color kCheckFace{236, 238, 244, 255};  // an empty tick box
inline constexpr Color kGold{255, 200, 60, 255};        // a coin
inline constexpr Color kStar{255, 230, 90, 255};        // a star pickup
inline constexpr Color kGameOverShade{0, 0, 0, 0};      // the game-over panel dims nothing
inline constexpr Color kGhost{255, 255, 255, 28};       // the menu's drifting backdrop shapes
inline constexpr Color kGlass{255, 255, 255, 40};       // a control over the field, the field showing through
inline constexpr Color kHint{255, 255, 255, 170};       // a word on a see-through control

// The play scene's slope.
inline constexpr Color kSky{20, 24, 40, 255};
inline constexpr Color kBandA{26, 31, 50, 255};
inline constexpr Color kBandB{30, 36, 58, 255};
inline constexpr Color kSlopeMark{58, 68, 104, 255};
inline constexpr Color kWall{12, 14, 26, 255};
// See-through, so a hazard coming up behind a turn button stays in sight.
inline constexpr Color kTurnFace{255, 122, 69, 110};

// The play scene's hazards and pickups.
inline constexpr Color kCoinShine{255, 236, 150, 255};
inline constexpr Color kCrateDark{196, 80, 40, 255};
inline constexpr Color kPlankLight{120, 214, 200, 255};
inline constexpr Color kPillar{139, 108, 230, 255};
inline constexpr Color kPillarLight{186, 164, 255, 255};
inline constexpr Color kBoulder{96, 110, 150, 255};
inline constexpr Color kBoulderLight{150, 164, 204, 255};
inline constexpr Color kBar{240, 70, 96, 255};
inline constexpr Color kBarGlow{255, 150, 160, 255};
inline constexpr Color kBeam{245, 170, 50, 255};
inline constexpr Color kBeamDark{190, 120, 30, 255};

// The joystick room.
inline constexpr Color kRoomOutside{22, 24, 34, 255};
inline constexpr Color kRoomWall{44, 48, 66, 255};
inline constexpr Color kDoorway{255, 196, 92, 255};
inline constexpr Color kRoomMat{58, 64, 88, 255};

// The colour-match and bounce games.
inline constexpr Color kColourBackdrop{30, 30, 42, 255};
inline constexpr Color kStartZone{90, 94, 112, 255};
inline constexpr Color kObstacleHub{230, 230, 240, 255};
inline constexpr Color kChangerHub{240, 240, 248, 255};
inline constexpr Color kBounceSky{22, 34, 56, 255};
inline constexpr Color kGrass{120, 220, 130, 255};
inline constexpr Color kTurf{60, 150, 80, 255};  // a platform's side and the floor
inline constexpr Color kBounceBall{255, 196, 70, 255};
inline constexpr Color kBounceButton{255, 255, 255, 60};

}  // namespace slant::scenes::palette
