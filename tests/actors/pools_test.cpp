// The battle's effect, life-bar and damage-number pools.
#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/BattlePools.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "framework/Manager/UIManager.h"
#include "tests/actors/ActorFixture.h"

namespace actest {
namespace {

using namespace Game::Scripts::Game;
using Manager::GameSceneHPDataManager;
using Manager::GameSceneHurtDataManager;
using Manager::GameSceneVFXDataManager;

// The number's six texts and the bar's parts, laid out as the shipped views name them.
const char* kHurtView = R"({"name": "HurtTextView", "rect": {"size": [100, 40]},
  "components": [{"type": "UIHurtTextView", "mBaiText": "Bai", "mHuangText": "Huang", "mLanText": "Lan",
                  "mZiText": "Zi", "mLvText": "Lv", "mHongText": "Hong"}],
  "children": [
    {"name": "Bai", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Huang", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Lan", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Zi", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Lv", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Hong", "rect": {}, "components": [{"type": "Text"}]}]})";
// The view sits on the root and ties its fields to child paths, so the two White images are told
// apart by their parent: "Lead/White" and "Enemy/White".
const char* kHpView = R"({"name": "HpView", "rect": {"size": [120, 16]},
  "components": [{"type": "UIHpBarView", "Lead": "Lead", "Enemy": "Enemy", "LeadBarWhiteImage": "Lead/White",
                  "LeadBarImage": "Lead/Bar", "EnemyBarWhiteImage": "Enemy/White", "EnemyBarImage": "Enemy/Bar",
                  "Hp_Text": "Text"}],
  "children": [
    {"name": "Lead", "rect": {}, "children": [
      {"name": "White", "rect": {}, "components": [{"type": "Image"}]},
      {"name": "Bar", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "Enemy", "rect": {}, "children": [
      {"name": "White", "rect": {}, "components": [{"type": "Image"}]},
      {"name": "Bar", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "Text", "rect": {}, "components": [{"type": "Text"}]}]})";

// Shared ground for the pool tests: a HUD layer to hold the pooled objects, both templates on
// disk, and helpers that send one hit and find the number it raised. Starting and stopping the
// managers is left to the tests, because several of them check what happens before loading or
// after Deinit.
class PoolWorld : public ActorWorld {
 protected:
  PoolWorld() {
    hud = engine::GameObject::Create("HUD", nullptr, true);
    // Only the HUD layer gets a container; a request for another layer gets null. The lambda reads
    // hud through the fixture when it is called, so it holds no copy of the pointer.
    Framework::Manager::UIManager::Instance()->SetLayerContainers(
        [this](Framework::Manager::UIRootLayer l) { return l == Framework::Manager::UIRootLayer::HUD ? hud : nullptr; });
    // Written before a test calls Init or loads anything. A test that needs another layout writes
    // the same path again before its own load, as the one for templates without a view does.
    Write("assets/game/ui/HurtTextView.prefab", kHurtView);
    Write("assets/game/ui/HpView.prefab", kHpView);
  }
  // Sends one hit at the fixed point (100, 100) through the event bus, the same way in for the
  // manager as a real hit, instead of calling the manager directly.
  void Hurt(Define::HurtType type, int number, bool isLead, bool isLeft = false) {
    auto args = std::make_shared<EventArgs::HurtEventArgs>();
    args->HurtType = type;
    args->Number = number;
    Bus()->DispatchEvent(Framework::Events::OnWizardHurt,
                         EventArgs::WizardHurtEventArgs({100, 100}, isLead, args, isLeft));
    // One frame follows the dispatch so that the hit has been handled by the time the caller looks
    // at the HUD or the pool.
    engine->Frame();
  }
  // Walks the HUD's children from last to first and returns the first active number, or null.
  // Numbers waiting in the pool remain children but are inactive, hence the activeSelf check. The
  // test and decrement in one step let the unsigned index reach 0 and cope with an empty HUD: with
  // two children it visits 1, then 0.
  UIViews::HurtText::UIHurtTextView* Number() {
    for (size_t i = hud->childCount(); i-- > 0;)
      if (auto* v = hud->GetChild(i)->GetComponent<UIViews::HurtText::UIHurtTextView>();
          v && v->gameObject()->activeSelf())
        return v;
    return nullptr;
  }
  engine::GameObject* hud = nullptr;
};

TEST_F(PoolWorld, DamageNumbersShowTheirKindsTextAndColourAndAreReused) {
  auto* numbers = GameSceneHurtDataManager::Instance();
  engine::LogCapture log;
  numbers->Init();
  Hurt(Define::HurtType::Attack, 5, false);  // before the template has loaded: nothing, no error
  EXPECT_EQ(numbers->InstanceCount(), 0u);
  EXPECT_FALSE(log.ContainsError(""));
  // Gives the template requested by Init time to load. The assertion after it matters, since
  // without a template the hits below would show nothing.
  Run(0.2f);
  ASSERT_TRUE(numbers->HasTemplate());

  using H = Define::HurtType;
  struct Case {
    H type;
    bool isLead;
    int number;
    const char* text;    // the one text enabled, or null
    const char* shown;   // its content
  };
  // Attack is the one kind listed for both sides: the same 1234 goes to Bai on an enemy and to
  // Hong on the lead. Some kinds put a letter before the digits, so Attack2 with 1234 reads
  // "b1234". BuffAbsorb enables no text yet still takes an object from the pool.
  const Case cases[] = {
      {H::Attack, false, 1234, "Bai", "1234"},  {H::Attack, true, 1234, "Hong", "1234"},
      {H::Attack2, false, 1234, "Huang", "b1234"}, {H::Attack3, false, 9, "Lan", "z9"},
      {H::BuffHurt, false, 30, "Zi", "30"},     {H::BuffAbsorb, false, 30, nullptr, ""},
      {H::SuckBlood, false, 56, "Lv", "56"},    {H::HpRestore, false, 7, "Lv", "7"},
      {H::AttackIgnore, false, 80, "Bai", "m80"},
  };
  engine::GameObject* first = nullptr;
  // The cases share one pool, so they also check reuse: a text left enabled by one case would
  // raise the count in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Hurt(c.type, c.number, c.isLead);
    auto* view = Number();
    ASSERT_NE(view, nullptr);
    if (!first) first = view->gameObject();
    int enabled = 0;
    // Counts the enabled texts over all six fields, so a stale second text fails even when the
    // right one is showing.
    for (auto* t : {view->mBaiText.get(), view->mHuangText.get(), view->mLanText.get(), view->mZiText.get(),
                    view->mLvText.get(), view->mHongText.get()})
      enabled += t->enabled();
    EXPECT_EQ(enabled, c.text ? 1 : 0);
    if (c.text) {
      ASSERT_NE(view->ShownText(), nullptr);
      EXPECT_EQ(view->ShownText()->gameObject()->name(), c.text);
      EXPECT_EQ(view->ShownText()->text(), c.shown);
    }
    // The wait has to outlast the whole motion; otherwise the number would still be out and the
    // next case would need a second object.
    Run(0.8f);  // pops, arcs and shrinks away, even an empty one: back in the pool
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(numbers->Pool()->InactiveCount(), 1u);
  }
  EXPECT_EQ(numbers->InstanceCount(), 1u);  // one object served every hit
  EXPECT_FALSE(log.ContainsError(""));
  numbers->Deinit();
}

TEST_F(PoolWorld, NumbersFlySidewaysAndReleaseStopsThemCleanly) {
  auto* numbers = GameSceneHurtDataManager::Instance();
  numbers->Init();
  Run(0.1f);
  for (bool left : {true, false}) {
    Hurt(Define::HurtType::Attack, 1, false, left);
    auto* view = Number();
    ASSERT_NE(view, nullptr);
    // Taken after the frame that Hurt runs, so the distance below is measured from where the
    // number stood then and does not depend on how the event's point maps into the HUD.
    const float x0 = view->transform()->localPosition().x;
    Run(0.5f);
    const float dx = view->transform()->localPosition().x - x0;
    EXPECT_TRUE(left ? dx <= -50 : dx >= 50) << dx;
    // Lets the first number finish and go inactive, so that Number() finds the second direction's
    // hit and not a leftover.
    Run(0.5f);
  }
  Hurt(Define::HurtType::Attack, 1, false);
  Hurt(Define::HurtType::Attack, 2, false);
  // Counted with two numbers in flight, so the drop after Deinit shows that objects were really
  // destroyed and not merely hidden.
  const size_t before = hud->childCount();
  numbers->Deinit();  // mid-flight: their motions die with the release
  // Running on past the length of a flight would bring out any motion still acting on a destroyed
  // number.
  Run(1.0f);
  EXPECT_LT(hud->childCount(), before);
  EXPECT_EQ(numbers->InstanceCount(), 0u);
  EXPECT_EQ(Bus()->ListenerCount(Framework::Events::OnWizardHurt), 0u);
}

TEST_F(PoolWorld, LifeBarsFollowTheirEventAndEnemyBarsAtZeroGoBack) {
  // Loaded up front so that GetHpBar has its template at once, with no frames run in between.
  ASSERT_TRUE(Resources()->Load("assets/game/ui", "HpView"));
  auto* bars = GameSceneHPDataManager::Instance();
  bars->Init();
  Fighter f = MakeFighter(StandardClips());
  auto* bar = bars->GetHpBar();
  ASSERT_NE(bar, nullptr);
  f.actor->MuiHpBarView = engine::Ref<engine::Component>(bar);
  // 250 of 1000 gives a fill of 0.25. The checks read the enemy's bar and the lead's white image,
  // because the fill is set on both sides while only the side in use is active.
  f.unit->SetHpNow(250);
  f.actor->UpdateHpSlider(false);
  engine->Frame();
  EXPECT_EQ(bar->Hp_Text->text(), "250/1000");
  EXPECT_FLOAT_EQ(bar->EnemyBarImage->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar->LeadBarWhiteImage->fillAmount(), 0.25f);
  EXPECT_TRUE(bar->Enemy->activeSelf());
  EXPECT_FALSE(bar->Lead->activeSelf());

  f.unit->SetHpNow(0);
  // The flag, not the fighter, decides which side the bar belongs to, so one actor can try both
  // rules at zero health.
  f.actor->UpdateHpSlider(true);  // the lead's bar stays, empty
  engine->Frame();
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_EQ(bar->Hp_Text->text(), "0/1000");
  f.actor->UpdateHpSlider(false);  // an enemy's at 0 goes back
  engine->Frame();
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_EQ(bar->Hp_Text->text(), "");
  EXPECT_EQ(bars->Pool()->InactiveCount(), 1u);
  // Must be the same object, and full again: the fill of 0 from its last use may not carry over.
  EXPECT_EQ(bars->GetHpBar(), bar);  // reused, refilled
  EXPECT_FLOAT_EQ(bar->EnemyBarImage->fillAmount(), 1.0f);
  bars->Deinit();
}

// The shipped templates carry no view (templates hold no fighter-side components). A bar gets
// its view made on first use, tied to the parts by their names; a number without its view goes
// straight back to its pool. Either way no hit leaves a new object behind.
TEST_F(PoolWorld, TemplatesWithoutTheirViewLeaveNoObjectBehindPerHit) {
  // Replaces the fixture's template before it is loaded. The root has no component, and the
  // children bear the names of the view's fields, which is what the binding goes by. Enemy starts
  // inactive, so finding it active later shows that the bar switched it on.
  Write("assets/game/ui/HpView.prefab", R"({"name": "HpView", "rect": {"size": [120, 24]}, "children": [
    {"name": "Lead", "rect": {}, "children": [
      {"name": "LeadBarWhiteImage", "rect": {}, "components": [{"type": "Image"}]},
      {"name": "LeadBarImage", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "Enemy", "rect": {}, "active": false, "children": [
      {"name": "EnemyBarWhiteImage", "rect": {}, "components": [{"type": "Image"}]},
      {"name": "EnemyBarImage", "rect": {}, "components": [{"type": "Image"}]}]},
    {"name": "Hp_Text", "rect": {}, "components": [{"type": "Text"}]}]})");
  Write("assets/game/ui/HurtTextView.prefab", R"({"name": "HurtTextView", "rect": {"size": [200, 48]}, "children": [
    {"name": "mBaiText", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "mHuangText", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "mLanText", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "mZiText", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "mLvText", "rect": {}, "active": false, "components": [{"type": "Text"}]},
    {"name": "mHongText", "rect": {}, "active": false, "components": [{"type": "Text"}]}]})");
  ASSERT_TRUE(Resources()->Load("assets/game/ui", "HpView"));
  auto* bars = GameSceneHPDataManager::Instance();
  auto* numbers = GameSceneHurtDataManager::Instance();
  engine::LogCapture log;
  bars->Init();
  numbers->Init();
  Run(0.2f);
  ASSERT_TRUE(numbers->HasTemplate());

  auto* bar = bars->GetHpBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->EnemyBarImage && bar->LeadBarWhiteImage && bar->Hp_Text && bar->Lead && bar->Enemy);
  bar->SetType(false);
  bar->UpdateValue(250, 1000);
  EXPECT_EQ(bar->Hp_Text->text(), "250/1000");
  EXPECT_FLOAT_EQ(bar->EnemyBarImage->fillAmount(), 0.25f);
  EXPECT_TRUE(bar->Enemy->activeSelf());
  // Returns the bar as if its use had ended; the next GetHpBar must hand out this one, not build
  // another.
  bars->OnActionComplete(bar);
  EXPECT_EQ(bars->GetHpBar(), bar);  // back from the pool with its view

  Hurt(Define::HurtType::Attack2, 77, false);
  // Counted after the first hit, which may build the one object. The four hits that follow must
  // reuse it, leaving the count unchanged.
  const size_t children = hud->childCount();
  for (int i = 0; i < 4; ++i) Hurt(Define::HurtType::Attack, 5, false);
  EXPECT_EQ(hud->childCount(), children);
  // A number without its view is not counted as an instance, though its object waits in the pool.
  EXPECT_EQ(numbers->InstanceCount(), 0u);
  EXPECT_EQ(numbers->Pool()->InactiveCount(), 1u);
  // Five hits were sent but one warning is expected, so a faulty template does not flood the log.
  size_t warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("no UIHurtTextView") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
  EXPECT_FALSE(log.ContainsError(""));
  bars->Deinit();
  numbers->Deinit();
}

// A level's pools are sized from its enemy total at load: numbers and bars built ahead (the
// numbers once their template is in), room for payloads and tweens, all within the largest crowd
// and never below the defaults; a smaller level after a larger one keeps the room.
TEST_F(PoolWorld, LevelsSizeThePoolsFromTheirEnemyTotal) {
  using Manager::BattlePools;
  ASSERT_TRUE(Resources()->Load("assets/game/ui", "HpView"));
  auto* tweens = engine::InstallTweens(*engine);
  auto* numbers = GameSceneHurtDataManager::Instance();
  auto* bars = GameSceneHPDataManager::Instance();
  numbers->Init();
  bars->Init();
  // Bars are built at once, one more than the total: 11 for 10 enemies. The numbers have no
  // template yet, so their size is remembered and 23 appear once it has loaded.
  BattlePools::SizeFor(*engine, 10);  // before the number template has loaded
  EXPECT_EQ(numbers->Pool()->InactiveCount(), 0u);
  EXPECT_EQ(bars->Pool()->InactiveCount(), 11u);
  Run(0.2f);
  EXPECT_EQ(numbers->Pool()->InactiveCount(), 23u);

  struct Case {
    int total;
    size_t numbers, bars, payloads, tweens;
  };
  // The expected figures follow the total: 300 gives 300 * 3 / 2 + 8 = 458 numbers, 301 bars, 1200
  // payloads (4 each) and 1800 tweens (6 each). 40 alone would need just 68 numbers. The last row
  // matches a total of 600.
  const Case cases[] = {
      {300, 458, 301, 1200, 1800},
      {40, 458, 301, 1200, 1800},      // smaller after larger: the room stays
      {100000, 908, 601, 2400, 3600},  // beyond the largest crowd: sized for that crowd
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    BattlePools::SizeFor(*engine, c.total);
    EXPECT_EQ(numbers->Pool()->InactiveCount(), c.numbers);
    EXPECT_EQ(bars->Pool()->InactiveCount(), c.bars);
    EXPECT_EQ(EventArgs::PayloadPool<EventArgs::HurtEventArgs>().Capacity(), c.payloads);
    EXPECT_EQ(tweens->ParkedPerKind(), c.tweens);
  }
  // Built ahead, handed out without building: the first hits take the waiting numbers.
  Hurt(Define::HurtType::Attack, 5, false);
  // One of the 908 waiting numbers is now in flight; building a new one would have left the count
  // at 908.
  EXPECT_EQ(numbers->Pool()->InactiveCount(), 907u);
  bars->Deinit();
  numbers->Deinit();
  EXPECT_EQ(numbers->Pool()->InactiveCount(), 0u);
}

TEST_F(PoolWorld, EffectPoolsAreMadeOncePerPathAndSweptPastTheInterval) {
  auto* pools = GameSceneVFXDataManager::Instance();
  engine::LogCapture log;
  EXPECT_EQ(pools->GetObject("assets/game/vfx/none"), nullptr);
  EXPECT_TRUE(log.Contains("特效不存在=>assets/game/vfx/none"));
  auto* a = pools->GetObject("assets/game/vfx/fx_pooled");
  auto* b = pools->GetObject("assets/game/vfx/fx_pooled");
  ASSERT_TRUE(a && b);
  // Two pools for three requests: both fx_pooled calls share one, and the path that failed to load
  // keeps an entry too.
  EXPECT_EQ(pools->PoolCount(), 2u);
  pools->ReturnObject(a);
  // The interval must be exceeded, not just reached: at exactly 60 the time is kept, and the
  // further 0.5 triggers the sweep and resets it to 0.
  pools->CheckClear(60.0f);  // not past 60 yet
  EXPECT_FLOAT_EQ(pools->CheckDelayTime(), 60.0f);
  pools->CheckClear(0.5f);
  EXPECT_FLOAT_EQ(pools->CheckDelayTime(), 0.0f);
  EXPECT_EQ(pools->PoolOf("assets/game/vfx/fx_pooled")->InactiveCount(), 1u);  // budget 180 s: kept
  // Each step passes the interval and sweeps. With the earlier 60.5 the idle time comes to 121.5
  // and then 182.5, past the 180 budget, so the returned effect is dropped on the second.
  for (int i = 0; i < 2; ++i) pools->CheckClear(61.0f);
  EXPECT_EQ(pools->PoolOf("assets/game/vfx/fx_pooled")->InactiveCount(), 0u);
}

}  // namespace
}  // namespace actest
