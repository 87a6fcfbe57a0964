// The application root: module registry, start-up settlement of time away, the one-second idle
// timer, and the settlement on return from the background.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/World.h"
#include "framework/Events.h"
#include "app/Manager/ClientGlobalManager.h"
#include "framework/Module/ModuleRegistry.h"
#include "framework/Module/SkillModule.h"
#include "tests/kit/World.h"

namespace {

using Framework::DataConfig::DataManager;
using Framework::DataSource::LobbyDS;
using Framework::Manager::ClientGlobalManager;
using Game::Scripts::Game::Manager::GameLevelDataManager;

constexpr int64_t kMinute = 60 * 1000;

// Stamina: 1 per `period` ms up to 10. Chapter 1 has group 2 (three levels) and group 5 (two).
// `schools` adds unit rows and skill rows (a JSON fragment ending in a comma).
std::string Config(int period = 300000, int baseInterval = 1200000, const std::string& schools = "",
                   const std::string& skills = "") {
  return fmt::format(R"({{
    {2}
    "skillList": [{{"skillId": 11001, "intervalTime": {1}}}{3}],
    "coefList": [{{"coefId": "Role_Strength", "param1": 1, "param2": {0}, "param4": 10, "param5": []}}],
    "tiaoxiList": [
      {{"neigongupId": 101, "type": 1, "lv": 1, "trainingTimeXw": 30, "trainingTimeLy": 10}},
      {{"neigongupId": 201, "type": 2, "lv": 1, "trainingTimeXw": 99999, "trainingTimeLy": 0}}
    ],
    "towerList": [
      {{"towerId": 10001, "towerType": 1, "groupTower": 2, "section": 1, "nextTower": 10002}},
      {{"towerId": 10002, "towerType": 1, "groupTower": 2, "section": 1, "nextTower": 10003}},
      {{"towerId": 10003, "towerType": 1, "groupTower": 2, "section": 1, "towerLv": 10501}},
      {{"towerId": 10501, "towerType": 1, "groupTower": 5, "section": 1, "nextTower": 10502}},
      {{"towerId": 10502, "towerType": 1, "groupTower": 5, "section": 1}}
    ]
  }})",
                     period, baseInterval, schools, skills);
}

