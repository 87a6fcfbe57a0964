#include "data/Entity/EquipmentEntity.h"

#include "data/Entity/ItemSlots.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<EquipmentEntity>& EquipmentEntity::Schema() {
  using E = EquipmentEntity;
  static const auto schema = Framework::DataSource::Persist<E>()
      GAME_FIELD(E, m_playerEquiptList) GAME_FIELD(E, QiangHuaLv) GAME_FIELD(E, JingLianLv) GAME_FIELD(E, XiLianNum)
      GAME_FIELD(E, redTip_qh) GAME_FIELD(E, redTip_jl) GAME_FIELD(E, CanTip_qh) GAME_FIELD(E, CanTip_jl)
      GAME_FIELD(E, CanTip_xl);
  return schema;
}

void EquipmentEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  // A saved list of another length still gives six slots.
  m_playerEquiptList.resize(kSlotCount);
  SetDefaultItem();
}

void EquipmentEntity::SetDefaultItem() {
  for (const auto& item : m_playerEquiptList) {
    if (item && item->itemId > 0 && IsSlotType(item->itemType)) {
      addEntityForFightByS("Entity_EquiptItem_" + SlotName(item->itemType), item->ToString());
    }
  }
}

bool EquipmentEntity::PlayerHaveEquipt() const {
  for (const auto& item : m_playerEquiptList) {
    if (item && item->itemId > 0) return true;
  }
  return false;
}

}  // namespace Game::Scripts::Entity
