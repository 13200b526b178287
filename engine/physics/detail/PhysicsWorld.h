#pragma once
// The world's own records behind Physics2D. Box2D lives here and in engine/physics sources
// only; the public headers reach these records through opaque pointers.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace slant {

class Runtime;

// One Box2D body: the body of an object with a Rigidbody2D, or the static body that holds
// the colliders of an object without one.
struct PhysicsBody {
  b2Body* body = nullptr;
  Ref<Object> object{"object"};
  Ref<Rigidbody2D> rigidbody{"rigidbody"};  // empty for a static collider body
  bool hasRigidbody = false;

  // The object's world transform the body last matched; a difference means the scene moved
  // the object through its transform.
  Vec3 syncedPosition{};
  float syncedRotation = 0.0f;
  // Body pose at the start of the step, to see whether the step moved it.
  b2Vec2 stepStartPosition{0, 0};
  float stepStartAngle = 0.0f;
  // Velocity as the step began, transform moves included (units per second).
  Vec2 meetVelocity{};

  // The Rigidbody2D's settings as last given to the Box2D body, packed: unchanged settings
  // cost one comparison a step.
  struct Settings {
    Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic;
    bool fixedRotation = false;
    float gravityScale = 0.0f;
    float mass = 0.0f;
    bool operator==(const Settings&) const = default;
  };
  Settings settings;
  bool settingsKnown = false;

  // Settings applied to the Box2D body.
  float appliedMass = 0.0f;
  bool massDirty = true;
  bool badMassLogged = false;

  int shapeCount = 0;
  unsigned seenMark = 0;
  std::size_t liveIndex = 0;
  // A parked static body (`body` empty): its one shape, whose fixture is made again, with
  // the body, when something that moves comes near.
  PhysicsShape* parkedShape = nullptr;
};

enum class ShapeKind : std::uint8_t { Circle, Box };

// What a shape was built from; a change rebuilds the fixture.
struct ShapeParams {
  ShapeKind kind = ShapeKind::Circle;
  float radius = 0.0f;      // circle, world units
  float halfWidth = 0.0f;   // box, world units
  float halfHeight = 0.0f;  // box, world units
  b2Vec2 center{0, 0};      // in the body's frame
  float angle = 0.0f;       // in the body's frame, radians
  bool isTrigger = false;
  bool oneWay = false;
  float friction = 0.0f;
  float restitution = 0.0f;
  bool operator==(const ShapeParams& o) const {
    return kind == o.kind && radius == o.radius && halfWidth == o.halfWidth && halfHeight == o.halfHeight &&
           center.x == o.center.x && center.y == o.center.y && angle == o.angle && isTrigger == o.isTrigger &&
           oneWay == o.oneWay && friction == o.friction && restitution == o.restitution;
  }
};

// One Box2D fixture, made for one collider.
struct PhysicsShape {
  b2Fixture* fixture = nullptr;
  Ref<Collider2D> collider{"collider"};
  PhysicsBody* owner = nullptr;
  ShapeParams params;
  ShapeInputs inputs;
  bool inputsKnown = false;  // the collider sits on its body's object: `inputs` decide
  std::uint64_t key = 0;     // the collider's handle, unique for its lifetime
  unsigned seenMark = 0;
  std::size_t liveIndex = 0;
};

// Turns off, step by step, the contacts of one-way shapes with what is not coming down onto
// their top. A contact the filter let on is held: it stays on while the body rests on the
// top, and lets go once the body rises off it.
class OneWayFilter : public b2ContactListener {
 public:
  OneWayFilter() { held_.reserve(64); }  // room ahead: holding a contact allocates nothing
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void EndContact(b2Contact* contact) override;

 private:
  // Contacts of one-way shapes on now; few at a time (what stands on a one-way top).
  std::vector<b2Contact*> held_;
};

struct PhysicsWorld {
  explicit PhysicsWorld(Vec2 gravity);
  ~PhysicsWorld();

  // `parkFrom`: Physics2D::parkStaticsFrom.
  void Step(Runtime& runtime, Vec2 gravity, int parkFrom);
  void OnObjectDestroyed(Object& object);

  // Stage 1: bodies and shapes follow the scene.
  void Sync(Runtime& runtime, int parkFrom);
  PhysicsBody* EnsureBody(Rigidbody2D& rb);
  // The static body of the collider's object (made when it has none), synced this step.
  PhysicsBody* StaticBodyFor(Collider2D& collider);
  // True when a static collider's object and fields are as its shape and body were last
  // built from (Collider2D's snapshot), so this step need not look at either record.
  bool StaticUnchanged(const Collider2D& collider) const;
  void SyncSettings(PhysicsBody& b, Rigidbody2D& rb);
  void SyncTransform(PhysicsBody& b);
  void EnsureShape(Collider2D& collider, PhysicsBody& owner);
  bool ComputeParams(Collider2D& collider, const PhysicsBody& owner, ShapeParams& out);
  void ApplyMass(PhysicsBody& b, Rigidbody2D& rb);
  b2Fixture* MakeFixture(PhysicsShape& s, b2Body& body);

