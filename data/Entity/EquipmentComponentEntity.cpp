#include "data/Entity/EquipmentComponentEntity.h"

#include "data/DataConfig/DataManager.h"
#include "data/Entity/ItemSlots.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataConfig::CsvEquipUp;

const Framework::DataSource::Persist<EquipmentComponentEntity>& EquipmentComponentEntity::Schema() {
  using E = EquipmentComponentEntity;
  static const auto schema = Framework::DataSource::Persist<E>()
      GAME_FIELD(E, qianghuaWuQi) GAME_FIELD(E, qianghuaTouKui) GAME_FIELD(E, qianghuaXiongJia)
      GAME_FIELD(E, qianghuaYaoDai) GAME_FIELD(E, qianghuaHuShou) GAME_FIELD(E, qianghuaXueZi)
      GAME_FIELD(E, xilianWuQi) GAME_FIELD(E, xilianTouKui) GAME_FIELD(E, xilianXiongJia)
      GAME_FIELD(E, xilianYaoDai) GAME_FIELD(E, xilianHuShou) GAME_FIELD(E, xilianXueZi)
      GAME_FIELD(E, jinglianWuQi) GAME_FIELD(E, jinglianTouKui) GAME_FIELD(E, jinglianXiongJia)
      GAME_FIELD(E, jinglianYaoDai) GAME_FIELD(E, jinglianHuShou) GAME_FIELD(E, jinglianXueZi)
      GAME_FIELD(E, csvWuQi) GAME_FIELD(E, csvTouKui) GAME_FIELD(E, csvXiongJia)
      GAME_FIELD(E, csvYaoDai) GAME_FIELD(E, csvHuShou) GAME_FIELD(E, csvXueZi);
  return schema;
}

void EquipmentComponentEntity::registerByLocal() {
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) {
    CsvEquiptComp* comp = GetEquiptComp(t);
    *comp = CsvEquiptComp();
    comp->SetDifaultProperty(t);
  }
  qianghuaWuQi = qianghuaTouKui = qianghuaXiongJia = qianghuaYaoDai = qianghuaHuShou = qianghuaXueZi = 0;
  xilianWuQi = xilianTouKui = xilianXiongJia = xilianYaoDai = xilianHuShou = xilianXueZi = 0;
  jinglianWuQi = jinglianTouKui = jinglianXiongJia = jinglianYaoDai = jinglianHuShou = jinglianXueZi = 0;
}

void EquipmentComponentEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) StoreSlotBlocks(t);
}

void EquipmentComponentEntity::StoreSlotBlocks(int itemType) {
  const std::string name = SlotName(itemType);
  if (const CsvEquipUp* up = GetQianghuaCsvEquiptUp(itemType, false)) {
    addEntityForFightByS("Entity_Qianghua_" + name, up->ToString());
  }
  if (const CsvEquipUp* up = GetJingLianCsvEquiptUp(itemType, false)) {
    addEntityForFightByS("Entity_Jinglian_" + name, GetJingLianEquipUp(*up, itemType).ToString());
  }
}

uint32_t EquipmentComponentEntity::GetQiangHuaLevel(int itemType) const {
  switch (itemType) {
    case 10: return qianghuaWuQi;
    case 11: return qianghuaTouKui;
    case 12: return qianghuaXiongJia;
    case 13: return qianghuaYaoDai;
    case 14: return qianghuaHuShou;
    case 15: return qianghuaXueZi;
    default: return 0;
  }
}

uint32_t EquipmentComponentEntity::GetJingLianLevel(int itemType) const {
  switch (itemType) {
    case 10: return jinglianWuQi;
    case 11: return jinglianTouKui;
    case 12: return jinglianXiongJia;
    case 13: return jinglianYaoDai;
    case 14: return jinglianHuShou;
    case 15: return jinglianXueZi;
    default: return 0;
  }
}

CsvEquiptComp* EquipmentComponentEntity::GetEquiptComp(int itemType) {
  switch (itemType) {
    case 10: return &csvWuQi;
    case 11: return &csvTouKui;
    case 12: return &csvXiongJia;
    case 13: return &csvYaoDai;
    case 14: return &csvHuShou;
    case 15: return &csvXueZi;
    default: return nullptr;
  }
}

const CsvEquipUp* EquipmentComponentEntity::FindStep(int itemType, uint32_t level, int minId) const {
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->equipupList()) {
    if (row.itemType == itemType && row.lv >= 0 && static_cast<uint32_t>(row.lv) == level && row.equipupId > minId) {
      return &row;
    }
  }
  return nullptr;
}

const CsvEquipUp* EquipmentComponentEntity::GetQianghuaCsvEquiptUp(int itemType, bool isNext) const {
  const uint32_t level = GetQiangHuaLevel(itemType);
  if (const CsvEquipUp* row = FindStep(itemType, level + (isNext ? 1 : 0), 0)) return row;
  Framework::Utilities::Logger::Error("错误：无法找到强化数据itemType=" + SlotName(itemType) +
                                      " level=" + std::to_string(level) + "isNext" + (isNext ? "True" : "False"));
  return nullptr;
}

const CsvEquipUp* EquipmentComponentEntity::GetJingLianCsvEquiptUp(int itemType, bool isNext) const {
  const uint32_t level = GetJingLianLevel(itemType);
  if (const CsvEquipUp* row = FindStep(itemType, level + (isNext ? 1 : 0), 19999)) return row;
  Framework::Utilities::Logger::Error("错误：无法找到精练数据itemType=" + SlotName(itemType) +
                                      " level=" + std::to_string(level));
  return nullptr;
}

CsvEquipUp EquipmentComponentEntity::GetJingLianEquipUp(const CsvEquipUp& row, int itemType) {
  CsvEquipUp out;
  out.lv = row.lv;
  out.equipupId = row.equipupId;
  out.nextID = row.nextID;
  out.itemType = row.itemType;
  const CsvEquiptComp* comp = GetEquiptComp(itemType);
  if (!comp) return out;
  if (comp->hpTop) out.hpTop = row.hpTop;
  if (comp->defenIgnore) out.defenIgnore = row.defenIgnore;
  if (comp->goldMore) out.goldMore = row.goldMore;
  if (comp->attackIgnore) out.attackIgnore = row.attackIgnore;
  if (comp->attackTwo) out.attackTwo = row.attackTwo;
  if (comp->attackHpMore) out.attackHpMore = row.attackHpMore;
  if (comp->attackLearn) out.attackLearn = row.attackLearn;
  if (comp->attackMore) out.attackMore = row.attackMore;
  if (comp->attackSpeed) out.attackSpeed = row.attackSpeed;
  if (comp->hpGet) out.hpGet = row.hpGet;
  if (comp->attackThree) out.attackThree = row.attackThree;
  if (comp->defenSuccess) out.defenSuccess = row.defenSuccess;
  return out;
}

}  // namespace Game::Scripts::Entity
