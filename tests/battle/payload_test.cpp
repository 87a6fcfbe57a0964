/*
 * Pins down small contracts the battle relies on: which clip names map to which animation state,
 * when a unit's record counts as alive, what event payloads hold and how they read as JSON, and
 * how a model template fills its attachment points. The bus tests share a fixture that owns the
 * engine. They dispatch first and call DrainQueue afterwards, because the observer that collects
 * the JSON runs at delivery, not at dispatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BodyMask.h"
#include "battle/Define/AnimationNameConst.h"
#include "battle/Entity/WizardStateEntity.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "data/DataConfig/CsvRows.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"

namespace {

using Game::Scripts::Game::Define::AnimationNameConst;
using Game::Scripts::Game::Entity::AnimationNameState;
namespace Args = Game::Scripts::Game::EventArgs;

TEST(AnimationNames, ClipNamesGiveTheirCategory) {
  struct Case {
    const char* name;
    AnimationNameState state;
  };
  for (Case c : {Case{"hit", AnimationNameState::Hitted}, Case{"attack4", AnimationNameState::Attack4},
                 Case{"attack11", AnimationNameState::Attack11}, Case{"birth", AnimationNameState::Birth},
                 Case{"attack37", AnimationNameState::Attack37}, Case{"dead", AnimationNameState::Dead}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnimationNameConst::GetState(c.name), c.state);
  }
  // The map and the enum do not line up by size: 31 names are accepted, while Attack37 already has
  // the value 32. The next test also refuses "free" although the enum has Free, so a state need
  // not have a clip of its own name.
  EXPECT_EQ(AnimationNameConst::Map().size(), 31u);
  EXPECT_EQ(static_cast<int>(AnimationNameState::Attack37), 32);
  EXPECT_TRUE(Game::Scripts::Game::Entity::IsAttackClip(AnimationNameState::Attack1));
  EXPECT_FALSE(Game::Scripts::Game::Entity::IsAttackClip(AnimationNameState::Free));
  EXPECT_TRUE(Game::Scripts::Game::Entity::IsBigSkillClip(AnimationNameState::Attack4));
  EXPECT_FALSE(Game::Scripts::Game::Entity::IsBigSkillClip(AnimationNameState::Attack33));
}

TEST(AnimationNames, ANameOutsideTheMapIsAnArgumentError) {
  // Matching is exact and case-sensitive: "Attack1" is refused although its enumerator is spelled
  // that way and lower-case names such as "attack4" are accepted.
  for (const char* name : {"beatback", "free", "Attack1", ""}) {
    SCOPED_TRACE(name);
    try {
      AnimationNameConst::GetState(name);
      // Reached only if GetState returned normally, so a lookup that stops throwing fails here
      // instead of passing unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("animalName val =>") + name);
    }
    EXPECT_FALSE(AnimationNameConst::TryGetState(name).has_value());
  }
}

TEST(WizardState, ANewRecordIsBornAlive) {
  Game::Scripts::Game::Entity::WizardStateEntity s;
  EXPECT_EQ(s.WizardState, Game::Scripts::Game::Entity::WizardState::Birth);
  EXPECT_TRUE(s.IsLive);
  EXPECT_EQ(s.StateWizard, AnimationNameState::Birth);
  EXPECT_FALSE(s.IsAliveForQueries());  // still being born
  // Only WizardState changes from here on, yet the answer goes from false to true and back to
  // false. IsLive was already true at birth, so that flag alone does not make a unit count as
  // alive.
  s.WizardState = Game::Scripts::Game::Entity::WizardState::Hitted;
  EXPECT_TRUE(s.IsAliveForQueries());
  s.WizardState = Game::Scripts::Game::Entity::WizardState::Dead;
  EXPECT_FALSE(s.IsAliveForQueries());
}

class BattleBusTest : public ::testing::Test {
 protected:
  BattleBusTest() : engine(std::make_unique<engine::Engine>()) {}
  ~BattleBusTest() override {
    // The world is reset while the engine still exists, and the engine is destroyed after it.
    Framework::ResetWorld();
    engine.reset();
  }
  std::unique_ptr<engine::Engine> engine;
};

// What the run's trace writes for a delivered event: rows by id, nodes by name and instance id.
TEST_F(BattleBusTest, RowsAndNodesTraceAsJson) {
  auto* bus = Framework::Manager::EventManager::Instance();
  std::vector<std::string> traced;
  bus->SetDeliveryObserver([&](const Framework::Manager::EventBase& e) { traced.push_back(e.PayloadJson()); });
  Framework::DataConfig::CsvTower row;
  row.towerId = 10005;
  engine::GameObject* enemy = engine::GameObject::Create("Enemy_5001");
  // The row and the enemy have to outlive DrainQueue below: the payloads are built from their
  // addresses, and their JSON is asked for only at delivery.
  bus->DispatchEvent(Framework::Events::OnLeadSection, Args::TowerRowEventArgs(&row));
  bus->DispatchEvent(Framework::Events::OnGuardFailure, Args::GuardFailureEventArgs(&row));
  bus->DispatchEvent(Framework::Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs(enemy));
  bus->DispatchEvent(Framework::Events::OnEnemyDead,
                     Args::EnemyDeadEventArgs(7, 8, 5001, {1, 2, 3}, {0, 0, 0}, enemy));
  bus->DispatchEvent(Framework::Events::OnLeadDead, std::to_string(123456));
  bus->DrainQueue();
  // The instance id is given out at run time, so the expected node text is built from the enemy
  // itself.
  const std::string node = "{\"name\":\"Enemy_5001\",\"instanceId\":" + std::to_string(enemy->GetInstanceID()) + "}";
  ASSERT_EQ(traced.size(), 5u);
  EXPECT_EQ(traced[0], "{\"towerId\":10005}");
  EXPECT_EQ(traced[1], "{\"CsvTower\":{\"towerId\":10005}}");
  EXPECT_EQ(traced[2], "{\"Target\":" + node + "}");
  // The comparison is on text, so key order counts: Id is the third constructor argument but is
  // written last, after Target.
  EXPECT_EQ(traced[3], "{\"Number\":7,\"WizardEntityId\":8,\"Position\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},"
                       "\"BirthPosition\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"Target\":" + node + ",\"Id\":5001}");
  EXPECT_EQ(traced[4], "\"123456\"");
}

TEST_F(BattleBusTest, ConstructorsTakeTheirFieldsInTheListedOrder) {
  // Neighbouring arguments are plain ints, so swapping two would still compile. Different values
  // (3, 4, 5001) make a swap show.
  const Args::EnemyDeadDisappearCompleteEventArgs gone(3, 4, 5001, {1, 0, 0});
  EXPECT_EQ(gone.Number, 3);
  EXPECT_EQ(gone.WizardEntityId, 4);
  EXPECT_EQ(gone.Id, 5001);
  const Args::LiveSliderChangedValueEventArgs bar({5, 6}, nullptr, 40, 100, true);
  EXPECT_EQ(bar.HpNow, 40);
  EXPECT_EQ(bar.MaxValue, 100);
  EXPECT_TRUE(bar.IsLead);
  const Args::MoppingUpOperationEventArgs sweep({{1001, 5}}, 30001);
  EXPECT_EQ(sweep.LevelId, 30001);
  EXPECT_EQ(sweep.Goods.at(1001), 5);
  // The goods map has int keys, but JSON object keys are strings, so 1001 is written in quotes and
  // its count 5 is not.
  EXPECT_EQ(sweep.ToString(), "{\"LevelId\":30001,\"Goods\":{\"1001\":5}}");
}

}  // namespace

namespace {

// An actor model's root names its attachment points in the template; the installed registry
// knows the component by name.
TEST_F(BattleBusTest, BodyMaskIsReadFromAModelTemplate) {
  Game::Scripts::Game::Manager::InstallBattle(*engine);
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "name": "lead_1",
    "components": [{"type": "BodyMask", "Root": ".", "Body": "Model/Body", "HPMask": "Model/Head",
                    "FootMask": "Model", "AnimationMask": "Model", "LeftBullet": ""}],
    "children": [{"name": "Model", "children": [{"name": "Body"}, {"name": "Head"}]}]
  })"));
  auto made = engine::Templates::Instantiate(doc, "lead_1");
  ASSERT_NE(made.root, nullptr) << made.error;
  auto* mask = made.root->GetComponent<Game::Scripts::Game::BodyMask>();
  ASSERT_NE(mask, nullptr);
  // Paths start at the object that carries the component: "." is that object itself, and
  // "Model/Body" goes down through its child Model.
  EXPECT_EQ(mask->Root.get(), made.root);
  ASSERT_NE(mask->Body.get(), nullptr);
  EXPECT_EQ(mask->Body->name(), "Body");
  EXPECT_EQ(mask->HPMask->name(), "Head");
  EXPECT_EQ(mask->AnimationMask->name(), "Model");
  EXPECT_EQ(mask->LeftBullet.get(), nullptr);
}

}  // namespace
