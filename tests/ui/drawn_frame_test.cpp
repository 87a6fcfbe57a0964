// Only a drawn frame builds the draw list: a frame that nobody draws walks no canvas and builds no
// world shapes, and every kind of change to a control made since shows in the next drawn frame.
// A drawn frame walks again only the canvases something changed in; the others' drawings are
// reused as they stand, and the list is the one a walk of every canvas from scratch makes.
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "UiFixture.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::Node;
using uitest::Panel;

namespace {

const DrawItem* ItemOf(const DrawList& list, const void* source) {
  for (const DrawItem& d : list.items)
    if (d.source == source) return &d;
  return nullptr;
}

// The items a source drew, in order.
std::vector<DrawItem> ItemsOf(const DrawList& list, const void* source) {
  std::vector<DrawItem> out;
  for (const DrawItem& d : list.items)
    if (d.source == source) out.push_back(d);
  return out;
}

// A label, an icon with a sprite and a plain panel in a row laid out by a horizontal layout under a
// canvas group, and a mask with a hole; a second canvas beside them holds a panel and a label.
struct Controls {
  Text* label;
  Image* icon;
  Image* panel;
  MeshGraphic* mask;
  CanvasGroup* group;
  GameObject* row;
  GameObject* other;  // a second parent, beside the row
  Canvas* beside;
  Image* besidePanel;
  Text* besideLabel;
};

struct ChangeCase {
  const char* name;
  std::function<void(Controls&)> change;
  // Whether the frame's draw list shows the change.
  std::function<bool(const DrawList&, const Controls&)> shows;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Each case alone, and with a raycast between the change and the drawn frame (the raycast walks
// the changed canvas for its hits alone, which must leave its drawing to be made again).
class DrawnFrame : public uitest::UiTest, public ::testing::WithParamInterface<std::tuple<ChangeCase, bool>> {
 protected:
  Controls Build() {
    auto pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
    eng.Get<SpriteRegistry>()->Add("coin", MakeTexture(16, 16, pixels), Rect{0, 0, 16, 16});
    eng.Get<SpriteRegistry>()->Add("gem", MakeTexture(16, 16, pixels), Rect{0, 0, 4, 4});
    Controls c{};
    c.row = Node("Row", root, {0, 0}, {600, 100});
    c.row->AddComponent<HorizontalLayoutGroup>();
    c.group = c.row->AddComponent<CanvasGroup>();
    c.label = Node("Label", c.row, {0, 0}, {200, 50})->AddComponent<Text>();
    c.label->SetText("修仙");
    c.icon = Panel("Icon", c.row, {0, 0}, {50, 50});
    c.icon->SetSprite("coin");
    c.panel = Panel("Panel", c.row, {0, 0}, {80, 80}, {0, 1, 0, 1});
    c.other = Node("Other", root, {0, -200}, {100, 100});
    c.mask = Node("Mask", root, {0, 200}, {400, 200})->AddComponent<MeshGraphic>();
    c.mask->SetRectangleWithHole({-200, -100, 400, 200}, {-50, -50, 100, 100});
    GameObject* second = GameObject::Create("Beside", nullptr, true);
    c.beside = second->AddComponent<Canvas>();
    c.beside->referenceResolution = {1280, 720};
    c.beside->sortOrder = 1;
    c.besidePanel = Panel("BesidePanel", second, {300, 300}, {60, 60}, {0, 0, 1, 1});
    c.besideLabel = Node("BesideLabel", second, {-300, 300}, {200, 40})->AddComponent<Text>();
    c.besideLabel->SetText("江湖");
    return c;
  }
};

TEST_P(DrawnFrame, ShowsEachChangeInTheNextDrawnFrameWalkingOnlyItsCanvas) {
  const auto& [change, raycastBetween] = GetParam();
  Controls c = Build();
  eng.Frame();
  const DrawList first = ui->drawList();
  ASSERT_NE(ItemOf(first, c.label), nullptr);
  ASSERT_NE(ItemOf(first, c.icon), nullptr);
  ASSERT_NE(ItemOf(first, c.panel), nullptr);
  ASSERT_NE(ItemOf(first, c.besidePanel), nullptr);
  ASSERT_FALSE(change.shows(first, c)) << "the change is not there before it is made";
  const uint64_t ownWalks = UiSystem::DrawWalksOf(*canvas), besideWalks = UiSystem::DrawWalksOf(*c.beside);
  // Frames that nobody draws between the change and the drawn frame.
  change.change(c);
  eng.Frame();
  if (raycastBetween) ui->Raycast(At({0, 0}));
  eng.Frame();
  const DrawList& drawn = ui->drawList();
  EXPECT_TRUE(change.shows(drawn, c));
  EXPECT_GT(UiSystem::DrawWalksOf(*canvas), ownWalks) << "the changed canvas is walked again";
  EXPECT_EQ(UiSystem::DrawWalksOf(*c.beside), besideWalks) << "the other canvas is reused";
  EXPECT_EQ(ItemsOf(drawn, c.besidePanel), ItemsOf(first, c.besidePanel));
  const DrawItem* label = ItemOf(drawn, c.besideLabel);
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->count, 1u);
  EXPECT_EQ(drawn.TextOf(drawn.glyphRuns[label->first]), "江湖");
  // The reused and the new drawings together make the list a walk of everything makes.
  const DrawList reused = drawn;
  ui->Prepare();
  EXPECT_TRUE(reused == ui->drawList());
}

const ChangeCase kChangeCases[] = {
    {"Fill",
     [](Controls& c) {
       c.panel->type = Image::Type::Filled;
       c.panel->SetFillAmount(0.5f);
     },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.panel);
       return d && std::abs(std::abs(d->pos[1].x - d->pos[0].x) - 40.0f) < 1e-3f;
     }},
    {"Grey",
     [](Controls& c) { c.icon->grey = true; },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.icon);
       return d && d->grey;
     }},
    {"GroupAlpha",
     [](Controls& c) { c.group->alpha = 0.5f; },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.panel);
       return d && std::abs(d->color.a - 0.5f) < 1e-6f;
     }},
    {"Alignment",
     // The label's line moves from the rectangle's left edge (340) to its right one (540).
     [](Controls& c) { c.label->alignment = TextAnchor::UpperRight; },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.label);
       return d && d->count > 0 && l.glyphRuns[d->first].topLeft.x > 440.0f;
     }},
    {"MaskHole",
     [](Controls& c) { c.mask->SetRectangleWithHole({-200, -100, 400, 200}, {0, -50, 100, 100}); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.mask);
       // The hole's first corner, now straight above the canvas centre.
       return d && d->count == 8 && std::abs(l.meshVertices[d->first + 4].x - 640.0f) < 1e-3f;
     }},
    {"Text",
     [](Controls& c) { c.label->SetText("飞剑"); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.label);
       return d && d->count > 0 && l.TextOf(l.glyphRuns[d->first]) == "飞剑";
     }},
    {"Sprite",
     [](Controls& c) { c.icon->SetSprite("gem"); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.icon);
       // The gem is a quarter of the texture across.
       return d && d->texture && std::abs(d->uv[1].x - d->uv[0].x) > 0.0f && std::abs(d->uv[1].x - d->uv[0].x) < 0.5f;
     }},
    {"Colour",
     [](Controls& c) { c.panel->color = {1, 0, 0, 1}; },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.panel);
       return d && d->color == Color(1, 0, 0, 1);
     }},
    {"Active",
     [](Controls& c) { c.panel->gameObject()->SetActive(false); },
     [](const DrawList& l, const Controls& c) { return ItemOf(l, c.panel) == nullptr; }},
    {"Layout",
     // A wider label pushes the icon along the row.
     [](Controls& c) { c.label->rectTransform()->SetSizeDelta({400, 50}); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.icon);
       return d && d->pos[0].x > 640.0f - 300.0f + 400.0f - 1.0f;
     }},
    {"Parent",
     [](Controls& c) { c.panel->gameObject()->SetParent(c.other, false); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.panel);
       return d && d->pos[0].y < 360.0f - 150.0f;
     }},
    {"Transform",
     [](Controls& c) { c.row->transform()->SetLocalScale({2, 2, 2}); },
     [](const DrawList& l, const Controls& c) {
       const DrawItem* d = ItemOf(l, c.panel);
       return d && std::abs(d->pos[1].x - d->pos[0].x) > 150.0f;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawnFrame, ::testing::Combine(::testing::ValuesIn(kChangeCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_RaycastBetween" : "");
                         });

using FrameDrawing = uitest::UiTest;

TEST_F(FrameDrawing, AnUnchangedFrameWalksNoCanvas) {
  Text* label = Node("Label", root, {0, 100}, {200, 40})->AddComponent<Text>();
  label->SetText("修仙");
  MakeButton("Btn", root, {0, 0}, nullptr);
  GameObject* second = GameObject::Create("Second", nullptr, true);
  second->AddComponent<Canvas>()->sortOrder = 1;
  Panel("Over", second, {300, 0}, {50, 50});
  eng.Frame();
  const DrawList first = ui->drawList();
  ui->Raycast(At({0, 0}));
  const uint64_t draws = ui->canvasDrawWalks(), hits = ui->canvasHitWalks();
  for (int i = 0; i < 3; ++i) {
    eng.Frame();
    EXPECT_TRUE(ui->drawList() == first);
    ui->Raycast(At({0, 0}));
    ui->Raycast(At({300, 0}));
  }
  EXPECT_EQ(ui->canvasDrawWalks(), draws);
  EXPECT_EQ(ui->canvasHitWalks(), hits);
  // Writing a field back to the value it held is no change either.
  label->color = {1, 0, 0, 1};
  label->color = {1, 1, 1, 1};
  eng.Frame();
  EXPECT_TRUE(ui->drawList() == first);
  EXPECT_EQ(ui->canvasDrawWalks(), draws);
}

TEST_F(FrameDrawing, SpritesRegisteredLaterShowInTheNextDrawnFrame) {
  Image* icon = Panel("Icon", root, {0, 0}, {50, 50});
  icon->SetSprite("coin");
  eng.Frame();
  ASSERT_NE(ItemOf(ui->drawList(), icon), nullptr);
  EXPECT_EQ(ItemOf(ui->drawList(), icon)->texture, nullptr);
  auto pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
  eng.Get<SpriteRegistry>()->Add("coin", MakeTexture(16, 16, pixels), Rect{0, 0, 16, 16});
  eng.Frame();
  ASSERT_NE(ItemOf(ui->drawList(), icon), nullptr);
  EXPECT_NE(ItemOf(ui->drawList(), icon)->texture, nullptr);
}

TEST_F(FrameDrawing, BuildsTheDrawListOnlyForFramesThatAreDrawn) {
  Panel("Panel", root, {0, 0}, {100, 100});
  GameObject* marked = GameObject::Create("Marker", nullptr, true);
  marked->AddComponent<VisualMarker>()->shape = VisualMarker::Shape::Circle;
  const uint64_t before = ui->drawListBuilds();
  for (int i = 0; i < 10; ++i) eng.Frame();
  EXPECT_EQ(ui->drawListBuilds(), before) << "frames nobody draws build nothing";
  // A drawn frame builds once, however often it is asked for.
  EXPECT_FALSE(ui->drawList().shapes.empty());
  EXPECT_EQ(ui->drawList().size(), 1u);
  EXPECT_EQ(ui->drawListBuilds(), before + 1);
  eng.Frame();
  ui->drawList();
  EXPECT_EQ(ui->drawListBuilds(), before + 2);
}

TEST_F(FrameDrawing, RaycastsBetweenUndrawnFramesSeeTheCurrentPlacement) {
  int clicks = 0;
  Button* b = MakeButton("Btn", root, {0, 0}, &clicks);
  eng.Frame();
  EXPECT_EQ(ui->Raycast(At({0, 0})), b->gameObject());
  b->gameObject()->rectTransform()->SetAnchoredPosition({0, 300});
  eng.Frame();
  EXPECT_EQ(ui->Raycast(At({0, 0})), nullptr);
  EXPECT_EQ(ui->Raycast(At({0, 300})), b->gameObject());
  // A raycast builds the hits, not the draw list; the drawn frame after it shows the same place.
  const uint64_t builds = ui->drawListBuilds();
  ui->Raycast(At({0, 300}));
  EXPECT_EQ(ui->drawListBuilds(), builds);
  const DrawItem* d = ItemOf(ui->drawList(), b->gameObject()->GetComponent<Image>());
  ASSERT_NE(d, nullptr);
  EXPECT_NEAR(d->pos[0].y, 360.0f + 300.0f - 40.0f, 1e-3f);
}

}  // namespace
