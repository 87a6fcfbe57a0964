/*
 * Draws the lead player's stored data into texts and lets two inner panels change the volumes,
 * vibration and nickname. Show puts the stored volumes on the sliders, then ShowBasic and
 * ShowAchievements redraw from LobbyDS, which is looked up afresh each time instead of being kept
 * in the view. Slider listeners last from Awake to OnDestroy, while button listeners come and go
 * with SubscribeEvents and UnSubscribeEvents. Vibration and nickname changes are written to the
 * player inside a named ledger action and saved there, before the texts are redrawn.
 */
#include "character/Views/PlayerInfoView.h"

#include <algorithm>

#include "battle/Manager/GameAppStatisticsManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;
using Framework::Utilities::Utilities;

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }
// Null when either the data source or its player is absent; handlers must test it before reading.
Game::Scripts::Entity::PlayerEntity* Player() { return Ds() ? Ds()->mainPlayer() : nullptr; }
void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

const engine::FieldTable& PlayerInfoView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerInfoView>()
                                              .Field("closePlayerInfoView", &PlayerInfoView::closePlayerInfoView)
                                              .Field("settingBtn", &PlayerInfoView::settingBtn)
                                              .Field("closeSettingBtn", &PlayerInfoView::closeSettingBtn)
                                              .Field("upNickBtn", &PlayerInfoView::upNickBtn)
                                              .Field("xiuGaiNick", &PlayerInfoView::xiuGaiNick)
                                              .Field("closeUpNickBtn", &PlayerInfoView::closeUpNickBtn)
                                              .Field("musicBtn", &PlayerInfoView::musicBtn)
                                              .Field("soundBtn", &PlayerInfoView::soundBtn)
                                              .Field("shockBtn", &PlayerInfoView::shockBtn)
                                              .Field("playerInfoBg", &PlayerInfoView::playerInfoBg)
                                              .Field("basicInfo", &PlayerInfoView::basicInfo)
                                              .Field("settingBg", &PlayerInfoView::settingBg)
                                              .Field("upNickBg", &PlayerInfoView::upNickBg)
                                              .Field("achievementTextS", &PlayerInfoView::achievementTextS)
                                              .Field("newNick", &PlayerInfoView::newNick)
                                              .Field("basicInfoTextList", &PlayerInfoView::basicInfoTextList);
  return table;
}

// Counts lead bytes only, assuming well-formed UTF-8. A three-byte Chinese character adds 1, so
// six of them (18 bytes) give 6, and a four-byte emoji adds 2.
size_t PlayerInfoView::Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // A lead byte of four bytes starts a character beyond the basic plane: a surrogate pair.
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The clamp works in 64 bits before formatting: a total of 5,000,000,000 is shown as 2,099,999,999
// and a negative one as 0.
std::string PlayerInfoView::DamageText(int64_t total) {
  // The whole 64-bit total, not its low 32 bits, so a large total never shows wrapped.
  return Utilities::FormatMoneyCount(std::clamp<int64_t>(total, 0, kAmountCap));
}

void PlayerInfoView::Click() { Framework::Manager::SoundManager::Click(); }

// Null for an index past the end of the list or an unset entry, so a template with fewer texts
// simply leaves those lines undrawn.
engine::Text* PlayerInfoView::Line(size_t i) const { return i < basicInfoTextList.size() ? basicInfoTextList[i].get() : nullptr; }
engine::Text* PlayerInfoView::Counter(size_t i) const { return i < achievementTextS.size() ? achievementTextS[i].get() : nullptr; }

// Slider connections are kept apart from button ones because SubscribeEvents drops and rebuilds
// buttons_ at each call and must not touch these.
void PlayerInfoView::Awake() {
  // The name is drawn as typed: markup in a nickname shows as text.
  if (auto* name = Line(kName)) name->richText = false;
  // The sliders set the volumes whenever they move, shown or not, as a template's binding does.
  if (auto* s = musicBtn.get()) sliders_.push_back(s->onValueChanged.AddListener(this, [this](float) { OnMusic(); }));
  if (auto* s = soundBtn.get()) sliders_.push_back(s->onValueChanged.AddListener(this, [this](float) { OnSound(); }));
}