// The four schools with slots whose rows matter to the idle timer: slot 0 pays 10 jade per
// 20-minute interval (the first breathing track takes 40 s off it), slot 1 stands on a
// breakthrough level (10), so its wait runs per second as well as by time away.
std::string SchoolConfig(int period = 300000) {
  return Config(period, 1200000, R"(
    "wizardList": [
      {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
      {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
      {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
      {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
    ],)",
                R"(,
    {"skillId": 11010, "lv": 1, "outputItemId": 1001, "outputNum": 10, "intervalTime": 1200000},
    {"skillId": 11020, "lv": 10},
    {"skillId": 11030, "lv": 1},
    {"skillId": 11040, "lv": 1, "intervalTime": 1200000})");
}

class IdleTimerTest : public fwtest::WorldTest {
 protected:
  IdleTimerTest() { Fresh(); }

  // A new world with an empty memory store and a simulated wall clock.
  void Fresh() {
    if (ClientGlobalManager::Existing() || LobbyDS::Existing()) {
      Framework::ResetWorld();
      engine.reset();
      engine = std::make_unique<engine::Engine>();
    }
    store = engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    ASSERT_TRUE(engine->clock().SetSimulatedLocal("2024-03-01T10:00:00"));
    delivered.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
  }
  // A restart of the game over `kept` with the wall clock at `localTime`.
  void Reopen(const std::shared_ptr<engine::PreferenceStore>& kept, const char* localTime) {
    Framework::ResetWorld();
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    store = engine->Set<engine::PreferenceStore>(kept);
    ASSERT_TRUE(engine->clock().SetSimulatedLocal(localTime));
    delivered.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
  }
  void Load(const std::string& config = Config(), int level = 0) {
    ASSERT_TRUE(DataManager::Instance()->Init(config));
    if (level) store->SetInt("local_save_game_level", level);
    GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    Root();  // created with the lobby's start-up, before its first frame
  }
  ClientGlobalManager* Root() { return ClientGlobalManager::Instance(); }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  Game::Scripts::Entity::MainSundryEntity* Sundry() { return LobbyDS::Instance()->mainSundry(); }
  int64_t Now() { return engine->clock().NowUtcMs(); }
  void AwayFor(int64_t ms) { Skills()->mOfflineStartTime = Now() - ms; }
  // The wall clock moves on by `ms` (back when negative) while the game is not looking.
  void AwayBy(int64_t ms) {
    if (ms >= 0)
      engine->clock().Advance(static_cast<double>(ms) / 1000.0);
    else
      engine->clock().SetSimulated(Now() + ms);
  }
  // The breakthrough wait of `slot` in every school.
  void SetSkillWait(size_t slot, uint32_t ms) {
    for (auto& school : Skills()->mSkillTypeInfo) {
      ASSERT_GT(school.mActiveSkillLists.size(), slot);
      school.mActiveSkillLists[slot].skillUpgradeTime = ms;
    }
  }
  uint32_t SkillWait(size_t slot, size_t school = 0) {
    return Skills()->mSkillTypeInfo.at(school).mActiveSkillLists.at(slot).skillUpgradeTime;
  }
  bool Delivered(const std::string& fragment) const {
    for (const auto& d : delivered)
      if (d.find(fragment) != std::string::npos) return true;
    return false;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }

  // Whole-second frames until the timer has run `n` ticks.
  void TickTo(int64_t n) {
    for (int guard = 0; Root()->TicksRun() < n && guard < 1000; ++guard) engine->Frame(1.0);
    ASSERT_EQ(Root()->TicksRun(), n);
  }

  engine::PreferenceStore* store = nullptr;
  std::vector<std::string> delivered;
  engine::LogCapture quiet;  // the small configuration leaves the fight unit's rows missing
};

TEST_F(IdleTimerTest, ModulesRegisterInOrderAndActivateBeforeTheFirstFrame) {
  struct Probe : Framework::IInterface::IModule {
    bool Create(Framework::IInterface::ICom* ctx, uint32_t id) override {
      context = ctx;
      moduleId = id;
      return true;
    }
    void Dispose() override {}
    uint32_t GetID() const override { return moduleId; }
    void Activate() override { ++activations; }
    void Stop() override { throw std::runtime_error("boom"); }
    Framework::IInterface::ICom* context = nullptr;
    uint32_t moduleId = 99;
    int activations = 0;
  };
  auto& modules = Framework::IInterface::ModuleRegistry::Of(*engine);
  modules.SetFactory(1, [] { return std::make_unique<Probe>(); });
  ClientGlobalManager* root = Root();
  modules.SetFactory(1, nullptr);

  ASSERT_NE(root->GetModule<Game::Scripts::Game::Manager::SkillModule>(0), nullptr);
  EXPECT_EQ(root->GetModule(0)->GetID(), 0u);
  auto* probe = root->GetModule<Probe>(1);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->moduleId, 1u);
  EXPECT_EQ(probe->context, root);
  EXPECT_EQ(root->GetModule<Game::Scripts::Game::Manager::SkillModule>(1), nullptr);  // another type
  EXPECT_EQ(root->GetModule(7), nullptr);
  EXPECT_EQ(root->GetICom(0), nullptr);
  EXPECT_FALSE(root->IsTimerArmed());

  EXPECT_EQ(probe->activations, 0);
  Frames(2);
  EXPECT_EQ(probe->activations, 1);

  engine::LogCapture log;
  root->Stop();  // the failing module is logged; the skill module still stops
  EXPECT_TRUE(log.ContainsError("模块 1 Stop 时出错！ i= 1boom"));
}

struct StartCase {
  const char* what;
  int64_t awayMs;  // negative: the last-online time lies in the future (clock set back)
  int power;
  int yinDao;
  int level;
  int powerAfter;
  bool offlinePopup;
  bool resetGroup;
  bool continueQuestion;
};

TEST_F(IdleTimerTest, StartUpSettlesTimeAwayOnce) {
  const StartCase cases[] = {
      {"21 minutes: four whole periods", 21 * kMinute, 0, 35, 10001, 4, true, false, false},
      {"21 minutes, still in the tutorial", 21 * kMinute, 0, 0, 10001, 4, false, false, false},
      {"21 minutes in group 5 of chapter 1", 21 * kMinute, 0, 0, 10501, 4, true, false, false},
      {"three hours: up to the cap", 180 * kMinute, 8, 35, 10001, 10, true, false, false},
      {"at the cap nothing is added", 180 * kMinute, 10, 35, 10001, 10, true, false, false},
      {"4 minutes: less than a period", 4 * kMinute, 0, 35, 10001, 0, false, false, false},
      {"10 minutes in the middle of group 2", 10 * kMinute, 0, 0, 10002, 2, false, true, false},
      {"10 minutes in the middle of group 5", 10 * kMinute, 0, 0, 10502, 2, false, false, true},
      {"clock set back an hour", -60 * kMinute, 3, 35, 10002, 3, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Load(Config(), c.level);
    Player()->coinPower = c.power;
    Player()->YinDaoNum = c.yinDao;
    AwayFor(c.awayMs);

    Root()->ShowCountDownTimer();
    Bus()->DrainQueue();
    EXPECT_EQ(Player()->coinPower, c.powerAfter);
    // The stamp waits for the offline income view; the countdowns and stamina are marked paid.
    EXPECT_EQ(Skills()->mOfflineStartTime, Now() - c.awayMs);
    const bool paid = c.powerAfter != c.power;
    EXPECT_EQ(store->GetString(ClientGlobalManager::kSettledKey, ""), paid ? std::to_string(Now()) : "");
    EXPECT_EQ(Delivered("LiXianShouYiView"), c.offlinePopup);
    EXPECT_EQ(Delivered("ResetTowerLevel"), c.resetGroup);
    EXPECT_EQ(Delivered("CommonHintView"), c.continueQuestion);
    if (c.resetGroup) {
      EXPECT_EQ(GameLevelDataManager::Instance()->GetCurrentLevelValue(), 10001);
    }
    EXPECT_TRUE(Root()->IsTimerArmed());
    // Below the cap the regeneration countdown runs from a full period.
    EXPECT_EQ(Sundry()->addPlayerPowerTime, c.power < 10 ? 300000u : 0u);
  }
}

TEST_F(IdleTimerTest, SlotIntervalsFollowTheBreathingTracks) {
  Load();
  AwayFor(0);
  engine::LogCapture log;
  Root()->ShowCountDownTimer();
  EXPECT_FLOAT_EQ(Root()->SlotInterval(1), 1200000 - 40000);  // 30 s + 10 s off the base
  EXPECT_FLOAT_EQ(Root()->SlotInterval(2), 1000);              // never zero or below
  EXPECT_TRUE(log.Contains("idle slot 2"));
  EXPECT_FLOAT_EQ(Root()->SlotInterval(3), 1200000);  // no third track: unchanged

  auto* tracks = LobbyDS::Instance()->tiaoxiEntity();
  ASSERT_GE(tracks->tiaoxiList.size(), 1u);
  tracks->tiaoxiList[0].mCsvTiaoxi.trainingTimeXw = 100;
  Bus()->DispatchEvent(Framework::Events::Skill_CloseTiaoxi);
  Bus()->DrainQueue();
  EXPECT_FLOAT_EQ(Root()->SlotInterval(1), 1200000 - 110000);
}

TEST_F(IdleTimerTest, OneTickPerFrameCatchesUpALongFrame) {
  Load();
  AwayFor(0);
  Root()->ShowCountDownTimer();
  Frames(1, 0.5);
  EXPECT_EQ(Root()->TicksRun(), 0);
  Frames(1, 3.0);  // 3.5 s since arming: three seconds owed
  EXPECT_EQ(Root()->TicksRun(), 1);
  Frames(1, 0.001);
  EXPECT_EQ(Root()->TicksRun(), 2);
  Frames(1, 0.001);
  EXPECT_EQ(Root()->TicksRun(), 3);
  Frames(5, 0.001);
  EXPECT_EQ(Root()->TicksRun(), 3);
}

TEST_F(IdleTimerTest, StaminaRegeneratesEveryPeriodBelowTheCapOnly) {
  Load(Config(5000));
  AwayFor(0);
  Player()->coinPower = 9;
  Root()->ShowCountDownTimer();
  Sundry()->addPlayerPowerTime = 0;
  // With a 5 s period the first regeneration comes on the sixth tick, then every fifth.
  for (int tick = 1; tick <= 6; ++tick) {
    TickTo(tick);
    EXPECT_EQ(Player()->coinPower, tick < 6 ? 9 : 10) << tick;
  }
  // Countdown restarted, and the same tick's second already counted off it.
  EXPECT_EQ(Sundry()->addPlayerPowerTime, 5000u - 1000u);
  Sundry()->addPlayerPowerTime = 0;
  TickTo(11);
  EXPECT_EQ(Player()->coinPower, 10);           // at the cap: nothing added
  EXPECT_EQ(Sundry()->addPlayerPowerTime, 0u);  // and the countdown is not restarted
}

TEST_F(IdleTimerTest, SpendingStaminaStartsTheCountdownOnlyWhenIdle) {
  Load();
  AwayFor(0);
  Root()->ShowCountDownTimer();
  struct Case {
    int power;
    uint32_t countdown, after;
  };
  const Case cases[] = {{5, 0, 300000}, {5, 1234, 1234}, {10, 0, 0}};
  for (const auto& c : cases) {
    Player()->coinPower = c.power;
    Sundry()->addPlayerPowerTime = c.countdown;
    Root()->CutPowerUpdateTime();
    EXPECT_EQ(Sundry()->addPlayerPowerTime, c.after) << c.power << " " << c.countdown;
  }
}

TEST_F(IdleTimerTest, ResumeAfterALongPauseSettlesOnceAndDoesNotCatchUp) {
  Load(Config(300000, 60000));
  AwayFor(0);
  Player()->coinPower = 0;
  Skills()->mDoubleEarningsTime = 1000000;
  Root()->ShowCountDownTimer();
  Frames(3, 1.0);
  const int64_t ticksBefore = Root()->TicksRun();

  engine->SendPause(true);
  Frames(1, 600.0);  // ten minutes in the background; the suspended frame owes 600 ticks
  engine->SendPause(false);
  EXPECT_EQ(Player()->coinPower, 2);                     // two whole periods
  // A second off per tick before the pause, then the ten minutes away.
  const int32_t doubleLeft = 1000000 - static_cast<int32_t>(ticksBefore) * 1000 - 600000;
  EXPECT_EQ(Skills()->mDoubleEarningsTime, doubleLeft);
  EXPECT_EQ(Skills()->mOfflineStartTime, Now());

  Root()->SettleOnResume(false);  // the view root forwards the same notice: nothing left to pay
  EXPECT_EQ(Player()->coinPower, 2);
  EXPECT_EQ(Skills()->mDoubleEarningsTime, doubleLeft);

  Frames(120);  // two seconds of frames: two ticks, not the ten minutes again one per frame
  EXPECT_LE(Root()->TicksRun() - ticksBefore, 1 + 3);
}

TEST_F(IdleTimerTest, ShortPauseSettlesNothing) {
  Load();
  AwayFor(0);
  Player()->coinPower = 0;
  Root()->ShowCountDownTimer();
  engine->SendPause(true);
  const int64_t pausedAt = Skills()->mOfflineStartTime;
  EXPECT_EQ(pausedAt, Now());
  engine->clock().Advance(4 * 60);
  engine->SendPause(false);
  EXPECT_EQ(Player()->coinPower, 0);
  EXPECT_EQ(Skills()->mOfflineStartTime, pausedAt);
}

TEST_F(IdleTimerTest, QuitStampsTheLastOnlineTime) {
  Load();
  AwayFor(30 * kMinute);
  engine->clock().Advance(5);
  const std::string before = Player()->timeDownLine;
  Root()->SaveOnQuit();
  EXPECT_EQ(Skills()->mOfflineStartTime, Now());
  // The offline stamp of the player is set at quit as on a focus loss, and saved with it.
  EXPECT_EQ(Player()->timeDownLine, engine->clock().NowText());
  EXPECT_NE(Player()->timeDownLine, before);
  EXPECT_NE(Player()->getJsonS().find("\"timeDownLine\":\"" + engine->clock().NowText() + "\""), std::string::npos);
  EXPECT_EQ(Player()->dataS, Player()->getJsonS()) << "the stamp was saved";
}

struct ResumeCase {
  const char* what;
  int64_t awayMs;  // negative: the last-online time lies in the future (clock set back)
  int mu, yin, upgrade;
  uint32_t wait0, wait1;  // skill breakthrough waits of slots 0 (level 1) and 1 (level 10)
  int power, jade;
};

// Before the pause: wood chest 1 h, silver chest 100 s, level breakthrough 2 h (level 10), skill
// waits 5,000 s and 2,000 s, no stamina, no jade.
TEST_F(IdleTimerTest, ResumeShortensTheCountdownsByTheTimeAwayOnce) {
  constexpr int64_t kYear = 365LL * 24 * 60 * kMinute;
  const ResumeCase cases[] = {
      {"4 minutes: nothing settled", 4 * kMinute, 3600000, 100000, 7200000, 5000000, 2000000, 0, 0},
      {"6 minutes: shorter by 360 s, one stamina, no idle output yet", 6 * kMinute, 3240000, 0, 6840000,
       4640000, 1640000, 1, 0},
      // 10,800 s over slot 0's 1,160 s interval: 9.3 intervals of 10 jade.
      {"3 hours: every countdown done, stamina to the cap, idle output paid", 180 * kMinute, 0, 0, 0, 0, 0, 10,
       93},
      {"clock set back an hour: nothing settled", -60 * kMinute, 3600000, 100000, 7200000, 5000000, 2000000, 0, 0},
      // The span stops at 2,147,483,647 ms: 1,851.3 intervals.
      {"a year away: the span stops at the 32-bit maximum", kYear, 0, 0, 0, 0, 0, 10, 18512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Load(SchoolConfig());
    AwayFor(0);
    Player()->coinPower = 0;
    Player()->lvPlayer = 10;
    Root()->ShowCountDownTimer();
    Player()->coinJade = 0;
    Sundry()->timeMuBaoXiang = 3600000;
    Sundry()->timeYinBaoXiang = 100000;
    Sundry()->timePlayerUpgradeTime = 7200000;
    SetSkillWait(0, 5000000);
    SetSkillWait(1, 2000000);
    const int64_t startedAt = Now();

    engine->SendPause(true);
    const int64_t pausedStamp = Skills()->mOfflineStartTime;
    EXPECT_EQ(pausedStamp, startedAt);
    AwayBy(c.awayMs);
    engine->SendPause(false);
    const auto check = [&] {
      EXPECT_EQ(Sundry()->timeMuBaoXiang, c.mu);
      EXPECT_EQ(Sundry()->timeYinBaoXiang, c.yin);
      EXPECT_EQ(Sundry()->timePlayerUpgradeTime, c.upgrade);
      EXPECT_EQ(SkillWait(0), c.wait0);
      EXPECT_EQ(SkillWait(1, 3), c.wait1);  // every school, not only the current one
      EXPECT_EQ(Player()->coinPower, c.power);
      EXPECT_EQ(Player()->coinJade, c.jade);
    };
    check();
    const bool settled = c.awayMs > 5 * kMinute;
    EXPECT_EQ(Skills()->mOfflineStartTime, settled ? Now() : pausedStamp);

    Root()->SettleOnResume(false);  // the view root forwards the same notice
    check();

    // Back to one second per tick: the time away is not ticked off a second time.
    const int64_t ticksBefore = Root()->TicksRun();
    Frames(3, 1.0);
    const int64_t ticks = Root()->TicksRun() - ticksBefore;
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 3);
    EXPECT_EQ(Sundry()->timeMuBaoXiang, std::max<int64_t>(0, c.mu - ticks * 1000));
  }
}

TEST_F(IdleTimerTest, NoTickRunsInTheBackground) {
  Load(SchoolConfig());
  AwayFor(0);
  Root()->ShowCountDownTimer();
  Sundry()->timeMuBaoXiang = 60000;
  engine->SendPause(true);
  Frames(5, 1.0);
  EXPECT_EQ(Root()->TicksRun(), 0);
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 60000);
  engine->SendPause(false);  // five seconds away: too short to settle, so the ticks catch up
  Frames(6, 0.001);
  EXPECT_EQ(Root()->TicksRun(), 5);
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 55000);
}

TEST_F(IdleTimerTest, StartUpHoursAfterTheLastSessionSettlesTheSavedCountdowns) {
  std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
  // First session, 10:00: stamina regenerates one point an hour.
  Reopen(kept, "2024-03-01T10:00:00");
  Load(SchoolConfig(60 * kMinute));
  AwayFor(0);
  Root()->ShowCountDownTimer();
  Player()->coinPower = 2;
  Player()->lvPlayer = 10;
  Player()->YinDaoNum = 35;
  Sundry()->timeMuBaoXiang = 3600000;          // 1 h
  Sundry()->timeJinBaoXiang = 36000000;        // 10 h
  Sundry()->timePlayerUpgradeTime = 20000000;  // 5.6 h
  SetSkillWait(0, 30000000);
  Root()->SaveOnQuit();
  const int64_t quitAt = Now();

  // Next start, five hours later, from what the store kept.
  Reopen(kept, "2024-03-01T15:00:00");
  Load(SchoolConfig(60 * kMinute));
  ASSERT_EQ(Skills()->mOfflineStartTime, quitAt);
  ASSERT_EQ(Sundry()->timeJinBaoXiang, 36000000);
  ASSERT_EQ(Player()->coinPower, 2);
  Root()->ShowCountDownTimer();
  Bus()->DrainQueue();

  EXPECT_EQ(Player()->coinPower, 7);  // five whole hours
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 0);
  EXPECT_EQ(Sundry()->timeJinBaoXiang, 36000000 - 18000000);
  EXPECT_EQ(Sundry()->timePlayerUpgradeTime, 20000000 - 18000000);
  EXPECT_EQ(SkillWait(0), 30000000u - 18000000u);
  EXPECT_EQ(SkillWait(0, 2), 30000000u - 18000000u);
  EXPECT_TRUE(Delivered("LiXianShouYiView"));  // the offline income is offered, not paid here
  EXPECT_EQ(Player()->coinJade, 0);
  EXPECT_EQ(Skills()->mOfflineStartTime, quitAt);  // left for the view, which measures from it

  // Paid once: a resume right away, or the view root's second notice, finds nothing left.
  Root()->SettleOnResume(false);
  engine->SendPause(true);
  engine->SendPause(false);
  EXPECT_EQ(Player()->coinPower, 7);
  EXPECT_EQ(Sundry()->timeJinBaoXiang, 18000000);
  EXPECT_EQ(SkillWait(0), 12000000u);
}

