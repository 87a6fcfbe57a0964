/*
 * Groups the tower table into one line per dungeon type and finds the tower that follows a
 * chapter's last main-line level. registerByLocal walks the rows once and opens a line when a type
 * first appears; AddCsvTower then appends the floor. Lines and floors therefore keep the table's
 * order.
 */
#include "data/Entity/MainWarEntity.h"

#include "data/DataConfig/DataManager.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<EctypeTowerInfoEntity>& EctypeTowerInfoEntity::Schema() {
  using T = EctypeTowerInfoEntity;
  static const auto schema = Framework::DataSource::Persist<T>()
      GAME_FIELD(T, mCsvItem) GAME_FIELD(T, towerId) GAME_FIELD(T, awardMagic) GAME_FIELD(T, awardJade)
      GAME_FIELD(T, isPort) GAME_FIELD(T, mCsvItemList);
  return schema;
}

const Framework::DataSource::Persist<EctypeWarInfoEntity>& EctypeWarInfoEntity::Schema() {
  using W = EctypeWarInfoEntity;
  static const auto schema = Framework::DataSource::Persist<W>()
      GAME_FIELD(W, mEctypeInfoList) GAME_FIELD(W, towerType) GAME_FIELD(W, maxDailyNum) GAME_FIELD(W, maxCount)
      GAME_FIELD(W, towerLv);
  return schema;
}

void EctypeWarInfoEntity::AddCsvTower(const Framework::DataConfig::CsvTower& row) {
  EctypeTowerInfoEntity floor;
  floor.mCsvItem = row;
  floor.towerId = row.towerId;
  mEctypeInfoList.push_back(std::move(floor));
  maxCount = static_cast<int32_t>(mEctypeInfoList.size());
  // A towerLv of 0 marks a line without settings, so they come from its first row with another
  // value: rows with 3, then 4 leave it at 3.
  if (towerLv == 0) {
    towerType = row.towerType;
    towerLv = row.towerLv;
    maxDailyNum = row.dailyNum;
  }
}

const Framework::DataSource::Persist<MainWarEntity>& MainWarEntity::Schema() {
  static const auto schema = Framework::DataSource::Persist<MainWarEntity>() GAME_FIELD(MainWarEntity, m_ectypeWarInfoList);
  return schema;
}

void MainWarEntity::registerByLocal() {
  m_ectypeWarInfoList.clear();
  std::vector<int> types;  // the line index of each type, in order of first appearance
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->towerList()) {
    if (row.towerId <= 0 || row.towerType < 2) continue;
    size_t index = 0;
    while (index < types.size() && types[index] != row.towerType) ++index;
    if (index == types.size()) {
      types.push_back(row.towerType);
      m_ectypeWarInfoList.emplace_back();
    }
    m_ectypeWarInfoList[index].AddCsvTower(row);
  }
}

const Framework::DataConfig::CsvTower* MainWarEntity::GetCsvTowerByEndOfSection(int section) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  if (!data) return nullptr;
  const Framework::DataConfig::CsvTower* last = nullptr;
  // Runs to the end on purpose: the last match in table order wins, not the highest id.
  for (const auto& row : data->towerList())
    if (row.section == section && row.towerType == 1) last = &row;
  if (!last) return nullptr;
  // A `towerLv` of 30000 or more names no next level.
  if (last->towerId > 0 && last->towerLv <= 29999) return data->GetTowerById(last->towerLv);
  return last;
}

}  // namespace Game::Scripts::Entity
