/*
 * Lists the bag's equipment for decomposition and hands over the chosen pieces. UpdateItem
 * collects pointers to the bag's entries and fills the grid, then OnUpdateFenjie gathers the
 * flagged entries and their worth; the second has to follow the first, because the selected list
 * holds the earlier pointers until then. A toggle stores its state in the bag and reselects
 * everything, a tap on a cell changes one flag and only the total is redone, and a bag change
 * relists without touching the flags. The button sends copies of the selection as an event.
 */
#include "character/Views/EquiptFenjieView.h"

#include <algorithm>
#include <string>

#include "battle/Events.h"
#include "character/Events.h"
#include "character/Items/FenjieIcon.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "screens/Tutorial/TutorialPointer.h"

using Framework::Manager::EventManager;
using Game::Scripts::Game::UIViews::FenjieIcon;

namespace {
// Bag entries below this item type are left out of the list.
constexpr int kFirstEquipmentType = 10;

Framework::DataSource::LobbyDS* Store() { return Framework::DataSource::LobbyDS::Existing(); }
Game::Scripts::Entity::PlayerBagEntity* Bag() { return Store() ? Store()->mainBag() : nullptr; }
}  // namespace

const engine::FieldTable& EquiptFenjieView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptFenjieView>()
                                              .Field("m_lanToggle", &EquiptFenjieView::m_lanToggle)
                                              .Field("m_ziToggle", &EquiptFenjieView::m_ziToggle)
                                              .Field("m_chengToggle", &EquiptFenjieView::m_chengToggle)
                                              .Field("m_fenjieBtn", &EquiptFenjieView::m_fenjieBtn)
                                              .Field("m_allCountTxt", &EquiptFenjieView::m_allCountTxt)
                                              .Field("m_fenjieList", &EquiptFenjieView::m_fenjieList)
                                              .Field("_uiVertical", &EquiptFenjieView::_uiVertical);
  return table;
}

// The count is a multiple of five and leaves at least six empty cells behind the pieces. For 23
// pieces 23 + 10 - 3 is 30, so the minimum of 35 holds; for 31 it is 31 + 10 - 1 = 40. A negative
// count is taken as 0.
int EquiptFenjieView::CellCount(int itemCount) {
  const int n = std::max(itemCount, 0);
  return std::max(35, n + 10 - n % 5);
}

// Qualities other than 4 and 5 all follow the blue toggle, numbers above 5 included.
bool EquiptFenjieView::ToggleSelects(int itemQuality, bool lanIsOn, bool ziIsOn, bool chengIsOn) {
  if (itemQuality == 5) return chengIsOn;
  if (itemQuality == 4) return ziIsOn;
  return lanIsOn;
}

void EquiptFenjieView::Init() {
  if (auto* bag = Bag()) {
    // Without notifying: the handlers would store and relist for each.
    if (auto* t = m_lanToggle.get()) t->SetIsOnWithoutNotify(bag->lanIsOn);
    if (auto* t = m_ziToggle.get()) t->SetIsOnWithoutNotify(bag->ziIsOn);
    if (auto* t = m_chengToggle.get()) t->SetIsOnWithoutNotify(bag->chengIsOn);
  }
  auto* player = Store() ? Store()->mainPlayer() : nullptr;
  if (player && player->YinDaoNum == kTutorialStep && m_fenjieBtn) {
    using Game::Scripts::Game::UIViews::TutorialPointer;
    TutorialPointer::Show({{700, 200}, {0, -29.7f, 0}, {0, 150, 0}, kTutorialText, m_fenjieBtn.get(), {170, -150, 0}, 0, 0.6f});
  }
  // Selects afresh from the stored toggles, so choices made on cells before this call are dropped.
  UpdateItem(true);
  OnUpdateFenjie();
  // From here on a toggle change relists; before it OnToggle only stores the state.
  initRan_ = true;
}

void EquiptFenjieView::SubscribeEvents() {
  // The view manager calls this at every showing, also of a page already shown.
  if (subscribed_) return;
  subscribed_ = true;
  if (auto* t = m_lanToggle.get()) connections_.push_back(t->onValueChanged.AddListener(this, &EquiptFenjieView::OnClickTogLan));
  if (auto* t = m_ziToggle.get()) connections_.push_back(t->onValueChanged.AddListener(this, &EquiptFenjieView::OnClickTogZi));
  if (auto* t = m_chengToggle.get())
    connections_.push_back(t->onValueChanged.AddListener(this, &EquiptFenjieView::OnClickTogCheng));
  if (auto* b = m_fenjieBtn.get()) connections_.push_back(b->onClick.AddListener(this, &EquiptFenjieView::OnClickFenjie));
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Framework::Events::EquiptChangeSelect, this, &EquiptFenjieView::OnSelectChange);
    bus->AddListener(Framework::Events::PlayerChangeItem, this, &EquiptFenjieView::OnChangeItem);
  }
}

