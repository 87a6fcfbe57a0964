#pragma once
// The one place that knows which item ids are currencies and where each is kept (jade, stamina
// and cultivation in the player record, everything else in the bag), weighs items into combat
// power and turns attribute rows into the display rows of the item and equipment screens.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/CsvEquiptComp.h"
#include "data/Entity/EctypeTowerInfoEntity.h"
#include "data/Entity/Entity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::Manager {

class ItemManager : public Framework::Common::SingletonManager<ItemManager> {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  using CsvEquipUp = Framework::DataConfig::CsvEquipUp;
  using PropertyItemInfo = Items::PropertyItemInfo;

  ItemManager();

  // Pays `needNum` of a currency. False, and nothing paid, for an unknown or refused id, a
  // negative need or a balance below it; paying 0 succeeds.
  bool CutPlayerCoinByItemID(int itemId, int needNum);
  // Credits `value` of an item: a currency to the player record, anything else to the bag.
  // False, and nothing credited, for an unknown or refused id, a negative value, or items the
  // bag has no room for (so the caller can keep them).
  bool AddPlayerCoinByID(int itemID, int value);
  // The amount held, chosen by the row's itemType (1 stamina, 2 cultivation, 3 jade, 4 and 5
  // the bag count); 0 for any other type or id.
  int GetPlayerCoinByItemId(int itemID) const;
  // Credits a reward hand-over record the way the currency fly-in does: cultivation, jade and
  // stamina straight onto the player record (with the lifetime totals, stopping at the 32-bit
  // maximum, and no event: the fly-in refreshes the counters when its icons land); golden keys,
  // sweep tickets and qi pills into the bag. Amounts of 0 or less are skipped. False without a
  // player record (logged), and then nothing is credited.
  bool CreditEarnings(const ::Game::Scripts::Entity::SkillEarnings& record);

  // Combat power of any row or block, weighed by configuration item 1000 (0 without it).
  int GetItemPower(const std::string& json);
  int GetItemPower(const Framework::DataConfig::BasicAttribute& row) { return GetItemPower(row.ToString()); }
  int GetItemPower(const ::Game::Scripts::Entity::Entity& block) { return GetItemPower(block.ToString()); }

  const std::array<std::string, 12>& GetAdditionKeys() const { return _AdditionKeys; }
  // The player's base and additional attributes from the lead's fight unit.
  std::vector<PropertyItemInfo> GetPlayerDefaultPropertys() const;
  std::vector<PropertyItemInfo> GetPlayerAdditionPropertys() const;
  // Base-attribute rows of an equipment item with its slot's enhancement; `tipsItem`, the item
  // worn in that slot, fills the next column instead of the next enhance level.
  std::vector<PropertyItemInfo> GetQiangHuaDefaultPropertys(const CsvItem* csvItem, const CsvItem* tipsItem) const;
  // Additional-attribute rows of an equipment item with its slot's refinement.
  std::vector<PropertyItemInfo> GetJingLianAddtPropertys(const CsvItem* csvItem, const CsvItem* tipsItem) const;
  std::vector<PropertyItemInfo> GetCompPropertyInfoList(const ::Game::Scripts::Entity::CsvEquiptComp& comp,
                                                        const CsvEquipUp& equipUp, const CsvItem* equiptItem) const;
  // The first row of that name, or a new one appended. The reference lasts until the list grows.
  static PropertyItemInfo& GetPropertyInfo(std::vector<PropertyItemInfo>& infoList, std::string_view itemName);
  // The additional attribute of that display name in `row`; 0 for any other name.
  static int GetEquiptValueByName(std::string_view name, const Framework::DataConfig::BasicAttribute& row);

  // Returns every active pooled child of `poolTransform` to `objPool`.
  static void ClearPoolChildCount(Framework::Pool::ObjectPool* objPool, engine::GameObject* poolTransform);

  static std::string GetItemTypeText(int type);
  static std::string GetItemQualityColor(int itemQuality);

  // Hand-over slots between screens.
  engine::Ref<engine::GameObject> movePlayerModule;
  std::optional<::Game::Scripts::Entity::EctypeTowerInfoEntity> mTowerInfoEntity;

 private:
  std::optional<::Game::Scripts::Entity::Entity> m_powerEntity;
  std::array<std::string, 12> _AdditionKeys;
  std::array<std::string, 9> _defaultKeys;
};

}  // namespace Game::Scripts::Game::Manager
