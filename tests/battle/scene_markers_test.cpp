// Map markers of single-area maps: the portal to the next level (when it rises, when it opens and
// who may enter) and the guarded point's life.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Install.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Game::Scripts::Game::Tags::GuardPointTag;
using Game::Scripts::Game::Tags::NextTowerPointTag;
namespace Args = Game::Scripts::Game::EventArgs;

// 101 leads to 102, the group's last level; 201 is a guard level.
const char* kMarkerConfig = R"({
  "towerList": [
    {"towerId": 101, "towerType": 1, "nextTower": 102, "groupTower": 1, "section": 1, "towerName": 1},
    {"towerId": 102, "towerType": 1, "nextTower": 0, "groupTower": 1, "section": 1, "towerName": 1, "towerLv": 201},
    {"towerId": 201, "towerType": 2, "nextTower": 0, "groupTower": 2, "section": 1, "towerName": 2}
  ],
  "storyList": [], "dropList": [], "levelList": [], "coefList": [], "itemList": [], "questList": [],
  "wizardList": [], "skillList": [], "equipupList": [], "tiaoxiList": [], "buffList": []
})";

// The portal as main-line maps carry it: the marker first, its trigger after it.
const char* kPortal = R"({"name": "NextTowerPoint", "position": [0, 0, 9.5], "components": [
    {"type": "NextTowerPointTag"},
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}]})";
// One second without looping gives the tests a fixed timeline: 0.6 s after the portal rises the
// effect is still running, and at 1.2 s it has ended.
const char* kPortalEffect = R"({"name": "NextTowerPoint", "components": [
    {"type": "ParticleSystem", "duration": 1.0, "loop": false}]})";

// The life bar the pool would hand out.
struct StandInBar : engine::Component {};

void InstallBattleLibraries(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
}

// Records what the markers dispatch, so a test can check order and count as well as the fact that
// something was sent. The lists only grow; a test that loops over cases has to empty them itself.
class MarkerEvents : public Framework::Common::ListenerOwner {
 public:
  // The callbacks capture this, so the recorder has to stay at one address while it is registered;
  // the fixture keeps it behind a unique_ptr.
  explicit MarkerEvents(Framework::Manager::EventManager* bus) {
    bus->AddListener(Framework::Events::OnChangedGameLevelValue, this, "changed",
                     [this](const Args::TowerRowEventArgs& e) { changed.push_back(e.CsvTower); });
    bus->AddListener(Framework::Events::OnEnterNextLevel, this, "enter", [this] { ++entered; });
    bus->AddListener(Framework::Events::OnGuardHpUpdate, this, "hp",
                     [this](const Args::GuardHpUpdateEventArgs& e) { guardHp.push_back(e.Hp); });
    bus->AddListener(Framework::Events::OnGuardFailure, this, "failure",
                     [this](const Args::GuardFailureEventArgs& e) { failures.push_back(e.CsvTower); });
    bus->AddListener(Framework::Events::OnPauseGame, this, "pause", [this] { ++pauses; });
    bus->AddListener(Framework::Events::OnLiveSliderChangedValue, this, "bar",
                     [this](const Args::LiveSliderChangedValueEventArgs& e) {
                       // Stored as current life, then maximum: an unhurt point of 20 gives {20,
                       // 20}, and a fallen one {0, 20}.
                       bars.push_back({e.HpNow, e.MaxValue});
                       // Once true it stays true, so one check covers every bar event heard so
                       // far, not just the last.
                       barLead = barLead || e.IsLead;
                     });
  }
  // Holds the row pointers themselves, so comparing with the result of GetTowerById checks
  // identity, not equal contents.
  std::vector<const Framework::DataConfig::CsvTower*> changed;
  int entered = 0;
  std::vector<int> guardHp;
  std::vector<const Framework::DataConfig::CsvTower*> failures;
  int pauses = 0;
  std::vector<std::pair<int, int>> bars;
  bool barLead = false;
};