void PlayerInfoView::OnDestroy() {
  for (auto& c : sliders_) c.Disconnect();
  sliders_.clear();
  // Covers a view destroyed while its buttons are still bound, whose handlers hold this pointer.
  UnSubscribeEvents();
}

void PlayerInfoView::SubscribeEvents() {
  UnSubscribeEvents();  // a repeated showing binds each button once
  // Each handler is wrapped in a lambda that holds this, and the connection is stored so that
  // UnSubscribeEvents can cut it. A button the template lacks is skipped.
  auto bind = [this](engine::Button* b, void (PlayerInfoView::*handler)()) {
    if (b) buttons_.push_back(b->onClick.AddListener(this, [this, handler] { (this->*handler)(); }));
  };
  bind(closePlayerInfoView.get(), &PlayerInfoView::CloseSignIn);
  bind(settingBtn.get(), &PlayerInfoView::SettingUI);
  bind(closeSettingBtn.get(), &PlayerInfoView::CloseSettingUI);
  bind(upNickBtn.get(), &PlayerInfoView::UpNick);
  bind(xiuGaiNick.get(), &PlayerInfoView::XiuGaiNick);
  bind(closeUpNickBtn.get(), &PlayerInfoView::CloseUpNick);
  bind(shockBtn.get(), &PlayerInfoView::OnShock);
}

void PlayerInfoView::UnSubscribeEvents() {
  for (auto& c : buttons_) c.Disconnect();
  buttons_.clear();
}

void PlayerInfoView::Show() {
  BaseView::Show();
  // With no player the sliders keep their last position; ShowBasic below logs the missing data.
  if (auto* player = Player()) {
    // Showing the stored volumes writes nothing back.
    if (auto* s = musicBtn.get()) s->SetValueWithoutNotify(player->MusicVolume);
    if (auto* s = soundBtn.get()) s->SetValueWithoutNotify(player->SoundVolume);
  }
  ShowBasic();
  ShowAchievements();
}

void PlayerInfoView::ShowBasic() {
  auto* player = Player();
  if (!player) {
    Logger::Error("PlayerInfoView: no player data to show");
    return;
  }
  if (auto* t = Line(kName)) t->SetText(player->playerName);
  if (auto* t = Line(kLevel)) t->SetText(std::to_string(player->lvPlayer));
  if (auto* t = Line(kPower)) t->SetText(std::to_string(player->GetMainPlayerPower()));
  if (auto* t = Line(kChapter)) {
    // Section 3 with groupTower 12 reads 第3章第12关, both numbers in red. The colour tags need rich
    // text on this line, unlike the name line, where Awake turns it off.
    const auto* tower = Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentData();
    if (tower)
      t->SetText("第<color=red>" + std::to_string(tower->section) + "</color>章第<color=red>" + std::to_string(tower->groupTower) +
                 "</color>关");
    else
      Logger::Error("PlayerInfoView: the current level has no row; the chapter is not shown");
  }
}

