/*
 * Sets up levels of enemies against a hand-made lead and lets a test drive and observe them.
 * Furnish fills the engine with configuration, templates and effects and then initialises the
 * enemy manager; PlaceLead registers the lead link with the engine, and LoadLevel or SpawnOne
 * brings the enemies in. Run and RunUntil advance the engine and the enemy manager in step, which
 * the tests need because the engine's frame alone does not include the manager's tick. An EventLog
 * built on the bus beforehand keeps what was announced meanwhile, in order.
 */
#pragma once
// A world for enemy tests: the game's libraries, a configuration of enemy kinds, skills and
// levels, enemy templates written to the asset folder and preloaded, the warning and spawn
// effects, and a hand-made lead standing in for the lead manager: a node with a controller, a
// body point and a ring of trace points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Enemy/EnemyLeadLink.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "battle/Events.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "tests/actors/ActorFixture.h"

namespace entest {

// Kinds: 101 and 102 ordinary (reach 1.5, a 1.5 s fan warning on 102), 201 a boss, 103 reaches
// less than the trace ring, 104 has no skill. Levels: 1001 the batch example, 1002 a short batch
// list, 1003 trial, 1004 guard, 1005 no enemy, 1006 a zero batch, 1007 no batch list; 1101,
// 1102, 1103 and 1201 one enemy of kind 101, 102, 103 and 201; 1104 one of 101 and one of 105,
// whose template does not exist; 1106, 1107 and 1108 one enemy warning of a scope (reach 3,
// radius 1), a line (3 by 0.5) and an around blow (radius 1.5).
inline const char* kEnemyConfig = R"({
  "storyList":[],"dropList":[],"levelList":[],"coefList":[],"itemList":[],"questList":[],
  "equipupList":[],"tiaoxiList":[],
  "wizardList": [
    {"wizardId": 1, "type": 1, "lv": 1, "hpTop": 100000, "resName": "lead"},
    {"wizardId": 101, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [900]},
    {"wizardId": 102, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [901]},
    {"wizardId": 103, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [902]},
    {"wizardId": 104, "type": 9, "lv": 1, "hpTop": 1000, "moveSpeed": 200, "resName": "e101", "skillList": [0]},
    {"wizardId": 105, "type": 7, "lv": 1, "hpTop": 1000, "moveSpeed": 200, "resName": "missing", "skillList": [900]},
    {"wizardId": 106, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [905]},
    {"wizardId": 107, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [906]},
    {"wizardId": 108, "type": 7, "lv": 1, "hpTop": 1000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [907]},
    {"wizardId": 201, "type": 5, "lv": 1, "hpTop": 5000, "attackPhys": 10, "moveSpeed": 200, "resName": "e101", "skillList": [903]}
  ],
  "skillList": [
    {"skillId": 900, "typeSkill": 1, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "actionSkill": "attack1"},
    {"skillId": 901, "typeSkill": 5, "typeSkillProp": [150, 90], "attackPhys": 10, "cdSkill": 1000, "warningTime": 1500, "actionSkill": "attack1"},
    {"skillId": 902, "typeSkill": 1, "typeSkillProp": [80], "attackPhys": 10, "cdSkill": 1000, "actionSkill": "attack1"},
    {"skillId": 903, "typeSkill": 5, "typeSkillProp": [150, 90], "attackPhys": 10, "cdSkill": 1000, "warningTime": 1500, "actionSkill": "attack1"},
    {"skillId": 905, "typeSkill": 4, "typeSkillProp": [300, 100], "attackPhys": 10, "cdSkill": 1000, "warningTime": 500, "actionSkill": "attack1"},
    {"skillId": 906, "typeSkill": 2, "typeSkillProp": [300, 50], "attackPhys": 10, "cdSkill": 1000, "warningTime": 500, "actionSkill": "attack1"},
    {"skillId": 907, "typeSkill": 3, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "warningTime": 500, "actionSkill": "attack1"},
    {"skillId": 904, "typeSkill": 3, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "buffId": 7, "actionSkill": "attack1"},
    {"skillId": 908, "typeSkill": 3, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "buffId": 77, "actionSkill": "attack1"},
    {"skillId": 909, "typeSkill": 1, "typeSkillProp": [150], "attackPhys": 10, "cdSkill": 1000, "effectHit": "fx_hit_probe", "actionSkill": "attack1"}
  ],
  "buffList": [
    {"buffId": 7, "typeBuff": 0, "attackPhys": 5, "cdBuff": 1000}
  ],
  "towerList": [
    {"towerId": 1001, "towerType": 1, "mosterList": [101, 3, 102, 2], "bossList": [201, 1], "batchList": [4, 2], "birthType": [1, 800]},
    {"towerId": 1002, "towerType": 1, "mosterList": [101, 3], "batchList": [2], "birthType": [0, 100]},
    {"towerId": 1003, "towerType": 3, "mosterList": [101, 2], "batchList": [2], "birthType": []},
    {"towerId": 1004, "towerType": 2, "mosterList": [101, 4], "batchList": [2, 2], "birthType": [500, 500]},
    {"towerId": 1005, "towerType": 1, "mosterList": [], "bossList": [], "batchList": [], "birthType": [1, 100]},
    {"towerId": 1006, "towerType": 1, "mosterList": [101, 2], "batchList": [0, 2], "birthType": [0, 100]},
    {"towerId": 1007, "towerType": 1, "mosterList": [101, 2], "batchList": [], "birthType": [0, 100]},
    {"towerId": 1101, "towerType": 1, "mosterList": [101, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1102, "towerType": 1, "mosterList": [102, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1103, "towerType": 1, "mosterList": [103, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1104, "towerType": 1, "mosterList": [105, 1, 101, 1], "batchList": [2], "birthType": [0, 100]},
    {"towerId": 1106, "towerType": 1, "mosterList": [106, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1107, "towerType": 1, "mosterList": [107, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1108, "towerType": 1, "mosterList": [108, 1], "batchList": [1], "birthType": [0, 100]},
    {"towerId": 1201, "towerType": 1, "bossList": [201, 1], "batchList": [1], "birthType": [0, 100]}
  ]
})";

// The enemy model: birth, idle, run, hit, dead (dissolve key frame, then completion) and one
// attack whose blow lands 0.2 s in.
inline const char* kEnemyClips = R"({"clips": [
  {"name": "birth", "length": 0.3, "events": [{"time": 0.3, "function": "PlayComplete"}]},
  {"name": "idle", "length": 1.0, "loop": true, "events": []},
  {"name": "run", "length": 0.6, "loop": true, "events": []},
  {"name": "hit", "length": 0.3, "events": [{"time": 0.3, "function": "PlayComplete"}]},
  {"name": "dead", "length": 0.5, "events": [{"time": 0.1, "function": "PlayDead"}, {"time": 0.5, "function": "PlayComplete"}]},
  {"name": "attack1", "length": 0.6, "events": [{"time": 0.2, "function": "PlayAttack"}, {"time": 0.5, "function": "PlayComplete"}]}
]})";

// The mask's fields are paths through the children listed below, so renaming or moving a child
// means changing its path too. The Animator's clips path is the file Furnish writes, without its
// .anim extension. Each enemy kind in the configuration except 105 shares this one template
// through resName, so a change here touches them all.
inline const char* kEnemyTemplate = R"({
 "name": "e101",
 "components": [
  {"type": "BodyMask", "Root": "Root", "AnimationMask": "Root/Model", "LeftBullet": "Root/LeftBullet",
   "Body": "Root/Body", "HitEffectMask": "Root/HitEffectMask", "EffectMask": "Root/EffectMask", "HPMask": "Root/HPMask",
   "FootMask": "Root/FootMask", "HurtUIMask": "Root/HurtUIMask"},
  {"type": "Rigidbody", "mass": 1, "useGravity": false}
 ],
 "children": [{"name": "Root", "children": [
   {"name": "LeftBullet", "position": [0, 1, 0]}, {"name": "Body", "position": [0, 1, 0]},
   {"name": "HitEffectMask", "position": [0, 1, 0]}, {"name": "EffectMask"}, {"name": "HPMask", "position": [0, 2, 0]},
   {"name": "FootMask"}, {"name": "HurtUIMask", "position": [0, 2, 0]},
   {"name": "Model", "components": [{"type": "Animator", "clips": "assets/game/anim/e101"}],
    "children": [{"name": "Mesh", "components": [{"type": "SkinnedMeshRenderer"}]}]}
 ]}]
})";

