// The opening's three parts: the comic strips' advances (by press and every 3 s), their reveals,
// slide-out and hand-over, the statistics caps, the start press of the first part and the end of
// each part.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "data/Entity/PlacementLastUIEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "lobby/Tutorial/PianTouItem.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "LobbyWorld.h"

using engine::GameObject;
using nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

json Rect(double x = 0, double y = 0, double w = 720, double h = 1280) {
  return {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {x, y}}, {"size", {w, h}}};
}

// A strip of `panels` plain panels (faded in 0.3 s), named `name`, of the strip class `kind`.
json Strip(const std::string& name, const std::string& kind, int panels) {
  json children = json::array();
  for (int k = 0; k < panels; ++k)
    children.push_back({{"name", "Panel" + std::to_string(k)},
                        {"layer", "UI"},
                        {"rect", Rect(0, 0, 200, 200)},
                        {"components", {{{"type", "Image"}, {"color", "#FFFFFF00"}}}}});
  return {{"name", name},
          {"layer", "UI"},
          {"rect", Rect()},
          {"components", {{{"type", "Image"}, {"color", "#00000000"}}, {{"type", "Button"}}, {{"type", kind}, {"upBtn", name}}}},
          {"children", children}};
}

// Each part's view, its strip class and its fields.
struct Part {
  const char* view;
  const char* kind;
  const char* firstField;
  const char* secondField;
  const char* closing;  // the closing strip's object name
};
const Part kParts[] = {
    {"PianTouView", "PianTouItem", "piantouItem1", "piantouItem6", "pinatouItem6"},
    {"PianTou2View", "PianTou2Item", "piantouItem2", "piantouItem3", "pinatouItem3"},
    {"PianTou3View", "PianTou3Item", "piantouItem4", "piantouItem5", "pinatouItem5"},
};

class OpeningTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    LoadPlayer(10001);
    for (const char* f : {"main/ui/ShouShiTipView.prefab", "main/ui/PianTouView.prefab", "main/vfx/fx_yindaobtn.prefab"}) CopyShipped(f);
  }
  // A new engine on the same assets: a fresh player at the first level.
  void Restart() {
    FreshWorld();
    delivered.clear();
    Furnish();
    LoadPlayer(10001);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

  // A view of the part with a first strip of `first` panels and a closing strip of `second`.
  PianTouViewBase* View(const Part& part, int first, int second) {
    json comp = {{"type", part.view}, {"xuhuaBg", "Veil"}, {part.firstField, "First"}, {part.secondField, part.closing}};
    json children = {Strip(part.closing, part.kind, second), Strip("First", part.kind, first),
                     {{"name", "Veil"}, {"layer", "UI"}, {"rect", Rect()}, {"components", {{{"type", "Image"}, {"color", "#000000FF"}}, {{"type", "Button"}}}}}};
    if (std::string(part.view) == "PianTouView") {
      comp["xuhuanBtn"] = "Veil";
      comp["text"] = "Line";
      children.push_back({{"name", "Line"}, {"layer", "UI"}, {"rect", Rect(0, 100, 500, 60)}, {"components", {{{"type", "Text"}, {"text", ""}}}}});
    }
    json doc = {{"name", part.view}, {"layer", "UI"}, {"rect", Rect()}, {"components", {comp}}, {"children", children}};
    auto made = engine::Templates::Instantiate(std::make_shared<const json>(doc), part.view, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    auto* view = made.root->GetComponent<PianTouViewBase>();
    Frames(1);
    return view;
  }
  // Shows the view as the view manager does and, for the first part, waits out the line and
  // presses the start.
  void Open(PianTouViewBase* view) {
    view->Init();
    view->SubscribeEvents();
    view->Show();
    if (auto* first = dynamic_cast<PianTouView*>(view)) {
      Seconds(PianTouView::kVeilSeconds + PianTouView::kTypingSeconds + 0.1f);
      first->StartPianTou();
    } else {
      Seconds(PianTou2View::kVeilSeconds + 2 * kFrame);
    }
  }
  PianTouStrip* StripNamed(PianTouViewBase* view, const std::string& name) {
    return view->gameObject()->Find(name)->GetComponent<PianTouStrip>();
  }
  int ManHua() { return Framework::DataSource::LobbyDS::Instance()->lastUIEntity()->ManHuaUI; }
  // A tap through the pointer path, as a finger.
  void Tap(GameObject* o) {
    auto* ui = engine::UiSystem::Find();
    ui->Prepare();
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::PointerDown;
    e.position = engine::ui::ScreenCenter(o->rectTransform());
    e.pointerId = 1000;
    ui->HandleEvent(e);
    e.type = engine::InputEvent::Type::PointerUp;
    ui->HandleEvent(e);
  }
  ShouShiTip* Overlay() {
    auto made = engine::Templates::InstantiatePath("assets/main/ui/ShouShiTipView", canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    Frames(1);
    return ShouShiTip::Instance();
  }
};

TEST_F(OpeningTest, AStripLeftAloneRevealsEveryThreeSecondsThenSlidesOutAndHandsOver) {
  const Part& part = kParts[1];
  struct Case {
    int panels;
    std::vector<float> reveals;  // seconds after the start of the strip
    float handOver;              // the second strip's first panel
    int manHua;                  // statistics once the first strip is done: its slide-out counts as a page, up to the cap
  } cases[] = {
      {0, {}, 0.5f, 1},
      {3, {0, 3, 6}, 9.5f, 4},
      {11, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, 33.5f, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panels);
    Restart();
    auto* view = View(part, c.panels, 2);
    PianTouStrip* first = StripNamed(view, "First");
    PianTouStrip* second = StripNamed(view, part.closing);
    view->Init();
    Seconds(PianTou2View::kVeilSeconds);
    // From here on, frame by frame: when each panel comes.
    std::vector<float> seen;
    float handOver = -1;
    int lastShown = -1;
    int manHuaDone = -1;
    for (int f = 0; f < static_cast<int>((c.handOver + 1) * 60) && handOver < 0; ++f) {
      engine->Frame();
      const float t = (f + 1) * kFrame - kFrame;
      if (first->shown() != lastShown && first->shown() < c.panels) seen.push_back(t);
      lastShown = first->shown();
      if (second->shown() == 0) {
        handOver = t;
        EXPECT_EQ(ManHua(), 1) << "the second strip counts again from its first panel";
      } else if (first->shown() == c.panels) {
        if (manHuaDone < 0) manHuaDone = ManHua();
      }
    }
    ASSERT_EQ(seen.size(), c.reveals.size());
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], c.reveals[k], 2 * kFrame) << "panel " << k;
    EXPECT_NEAR(handOver, c.handOver, 3 * kFrame);
    EXPECT_EQ(manHuaDone, c.manHua);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().x, PianTouViewBase::kSlideOutX);
    // The first strip's timer goes on, ignored: it never advances again.
    Seconds(4);
    EXPECT_EQ(first->shown(), c.panels);
  }
}

