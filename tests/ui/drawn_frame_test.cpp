// Only a drawn frame builds the draw list: a frame that nobody draws walks no canvas and builds no
// world shapes, and every kind of change to a control made since shows in the next drawn frame.
#include <functional>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/VisualMarker.h"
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

// A label, an icon with a sprite and a plain panel in a row laid out by a horizontal layout.
struct Controls {
  Text* label;
  Image* icon;
  Image* panel;
  GameObject* row;
  GameObject* other;  // a second parent, beside the row
};

struct ChangeCase {
  const char* name;
  std::function<void(Controls&)> change;
  // Whether the frame's draw list shows the change.
  std::function<bool(const DrawList&, const Controls&)> shows;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DrawnFrame : public uitest::UiTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  Controls Build() {
    auto pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
    eng.Get<SpriteRegistry>()->Add("coin", MakeTexture(16, 16, pixels), Rect{0, 0, 16, 16});
    eng.Get<SpriteRegistry>()->Add("gem", MakeTexture(16, 16, pixels), Rect{0, 0, 4, 4});
    Controls c{};
    c.row = Node("Row", root, {0, 0}, {600, 100});
    c.row->AddComponent<HorizontalLayoutGroup>();
    c.label = Node("Label", c.row, {0, 0}, {200, 50})->AddComponent<Text>();
    c.label->SetText("修仙");
    c.icon = Panel("Icon", c.row, {0, 0}, {50, 50});
    c.icon->SetSprite("coin");
    c.panel = Panel("Panel", c.row, {0, 0}, {80, 80}, {0, 1, 0, 1});
    c.other = Node("Other", root, {0, -200}, {100, 100});
    return c;
  }
};

TEST_P(DrawnFrame, ShowsEachChangeInTheNextDrawnFrame) {
  Controls c = Build();
  eng.Frame();
  const DrawList& first = ui->drawList();
  ASSERT_NE(ItemOf(first, c.label), nullptr);
  ASSERT_NE(ItemOf(first, c.icon), nullptr);
  ASSERT_NE(ItemOf(first, c.panel), nullptr);
  ASSERT_FALSE(GetParam().shows(first, c)) << "the change is not there before it is made";
  // Frames that nobody draws between the change and the drawn frame.
  GetParam().change(c);
  eng.Frame();
  eng.Frame();
  EXPECT_TRUE(GetParam().shows(ui->drawList(), c));
}

const ChangeCase kChangeCases[] = {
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

INSTANTIATE_TEST_SUITE_P(Cases, DrawnFrame, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FrameDrawing = uitest::UiTest;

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
