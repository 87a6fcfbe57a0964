/*
 * Runs the lead's level-up screen: InitLevel reads the player's level and picks one of three
 * states, highest, breakthrough or normal, which decides the button shown. OnClickUpgrade buys a
 * level and OnClickTupo ends a breakthrough, at once or after a video; both paths change the
 * stored data inside a ledger action and call InitLevel again, so the screen follows the data. A
 * breakthrough rests on sundry's nNeedTupo flag and wait, which InitLevel itself arms. Update only
 * repaints the countdown. Effects are created on demand and reset when the view is enabled.
 */
#include "character/Views/PlayerUpgradeView.h"

#include <memory>
#include <optional>
#include <utility>

#include "character/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Events.h"
#include "screens/Tutorial/TutorialPointer.h"

using Framework::Manager::EventManager;
using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;
using Framework::Utilities::Utilities;
using Game::Scripts::Game::UIViews::EquiptType;

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }
Game::Scripts::Entity::PlayerEntity* Player() { return Ds() ? Ds()->mainPlayer() : nullptr; }
Game::Scripts::Entity::MainSundryEntity* Sundry() { return Ds() ? Ds()->mainSundry() : nullptr; }

void PlayLevelSound() {
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", PlayerUpgradeView::kSound));
}
void Dispatch(const Framework::Manager::EventKey<void>& key) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(key);
}
const Framework::DataConfig::CsvLevel* LevelRow(int64_t level) {
  return Framework::DataConfig::DataManager::Instance()->GetLevelById(std::to_string(level));
}
// The combat power of a unit row; a row the configuration lacks is logged and counts as absent.
std::optional<int> PowerOf(int wizardId) {
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetWizardById(wizardId);
  if (!row) {
    Logger::Error("PlayerUpgradeView: unit row " + std::to_string(wizardId) + " is missing; its power is not shown");
    return std::nullopt;
  }
  return Game::Scripts::Game::Manager::ItemManager::Instance()->GetItemPower(*row);
}
engine::Text* TextAt(engine::GameObject* root, const char* path) {
  auto* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<engine::Text>() : nullptr;
}
void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

const engine::FieldTable& PlayerUpgradeView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerUpgradeView>()
                                              .Field("m_upgradeTime", &PlayerUpgradeView::m_upgradeTime)
                                              .Field("m_propertyItem", &PlayerUpgradeView::m_propertyItem)
                                              .Field("m_upgradeNeed", &PlayerUpgradeView::m_upgradeNeed)
                                              .Field("m_playerPower", &PlayerUpgradeView::m_playerPower)
                                              .Field("m_playerEquipment", &PlayerUpgradeView::m_playerEquipment)
                                              .Field("m_upgradeBtn", &PlayerUpgradeView::m_upgradeBtn)
                                              .Field("m_tupoBtn", &PlayerUpgradeView::m_tupoBtn)
                                              .Field("m_propertyBtn", &PlayerUpgradeView::m_propertyBtn)
                                              .Field("m_upgradeImg", &PlayerUpgradeView::m_upgradeImg);
  return table;
}

// A gate applies only at its exact level. If one stood at level 20 with section 3, a player at
// level 20 in section 2 would get the refusal text, section 3 would give an empty string, and
// level 21 would not be held at all. An empty string means the level-up may go on.
std::string PlayerUpgradeView::GateRefusal(int level, int section) {
  for (const Gate& g : kGates)
    if (g.level == level) return section >= g.section ? "" : std::string(g.text) + kGateSuffix;
  return "";
}

// These connections last until OnDestroy, so a repeated showing does not bind them again.
void PlayerUpgradeView::Awake() {
  if (auto* b = m_upgradeBtn.get()) buttons_.push_back(b->onClick.AddListener(this, [this] { OnClickUpgrade(); }));
  if (auto* b = m_tupoBtn.get()) buttons_.push_back(b->onClick.AddListener(this, [this] { OnClickTupo(); }));
  if (auto* b = m_propertyBtn.get()) buttons_.push_back(b->onClick.AddListener(this, [this] { OnClickPropertyBtn(); }));
  ResetTransformSize();
}

