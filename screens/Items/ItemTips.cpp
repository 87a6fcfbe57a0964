/*
 * Fills one tip panel, sizes it and answers its wear button. Both fills copy the item into
 * m_showItem, clear worn_ and let ShowInfo write the header. For equipment they then return the
 * old rows, zero m_defY and run FillBlocks, which adds titles and rows to m_defY as it goes, so
 * drawing and measuring happen in one pass. A consumable gets its height in ShowInfo instead.
 * SetShowType has to come before a fill, because the worn badge and, in a comparison, the button
 * depend on the role.
 */
#include "screens/Items/ItemTips.h"

#include <algorithm>
#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/ItemEventArgs.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Items/PropertyItem.h"
#include "screens/Items/TipsItemInfo.h"

namespace Game::Scripts::Game::UIViews {

using Manager::ItemManager;

namespace {

// Types below 10 take the consumable layout; 10 and above are treated as equipment, with a slot
// and attribute rows.
constexpr int kFirstEquipmentType = 10;

Framework::DataSource::LobbyDS* Store() { return Framework::DataSource::LobbyDS::Existing(); }
Entity::EquipmentComponentEntity* Slots() { return Store() ? Store()->MainEquipmentComponent() : nullptr; }

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

void ShowObject(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

const engine::FieldTable& ItemTips::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ItemTips>()
                                              .Field("m_itemNameTxt", &ItemTips::m_itemNameTxt)
                                              .Field("m_isEquiptImg", &ItemTips::m_isEquiptImg)
                                              .Field("m_equiptIcon", &ItemTips::m_equiptIcon)
                                              .Field("m_equiptLeaveTxt", &ItemTips::m_equiptLeaveTxt)
                                              .Field("m_leaveTxt", &ItemTips::m_leaveTxt)
                                              .Field("m_patTxt", &ItemTips::m_patTxt)
                                              .Field("m_attackTxt", &ItemTips::m_attackTxt)
                                              .Field("m_equiptBtn", &ItemTips::m_equiptBtn)
                                              .Field("m_defaultPropertyPool", &ItemTips::m_defaultPropertyPool)
                                              .Field("m_defaultTransform", &ItemTips::m_defaultTransform)
                                              .Field("m_defaultG", &ItemTips::m_defaultG)
                                              .Field("m_addPropertyPool", &ItemTips::m_addPropertyPool)
                                              .Field("m_additionTransform", &ItemTips::m_additionTransform)
                                              .Field("m_additionG", &ItemTips::m_additionG);
  return table;
}

void ItemTips::OnEnable() {
  m_defY = 0.0f;
  // The connected test keeps a repeated enable from adding a second listener, which would handle
  // one press twice.
  if (auto* b = m_equiptBtn.get(); b && !equiptConnection_.connected())
    equiptConnection_ = b->onClick.AddListener(this, &ItemTips::OnEquiptItem);
}

void ItemTips::OnDisable() { equiptConnection_.Disconnect(); }

bool ItemTips::shown() const { return gameObject()->activeSelf(); }

engine::Vector2 ItemTips::size() const {
  const engine::RectTransform* rt = gameObject()->rectTransform();
  return rt ? rt->sizeDelta() : engine::Vector2{0.0f, 0.0f};
}

// Records the size in mSizeData as well; SetHeight changes the rectangle alone and keeps its
// width.
void ItemTips::SetSize(engine::Vector2 size) {
  if (engine::RectTransform* rt = gameObject()->rectTransform()) rt->SetSizeDelta(size);
  mSizeData = size;
}

void ItemTips::SetHeight(float height) {
  if (engine::RectTransform* rt = gameObject()->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, height});
}

void ItemTips::ShowEquiptImg(bool shown) { ShowObject(m_isEquiptImg.get(), shown); }

// Sums the item's own power, the slot's enhancement row and its refining row after
// GetJingLianEquipUp. The slot is looked up by item type, so two items of one type get the same
// additions and differ by their own power alone. Without slots the item's power stands by itself;
// without an item manager the result is 0.
int ItemTips::TipsPower(const CsvItem& item) {
  auto* items = ItemManager::Instance();
  if (!items) return 0;
  int power = items->GetItemPower(item);
  if (auto* slots = Slots()) {
    if (const auto* up = slots->GetQianghuaCsvEquiptUp(item.itemType, false)) power += items->GetItemPower(*up);
    if (const auto* refine = slots->GetJingLianCsvEquiptUp(item.itemType, false))
      power += items->GetItemPower(slots->GetJingLianEquipUp(*refine, item.itemType));
  }
  return power;
}

void ItemTips::ShowInfo(const CsvItem& cItem, int num) {
  if (auto* name = m_itemNameTxt.get()) {
    name->SetText(cItem.itemName);
    Framework::Utilities::Utilities::SetTextColor(name, cItem.itemQuality);
  }
  if (auto* icon = m_equiptIcon.get()) icon->UpdateItem(&cItem);
  auto* slots = Slots();
  // Types below 10 are not looked up: their level is 0, which empties and hides the badge.
  const unsigned level = slots && cItem.itemType >= kFirstEquipmentType ? slots->GetQiangHuaLevel(cItem.itemType) : 0;
  if (auto* badge = m_equiptLeaveTxt.get()) {
    badge->SetText(level > 0 ? "Lv" + std::to_string(level) : "");
    badge->gameObject()->SetActive(level > 0);
  }
  SetText(m_leaveTxt.get(), "等级：" + std::to_string(cItem.itemLv));
  SetText(m_patTxt.get(), "部位：" + ItemManager::GetItemTypeText(cItem.itemType));
  // For a consumable, the level and slot lines just written are replaced by count and description.
  if (cItem.itemType < kFirstEquipmentType) {
    int count = num;
    // A request without a count (below 1) falls back to the bag's total for this item id, or to 0
    // without a bag.
    if (count < 1) {
      auto* bag = Store() ? Store()->mainBag() : nullptr;
      count = bag ? bag->GetItemNumByItemID(cItem.itemId) : 0;
    }
    SetText(m_leaveTxt.get(), "数量：" + std::to_string(count));
    SetText(m_patTxt.get(), "说明：" + cItem.itemEsc);
    SetText(m_attackTxt.get(), "");
    float description = 0.0f;
    if (auto* pat = m_patTxt.get()) {
      // Read after the text is set, because the preferred height depends on it.
      description = pat->preferredHeight();
      // The description grows downwards from its top line.
      if (engine::RectTransform* rt = pat->gameObject()->rectTransform())
        rt->SetSizeDelta({rt->sizeDelta().x, std::max(description, kMinDescription)});
    }
    // A description 100 high gives 305; one of 20 is raised to 60 and gives 265, as does a missing
    // text.
    SetHeight(std::max(description, kMinDescription) + kConsumableHeader);
    ShowObject(m_defaultG.get(), false);
    ShowObject(m_additionG.get(), false);
    return;
  }
  // The panel may have shown a consumable before, whose description stretched this text; equipment
  // puts it back to 30, half of the minimum.
  if (engine::RectTransform* rt = m_patTxt ? m_patTxt->gameObject()->rectTransform() : nullptr)
    rt->SetSizeDelta({rt->sizeDelta().x, kMinDescription / 2});
  SetText(m_attackTxt.get(), "战力：" + std::to_string(TipsPower(cItem)));
  // Both fills hide the badge before calling ShowInfo, so a panel of role Type_None stays without
  // it.
  if (m_tipsType == TipsType::Type_Equipt) ShowEquiptImg(true);
  if (m_tipsType == TipsType::Type_Item) ShowEquiptImg(false);
}

// Has to run before FillBlocks draws, or the former item's rows would stand among the new ones.
void ItemTips::ReturnRows() {
  ItemManager::ClearPoolChildCount(m_defaultPropertyPool.get(), m_defaultTransform.get());
  ItemManager::ClearPoolChildCount(m_addPropertyPool.get(), m_additionTransform.get());
}

// Expects m_defY at 0 and leaves the height of both blocks in it; the caller adds the button strip
// and the header. Rows with a value of 0 or less are neither drawn nor counted.
void ItemTips::FillBlocks(const std::vector<Info>& base, const std::vector<Info>& addition) {
  auto draw = [](Framework::Pool::ObjectPool* pool, engine::GameObject* parent, const Info& info,
                 const std::optional<std::string>& colour) {
    engine::GameObject* row = pool && parent ? pool->GetObject(parent) : nullptr;
    if (auto* item = row ? row->GetComponent<PropertyItem>() : nullptr) item->SetTipsPropertyInfo(info, colour);
  };
  // Life is listed with the additional attributes, with the base list's values.
  std::optional<Info> life;
  if (base.empty()) {
    ShowObject(m_defaultG.get(), false);
  } else {
    ShowObject(m_defaultG.get(), true);
    m_defY += kBlockHeader;
    for (const Info& info : base) {
      if (info.Value <= 0) continue;
      if (info.Name == kLifeRow) {
        // Held back for the second block, so it adds no height to this one.
        life = info;
        continue;
      }
      draw(m_defaultPropertyPool.get(), m_defaultTransform.get(), info, std::string(kTipsDefaultColor));
      m_defY += kRowHeight;
    }
  }
  if (addition.empty()) {
    ShowObject(m_additionG.get(), false);
    return;
  }
  ShowObject(m_additionG.get(), true);
  engine::RectTransform* baseRt = m_defaultG ? m_defaultG->rectTransform() : nullptr;
  engine::RectTransform* addRt = m_additionG ? m_additionG->rectTransform() : nullptr;
  if (baseRt && addRt) {
    // At this point m_defY is the height of the base block, so the second block hangs right below
    // it: three base rows put it 75 + 3 * 38.2 = 189.6 under the base's anchor. With an empty base
    // list m_defY is 0 and the block takes the base's own place.
    m_additionV = {baseRt->anchoredPosition().x, baseRt->anchoredPosition().y - m_defY, 0.0f};
    addRt->SetAnchoredPosition({m_additionV.x, m_additionV.y});
  }
  m_defY += kBlockHeader;
  // Taken by value, since the life row's numbers are swapped for the base list's without touching
  // the caller's list.
  for (Info info : addition) {
    if (info.Value <= 0) continue;
    if (info.Name == kLifeRow) {
      info.Value = life ? life->Value : 0;
      info.NextValue = life ? life->NextValue : 0;
    }
    // With no colour given, the row takes the one that belongs to its attribute name.
    draw(m_addPropertyPool.get(), m_additionTransform.get(), info, std::nullopt);
    m_defY += kRowHeight;
  }
}

void ItemTips::ShowTips(const CsvItem* showItem, const TipsItemInfo* itemInfo) {
  if (!showItem) {
    gameObject()->SetActive(false);
    return;
  }
  // A copy, so the wear button does not depend on the caller's row after the fill.
  m_showItem = *showItem;
  worn_ = false;
  gameObject()->SetActive(true);
  ShowEquiptImg(false);
  ShowInfo(*showItem, itemInfo ? itemInfo->mItemNum : 0);
  if (showItem->itemType < kFirstEquipmentType) {
    ShowObject(m_equiptBtn ? m_equiptBtn->gameObject() : nullptr, false);
    return;
  }
  ReturnRows();
  m_defY = 0.0f;
  auto* items = ItemManager::Instance();
  FillBlocks(items ? items->GetQiangHuaDefaultPropertys(showItem, nullptr) : std::vector<Info>{},
             items ? items->GetJingLianAddtPropertys(showItem, nullptr) : std::vector<Info>{});
  // A null request counts as not from the bag and hides the button.
  const bool button = itemInfo && itemInfo->isPlayerBag;
  ShowObject(m_equiptBtn ? m_equiptBtn->gameObject() : nullptr, button);
  // Two base rows and one additional row make 151.4 + 113.2 = 264.6; the button strip and header
  // bring the panel to 671.6, or 561.6 without the button.
  m_defY += button ? kButtonHeight : kNoButtonHeight;
  SetSize({size().x, m_defY + kHeaderHeight});
}

// The item comes from the request; `equiptItem` is only handed on to the property lists as the
// other side of the comparison. A request without an item, or with an id of 0 or less, hides the
// panel.
void ItemTips::ShowContrastTips(const CsvItem* equiptItem, const TipsItemInfo* itemInfo) {
  const CsvItem* item = itemInfo ? itemInfo->mCsvItem : nullptr;
  if (!item || item->itemId <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  m_showItem = *item;
  worn_ = false;
  gameObject()->SetActive(true);
  ShowEquiptImg(false);
  ShowInfo(*item, itemInfo->mItemNum);
  // Other roles leave the button as it was.
  if (m_tipsType == TipsType::Type_Item) ShowObject(m_equiptBtn ? m_equiptBtn->gameObject() : nullptr, itemInfo->isPlayerBag);
  if (item->itemType < kFirstEquipmentType) return;
  ReturnRows();
  m_defY = 0.0f;
  auto* items = ItemManager::Instance();
  FillBlocks(items ? items->GetQiangHuaDefaultPropertys(item, equiptItem) : std::vector<Info>{},
             items ? items->GetJingLianAddtPropertys(item, equiptItem) : std::vector<Info>{});
  // The strip's 132 is reserved here whether or not the button shows, unlike in ShowTips.
  m_defY += kButtonHeight;
  SetSize({size().x, m_defY + kHeaderHeight});
}

void ItemTips::OnEquiptItem() {
  Framework::Manager::SoundManager::Click();
  if (!m_showItem || worn_) return;
  auto* player = Store() ? Store()->mainPlayer() : nullptr;
  // Without a player the level counts as 0, so an item that asks for level 1 or more is refused.
  const int level = player ? player->lvPlayer : 0;
  // Equal levels are enough: a level 20 item can be worn at 20, while at 19 the message names 20.
  // A refusal leaves worn_ false, so the button can be pressed again.
  if (level >= m_showItem->itemLv) {
    // The hide is only queued: a second press before it lands wears nothing more.
    worn_ = true;
    if (auto* bus = Framework::Manager::EventManager::Instance()) {
      // The wear request goes out before the hide.
      bus->DispatchEvent(Framework::Events::TipsEquiptItem, std::make_shared<Entity::ItemEventArgs>(*m_showItem));
      bus->DispatchEvent(Framework::Events::HideTips);
    }
    return;
  }
  Framework::Manager::TipsManager::ShowSystemTips(kLevelTooLow + std::to_string(m_showItem->itemLv));
  Framework::Utilities::Logger::Info("等级不够，无法装备");
}

}  // namespace Game::Scripts::Game::UIViews