class MarkerWorld : public fwtest::AssetWorldTest {
 protected:
  // The base is built first with the libraries installed through the function passed in, which is
  // why the body can already use the engine, the data manager and the bus.
  MarkerWorld() : AssetWorldTest(&InstallBattleLibraries) {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kMarkerConfig));
    Write("assets/maps/portal/portal.prefab", kPortal);
    events = std::make_unique<MarkerEvents>(Bus());
  }
  // This body runs before the base class is torn down, so the recorder goes while the engine is
  // still there.
  ~MarkerWorld() override { events.reset(); }

  // Optional on purpose: a test that leaves this out gets a portal whose effect cannot be found.
  void WithPortalEffect() {
    Write("assets/game/vfx/NextTowerPoint.prefab", kPortalEffect);
    ASSERT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/vfx", "NextTowerPoint"));
  }
  // Picks the level the markers act in; the tests call it before they create a marker. A failed
  // ASSERT leaves only this helper, not the calling test.
  void Play(int towerId) {
    auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(towerId);
    ASSERT_NE(row, nullptr);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->SetCurrentUseData(row);
  }
  // Builds a new portal on each call. It returns null when the template fails to load or its root
  // lacks the tag, so callers assert on the result before using it.
  NextTowerPointTag* Portal() {
    auto made = engine::Templates::InstantiatePath("assets/maps/portal/portal");
    EXPECT_TRUE(made.root) << made.error;
    return made.root ? made.root->GetComponent<NextTowerPointTag>() : nullptr;
  }
  // A body standing in the portal's trigger.
  engine::GameObject* Walker(const std::string& layer) {
    auto* o = engine::GameObject::Create("Walker_" + layer);
    o->SetLayer(layer);
    // Same spot as the portal in its template, and the capsule's centre at height 1 matches the
    // trigger box's, so the two overlap without any movement. Gravity is off to keep it there.
    o->transform()->SetPosition({0, 0, 9.5f});
    auto* cap = o->AddComponent<engine::CapsuleCollider>();
    cap->center = {0, 1, 0};
    o->AddComponent<engine::Rigidbody>()->useGravity = false;
    return o;
  }
  // Sends both halves of a cleared level, the kills and the pickups, in the chosen order, then
  // runs one frame. With deadFirst the sequence is dead, pickup, dead, pickup.
  void Cleared(bool deadFirst) {
    for (int i = 0; i < 2; ++i) {  // heard twice: still one portal
      if (deadFirst) Bus()->DispatchEvent(Framework::Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({}));
      Bus()->DispatchEvent(Framework::Events::OnPickupJackRewardComplete);
      if (!deadFirst) Bus()->DispatchEvent(Framework::Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({}));
    }
    engine->Frame();
  }
  void Run(float seconds) {
    // Counts 60 frames to the second; the added half rounds to the nearest frame, so 0.6 s is 36
    // frames whichever way the float product errs.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine->Frame();
  }

  std::unique_ptr<MarkerEvents> events;
};

TEST_F(MarkerWorld, ThePortalRisesOnceWhenClearedAndOnlyInALevelWithANextLevel) {
  WithPortalEffect();
  struct Case {
    const char* what;
    int tower;
    bool deadFirst;
    bool raised;
  };
  const Case cases[] = {
      {"last kill, then the last pickup", 101, true, true},
      {"last pickup, then the last kill", 101, false, true},
      {"the group's last level ends without a portal", 102, true, false},
      {"a guard level has none", 201, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.tower);
    NextTowerPointTag* portal = Portal();
    ASSERT_NE(portal, nullptr);
    engine->Frame();
    EXPECT_FALSE(portal->IsOpen());
    Cleared(c.deadFirst);
    EXPECT_EQ(portal->IsRaised(), c.raised);
    // The risen effect is the portal's only child, so a count of 1 also shows that the repeated
    // events did not raise a second one.
    EXPECT_EQ(portal->gameObject()->childCount(), c.raised ? 1u : 0u);
    Run(0.6f);
    if (c.raised) {
      EXPECT_NEAR(portal->gameObject()->GetChild(0)->transform()->localPosition().y, 0.0f, 1e-4f);
    }
    EXPECT_FALSE(portal->IsOpen());  // the effect is still playing
    // Brings the total to about 1.2 s, past the effect's one second. A portal that never rose must
    // still be closed here.
    Run(0.6f);
    EXPECT_EQ(portal->IsOpen(), c.raised);
    // Each case builds its own portal, so the old one must not remain to hear the next case's
    // events.
    engine::DestroyImmediate(portal->gameObject());
  }
}

