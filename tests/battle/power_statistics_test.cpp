/*
 * Checks two trackers that follow the player's progress. The first compares the player's current
 * power with a baseline and, on a rise, asks for an effect view through the event bus; a recording
 * listener catches those requests. The second adds up hit numbers from hurt events, in memory, and
 * writes them as text when the player data is saved. In both, events are queued, so a test has to
 * call Drain before it looks at the outcome. Restart stands for quitting and starting again over
 * the same stored preferences.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/CombatPower.h"
#include "battle/Manager/GameAppStatisticsManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Install.h"
#include "engine/core/Log.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Game::Scripts::Entity::PlayerEntity;
using Game::Scripts::Game::EventArgs::HurtEventArgs;
using Game::Scripts::Game::EventArgs::WizardHurtEventArgs;
using Game::Scripts::Game::Manager::CombatPower;
using Game::Scripts::Game::Manager::GameAppStatisticsManager;
namespace Events = Framework::Events;

constexpr const char* kEnemyKey = GameAppStatisticsManager::kEnemyTotalKey;
constexpr const char* kLeadKey = GameAppStatisticsManager::kLeadTotalKey;

// Records what the power tracker asks the view manager to open.
class ShownViews : public Framework::Common::ListenerOwner {
 public:
  ShownViews() {
    // The listener is registered under this object and captures it, so the recorder must be gone
    // before the world is torn down. The three vectors grow together, so one index describes one
    // request as long as none is cleared alone.
    Framework::Manager::EventManager::Instance()->AddListener(
        Events::Lobby_ShowGo, this, "show", [this](const Framework::Manager::ShowViewEventArgs& e) {
          names.push_back(e.UIName);
          layers.push_back(e.Layer);
          modules.push_back(e.ModuleName);
        });
  }
  std::vector<std::string> names;
  std::vector<Framework::Manager::UIRootLayer> layers;
  std::vector<std::string> modules;
};

// ---- Combat power ----

class CombatPowerTest : public pdtest::PlayerDataTest {
 protected:
  void SetUp() override {
    // The base goes first because the recorder's constructor already needs the event manager.
    // TearDown runs the other way round: the recorder is released before the base takes the world
    // down.
    PlayerDataTest::SetUp();
    shown = std::make_unique<ShownViews>();
  }
  void TearDown() override {
    shown.reset();
    PlayerDataTest::TearDown();
  }
  std::unique_ptr<ShownViews> shown;
};

TEST_F(CombatPowerTest, PowerWeighsTheUnitByTheWeightRow) {
  // Item 1000 weighs attackPhys by 10 and hpTop by 1 and nothing else; the sum is divided by 100
  // and truncated.
  struct Case {
    const char* name;
    int attackPhys, hpTop, defenPhys;
    int power;
  } cases[] = {
      {"the new player's unit 1001: (10*10 + 100*1) / 100", 10, 100, 0, 2},
      {"a fraction is cut off: (25*10 + 100) / 100 = 3.5", 25, 100, 0, 3},
      {"below one point", 0, 99, 0, 0},
      {"unweighted attributes count nothing", 10, 100, 5000, 2},
      {"large blocks: (1000*10 + 50000) / 100", 1000, 50000, 0, 600},
  };
  PlayerEntity player;
  player.initByLocal("PlayerMain");
  // The tracker asks this function for the power whenever it needs it and keeps only the baseline.
  // The lambda refers to the player by reference, so the edits in the loop are seen at the next
  // call.
  CombatPower tracker([&] { return std::optional<int32_t>(player.GetMainPlayerPower()); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.wizardEntity.attackPhys = c.attackPhys;
    player.wizardEntity.hpTop = c.hpTop;
    player.wizardEntity.defenPhys = c.defenPhys;
    // ResetBaseline takes over the current power whatever it was before, which makes PlayerPower
    // return the freshly computed number. For the second case that is 25*10 + 100 = 350, divided
    // by 100 and cut to 3.
    tracker.ResetBaseline();
    EXPECT_EQ(tracker.PlayerPower(), c.power);
  }
}

TEST_F(CombatPowerTest, RisesAreCelebratedFromTheBaseline) {
  enum class Op { Init, Change, Reset };
  // The power is set before the operation runs; the other fields are what must hold after it. The
  // last gain is not cleared by a fall, so addPower carries over from step to step until the next
  // rise.
  struct Step {
    Op op;
    int power;
    bool shown;
    int baseline;
    int addPower;  // the last gain recorded so far
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the second case the power falls from 1000 to 900 and then reaches 1050. The baseline stays
  // at 1000 through the fall, so the gain is 50, not 150. In the last case the true gain is
  // 4294967295, which does not fit 32 bits, so it is held at the largest int32_t, 2147483647.
  const std::vector<Case> cases = {
      {"a change before the baseline is taken shows nothing, even a rise",
       {{Op::Change, 1500, false, 0, 0}, {Op::Init, 1000, false, 1000, 0}, {Op::Change, 1000, false, 1000, 0}}},
      {"a fall keeps the baseline, so the later rise shows only what exceeds it",
       {{Op::Init, 1000, false, 1000, 0}, {Op::Change, 900, false, 1000, 0}, {Op::Change, 1050, true, 1050, 50}}},
      {"a rise becomes the baseline; the next rise counts from it",
       {{Op::Init, 100, false, 100, 0}, {Op::Change, 130, true, 130, 30}, {Op::Change, 200, true, 200, 70}}},
      {"no change shows nothing", {{Op::Init, 500, false, 500, 0}, {Op::Change, 500, false, 500, 0}}},
      {"a start or a return after a fall accepts the lower power, so the next rise shows in full",
       {{Op::Init, 1000, false, 1000, 0}, {Op::Change, 900, false, 1000, 0}, {Op::Reset, 900, false, 900, 0},
        {Op::Change, 1000, true, 1000, 100}}},
      {"a start after a rise shows nothing of it",
       {{Op::Init, 10, false, 10, 0}, {Op::Reset, 80, false, 80, 0}, {Op::Change, 80, false, 80, 0}}},
      {"extreme powers do not overflow the gain",
       {{Op::Init, std::numeric_limits<int32_t>::min(), false, std::numeric_limits<int32_t>::min(), 0},
        {Op::Change, std::numeric_limits<int32_t>::max(), true, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tracker for each case starts with baseline 0 and no gain. It reads this variable by
    // reference, so assigning to it plays the part of a change in the player's data.
    int power = 0;
    CombatPower tracker([&] { return std::optional<int32_t>(power); });
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& s = c.steps[i];
      power = s.power;
      // Cleared for each step, so the count below is about this step alone. Without it an earlier
      // rise would still be counted when the next step should show nothing.
      shown->names.clear();
      bool celebrated = false;
      switch (s.op) {
        case Op::Init: tracker.InitPower(); break;
        case Op::Change: celebrated = tracker.OnPlayerDataChange(); break;
        case Op::Reset: tracker.ResetBaseline(); break;
      }
      Drain();
      EXPECT_EQ(celebrated, s.shown);
      EXPECT_EQ(shown->names.size(), s.shown ? 1u : 0u);
      EXPECT_EQ(tracker.PlayerPower(), s.baseline);
      EXPECT_EQ(tracker.GetAddPower(), s.addPower);
    }
  }
}

TEST_F(CombatPowerTest, ARiseOpensThePowerUpEffectAndAFallIsLogged) {
  int power = 1000;
  CombatPower tracker([&] { return std::optional<int32_t>(power); });
  tracker.InitPower();
  engine::LogCapture log;
  power = 900;
  tracker.OnPlayerDataChange();
  // The logged number is the new power minus the baseline: 900 - 1000 = -100. The fall leaves the
  // baseline at 1000, so the 1200 that follows is a rise of 200.
  EXPECT_TRUE(log.Contains("_______________________-100"));
  power = 1200;
  ASSERT_TRUE(tracker.OnPlayerDataChange());
  Drain();
  ASSERT_EQ(shown->names.size(), 1u);
  EXPECT_EQ(shown->names[0], "AddPowerEffect");
  EXPECT_EQ(shown->layers[0], Framework::Manager::UIRootLayer::Game);
  EXPECT_EQ(shown->modules[0], "main");
}

TEST_F(CombatPowerTest, WithoutAPlayerNothingMoves) {
  CombatPower tracker;  // the main player of the data store, which this world has not loaded
  // Initialisation is marked as done even when there is no player to read, with the baseline left
  // at 0. Later calls then find no power either, and must neither report a rise nor move the
  // baseline.
  tracker.InitPower();
  EXPECT_TRUE(tracker.IsInitPower());
  EXPECT_EQ(tracker.PlayerPower(), 0);
  EXPECT_FALSE(tracker.OnPlayerDataChange());
  tracker.ResetBaseline();
  EXPECT_EQ(tracker.PlayerPower(), 0);
}

// ---- Lifetime damage totals ----

class DamageTotalsTest : public pdtest::ProbedPlayerDataTest {
 protected:
  static GameAppStatisticsManager& Stats() { return *GameAppStatisticsManager::Instance(); }
  static void Hit(bool isLead, int number, bool withHurt = true) {
    // Stays null when withHurt is false, and the number is then ignored. The report is filled
    // before it goes into the const pointer, since the payload offers no way to change it
    // afterwards.
    std::shared_ptr<const HurtEventArgs> hurt;
    if (withHurt) {
      auto h = std::make_shared<HurtEventArgs>();
      h->Number = number;
      hurt = h;
    }
    Framework::Manager::EventManager::Instance()->DispatchEvent(
        Events::OnWizardHurt, std::make_shared<WizardHurtEventArgs>(engine::Vector2{}, isLead, hurt, false));
  }
  // One periodic save's worth of frame time.
  static void SaveTick() { Framework::DataSource::UnitEntityManger::Instance()->AutoSaveTick(10.5f); }
  int TotalWrites() const {
    int n = 0;
    // Other saved keys are skipped, so player data written by the same save does not disturb the
    // count. One save of the totals adds two, one for each key.
    for (const auto& w : probe->stringWrites) n += (w.key == kEnemyKey || w.key == kLeadKey) ? 1 : 0;
    return n;
  }
};

TEST_F(DamageTotalsTest, EveryHitCountsOnItsSide) {
  struct Case {
    const char* name;
    bool isLead;
    int number;
    bool withHurt;
    int64_t enemy, lead;  // totals after the hit, from 1000 / 2000
  } cases[] = {
      {"a hit on the lead is damage dealt by enemies", true, 35, true, 1035, 2000},
      {"any other hit is damage dealt by the lead", false, 90, true, 1000, 2090},
      {"a dodged blow counts its number too", false, 1, true, 1000, 2001},
      {"a negative number subtracts, sign kept", true, -40, true, 960, 2000},
      {"the largest number", false, std::numeric_limits<int>::max(), true, 1000, 2000 + int64_t{INT32_MAX}},
      {"a payload without its hurt counts nothing", true, 500, false, 1000, 2000},
  };
  // Init starts the listening, so it comes before the hits. The totals are set again for each
  // case, to two different numbers, so a hit counted on the wrong side is noticed. The largest int
  // gives 2147485647, which needs the 64-bit total.
  Stats().Init();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stats().SetEnemyTotalHitHurtValue(1000);
    Stats().SetLeadTotalHitHurtValue(2000);
    Hit(c.isLead, c.number, c.withHurt);
    Drain();
    EXPECT_EQ(Stats().EnemyTotalHitHurtValue(), c.enemy);
    EXPECT_EQ(Stats().LeadTotalHitHurtValue(), c.lead);
  }
}

TEST_F(DamageTotalsTest, InitRunsOnceSoAHitCountsOnce) {
  Stats().Init();
  // If the second call added another listener, the single hit of 7 would be counted twice and give
  // 14.
  Stats().Init();
  Hit(false, 7);
  Drain();
  EXPECT_EQ(Stats().LeadTotalHitHurtValue(), 7);
}

TEST_F(DamageTotalsTest, StoredFormsAreReadAndRewrittenAsText) {
  struct Case {
    const char* name;
    std::function<void(engine::PreferenceStore&)> stored;  // what an earlier run left under the lead key
    int64_t read;
    const char* corruptBackup;  // what is kept under key + ".corrupt", or null
  } cases[] = {
      {"absent", [](auto&) {}, 0, nullptr},
      {"an old float beyond its precision: 16777217 was kept as 16777216",
       [](auto& s) { s.SetFloat(kLeadKey, 16777217.0f); }, 16777216, nullptr},
      {"an old float is truncated", [](auto& s) { s.SetFloat(kLeadKey, 123.9f); }, 123, nullptr},
      {"an old negative float is truncated towards 0", [](auto& s) { s.SetFloat(kLeadKey, -5.7f); }, -5, nullptr},
      {"an old float past the 64-bit range saturates", [](auto& s) { s.SetFloat(kLeadKey, 1e30f); },
       std::numeric_limits<int64_t>::max(), nullptr},
      {"text keeps every digit", [](auto& s) { s.SetString(kLeadKey, "9007199254740993"); }, 9007199254740993LL, nullptr},
      {"negative text", [](auto& s) { s.SetString(kLeadKey, "-42"); }, -42, nullptr},
      {"an integer value", [](auto& s) { s.SetInt(kLeadKey, 77); }, 77, nullptr},
      {"damaged text starts from 0 and is kept aside", [](auto& s) { s.SetString(kLeadKey, "12ab"); }, 0, "12ab"},
      {"text past the 64-bit range is damaged", [](auto& s) { s.SetString(kLeadKey, "99999999999999999999"); }, 0,
       "99999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The keys are deleted after Restart, not before, because quitting saves the totals and would
    // put the previous case's values back. The stored form is then written before Init, which is
    // when it is read.
    for (const auto& key : store->Keys()) store->DeleteKey(key);
    c.stored(*store);
    Stats().Init();
    EXPECT_EQ(Stats().LeadTotalHitHurtValue(), c.read);
    EXPECT_EQ(Stats().EnemyTotalHitHurtValue(), 0);
    // Text that cannot be read as a 64-bit number is copied aside unchanged before the total
    // restarts from 0. Forms that can be read, old floats included, leave no backup.
    if (c.corruptBackup)
      EXPECT_EQ(store->GetString(std::string(kLeadKey) + ".corrupt"), c.corruptBackup);
    else
      EXPECT_FALSE(store->HasKey(std::string(kLeadKey) + ".corrupt"));

    Hit(false, 1);
    Drain();
    SaveTick();
    // The total sticks at the largest int64_t instead of wrapping, so a further hit of 1 leaves it
    // there. The test avoids the addition in that case too, because signed overflow is undefined.
    const int64_t expected = c.read == std::numeric_limits<int64_t>::max() ? c.read : c.read + 1;
    EXPECT_EQ(store->GetString(kLeadKey), std::to_string(expected));
    EXPECT_EQ(store->GetString(kEnemyKey), "0");

    // The next run reads exactly what was saved.
    Restart();
    Stats().Init();
    EXPECT_EQ(Stats().LeadTotalHitHurtValue(), expected);
  }
}

TEST_F(DamageTotalsTest, AnOldFloatIsConvertedAtTheNextSaveEvenWithoutHits) {
  store->SetFloat(kEnemyKey, 5000.0f);
  Stats().Init();
  // Reading a float is enough to mark the totals for saving. The lead key, absent before, is
  // written as "0" in the same save.
  SaveTick();
  EXPECT_EQ(store->GetString(kEnemyKey), "5000");
  EXPECT_EQ(store->GetString(kLeadKey), "0");
}

TEST_F(DamageTotalsTest, AnOldFloatStaysUntilItsTextLands) {
  store->SetFloat(kEnemyKey, 2500.0f);
  Stats().Init();
  Hit(true, 10);
  Drain();
  // Until a save, the old value is still there for a run that ends without one.
  EXPECT_EQ(store->GetFloat(kEnemyKey), 2500.0f);
  Restart();  // the quit saves
  EXPECT_EQ(store->GetString(kEnemyKey), "2510");
  Stats().Init();
  EXPECT_EQ(Stats().EnemyTotalHitHurtValue(), 2510);
}

TEST_F(DamageTotalsTest, TotalsAreWrittenWithThePeriodicSaveNotPerHit) {
  Stats().Init();
  const int batchesBefore = probe->batches;
  // Even indexes hit the lead and odd ones the enemy, so each side gets 100 hits of 16777216,
  // which makes 1677721600. None of them may reach the store before a save.
  for (int i = 0; i < 200; ++i) Hit(i % 2 == 0, 16777216);
  Drain();
  EXPECT_EQ(TotalWrites(), 0);
  EXPECT_EQ(probe->batches, batchesBefore);

  Framework::DataSource::UnitEntityManger::Instance()->AutoSaveTick(9.9f);
  EXPECT_EQ(TotalWrites(), 0);
  // The ticks add up: 9.9 + 0.2 = 10.1 seconds passes the save interval, though neither tick does
  // so alone.
  Framework::DataSource::UnitEntityManger::Instance()->AutoSaveTick(0.2f);
  EXPECT_EQ(TotalWrites(), 2);
  for (const auto& w : probe->stringWrites) EXPECT_TRUE(w.inBatch) << w.key;
  // 100 hits of 2^24 each side: beyond a float's precision, kept exactly.
  EXPECT_EQ(store->GetString(kEnemyKey), "1677721600");
  EXPECT_EQ(store->GetString(kLeadKey), "1677721600");

  SaveTick();  // nothing new: nothing written
  EXPECT_EQ(TotalWrites(), 2);

  Hit(true, 3);
  Drain();
  Framework::DataSource::UnitEntityManger::Instance()->SaveOnFocusLoss(false);
  // Only the enemy total changed, yet the count goes from 2 to 4, because a save writes both keys
  // together. Losing focus saves at once, without waiting for the interval.
  EXPECT_EQ(TotalWrites(), 4);
  EXPECT_EQ(store->GetString(kEnemyKey), "1677721603");
}

TEST_F(DamageTotalsTest, AFailedSaveIsTriedAgainAndLosesNothing) {
  Stats().Init();
  Hit(false, 400);
  Drain();
  probe->failWrites = true;
  SaveTick();
  // The failed write leaves no key behind, but the 400 is still in memory. The next save writes
  // the full total, 400 + 2 = 402, not just the newer hit.
  EXPECT_FALSE(store->HasKey(kLeadKey));
  probe->failWrites = false;
  Hit(false, 2);
  Drain();
  SaveTick();
  EXPECT_EQ(store->GetString(kLeadKey), "402");
}

}  // namespace

namespace {

// The battle's install arms the totals at the lobby's start, once the player data is loaded. The
// battle's steps take their places among the data's, so the data is installed below it as in the game.
TEST_F(DamageTotalsTest, TheLobbyStartArmsTheTotals) {
  // Stored before the start sequence runs, so the expected 70 proves two things at once: the old
  // 64 was loaded, and the hit of 6 was heard.
  store->SetFloat(kLeadKey, 64.0f);
  Framework::DataSource::InstallData(*engine_);
  Game::Scripts::Game::Manager::InstallBattle(*engine_);
  Framework::Common::StartupSequence::Of(*engine_).Run(Framework::Common::StartupStage::LobbyStart);
  ASSERT_TRUE(Stats().IsInit());
  Hit(false, 6);
  Drain();
  EXPECT_EQ(Stats().LeadTotalHitHurtValue(), 70);
}

}  // namespace