// Slots are numbered by their place in achievementTextS, not by the order of writing, and are
// grouped here by the entity they come from. When an entity is missing its slots are skipped and
// keep whatever text they had.
void PlayerInfoView::ShowAchievements() {
  auto* ds = Ds();
  auto* player = Player();
  if (!ds || !player) return;
  auto set = [this](size_t i, const std::string& text) {
    if (auto* t = Counter(i)) t->SetText(text);
  };
  auto amount = [](int64_t v) { return Utilities::FormatMoneyCount(v); };
  if (auto* skills = ds->skillData()) {
    set(0, std::to_string(skills->maxSkillLv));
    set(14, std::to_string(skills->maxAllKillNum));
  }
  auto* stats = Game::Scripts::Game::Manager::GameAppStatisticsManager::Instance();
  set(1, DamageText(stats ? stats->EnemyTotalHitHurtValue() : 0));
  // Counter 2 keeps the template's text.
  set(3, amount(player->maxGetCoinMagic));
  set(4, "0");
  set(5, amount(player->maxGetCoinJade));
  set(7, amount(player->maxCutCoinMagic));
  set(9, amount(player->maxCutCoinJade));
  if (auto* equipment = ds->MainEquipment()) {
    set(6, std::to_string(equipment->QiangHuaLv));
    set(8, std::to_string(equipment->JingLianLv));
    set(10, std::to_string(equipment->XiLianNum));
  }
  if (auto* sundry = ds->mainSundry()) {
    set(11, std::to_string(sundry->maxOpenBoxMu));
    set(13, std::to_string(sundry->maxOpenBoxYin));
    set(15, std::to_string(sundry->maxOpenBoxJin));
  }
  if (auto* quest = ds->mainQuest()) set(12, std::to_string(quest->mWatchPlayNum));
}

void PlayerInfoView::OnMusic() {
  if (auto* s = musicBtn.get())
    if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->ChangeMusicVolume(s->value());
}

void PlayerInfoView::OnSound() {
  if (auto* s = soundBtn.get())
    if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->ChangeSoundVolume(s->value());
}

void PlayerInfoView::SettingUI() {
  Click();
  // The label is refreshed before the panel appears, so the panel opens with the current vibration
  // state.
  ShowSettingUI();
  SetShown(settingBg.get(), true);
}

void PlayerInfoView::CloseSettingUI() {
  Click();
  SetShown(settingBg.get(), false);
}

void PlayerInfoView::ShowSettingUI() {
  auto* player = Player();
  if (auto* t = Line(kShockLabel); t && player) t->SetText(ShockLabel(player->isShock));
}

void PlayerInfoView::OnShock() {
  auto* player = Player();
  if (!player) return;
  {
    // The inner block ends the action right after the save, before the click sound and the redraw
    // of the label.
    Framework::DataSource::Ledger::Action action("vibration switch");
    // A toggle, not a set: each press inverts the stored flag, so true becomes false and the label
    // then reads 关.
    player->isShock = !player->isShock;
    player->saveToLocal();
  }
  Click();
  ShowSettingUI();
}

void PlayerInfoView::UpNick() {
  Click();
  SetShown(upNickBg.get(), true);
}

void PlayerInfoView::CloseUpNick() {
  Click();
  SetShown(upNickBg.get(), false);
}

// Both refusals return before the player is touched, leaving the panel open for another try.
void PlayerInfoView::XiuGaiNick() {
  auto* player = Player();
  if (!player) return;
  // A missing input field counts as an empty name and gets the same tip.
  const std::string text = newNick ? newNick->text() : std::string();
  const size_t n = Utf16Length(text);
  if (n == 0) {
    TipsManager::ShowSystemTips(kEmptyNickTip);
    return;
  }
  // Six Chinese characters give 6 and pass, seven are refused; four emoji of two units each give 8
  // and are refused as well.
  if (n > static_cast<size_t>(kMaxNickUnits)) {
    TipsManager::ShowSystemTips(kLongNickTip);
    return;
  }
  {
    Framework::DataSource::Ledger::Action action("nickname");
    player->playerName = text;
    player->saveToLocal();
  }
  // The top bar shows the new name at once.
  if (auto* views = Framework::Manager::UIManager::Instance())
    if (BaseView* top = views->mainTopView())
      if (auto* go = top->gameObject()->FindByName("m_playerNameTxt"))
        if (auto* t = go->GetComponent<engine::Text>()) t->SetText(text);
  TipsManager::ShowSystemTips(kNickDoneTip);
  Click();
  // Redraws from the player after the write above, so the profile shows the stored name.
  ShowBasic();
  SetShown(upNickBg.get(), false);
}

void PlayerInfoView::CloseSignIn() {
  Click();
  Framework::Manager::CloseView(Key, false);
}