// Enlarges the attribute row on tall screens, once. _isReset is set when the template lacks the
// nodes, so the error is logged a single time, but stays false while the height is still zero, so
// Init tries again.
void PlayerUpgradeView::ResetTransformSize() {
  if (_isReset) return;
  engine::GameObject* info = gameObject()->Find("Conter/PropertyInfo");
  engine::GameObject* row = gameObject()->Find("Conter/PropertyInfo/DevaultProperty");
  engine::RectTransform* infoRect = info ? info->rectTransform() : nullptr;
  engine::RectTransform* rowRect = row ? row->rectTransform() : nullptr;
  if (!infoRect || !rowRect) {
    _isReset = true;
    Logger::Error("PlayerUpgradeView: the template lacks Conter/PropertyInfo/DevaultProperty; no tall-screen layout");
    return;
  }
  const float height = infoRect->rect().height;
  if (height <= 0.0f) return;  // not placed yet: the first showing measures it
  _isReset = true;
  // Both limits scale together, so the row grows only when the panel is taller than 818 * s. With
  // s at 1, a height of 800 leaves 182 and returns, while 900 leaves 282 and goes on.
  constexpr float s = kLayoutScale;
  // The template places the row for the portrait screen already, clear of the power row, so a
  // screen that is not tall keeps that place.
  if (height - 618.0f * s <= 200.0f * s) return;
  rowRect->SetSize({rowRect->rect().width, 380.0f * s});
  if (auto* item = m_propertyItem.get()) {
    if (auto* t = item->m_propertyTxt.get()) t->SetFontSize(static_cast<int>(64.0f * s));
    if (auto* t = item->m_propertyValueTxt.get()) t->SetFontSize(static_cast<int>(74.0f * s));
  }
}

void PlayerUpgradeView::OnDestroy() {
  for (auto& c : buttons_) c.Disconnect();
  buttons_.clear();
}

void PlayerUpgradeView::OnEnable() { ResetEffects(); }

void PlayerUpgradeView::Init() {
  ResetTransformSize();
  if (auto* doll = m_playerEquipment.get()) {
    doll->InitEquipt(EquiptType::QiangHua);
    doll->PlayShowEffect();
  }
  InitLevel();
  ShowTutorial();
}

void PlayerUpgradeView::ShowTutorial() {
  auto* player = Player();
  using Game::Scripts::Game::UIViews::TutorialPointer;
  if (!player) return;
  const int step = player->YinDaoNum;
  if (step != kTutorialLevelFive && step != kTutorialLevelTen) return;
  const bool five = step == kTutorialLevelFive;
  // A player already at the level the step asks for is moved to the next step instead of being
  // shown the pointer: on the level-five step, level 7 passes and level 4 gets the pointer.
  if (player->lvPlayer >= (five ? 5 : 10)) {
    AdvanceTutorial(step + 1);
    return;
  }
  if (!m_upgradeBtn) return;
  if (five)
    TutorialPointer::Show({{480, 180}, {0, -29.9f, 0}, {0, 230, 0}, "修为管够，快提升等级。", m_upgradeBtn.get(), {200, -50, 0}, 4,
                           kTutorialDelay});
  else
    TutorialPointer::Show({{0, 0}, {0, 0, 0}, {0, 0, 0}, "", m_upgradeBtn.get(), {200, -50, 0}, 5, kTutorialDelay});
}

void PlayerUpgradeView::AdvanceTutorial(int step) {
  auto* player = Player();
  if (!player) return;
  // The step is stored before the pointer closes and the event goes out, so listeners read the new
  // step.
  player->YinDaoNum = step;
  player->saveToLocal();
  Game::Scripts::Game::UIViews::TutorialPointer::Close();
  Dispatch(Framework::Events::YinDao);
}

