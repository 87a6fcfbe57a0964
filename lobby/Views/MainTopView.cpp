/*
 * Copies the main player's data into the top bar's texts. Two refreshes share the work: UpdateUI
 * writes the name and currencies and decides whether the countdown is visible, while OnUpdatePower
 * writes the combat power alone. Show runs both, and player events repeat one or the other.
 * LateUpdate then rewrites the countdown each frame for as long as UpdateUI has left its object
 * active.
 */
#include "lobby/Views/MainTopView.h"

#include <memory>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Common/DevTools.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Utilities.h"
#include "lobby/Events.h"
#include "lobby/Views/PropertyRegulatorView.h"
#include "screens/Views/ViewKeys.h"

namespace {
using Framework::Manager::EventManager;
using Framework::Utilities::Utilities;

namespace Keys = Game::Scripts::Game::UIViews::Keys;

void ClickSound() {
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
}

// Looked up at each call and not kept, so the bar follows the data source's current player. Null
// without a data source or a player, and callers then leave the texts as they are.
Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainPlayer() : nullptr;
}
}  // namespace

// m_playerName is not among the fields because NameText finds it by its object's name.
const engine::FieldTable& MainTopView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MainTopView>()
                                              .Field("m_playerHeadImg", &MainTopView::m_playerHeadImg)
                                              .Field("m_playerPower", &MainTopView::m_playerPower)
                                              .Field("m_playerXiuwei", &MainTopView::m_playerXiuwei)
                                              .Field("m_playerBaoshi", &MainTopView::m_playerBaoshi)
                                              .Field("m_playerTili", &MainTopView::m_playerTili)
                                              .Field("m_powerTimer", &MainTopView::m_powerTimer)
                                              .Field("m_addBtn", &MainTopView::m_addBtn)
                                              .Field("m_magic", &MainTopView::m_magic)
                                              .Field("m_jade", &MainTopView::m_jade)
                                              .Field("m_tili", &MainTopView::m_tili)
                                              .Field("m_consoleBtn", &MainTopView::m_consoleBtn);
  return table;
}

// With the developer tools, a template that sets no console button gets one on the parent of the
// power text; one it does set is used as it is. In other builds the reference is emptied and
// nothing is connected.
void MainTopView::Start() {
#if GAME_DEV_TOOLS
  // The developer console's entrance: a press on the combat power.
  if (auto* power = m_playerPower.get(); power && power->gameObject()->parent() && !m_consoleBtn.get())
    m_consoleBtn = engine::Ref<engine::Button>(power->gameObject()->parent()->GetOrAddComponent<engine::Button>());
  if (auto* btn = m_consoleBtn.get()) consoleConnection_ = btn->onClick.AddListener(this, [this] { OnclickBtn(); });
#else
  // A template cannot bring the entrance into a player's build.
  m_consoleBtn = engine::Ref<engine::Button>();
#endif
}

void MainTopView::SubscribeEvents() {
  if (auto* head = m_playerHeadImg.get()) headConnection_ = head->onClick.AddListener(this, [this] { ShowPlayerInfoView(); });
  if (auto* add = m_addBtn.get()) addConnection_ = add->onClick.AddListener(this, [this] { OnClickAdd(); });
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Framework::Events::SyncMainPlayer, this, &MainTopView::PlayerDataChange);
    bus->AddListener(Framework::Events::Player_AddPower, this, &MainTopView::OnUpdatePower);
  }
}

// Undoes SubscribeEvents alone; the console button is connected in Start and is not touched here.
void MainTopView::UnSubscribeEvents() {
  headConnection_.Disconnect();
  addConnection_.Disconnect();
  if (auto* bus = EventManager::Instance()) {
    bus->RemoveListener(Framework::Events::SyncMainPlayer, this, &MainTopView::PlayerDataChange);
    bus->RemoveListener(Framework::Events::Player_AddPower, this, &MainTopView::OnUpdatePower);
  }
}

// Both calls are needed, since UpdateUI does not write the combat power.
void MainTopView::Show() {
  shown_ = true;
  UpdateUI();
  OnUpdatePower();
}

void MainTopView::Hide() { shown_ = false; }

// Searches by name until a text is found, then reuses it. A failed search leaves the reference
// empty, so the next UpdateUI tries again.
engine::Text* MainTopView::NameText() {
  if (!m_playerName.get())
    if (auto* go = gameObject()->FindByName("m_playerNameTxt")) m_playerName = engine::Ref<engine::Text>(go->GetComponent<engine::Text>());
  return m_playerName.get();
}

void MainTopView::UpdateUI() {
  auto* player = Player();
  if (!player) return;
  if (auto* name = NameText()) name->SetText(player->playerName);
  if (auto* t = m_playerXiuwei.get()) t->SetText(Utilities::FormatMoneyCount(player->coinMagic));
  if (auto* t = m_playerBaoshi.get()) t->SetText(Utilities::FormatMoneyCount(player->coinJade));
  if (auto* t = m_playerTili.get()) t->SetText(Utilities::FormatMoneyCount(player->coinPower));
  // The row is fetched once and its pointer kept; while it is missing, each refresh asks again.
  if (!_coef)
    if (auto* data = Framework::DataConfig::DataManager::Instance()) _coef = data->GetCoefById("Role_Strength");
  // Without the row there is no cap to compare with, so the timer keeps its present visibility.
  // The texts above are already written by then.
  if (!_coef) return;
  // param4 is the stamina cap. If it were 100, 99 stamina would show the countdown, and 100 or
  // more would hide it.
  isHideTime_ = player->coinPower >= _coef->param4;
  if (auto* timer = m_powerTimer.get()) timer->gameObject()->SetActive(!isHideTime_);
}

void MainTopView::LateUpdate() {
  auto* timer = m_powerTimer.get();
  // UpdateUI switches this object off at the cap, which also ends the work per frame.
  if (!timer || !timer->gameObject()->activeSelf()) return;
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  if (!sundry) return;
  // Held in milliseconds and cut down to whole seconds: 61500 becomes 61. Zero skips the formatter
  // and gives a fixed text.
  const uint32_t ms = sundry->addPlayerPowerTime;
  timer->SetText(ms == 0 ? std::string("00:00") : Utilities::FormatMinuteToString(ms / 1000));
}

// Written as a plain number, not shortened by FormatMoneyCount like the currencies. OnEnable may
// call this before there is a player, and the text then stays unchanged.
void MainTopView::OnUpdatePower() {
  auto* player = Player();
  if (auto* t = m_playerPower.get(); t && player) t->SetText(std::to_string(player->GetMainPlayerPower()));
}

void MainTopView::ShowPlayerInfoView() {
  ClickSound();
  Framework::Manager::ShowView(Keys::PlayerInfoView);
}

void MainTopView::OnClickAdd() {
  ClickSound();
  // Brings the stamina figure and the timer up to date before the other view opens.
  UpdateUI();
  Framework::Manager::ShowView(Keys::ZengJiaTiLiView);
}

void MainTopView::OnclickBtn() { Framework::Manager::ShowView(PropertyRegulatorView::Key); }