TEST_F(MarkerWorld, OnlyTheLeadEntersTheOpenPortalAndOnlyOnce) {
  WithPortalEffect();
  struct Case {
    const char* what;
    int tower;
    const char* layer;
    bool enters;
  };
  const Case cases[] = {
      {"the lead", 101, "Master", true},
      {"an enemy", 101, "Enemy", false},
      {"anything else", 101, "Default", false},
      {"the lead in a last level opened by its template", 102, "Master", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.tower);
    NextTowerPointTag* portal = Portal();
    ASSERT_NE(portal, nullptr);
    // The Ref turns false once the object is destroyed. The raw portal pointer cannot tell, and
    // must not be used after the lead has entered.
    engine::Ref<engine::GameObject> portalObject(portal->gameObject());
    engine::GameObject* walker = Walker(c.layer);
    engine->Frame();
    Cleared(true);
    // Needed for level 102, where clearing raises nothing: the portal is forced up so that the
    // refusal comes from the missing next level and not from a closed portal.
    portal->InstanceNextTowerPoint();  // no-op when it has risen already
    Run(0.5f);                         // standing in it while it rises: nothing
    EXPECT_TRUE(events->changed.empty());
    Run(1.0f);
    const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(c.tower);
    if (c.enters) {
      // The event carries the row of the level being left, 101, not that of 102. The one-element
      // list also proves it was sent once.
      EXPECT_EQ(events->changed, (std::vector<const Framework::DataConfig::CsvTower*>{row}));
      EXPECT_EQ(events->entered, 1);
      EXPECT_FALSE(portalObject);  // gone right after
    } else {
      EXPECT_TRUE(events->changed.empty());
      EXPECT_EQ(events->entered, 0);
      ASSERT_TRUE(portalObject);
      EXPECT_TRUE(portal->IsOpen());
      engine::DestroyImmediate(portalObject.get());
    }
    engine::DestroyImmediate(walker);
    // The recorder outlives the cases, so its counts go back to zero before the next one.
    events->changed.clear();
    events->entered = 0;
  }
}

TEST_F(MarkerWorld, ThePortalWithoutItsEffectOpensAtOnceAndSaysSo) {
  Play(101);
  NextTowerPointTag* portal = Portal();
  ASSERT_NE(portal, nullptr);
  engine->Frame();
  engine::LogCapture log;
  Cleared(true);
  EXPECT_TRUE(log.ContainsError("传送门特效不存在=>assets/game/vfx/NextTowerPoint"));
  // Only the single frame inside Cleared has passed, so there was no wait for an effect.
  EXPECT_TRUE(portal->IsOpen());
}

TEST_F(MarkerWorld, TheGuardedPointFailsOnceAtItsTwentiethHit) {
  Play(201);
  auto* bar = engine::GameObject::Create("Bar")->AddComponent<StandInBar>();
  // The source is in place before the point is created, and hands out this one bar each time it is
  // asked.
  engine->GetOrAdd<GuardPointTag::BarSource>().getHpBar = [bar]() -> engine::Component* { return bar; };
  auto* point = engine::GameObject::Create("GuardPoint")->AddComponent<GuardPointTag>();
  point->SetValue(20);
  engine->Frame();
  engine->Frame();
  ASSERT_FALSE(events->bars.empty());  // its bar follows it every frame
  EXPECT_EQ(events->bars.back(), (std::pair<int, int>{20, 20}));
  EXPECT_FALSE(events->barLead);

  // One hit more than the point's life of 20: the first twenty report 19 down to 0, and the last
  // must add no life event, failure or pause.
  for (int i = 0; i < 21; ++i) point->UpdateValue();
  engine->Frame();
  std::vector<int> expected;
  for (int hp = 19; hp >= 0; --hp) expected.push_back(hp);
  EXPECT_EQ(events->guardHp, expected);
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(201);
  EXPECT_EQ(events->failures, (std::vector<const Framework::DataConfig::CsvTower*>{row}));
  EXPECT_EQ(events->pauses, 1);
  EXPECT_EQ(point->Hp, 0);
  // Another frame lets the bar report the final life; the maximum stays 20.
  engine->Frame();
  EXPECT_EQ(events->bars.back(), (std::pair<int, int>{0, 20}));
}

}  // namespace