// The lead as the enemies see it, made by hand.
class StandInLead final : public Game::Scripts::Game::Enemy::EnemyLeadLink {
 public:
  engine::Ref<engine::GameObject> node;
  engine::Ref<Game::Scripts::Game::WizardBase> controller;
  std::vector<engine::Ref<engine::GameObject>> ring;
  // Runs parallel to ring: used[i] tells whether ring[i] is taken. Whoever adds a point must add a
  // flag with it, as PlaceLead does, because TakeTracePoint indexes both with the same i and
  // checks only the length of ring.
  std::vector<bool> used;

  engine::GameObject* Node() const override { return node.get(); }
  Game::Scripts::Game::WizardBase* Controller() const override { return controller.get(); }
  // Mask and Unit are read through the controller at each call, so a unit bound later is seen at
  // once, and both answer null while there is no controller.
  Game::Scripts::Game::BodyMask* Mask() const override { return controller ? controller->Mask() : nullptr; }
  std::shared_ptr<Game::Scripts::Entity::WizardEntity> Unit() const override {
    return controller ? controller->Entity : nullptr;
  }
  // Hands out the free point with the lowest index, without regard to distance. With points 0 and
  // 1 taken and 0 freed again, the next call gives 0, not 2. Null means that all are taken.
  engine::GameObject* TakeTracePoint() override {
    for (size_t i = 0; i < ring.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        return ring[i].get();
      }
    return nullptr;
  }
  // Clears the flag of the matching point. A point that is not in the ring changes nothing, and
  // freeing one twice has no further effect.
  void FreeTracePoint(const engine::GameObject* point) override {
    for (size_t i = 0; i < ring.size(); ++i)
      if (ring[i].get() == point) used[i] = false;
  }
};

