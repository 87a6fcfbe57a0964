/*
 * Holds the silhouettes as constant tables of flat parts and works out how a figure stands from
 * the name and time of a clip. A kind picks a table through FigureParts, and its parts refer to
 * their group, whose turning point FigurePivot gives in the same frame. PoseOf supplies the angles
 * and offsets for those groups, so table coordinates and pivots must be changed together or limbs
 * come loose from the body. Nothing here is kept between calls: the same arguments give the same
 * pose.
 */
#include "engine/render/FigureShapes.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

using G = FigureGroup;
using P = FigurePaint;
using R = FigureRole;

// For an ellipse the two vectors mean centre and radii, and count stays 0, so readers must test
// the ellipse flag before they look at points.
constexpr FigurePart Ellipse(G g, P p, Vector2 c, Vector2 r, float turn = 0, R role = R::Part) {
  FigurePart f;
  f.group = g;
  f.paint = p;
  f.role = role;
  f.ellipse = true;
  f.a = c;
  f.b = r;
  f.turn = turn;
  return f;
}
// Takes between one and six points, because FigurePart::points has room for six. The role comes
// before the points so that the pack can take the rest of the arguments.
template <class... Pts>
constexpr FigurePart Poly(G g, P p, R role, Pts... pts) {
  FigurePart f;
  f.group = g;
  f.paint = p;
  f.role = role;
  f.count = static_cast<uint8_t>(sizeof...(pts));
  const Vector2 list[] = {pts...};
  for (uint8_t i = 0; i < f.count; ++i) f.points[i] = list[i];
  return f;
}
// A call that names a role fits this pack too, but overload resolution prefers the more
// specialised template above, so the role is never taken for a point. The same rule sends the
// inner call there instead of back into this one.
template <class... Pts>
constexpr FigurePart Poly(G g, P p, Pts... pts) {
  return Poly(g, p, R::Part, pts...);
}
constexpr Vector2 V(float x, float y) { return {x, y}; }

// A capsule-like stand-in: a tapering body and a round head at the top.
const FigurePart kCapsule[] = {
    Poly(G::Whole, P::Body, R::Body, V(-0.2f, 0), V(0.2f, 0), V(0.14f, 0.8f), V(-0.14f, 0.8f)),
    Ellipse(G::Whole, P::Light, V(0, 0.86f), V(0.15f, 0.15f), 0, R::Head),
};

// The cultivators share a robed body; each school adds its own head-wear and what it holds.
#define ROBED_BACK                                                                                   \
  Poly(G::Upper, P::Dark, V(-0.1f, 0.66f), V(-0.05f, 0.64f), V(-0.12f, 0.42f), V(-0.18f, 0.44f)),    \
      Ellipse(G::LegBack, P::Hair, V(-0.06f, 0.03f), V(0.07f, 0.035f)),                              \
      Ellipse(G::LegFront, P::Hair, V(0.07f, 0.03f), V(0.07f, 0.035f)),                              \
      Poly(G::Whole, P::Body, R::Body, V(-0.19f, 0.05f), V(0.19f, 0.05f), V(0.12f, 0.47f), V(-0.12f, 0.47f)), \
      Poly(G::Whole, P::Dark, V(-0.19f, 0.05f), V(-0.1f, 0.05f), V(-0.07f, 0.47f), V(-0.12f, 0.47f)),  \
      Poly(G::Upper, P::Body, V(-0.13f, 0.45f), V(0.13f, 0.45f), V(0.12f, 0.69f), V(-0.12f, 0.69f)),   \
      Poly(G::Upper, P::Light, V(0.02f, 0.45f), V(0.09f, 0.45f), V(0.0f, 0.69f), V(-0.06f, 0.69f)),    \
      Poly(G::Upper, P::Accent, V(-0.13f, 0.44f), V(0.13f, 0.44f), V(0.13f, 0.49f), V(-0.13f, 0.49f)), \
      Ellipse(G::Head, P::Skin, V(0, 0.81f), V(0.1f, 0.115f), 0, R::Head),                           \
      Ellipse(G::Head, P::Eye, V(0.055f, 0.8f), V(0.016f, 0.022f))
