// The battlefield seen through the main camera: every kind of world shape in the draw list, in
// painter's order; effects that end with their durations; a fighter's head where WorldToUIPoint
// says it is, in the draw list and in the window's pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/kit/Screenshot.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Utilities/Utility.h"
#include "tests/kit/World.h"


using namespace engine;
using Framework::Utilities::Utility;
using Kind = WorldShape::Kind;

namespace {

using Png = testkit::Screenshot;
using testkit::Difference;

const Color kLeadBlue{0.2f, 0.55f, 1.0f, 1};
const Color kEnemyRed{0.9f, 0.25f, 0.2f, 1};

// A small battlefield: the ground, a birth point, the lead (with its head node, as the models'
// life-bar point) and an enemy farther away, the effects, a bullet, goods, a warning and the
// portal, seen by the main camera through the lead's follow rig.
class Battlefield : public fwtest::WorldTest {
 protected:
  Battlefield() {
    Screen::SetSize(1280, 720);
    ui = &UiSystem::Install(*engine);
    brain = &CameraBrain::MainOf(*engine);
    Mark("Ground", {0, 0, 0}, VisualMarker::Shape::Ground, {0.2f, 0.3f, 0.22f, 1}, 30);
    Mark("LeadBirthPoint", {0, 0, -2}, VisualMarker::Shape::Circle, {0.9f, 0.9f, 0.3f, 1}, 1)->label = "出生点";
    lead = Mark("Lead", {0, 0, 0}, VisualMarker::Shape::Figure, kLeadBlue, 0.9f);
    lead->label = "主角";
    lead->state = "攻击";
    headNode = GameObject::Create("HPMask", lead->gameObject());
    headNode->transform()->SetLocalPosition({0, lead->height, 0});
    enemy = Mark("Enemy_1", {3, 0, 6}, VisualMarker::Shape::Figure, kEnemyRed, 0.9f);
    enemy->label = "妖兽";
    enemy->transform()->LookAt({0, 0, 0});
    ring = Mark("Ring", {0, 0, 0}, VisualMarker::Shape::Ring, {1, 0.8f, 0.2f, 1}, 3);
    ring->duration = 0.5f;
    sector = Mark("Sector", {0, 0, 0}, VisualMarker::Shape::Sector, {1, 0.5f, 0.1f, 0.8f}, 4);
    sector->angle = 90;
    sector->duration = 1.0f;
    Mark("Slash", {0, 0, 0}, VisualMarker::Shape::Line, {1, 1, 1, 0.8f}, 0.4f)->length = 3;
    Mark("Bullet", {1, 1, 3}, VisualMarker::Shape::Bullet, {1, 0.3f, 0.9f, 1}, 0.3f);
    Mark("Item_1003", {-2, 0.05f, 2}, VisualMarker::Shape::Goods, {1, 0.85f, 0.2f, 1}, 0.5f);
    warning = Mark("Warning", {3, 0, 4}, VisualMarker::Shape::Warning, {1, 0.1f, 0.1f, 1}, 3);
    warning->fill = 0.5f;
    Mark("NextTowerPoint", {-4, 0, 8}, VisualMarker::Shape::Portal, {0.4f, 0.9f, 1, 1}, 2)->label = "传送门";

    GameObject* rig = GameObject::Create("MainCameraAttack");
    rig->AddComponent<VirtualCamera>()->SetFollow(lead->gameObject());
    engine->Frame();
  }
  VisualMarker* Mark(const char* name, Vector3 at, VisualMarker::Shape shape, Color c, float size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* m = o->AddComponent<VisualMarker>();
    m->shape = shape;
    m->color = c;
    m->size = size;
    return m;
  }
  const DrawList& Frame() {
    engine->Frame();
    return ui->drawList();
  }
  std::vector<const WorldShape*> Of(const VisualMarker* m) const {
    std::vector<const WorldShape*> out;
    for (const WorldShape& s : ui->drawList().shapes)
      if (s.source == m) out.push_back(&s);
    return out;
  }
  const WorldShape* Piece(const VisualMarker* m, Kind kind) const {
    for (const WorldShape* s : Of(m))
      if (s->kind == kind) return s;
    return nullptr;
  }

