/*
 * Arranges two tip panels: the first for the tapped item, the second for the piece worn in the
 * same slot. Fill sets the panels' types on first use, then shows the item alone, the worn piece
 * alone, or both side by side for comparison. The worn piece is looked up afresh on each call, so
 * a change of equipment shows at the next tip.
 */
#include "screens/Items/EquiptTips.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "screens/Items/TipsItemInfo.h"

namespace Game::Scripts::Game::UIViews {

const engine::FieldTable& EquiptTips::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptTips>()
                                              .Include(ItemTipsBase::Schema())
                                              .Field("m_itemTips", &EquiptTips::m_itemTips)
                                              .Field("m_equiptTips", &EquiptTips::m_equiptTips);
  return table;
}

namespace {
constexpr int kFirstEquipmentType = 10;

// The worn entry of a slot: the first worn item of that type; an empty slot has none.
const Framework::DataConfig::CsvItem* WornOfType(int itemType) {
  // The result points at the equipment list's own entry, which lets Fill recognise the worn piece
  // by address.
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  if (!equipment) return nullptr;
  for (const auto& entry : equipment->GetPlayerEquipmentList())
    if (entry && entry->itemType == itemType) return &*entry;
  return nullptr;
}
}  // namespace

void EquiptTips::Init() {
  m_isInit = true;
  if (auto* p = m_itemTips.get()) p->SetShowType(TipsType::Type_Item);
  if (auto* p = m_equiptTips.get()) p->SetShowType(TipsType::Type_Equipt);
}

// Answers for the first panel only, so it is null while the worn piece is shown alone.
const EquiptTips::CsvItem* EquiptTips::shownItem() const {
  const ItemTips* first = m_itemTips.get();
  return first && first->shown() ? first->showItem() : nullptr;
}

void EquiptTips::Fill(const TipsItemInfo& tip) {
  if (!m_isInit) Init();
  ItemTips* first = m_itemTips.get();
  ItemTips* second = m_equiptTips.get();
  if (!first || !second) return;
  const CsvItem& item = *tip.mCsvItem;
  // Types below 10 and items from outside the player's bag get no comparison.
  if (item.itemType < kFirstEquipmentType || !tip.isPlayerBag) {
    first->ShowTips(&item, &tip);
    second->ShowTips(nullptr, nullptr);
    return;
  }
  const CsvItem* worn = WornOfType(item.itemType);
  // Compares addresses, not ids: a second copy of the same item lying in the bag still gets the
  // comparison.
  if (worn && worn == tip.mCsvItem) {
    // The worn piece itself: it shows as worn, alone.
    first->ShowTips(nullptr, nullptr);
    second->ShowTips(worn, nullptr);
    return;
  }
  // With an empty slot worn is null: the first panel contrasts with nothing, and the second gets
  // the same null call that blanks a panel above.
  first->ShowContrastTips(worn, &tip);
  second->ShowTips(worn, nullptr);
  if (!first->shown() || !second->shown()) return;
  // The shorter panel takes the taller one's size: heights of 300 and 420 both end at 420. Equal
  // heights are left alone.
  if (first->mSizeData.y < second->mSizeData.y) first->SetSize(second->mSizeData);
  else if (second->mSizeData.y < first->mSizeData.y) second->SetSize(first->mSizeData);
}

}  // namespace Game::Scripts::Game::UIViews
