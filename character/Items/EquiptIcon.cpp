/*
 * Draws the cell of a worn item and answers its tap. Filling a cell hides the badge first, so a
 * caller sets the level or number after UpdateItem; both go through ShowBadge and share one text,
 * the later call winning. Enabling a cell takes its selection frame away. The two cell classes
 * differ in the tap: one asks for the item tip, the other reports the item to the equipment tab.
 */
#include "character/Items/EquiptIcon.h"

#include <array>
#include <memory>

#include "character/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"

namespace Game::Scripts::Game::UIViews {

namespace {
}  // namespace

const engine::FieldTable& EquiptIcon::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptIcon>()
                                              .Include(ItemIcon::Schema())
                                              .Field("m_itemLeave", &EquiptIcon::m_itemLeave)
                                              .Field("m_selectImg", &EquiptIcon::m_selectImg)
                                              .Field("m_isShow", &EquiptIcon::m_isShow);
  return table;
}

const engine::FieldTable& EquiptCompIcon::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptCompIcon>().Include(EquiptIcon::Schema());
  return table;
}

std::string EquiptIcon::DefaultSprite(int itemType) {
  // Weapon, helmet, chest, belt, bracers, boots.
  static constexpr std::array<const char*, 6> kSprites{"wuqi", "maozi", "yifu", "huwan", "jiezi", "xuezi"};
  // Type 10 gives index 0 and "wuqi", type 15 gives index 5 and "xuezi"; 9 and 16 fall outside the
  // table at -1 and 6.
  const int slot = itemType - 10;
  return slot >= 0 && slot < static_cast<int>(kSprites.size()) ? kSprites[static_cast<size_t>(slot)] : "";
}

// Runs at each enabling, so a selection made before the cell is enabled is lost.
void EquiptIcon::OnEnable() {
  m_isShow = false;
  if (!m_selectImg) {
    if (auto* frame = gameObject()->Find("selectBg")) m_selectImg = engine::Ref<engine::Image>(frame->GetComponent<engine::Image>());
  }
  if (auto* frame = m_selectImg.get()) frame->gameObject()->SetActive(false);
}

void EquiptIcon::ShowBadge(const std::string& text, bool shown) {
  auto* badge = m_itemLeave.get();
  if (!badge) return;
  if (shown) badge->SetText(text);
  badge->gameObject()->SetActive(shown);
}

void EquiptIcon::UpdateItem(const CsvItem* csvItem) {
  // Without this a reused cell would go on showing the previous item's level.
  SetItemLeave(0);
  ItemIcon::UpdateItem(csvItem);
}

void EquiptIcon::SetItemLeave(unsigned level) { ShowBadge("Lv" + std::to_string(level), level > 0); }

void EquiptIcon::SetItemNum(int num) { ShowBadge(std::to_string(num), num > 0); }

void EquiptIcon::SetSelectBg(bool show) {
  m_isShow = show;
  if (auto* frame = m_selectImg.get()) frame->gameObject()->SetActive(show);
}

void EquiptIcon::ShowDefaultItem(int itemType) {
  UpdateItem(nullptr);
  Load(DefaultSprite(itemType));
}

void EquiptIcon::OnClickBtn() {
  if (!m_csvItem) return;
  Framework::Manager::SoundManager::Click();
  TipPayload();
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::ShowItemTips, _tipsItemInfo);
}

void EquiptCompIcon::OnClickBtn() {
  if (!m_csvItem) return;
  Framework::Manager::SoundManager::Click();
  // The event carries the pointer itself, not a copy, so the entry has to live until the listeners
  // have run.
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Player_ClickEquiptCompItem,
                       std::make_shared<EventArgs::EquiptCompItemEventArgs>(m_csvItem));
}

}  // namespace Game::Scripts::Game::UIViews