  UiSystem* ui = nullptr;
  CameraBrain* brain = nullptr;
  VisualMarker *lead = nullptr, *enemy = nullptr, *ring = nullptr, *sector = nullptr, *warning = nullptr;
  GameObject* headNode = nullptr;
};

TEST_F(Battlefield, EveryKindOfShapeIsInTheDrawListInPaintersOrder) {
  const DrawList& list = Frame();
  std::vector<Kind> kinds;
  for (const WorldShape& s : list.shapes) kinds.push_back(s.kind);
  for (Kind k : {Kind::Ground, Kind::Circle, Kind::Ring, Kind::Sector, Kind::Line, Kind::Warning, Kind::WarningFill,
                 Kind::Shadow, Kind::Facing, Kind::Body, Kind::Head, Kind::Bullet, Kind::Goods, Kind::Portal})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << static_cast<int>(k);

  // The ground first, then what lies on it, then upright shapes from far to near.
  EXPECT_EQ(list.shapes.front().kind, Kind::Ground);
  for (size_t i = 1; i < list.shapes.size(); ++i) {
    const WorldShape& a = list.shapes[i - 1];
    const WorldShape& b = list.shapes[i];
    ASSERT_LE(a.layer, b.layer) << i;
    if (a.layer == 2 && b.layer == 2) {
      EXPECT_GE(a.depth, b.depth) << i;
    }
  }
  // The enemy stands farther away than the lead, so it is painted first; each head follows its body.
  auto index = [&](const WorldShape* s) { return s - list.shapes.data(); };
  EXPECT_LT(index(Piece(enemy, Kind::Head)), index(Piece(lead, Kind::Body)));
  EXPECT_EQ(index(Piece(lead, Kind::Head)), index(Piece(lead, Kind::Body)) + 1);

  // Every piece's triangles index its own vertices; labels carry the name and the state.
  for (const WorldShape& s : list.shapes) {
    ASSERT_GE(s.indexCount, 3u);
    ASSERT_LE(s.first + s.count, list.worldVertices.size());
    for (uint32_t i = 0; i < s.indexCount; ++i) ASSERT_LT(static_cast<uint32_t>(list.worldIndices[s.firstIndex + i]), s.count);
  }
  EXPECT_EQ(list.LabelOf(*Piece(lead, Kind::Head)), "主角 攻击");
  EXPECT_EQ(list.LabelOf(*Piece(enemy, Kind::Head)), "妖兽");

  // The enemy faces the lead: its facing arrow points from its feet towards the screen's centre.
  const WorldShape* arrow = Piece(enemy, Kind::Facing);
  const Vector2 tip = list.worldVertices[arrow->first];
  EXPECT_LT(glm::length(tip - Piece(lead, Kind::Shadow)->centre), glm::length(arrow->centre - Piece(lead, Kind::Shadow)->centre));

  // The warning's fill covers half its radius.
  EXPECT_NEAR(Piece(warning, Kind::WarningFill)->radius, Piece(warning, Kind::Warning)->radius, 1e-3f);
  float reach = 0;
  const WorldShape* fill = Piece(warning, Kind::WarningFill);
  const WorldShape* area = Piece(warning, Kind::Warning);
  float areaReach = 0;
  for (uint32_t i = 0; i < fill->count; ++i)
    reach = std::max(reach, std::abs(list.worldVertices[fill->first + i].x - fill->centre.x));
  for (uint32_t i = 0; i < area->count; ++i)
    areaReach = std::max(areaReach, std::abs(list.worldVertices[area->first + i].x - area->centre.x));
  EXPECT_NEAR(reach / areaReach, 0.5f, 0.02f);
}

TEST_F(Battlefield, WhatLiesOutsideTheViewAddsNothingAndWhatReachesIntoItStays) {
  Frame();
  const Camera* cam = Camera::main(*engine);
  ASSERT_NE(cam, nullptr);
  // Where the ground meets the ray through a screen point.
  auto ground = [&](Vector2 screen) {
    Vector3 origin, direction;
    cam->ScreenPointToRay(screen, origin, direction);
    return origin + direction * (-origin.y / direction.y);
  };
  VisualMarker* aside = Mark("Enemy_2", ground({-1500, 200}), VisualMarker::Shape::Figure, kEnemyRed, 0.9f);
  aside->label = "远处";
  VisualMarker* behind = Mark("Behind", cam->transform()->position() - cam->transform()->forward() * 20.0f,
                              VisualMarker::Shape::Circle, kEnemyRed, 1);
  // A ring whose centre is off the left edge, but whose band reaches into the screen.
  VisualMarker* edge = Mark("EdgeRing", ground({-40, 200}), VisualMarker::Shape::Ring, {1, 1, 1, 1}, 4);
  // A figure just off the right edge: its label, under its feet, still reaches in.
  VisualMarker* labelled = Mark("Enemy_3", ground({1280 + 30, 200}), VisualMarker::Shape::Figure, kEnemyRed, 0.5f);
  labelled->label = "边上的妖兽";
  Frame();
  EXPECT_TRUE(Of(aside).empty());
  EXPECT_TRUE(Of(behind).empty());
  ASSERT_FALSE(Of(edge).empty());
  bool reachesIn = false;
  const DrawList& list = ui->drawList();
  const WorldShape* band = Piece(edge, Kind::Ring);
  ASSERT_NE(band, nullptr);
  for (uint32_t i = 0; i < band->count; ++i) reachesIn = reachesIn || list.worldVertices[band->first + i].x > 0.0f;
  EXPECT_TRUE(reachesIn);
  EXPECT_FALSE(Of(labelled).empty());
  // A band wholly in front of the camera projects each rim point once (36 quads over 2 × 37 points).
  EXPECT_EQ(band->count, 74u);
  EXPECT_EQ(band->indexCount, 36u * 6u);
}

TEST_F(Battlefield, EffectsEndWithTheirDurationsAndTheFollowRigKeepsTheLeadInTheMiddle) {
  EXPECT_FALSE(Of(ring).empty());
  const float fresh = Piece(sector, Kind::Sector)->color.a;
  for (int i = 0; i < 50; ++i) Frame();  // about 0.85 s
  EXPECT_TRUE(Of(ring).empty()) << "the ring's half second is over";
  EXPECT_LT(Piece(sector, Kind::Sector)->color.a, fresh * 0.75f) << "fading over its last quarter";
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_TRUE(Of(sector).empty());

  // The lead walks; the camera follows from above and behind, so the lead stays in the same place
  // on the screen.
  const Vector2 before = Piece(lead, Kind::Head)->centre;
  lead->transform()->SetPosition({5, 0, 7});
  Frame();
  EXPECT_NEAR(glm::length(Piece(lead, Kind::Head)->centre - before), 0.0f, 0.05f);
  EXPECT_GT(Camera::main(*engine)->transform()->position().y, 5.0f);
  EXPECT_LT(Camera::main(*engine)->transform()->position().z, 7.0f);
}

TEST_F(Battlefield, WorldToUIPointOfTheHeadNodeIsTheDrawnHeadsCentre) {
  const DrawList& list = Frame();
  for (const VisualMarker* fighter : {lead, enemy}) {
    GameObject* node = fighter == lead ? headNode : nullptr;
    if (!node) {
      node = GameObject::Create("HPMask", enemy->gameObject());
      node->transform()->SetLocalPosition({0, enemy->height, 0});
    }
    Vector2 ui(0.0f);
    ASSERT_TRUE(Utility::WorldToUIPoint(node->transform(), ui));
    const WorldShape* head = Piece(fighter, Kind::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(ui.x, head->centre.x, 1e-3f);
    EXPECT_NEAR(ui.y, head->centre.y, 1e-3f);
    EXPECT_GT(head->radius, 5.0f);
  }
  (void)list;
}

// ---- the window's pixels ----



TEST_F(Battlefield, InTheWindowTheHeadIsDrawnWhereWorldToUIPointPutsTheLifeBar) {
  if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
  SdlBackendOptions o;
  o.width = 1280;
  o.height = 720;
  std::unique_ptr<RenderBackend> backend = platform::CreateWindowBackend(*engine, o);
  ASSERT_NE(backend, nullptr) << "the window did not open";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("world_" + std::to_string(::getpid()) + ".png")).string();
  const DrawList& list = Frame();
  ASSERT_TRUE(backend->Draw(list, path));
  Png png;
  ASSERT_TRUE(png.Load(path));
  if (!std::getenv("WORLD_SHOT_KEEP")) std::remove(path.c_str());

  // The head's colour is the fighter's, lightened; the body's under it is the fighter's own.
  const WorldShape* head = Piece(lead, Kind::Head);
  const WorldShape* body = Piece(lead, Kind::Body);
  ASSERT_NE(head, nullptr);
  Vector2 at(0.0f);
  ASSERT_TRUE(Utility::WorldToUIPoint(headNode->transform(), at));
  EXPECT_LT(Difference(png.ColorAt(at), head->color), 0.05f) << "the life bar's point is on the drawn head";
  EXPECT_LT(Difference(png.ColorAt(at + Vector2(head->radius * 0.6f, 0)), head->color), 0.05f) << "and well inside it";
  EXPECT_GT(Difference(png.ColorAt(at + Vector2(0, head->radius * 1.6f)), head->color), 0.2f) << "above the head is not";
  const Vector2 chest = (at + body->centre) * 0.5f - Vector2(0, head->radius);
  EXPECT_LT(Difference(png.ColorAt(chest), kLeadBlue), 0.05f);
  // The ground covers the screen's lower part.
  EXPECT_LT(Difference(png.ColorAt({40, 40}), Piece(enemy, Kind::Head) ? list.shapes.front().color : Color()), 0.2f);
}

}  // namespace