// The sleeve starts around (0.09, 0.67), the humanoid weapon pivot, so the arm stays on the
// shoulder while it swings. It is kept apart from ROBED_BACK so that a table can put a held thing
// between the body and the hand.
#define ROBED_ARM                                                                                   \
  Poly(G::Weapon, P::Body, V(0.05f, 0.68f), V(0.12f, 0.66f), V(0.24f, 0.5f), V(0.17f, 0.46f)),       \
      Ellipse(G::Weapon, P::Skin, V(0.21f, 0.47f), V(0.035f, 0.035f))

const FigurePart kSwordsman[] = {
    ROBED_BACK,
    Poly(G::Head, P::Hair, V(-0.1f, 0.84f), V(0.1f, 0.86f), V(0.08f, 0.93f), V(-0.08f, 0.93f)),
    Ellipse(G::Head, P::Hair, V(-0.01f, 0.96f), V(0.04f, 0.04f)),
    Poly(G::Weapon, P::Steel, V(0.2f, 0.5f), V(0.235f, 0.5f), V(0.24f, 1.02f), V(0.215f, 1.06f), V(0.195f, 1.02f)),
    Poly(G::Weapon, P::Accent, V(0.16f, 0.49f), V(0.28f, 0.49f), V(0.28f, 0.52f), V(0.16f, 0.52f)),
    ROBED_ARM,
};
// Leaves out ROBED_ARM and draws its own wider sleeve, with a cuff running from x 0.18 to 0.3. The
// charm follows the sleeve and the hand comes last, so the fingers lie over the paper's lower
// corner.
const FigurePart kTalisman[] = {
    ROBED_BACK,
    Poly(G::Head, P::Hair, V(-0.12f, 0.86f), V(0.12f, 0.86f), V(0.08f, 1.04f), V(-0.08f, 1.04f)),
    Poly(G::Head, P::Accent, V(-0.13f, 0.85f), V(0.13f, 0.85f), V(0.13f, 0.88f), V(-0.13f, 0.88f)),
    Poly(G::Weapon, P::Body, V(0.04f, 0.68f), V(0.14f, 0.67f), V(0.3f, 0.46f), V(0.18f, 0.42f)),
    Poly(G::Weapon, P::Accent, V(0.22f, 0.44f), V(0.31f, 0.46f), V(0.3f, 0.64f), V(0.21f, 0.62f)),
    Poly(G::Weapon, P::Eye, V(0.245f, 0.5f), V(0.27f, 0.505f), V(0.265f, 0.58f), V(0.24f, 0.575f)),
    Ellipse(G::Weapon, P::Skin, V(0.22f, 0.46f), V(0.035f, 0.035f)),
};
// The staff ends at y 0.98 and the orb reaches down to 1.02 - 0.06 = 0.96, so the two overlap and
// show no gap. Both are in the weapon group and swing with the arm.
const FigurePart kTamer[] = {
    ROBED_BACK,
    Poly(G::Head, P::Dark, V(-0.13f, 0.7f), V(0.1f, 0.72f), V(0.11f, 0.9f), V(0.0f, 0.98f), V(-0.13f, 0.9f)),
    Poly(G::Weapon, P::Hair, V(0.2f, 0.05f), V(0.225f, 0.05f), V(0.235f, 0.98f), V(0.21f, 0.98f)),
    Ellipse(G::Weapon, P::Accent, V(0.222f, 1.02f), V(0.06f, 0.06f)),
    Ellipse(G::Weapon, P::Light, V(0.205f, 1.04f), V(0.02f, 0.02f)),
    ROBED_ARM,
};
// The swords are in the Hover group, so they follow the pose's hover and not the arm's swing. The
// first is listed before the body and lies behind it; the second stands at x 0.27 and beyond,
// clear of the robe.
const FigurePart kSwordFlyer[] = {
    Poly(G::Hover, P::Steel, V(-0.3f, 0.55f), V(-0.27f, 0.55f), V(-0.26f, 0.95f), V(-0.285f, 0.99f), V(-0.31f, 0.95f)),
    Poly(G::Hover, P::Accent, V(-0.33f, 0.55f), V(-0.24f, 0.55f), V(-0.24f, 0.57f), V(-0.33f, 0.57f)),
    ROBED_BACK,
    Poly(G::Head, P::Hair, V(-0.11f, 0.82f), V(0.1f, 0.88f), V(0.0f, 0.95f), V(-0.15f, 0.62f), V(-0.11f, 0.6f)),
    Poly(G::Hover, P::Steel, V(0.3f, 0.6f), V(0.33f, 0.6f), V(0.34f, 1.0f), V(0.315f, 1.04f), V(0.29f, 1.0f)),
    Poly(G::Hover, P::Accent, V(0.27f, 0.6f), V(0.36f, 0.6f), V(0.36f, 0.62f), V(0.27f, 0.62f)),
    ROBED_ARM,
};
// The head, ear and jaw are in the Weapon group, so the swing that moves a humanoid's arm moves
// the head here, about the neck. Each leg group pairs a hind leg with a fore leg; the dark pair is
// listed before the body and the lighter pair after it, which sets the far and near sides.
const FigurePart kBeast[] = {
    Poly(G::Tail, P::Dark, V(-0.3f, 0.5f), V(-0.26f, 0.56f), V(-0.52f, 0.74f), V(-0.56f, 0.68f)),
    Poly(G::LegBack, P::Dark, V(-0.26f, 0.0f), V(-0.18f, 0.0f), V(-0.16f, 0.36f), V(-0.26f, 0.36f)),
    Poly(G::LegBack, P::Dark, V(0.14f, 0.0f), V(0.22f, 0.0f), V(0.22f, 0.36f), V(0.13f, 0.36f)),
    Ellipse(G::Whole, P::Body, V(0, 0.45f), V(0.34f, 0.18f), 0, R::Body),
    Ellipse(G::Whole, P::Light, V(0.02f, 0.35f), V(0.22f, 0.055f)),
    Poly(G::LegFront, P::Body, V(-0.2f, 0.0f), V(-0.12f, 0.0f), V(-0.1f, 0.36f), V(-0.2f, 0.36f)),
    Poly(G::LegFront, P::Body, V(0.2f, 0.0f), V(0.28f, 0.0f), V(0.28f, 0.36f), V(0.19f, 0.36f)),
    Poly(G::Weapon, P::Dark, V(0.36f, 0.8f), V(0.4f, 0.94f), V(0.45f, 0.8f)),
    Ellipse(G::Weapon, P::Body, V(0.4f, 0.67f), V(0.14f, 0.13f), 0, R::Head),
    Ellipse(G::Weapon, P::Light, V(0.52f, 0.62f), V(0.08f, 0.05f)),
    Ellipse(G::Weapon, P::Eye, V(0.45f, 0.72f), V(0.02f, 0.022f)),
    Poly(G::Weapon, P::Accent, V(0.5f, 0.58f), V(0.58f, 0.6f), V(0.52f, 0.55f)),
};
// The four long tail parts share the corner (-0.28, 0.5), which is also the Tail pivot, so the fan
// stays joined at its root as it sways. The accent tip reuses two corners of the first tail; move
// them together.
const FigurePart kFox[] = {
    Poly(G::Tail, P::Body, V(-0.28f, 0.5f), V(-0.6f, 1.0f), V(-0.48f, 1.02f)),
    Poly(G::Tail, P::Light, V(-0.28f, 0.5f), V(-0.72f, 0.86f), V(-0.64f, 0.94f)),
    Poly(G::Tail, P::Body, V(-0.28f, 0.5f), V(-0.78f, 0.66f), V(-0.74f, 0.76f)),
    Poly(G::Tail, P::Light, V(-0.28f, 0.5f), V(-0.76f, 0.48f), V(-0.78f, 0.58f)),
    Poly(G::Tail, P::Accent, V(-0.6f, 1.0f), V(-0.5f, 1.07f), V(-0.48f, 1.02f)),
    Poly(G::LegBack, P::Dark, V(-0.24f, 0.0f), V(-0.17f, 0.0f), V(-0.15f, 0.34f), V(-0.24f, 0.34f)),
    Poly(G::LegBack, P::Dark, V(0.14f, 0.0f), V(0.21f, 0.0f), V(0.21f, 0.34f), V(0.13f, 0.34f)),
    Ellipse(G::Whole, P::Body, V(0, 0.44f), V(0.3f, 0.15f), 0, R::Body),
    Ellipse(G::Whole, P::Accent, V(0.08f, 0.38f), V(0.16f, 0.06f)),
    Poly(G::LegFront, P::Body, V(-0.18f, 0.0f), V(-0.11f, 0.0f), V(-0.09f, 0.34f), V(-0.18f, 0.34f)),
    Poly(G::LegFront, P::Body, V(0.2f, 0.0f), V(0.27f, 0.0f), V(0.27f, 0.34f), V(0.19f, 0.34f)),
    Poly(G::Weapon, P::Body, V(0.32f, 0.78f), V(0.34f, 0.98f), V(0.42f, 0.8f)),
    Poly(G::Weapon, P::Body, V(0.42f, 0.8f), V(0.5f, 0.97f), V(0.52f, 0.76f)),
    Ellipse(G::Weapon, P::Body, V(0.42f, 0.68f), V(0.12f, 0.11f), 0, R::Head),
    Poly(G::Weapon, P::Accent, V(0.44f, 0.64f), V(0.66f, 0.6f), V(0.46f, 0.56f)),
    Ellipse(G::Weapon, P::Eye, V(0.47f, 0.71f), V(0.02f, 0.02f)),
};
// There are no leg or tail parts, so stride and tail sway have nothing to move. The neck uses all
// six points a part can hold and bends inwards at (0.06, 0.5), so it is not a convex polygon.
const FigurePart kSerpent[] = {
    Ellipse(G::Whole, P::Dark, V(-0.05f, 0.09f), V(0.34f, 0.1f)),
    Ellipse(G::Whole, P::Body, V(0.0f, 0.14f), V(0.26f, 0.1f), 0, R::Body),
    Poly(G::Upper, P::Body, V(-0.1f, 0.16f), V(0.08f, 0.16f), V(0.06f, 0.5f), V(0.16f, 0.72f), V(0.06f, 0.76f),
         V(-0.06f, 0.5f)),
    Poly(G::Upper, P::Accent, V(-0.02f, 0.18f), V(0.04f, 0.18f), V(0.02f, 0.5f), V(-0.02f, 0.5f)),
    Ellipse(G::Weapon, P::Dark, V(0.12f, 0.78f), V(0.15f, 0.1f), 0),
    Ellipse(G::Weapon, P::Body, V(0.15f, 0.8f), V(0.11f, 0.08f), 0, R::Head),
    Ellipse(G::Weapon, P::Accent, V(0.2f, 0.83f), V(0.02f, 0.02f)),
    Poly(G::Weapon, P::Accent, V(0.25f, 0.78f), V(0.36f, 0.8f), V(0.33f, 0.76f)),
};
// The whole figure is in the Hover group, so it floats as one piece. The pale inner ellipse has
// the Head role, which puts the head point at (0.02, 0.5), far below the flame's tip at 1.05.
const FigurePart kSpirit[] = {
    Poly(G::Hover, P::Dark, V(-0.22f, 0.3f), V(0.0f, 0.2f), V(0.22f, 0.3f), V(0.12f, 0.9f), V(0.0f, 1.05f),
         V(-0.14f, 0.86f)),
    Ellipse(G::Hover, P::Body, V(0, 0.45f), V(0.24f, 0.25f), 0, R::Body),
    Poly(G::Hover, P::Body, V(-0.2f, 0.55f), V(0.2f, 0.55f), V(0.02f, 1.0f)),
    Ellipse(G::Hover, P::Light, V(0.02f, 0.5f), V(0.13f, 0.17f), 0, R::Head),
    Ellipse(G::Hover, P::Eye, V(-0.01f, 0.5f), V(0.025f, 0.04f)),
    Ellipse(G::Hover, P::Eye, V(0.08f, 0.5f), V(0.025f, 0.04f)),
    Ellipse(G::Hover, P::Accent, V(0.0f, 0.3f), V(0.1f, 0.04f)),
};
// The spear passes y 1 and ends at 1.16: the unit is the figure's nominal height, not a bound on
// its parts. It is listed before the arm so that the arm crosses over the shaft.
const FigurePart kSkeleton[] = {
    Poly(G::LegBack, P::Body, V(-0.07f, 0.0f), V(-0.03f, 0.0f), V(-0.02f, 0.42f), V(-0.06f, 0.42f)),
    Poly(G::LegFront, P::Body, V(0.03f, 0.0f), V(0.07f, 0.0f), V(0.06f, 0.42f), V(0.02f, 0.42f)),
    Poly(G::Upper, P::Body, R::Body, V(-0.1f, 0.42f), V(0.1f, 0.42f), V(0.13f, 0.7f), V(-0.13f, 0.7f)),
    Poly(G::Upper, P::Dark, V(-0.09f, 0.5f), V(0.09f, 0.5f), V(0.09f, 0.52f), V(-0.09f, 0.52f)),
    Poly(G::Upper, P::Dark, V(-0.1f, 0.57f), V(0.1f, 0.57f), V(0.1f, 0.59f), V(-0.1f, 0.59f)),
    Poly(G::Upper, P::Dark, V(-0.11f, 0.64f), V(0.11f, 0.64f), V(0.11f, 0.66f), V(-0.11f, 0.66f)),
    Ellipse(G::Head, P::Light, V(0, 0.81f), V(0.1f, 0.11f), 0, R::Head),
    Ellipse(G::Head, P::Eye, V(0.05f, 0.78f), V(0.025f, 0.03f)),
    Poly(G::Weapon, P::Hair, V(0.16f, 0.1f), V(0.185f, 0.1f), V(0.225f, 1.05f), V(0.2f, 1.05f)),
    Poly(G::Weapon, P::Accent, V(0.19f, 1.05f), V(0.235f, 1.05f), V(0.215f, 1.16f)),
    Poly(G::Weapon, P::Body, V(0.06f, 0.68f), V(0.1f, 0.66f), V(0.22f, 0.5f), V(0.18f, 0.48f)),
};
// The legs reach up to y 0.4 while the torso starts at 0.38, and this small overlap hides the
// joint when the groups turn apart. The blade precedes the arm, so the fist covers its lower end.
const FigurePart kDemon[] = {
    Poly(G::LegBack, P::Dark, V(-0.14f, 0.0f), V(-0.05f, 0.0f), V(-0.04f, 0.4f), V(-0.13f, 0.4f)),
    Poly(G::LegFront, P::Dark, V(0.05f, 0.0f), V(0.14f, 0.0f), V(0.13f, 0.4f), V(0.04f, 0.4f)),
    Poly(G::Upper, P::Body, R::Body, V(-0.15f, 0.38f), V(0.15f, 0.38f), V(0.22f, 0.7f), V(-0.22f, 0.7f)),
    Poly(G::Upper, P::Light, V(0.02f, 0.4f), V(0.1f, 0.4f), V(0.12f, 0.66f), V(0.02f, 0.66f)),
    Ellipse(G::Upper, P::Dark, V(-0.2f, 0.68f), V(0.09f, 0.06f)),
    Ellipse(G::Upper, P::Dark, V(0.2f, 0.68f), V(0.09f, 0.06f)),
    Ellipse(G::Head, P::Dark, V(0, 0.81f), V(0.1f, 0.1f), 0, R::Head),
    Poly(G::Head, P::Accent, V(-0.08f, 0.86f), V(-0.04f, 0.89f), V(-0.14f, 1.0f)),
    Poly(G::Head, P::Accent, V(0.06f, 0.88f), V(0.1f, 0.85f), V(0.14f, 1.0f)),
    Ellipse(G::Head, P::Accent, V(0.055f, 0.81f), V(0.02f, 0.015f)),
    Poly(G::Weapon, P::Steel, V(0.22f, 0.48f), V(0.29f, 0.48f), V(0.33f, 1.0f), V(0.24f, 0.92f)),
    Poly(G::Weapon, P::Dark, V(0.06f, 0.7f), V(0.16f, 0.68f), V(0.28f, 0.5f), V(0.2f, 0.44f)),
};
// The arm is listed before the head, unlike in the other humanoids, so the large head overlaps the
// shoulder.
const FigurePart kImp[] = {
    Poly(G::LegBack, P::Dark, V(-0.1f, 0.0f), V(-0.03f, 0.0f), V(-0.03f, 0.3f), V(-0.1f, 0.3f)),
    Poly(G::LegFront, P::Dark, V(0.03f, 0.0f), V(0.1f, 0.0f), V(0.1f, 0.3f), V(0.03f, 0.3f)),
    Ellipse(G::Upper, P::Body, V(0, 0.42f), V(0.15f, 0.15f), 0, R::Body),
    Poly(G::Weapon, P::Body, V(0.08f, 0.5f), V(0.14f, 0.48f), V(0.3f, 0.2f), V(0.24f, 0.18f)),
    Ellipse(G::Head, P::Light, V(0, 0.72f), V(0.17f, 0.16f), 0, R::Head),
    Poly(G::Head, P::Accent, V(-0.12f, 0.8f), V(-0.06f, 0.85f), V(-0.16f, 0.98f)),
    Poly(G::Head, P::Accent, V(0.06f, 0.85f), V(0.12f, 0.8f), V(0.16f, 0.98f)),
    Ellipse(G::Head, P::Eye, V(0.08f, 0.72f), V(0.03f, 0.035f)),
};
// The lid plays the Head role and is a polygon, so FigureHead averages its corners: y is (0.5 +
// 0.5 + 0.72 + 0.72) / 4 = 0.61.
const FigurePart kChest[] = {
    Poly(G::Whole, P::Body, R::Body, V(-0.42f, 0.0f), V(0.42f, 0.0f), V(0.42f, 0.5f), V(-0.42f, 0.5f)),
    Poly(G::Whole, P::Dark, V(-0.42f, 0.0f), V(-0.3f, 0.0f), V(-0.3f, 0.5f), V(-0.42f, 0.5f)),
    Poly(G::Head, P::Dark, R::Head, V(-0.44f, 0.5f), V(0.44f, 0.5f), V(0.4f, 0.72f), V(-0.4f, 0.72f)),
    Poly(G::Whole, P::Accent, V(-0.05f, 0.0f), V(0.05f, 0.0f), V(0.05f, 0.72f), V(-0.05f, 0.72f)),
    Ellipse(G::Whole, P::Accent, V(0.0f, 0.5f), V(0.08f, 0.08f)),
    Ellipse(G::Whole, P::Eye, V(0.0f, 0.48f), V(0.025f, 0.035f)),
};

