// The enemy waves' frame with 30 enemies of the shipped first level's kind, spawned from the
// shipped template: every enemy decides, keeps its cooldowns and chases the lead. Goals: within
// 0.5 ms a frame and no allocation while no one spawns. A second figure has them around the lead,
// warning and striking (no goal there; what still allocates is the sound of their blows).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Enemy/EnemyLeadLink.h"
#include "actors/Install.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "battle/Install.h"
#include "battle/Tags/SceneTags.h"
#include "bench/AllocationCounter.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "data/Install.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Manager/ResourceRequestManager.h"

#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

namespace {

using namespace Game::Scripts::Game;
using Manager::GameSceneEnemyDataManager;

class Lead final : public WizardMove {};

// A lead made by hand, with no trace ring: the enemies chase its node.
class StandInLead final : public Enemy::EnemyLeadLink {
 public:
  engine::Ref<engine::GameObject> node;
  engine::Ref<WizardBase> controller;
  engine::GameObject* Node() const override { return node.get(); }
  WizardBase* Controller() const override { return controller.get(); }
  BodyMask* Mask() const override { return nullptr; }
  std::shared_ptr<Game::Scripts::Entity::WizardEntity> Unit() const override {
    return controller ? controller->Entity : nullptr;
  }
  engine::GameObject* TakeTracePoint() override { return nullptr; }
  void FreeTracePoint(const engine::GameObject*) override {}
};

std::string ShippedConfig() {
  std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Waves {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  Lead* lead = nullptr;

  explicit Waves(float leadDistance) {
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    Framework::InstallFramework(*engine);
    Framework::DataSource::InstallData(*engine);
    Manager::InstallBattle(*engine);
    InstallActors(*engine);
    Framework::DataConfig::DataManager::Instance()->Init(ShippedConfig());
    Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/prefab/enemy_01", "enemy_01");

    auto* model = engine::GameObject::Create("Lead");
    model->transform()->SetPosition({0, 0, leadDistance});
    lead = model->AddComponent<Lead>();
    lead->Init(model);
    auto unit = std::make_shared<Game::Scripts::Entity::WizardEntity>();
    unit->hpTop = 1 << 30;
    unit->ResetHpValue();
    lead->SetEntity(unit);
    auto link = std::make_shared<StandInLead>();
    link->node = engine::Ref<engine::GameObject>(model);
    link->controller = engine::Ref<WizardBase>(lead);
    engine->Set<Enemy::EnemyLeadLink>(link);

    Framework::DataConfig::CsvTower row;
    row.towerId = 1;
    row.towerType = 1;
    row.mosterList = {70101, 30};
    row.batchList = {30};
    row.birthType = {30, 1};  // one spawn a frame
    auto* waves = GameSceneEnemyDataManager::Instance();
    waves->Init();
    waves->Load(row, nullptr, nullptr);
    std::vector<Tags::EnemyBirthPointTag*> points;
    for (int i = 0; i < 30; ++i) {
      auto* p = engine::GameObject::Create("EnemyBirthPoint");
      p->transform()->SetPosition({static_cast<float>(i % 6) * 1.5f - 4.0f, 0, static_cast<float>(i / 6) * 1.5f - 8.0f});
      points.push_back(p->AddComponent<Tags::EnemyBirthPointTag>());
    }
    waves->SetEnemyBirthPointTags(points);
    waves->GenerateEnemy();
    for (int i = 0; i < 240; ++i) Frame();  // all spawned and past their birth clips
  }
  ~Waves() {
    GameSceneEnemyDataManager::Instance()->UnLoad();
    GameSceneEnemyDataManager::Instance()->Deinit();
    Framework::ResetWorld();
  }
  void Frame() {
    engine->Frame();
    GameSceneEnemyDataManager::Instance()->TickEnemies();
  }
};

void Report(benchmark::State& state, uint64_t before) {
  const double per = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = AllocationsCounted() ? per : -1;
  state.counters["enemies"] = GameSceneEnemyDataManager::Instance()->GetEnemyLiveList();
}

void BM_EnemiesChasing(benchmark::State& state) {
  Waves waves(1e6f);  // far enough that no one arrives while the figure is taken
  const uint64_t before = AllocationCount();
  for (auto _ : state) waves.Frame();
  Report(state, before);
}
BENCHMARK(BM_EnemiesChasing)->Unit(benchmark::kMicrosecond);

void BM_EnemiesFighting(benchmark::State& state) {
  Waves waves(0.0f);
  const uint64_t before = AllocationCount();
  for (auto _ : state) waves.Frame();
  Report(state, before);
}
BENCHMARK(BM_EnemiesFighting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
