/*
 * Draws one item cell and turns a tap on it into a tip request. UpdateItem stores the row pointer,
 * hides the optional parts, the frame and the icon, and then shows again what the new item calls
 * for, so a reused cell keeps nothing of its former item. OnClickBtn later puts the stored pointer
 * into the shared payload and dispatches it. The bag flag has to be set before UpdateItem, which
 * reads it to choose between mask and arrow.
 */
#include "screens/Items/ItemIcon.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "screens/Events.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::IconSourceManager;

const engine::FieldTable& IconBase::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<IconBase>()
                                              .Field("m_iconImg", &IconBase::m_iconImg)
                                              .Field("m_qualityImg", &IconBase::m_qualityImg);
  return table;
}

const engine::FieldTable& ItemIcon::Schema() {
  // Include adds the base's icon and frame fields, so one table covers both classes.
  static const engine::FieldTable table = engine::FieldTable::Of<ItemIcon>()
                                              .Include(IconBase::Schema())
                                              .Field("m_upgradeImg", &ItemIcon::m_upgradeImg)
                                              .Field("m_iconBtn", &ItemIcon::m_iconBtn)
                                              .Field("m_maskImg", &ItemIcon::m_maskImg)
                                              .Field("m_itemNumTxt", &ItemIcon::m_itemNumTxt);
  return table;
}

namespace {
// Also false when there is no icon manager; Load then uses the placeholder name and SetItemQuality
// leaves the frame alone.
bool HasSprite(const std::string& name) {
  auto* icons = IconSourceManager::Instance();
  return icons && icons->GetIconSprite(name) != nullptr;
}
}  // namespace

void ItemIcon::Show(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

void IconBase::ResetInit() {
  if (auto* frame = m_qualityImg.get()) frame->gameObject()->SetActive(false);
  if (auto* icon = m_iconImg.get()) icon->gameObject()->SetActive(false);
}

// The early returns leave the frame as it was, so ResetInit has to run first, as it does in
// UpdateItem. Quality 3 selects "pinzhilan"; 0 and 6 to 11 are inside the table but have empty
// names, while -1 and 12 fall outside it.
void IconBase::SetItemQuality(int itemQuality) {
  if (itemQuality < 0 || itemQuality >= static_cast<int>(kQualitySprites.size())) return;
  const std::string name = kQualitySprites[static_cast<size_t>(itemQuality)];
  auto* frame = m_qualityImg.get();
  if (name.empty() || !frame || !HasSprite(name)) return;
  frame->SetSprite(name);
  frame->gameObject()->SetActive(true);
}

void IconBase::Load(const std::string& iconName) {
  auto* icon = m_iconImg.get();
  if (iconName.empty() || !icon) return;
  icon->SetSprite(HasSprite(iconName) ? iconName : std::string(kMissingIcon));
  icon->gameObject()->SetActive(true);
}

void ItemIcon::Awake() {
  // Through the virtual slot, so a derived cell's own tap runs.
  if (auto* btn = m_iconBtn.get(); btn && bindsOwnButton_) clickConnection_ = btn->onClick.AddListener(this, [this] { OnClickBtn(); });
}

void ItemIcon::OnDestroy() { clickConnection_.Disconnect(); }

void ItemIcon::UpdateItem(const CsvItem* csvItem) {
  m_csvItem = csvItem;
  Show(m_upgradeImg.get(), false);
  Show(m_maskImg.get(), false);
  Show(m_itemNumTxt.get(), false);
  ResetInit();
  auto* btn = m_iconBtn.get();
  if (!csvItem) {
    if (btn) btn->SetInteractable(false);
    return;
  }
  // A count of 1 or less stays hidden, so a single item shows no number.
  if (auto* num = m_itemNumTxt.get(); num && csvItem->currentItemNum > 1) {
    num->SetText(std::to_string(csvItem->currentItemNum));
    Show(num, true);
  }
  if (btn) btn->SetInteractable(true);
  if (_isPlayerBag) {
    auto* ds = Framework::DataSource::LobbyDS::Instance();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    auto* equipment = ds ? ds->MainEquipment() : nullptr;
    // The mask wins over the arrow: an item of level 30 is masked for a player of level 29, and
    // GetPowerItemResult is not asked.
    if (player && csvItem->itemLv > player->lvPlayer) {
      Show(m_maskImg.get(), true);
    } else if (equipment && equipment->GetPowerItemResult(csvItem)) {
      Show(m_upgradeImg.get(), true);
    }
  }
  SetItemQuality(csvItem->itemQuality);
  Load(csvItem->iconName);
}

// The taps of a cell share one payload object, so a listener that kept the pointer sees its item
// change at a later tap.
TipsItemInfo& ItemIcon::TipPayload() {
  // The bag flag stays what it was at the first tap; only the item follows the cell.
  if (!_tipsItemInfo) _tipsItemInfo = std::make_shared<TipsItemInfo>(m_csvItem, _isPlayerBag);
  else _tipsItemInfo->mCsvItem = m_csvItem;
  return *_tipsItemInfo;
}

void ItemIcon::OnClickBtn() {
  if (!m_csvItem) return;
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
  // Called for its effect: it creates or refreshes _tipsItemInfo, which is dispatched next.
  TipPayload();
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::ShowItemTips, _tipsItemInfo);
}

}  // namespace Game::Scripts::Game::UIViews