// Derives from the asset world directly, not from ActorWorld, so the fighter configuration and its
// effect templates are absent here; only the library installer and TestFighter are borrowed from
// that fixture.
class EnemyWorld : public fwtest::AssetWorldTest {
 public:
  using Manager = Game::Scripts::Game::Manager::GameSceneEnemyDataManager;
  using Controller = Game::Scripts::Game::Enemy::EnemyBaseController;

 protected:

  EnemyWorld() : AssetWorldTest(&actest::InstallGameLibraries) { Furnish(); }

  // A new engine on the same assets, set up the same way.
  void Refresh() {
    // The engine has to be replaced first, since Furnish puts everything into the current one.
    // Objects, enemies and the lead belong to the earlier engine, so a test must fetch or create
    // them anew, beginning with PlaceLead if it needs a lead.
    FreshWorld();
    Furnish();
  }

  // Shared by the constructor and Refresh, so both worlds start alike. The order matters: each
  // file is written before it is loaded, the clips before the template whose Animator names them,
  // and the enemy manager is initialised last, when rows and templates are ready.
  void Furnish() {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kEnemyConfig));
    Write("assets/game/anim/e101.anim", kEnemyClips);
    Write("assets/game/prefab/e101/e101.prefab", kEnemyTemplate);
    EXPECT_TRUE(Resources()->Load("assets/game/prefab/e101", "e101"));
    // These effects are copied from the shipped assets instead of being written by hand, so the
    // tests run with the real templates. CopyShipped takes a path below the asset folder with the
    // extension, while Load takes the full folder and the bare name.
    for (const char* name : {"fx_13_yindaoxian_fan", "fx_13_yindaoxian_around", "fx_13_yindaoxian_line",
                             "fx_13_boss_yindaoxian_fan", "fx_13_boss_yindaoxian_around", "fx_13_boss_yindaoxian_line",
                             "Birth", "fx_01_boss_fazhen"}) {
      CopyShipped(std::string("game/vfx/") + name + ".prefab");
      EXPECT_TRUE(Resources()->Load("assets/game/vfx", name)) << name;
    }
    Enemies()->Init();
  }

  Framework::Manager::ResourceRequestManager* Resources() {
    return Framework::Manager::ResourceRequestManager::Instance();
  }
  Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }
  // Like the two accessors above, asks for the instance on each call and keeps no pointer that
  // could outlast a Refresh.
  Manager* Enemies() { return Manager::Instance(); }
  const Framework::DataConfig::CsvTower& Tower(int id) {
    const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(id);
    // A wrong id ends the test here with its number in the message, as googletest reports an
    // escaping exception as a failure, instead of a null row being dereferenced.
    if (!row) throw std::runtime_error("no tower " + std::to_string(id));
    return *row;
  }

  // Birth points at the given places.
  std::vector<Game::Scripts::Game::Tags::EnemyBirthPointTag*> Points(const std::vector<engine::Vector3>& at) {
    // The tags come back in the order of the given places. Each call creates new objects and
    // leaves those of earlier calls in the scene.
    std::vector<Game::Scripts::Game::Tags::EnemyBirthPointTag*> points;
    for (const auto& p : at) {
      auto* o = engine::GameObject::Create("EnemyBirthPoint");
      o->transform()->SetPosition(p);
      points.push_back(o->AddComponent<Game::Scripts::Game::Tags::EnemyBirthPointTag>());
    }
    return points;
  }

  // Loads level `id` with birth points at `at`; answers whether the completion ran.
  bool LoadLevel(int id, const std::vector<engine::Vector3>& at) {
    // The completion writes to this local by reference, so it has to run before the method
    // returns. This is why the templates are preloaded in Furnish. The birth points are handed
    // over after Load, and the answer false means that the completion had not run by then.
    bool done = false;
    Enemies()->Load(Tower(id), [&](std::shared_ptr<void>) { done = true; }, nullptr);
    Enemies()->SetEnemyBirthPointTags(Points(at));
    return done;
  }

  // A lead of row 1 at `at`, with twelve trace points `ringRadius` around it.
  StandInLead& PlaceLead(engine::Vector3 at, float ringRadius = 0.85f) {
    auto link = std::make_shared<StandInLead>();
    auto* model = engine::GameObject::Create("Lead");
    model->transform()->SetPosition(at);
    auto* root = engine::GameObject::Create("Root", model);
    auto* body = engine::GameObject::Create("Body", root);
    body->transform()->SetLocalPosition({0, 1, 0});
    auto* anim = engine::GameObject::Create("Model", root);
    // Only Root, Body and AnimationMask are filled in; a test that needs another point of the
    // lead's mask must set it itself.
    auto* mask = model->AddComponent<Game::Scripts::Game::BodyMask>();
    mask->Root = engine::Ref<engine::GameObject>(root);
    mask->Body = engine::Ref<engine::GameObject>(body);
    mask->AnimationMask = engine::Ref<engine::GameObject>(anim);
    auto* actor = model->AddComponent<actest::TestFighter>();
    // Init comes before SetEntity, the same order as in MakeFighter, so the unit is bound to an
    // actor that already knows its model.
    actor->Init(model);
    auto unit = std::make_shared<Game::Scripts::Entity::WizardEntity>();
    unit->InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetWizardById(1));
    actor->SetEntity(unit);
    link->node = engine::Ref<engine::GameObject>(model);
    link->controller = engine::Ref<Game::Scripts::Game::WizardBase>(actor);
    for (int i = 0; i < 12; ++i) {
      // Twelve steps of 30 degrees make the full circle. With the default radius point 0 lies at
      // (0, 0, 0.85) and point 3 at (0.85, 0, 0). That radius is within the reach of 1.5 of kind
      // 101 but beyond the 0.8 of kind 103, so changing the default changes what those kinds can
      // hit from the ring.
      const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
      // The points are children of the lead's model, so the ring moves and turns with it.
      auto* point = engine::GameObject::Create("TracePoint", model);
      point->transform()->SetLocalPosition({ringRadius * std::sin(a), 0, ringRadius * std::cos(a)});
      link->ring.emplace_back(point);
      // Keeps the flags as long as the ring. A thirteenth enemy asking for a point gets null.
      link->used.push_back(false);
    }
    // The engine receives the shared pointer; lead_ and the returned reference do not own the
    // link. A second call registers a new link in place of this one, after which a reference kept
    // from the first call should no longer be used.
    engine->Set<Game::Scripts::Game::Enemy::EnemyLeadLink>(link);
    lead_ = link.get();
    return *link;
  }
  // Needs PlaceLead first, as neither lead_ nor the controller is checked.
  Game::Scripts::Entity::WizardEntity& LeadUnit() { return *lead_->controller->Entity; }

  // Frames of the fixed step with the enemy manager's step after each, as the launcher runs it.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // The manager's tick follows the frame, so enemies decide on the positions and animation
      // events of the frame just run. Two seconds make 120 such pairs.
      engine->Frame();
      Enemies()->TickEnemies();
    }
  }
  // Runs until `pred` holds or `seconds` pass; answers whether it held.
  template <class Pred>
  bool RunUntil(Pred pred, float seconds) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame, and one that comes true in the final frame still counts. One second
    // means at most 60 frames and 61 tests; pred must therefore bear repeated calls.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      engine->Frame();
      Enemies()->TickEnemies();
    }
    return pred();
  }

  // One enemy of level `tower` born at `at` and past its birth clip (it has made its first
  // decision).
  Controller* SpawnOne(int tower, engine::Vector3 at) {
    // Gives null if the load did not complete or if no single started enemy appears within two
    // seconds, so a test should check the result before using it. It suits levels with one enemy,
    // such as 1101: where several are born together the count may never be exactly one. The birth
    // clip lasts 0.3 s, well inside the limit.
    if (!LoadLevel(tower, {at})) return nullptr;
    Enemies()->GenerateEnemy();
    // The size is tested first, so the element is read only when the list holds one.
    if (!RunUntil([&] { return Spawned().size() == 1 && Started(Spawned()[0]); }, 2.0f)) return nullptr;
    return Spawned()[0];
  }

  // The list is returned by value, so it is a snapshot: births and deaths in later frames do not
  // show in it, and its pointers should be fetched again after running on.
  std::vector<Controller*> Spawned() { return Enemies()->GetEnemyList(); }
  static bool Started(const Controller* c) {
    // Without a state entity the enemy counts as not started. Any state other than Birth counts as
    // started, death included.
    return c->WizardStateEntity && c->WizardStateEntity->WizardState != Game::Scripts::Game::Entity::WizardState::Birth;
  }

  // Null until PlaceLead is called; borrowed, not owned.
  StandInLead* lead_ = nullptr;
};