// Runs its search once. It must come before the first SetGrey, because it records the texts' own
// colours; after greying it would record grey and the texts could not be restored.
void PlayerUpgradeView::FindButtonParts() {
  if (partsFound_) return;
  partsFound_ = true;
  engine::GameObject* btn = m_upgradeBtn ? m_upgradeBtn->gameObject() : nullptr;
  if (!btn) return;
  m_btnImg = engine::Ref<engine::Image>(btn->GetComponent<engine::Image>());
  if (auto* o = btn->Find("shengjiItem/iconImg")) m_iconImg = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
  m_upgradeTxt = engine::Ref<engine::Text>(TextAt(btn, "shengjiItem/upgradTxt"));
  if (auto* t = m_upgradeNeed.get()) needColour_ = t->color;
  if (auto* t = m_upgradeTxt.get()) txtColour_ = t->color;
  m_btnMaxLevel = engine::Ref<engine::GameObject>(btn->Find("maxlevelTxt"));
  m_btnUp = engine::Ref<engine::GameObject>(btn->Find("shengjiItem"));
}

void PlayerUpgradeView::SetGrey(bool grey) {
  if (auto* i = m_btnImg.get()) i->grey = grey;
  if (auto* i = m_iconImg.get()) i->grey = grey;
  // Texts have no grey material: they take a grey colour and their own back. The button's label
  // lies on the greyed button, so it takes a darker grey than the price beside it to stay legible.
  struct Grey {
    engine::Text* text;
    // Points at the colour kept by FindButtonParts, whose alpha survives the greying: an own alpha
    // of 0.8 gives (0.55, 0.55, 0.55, 0.8) for the price.
    const engine::Color* own;
    float shade;
  };
  for (const Grey& g : {Grey{m_upgradeNeed.get(), &needColour_, 0.55f}, Grey{m_upgradeTxt.get(), &txtColour_, 0.3f}})
    if (g.text) g.text->color = grey ? engine::Color(g.shade, g.shade, g.shade, g.own->a) : *g.own;
}

void PlayerUpgradeView::InitLevel() {
  bNeedUpdate = false;
  FindButtonParts();
  if (auto* doll = m_playerEquipment.get()) doll->ShowPlayerLevel();
  auto* player = Player();
  auto* sundry = Sundry();
  if (!player || !sundry) {
    Logger::Error("PlayerUpgradeView: no player data to show");
    return;
  }
  const int level = player->lvPlayer;
  const auto* next = LevelRow(static_cast<int64_t>(level) + 1);
  const std::optional<int> power = PowerOf(player->wizardIdForLv);
  const std::string powerText = power ? std::to_string(*power) : "";
  engine::GameObject* tupo = m_tupoBtn ? m_tupoBtn->gameObject() : nullptr;
  engine::GameObject* upgrade = m_upgradeBtn ? m_upgradeBtn->gameObject() : nullptr;

  // No next row means nothing is left to buy: the button stays visible but disabled, with its
  // maximum-level text in place of the price parts.
  if (!next) {
    state_ = State::Highest;
    if (auto* t = m_playerPower.get()) t->SetText(powerText);
    if (auto* b = m_upgradeBtn.get()) b->SetInteractable(false);
    if (auto* i = m_btnImg.get()) i->grey = true;
    SetShown(upgrade, true);
    SetShown(m_btnUp.get(), false);
    SetShown(tupo, false);
    SetShown(m_upgradeImg.get(), false);
    SetShown(m_btnMaxLevel.get(), true);
    return;
  }
  // The gain weighs this level's row against the next one of the same school.
  auto* skills = Ds()->skillData();
  const int school = skills ? static_cast<int>(skills->MCurrentLeadSkillType) : 1;
  // Unit rows are numbered by school and level: school 2 at level 34 looks up 2 * 1000 + 34 + 1 =
  // 2035.
  const std::optional<int> nextPower = PowerOf(school * 1000 + level + 1);
  // With powers 1200 and 1350 the text reads 1200+150, the gain in colour. If either row is
  // missing the gain is left out; a missing current row leaves the text empty.
  if (auto* t = m_playerPower.get()) {
    if (power && nextPower) t->SetText(powerText + "<color=" + nameColor + ">+" + std::to_string(*nextPower - *power) + "</color>");
    else t->SetText(powerText);
  }
  if (auto* b = m_upgradeBtn.get()) b->SetInteractable(true);
  SetShown(m_btnUp.get(), true);
  SetShown(m_upgradeImg.get(), true);
  SetShown(m_btnMaxLevel.get(), false);

  // The remainder picks the case: level 19 gives 9 and arms the wait, level 20 gives 0 and enters
  // the breakthrough if the flag is still set, level 21 gives 1 and goes straight to normal.
  if (level % 10 != 0) {
    // One level before a tenth level the wait is armed in full, at every drawing; it does not
    // run down here.
    if (level % 10 == 9 && level != 199) {
      // The wait comes from the next level's row, so at 19 it is row 20's upgradeTime. The flag
      // set below is what turns level 20 into a breakthrough, and PlayReturn clears it.
      sundry->timePlayerUpgradeTime = next->upgradeTime;
      sundry->nNeedTupo = true;
    }
  } else if (sundry->nNeedTupo) {
    state_ = State::Breakthrough;
    bNeedUpdate = true;
    SetShown(upgrade, false);
    SetShown(tupo, true);
    // The stored wait is in thousandths of a second: 65,999 is shown as 65 seconds.
    if (auto* t = m_upgradeTime.get()) t->SetText(Utilities::FormatSecondsToString(sundry->timePlayerUpgradeTime / 1000));
    if (!_effectGo && tupo) _effectGo = engine::Ref<engine::GameObject>(MakeEffect("fx_tupolg", tupo, {0, 0, 0}));
    return;
  }
  state_ = State::Normal;
  SetShown(upgrade, true);
  SetShown(tupo, false);
  if (auto* t = m_upgradeNeed.get()) t->SetText(Utilities::FormatMoneyCount(next->needXiuWei));
  // Greying is only a look: the button stays clickable, and OnClickUpgrade answers a short balance
  // with a tip. A balance equal to the price is not grey.
  SetGrey(player->coinMagic < next->needXiuWei);
}

