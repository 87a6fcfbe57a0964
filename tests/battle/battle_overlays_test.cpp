// The boss banner, the low-life warning, the power-up effect and the battle's loading screen on
// their shipped templates, opened through the view manager as the coordinator and the launcher
// open them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Views/AddPowerEffectView.h"
#include "battle/Views/BossPlayEffectView.h"
#include "battle/Views/HealthWarningView.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Views/LoadingView.h"
#include "ViewsWorld.h"

namespace {

using Game::Scripts::Game::EventArgs::GameAssetLoadCompleteEventArgs;
using Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs;
using Game::Scripts::Game::EventArgs::HpWarningEventArgs;
using Game::Scripts::Game::UIViews::BossPlayEffect::BossPlayEffectView;
using Game::Scripts::Game::UIViews::HealthWarning::HealthWarningView;
using viewstest::UIRootLayer;
namespace Events = Framework::Events;

class OverlaysTest : public viewstest::ViewsWorldTest {};

// ---- boss banner ----

TEST_F(OverlaysTest, TheBossBannerWarnsFlashesEveryNineTenthsOfASecondAndClosesAfterTwo) {
  Show(UIRootLayer::Game, "BossPlayEffect", "game");
  auto* view = View<BossPlayEffectView>("BossPlayEffect");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Plays("assets/game/audio/bosswarning"), 1u);
  ASSERT_NE(view->_effectSystem.get(), nullptr) << "the effect is placed under its node";
  EXPECT_EQ(view->_effectTx->parent(), view->m_effectGo.get());
  EXPECT_TRUE(view->_effectSystem->isPlaying());
  const float opaque = view->_defaultColor.a;
  ASSERT_GT(opaque, 0.5f);

  // Fade out 0.4 s, hold 0.1 s, back in 0.4 s, again.
  const struct {
    double at;
    float alpha;
  } flash[] = {{0.45, 0.0f}, {0.88, opaque}, {1.35, 0.0f}, {1.78, opaque}};
  double now = 0;
  for (const auto& f : flash) {
    Seconds(f.at - now);
    now = f.at;
    EXPECT_NEAR(view->_effectImg->GetColor().a, f.alpha, 0.06f) << "at " << f.at << " s";
  }
  EXPECT_TRUE(IsOpen("BossPlayEffect"));
  Seconds(0.3);  // 2.08 s
  EXPECT_FALSE(IsOpen("BossPlayEffect"));
  EXPECT_FALSE(view->flashing());
  EXPECT_FALSE(view->_effectSystem->isPlaying());
  EXPECT_FALSE(view->_effectTx->activeSelf());
}

// A second boss while the banner shows: the sound and effect again (the same effect object), and
// a full two seconds from the second showing.
TEST_F(OverlaysTest, ABannerShownAgainRestartsWithTheSameEffectAndItsOwnTwoSeconds) {
  Show(UIRootLayer::Game, "BossPlayEffect", "game");
  auto* view = View<BossPlayEffectView>("BossPlayEffect");
  ASSERT_NE(view, nullptr);
  engine::GameObject* effect = view->_effectTx.get();
  Seconds(1.5);
  Show(UIRootLayer::Game, "BossPlayEffect", "game");
  EXPECT_EQ(Plays("assets/game/audio/bosswarning"), 2u);
  EXPECT_EQ(view->_effectTx.get(), effect);
  EXPECT_EQ(view->m_effectGo->childCount(), 1u);
  EXPECT_NEAR(view->_effectImg->GetColor().a, view->_defaultColor.a, 0.06f) << "the flash starts over";
  Seconds(1.0);
  EXPECT_TRUE(IsOpen("BossPlayEffect")) << "2.5 s after the first showing";
  Seconds(1.1);
  EXPECT_FALSE(IsOpen("BossPlayEffect"));

  Show(UIRootLayer::Game, "BossPlayEffect", "game");  // after a close: shown and played again
  EXPECT_TRUE(view->_effectTx->activeSelf());
  EXPECT_TRUE(view->_effectSystem->isPlaying());
  EXPECT_EQ(view->m_effectGo->childCount(), 1u);
}

// ---- low-life warning ----

TEST_F(OverlaysTest, TheWarningPicksItsVignetteAndPaceFromTheExactLifeRatio) {
  Show(UIRootLayer::Game, "HealthWarning", "game");
  auto* view = View<HealthWarningView>("HealthWarning");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->bg->sprite(), view->xue1) << "the template's vignette at first";
  const struct {
    int current, total;
    const char* sprite;  // null: unchanged
    float speed;
  } cases[] = {
      {1, 10, "xue1", 1.0f}, {10, 100, "xue1", 1.0f}, {6, 100, "xue1", 1.0f}, {1, 20, "xue2", 0.5f},
      {5, 100, "xue2", 0.5f}, {0, 100, "xue2", 0.5f}, {2, 10, nullptr, 0},  {11, 100, nullptr, 0},
      {100, 100, nullptr, 0}, {0, 0, nullptr, 0},     {5, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
    view->bg->SetSprite("before");
    view->speed = 0.75f;
    Bus()->DispatchEvent(Events::OnLeadHpWarning, std::make_shared<HpWarningEventArgs>(c.current, c.total));
    engine->Step(1);
    EXPECT_EQ(view->bg->sprite(), c.sprite ? std::string(c.sprite) : "before");
    EXPECT_EQ(view->speed, c.sprite ? c.speed : 0.75f);
  }
}

