/*
 * Reduces each collider to a flat footprint, then uses the footprints to move bodies, push them
 * out of walls and find trigger contacts. Step refreshes the entries first; moving_ and walls_
 * then hold indices into colliders_, which stay good only while no collider is added or removed.
 * Integrate and Resolve shift the stored footprints along with the body, so FindContacts can sweep
 * them without reading the transforms again. It compares the new contacts with the last ones and
 * queues notices, which go out once the indices are no longer needed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/UpdateOrder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kEps = 1e-6f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = Dot(ab, ab);
  // A segment of no length answers its start, which also keeps the division below away from zero.
  if (len2 < kEps) return a;
  // The clamp keeps the answer on the segment: with a = (0,0), b = (4,0) and p = (6,1), t = 24/16
  // is cut to 1 and the answer is b.
  float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Closest points of two segments (p1-q1 and p2-q2).
void ClosestSegments(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2, Vector2& c1, Vector2& c2) {
  Vector2 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  // Discs arrive as segments of no length, so those cases are split off before a squared length is
  // used as a divisor.
  if (a < kEps && e < kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a < kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Dot(d1, r);
    if (e < kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Dot(d1, d2), denom = a * e - b * b;
      // Parallel segments have no single nearest pair and denom is near 0, so s starts at 0 and t
      // follows from it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // t was found for an endless line. Outside 0 to 1 it is pinned to that end of the second
      // segment, and s has to be worked out again for the pinned point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// A segment against an axis-aligned box [-h, h] in the box's own frame: the closest points and
// their distance (0 when the segment enters the box).
float SegmentToBox(Vector2 a, Vector2 b, Vector2 h, Vector2& onSeg, Vector2& onBox) {
  // Does the segment cross the box? (Liang-Barsky clipping.)
  float t0 = 0, t1 = 1;
  Vector2 d = b - a;
  bool crosses = true;
  for (int axis = 0; axis < 2 && crosses; ++axis) {
    float p = axis == 0 ? d.x : d.y, q = axis == 0 ? a.x : a.y, lim = axis == 0 ? h.x : h.y;
    // Parallel to these two sides: there is no crossing to divide for, so the segment misses
    // unless it already lies between them.
    if (std::abs(p) < kEps) {
      if (q < -lim || q > lim) crosses = false;
    } else {
      float ta = (-lim - q) / p, tb = (lim - q) / p;
      if (ta > tb) std::swap(ta, tb);
      // The stretch inside the box is the one inside both pairs of sides. From (-3,0) to (1,0)
      // with h = (1,1), x gives 0.5 to 1, so the segment enters halfway, at (-1,0).
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) crosses = false;
    }
  }
  if (crosses) {
    // t0 is still 0 when the segment starts inside the box, and then both points are its start.
    onSeg = onBox = a + d * t0;
    return 0.0f;
  }
  // Apart: the nearest pair has an end of the segment or a corner of the box.
  float best = 1e30f;
  auto consider = [&](Vector2 s, Vector2 bx) {
    float dist = glm::length(s - bx);
    if (dist < best) {
      best = dist;
      onSeg = s;
      onBox = bx;
    }
  };
  consider(a, glm::clamp(a, -h, h));
  consider(b, glm::clamp(b, -h, h));
  const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (const Vector2& c : corners) consider(ClosestOnSegment(c, a, b), c);
  return best;
}

Vector2 ToBox(const PhysicsWorld::Footprint& box, Vector2 p) {
  Vector2 r = p - box.centre;
  return {Dot(r, box.axisU), Dot(r, box.axisV)};
}
// Turns a direction back to world axes. The centre is not added, so this suits pushes but not
// positions.
Vector2 FromBox(const PhysicsWorld::Footprint& box, Vector2 local) {
  return box.axisU * local.x + box.axisV * local.y;
}

// The push moves a away from b. Two discs of radius 0.5 at x = 0 and x = 0.6 have a reach of 1 and
// a distance of 0.6, so a is pushed by -0.4 along x. Shapes that just touch do not count as
// overlapping.
bool RoundVsRound(const PhysicsWorld::Footprint& a, const PhysicsWorld::Footprint& b, Vector2& push) {
  Vector2 ca(0.0f), cb(0.0f);
  ClosestSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
  float reach = a.radius + b.radius, d = glm::length(ca - cb);
  if (d >= reach) return false;
  Vector2 n = d > kEps ? (ca - cb) / d : Vector2(1, 0);
  // Where the middle lines meet there is no direction between the nearest points, so the midpoints
  // give one. If these coincide too, the push goes along +x.
  if (d <= kEps) {
    Vector2 centres = (a.p0 + a.p1) * 0.5f - (b.p0 + b.p1) * 0.5f;
    if (glm::length(centres) > kEps) n = glm::normalize(centres);
  }
  push = n * (reach - d);
  return true;
}

// Works in the box's own frame, where its sides lie along the axes, and turns the push back at the
// end. The push moves the round shape, not the box.
bool RoundVsBox(const PhysicsWorld::Footprint& a, const PhysicsWorld::Footprint& box, Vector2& push) {
  Vector2 la = ToBox(box, a.p0), lb = ToBox(box, a.p1), onSeg(0.0f), onBox(0.0f);
  float d = SegmentToBox(la, lb, box.half, onSeg, onBox);
  if (d >= a.radius) return false;
  if (d > kEps) {
    push = FromBox(box, (onSeg - onBox) / d * (a.radius - d));
    return true;
  }
  // Inside: out through the nearest side.
  const Vector2 normals[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const float halves[4] = {box.half.x, box.half.x, box.half.y, box.half.y};
  float bestDepth = 1e30f;
  Vector2 bestN(1, 0);
  for (int i = 0; i < 4; ++i) {
    float lowest = std::min(Dot(normals[i], la), Dot(normals[i], lb));
    // The end farthest behind this side sets the depth, so the whole segment clears it. A disc of
    // radius 0.5 at (1.5, 0) in a box with half extents (2, 1) needs 1 to the right, 4 to the left
    // and 1.5 either way along the other axis, so it leaves to the right.
    float depth = halves[i] + a.radius - lowest;
    if (depth < bestDepth) {
      bestDepth = depth;
      bestN = normals[i];
    }
  }
  push = FromBox(box, bestN * bestDepth);
  return true;
}

// Separating axes: two rectangles are apart if their shadows on one of the side directions do not
// overlap. Opposite sides are parallel, so two directions from each are enough. Otherwise the axis
// with the least overlap gives the shortest push.
bool BoxVsBox(const PhysicsWorld::Footprint& a, const PhysicsWorld::Footprint& b, Vector2& push) {
  const Vector2 axes[4] = {a.axisU, a.axisV, b.axisU, b.axisV};
  Vector2 between = a.centre - b.centre;
  float best = 1e30f;
  Vector2 bestN(1, 0);
  for (const Vector2& n : axes) {
    float ra = std::abs(a.half.x * Dot(a.axisU, n)) + std::abs(a.half.y * Dot(a.axisV, n));
    float rb = std::abs(b.half.x * Dot(b.axisU, n)) + std::abs(b.half.y * Dot(b.axisV, n));
    float dist = Dot(between, n);
    float depth = ra + rb - std::abs(dist);
    if (depth <= 0) return false;
    if (depth < best) {
      best = depth;
      // The sign points from b to a. With half extents of 1, a at x = 0 and b at x = 1.5, dist is
      // -1.5 and the depth 0.5, so a is pushed to x = -0.5.
      bestN = dist < 0 ? -n : n;
    }
  }
  push = bestN * best;
  return true;
}

bool Separate2D(const PhysicsWorld::Footprint& a, const PhysicsWorld::Footprint& b, Vector2& push) {
  if (!a.box && !b.box) return RoundVsRound(a, b, push);
  if (!a.box) return RoundVsBox(a, b, push);
  if (!b.box) {
    if (!RoundVsBox(b, a, push)) return false;
    // RoundVsBox answered how b must move; a, the box, goes the opposite way.
    push = -push;
    return true;
  }
  return BoxVsBox(a, b, push);
}

// Moves the fields of both kinds of shape, so no test of the kind is needed. The bounds kept in an
// Entry are not touched: the caller must shift them by the same amount.
void Shift(PhysicsWorld::Footprint& f, Vector2 by, float up) {
  f.p0 += by;
  f.p1 += by;
  f.centre += by;
  f.yMin += up;
  f.yMax += up;
}

bool Solid(const Collider* c, const Rigidbody* body) { return !c->isTrigger && (!body || body->isKinematic); }

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  colliders_.reserve(128);
  order_.reserve(128);
  moving_.reserve(128);
  bodyObjects_.reserve(64);
  walls_.reserve(64);
  bodies_.reserve(64);
  contacts_.reserve(128);
  next_.reserve(128);
  notices_.reserve(64);
  receivers_.reserve(32);
  // The hook holds a bare pointer to this world, so the destructor has to take it back.
  hook_ = engine_.AddFrameHook(FramePhase::Physics,
                               [this] { Step(static_cast<float>(engine_.time().fixedDeltaTime)); },
                               HookOrder::kPhysicsStep);
}

PhysicsWorld::~PhysicsWorld() { engine_.RemoveFrameHook(hook_); }

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return engine.GetOrAdd<PhysicsWorld>(engine); }

// Adding a collider twice has no effect. The body, footprint and bounds stay blank until the next
// Step fills them.
void PhysicsWorld::Add(Collider* c) {
  for (const Entry& e : colliders_)
    if (e.collider == c) return;
  colliders_.push_back({c, c->GetInstanceID(), nullptr, {}, Vector2(0.0f), Vector2(0.0f)});
}

void PhysicsWorld::Remove(Collider* c) {
  const InstanceId id = c->GetInstanceID();
  std::erase_if(colliders_, [c](const Entry& e) { return e.collider == c; });
  // Dropped here, the contacts are unknown to the next comparison, so no exit is reported. Erasing
  // keeps the rest sorted, as the binary search in FindContacts needs.
  std::erase_if(contacts_, [id](const Contact& k) { return k.a == id || k.b == id; });
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsWorld::Remove(Rigidbody* b) { std::erase(bodies_, b); }

bool PhysicsWorld::Touching(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  // Contacts are stored with the smaller id first, so the ids are put in that order before the
  // search.
  InstanceId x = std::min(a->GetInstanceID(), b->GetInstanceID());
  InstanceId y = std::max(a->GetInstanceID(), b->GetInstanceID());
  for (const Contact& k : contacts_)
    if (k.a == x && k.b == y) return true;
  return false;
}

void PhysicsWorld::SolidFootprints(std::vector<Footprint>& out) const {
  for (const Entry& e : colliders_) {
    const Collider* c = e.collider;
    if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
    // Asks for the body anew, because the one in the entry is only as fresh as the last step.
    if (Solid(c, c->attachedRigidbody())) out.push_back(FootprintOf(*c));
  }
}

PhysicsWorld::Footprint PhysicsWorld::FootprintOf(const Collider& c) {
  Footprint f;
  const Transform* t = c.transform();
  // A mirrored object has a negative scale; sizes need its magnitude.
  const Vector3 s = glm::abs(t->lossyScale());
  const Vector3 centre = t->TransformPoint(c.center);
  const Quaternion q = t->rotation();
  if (c.shapeKind() == Collider::ShapeKind::Box) {
    const auto* box = static_cast<const BoxCollider*>(&c);
    f.box = true;
    const Vector3 half = glm::abs(box->size) * s * 0.5f;
    Vector2 u = Ground(q * math::Right());
    // A box whose right side points straight up or down leaves nothing on the ground to normalize,
    // so it falls back to the world's x.
    u = glm::length(u) > kEps ? glm::normalize(u) : Vector2(1, 0);
    f.centre = Ground(centre);
    f.axisU = u;
    // Built at a right angle to axisU, so the two stay unit axes of one rectangle however the
    // object is tilted.
    f.axisV = {-u.y, u.x};
    f.half = {half.x, half.z};
    f.yMin = centre.y - half.y;
    f.yMax = centre.y + half.y;
    f.p0 = f.p1 = f.centre;
  } else if (c.shapeKind() == Collider::ShapeKind::Sphere) {
    const auto* sphere = static_cast<const SphereCollider*>(&c);
    f.radius = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
    f.p0 = f.p1 = Ground(centre);
    f.yMin = centre.y - f.radius;
    f.yMax = centre.y + f.radius;
  } else {
    const auto* cap = static_cast<const CapsuleCollider*>(&c);
    const int dir = static_cast<int>(cap->direction);
    // The radius grows with the larger of the two scales across the capsule's length.
    const float across = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    f.radius = std::abs(cap->radius) * across;
    // The caps are part of the height: height 2 and radius 0.5 leave 0.5 each way from the centre.
    // A capsule shorter than its caps becomes a sphere.
    const float halfLength = std::max(0.0f, std::abs(cap->height) * s[dir] * 0.5f - f.radius);
    Vector3 axis(0.0f);
    axis[dir] = 1.0f;
    const Vector3 a = centre + (q * axis) * halfLength, b = centre - (q * axis) * halfLength;
    f.p0 = Ground(a);
    f.p1 = Ground(b);
    f.yMin = std::min(a.y, b.y) - f.radius;
    f.yMax = std::max(a.y, b.y) + f.radius;
  }
  return f;
}

// Height only decides whether the shapes can meet and never adds to the push. Ranges that just
// touch do count here, unlike edges on the ground. The push is written only when the answer is
// true.
bool PhysicsWorld::Separation(const Footprint& a, const Footprint& b, Vector2& push) {
  if (a.yMin > b.yMax || b.yMin > a.yMax) return false;
  return Separate2D(a, b, push);
}

bool PhysicsWorld::Overlap(const Footprint& a, const Footprint& b) {
  Vector2 push(0.0f);
  return Separation(a, b, push);
}

void PhysicsWorld::Bounds(Entry& e) {
  const Footprint& f = e.shape;
  if (f.box) {
    // Each axis adds its share to the extent: a square with half extents of 1, yawed by 45
    // degrees, reaches 0.707 + 0.707 = 1.414 each way.
    const Vector2 ext(std::abs(f.axisU.x) * f.half.x + std::abs(f.axisV.x) * f.half.y,
                      std::abs(f.axisU.y) * f.half.x + std::abs(f.axisV.y) * f.half.y);
    e.low = f.centre - ext;
    e.high = f.centre + ext;
  } else {
    e.low = glm::min(f.p0, f.p1) - Vector2(f.radius);
    e.high = glm::max(f.p0, f.p1) + Vector2(f.radius);
  }
}

void PhysicsWorld::Step(float dt) {
  // The flag stays set while the notices go out, so a handler cannot start a step over the lists
  // still in use.
  if (stepping_) return;  // a notice asking for a step inside a step
  stepping_ = true;
  // Each collider's body: the nearest enabled one at or above it, found through the bodies' objects.
  bodyObjects_.clear();
  for (Rigidbody* b : bodies_) bodyObjects_.push_back({b->gameObject(), b});
  std::sort(bodyObjects_.begin(), bodyObjects_.end());
  auto bodyOf = [this](const GameObject* o) -> Rigidbody* {
    for (; o; o = o->parent()) {
      // The pairs are sorted by object, so a null body makes the search land on the first pair for
      // this object.
      auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), std::pair<const GameObject*, Rigidbody*>(o, nullptr));
      if (it != bodyObjects_.end() && it->first == o) return it->second;
    }
    return nullptr;
  };
  walls_.clear();
  moving_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Entry& e = colliders_[i];
    e.body = bodyOf(e.collider->gameObject());
    e.shape = FootprintOf(*e.collider);
    Bounds(e);
    if (Solid(e.collider, e.body)) walls_.push_back(static_cast<uint32_t>(i));
    // Triggers on the body are listed too, so that they travel with it.
    if (e.body && !e.body->isKinematic) moving_.push_back({e.body, static_cast<uint32_t>(i)});
  }
  // A body's colliders side by side, in the order of the bodies.
  std::sort(moving_.begin(), moving_.end());
  // With no time passing nothing moves, but contacts are still brought up to date.
  if (dt > 0) {
    for (size_t k = 0; k < moving_.size();) {
      size_t end = k;
      while (end < moving_.size() && moving_[end].first == moving_[k].first) ++end;
      Rigidbody* body = moving_[k].first;
      if (body->isActiveAndEnabled() && !body->IsDestroying()) Integrate(*body, k, end, dt);
      k = end;
    }
  }
  FindContacts();
  // Notices go out after the step is done; a handler may change colliders and bodies freely.
  for (size_t i = 0; i < notices_.size(); ++i) Notify(notices_[i]);
  notices_.clear();
  stepping_ = false;
}

void PhysicsWorld::Integrate(Rigidbody& b, size_t from, size_t to, float dt) {
  Transform* t = b.transform();
  const Vector3 start = t->position();
  Vector3 p = start;
  // Moved up or down by something else since the last step: that is its ground now.
  if (!b.placed_ || std::abs(p.y - b.leftAt_) > kEps) b.ground_ = p.y;
  b.placed_ = true;
  Vector3 v = b.velocity_;
  // A body with upward speed is not resting even at ground height, so a jump can leave the ground.
  const bool resting = p.y <= b.ground_ + kEps && v.y <= 0.0f;
  if (b.useGravity && !resting) v += gravity * dt;
  if (b.useGravity && resting) v.y = 0.0f;
  // Added after the vertical speed of a resting body is cleared, so an upward force can still lift
  // it. Cleared once used, so a force lasts for one step.
  v += b.pendingAcceleration_ * dt;
  b.pendingAcceleration_ = Vector3(0.0f);
  // Drag of 2 over 0.02 s keeps 0.96 of the velocity. The floor at 0 makes a very large drag stop
  // the body instead of turning it round.
  if (b.drag > 0) v *= std::max(0.0f, 1.0f - b.drag * dt);
  // Stored before the sub-steps because Resolve changes it there, and each sub-step reads it
  // again.
  b.velocity_ = v;

  // Sub-steps no longer than half the body's thinnest solid shape.
  float thinnest = 1e30f;
  for (size_t k = from; k < to; ++k) {
    const Entry& e = colliders_[moving_[k].second];
    if (e.collider->isTrigger) continue;
    thinnest = std::min(thinnest, e.shape.box ? std::min(e.shape.half.x, e.shape.half.y) : e.shape.radius);
  }
  const float reach = glm::length(v) * dt;
  // The lower bound keeps the divisor above zero for a body that does not move. Without a solid
  // shape the whole way is one step.
  const float stepLength = std::max(0.05f, thinnest < 1e29f ? thinnest * 0.5f : reach);
  // A disc of radius 0.5 at speed 30 over 0.02 s goes 0.6; at 0.25 a piece that makes 3 sub-steps.
  // Beyond the cap of 16 the sub-steps grow longer instead.
  const int steps = std::clamp(static_cast<int>(std::ceil(reach / stepLength)), 1, 16);
  for (int i = 0; i < steps; ++i) {
    const Vector3 move = b.velocity_ * (dt / static_cast<float>(steps));
    p += move;
    float up = move.y;
    if (b.useGravity && p.y < b.ground_) {
      // up becomes the height really covered: from 0.1 above the ground a fall of 0.3 ends 0.2 too
      // low, so the footprints go down by only 0.1.
      up -= p.y - b.ground_;
      p.y = b.ground_;
      b.velocity_.y = std::max(0.0f, b.velocity_.y);
    }
    for (size_t k = from; k < to; ++k) {
      Entry& e = colliders_[moving_[k].second];
      Shift(e.shape, Ground(move), up);
      e.low += Ground(move);
      e.high += Ground(move);
    }
    // Resolve has already shifted the footprints by this push; adding it here keeps the position
    // in step with them.
    p += Resolve(b, from, to);
  }
  // A body at rest is not written back: the write would mark everything below it stale, and a
  // crowd standing around the lead rests in most steps.
  if (p != start) t->SetPosition(p);
  b.leftAt_ = p.y;
}

Vector3 PhysicsWorld::Resolve(Rigidbody& b, size_t from, size_t to) {
  Vector3 total(0.0f);
  // A push out of one wall can lead into another that was already tested, as in a corner, so a
  // second pass looks again if anything moved.
  for (int pass = 0; pass < 2; ++pass) {
    bool moved = false;
    for (size_t k = from; k < to; ++k) {
      Entry& mine = colliders_[moving_[k].second];
      if (mine.collider->isTrigger) continue;
      for (uint32_t w : walls_) {
        const Entry& wall = colliders_[w];
        if (wall.body == &b) continue;
        if (mine.low.x > wall.high.x || wall.low.x > mine.high.x || mine.low.y > wall.high.y ||
            wall.low.y > mine.high.y)
          continue;
        Vector2 push(0.0f);
        if (!Separation(mine.shape, wall.shape, push)) continue;
        total += Vector3(push.x, 0.0f, push.y);
        // All the body's colliders move together, the current one included, so the walls still to
        // come are tested against the new place.
        for (size_t j = from; j < to; ++j) {
          Entry& e = colliders_[moving_[j].second];
          Shift(e.shape, push, 0.0f);
          e.low += push;
          e.high += push;
        }
        const float len = glm::length(push);
        if (len > kEps) {
          const Vector2 n = push / len;
          const float into = Dot(Ground(b.velocity_), n);
          // Only the speed into the wall is removed, so the body slides along it. With velocity
          // (3, 0, 2) and n = (-1, 0), into is -3 and (0, 0, 2) remains.
          if (into < 0) {
            b.velocity_.x -= n.x * into;
            b.velocity_.z -= n.y * into;
          }
        }
        moved = true;
      }
    }
    if (!moved) break;
  }
  return total;
}

void PhysicsWorld::FindContacts() {
  next_.clear();
  const size_t n = colliders_.size();
  // Sweep along x: the order of the last step is nearly right, so an insertion sort is cheap.
  if (order_.size() != n) {
    // Rebuilt only when the count changes. If one collider left and another came, the old list
    // still holds each index once, and the sort below puts it right.
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
  }
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && colliders_[order_[j - 1]].low.x > colliders_[order_[j]].low.x; --j)
      std::swap(order_[j - 1], order_[j]);
  // Only pairs with a trigger make contacts. A crowd of solid bodies stands within one stretch
  // of x, so a solid collider looks only at the triggers after it in the sweep, not at the crowd.
  triggersAt_.clear();
  for (size_t oi = 0; oi < n; ++oi)
    if (colliders_[order_[oi]].collider->isTrigger) triggersAt_.push_back(static_cast<uint32_t>(oi));
  // Tests y here because the sweep has compared x alone, and leaves the exact shape test for last.
  auto pair = [this](const Entry& a, const Entry& b) {
    if (b.low.y > a.high.y || a.low.y > b.high.y) return;
    if (!a.body && !b.body) return;
    if (a.body == b.body || a.collider->gameObject() == b.collider->gameObject()) return;
    if (b.collider->IsDestroying() || !Overlap(a.shape, b.shape)) return;
    // The smaller id goes first, so a pair has the same key in each step whichever collider the
    // sweep meets first.
    const bool aFirst = a.id < b.id;
    next_.push_back({aFirst ? a.id : b.id, aFirst ? b.id : a.id, aFirst ? a.collider : b.collider,
                     aFirst ? b.collider : a.collider});
  };
  size_t laterTrigger = 0;  // the first place in triggersAt_ after oi
  for (size_t oi = 0; oi < n; ++oi) {
    while (laterTrigger < triggersAt_.size() && triggersAt_[laterTrigger] <= oi) ++laterTrigger;
    const Entry& a = colliders_[order_[oi]];
    if (a.collider->IsDestroying()) continue;
    if (a.collider->isTrigger) {
      // A trigger looks at everything after it and a solid collider at later triggers, so a pair
      // is met once, from its earlier member. The low x values ascend, so the first one past a's
      // high x ends the search.
      for (size_t oj = oi + 1; oj < n; ++oj) {
        const Entry& b = colliders_[order_[oj]];
        if (b.low.x > a.high.x) break;
        pair(a, b);
      }
    } else {
      for (size_t t = laterTrigger; t < triggersAt_.size(); ++t) {
        const Entry& b = colliders_[order_[triggersAt_[t]]];
        if (b.low.x > a.high.x) break;
        pair(a, b);
      }
    }
  }
  // The binary searches below need this order in both lists; contacts_ has it from the step
  // before.
  std::sort(next_.begin(), next_.end());
  // Exits, then enters, each in contact order.
  auto missing = [](const std::vector<Contact>& in, const Contact& k) {
    return !std::binary_search(in.begin(), in.end(), k);
  };
  for (const Contact& k : contacts_)
    if (missing(next_, k)) notices_.push_back({false, k.ca, k.cb});
  for (const Contact& k : next_)
    if (missing(contacts_, k)) notices_.push_back({true, k.ca, k.cb});
  // Swapped before the notices go out, so Touching already answers with the new state inside a
  // handler. Both vectors keep their storage.
  contacts_.swap(next_);
}

void PhysicsWorld::Notify(const Notice& n) {
  Collider* a = n.self.get();
  Collider* b = n.other.get();
  if (!a || !b) return;
  Deliver(a, b, n.enter);
  // The first round of handlers may have destroyed either collider, so both are looked up again.
  a = n.self.get();
  b = n.other.get();
  if (a && b) Deliver(b, a, n.enter);
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
  // Gathered first: a handler may add or remove components while the notice goes round.
  const size_t mark = receivers_.size();
  GameObject* o = self->gameObject();
  // Held as references that can turn null, so a component destroyed by an earlier handler is
  // skipped below.
  for (const auto& c : o->components()) receivers_.emplace_back(c.get());
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != o)
    for (const auto& c : body->gameObject()->components()) receivers_.emplace_back(c.get());
  Ref<Collider> otherRef(other);
  for (size_t i = mark; i < receivers_.size(); ++i) {
    Component* c = receivers_[i].get();
    Collider* with = otherRef.get();
    if (!c || !with || c->IsDestroying()) continue;
    // A handler that throws a standard exception is logged, and the other receivers still get the
    // notice.
    try {
      if (enter)
        c->OnTriggerEnter(with);
      else
        c->OnTriggerExit(with);
    } catch (const std::exception& ex) {
      Log::Error(c->ToString() + (enter ? " OnTriggerEnter: " : " OnTriggerExit: ") + ex.what());
    }
  }
  receivers_.resize(mark);
}

}  // namespace engine