// Records the names (and for some, the figures) of the bus events it hears, in delivery order.
class EventLog {
 public:
  // Build the log before the action under test, since it hears only what is dispatched afterwards.
  // The handlers capture this, so the log must stay where it was built and not be copied or moved.
  explicit EventLog(Framework::Manager::EventManager* bus) {
    namespace E = Framework::Events;
    namespace A = Game::Scripts::Game::EventArgs;
    // Each figure is stored along with its name, so the k-th entry of batches belongs to the k-th
    // OnEnemyBatchUpdate in names; leftToKill and deadPositions pair with their events in the same
    // way.
    bus->AddListener(E::OnEnemyBatchUpdate, &owner_, "batch", [this](const A::EnemyBatchUpdateEventArgs& e) {
      names.push_back("OnEnemyBatchUpdate");
      batches.emplace_back(e.CurrentBatchValue, e.TotalBatchCount);
    });
    bus->AddListener(E::OnEnemyDeadCountChanged, &owner_, "left", [this](const A::EnemyDeadCountChangedEventArgs& e) {
      names.push_back("OnEnemyDeadCountChanged");
      leftToKill.push_back(e.Count);
    });
    bus->AddListener(E::OnEnemyDeadComplete, &owner_, "complete",
                     [this](const A::EnemyDeadCompleteEventArgs&) { names.push_back("OnEnemyDeadComplete"); });
    bus->AddListener(E::OnEnemyDead, &owner_, "dead", [this](const A::EnemyDeadEventArgs& e) {
      names.push_back("OnEnemyDead");
      deadPositions.push_back(e.BirthPosition);
    });
    bus->AddListener(E::OnBossGenerator, &owner_, "boss", [this] { names.push_back("OnBossGenerator"); });
    bus->AddListener(E::OnWarningShow, &owner_, "warning", [this] { names.push_back("OnWarningShow"); });
    bus->AddListener(E::OnWizardHurt, &owner_, "hurt", [this](const A::WizardHurtEventArgs&) { names.push_back("OnWizardHurt"); });
    // Life changes go into enemyLife alone and leave no name, so Count gives 0 for this event. The
    // lead's own changes are skipped.
    bus->AddListener(E::OnLiveSliderChangedValue, &owner_, "life", [this](const A::LiveSliderChangedValueEventArgs& e) {
      if (!e.IsLead) enemyLife.push_back(e.HpNow);
    });
    bus->AddListener(E::OnEnemyDeadDisappearComplete, &owner_, "faded",
                     [this](const A::EnemyDeadDisappearCompleteEventArgs&) { names.push_back("OnEnemyDeadDisappearComplete"); });
  }
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> batches;  // OnEnemyBatchUpdate (current, total)
  std::vector<int> leftToKill;               // OnEnemyDeadCountChanged
  std::vector<engine::Vector3> deadPositions;  // birth positions of the dead
  std::vector<int> enemyLife;                // OnLiveSliderChangedValue of enemies
  int Count(const std::string& name) const {
    int n = 0;
    // The comparison yields 0 or 1, which is added up; a name never heard gives 0.
    for (const auto& s : names) n += s == name;
    return n;
  }
  // Finds the first occurrence only. When two events are compared for order, check that neither is
  // -1: a missing event would otherwise seem to come before one at index 0.
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }

 private:
  // Passed to each AddListener call as the owner of the registration. Being declared last it is
  // destroyed first, before the lists that the handlers write to, so it should stay below them.
  Framework::Common::ListenerOwner owner_;
};

}  // namespace entest