// One pulse is 2 x speed seconds: out to transparent black, in to white; a new speed takes over
// at the next half.
TEST_F(OverlaysTest, TheVignettePulsesAtItsSpeedAndANewSpeedTakesOverAtTheNextHalf) {
  Show(UIRootLayer::Game, "HealthWarning", "game");
  auto* view = View<HealthWarningView>("HealthWarning");
  ASSERT_NE(view, nullptr);
  auto colour = [&] { return view->bg->GetColor(); };
  Seconds(0.9);
  EXPECT_LT(colour().a, 0.05f) << "out to transparent black";
  EXPECT_LT(colour().r, 0.05f);
  Seconds(0.5);
  EXPECT_GT(colour().a, 0.3f);
  EXPECT_LT(colour().a, 0.9f);
  Bus()->DispatchEvent(Events::OnLeadHpWarning, std::make_shared<HpWarningEventArgs>(1, 50));
  Seconds(0.5);
  EXPECT_GT(colour().a, 0.95f) << "this half keeps its second, back in to white";
  EXPECT_GT(colour().r, 0.95f);
  Seconds(0.5);
  EXPECT_LT(colour().a, 0.1f) << "the next half takes half a second";
}

// Reports reach the warning only while it shows; the lead's death or revival closes it and stops
// the pulse, and the next showing pulses again.
TEST_F(OverlaysTest, TheWarningListensWhileShownAndClosesOnTheLeadsDeathOrRevival) {
  for (const char* end : {"OnLeadDead", "OnLeadRebirth"}) {
    SCOPED_TRACE(end);
    Show(UIRootLayer::Game, "HealthWarning", "game");
    auto* view = View<HealthWarningView>("HealthWarning");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->pulsing());
    if (std::string(end) == "OnLeadDead")
      Bus()->DispatchEvent(Events::OnLeadDead, std::string("42"));
    else
      Bus()->DispatchEvent(Events::OnLeadRebirth);
    engine->Step(2);
    EXPECT_FALSE(IsOpen("HealthWarning"));
    EXPECT_FALSE(view->pulsing());
    view->bg->SetSprite("before");
    Bus()->DispatchEvent(Events::OnLeadHpWarning, std::make_shared<HpWarningEventArgs>(1, 100));
    engine->Step(1);
    EXPECT_EQ(view->bg->sprite(), "before") << "not heard while closed";
  }
}

// The coordinator shows the warning at every low-life report: shown again and again it listens
// once, so the lead's death closes it once, and once closed it listens to nothing.
TEST_F(OverlaysTest, AWarningShownAgainAndAgainListensOnceAndClosesOnce) {
  struct Closes : Framework::Common::ListenerOwner {
    explicit Closes(Framework::Manager::EventManager* bus) {
      bus->AddListener(Events::Lobby_CloseDialog, this, "close", [this](const Framework::Manager::CloseViewEventArgs& e) {
        count += e.UIName == "HealthWarning";
      });
    }
    int count = 0;
  } closes(Bus());
  const size_t deaths = Bus()->ListenerCount(Events::OnLeadDead);
  const size_t reports = Bus()->ListenerCount(Events::OnLeadHpWarning);
  for (int i = 0; i < 4; ++i) {
    Show(UIRootLayer::Game, "HealthWarning", "game");
    engine->Step(1);
  }
  EXPECT_EQ(Bus()->ListenerCount(Events::OnLeadDead), deaths + 1);
  EXPECT_EQ(Bus()->ListenerCount(Events::OnLeadHpWarning), reports + 1);
  Bus()->DispatchEvent(Events::OnLeadDead, std::string("42"));
  engine->Step(2);
  EXPECT_EQ(closes.count, 1);
  EXPECT_FALSE(IsOpen("HealthWarning"));
  EXPECT_EQ(Bus()->ListenerCount(Events::OnLeadDead), deaths);
  EXPECT_EQ(Bus()->ListenerCount(Events::OnLeadHpWarning), reports);
}

// ---- power-up effect ----

class PowerUpTest : public viewstest::ViewsWorldTest {
 protected:
  AddPowerEffectView* Celebrate(int gain) {
    coordinator.addPower = gain;
    Show(UIRootLayer::Game, "AddPowerEffect", "main");
    return View<AddPowerEffectView>("AddPowerEffect");
  }
  int Shown(AddPowerEffectView* view) { return std::stoi(view->m_powerTxt->text()); }
};

