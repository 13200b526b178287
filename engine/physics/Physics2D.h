#pragma once
// Physics2D: the 2D physics world as a runtime system (runtime.AddSystem<Physics2D>()).
//
// Box2D owns contacts; the scene owns positions. Every frame the world runs fixed steps of
// Time::fixedDeltaTime of scaled time (none while the time scale is 0, at most
// maxStepsPerFrame per frame; the rest of a long frame is dropped). Each step:
//   1. Bodies are made for new Rigidbody2D and Collider2D components and dropped for
//      destroyed, inactive or disabled ones; every body moves to its object's world
//      position and rotation.
//   2. The world steps.
//   3. Moving bodies (dynamic, or kinematic with a velocity) write their positions, and
//      their rotations unless fixedRotation, back to their objects.
//   4. Contacts that began in this step are reported to every component of both objects:
//      OnTriggerEnter2D(other collider) when either collider is a trigger, otherwise
//      OnCollisionEnter2D(collision). A touch begins once; it can begin again only after
//      the two have separated.
// Pairs are reported when at least one of the two objects has a Rigidbody2D (kinematic
// against static and kinematic against kinematic included); two static colliders never
// report. Notices go to disabled components too (they may enable themselves in answer), not
// to inactive objects. Destruction waits for the end of the frame, so an object destroyed in
// a notice still hears the rest of that step's notices; from the next step on it is out of
// the world.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace slant {

struct PhysicsWorld;

class Physics2D : public RuntimeSystem {
 public:
  Physics2D();
  ~Physics2D() override;

  // World gravity in units per second squared; read at every step.
  Vec2 gravity{0, -9.81f};
  // Cap on fixed steps in one frame, so a long frame cannot spiral.
  int maxStepsPerFrame = 8;
  // With at least this many colliders in the scene (a large field), a still static
  // collider far from every body with a Rigidbody2D is parked out of Box2D's world until
  // one comes near, so a step costs what is around the bodies, not the whole field. What
  // the scene sees is the same either way.
  int parkStaticsFrom = 512;

  void OnPhysics(Runtime& runtime, float scaledDeltaSeconds) override;
  void OnObjectDestroyed(Runtime& runtime, Object& object) override;

  // Runs one fixed step now (all four stages above).
  void Step(Runtime& runtime);

  // Fixed steps run since the world was made.
  long long stepCount() const;
  // Scaled time still to come before the next fixed step runs, in seconds (0 to
  // Time::fixedDeltaTime): a frame whose scaled time reaches it runs that step.
  double timeToNextStep() const;
  // Bodies and shapes live in the world now.
  int bodyCount() const;
  int shapeCount() const;
  // Pairs of colliders touching after the last step (each pair once), and how many of the
  // shapes the last step swept for the pairs Box2D does not make.
  int touchingPairCount() const;
  int sweptShapeCount() const;
  // Static bodies parked out of Box2D's world now (see parkStaticsFrom); bodyCount counts
  // them too.
  int parkedBodyCount() const;

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace slant
