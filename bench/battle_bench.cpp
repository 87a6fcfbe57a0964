// A battle's unit work in one frame: 1 lead and 30 enemies of the shipped configuration, every
// unit's cooldowns and buff timers stepped, 30 damage rolls of the lead on the enemies, and the
// bus drained. Goal: at most 20 us per frame and no allocations once the payload pool has grown.
// The per-tick log lines are off, as in a build without the debug switch.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Engine.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace {

#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

using Framework::DataConfig::DataManager;
using Game::Scripts::Entity::WizardBuffEntity;
using Game::Scripts::Entity::WizardEntity;

constexpr int kEnemies = 30;
constexpr float kFrame = 1.0f / 60.0f;

std::string ShippedText() {
  std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  return buffer.str();
}

std::shared_ptr<WizardBuffEntity> NewBuff(int id) {
  auto buff = std::make_shared<WizardBuffEntity>();
  buff->InitFromCsv(DataManager::Instance()->GetBuffById(id));
  return buff;
}

struct Battle {
  Battle() : engine(std::make_unique<engine::Engine>()) {
    Framework::Utilities::Logger::IsDebug = false;
    DataManager::Instance()->Init(ShippedText());
    const auto* tables = DataManager::Instance();
    lead.InitFromCsv(tables->GetWizardById(1100));  // a melee lead of level 100
    lead.UpdateSkillList({tables->GetSkillById(11050), tables->GetSkillById(12050), tables->GetSkillById(13050),
                          tables->GetSkillById(14050)});
    lead.AddBuffByEntity("104", NewBuff(104));  // attack up
    lead.AddBuffByEntity("103", NewBuff(103));  // heal ticks
    skill = tables->GetSkillById(10001);
    const int kinds[] = {70501, 70502, 70503, 60501, 50501};
    enemies.resize(kEnemies);
    for (int i = 0; i < kEnemies; ++i) {
      enemies[i].InitFromCsv(tables->GetWizardById(kinds[i % 5]));
      enemies[i].AddBuffByEntity("102", NewBuff(102));  // burn ticks
      enemies[i].AddBuffByEntity("106", NewBuff(106));  // armour down
    }
    bus = Framework::Manager::EventManager::Instance();
    bus->DrainQueue();
  }
  ~Battle() {
    enemies.clear();
    lead.DestroyWizardEntity();
    Framework::ResetWorld();
    engine.reset();
    Framework::Utilities::Logger::IsDebug = true;
  }

  void Frame() {
    lead.UpdateSkillCd(kFrame);
    lead.UpdateBuffCd(kFrame);
    for (WizardEntity& e : enemies) {
      e.UpdateSkillCd(kFrame);
      e.UpdateBuffCd(kFrame);
    }
    for (WizardEntity& e : enemies) {
      WizardEntity::AttackExecute(&lead, &e, skill);
      if (e.HpNow() == 0) e.ResetHpValue();
    }
    // Hits keep the buffs lying, as the hit shapes' refreshes do.
    if (++frame % 60 == 0) {
      lead.ResetBuff("104");
      lead.ResetBuff("103");
      for (WizardEntity& e : enemies) {
        e.ResetBuff("102");
        e.ResetBuff("106");
      }
    }
    bus->DrainQueue();
  }

  std::unique_ptr<engine::Engine> engine;
  WizardEntity lead;
  std::vector<WizardEntity> enemies;
  const Framework::DataConfig::CsvSkill* skill = nullptr;
  Framework::Manager::EventManager* bus = nullptr;
  int frame = 0;
};

void BM_UnitFrame(benchmark::State& state) {
  Battle b;
  for (int i = 0; i < 240; ++i) b.Frame();  // the queue and the payload pool grow once
  const uint64_t before = AllocationCount();
  for (auto _ : state) b.Frame();
  state.counters["allocs_per_frame"] = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["rolls_per_frame"] = kEnemies;
}
BENCHMARK(BM_UnitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