void PlayerUpgradeView::Update() {
  if (!bNeedUpdate) return;
  auto* sundry = Sundry();
  if (!sundry || sundry->timePlayerUpgradeTime <= 0) {
    bNeedUpdate = false;
    return;
  }
  if (auto* t = m_upgradeTime.get()) t->SetText(Utilities::FormatSecondsToString(sundry->timePlayerUpgradeTime / 1000));
}

// Checks run in order: a next level exists, the gate allows it, then LevelUp tries the purchase.
// The first refusal shows its tip and returns.
void PlayerUpgradeView::OnClickUpgrade() {
  auto* player = Player();
  if (!player) return;
  if (!LevelRow(static_cast<int64_t>(player->lvPlayer) + 1)) {
    TipsManager::ShowSystemTips(kMaxLevelTip);
    return;
  }
  const auto* tower = Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentData();
  const std::string gate = GateRefusal(player->lvPlayer, tower ? tower->section : 0);
  if (!gate.empty()) {
    TipsManager::ShowSystemTips(gate);
    Framework::Manager::SoundManager::Click();
    return;
  }
  {
    // The price, the level and a breakthrough armed for the new level land together.
    Framework::DataSource::Ledger::Action action("level-up");
    if (!player->LevelUp()) {
      action.Close();
      Framework::Manager::SoundManager::Click();
      TipsManager::ShowSystemTips(kShortTip);
      return;
    }
    if (!_upgradeTx && m_upgradeBtn) {
      _upgradeTx = engine::Ref<engine::GameObject>(MakeEffect("fx_tupolg_01", m_upgradeBtn->gameObject(), {0, 0, 0}));
    } else if (auto* fx = _upgradeTx.get()) {
      // Switching off and on restarts an effect that may still be playing.
      fx->SetActive(false);
      fx->SetActive(true);
    }
    // Without the cancel, the timer of a quick earlier level-up would hide the restarted effect
    // too soon.
    if (flashInvoke_) CancelInvoke(flashInvoke_);
    flashInvoke_ = Invoke([this] { StopEffect(); }, kFlashSeconds);
    Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
    // Redrawn inside the action because this call may arm the wait for the new level.
    InitLevel();
    // The tutorial's level steps end with the level they ask for, in the same save.
    const int step = player->YinDaoNum;
    if ((step == kTutorialLevelFive && player->lvPlayer == 5) || (step == kTutorialLevelTen && player->lvPlayer == 10))
      AdvanceTutorial(step + 1);
    action.Close();
  }
  // The events go out after the action is closed, so their listeners see the finished level-up.
  Dispatch(Framework::Events::BaoXiang_Upduihuan);
  if (auto* doll = m_playerEquipment.get()) doll->PlayUpgradeEffect();
  PlayLevelSound();
  Dispatch(Framework::Events::UpJhAndBxCanUse);
  Dispatch(Framework::Events::UpQhAndJlCanUse);
  Dispatch(Framework::Events::GetNewFuction);
}

