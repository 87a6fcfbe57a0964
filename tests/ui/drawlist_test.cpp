// The draw list carries everything a backend draws: glyph runs with their text, placement, pixel
// size and final colour; meshes in screen space; the world's shapes with their labels.
#include <string>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::Node;

namespace {

const DrawItem* ItemOf(const DrawList& list, const void* source) {
  for (const DrawItem& d : list.items)
    if (d.source == source) return &d;
  return nullptr;
}

using Draw = uitest::UiTest;

TEST_F(Draw, TextBecomesGlyphRunsWithTheirTextPlacementAndColour) {
  GameObject* box = Node("Label", root, {0, 0}, {200, 100});
  box->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Text* t = box->AddComponent<Text>();
  t->SetText("<color=red>红</color>ab\ncd");
  t->color = {0, 0, 1, 1};
  t->alignment = TextAnchor::UpperLeft;
  ui->Prepare();
  const DrawList& list = ui->drawList();
  const DrawItem* d = ItemOf(list, t);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->kind, DrawItem::Kind::Text);
  ASSERT_EQ(d->count, 3u) << "red, blue on the first line; blue on the second";
  const GlyphRun* runs = &list.glyphRuns[d->first];
  EXPECT_EQ(list.TextOf(runs[0]), "红");
  EXPECT_EQ(list.TextOf(runs[1]), "ab");
  EXPECT_EQ(list.TextOf(runs[2]), "cd");
  // The top-left corner of the rectangle on the screen; the next run after one 14-wide glyph;
  // the second line one line height (1.2 × 14) lower.
  EXPECT_EQ(runs[0].topLeft, Vector2(640 - 100, 360 + 50));
  EXPECT_EQ(runs[1].topLeft, Vector2(640 - 100 + 14, 360 + 50));
  EXPECT_NEAR(runs[2].topLeft.y, 360 + 50 - 16.8f, 1e-3f);
  EXPECT_EQ(runs[0].pixelSize, 14);
  EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f)) << "the group's alpha is in the final colour";
  EXPECT_EQ(runs[1].color, Color(0, 0, 1, 0.5f));

  // On a screen twice as large the canvas scales by two, and so do the glyphs.
  Screen::SetSize(2560, 1440);
  ui->Prepare();
  d = ItemOf(ui->drawList(), t);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(ui->drawList().glyphRuns[d->first].pixelSize, 28);
}

TEST_F(Draw, MeshesArriveInScreenSpaceWithWholeTrianglesOfValidIndices) {
  auto* m = Node("Mask", root, {100, 0}, {400, 200})->AddComponent<MeshGraphic>();
  m->SetRectangleWithHole({-200, -100, 400, 200}, {-50, -50, 100, 100});
  ui->Prepare();
  const DrawItem* d = ItemOf(ui->drawList(), m);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->kind, DrawItem::Kind::Mesh);
  EXPECT_EQ(d->count, 8u);
  EXPECT_EQ(d->indexCount, 24u);
  EXPECT_EQ(ui->drawList().meshVertices[d->first], Vector2(640 + 100 - 200, 360 - 100));

  // An index past the vertices is dropped, and the broken triangle with it.
  m->indices = {0, 1, 2, 0, 2, 99};
  ui->Prepare();
  d = ItemOf(ui->drawList(), m);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->indexCount, 3u);
}

TEST_F(Draw, MarkersBecomeWorldShapesSeenThroughTheMainCamera) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({1, 10, -9});
  cam->transform()->LookAt({1, 0, 1});
  auto marker = [](const char* name, Vector3 at, VisualMarker::Shape shape, const char* label) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* v = o->AddComponent<VisualMarker>();
    v->shape = shape;
    v->label = label;
    return v;
  };
  VisualMarker* hero = marker("Hero", {1, 0, 1}, VisualMarker::Shape::Circle, "主角");
  VisualMarker* chest = marker("Chest", {3, 0, 1}, VisualMarker::Shape::Box, "");
  marker("Behind", {1, 0, -30}, VisualMarker::Shape::Box, "背后");
  ui->Prepare();
  const DrawList& list = ui->drawList();
  ASSERT_EQ(list.shapes.size(), 2u) << "what lies behind the camera is not drawn";
  // The point looked at is the screen's centre; a unit to its right lands right of it.
  EXPECT_EQ(list.shapes[0].kind, WorldShape::Kind::Circle);
  EXPECT_NEAR(list.shapes[0].centre.x, 640, 1e-3f);
  EXPECT_NEAR(list.shapes[0].centre.y, 360, 1e-3f);
  EXPECT_EQ(list.LabelOf(list.shapes[0]), "主角");
  EXPECT_EQ(list.shapes[1].kind, WorldShape::Kind::Box);
  EXPECT_GT(list.shapes[1].centre.x, 640 + list.shapes[1].radius);
  EXPECT_EQ(list.shapes[1].labelLength, 0u);
  EXPECT_EQ(list.size(), 0u) << "shapes are not interface items";

  // Only enabled markers of active objects are drawn.
  hero->SetEnabled(false);
  ui->Prepare();
  EXPECT_EQ(ui->drawList().shapes.size(), 1u);
  hero->SetEnabled(true);
  chest->gameObject()->SetActive(false);
  ui->Prepare();
  ASSERT_EQ(ui->drawList().shapes.size(), 1u);
  EXPECT_EQ(ui->drawList().LabelOf(ui->drawList().shapes[0]), "主角");
  DestroyImmediate(hero->gameObject());
  ui->Prepare();
  EXPECT_TRUE(ui->drawList().shapes.empty());
}

}  // namespace
