/*
 * Gives battle-unit tests a fresh engine and data tables for every test, and makes their outcomes
 * observable and repeatable. UnitTest loads the configuration and then starts a UnitEvents
 * recorder, which copies what the event bus delivers into plain vectors. ScriptedRolls replaces
 * chance with a fixed list of numbers wherever a DamageRolls is accepted. A typical test builds a
 * unit, lays buffs on it with Lay, calls Drain to deliver queued events and then reads the
 * recorder. The engine must exist before the tables and the bus are used, and must go last.
 */
#pragma once
// A world for battle-unit tests: an engine with a small configuration, a recorder of the units'
// bus events, and a scripted roll source for the damage roll.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "data/Events.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"

namespace bttest {

// Some rows are edge cases on purpose of the data itself: unit 5003 lists skill 4242, which has no
// row in skillList, and buff 8 has zero for both of its times. Skills 11010, 12010 and 13010
// appear in no unit's list and are reached only through param5 of the coefList rows. Changing a
// number here can change the result expected by any test built on this fixture.
inline const char* kUnitConfig = R"({
  "coefList": [
    {"coefId": "Function_Skill2", "param5": [11010]},
    {"coefId": "Function_Skill3", "param5": [12010]},
    {"coefId": "Function_Skill4", "param5": [13010]}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "attackPhys": 10,
     "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 5001, "type": 7, "lv": 1, "hpTop": 1010, "skillList": [900, 901]},
    {"wizardId": 5002, "type": 5, "lv": 1, "hpTop": 5000, "skillList": [900, 901, 902, 903, 904, 905]},
    {"wizardId": 5003, "type": 7, "lv": 1, "hpTop": 10, "skillList": [900, 4242, 901]}
  ],
  "skillList": [
    {"skillId": 900, "typeSkill": 1, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "actionSkill": "attack1"},
    {"skillId": 901, "typeSkill": 3, "typeSkillProp": [300], "attackFir": 7, "cdSkill": 2000, "actionSkill": "attack2"},
    {"skillId": 902, "typeSkill": 1, "typeSkillProp": [120], "cdSkill": 500, "actionSkill": "attack3"},
    {"skillId": 903, "typeSkill": 2, "typeSkillProp": [400, 50], "cdSkill": 4000, "actionSkill": "attack4"},
    {"skillId": 904, "typeSkill": 7, "typeSkillProp": [90], "cdSkill": 4000, "actionSkill": "attack5"},
    {"skillId": 905, "typeSkill": 1, "typeSkillProp": [200], "cdSkill": 4000, "actionSkill": "attack6"},
    {"skillId": 11001, "lv": 1, "typeSkill": 1, "typeSkillProp": [200], "cdSkill": 3000, "actionSkill": "attack4"},
    {"skillId": 11010, "lv": 1, "typeSkill": 1, "typeSkillProp": [200], "actionSkill": "attack4"},
    {"skillId": 12001, "lv": 1, "typeSkill": 1, "typeSkillProp": [200], "cdSkill": 3000, "actionSkill": "attack5"},
    {"skillId": 12010, "lv": 5, "typeSkill": 1, "typeSkillProp": [200], "actionSkill": "attack5"},
    {"skillId": 13001, "lv": 1, "typeSkill": 1, "typeSkillProp": [200], "cdSkill": 3000, "actionSkill": "attack6"},
    {"skillId": 13010, "lv": 5, "typeSkill": 1, "typeSkillProp": [200], "actionSkill": "attack6"},
    {"skillId": 14001, "lv": 1, "typeSkill": 1, "typeSkillProp": [200], "cdSkill": 3000, "actionSkill": "attack7"}
  ],
  "buffList": [
    {"buffId": 1, "typeBuff": 0, "attackPhys": 50, "hpTop": 20, "cdBuff": 1000},
    {"buffId": 2, "typeBuff": 1, "defenPhys": 30, "cdBuff": 1000},
    {"buffId": 3, "typeBuff": 3, "attackPhys": 4, "attackFir": 3, "attackIce": 2, "attackRay": 1, "jumpTime": 500, "cdBuff": 2000},
    {"buffId": 4, "typeBuff": 4, "regrowth": 500, "jumpTime": 1000, "cdBuff": 3000},
    {"buffId": 5, "typeBuff": 5, "attackLearn": 50, "cdBuff": 1500},
    {"buffId": 6, "typeBuff": 0, "attackLearn": 50, "cdBuff": 5000},
    {"buffId": 7, "typeBuff": 3, "attackLearn": 40, "cdBuff": 5000},
    {"buffId": 8, "typeBuff": 0, "cdBuff": 0, "jumpTime": 0}
  ]
})";

