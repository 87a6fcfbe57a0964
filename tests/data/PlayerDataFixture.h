/*
 * Gives each test its own engine, store and loaded tables, and takes them down afterwards. SetUp
 * asks the virtual MakeStore and Config for the store and the text, so a derived fixture changes
 * its world by overriding these and not by repeating the start. Restart swaps the engine but keeps
 * the store, which is how a test checks what was really saved. EventCounter watches the event bus,
 * and Probed puts a counting store under whichever fixture it is given.
 */
#pragma once
// A world for player-data tests: a new engine with a memory preference store, a simulated wall
// clock and a tiny configuration document, all dropped again on the way out (the tables are one
// of the engine's services).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"
#include "tests/data/ProbeStore.h"

namespace pdtest {

// Small on purpose: each row is here because a rule reads it.
inline const char* kTinyConfig = R"({
  "levelList": [
    {"lv": "1", "needXiuWei": 0}, {"lv": "2", "needXiuWei": 180}, {"lv": "3", "needXiuWei": 270},
    {"lv": "4", "needXiuWei": -5}
  ],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 2, "param2": 60000, "param4": 100},
    {"coefId": "Function_Role", "param1": 0, "param2": 5},
    {"coefId": "Function_Shop", "param1": 10002, "param2": 0}
  ],
  "itemList": [
    {"itemId": 1000, "attackPhys": 10, "hpTop": 1, "itemName": "weights"},
    {"itemId": 2001, "itemType": 10, "itemQuality": 3, "attackPhys": 4, "itemName": "sword"}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "attackPhys": 10, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 1002, "type": 1, "lv": 2, "hpTop": 120, "attackPhys": 12, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 1003, "type": 1, "lv": 3, "hpTop": 150, "attackPhys": 15, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11010, "lv": 1, "nextID": 11011, "attackPhys": 5, "intervalTime": 60000},
    {"skillId": 11011, "lv": 2, "nextID": 0, "attackPhys": 8},
    {"skillId": 11020, "lv": 1, "hpTop": 2},
    {"skillId": 11030, "lv": 1},
    {"skillId": 11040, "lv": 1, "intervalTime": 90000}
  ],
  "towerList": [
    {"towerId": 10001, "towerType": 1, "section": 1, "groupTower": 1, "nextTower": 10002},
    {"towerId": 10002, "towerType": 1, "section": 1, "groupTower": 2},
    {"towerId": 10003, "towerType": 1, "section": 1, "groupTower": 3},
    {"towerId": 10101, "towerType": 1, "section": 2, "groupTower": 1},
    {"towerId": 30005, "towerType": 3, "section": 1, "groupTower": 1, "dailyNum": 3},
    {"towerId": 30056, "towerType": 2, "section": 1, "groupTower": 1, "dailyNum": 4},
    {"towerId": 30101, "towerType": 5, "section": 1, "groupTower": 1, "dailyNum": 2},
    {"towerId": 40001, "towerType": 4, "section": 1, "groupTower": 1, "dailyNum": 5}
  ],
  "questList": [
    {"questId": 1, "Type": 1, "Name": "daily", "Finish": 1, "FinshNum": 3, "Reward": [1001, 10]},
    {"questId": 2, "Type": 3, "Name": "achievement", "Finish": 301, "FinshNum": 1, "Reward": [1003, 5]},
    {"questId": 3, "Type": 4, "Name": "goal", "Finish": 400, "FinshNum": 2, "Reward": [1001, 1]}
  ],
  "tiaoxiList": [
    {"neigongupId": 101, "nextLv": 102, "lv": 1, "type": 1, "exp": 10},
    {"neigongupId": 102, "nextLv": 0, "lv": 2, "type": 1, "exp": 20}
  ],
  "equipupList": [
    {"equipupId": 1, "nextID": 2, "lv": 0, "itemType": 10, "attackPhys": 3},
    {"equipupId": 20001, "nextID": 20002, "lv": 0, "itemType": 10, "attackMore": 7, "hpTop": 9},
    {"equipupId": 3, "lv": 0, "itemType": 11}, {"equipupId": 21001, "lv": 0, "itemType": 11},
    {"equipupId": 4, "lv": 0, "itemType": 12}, {"equipupId": 22001, "lv": 0, "itemType": 12},
    {"equipupId": 5, "lv": 0, "itemType": 13}, {"equipupId": 23001, "lv": 0, "itemType": 13},
    {"equipupId": 6, "lv": 0, "itemType": 14}, {"equipupId": 24001, "lv": 0, "itemType": 14},
    {"equipupId": 7, "lv": 0, "itemType": 15}, {"equipupId": 25001, "lv": 0, "itemType": 15}
  ]
})";