void PlayerUpgradeView::OnClickTupo() {
  auto* sundry = Sundry();
  if (!sundry) return;
  // A wait that has run out finishes for free; with even 1 left the video is asked for.
  if (sundry->timePlayerUpgradeTime < 1) {
    PlayReturn();
    Framework::Manager::SoundManager::Click();
    return;
  }
  // Only this view's own request finishes the breakthrough: an outcome of another view's video,
  // or a tag left from a video that never answered, finishes nothing.
  video_.Show([this] { OnPlayerReturn(); });
}

// Only the video path counts a watch; the free path calls PlayReturn directly.
void PlayerUpgradeView::OnPlayerReturn() {
  PlayReturn();
  if (auto* ds = Ds(); ds && ds->mainQuest()) ds->mainQuest()->AddWatchPlayTime();
}

void PlayerUpgradeView::PlayReturn() {
  auto* sundry = Sundry();
  if (!sundry) return;
  {
    Framework::DataSource::Ledger::Action action("breakthrough");
    // Clearing the flag before InitLevel is what changes the screen: at level 20 the redraw now
    // falls through to normal, and the level itself does not change until the upgrade button is
    // pressed.
    sundry->nNeedTupo = false;
    sundry->saveToLocal();
    InitLevel();
    action.Close();
  }
  ResetEffects();
  PlayLevelSound();
  if (!_cgtxGO) {
    engine::GameObject* parent = m_playerEquipment ? m_playerEquipment->gameObject() : gameObject();
    _cgtxGO = engine::Ref<engine::GameObject>(MakeEffect("fx_tupocg", parent, {0, -500, 0}));
  } else {
    _cgtxGO->SetActive(true);
  }
}

void PlayerUpgradeView::OnClickPropertyBtn() {
  Framework::Manager::SoundManager::Click();
  // These values must match PlayerPropertyView::Key, by which that view closes itself.
  Framework::Manager::ShowView({"PlayerPropertyView", "main", Framework::Manager::UIRootLayer::Load});
}

void PlayerUpgradeView::StopEffect() {
  flashInvoke_ = 0;
  if (auto* fx = _upgradeTx.get()) fx->SetActive(false);
}

void PlayerUpgradeView::ResetEffects() {
  if (auto* fx = _upgradeTx.get()) engine::Destroy(fx);
  // The flash is destroyed and forgotten, so the next level-up makes a new one, while the success
  // effect is only hidden and kept.
  _upgradeTx = nullptr;
  if (auto* fx = _cgtxGO.get()) fx->SetActive(false);
  StopEffect();
}

// Returns null after logging when the template cannot be loaded; the callers test their stored
// reference, so a failed effect is tried again at the next occasion.
engine::GameObject* PlayerUpgradeView::MakeEffect(const char* name, engine::GameObject* parent, engine::Vector3 at) {
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", name);
  auto* store = engine::AssetStore::Current();
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) {
    Logger::Error("PlayerUpgradeView: no effect " + path);
    return nullptr;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (made.root) made.root->transform()->SetLocalPosition(at);
  return made.root;
}