// Rolls taken from a list in order; a roll outside the asked range, or one more than listed,
// fails the test.
class ScriptedRolls final : public Game::Scripts::Entity::DamageRolls {
 public:
  // Copied into a deque so that rolls can be taken from the front in the order given.
  explicit ScriptedRolls(std::vector<int> values) : values_(values.begin(), values.end()) {}
  // The upper bound is exclusive, so Range(1, 101) accepts 1 to 100, and the failure message
  // prints it that way.
  int Range(int minInclusive, int maxExclusive) override {
    if (values_.empty()) {
      ADD_FAILURE() << "roll " << minInclusive << ".." << maxExclusive - 1 << " asked beyond the script";
      // The failure doesn't stop the test, so the code that asked still needs a value within its
      // range.
      return minInclusive;
    }
    const int v = values_.front();
    values_.pop_front();
    // A value outside the range is reported but still used up and returned, so later rolls keep
    // their places.
    EXPECT_GE(v, minInclusive);
    EXPECT_LT(v, maxExclusive);
    return v;
  }
  // Lets a test check that the code asked for as many rolls as were scripted; 0 means the whole
  // list was used.
  std::size_t Left() const { return values_.size(); }

 private:
  std::deque<int> values_;
};

// Keeps every payload of the units' three events in delivery order.
class UnitEvents : public Framework::Common::ListenerOwner {
 public:
  // The handlers hold a plain pointer to this recorder, so no event may reach them once it is
  // destroyed. Hurt events are kept whole, buff events only by their id.
  UnitEvents() {
    auto* bus = Framework::Manager::EventManager::Instance();
    using namespace Game::Scripts::Game::EventArgs;
    bus->AddListener(Framework::Events::Wizard_Hurt, this, "hurt",
                     [this](const HurtEventArgs& e) { hurts.push_back(e); });
    bus->AddListener(Framework::Events::OnWizardAddBuff, this, "add",
                     [this](const WizardAddBuffEventArgs& e) { added.push_back(e.BuffId); });
    bus->AddListener(Framework::Events::OnWizardRemoveBuff, this, "remove",
                     [this](const WizardRemoveBuffEventArgs& e) { removed.push_back(e.BuffId); });
  }
  std::vector<Game::Scripts::Game::EventArgs::HurtEventArgs> hurts;
  std::vector<int> added;
  std::vector<int> removed;
};

class UnitTest : public ::testing::Test {
 protected:
  // If the configuration is rejected, the assertion ends the setup and the test body is not run.
  // TearDown still runs then, and resetting the empty recorder pointer does nothing.
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine_->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kUnitConfig));
    events = std::make_unique<UnitEvents>();
  }
  // Takes things down in reverse: the recorder while the bus it listens on is still there, then
  // the framework's world, then the engine.
  void TearDown() override {
    events.reset();
    Framework::ResetWorld();
    engine_.reset();
  }
  // Events that are still queued have not reached the recorder, so call this before reading its
  // vectors.
  void Drain() { Framework::Manager::EventManager::Instance()->DrainQueue(); }
  static const Framework::DataConfig::DataManager& Tables() { return *Framework::DataConfig::DataManager::Instance(); }
  // Builds a new entity from the table row on every call, so two buffs with the same id share no
  // state.
  static std::shared_ptr<Game::Scripts::Entity::WizardBuffEntity> Buff(int id) {
    auto buff = std::make_shared<Game::Scripts::Entity::WizardBuffEntity>();
    buff->InitFromCsv(Tables().GetBuffById(id));
    return buff;
  }
  // The key is the id as text, so laying buff 3 twice uses the key "3" both times.
  static void Lay(Game::Scripts::Entity::WizardEntity& unit, int buffId) {
    unit.AddBuffByEntity(std::to_string(buffId), Buff(buffId));
  }

  // Declared before the recorder, so that it also outlives it when the members are destroyed.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<UnitEvents> events;
};

}  // namespace bttest