  // Parking. A static collider's body only matters to Box2D while a body with a Rigidbody2D
  // could reach it within a step; until then its walks over the body list would only pay
  // for it. A still static body with one shape and no contact that is far from every such
  // body leaves Box2D's world (its records stay, so nothing else sees a difference) and is
  // made again, exactly as it was, once one comes within reach.
  // Finds the reach of this step's bodies with a Rigidbody2D (after they were synced).
  void FindReach(const std::vector<Component*>& rigidbodies);
  // Parks a still static collider's body out of reach, unless it has more than one shape
  // or a contact.
  void ParkIfFree(PhysicsBody& b);
  void Park(PhysicsBody& b);
  void Unpark(PhysicsBody& b);
  void UnparkAll();
  // Stage 3.
  // Writes the moved bodies back to their objects; notes whether a body with a Rigidbody2D
  // that is not dynamic has shapes (only then are pairs swept for in stage 4).
  void WriteBack(const std::vector<Component*>& rigidbodies);
  // Stage 4.
  void CollectBegins();
  void AddTouch(PhysicsShape* a, PhysicsShape* b);
  void Deliver(Runtime& runtime);

  // Grows Box2D's pools (fixtures, shapes, tree nodes, moved proxies, pairs, contacts) and
  // the records below to what a busy scene holds, so bodies and shapes made in play take
  // kept storage. It runs at the first step, while the world is still empty: on a thread
  // of its own when the scene has nothing physical (the menu), so no frame waits for it.
  // Ready waits for that thread; everything that touches the world or the records calls
  // it first (a step of a scene with nothing physical in it need not).
  void Prepare();
  void Ready() {
    if (preparer.joinable()) preparer.join();
  }

  PhysicsBody* NewBody();
  PhysicsShape* NewShape();
  void DestroyBody(PhysicsBody* b);
  void DestroyShape(PhysicsShape* s);
  void ReleaseShapeRecord(PhysicsShape* s);

  b2World world;
  OneWayFilter oneWayFilter;
  long long steps = 0;
  double accumulator = 0.0;
  unsigned mark = 0;
  bool anyStillRigid = false;  // a kinematic or static body with a Rigidbody2D has shapes

  // The reach of the bodies with a Rigidbody2D: boxes in world units (lower x, y, upper
  // x, y), each a body's broad-phase box grown by the parking margin. With more than
  // kReachBoxes such bodies everything is within reach (`reachAll`).
  static constexpr int kReachBoxes = 16;
  float reach[kReachBoxes][4] = {};
  int reachCount = 0;
  bool reachAll = false;
  bool rigidShapeMade = false;  // a body with a Rigidbody2D got a shape in this step's sync
  int parkedCount = 0;

  bool prepareStarted = false;
  std::thread preparer;
  std::vector<std::unique_ptr<PhysicsBody[]>> bodyChunks;    // records made ahead, in freeBodies
  std::vector<std::unique_ptr<PhysicsShape[]>> shapeChunks;  // the same for freeShapes
  std::vector<std::unique_ptr<PhysicsBody>> bodyStore;
  std::vector<PhysicsBody*> freeBodies;
  std::vector<PhysicsBody*> bodies;  // live
  std::vector<std::unique_ptr<PhysicsShape>> shapeStore;
  std::vector<PhysicsShape*> freeShapes;
  std::vector<PhysicsShape*> shapes;  // live

  // Touching pairs, keyed by the two colliders' handles (lo < hi), sorted.
  struct Touch {
    std::uint64_t lo = 0, hi = 0;
    PhysicsShape* a = nullptr;  // the shape of `lo`
    PhysicsShape* b = nullptr;  // the shape of `hi`
    bool operator<(const Touch& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool SamePair(const Touch& o) const { return lo == o.lo && hi == o.hi; }
  };
  std::vector<Touch> began;  // this step's pairs that were not touching after the last, sorted
  int touchingCount = 0;     // pairs touching after this step

  // The pairs that touched, by their keys, each with the last step it touched in: one probe
  // a pair and step tells a pair that goes on touching from one that begins. Open
  // addressing; a pair that stopped touching stays as a dead slot until the table is
  // rebuilt, which keeps only the pairs of the last two steps.
  struct PairTable {
    struct Slot {
      std::uint64_t lo = 0, hi = 0;
      unsigned step = 0;  // 0: never used
    };
    enum class Seen { Again, Continuing, Began };

    std::vector<Slot> slots;  // a power of two of them, at most half used
    std::vector<Slot> spare;  // the rebuild's other buffer, kept so a rebuild does not allocate
    unsigned now = 1;         // the step being collected
    std::size_t used = 0;     // slots not empty (live and dead)

    // Starts the next step's collection.
    void NextStep();
    // Marks the pair as touching in this step and says what it was before.
    Seen Touch(std::uint64_t lo, std::uint64_t hi);
    // Asks the memory for the pair's first slot ahead of Touch.
    void Prefetch(std::uint64_t lo, std::uint64_t hi) const;

   private:
    void Rebuild(std::size_t size);
  };
  PairTable pairs;

  // Contacts that began this step, delivered after it.
  struct Begin {
    Ref<Collider2D> a{"a"}, b{"b"};
    Vec2 velocityA, velocityB;
    bool trigger = false;
  };
  std::vector<Begin> begins;

  // The tight boxes of the shapes of bodies that are not dynamic, swept along the axis
  // they spread over most.
  struct SweepBox {
    b2AABB box;      // world units, widened by a hair
    float from, to;  // its extent along the sweep's axis
    b2Fixture* fixture;
    b2Body* body;
    bool rigid;  // the body has a Rigidbody2D
    // A circle, or a box whose sides lie along the world's axes, is its core (a point or an
    // axis-aligned box, world units) grown by `radius`: its exact test needs no GJK.
    bool plain;
    b2AABB core;
    float radius;
  };
  std::vector<SweepBox> sweep;
  // The sweep's touching pairs, found first and then marked in the pair table, which
  // is asked for each pair's slot a few pairs ahead.
  std::vector<std::pair<PhysicsShape*, PhysicsShape*>> swept;
};

}  // namespace slant