void EquiptFenjieView::UnSubscribeEvents() {
  if (!subscribed_) return;
  subscribed_ = false;
  for (auto& c : connections_) c.Disconnect();
  connections_.clear();
  if (auto* bus = EventManager::Existing()) {
    bus->RemoveListener(Framework::Events::EquiptChangeSelect, this, &EquiptFenjieView::OnSelectChange);
    bus->RemoveListener(Framework::Events::PlayerChangeItem, this, &EquiptFenjieView::OnChangeItem);
  }
}

void EquiptFenjieView::OnDestroy() { UnSubscribeEvents(); }

void EquiptFenjieView::UpdateItem(bool isChange) {
  auto* grid = _uiVertical.get();
  if (grid && !_isInit) {
    grid->InitData(false);
    _isInit = true;
  }
  // Cleared even when there is no bag, in which case the grid gets 35 empty cells.
  m_itemList.clear();
  auto* bag = Bag();
  if (bag) {
    for (CsvItem& item : bag->GetAllItemList())
      if (item.itemType >= kFirstEquipmentType) m_itemList.push_back(&item);
    // With isChange false each entry keeps the flag it already has, which is how manual choices
    // survive a bag change.
    if (isChange)
      for (CsvItem* item : m_itemList) item->isSelect = ToggleSelects(item->itemQuality, bag->lanIsOn, bag->ziIsOn, bag->chengIsOn);
  }
  if (!grid) return;
  // The callback reads m_itemList by index, so the list must be complete before InitList. With 23
  // pieces, cells 0 to 22 get an entry and 23 to 34 get null.
  grid->InitList(CellCount(static_cast<int>(m_itemList.size())), [this](engine::GameObject* cell, int index) {
    auto* icon = cell ? cell->GetComponent<FenjieIcon>() : nullptr;
    if (!icon) return;
    const bool filled = index >= 0 && index < static_cast<int>(m_itemList.size());
    icon->SetBagItem(filled ? m_itemList[static_cast<size_t>(index)] : nullptr);
    // SetBagItem does not draw the mark of a filled cell, so a reused cell would keep the mark of
    // its previous entry.
    icon->SetItemIson();
  });
}

void EquiptFenjieView::ResetItem(bool isChange) {
  UpdateItem(isChange);
  OnUpdateFenjie();
}

void EquiptFenjieView::OnUpdateFenjie() {
  m_csvItemList.clear();
  // Summed in 64 bits and capped at the largest int: 2,000,000,000 and 500,000,000 show
  // 2,147,483,647 instead of wrapping. A negative worth counts as 0.
  long long sum = 0;
  for (CsvItem* item : m_itemList)
    if (item->isSelect) {
      m_csvItemList.push_back(item);
      sum += std::max(item->decompose, 0);
    }
  total_ = static_cast<int>(std::min<long long>(sum, 2147483647LL));
  if (!m_fenjieList.empty() && m_fenjieList[0]) m_fenjieList[0]->SetItemNum(total_);
  if (auto* t = m_allCountTxt.get()) t->SetText(std::to_string(total_));
}

void EquiptFenjieView::OnToggle(bool& stored, bool isOn) {
  if (isOn) Framework::Manager::SoundManager::Click();
  // The bag must hold the new state before ResetItem, since UpdateItem selects by the bag's flags
  // and not by the toggles.
  stored = isOn;
  // A toggle replaces every manual choice by the toggles' preselection.
  if (initRan_) ResetItem(true);
}

void EquiptFenjieView::OnClickTogLan(bool isOn) {
  if (auto* bag = Bag()) OnToggle(bag->lanIsOn, isOn);
}

void EquiptFenjieView::OnClickTogZi(bool isOn) {
  if (auto* bag = Bag()) OnToggle(bag->ziIsOn, isOn);
}

void EquiptFenjieView::OnClickTogCheng(bool isOn) {
  if (auto* bag = Bag()) OnToggle(bag->chengIsOn, isOn);
}

void EquiptFenjieView::OnClickFenjie() {
  if (m_csvItemList.empty()) {
    Framework::Manager::SoundManager::Click();
    Framework::Manager::TipsManager::ShowSystemTips(kNothingChosen);
    return;
  }
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", kSound));
  // Copies: the coordinator finds each piece in the bag again when the event is delivered, so a
  // second press before then finds them gone and pays nothing.
  std::vector<CsvItem> chosen;
  chosen.reserve(m_csvItemList.size());
  for (const CsvItem* item : m_csvItemList) chosen.push_back(item->Clone());
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Player_DecomposeItem, Game::Scripts::Game::EventArgs::DecomposeItemEventArgs(std::move(chosen)));
  // Saved with the decomposition's action, which commits every changed record.
  auto* player = Store() ? Store()->mainPlayer() : nullptr;
  // 28 becomes 29, so the next Init no longer points at the button.
  if (player && player->YinDaoNum == kTutorialStep) player->YinDaoNum = kTutorialStep + 1;
}

void EquiptFenjieView::OnSelectChange() { OnUpdateFenjie(); }

void EquiptFenjieView::OnChangeItem() {
  UpdateItem(false);
  OnUpdateFenjie();
}
