#include "screens/Items/EquiptTips.h"

#include <memory>
#include <string_view>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Manager/AttributeNames.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "screens/Items/TipsItemInfo.h"

namespace Game::Scripts::Game::UIViews {

using Manager::ItemManager;

const engine::FieldTable& EquiptTips::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptTips>()
                                              .Include(ItemTipsBase::Schema())
                                              .Field("m_itemPanel", &EquiptTips::m_itemPanel)
                                              .Field("m_itemName", &EquiptTips::m_itemName)
                                              .Field("m_itemInfo", &EquiptTips::m_itemInfo)
                                              .Field("m_itemProps", &EquiptTips::m_itemProps)
                                              .Field("m_itemDesc", &EquiptTips::m_itemDesc)
                                              .Field("m_itemCompare", &EquiptTips::m_itemCompare)
                                              .Field("m_equipBtn", &EquiptTips::m_equipBtn)
                                              .Field("m_wornPanel", &EquiptTips::m_wornPanel)
                                              .Field("m_wornName", &EquiptTips::m_wornName)
                                              .Field("m_wornInfo", &EquiptTips::m_wornInfo)
                                              .Field("m_wornProps", &EquiptTips::m_wornProps)
                                              .Field("m_wornDesc", &EquiptTips::m_wornDesc);
  return table;
}

namespace {

constexpr float kComparedItemY = -240.0f;

bool IsEquipment(const Framework::DataConfig::CsvItem& item) { return item.itemType >= 10 && item.itemType <= 15; }

int Power(const Framework::DataConfig::CsvItem& item) {
  auto* items = ItemManager::Instance();
  return items && IsEquipment(item) ? items->GetItemPower(item) : 0;
}

void FillPanel(const Framework::DataConfig::CsvItem& item, int count, engine::Text* name, engine::Text* info,
               engine::Text* props, engine::Text* desc) {
  if (name) {
    name->SetText(item.itemName);
    engine::Color c;
    if (engine::ParseColor(ItemManager::GetItemQualityColor(item.itemQuality).c_str(), c)) name->SetColor(c);
  }
  if (info) info->SetText(EquiptTips::InfoText(item, count));
  if (props) props->SetText(EquiptTips::PropsText(item));
  if (desc) desc->SetText(item.itemEsc);
}

void PlaceY(engine::GameObject* go, float y) {
  if (engine::RectTransform* rt = go ? go->rectTransform() : nullptr) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

}  // namespace

std::string EquiptTips::InfoText(const CsvItem& item, int count) {
  std::string text = "类型：" + ItemManager::GetItemTypeText(item.itemType);
  if (item.itemLv > 0) text += "　等级：" + std::to_string(item.itemLv);
  if (count > 0) text += "　数量：" + std::to_string(count);
  if (IsEquipment(item)) text += "\n战力：" + std::to_string(Power(item));
  return text;
}

std::string EquiptTips::PropsText(const CsvItem& item) {
  constexpr int kMaxLines = 4;
  std::string text;
  int lines = 0;
  auto add = [&](std::string_view name, int value) {
    if (value <= 0 || lines >= kMaxLines) return;
    if (lines++ > 0) text += "\n";
    text += std::string(name) + " +" + std::to_string(value);
  };
  for (const auto& n : Items::kDefaultNames) add(n.name, item.*(n.row));
  // Life stands in both lists; it is shown once, with the base attributes.
  for (const auto& n : Items::kAdditionNames)
    if (n.row != &Items::Row::hpTop) add(n.name, item.*(n.row));
  return text;
}

void EquiptTips::Awake() {
  ItemTipsBase::Awake();
  if (auto* b = m_equipBtn.get()) b->onClick.AddListener(this, &EquiptTips::OnClickEquip);
}

void EquiptTips::Fill(const TipsItemInfo& tip) {
  shown_ = *tip.mCsvItem;
  const CsvItem& item = *shown_;
  const bool wearable = tip.isPlayerBag && IsEquipment(item);
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  const CsvItem* worn = wearable && equipment ? equipment->WornItem(item.itemType) : nullptr;

  FillPanel(item, tip.mItemNum, m_itemName.get(), m_itemInfo.get(), m_itemProps.get(), m_itemDesc.get());
  if (auto* b = m_equipBtn.get()) b->gameObject()->SetActive(wearable);
  if (auto* panel = m_wornPanel.get()) panel->SetActive(worn != nullptr);
  if (auto* t = m_itemCompare.get()) {
    t->SetText("");
    if (worn) {
      const int diff = Power(item) - Power(*worn);
      t->SetText(diff >= 0 ? "战力 +" + std::to_string(diff) : "战力 " + std::to_string(diff));
      t->SetColor(diff >= 0 ? engine::Color(0.3f, 0.9f, 0.4f, 1.0f) : engine::Color(1.0f, 0.35f, 0.3f, 1.0f));
    }
  }
  if (worn) FillPanel(*worn, 0, m_wornName.get(), m_wornInfo.get(), m_wornProps.get(), m_wornDesc.get());
  PlaceY(m_itemPanel.get(), worn ? kComparedItemY : 0.0f);
}

void EquiptTips::OnClickEquip() {
  if (shown_) RequestWear(*shown_);
}

}  // namespace Game::Scripts::Game::UIViews