// What the store holds at this moment, in a store of its own: all a crash leaves behind (the
// quit notices of the next restart then write into the old one, which is dropped).
std::shared_ptr<engine::PreferenceStore> CrashLeftover(const engine::PreferenceStore& from) {
  std::shared_ptr<engine::PreferenceStore> copy = engine::OpenMemoryPreferences();
  const std::string none = "\x01none";
  for (const auto& key : from.Keys()) {
    if (std::string text = from.GetString(key, none); text != none)
      copy->SetString(key, text);
    else if (from.GetInt(key, 1) == from.GetInt(key, 2))
      copy->SetInt(key, from.GetInt(key, 0));
    else
      copy->SetFloat(key, from.GetFloat(key, 0));
  }
  return copy;
}

// The start-up pays the countdowns and stamina for the time away and stores that, with where
// the payment ended, in one transaction; the last-online stamp stays for the offline income view.
// A game that dies before saving anything else pays neither part twice when it starts again.
TEST_F(IdleTimerTest, ARestartAfterACrashPaysTheTimeAwayOnce) {
  std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
  const auto config = SchoolConfig(30 * kMinute);  // one stamina per half hour
  // A session that ends normally at 10:00 with a three-hour chest running.
  Reopen(kept, "2024-03-01T10:00:00");
  Load(config);
  AwayFor(0);
  Root()->ShowCountDownTimer();
  Player()->coinPower = 0;
  Player()->YinDaoNum = 35;
  Sundry()->timeMuBaoXiang = 3 * 60 * kMinute;
  Root()->SaveOnQuit();
  const int64_t quitAt = Now();

  // Back an hour later.
  Reopen(kept, "2024-03-01T11:00:00");
  Load(config);
  Root()->ShowCountDownTimer();
  Bus()->DrainQueue();
  EXPECT_EQ(Player()->coinPower, 2);
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 2 * 60 * kMinute);
  EXPECT_TRUE(Delivered("LiXianShouYiView"));
  EXPECT_EQ(Skills()->QuoteOfflineIncome(Now()).spanMs, 60 * kMinute);  // the view sees the whole hour
  EXPECT_EQ(Player()->coinJade, 0);

  // The game dies before it saves anything of its own and is started again two minutes later.
  kept = CrashLeftover(*store);
  Reopen(kept, "2024-03-01T11:02:00");
  Load(config);
  ASSERT_EQ(Player()->coinPower, 2);  // stored with the settlement
  ASSERT_EQ(Skills()->mOfflineStartTime, quitAt);
  Root()->ShowCountDownTimer();
  Bus()->DrainQueue();
  EXPECT_EQ(Player()->coinPower, 2);                                   // two minutes: no stamina
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 2 * 60 * kMinute - 2 * kMinute);  // only the new two minutes
  EXPECT_TRUE(Delivered("LiXianShouYiView"));  // the income was never claimed: still offered, in full
  const auto income = Skills()->QuoteOfflineIncome(Now());
  EXPECT_EQ(income.spanMs, 62 * kMinute);
  ASSERT_GT(income.earnings.jadeNum, 0);
  // A resume notice now (the view root's forwarding) finds nothing left to settle.
  Root()->SettleOnResume(false);
  EXPECT_EQ(Player()->coinJade, 0);
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 2 * 60 * kMinute - 2 * kMinute);
  bool saved = false;
  const auto paid = Skills()->ClaimOfflineIncome(income, false, &saved);
  ASSERT_TRUE(saved);
  EXPECT_EQ(Player()->coinJade, paid.jadeNum);

  // And dies again right after the claim.
  kept = CrashLeftover(*store);
  Reopen(kept, "2024-03-01T11:03:00");
  Load(config);
  EXPECT_EQ(Player()->coinJade, paid.jadeNum);
  EXPECT_EQ(Skills()->mOfflineStartTime, income.quotedAtMs);
  Root()->ShowCountDownTimer();
  Bus()->DrainQueue();
  EXPECT_FALSE(Delivered("LiXianShouYiView"));
  EXPECT_EQ(Skills()->QuoteOfflineIncome(Now()).spanMs, kMinute);
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 2 * 60 * kMinute - 3 * kMinute);
  EXPECT_EQ(Player()->coinJade, paid.jadeNum);
  EXPECT_EQ(Player()->coinPower, 2);
}

// A damaged settlement record cannot be trusted: the time away counts from the stamp again, and
// the record is replaced. One ahead of the clock (recorded before the clock was set back) is a
// stored moment: it stays, and nothing is paid until the clock has passed it.
TEST_F(IdleTimerTest, ADamagedOrFutureSettlementRecordCountsFromTheStamp) {
  struct Case {
    const char* what;
    std::string record;
    int powerAfter;
    const char* logged;
    bool kept;
  };
  const Case cases[] = {
      {"not a number", "yesterday", 4, "offlineSettledTime", false},
      {"digits and more", "123x", 4, "offlineSettledTime", false},
      {"a day ahead", "", 0, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Load();
    const std::string record = c.record.empty() ? std::to_string(Now() + 24 * 60 * kMinute) : c.record;
    store->SetString(ClientGlobalManager::kSettledKey, record);
    Player()->coinPower = 0;
    AwayFor(21 * kMinute);
    engine::LogCapture log;
    Root()->ShowCountDownTimer();
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    EXPECT_EQ(Player()->coinPower, c.powerAfter);
    EXPECT_EQ(store->GetString(ClientGlobalManager::kSettledKey, ""), c.kept ? record : std::to_string(Now()));
  }
}

}  // namespace
