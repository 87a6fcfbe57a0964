#pragma once
// A world for blows: a lead at the origin facing +z, hand-made enemies (the enemy controller on a
// bare model, bound to a unit), and the enemies near a point answered from the test's own list
// (StrikeTargets), every listed enemy within the distance whatever its state, so that the shapes'
// own state checks are what is tested.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Bullet/StrikeTargets.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/VFXTag.h"
#include "tests/actors/ActorFixture.h"

namespace strike {

using Game::Scripts::Entity::WizardEntity;
using Game::Scripts::Entity::WizardSkillEntity;
using Game::Scripts::Game::Enemy::EnemyBaseController;
using Game::Scripts::Game::Entity::WizardState;
using engine::Vector3;

// Lead 5001 strikes with physical attack; enemies 6001 have a deep life and no dodge. Skills: a
// plain fan (900), a fan with a stat buff (901), one naming a buff without row (902), the typed
// shapes 910 to 919, and the around-line skill 930 (touch radius 0.5).
inline const char* kStrikeConfig = R"({
  "storyList":[],"dropList":[],"levelList":[],"coefList":[],"itemList":[],"questList":[],"towerList":[],
  "equipupList":[],"tiaoxiList":[],
  "wizardList": [
    {"wizardId": 5001, "type": 1, "lv": 1, "hpTop": 1000, "attackPhys": 100, "moveSpeed": 250, "skillList": [900]},
    {"wizardId": 6001, "type": 7, "lv": 1, "hpTop": 1000000, "attackPhys": 50, "moveSpeed": 100, "skillList": [900]}
  ],
  "skillList": [
    {"skillId": 900, "typeSkill": 5, "typeSkillProp": [400, 90], "cdSkill": 1000, "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 901, "typeSkill": 5, "typeSkillProp": [400, 90], "cdSkill": 1000, "actionSkill": "attack4", "attackPhys": 10, "buffId": 1},
    {"skillId": 902, "typeSkill": 5, "typeSkillProp": [400, 90], "cdSkill": 1000, "actionSkill": "attack5", "attackPhys": 10, "buffId": 77},
    {"skillId": 910, "typeSkill": 1, "typeSkillProp": [300], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 911, "typeSkill": 2, "typeSkillProp": [300, 200], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 912, "typeSkill": 3, "typeSkillProp": [250], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 913, "typeSkill": 4, "typeSkillProp": [500, 200], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 914, "typeSkill": 5, "typeSkillProp": [400, 90], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 915, "typeSkill": 5, "typeSkillProp": [400, 180], "actionSkill": "attack1", "attackPhys": 10},
    {"skillId": 917, "typeSkill": 7, "typeSkillProp": [0], "actionSkill": "attack1", "buffId": 1},
    {"skillId": 918, "typeSkill": 8, "typeSkillProp": [300, 50, 200], "actionSkill": "attack1", "buffId": 1},
    {"skillId": 919, "typeSkill": 9, "typeSkillProp": [300, 50, 200], "actionSkill": "attack1", "buffId": 1},
    {"skillId": 930, "typeSkill": 10, "typeSkillProp": [800, 50], "actionSkill": "attack1", "attackPhys": 10}
  ],
  "buffList": [
    {"buffId": 1, "typeBuff": 0, "attackPhys": 5, "cdBuff": 3000}
  ]
})";

inline void InstallGame(engine::Engine& e) { actest::InstallGameLibraries(e); }

class StrikeWorld : public fwtest::AssetWorldTest {
 protected:
  static constexpr const char* kBulletFx = "assets/game/vfx/fx_bullet";  // outlives every flight
  static constexpr const char* kShortFx = "assets/game/vfx/fx_short";    // ends after 0.4 s

  StrikeWorld() : AssetWorldTest(&InstallGame) {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kStrikeConfig));
    Write("assets/game/vfx/fx_bullet.prefab", actest::EffectTemplate("fx_bullet", 10.0f, false));
    Write("assets/game/vfx/fx_short.prefab", actest::EffectTemplate("fx_short", 0.4f, false));
    for (const char* n : {"fx_bullet", "fx_short"})
      EXPECT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/vfx", n)) << n;
    auto& targets = engine->GetOrAdd<Game::Scripts::Game::StrikeTargets>();
    targets.enemiesNear = [this](const Vector3& p, float d) {
      ++queries;
      Game::Scripts::Game::StrikeTargets::EnemyList near;
      for (auto& e : enemies)
        if (auto* c = e.get(); c && c->WizardGo && engine::math::Distance(c->WizardGo->transform()->position(), p) <= d)
          near.push_back(c);
      return near;
    };
    lead = MakeLead();
  }

  // The lead: a fighter at the origin facing +z with unit 5001.
  actest::TestFighter* MakeLead() {
    auto* model = engine::GameObject::Create("Lead");
    auto* actor = model->AddComponent<actest::TestFighter>();
    actor->Init(model);
    auto unit = std::make_shared<WizardEntity>();
    unit->InitFromCsv(Data()->GetWizardById(5001));
    unit->WizardEntityId = 1;
    actor->SetEntity(unit);
    return actor;
  }

  // An enemy standing at `at`, live and idle, bound to a fresh unit of row 6001.
  EnemyBaseController* MakeEnemy(Vector3 at) {
    auto* model = engine::GameObject::Create("Enemy_" + std::to_string(enemies.size() + 2));
    model->transform()->SetPosition(at);
    auto* enemy = model->AddComponent<EnemyBaseController>();
    enemy->Init(model);
    auto unit = std::make_shared<WizardEntity>();
    unit->InitFromCsv(Data()->GetWizardById(6001));
    unit->WizardEntityId = static_cast<int>(enemies.size()) + 2;
    enemy->SetEntity(unit);
    enemy->WizardStateEntity->WizardState = WizardState::Idle;
    enemy->WizardStateEntity->IsLive = true;
    enemies.emplace_back(enemy);
    return enemy;
  }

  static bool Hurt(const EnemyBaseController* e) { return e->Entity->HpNow() < e->Entity->hpTop; }

  static std::shared_ptr<WizardSkillEntity> Skill(int id) {
    auto skill = std::make_shared<WizardSkillEntity>();
    skill->InitFromCsv(Data()->GetSkillById(id));
    return skill;
  }
  static Framework::DataConfig::DataManager* Data() { return Framework::DataConfig::DataManager::Instance(); }

  // A pooled effect of `path`, as the launchers take their projectile effects.
  Game::Scripts::Game::Tags::VFXTag* Effect(const char* path = kBulletFx) {
    return Game::Scripts::Game::Manager::GameSceneVFXDataManager::Instance()->GetObject(path);
  }
  size_t Waiting(const char* path = kBulletFx) {
    auto* pool = Game::Scripts::Game::Manager::GameSceneVFXDataManager::Instance()->PoolOf(path);
    return pool ? pool->InactiveCount() : 0;
  }

  // Frames of exactly `step` seconds until about `seconds` have passed, `each` after every frame.
  template <class Each>
  void RunFrames(float seconds, float step, Each&& each) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine->Frame(step);
      each();
    }
  }
  void Run(float seconds, float step = 1.0f / 64.0f) {
    RunFrames(seconds, step, [] {});
  }
  float Now() { return static_cast<float>(engine->time().time); }

  actest::TestFighter* lead = nullptr;
  std::vector<engine::Ref<EnemyBaseController>> enemies;
  int queries = 0;
};

}  // namespace strike
