#pragma once
// The autoplay bots of the colour-match scenes: a runtime system that plays whichever of
// the two games is running, with only the controls a player has. It touches the screen
// the way a finger does: a press at a canvas point goes to what a real press there would
// reach, so the bot can only do what the scene's controls allow.
//
// Colour ball: every frame it weighs a tap now against waiting, looking `horizon` seconds
// ahead over the ball's possible jumps (a decision every `decisionStep` seconds, on the
// physics world's own steps, which it asks the world for) against where the turning and sliding
// obstacle parts will be; it taps when a safe path starts with a tap and the ball has
// stopped rising, or when only a tap is safe. Bounce ball: it
// picks the highest platform it can still land on and holds the left or right button
// until the ball is above it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace slant::colourball {

class Autopilot : public RuntimeSystem {
 public:
  Autopilot();

  bool enabled = false;
  // Colour ball: how far ahead it looks, and how often along that it may tap, seconds.
  float horizon = 0.8f;
  float decisionStep = 0.04f;
  // Extra clearance kept from parts of another colour, world units.
  float margin = 0.06f;
  // Most stretches of the look-ahead simulated per choice, so a frame stays cheap.
  int budget = 2000;

  void OnInput(Runtime& runtime) override;

  // Taps made and button holds begun so far.
  int taps() const { return taps_; }
  int holds() const { return holds_; }

 private:
  struct Part {
    Vec2 centre;         // now, world units
    Vec2 halfExtents;    // a box's half size in its own frame; radius in x for a circle
    float rotation = 0;  // degrees
    bool circle = false;
    bool safe = false;     // the ball's colour: passing is allowed
    bool changer = false;  // reaching it ends the look-ahead well
    Vec2 pivot;            // the spinner it turns with
    float spin = 0;        // degrees per second about `pivot`
    float slide = 0;       // sideways units per second
    float anchorY = 0;     // the part's height stays within `extent` of this
    float extent = 0;
  };
  struct Ball {
    Vec2 position;
    float vy = 0, gravity = 0, jump = 0, radius = 0, floor = 0;
  };
  // True when some way on from physics step `t` (counted from the next one), tapping first
  // or not, reaches a changer or the horizon without a wrong touch; `reach` receives the
  // furthest step any way got to.
  bool SafeFrom(const Ball& b, float t, float y, float vy, bool tapNow, int depth, float& reach) const;
  bool Hits(Vec2 at, float radius, float t, bool& changer) const;
  void PlayColour(Runtime& runtime);
  void PlayBounce(Runtime& runtime);
  void Hold(Runtime& runtime, int direction);

  std::vector<Part> parts_;
  mutable int spent_ = 0;
  float firstStep_ = 0;  // seconds of this frame's time before the next step
  float frameTime_ = 1.0f / 60.0f;
  long long nextStep_ = 0;  // the number of the physics step to come
  int held_ = 0;            // the bounce button held now: -1, 0, +1
  int taps_ = 0;
  int holds_ = 0;
};

}  // namespace slant::colourball