// The orb is in the Hover group and floats while the altar below it, in the Whole group, does not
// follow. It also has the Head role, so the head point is the orb's rest centre (0, 0.86).
const FigurePart kShrine[] = {
    Poly(G::Whole, P::Dark, V(-0.42f, 0.0f), V(0.42f, 0.0f), V(0.36f, 0.12f), V(-0.36f, 0.12f)),
    Poly(G::Whole, P::Body, R::Body, V(-0.14f, 0.12f), V(0.14f, 0.12f), V(0.12f, 0.62f), V(-0.12f, 0.62f)),
    Poly(G::Whole, P::Light, V(0.02f, 0.12f), V(0.08f, 0.12f), V(0.07f, 0.62f), V(0.01f, 0.62f)),
    Poly(G::Whole, P::Dark, V(-0.34f, 0.62f), V(0.34f, 0.62f), V(0.2f, 0.72f), V(-0.2f, 0.72f)),
    Ellipse(G::Hover, P::Accent, V(0.0f, 0.86f), V(0.1f, 0.1f), 0, R::Head),
    Ellipse(G::Hover, P::Light, V(-0.03f, 0.89f), V(0.03f, 0.03f)),
};

#undef ROBED_BACK
#undef ROBED_ARM

// The length comes from the array's type, so a part can be added to a table without touching a
// count. The span stays valid for the whole run because the tables have static storage.
template <size_t N>
std::span<const FigurePart> Of(const FigurePart (&a)[N]) {
  return {a, N};
}