TEST_F(OpeningTest, EachKindCapsItsStatisticsAndARevealWaitsForItsLastTween) {
  struct Case {
    const char* kind;
    int cap;
  } cases[] = {{"PianTouItem", 10}, {"PianTou2Item", 11}, {"PianTou3Item", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    json doc = Strip("Alone", c.kind, 12);
    doc["components"][2]["upBtn"] = ".";  // the strip is the template's root
    auto made = engine::Templates::Instantiate(std::make_shared<const json>(doc), "Alone", canvasRoot.get());
    ASSERT_TRUE(made.error.empty()) << made.error;
    auto* strip = made.root->GetComponent<PianTouStrip>();
    Frames(1);
    std::vector<int> counts;
    for (int k = 0; k < 12; ++k) {
      strip->UpBtn();
      counts.push_back(ManHua());
      Seconds(PianTouStrip::kPlainFade + 2 * kFrame);
    }
    EXPECT_EQ(counts.front(), 1);
    EXPECT_EQ(counts[static_cast<size_t>(c.cap) - 1], c.cap);
    EXPECT_EQ(counts.back(), c.cap) << "later panels leave the count at the cap";
    EXPECT_EQ(strip->shown(), 11);
    engine::Destroy(made.root);
    Frames(1);
  }
}

TEST_F(OpeningTest, APressDuringARevealIsDroppedAndAnAcceptedOneRestartsTheWait) {
  auto* view = View(kParts[2], 4, 1);
  PianTouStrip* first = StripNamed(view, "First");
  Open(view);
  ASSERT_EQ(first->shown(), 0);
  EXPECT_FALSE(first->ready()) << "the first panel is being revealed";
  Frames(3);
  Tap(first->gameObject());
  EXPECT_EQ(first->shown(), 0) << "dropped";
  EXPECT_EQ(first->secondsLeft(), PianTouStrip::kAdvanceSeconds);
  Seconds(1.0f);
  ASSERT_TRUE(first->ready());
  Tap(first->gameObject());
  EXPECT_EQ(first->shown(), 1) << "taken once the reveal has ended";
  // The next automatic advance comes a whole wait after the press, not at 3 s.
  Seconds(2.0f);
  EXPECT_EQ(first->shown(), 1);
  Seconds(1.2f);
  EXPECT_EQ(first->shown(), 2);
}

TEST_F(OpeningTest, NamedPanelsRevealWithTheirMotionsAndAreReadyWhenTheLastEnds) {
  CopyShipped("main/ui/PianTou2View.prefab");
  CopyShipped("main/ui/PianTou3View.prefab");
  struct Case {
    const char* view;
    const char* path;   // the moving child
    float ready;        // seconds until the strip takes a press again
    engine::Vector3 scale;
    float x;            // local x at the end, NAN when it does not move
  } cases[] = {
      {"PianTou2View", "pinatouItem3/Image_d3_2/Image", 1.0f, {1, 1, 1}, NAN},
      {"PianTou2View", "piantouItem2/Image_d2_2/Image", 0.5f, {1, 1, 1}, 540},
      {"PianTou3View", "pinatouItem5/Image_d5_2/Image2", 1.5f, {1, 1, 1}, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto made = engine::Templates::InstantiatePath(std::string("assets/main/ui/") + c.view, canvasRoot.get());
    ASSERT_TRUE(made.error.empty()) << made.error;
    Frames(1);
    GameObject* child = made.root->Find(c.path);
    ASSERT_NE(child, nullptr);
    auto* strip = child->parent()->parent()->GetComponent<PianTouStrip>();
    auto* panel = child->parent()->GetComponent<engine::Image>();
    // Reveal the panel: advance the strip up to it.
    while (strip->shown() + 1 < static_cast<int>(child->parent()->GetSiblingIndex())) {
      strip->UpBtn();
      Seconds(2.0f);
    }
    strip->UpBtn();
    Seconds(c.ready - 0.1f);
    EXPECT_FALSE(strip->ready()) << "still revealing";
    Seconds(0.2f);
    EXPECT_TRUE(strip->ready());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f);
    EXPECT_NEAR(child->transform()->localScale().x, c.scale.x, 1e-3f);
    if (!std::isnan(c.x)) {
      EXPECT_NEAR(child->transform()->localPosition().x, c.x, 1e-3f);
    }
    engine::Destroy(made.root);
    Frames(1);
  }
}

TEST_F(OpeningTest, EachPartEndsOnItsClosingStripOnce) {
  struct Case {
    const Part* part;
    int stepBefore, stepAfter;
    std::vector<std::string> sent;  // in order, among the hand-over events
  } cases[] = {
      {&kParts[0], 0, 2, {R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"PianTouView"})", R"(OnStartGame {"Mode":0,"LevelId":10001})"}},
      {&kParts[1], 8, 8, {R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"PianTou2View"})", "YinDao null"}},
      {&kParts[2], 12, 12, {R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"PianTou3View"})", "GetNewFuction null"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part->view);
    Restart();
    Player()->YinDaoNum = c.stepBefore;
    Player()->leveId = 10001;
    Player()->needVitality = 5;
    Player()->coinPower = 20;
    auto* view = View(*c.part, 1, 1);
    Open(view);
    delivered.clear();
    // One panel each: the first strip slides out at 3 s, the closing strip's panel shows at
    // 3.5 s and its last advance comes 3 s later.
    Seconds(3.5f + 3.0f + 0.1f);
    Drain();
    EXPECT_EQ(Player()->YinDaoNum, c.stepAfter);
    std::vector<std::string> sent;
    for (const auto& d : delivered)
      if (d.rfind("Lobby_CloseDialog", 0) == 0 || d.rfind("OnStartGame", 0) == 0 || d.rfind("YinDao", 0) == 0 ||
          d.rfind("GetNewFuction", 0) == 0)
        sent.push_back(d);
    EXPECT_EQ(sent, c.sent);
    // The timers go on and presses come: nothing ends twice.
    delivered.clear();
    Tap(view->gameObject()->Find(c.part->closing));
    Seconds(6.5f);
    Drain();
    EXPECT_EQ(CountOf("Lobby_CloseDialog") + CountOf("OnStartGame") + CountOf("YinDao") + CountOf("GetNewFuction"), 0u);
  }
}

TEST_F(OpeningTest, TheOpeningsBattleStartsWhateverTheStaminaAndChargesOnlyWhatIsCovered) {
  struct Case {
    int stamina;
    int after;
  } cases[] = {{0, 0}, {4, 4}, {5, 0}, {12, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamina);
    Restart();
    Player()->leveId = 10001;
    Player()->needVitality = 5;
    Player()->coinPower = c.stamina;
    auto* view = View(kParts[0], 0, 0);
    Open(view);  // both strips empty: the start press ends the part at 0.5 s
    Seconds(0.6f);
    Drain();
    EXPECT_EQ(Delivered("OnStartGame"), std::vector<std::string>{R"(OnStartGame {"Mode":0,"LevelId":10001})"});
    EXPECT_EQ(CountOf("Lobby_SystemTips"), 0u) << "no refusal";
    EXPECT_EQ(Player()->coinPower, c.after);
    EXPECT_EQ(Player()->YinDaoNum, 2);
  }
}

TEST_F(OpeningTest, TheStartPressWaitsForTheLinePointsTheHandAndActsOnce) {
  auto* tip = Overlay();
  ASSERT_NE(tip, nullptr);
  auto made = engine::Templates::InstantiatePath("assets/main/ui/PianTouView", canvasRoot.get());
  ASSERT_TRUE(made.error.empty()) << made.error;
  Frames(1);
  auto* view = made.root->GetComponent<PianTouView>();
  auto* first = view->piantouItem1->GetComponent<PianTouStrip>();
  view->Init();
  view->SubscribeEvents();
  view->Show();
  Seconds(1.5f);
  Tap(view->xuhuanBtn->gameObject());
  EXPECT_FALSE(view->started()) << "the press is off while the line is typed";
  EXPECT_EQ(view->text->text().empty(), false) << "typing has begun";
  EXPECT_FALSE(tip->shouShi->gameObject()->activeSelf());
  Seconds(1.1f);
  EXPECT_EQ(view->text->text(), PianTouView::kLine);
  ASSERT_TRUE(tip->shouShi->gameObject()->activeSelf()) << "the hand beside the line";
  EXPECT_EQ(tip->copy(), nullptr) << "no target, no copy";
  EXPECT_FALSE(tip->zheZhao->activeSelf());
  Seconds(ShouShiTip::kHandTravel);
  const engine::Vector3 hand = tip->shouShi->gameObject()->transform()->localPosition();
  const engine::Vector3 line = view->text->gameObject()->transform()->localPosition();
  EXPECT_NEAR(hand.x, line.x + 320, 0.5f);
  EXPECT_NEAR(hand.y, line.y - 200, 0.5f);
  Tap(view->xuhuanBtn->gameObject());
  ASSERT_TRUE(view->started());
  EXPECT_FALSE(tip->shouShi->gameObject()->activeSelf()) << "the pointer goes";
  EXPECT_FALSE(view->xuhuaBg->gameObject()->activeSelf());
  EXPECT_EQ(first->shown(), 0);
  // A second press finds nothing to press, and a direct second start starts no second timer.
  view->StartPianTou();
  Seconds(2.8f);
  EXPECT_EQ(first->shown(), 0) << "one timer: the next panel comes at 3 s, not sooner";
  Seconds(0.3f);
  EXPECT_EQ(first->shown(), 1);
}

}  // namespace
