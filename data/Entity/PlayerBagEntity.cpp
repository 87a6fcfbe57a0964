#include "data/Entity/PlayerBagEntity.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<PlayerBagEntity>& PlayerBagEntity::Schema() {
  using B = PlayerBagEntity;
  static const auto schema = Framework::DataSource::Persist<B>()
      GAME_FIELD(B, sortItem) GAME_FIELD(B, m_allItemList) GAME_FIELD(B, m_maxCount) GAME_FIELD(B, lanIsOn)
      GAME_FIELD(B, ziIsOn) GAME_FIELD(B, chengIsOn) GAME_FIELD(B, maxGetOrangeEquipt)
      GAME_FIELD(B, maxDecompositionEquipment);
  return schema;
}

void PlayerBagEntity::registerByLocal() {
  lanIsOn = true;
  maxGetOrangeEquipt = 0;
  maxDecompositionEquipment = 0;
  m_allItemList.clear();
  sortItem = ItemSort::SoreDefault;
}

}  // namespace Game::Scripts::Entity