// The kinds whose weapon arm turns at the shoulder. A new kind with an arm must be added here, or
// FigurePivot turns its arm about (0, 0.5).
bool Humanoid(FigureKind k) {
  return k == FigureKind::Swordsman || k == FigureKind::Talisman || k == FigureKind::Tamer ||
         k == FigureKind::SwordFlyer || k == FigureKind::Skeleton || k == FigureKind::Demon ||
         k == FigureKind::Imp;
}

// Eases from 0 to 1 with no slope at either end, for example 0.25 gives 0.156 and 0.5 gives 0.5.
// The clamp lets PoseOf pass phases that have not begun (below 0) or are long over (above 1).
float Smooth(float x) {
  x = math::Clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a kind left
// without a table. Capsule and values outside the enum fall through to the capsule, so the result
// is never empty.
std::span<const FigurePart> FigureParts(FigureKind kind) {
  switch (kind) {
    case FigureKind::Swordsman: return Of(kSwordsman);
    case FigureKind::Talisman: return Of(kTalisman);
    case FigureKind::Tamer: return Of(kTamer);
    case FigureKind::SwordFlyer: return Of(kSwordFlyer);
    case FigureKind::Beast: return Of(kBeast);
    case FigureKind::Fox: return Of(kFox);
    case FigureKind::Serpent: return Of(kSerpent);
    case FigureKind::Spirit: return Of(kSpirit);
    case FigureKind::Skeleton: return Of(kSkeleton);
    case FigureKind::Demon: return Of(kDemon);
    case FigureKind::Imp: return Of(kImp);
    case FigureKind::Chest: return Of(kChest);
    case FigureKind::Shrine: return Of(kShrine);
    case FigureKind::Capsule: break;
  }
  return Of(kCapsule);
}

// These points are read off the rest-pose tables: 0.45 is the waist of the robe, 0.16 the root of
// the serpent's neck.
Vector2 FigurePivot(FigureKind kind, FigureGroup group) {
  const bool four = kind == FigureKind::Beast || kind == FigureKind::Fox;
  switch (group) {
    case FigureGroup::Upper: return kind == FigureKind::Serpent ? V(0.0f, 0.16f) : V(0.0f, 0.45f);
    case FigureGroup::Head: return V(0.0f, 0.7f);
    // Four-legged kinds and the serpent carry the head in this group, so they turn at the neck.
    // The last value serves kinds that have no weapon parts.
    case FigureGroup::Weapon:
      if (four) return V(0.3f, 0.55f);
      if (kind == FigureKind::Serpent) return V(0.08f, 0.6f);
      return Humanoid(kind) ? V(0.09f, 0.67f) : V(0.0f, 0.5f);
    // The pivot is at the top of the legs. Robed figures have just feet in these groups, about
    // 0.39 below it, so a stride carries the feet along an arc under the hem.
    case FigureGroup::LegFront:
    case FigureGroup::LegBack: return four ? V(0.0f, 0.36f) : V(0.0f, 0.42f);
    case FigureGroup::Tail: return V(-0.28f, 0.5f);
    // Whole and Hover parts turn about the feet, the origin of the frame.
    default: return V(0.0f, 0.0f);
  }
}

// The first part with the Head role decides, so a table should have one such part. An ellipse
// gives its centre and a polygon the mean of its corners; a table without a head gets the
// capsule's head centre.
Vector2 FigureHead(FigureKind kind) {
  for (const FigurePart& p : FigureParts(kind))
    if (p.role == FigureRole::Head) {
      if (p.ellipse) return p.a;
      Vector2 c(0.0f);
      for (uint8_t i = 0; i < p.count; ++i) c += p.points[i];
      // Guards the division for a polygon with no points.
      return p.count ? c / static_cast<float>(p.count) : c;
    }
  return V(0.0f, 0.86f);
}

// Each state returns early and sets just the fields it needs; the others keep their rest values.
// The last block has no test of its own, so a misspelt state name plays as an attack.
FigurePose PoseOf(std::string_view state, float time, float length, double now, bool skill) {
  FigurePose pose;
  // A clip of almost no length counts as finished, which avoids dividing by zero: a dead fighter
  // then lies flat and an attack is back at rest. Time beyond the end holds the last pose.
  const float p = length > 1e-4f ? math::Clamp01(time / length) : 1.0f;
  // The sine is taken in double and narrowed afterwards, so the motion stays smooth when game time
  // grows large. One breath lasts 2π / 2.4, about 2.6 seconds.
  const float breath = static_cast<float>(std::sin(now * 2.4));
  // Set before any state is tested, so hovering parts keep floating in every state, death
  // included.
  pose.hover = 0.02f * static_cast<float>(std::sin(now * 3.1));
  if (state.empty() || state == "idle" || state == "start") {
    pose.bob = 0.006f * breath;
    pose.lean = 1.5f * breath;
    pose.tail = 8.0f * static_cast<float>(std::sin(now * 1.7));
    return pose;
  }
  if (state == "run" || state == "fly") {
    // Uses the raw time instead of p, so the stride repeats past the clip's end. With length 0.8
    // and time 0.2 the cycle is at its peak of 1: stride 28, swing -10. The 0.1 floor keeps a
    // missing length from dividing by zero.
    const float cycle = static_cast<float>(std::sin(time / std::max(length, 0.1f) * 2.0f * kPi));
    pose.stride = 28.0f * cycle;
    // The absolute value lifts the body twice a cycle, once for each step.
    pose.bob = 0.025f * std::abs(cycle);
    pose.lean = 8.0f;
    pose.swing = -10.0f * cycle;
    pose.tail = 15.0f * cycle;
    if (state == "fly") pose.bob += 0.15f;
    return pose;
  }
  if (state == "rush") {
    pose.lean = 22.0f;
    pose.stride = 35.0f;
    pose.swing = 40.0f;
    // The lunge is complete at 30% of the clip and then held.
    pose.lunge = 0.6f * Smooth(p / 0.3f);
    return pose;
  }
  if (state == "hit") {
    // Knocked back at once, then recovering.
    const float k = 1.0f - Smooth(p);
    // At p = 0 k is 1 and the recoil is full; at p = 0.5 it is half, a lean of -9; at p = 1 the
    // figure is upright again.
    pose.lean = -18.0f * k;
    pose.lunge = -0.35f * k;
    pose.swing = -25.0f * k;
    return pose;
  }
  if (state == "dead") {
    // The fall ends at 45% of the clip and stays at 1, so the body remains down for as long as the
    // state lasts.
    pose.fall = Smooth(p / 0.45f);
    pose.lean = -10.0f * pose.fall;
    pose.swing = -30.0f * pose.fall;
    return pose;
  }
  if (state == "birth") {
    // Grows from 15% of full height, reached in full at 80% of the clip.
    pose.squash = 0.15f + 0.85f * Smooth(p / 0.8f);
    return pose;
  }
  if (state == "squat") {
    // A half sine: full height at both ends and 0.75 in the middle.
    pose.squash = 1.0f - 0.25f * static_cast<float>(std::sin(p * kPi));
    return pose;
  }
  // An attack: a wind-up, a strike towards the target, a recovery.
  const float windup = Smooth(p / 0.35f) * (1.0f - Smooth((p - 0.35f) / 0.12f));
  // The strike rises over the same 0.35 to 0.47 in which the wind-up fades, so the two weights add
  // up to 1 there and the arm passes over without a jump. At p = 0.41 both are 0.5 and the swing
  // is -27.5 + 57.5 = 30. The strike holds until 0.6 and is gone by 0.95, so the clip ends at
  // rest.
  const float strike = Smooth((p - 0.35f) / 0.12f) * (1.0f - Smooth((p - 0.6f) / 0.35f));
  pose.lean = -10.0f * windup + 24.0f * strike;
  pose.swing = -55.0f * windup + 115.0f * strike;
  pose.lunge = 0.45f * strike;
  pose.stride = 20.0f * strike;
  pose.tail = 25.0f * strike;
  // The flash is full by 0.3, before the strike starts at 0.35, and has faded out by 0.95.
  if (skill) pose.glow = Smooth(p / 0.3f) * (1.0f - Smooth((p - 0.55f) / 0.4f));
  return pose;
}

}  // namespace engine
