/*
 * Shows the bag as a grid beside the paper doll and keeps grid, count and sort text in step with
 * the bag data. Init fills everything when the tab opens; afterwards InitIcon alone redraws the
 * grid, after a sort or an item change. The view holds no copy of the items: each cell reads the
 * bag when the grid asks for it. Listeners live only while the tab is enabled, guarded by
 * m_isAddEvent.
 */
#include "character/Views/PlayerEquiptView.h"

#include <algorithm>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "screens/Events.h"
#include "screens/Items/ItemIcon.h"
#include "screens/Tutorial/TutorialPointer.h"

using Framework::Manager::EventManager;
using Game::Scripts::Entity::ItemSort;
using Game::Scripts::Game::UIViews::EquiptType;

namespace {
// Null while there is no lobby data, so each caller checks the result.
Game::Scripts::Entity::PlayerBagEntity* Bag() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainBag() : nullptr;
}
}  // namespace

const engine::FieldTable& PlayerEquiptView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerEquiptView>()
                                              .Field("m_IconTxt", &PlayerEquiptView::m_IconTxt)
                                              .Field("m_ButtonList", &PlayerEquiptView::m_ButtonList)
                                              .Field("m_playerEquipment", &PlayerEquiptView::m_playerEquipment)
                                              .Field("_uiVertical", &PlayerEquiptView::_uiVertical)
                                              .Field("m_paixuBtnTxt", &PlayerEquiptView::m_paixuBtnTxt);
  return table;
}

int PlayerEquiptView::CellCount(int itemCount) {
  const int n = std::max(itemCount, 0);
  // Rounds down to full rows of five and adds two rows: 27 items give 27 - 2 + 10 = 35 cells, 25
  // also give 35, and 23 give 30. Negative counts are treated as 0 and give the minimum of 30.
  return std::max(30, n - n % 5 + 10);
}

std::string PlayerEquiptView::SortText(ItemSort sort) {
  switch (sort) {
    case ItemSort::SoreDefault: return "品质排序";
    case ItemSort::SoreQuality: return "默认排序";
    default: return "";
  }
}

void PlayerEquiptView::Awake() {
  // The child is looked up by name only when the template did not bind the field; SetBtnText below
  // needs it.
  if (!m_paixuBtnTxt && !m_ButtonList.empty() && m_ButtonList[0]) {
    if (auto* child = m_ButtonList[0]->gameObject()->Find("m_paixuBtnTxt"))
      m_paixuBtnTxt = engine::Ref<engine::Text>(child->GetComponent<engine::Text>());
  }
  SetBtnText();
  // The tutorial's clean-up step points at decomposition once, when the tab is made; the first
  // tap there presses the button and closes the pointer.
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  using Game::Scripts::Game::UIViews::TutorialPointer;
  if (player && player->YinDaoNum == kTutorialStep && m_ButtonList.size() > 1 && m_ButtonList[1])
    TutorialPointer::Show({{340, 180}, {95.5f, -29.9f, 0}, {-100, 200, 0}, "装备太多，需要清理清理。", m_ButtonList[1].get(),
                           {120, -50, 0}, 0, 0.8f});
}

void PlayerEquiptView::OnEnable() {
  if (m_isAddEvent) return;
  m_isAddEvent = true;
  if (auto* bus = EventManager::Instance()) bus->AddListener(Framework::Events::PlayerChangeItem, this, &PlayerEquiptView::OnChangeItem);
  buttonConnections_.clear();
  if (m_ButtonList.size() > 0 && m_ButtonList[0])
    buttonConnections_.push_back(m_ButtonList[0]->onClick.AddListener(this, [this] { OnClickBtn_0(); }));
  if (m_ButtonList.size() > 1 && m_ButtonList[1])
    buttonConnections_.push_back(m_ButtonList[1]->onClick.AddListener(this, [this] { OnClickBtn_1(); }));
}

void PlayerEquiptView::Unbind() {
  // OnDisable and OnDestroy both come here; the flag makes the second call do nothing.
  if (!m_isAddEvent) return;
  m_isAddEvent = false;
  if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::PlayerChangeItem, this, &PlayerEquiptView::OnChangeItem);
  for (auto& c : buttonConnections_) c.Disconnect();
  buttonConnections_.clear();
}

void PlayerEquiptView::OnDisable() { Unbind(); }
void PlayerEquiptView::OnDestroy() { Unbind(); }

void PlayerEquiptView::Init() {
  InitIcon();
  if (auto* doll = m_playerEquipment.get()) {
    doll->InitEquipt(EquiptType::QiangHua);
    doll->PlayShowEffect();
    doll->ShowPlayerLevel();
  }
}

void PlayerEquiptView::InitIcon() {
  auto* bag = Bag();
  const int n = bag ? static_cast<int>(bag->GetAllItemList().size()) : 0;
  const int cells = CellCount(n);
  if (auto* grid = _uiVertical.get()) {
    // The grid is set up once, before its first InitList; later calls only hand it a new cell
    // count.
    if (!_isInit) {
      grid->InitData(false);
      _isInit = true;
    }
    grid->InitList(cells, [n](engine::GameObject* cell, int index) {
      auto* icon = cell ? cell->GetComponent<Game::Scripts::Game::UIViews::ItemIcon>() : nullptr;
      if (!icon) return;
      icon->SetPlayerBag(true);
      // The bag is fetched again because the grid may fill a cell later, when it is scrolled into
      // view. By then the list may be shorter than n, so the index is checked against both.
      auto* held = Bag();
      const bool filled = held && index >= 0 && index < n && index < static_cast<int>(held->m_allItemList.size());
      // Cells past the last item get null: with 23 items in 30 cells, indices 23 to 29 stay empty.
      icon->UpdateItem(filled ? &held->m_allItemList[static_cast<size_t>(index)] : nullptr);
    });
  }
  if (auto* t = m_IconTxt.get()) t->SetText(std::to_string(n) + "/" + std::to_string(Game::Scripts::Entity::PlayerBagEntity::kMaxCount));
}

void PlayerEquiptView::SetBtnText() {
  auto* bag = Bag();
  auto* t = m_paixuBtnTxt.get();
  if (!bag || !t) return;
  const std::string text = SortText(bag->sortItem);
  // An order without a text leaves the former label in place.
  if (!text.empty()) t->SetText(text);
}

void PlayerEquiptView::OnClickBtn_0() {
  Framework::Manager::SoundManager::Click();
  // The order must change first, since the label and the grid are both redrawn from the bag.
  if (auto* bag = Bag()) bag->ChangeSortEnum();
  SetBtnText();
  InitIcon();
}

void PlayerEquiptView::OnClickBtn_1() {
  Framework::Manager::SoundManager::Click();
  auto* bag = Bag();
  // With nothing to decompose the player gets a tip and the event is not sent.
  if (!bag || bag->m_allItemList.empty()) {
    Framework::Manager::TipsManager::ShowSystemTips(kEmptyBagTip);
    return;
  }
  // Set before the event goes out, so that its handlers already find this index.
  if (auto* tips = Framework::Manager::TipsManager::Instance()) tips->uiDefaultIndex = Framework::Manager::TipsManager::EquiptIndex;
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::Player_OpenFenjieView);
}

// Only the grid and count are redrawn; the doll listens for equipment changes itself.
void PlayerEquiptView::OnChangeItem() { InitIcon(); }
