#include "data/Define/LevelKind.h"

#include "data/DataConfig/CsvRows.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Define {

namespace {

constexpr const Framework::Manager::ViewKey* kMainBattleScreen = &LevelKind::kMainGameView;
constexpr const Framework::Manager::ViewKey* kDungeonBattleScreen = &LevelKind::kEctypeGameView;
constexpr const Framework::Manager::ViewKey* kVictoryScreen = &LevelKind::kGameOverView;

using B = BatchPolicy;
using C = CensusScope;
using P = ProgressMove;
using S = ClearSignal;

// type, name, batches, row interval, census, progress, clear,
// battle screen, result screen, doubled claim, defeat at once, boss banner
constexpr LevelKind kMainLine({TowerType::MainLine, "主线", B::ByLiveCount, true, C::Level, P::AlongGroup,
                               S::GoodsCollected, kMainBattleScreen, kVictoryScreen, false, true, true});
constexpr LevelKind kGuard({TowerType::LineShouWei, "守卫", B::GuardWaves, false, C::Level, P::None,
                            S::GuardSuccess, kDungeonBattleScreen, kVictoryScreen, true, false, true});
constexpr LevelKind kTrial({TowerType::LineShiLian, "试炼", B::Endless, false, C::Level, P::None,
                            S::GoodsCollected, kDungeonBattleScreen, kVictoryScreen, true, false, true});
// The tower announces no boss: every floor has one.
constexpr LevelKind kTower({TowerType::LineZhenMoTa, "镇魔塔", B::ByLiveCount, false, C::Level, P::None,
                            S::GoodsCollected, kDungeonBattleScreen, kVictoryScreen, true, false, false});
// The tomb's run ends once, at its last room or when its clock runs out, with the victory screen.
constexpr LevelKind kTomb({TowerType::LineGuMu, "古墓", B::ByLiveCount, false, C::Group, P::None,
                           S::GoodsCollected, kDungeonBattleScreen, kVictoryScreen, true, false, true});
constexpr LevelKind kUnknown({TowerType::None, "未知", B::ByLiveCount, false, C::Level, P::None,
                              S::GoodsCollected, kDungeonBattleScreen, kVictoryScreen, true, false, true});

}  // namespace

const LevelKind& LevelKind::Of(int towerType) {
  switch (static_cast<TowerType>(towerType)) {
    case TowerType::MainLine: return kMainLine;
    case TowerType::LineShouWei: return kGuard;
    case TowerType::LineShiLian: return kTrial;
    case TowerType::LineZhenMoTa: return kTower;
    case TowerType::LineGuMu: return kTomb;
    case TowerType::None: break;
  }
  return kUnknown;
}

const LevelKind& LevelKind::Of(const Framework::DataConfig::CsvTower& row) { return Of(row.towerType); }

float LevelKind::SpawnInterval(const Framework::DataConfig::CsvTower& row) const {
  if (rowInterval_ && row.birthType.size() > 1) return Framework::Utilities::Utility::NormalizeNumber(row.birthType[1]);
  return kDefaultSpawnInterval;
}

}  // namespace Game::Scripts::Define