// A gain counts up over 0.6 s, from 0 or from its last hundred; the banner fades in 0.2 s; then
// the top bar is told and the view closes. The particles run for the first half second.
TEST_F(PowerUpTest, AGainCountsUpToItselfThenTheBannerFadesAndTheTopBarIsTold) {
  const struct {
    int gain, from;
  } cases[] = {{80, 0}, {100, 0}, {101, 1}, {2500, 2400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    delivered.clear();
    AddPowerEffectView* view = Celebrate(c.gain);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->_isShow);
    ASSERT_NE(view->_system.get(), nullptr);
    EXPECT_TRUE(view->_system->isPlaying());
    EXPECT_NEAR(view->m_bg->GetColor().a, 1.0f, 0.01f);
    engine->Step(1);
    EXPECT_GE(Shown(view), c.from);
    EXPECT_LT(Shown(view), c.from + (c.gain - c.from) / 2 + 1) << "counting starts at the bottom";
    Seconds(0.5);
    EXPECT_FALSE(view->_system->isPlaying());
    EXPECT_FALSE(view->_system->gameObject()->activeSelf());
    Seconds(0.15);
    EXPECT_EQ(Shown(view), c.gain);
    EXPECT_EQ(CountOf("Player_AddPower"), 0u);
    EXPECT_TRUE(IsOpen("AddPowerEffect"));
    Seconds(0.2);
    EXPECT_NEAR(view->m_bg->GetColor().a, 0.0f, 0.01f);
    EXPECT_EQ(CountOf("Player_AddPower"), 1u);
    EXPECT_FALSE(view->_isShow);
    EXPECT_FALSE(IsOpen("AddPowerEffect"));
  }
}

// A second rise during a celebration: the first is reported at once, only the second counts to
// its end and is reported when it does; one particle instance serves every celebration.
TEST_F(PowerUpTest, ASecondRiseReportsTheFirstAtOnceAndCountsOnlyItself) {
  AddPowerEffectView* view = Celebrate(80);
  ASSERT_NE(view, nullptr);
  engine::GameObject* burst = view->_cgtxGO.get();
  ASSERT_NE(burst, nullptr);
  Seconds(0.3);
  Celebrate(300);
  EXPECT_EQ(CountOf("Player_AddPower"), 1u);
  EXPECT_EQ(view->_cgtxGO.get(), burst);
  EXPECT_TRUE(view->_system->isPlaying());
  Seconds(0.4);
  EXPECT_TRUE(view->_system->isPlaying()) << "the first celebration's stop was replaced";
  Seconds(0.5);
  EXPECT_EQ(Shown(view), 300);
  EXPECT_EQ(CountOf("Player_AddPower"), 2u);
  EXPECT_FALSE(IsOpen("AddPowerEffect"));

  Celebrate(5);
  EXPECT_EQ(view->_cgtxGO.get(), burst);
  EXPECT_TRUE(view->_system->gameObject()->activeSelf());
  EXPECT_TRUE(view->_system->isPlaying());
  Seconds(1.0);
  EXPECT_EQ(Shown(view), 5);
  EXPECT_EQ(CountOf("Player_AddPower"), 3u);
}

// ---- loading screen ----

// The battle's loading screen is the start-up's "LoadDialog": each showing starts empty, the bar
// follows the progress while it shows, and the load's end closes it (a second close changes
// nothing).
TEST_F(OverlaysTest, TheLoadingScreenFillsWithTheBattlesProgressAndClosesWhenItsAssetsAreIn) {
  auto progress = [this](int loaded, int total) {
    Bus()->DispatchEvent(Events::OnGameLoadingProgress, std::make_shared<GameAssetLoadingProgressEventArgs>(loaded, total));
    engine->Step(1);
  };
  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle);
    Show(UIRootLayer::Load, "LoadDialog", "main");
    auto* view = View<LoadingView>("LoadDialog");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->loadAnimate->fillAmount(), 0.0f);
    const struct {
      int loaded, total;
      float fill;
    } steps[] = {{0, 12, 0.0f}, {3, 12, 0.25f}, {11, 12, 11.0f / 12.0f}, {12, 12, 1.0f}};
    for (const auto& s : steps) {
      progress(s.loaded, s.total);
      EXPECT_FLOAT_EQ(view->loadAnimate->fillAmount(), s.fill) << s.loaded << "/" << s.total;
    }
    Bus()->DispatchEvent(Events::OnGameAssetLoadComplete, std::make_shared<GameAssetLoadCompleteEventArgs>());
    engine->Step(2);
    EXPECT_FALSE(IsOpen("LoadDialog"));
    Close(UIRootLayer::Load, "LoadDialog");  // the launcher closes it too
    EXPECT_FALSE(IsOpen("LoadDialog"));
    progress(6, 12);
    EXPECT_FLOAT_EQ(view->loadAnimate->fillAmount(), 1.0f) << "not heard while closed";
  }
}

}  // namespace