// Counts deliveries of one bus event.
class EventCounter : public Framework::Common::ListenerOwner {
 public:
  // P is deduced from the key, so one class serves events of different argument types.
  template <class P>
  explicit EventCounter(const Framework::Manager::EventKey<P>& key) {
    // The generic parameter pack accepts whatever arguments the event passes, because only the
    // call itself is counted. The callback holds this, so the counter must not move while
    // registered.
    Framework::Manager::EventManager::Instance()->AddListener(key, this, "count", [this](const auto&...) { ++count; });
  }
  int count = 0;
};

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine has to exist before Init, as the tables live in it. If Init fails, GoogleTest
    // skips the test body but still calls TearDown.
    StartEngine(MakeStore());
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(Config()));
  }
  void TearDown() override { StopEngine(); }
  // Called again by Restart, so an override should return the same text each time and keep it
  // alive after returning.
  virtual const char* Config() const { return kTinyConfig; }
  // Called by SetUp but not by Restart; a second call there would lose the saved data.
  virtual std::shared_ptr<engine::PreferenceStore> MakeStore() { return engine::OpenMemoryPreferences(); }

  void StartEngine(std::shared_ptr<engine::PreferenceStore> prefs) {
    // The assignment builds the new engine before it destroys an old one, so Restart empties
    // engine_ first to avoid two living side by side.
    engine_ = std::make_unique<engine::Engine>();
    store = prefs;
    engine_->Set<engine::PreferenceStore>(store);
    // A fixed start time keeps rules that depend on the clock repeatable. Restart comes through
    // here too, so time a test has moved forward goes back to this start.
    engine_->clock().SetSimulatedLocal("2026-03-01T10:00:00");
  }
  // A restart of the game over the same store: the configuration stays loaded.
  void Restart() {
    auto kept = store;
    // The world is reset while the old engine is still there, since its objects may use the
    // engine's services; StopEngine keeps the same order.
    Framework::ResetWorld();
    engine_.reset();
    StartEngine(kept);
    // The new engine gets its tables by loading the text once more.
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(Config()));
  }
  void StopEngine() {
    // A test may stop the engine itself; TearDown then finds engine_ empty and does nothing. The
    // store member is left alone, so its contents can still be read after the stop.
    if (!engine_) return;
    Framework::ResetWorld();
    engine_.reset();
  }
  void Drain() { Framework::Manager::EventManager::Instance()->DrainQueue(); }

  std::unique_ptr<engine::Engine> engine_;
  // Shared with the engine, and so able to outlive it.
  std::shared_ptr<engine::PreferenceStore> store;
};

// The same world (Base: PlayerDataTest or a fixture made from it) over a ProbeStore, whose writes
// the tests count and fail.
template <class Base = PlayerDataTest>
class Probed : public Base {
 protected:
  std::shared_ptr<engine::PreferenceStore> MakeStore() override {
    // The same object is kept under its own type, so tests can reach the counters and failure
    // switches. Restart reuses it, so counts run on across a restart; compare with a value taken
    // before.
    probe = std::make_shared<ProbeStore>();
    return probe;
  }
  std::shared_ptr<ProbeStore> probe;
};
using ProbedPlayerDataTest = Probed<>;

}  // namespace pdtest
