#pragma once
// The fighters' figures: each silhouette is a table of flat parts in a frame that faces the
// camera (x towards the side the fighter faces, y up, both in units of the figure's height, the
// feet at the origin), each part painted in one of the figure's colours and moved by the pose of
// its group. The pose comes from the clip the fighter's animator plays, so attacks lean and
// swing, hits recoil, deaths fall, and idles breathe, all without any state of their own.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

enum class FigureKind : uint8_t {
  Capsule,     // a body and a head: a fighter without a silhouette of its own
  Swordsman,   // the melee school: a robe, a topknot and a sword
  Talisman,    // the talisman school: wide sleeves, a tall hat and a paper charm
  Tamer,       // the demon-servant school: a hood and a staff with an orb
  SwordFlyer,  // the flying-sword school: long hair and two swords hovering behind
  Beast,       // four legs, a tail and ears
  Fox,         // a beast with a fan of tails
  Serpent,     // a coiled body rising to a hooded head
  Spirit,      // a floating flame with eyes
  Skeleton,    // bones and a spear
  Demon,       // broad shoulders, horns and a blade
  Imp,         // small, horned, long-armed
  Chest,       // a box with a lid and a band
  Shrine,      // not a fighter: the guarded point's altar with its floating orb
};

template <>
struct EnumNames<FigureKind> {
  static constexpr const char* names[] = {"Capsule", "Swordsman", "Talisman", "Tamer", "SwordFlyer",
                                          "Beast",   "Fox",       "Serpent",  "Spirit", "Skeleton",
                                          "Demon",   "Imp",       "Chest",    "Shrine"};
};

// Which of the figure's colours a part takes.
enum class FigurePaint : uint8_t { Body, Dark, Light, Skin, Accent, Eye, Hair, Steel };
// What moves a part: the whole figure, the upper body (leans about the hips), the head, the
// weapon arm (swings about the shoulder), the legs (stride), a tail (sways), or hovering things.
enum class FigureGroup : uint8_t { Whole, Upper, Head, Weapon, LegFront, LegBack, Tail, Hover };
// The role of a part in the draw list: the body and the head are the parts tests and tools find.
enum class FigureRole : uint8_t { Part, Body, Head };

struct FigurePart {
  FigureGroup group = FigureGroup::Whole;
  FigurePaint paint = FigurePaint::Body;
  FigureRole role = FigureRole::Part;
  bool ellipse = false;
  // Ellipse: centre `a`, radii `b`, turned by `turn` degrees. Polygon: `count` points.
  Vector2 a{0.0f}, b{0.0f};
  float turn = 0;
  uint8_t count = 0;
  Vector2 points[6] = {};
};

// The parts of a silhouette, back to front.
std::span<const FigurePart> FigureParts(FigureKind kind);
// Where a group turns (in the figure's frame).
Vector2 FigurePivot(FigureKind kind, FigureGroup group);
// The head's centre in the figure's frame (where a life bar's point would sit on the rest pose).
Vector2 FigureHead(FigureKind kind);

// How a figure stands at one moment: angles in degrees (positive leans towards the facing side).
struct FigurePose {
  float lean = 0;       // the upper body, about the hips
  float swing = 0;      // the weapon arm, about the shoulder
  float stride = 0;     // the legs, opposite ways
  float tail = 0;       // a tail's sway
  float fall = 0;       // the whole figure, about the feet (death: 1 is lying flat)
  float bob = 0;        // the whole figure up (units of its height)
  float squash = 1;     // the figure's height, 1 upright
  float lunge = 0;      // the feet towards the facing side (units of the figure's width)
  float glow = 0;       // a skill's flash, 0..1
  float hover = 0;      // hovering things up (units of the figure's height)
};

// The pose of a fighter playing `state` at `time` seconds of a clip `length` long; `now` is game
// time (idles and hovering breathe with it). An unknown state is an attack.
FigurePose PoseOf(std::string_view state, float time, float length, double now, bool skill);

}  // namespace engine
