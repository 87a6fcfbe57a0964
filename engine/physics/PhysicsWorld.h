#pragma once
// The physics of one engine (a service, made by the first collider or body that is enabled): one
// step per fixed step of the frame loop, on scaled time, so slow motion slows it and a time scale
// of 0 stops it. A step
//   1. moves every dynamic body by its velocity (gravity and drag first), in sub-steps short enough
//      that a fast body does not pass through a thin wall; a body under gravity comes to rest at its
//      ground: the height it was put at (placed, walked or tweened there; the maps have no floor
//      colliders, and their areas lie at different heights),
//   2. pushes dynamic bodies out of solid colliders that physics does not move (no body, or a
//      kinematic one), taking away the part of the velocity that ran into them,
//   3. finds the trigger contacts (a trigger and another collider, one of them on a body, not the
//      same body) and reports the changes since the last step: exits first, then enters, each in
//      the order of the contacts' instance ids, to every component of both objects.
// A collider that is disabled, deactivated or destroyed leaves its contacts without an exit notice;
// enabled again over an occupant it reports the occupant entering. Turning a trigger into a solid
// collider ends its contacts with exit notices.
//
// Everything lives in vectors reserved ahead, so a step allocates nothing once the world's size has
// been seen.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine);

  Vector3 gravity{0.0f, -9.81f, 0.0f};

  // One step of `dt` seconds; the frame loop calls it once per fixed step.
  void Step(float dt);

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  size_t contactCount() const { return contacts_.size(); }
  // True while the trigger contact of `a` and `b` stands (either order).
  bool Touching(const Collider* a, const Collider* b) const;

  // A shape's footprint on the ground plane: a rounded segment (p0 to p1, radius; a disc when the
  // two meet) or a yawed rectangle (centre, unit axes, half extents), with a height range.
  struct Footprint {
    bool box = false;
    Vector2 p0{0.0f}, p1{0.0f};
    float radius = 0;
    Vector2 centre{0.0f}, axisU{1, 0}, axisV{0, 1}, half{0.0f};
    float yMin = 0, yMax = 0;
  };
  static Footprint FootprintOf(const Collider& c);
  static bool Overlap(const Footprint& a, const Footprint& b);
  // How far and which way `a` must move on the ground to stop overlapping `b`; false when they
  // do not overlap.
  static bool Separation(const Footprint& a, const Footprint& b, Vector2& push);

  // The footprints of the solid colliders physics does not move (walls, shut doors) as they stand
  // now, appended to `out`: what a walk must go around.
  void SolidFootprints(std::vector<Footprint>& out) const;

 private:
  struct Entry {
    Collider* collider;
    InstanceId id;
    Rigidbody* body;  // refreshed every step
    Footprint shape;
    Vector2 low{0.0f}, high{0.0f};  // the footprint's bounds on the ground
  };
  struct Contact {
    InstanceId a, b;  // a < b
    Ref<Collider> ca, cb;
    bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct Notice {
    bool enter;
    Ref<Collider> self, other;
  };

  static void Bounds(Entry& e);
  // Moves a body whose colliders are moving_[from, to).
  void Integrate(Rigidbody& b, size_t from, size_t to, float dt);
  // Pushes those colliders out of the walls; answers how far they were pushed.
  Vector3 Resolve(Rigidbody& b, size_t from, size_t to);
  void FindContacts();
  void Notify(const Notice& n);
  void Deliver(Collider* self, Collider* other, bool enter);

  Engine& engine_;
  uint64_t hook_ = 0;
  std::vector<Entry> colliders_;
  std::vector<uint32_t> order_;  // colliders by the low x of their bounds
  std::vector<uint32_t> triggersAt_;  // places in order_ that hold triggers, ascending
  std::vector<uint32_t> walls_;  // solid colliders physics does not move, this step
  std::vector<std::pair<Rigidbody*, uint32_t>> moving_;  // dynamic bodies' colliders, by body
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyObjects_;  // by object, this step
  std::vector<Rigidbody*> bodies_;
  std::vector<Contact> contacts_, next_;
  std::vector<Notice> notices_;
  std::vector<Ref<Component>> receivers_;
  bool stepping_ = false;
};

}  // namespace engine
