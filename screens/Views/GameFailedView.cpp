/*
 * Shows the defeat screen and carries out the player's choice of return, shortcut or revive. Init
 * pauses the battle, fills the goods list, drops the panel in and schedules the effect. Return and
 * shortcuts end in GameExit, while a revive resumes the battle and closes only the screen. Each of
 * these takes the shared latch first, so one alone acts per showing. The totals that RetSetItem
 * gathers in dropInfo are what a return later pays out, so the list must be filled before the
 * buttons are used.
 */
#include "screens/Views/GameFailedView.h"

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/Logger.h"
#include "screens/Events.h"
#include "screens/Views/BattleResultView.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Entity::FunctionOpenKey;
namespace Events = Framework::Events;
namespace R = BattleResult;

namespace {
constexpr const char* kScrollPath = "ItemContainer/itemBg/Scroll View";
constexpr const char* kEffectName = "fx_16_UI_shibai";

// The shortcuts: the feature that shows each and whether it opens the enhance or refine page.
struct ShortcutRule {
  FunctionOpenKey feature;
  // Picks Go_ShenFa instead of Go_Player as the event sent after leaving.
  bool skills;
  // Sets time_qianghua on the quest record before that event goes out.
  bool enhance;
  // Sets time_jinglina in the same way.
  bool refine;
};
// The order is shared with m_btnList and the handler array in SubscribeEvents: the index of a
// button is the index of its rule. Reordering one means reordering all three.
constexpr ShortcutRule kShortcuts[4] = {{FunctionOpenKey::Function_Role, false, false, false},
                                        {FunctionOpenKey::Function_ShenFa, true, false, false},
                                        {FunctionOpenKey::Function_Forge, false, true, false},
                                        {FunctionOpenKey::Function_Refine, false, false, true}};
}  // namespace

const engine::FieldTable& GameFailedView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GameFailedView>()
                                              .Field("m_objectPool", &GameFailedView::m_objectPool)
                                              .Field("m_poolTransform", &GameFailedView::m_poolTransform)
                                              .Field("m_useTimeTxt", &GameFailedView::m_useTimeTxt)
                                              .Field("m_lianZhangTxt", &GameFailedView::m_lianZhangTxt)
                                              .Field("m_returnBtn", &GameFailedView::m_returnBtn)
                                              .Field("m_ReviveBtn", &GameFailedView::m_ReviveBtn)
                                              .Field("m_btnList", &GameFailedView::m_btnList)
                                              .Field("m_effectImg", &GameFailedView::m_effectImg);
  return table;
}

void GameFailedView::Init() {
  BattleResultView::Init();
  PauseBattle();
  // ResultTower copes with a missing coordinator by itself; asking Coordinator first gets the
  // absence logged.
  RetSetItem(Coordinator() ? ResultTower() : nullptr);
  auto* features = R::Features();
  // The bound covers both a template with fewer buttons and one with more than there are rules.
  // Without a feature record every shortcut is hidden.
  for (size_t k = 0; k < m_btnList.size() && k < 4; ++k)
    if (auto* b = m_btnList[k].get()) b->gameObject()->SetActive(features && features->GetIsOpenByKey(kShortcuts[k].feature));
  if (auto* panel = gameObject()->Find("ItemContainer")) {
    engine::Transform* t = panel->transform();
    // A slide left from a quick earlier showing would otherwise pull the panel against the new
    // one.
    engine::tw::KillTweensOf(t);
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, 2000.0f, p.z});
    // The panel falls from y 2000 to 0 in 0.8 seconds, overshooting slightly through OutBack. It
    // runs in real time because the battle has just been paused.
    engine::tw::MoveLocalY(t, 0.0f, 0.8f).SetEase(engine::Ease::OutBack).SetRealtime();
  }
  ShowEffect();
}

void GameFailedView::SubscribeEvents() {
  BattleResultView::SubscribeEvents();
  if (auto* b = m_returnBtn.get()) return_ = b->onClick.AddListener(this, &GameFailedView::OnClickReturn);
  if (auto* b = m_ReviveBtn.get()) revive_ = b->onClick.AddListener(this, &GameFailedView::OnClickRevive);
  void (GameFailedView::*handlers[4])() = {&GameFailedView::OnClickUpgrade, &GameFailedView::OnClickSkill,
                                           &GameFailedView::OnClickQiangha, &GameFailedView::OnClickJinLian};
  // The connections are collected anew on each subscription; buttons missing from the template are
  // skipped, so positions here need not match button indices.
  shortcuts_.clear();
  for (size_t k = 0; k < m_btnList.size() && k < 4; ++k)
    if (auto* b = m_btnList[k].get()) shortcuts_.push_back(b->onClick.AddListener(this, handlers[k]));
}

void GameFailedView::UnSubscribeEvents() {
  // The base cancels the pending video first, whose grant captures this screen.
  BattleResultView::UnSubscribeEvents();
  return_.Disconnect();
  revive_.Disconnect();
  for (auto& c : shortcuts_) c.Disconnect();
  shortcuts_.clear();
}

// Fills the list and returns the number of entries. The old cells and totals are cleared before
// anything is added, or a second showing would list and credit the earlier goods again.
int GameFailedView::RetSetItem(const Framework::DataConfig::CsvTower* tower) {
  Manager::ItemManager::ClearPoolChildCount(m_objectPool.get(), m_poolTransform.get());
  dropInfo.ClearInfo();
  // The defeat sound plays only when no level row is stored for the result.
  if (!tower) R::PlaySound("game", "gamelost");
  const int n = dropInfo.AddDropItem(PickedItems(), m_objectPool.get(), m_poolTransform.get());
  // 10 entries stay fixed, 11 make the list scroll.
  scrolls_ = n > kNoScrollMax;
  R::SetScroll(gameObject(), kScrollPath, scrolls_);
  if (auto* t = m_lianZhangTxt.get()) t->SetText(R::ComboText());
  if (auto* t = m_useTimeTxt.get()) t->SetText(R::UseTimeText(UseTime()));
  return n;
}

void GameFailedView::ShowEffect() {
  // Kept for later showings; a failed load leaves it null, so the next showing tries again.
  if (!_defaultTx) _defaultTx = R::LoadEffect(kEffectName);
  // At most one delayed call is outstanding, and 0 in effectCall_ means none.
  if (effectCall_) CancelInvoke(effectCall_);
  effectCall_ = Invoke([this] {
    // Cleared first, since the call has now run and GameExit must not cancel a spent handle.
    effectCall_ = 0;
    if (auto* fx = _cgtxGO.get()) engine::Destroy(fx);
    _cgtxGO = nullptr;
    // Without the effect's own holder the screen's root serves as parent.
    engine::GameObject* parent = m_effectImg.get() ? m_effectImg.get() : gameObject();
    if (!_defaultTx || !_defaultTx->doc) return;
    auto made = engine::Templates::Instantiate(_defaultTx->doc, kEffectName, parent);
    if (!made.root) return;
    _cgtxGO = engine::Ref<engine::GameObject>(made.root);
    if (auto* rt = made.root->rectTransform()) rt->SetAnchoredPosition({-230.0f, -640.0f});
    if (auto* ps = made.root->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play();
    if (!made.root->GetComponent<Tags::VFXTag>()) made.root->AddComponent<Tags::VFXTag>();
  }, 0.6f, true);
}

void GameFailedView::OnClickReturn() {
  // Taken before any work, so a double press cannot credit the goods twice.
  if (!latch_.Take()) return;
  R::PlayClick();
  auto* bus = EventManager::Instance();
  if (bus) bus->DispatchEvent(Events::ResetTowerLevel);
  {
    // The group restarts and the kept currencies land together (the event's reset then finds
    // nothing left to do).
    Framework::DataSource::Ledger::Action back("defeat return");
    // The scope of the action ends before GameExit, so the credits are recorded by the time the
    // lobby is told to refresh.
    Manager::GameLevelDataManager::Instance()->ResetGroupProgress();
    if (auto* player = R::Player()) {
      // Amounts of zero are not booked.
      if (dropInfo.allMagicValue > 0) player->AddCoinMagic(dropInfo.allMagicValue);
      if (dropInfo.allJadeValue > 0) player->AddCoinJade(dropInfo.allJadeValue);
    } else {
      Logger::Error("GameFailedView: no player record; the picked-up currencies are not kept");
    }
    // The picked-up equipment and props are kept as the currencies are.
    if (auto* coordinator = Manager::GameModule::Current()) coordinator->CreditWaitingGoods();
  }
  GameExit();
}

void GameFailedView::Shortcut(int index) {
  // The index is tested before the latch, so a bad index does not use up the showing's one way
  // out.
  if (index < 0 || index >= 4 || !latch_.Take()) return;
  // Unlike a return, the screen is left first and no picked-up goods are credited.
  GameExit();
  R::PlayClick();
  auto* bus = EventManager::Instance();
  if (bus) bus->DispatchEvent(Events::ResetTowerLevel);
  const ShortcutRule& rule = kShortcuts[index];
  {
    Framework::DataSource::Ledger::Action away("defeat shortcut");
    Manager::GameLevelDataManager::Instance()->ResetGroupProgress();
    if (auto* quests = R::Quests()) {
      if (rule.enhance) quests->time_qianghua = true;
      if (rule.refine) quests->time_jinglina = true;
    }
  }
  // Sent last, after the flags are set. Index 2 sets time_qianghua and sends Go_Player, index 1
  // sets no flag and sends Go_ShenFa, index 0 sends Go_Player alone.
  if (bus) bus->DispatchEvent(rule.skills ? Events::Go_ShenFa : Events::Go_Player);
}

// The latch is taken only when the outcome arrives. If the player returns to the lobby in the
// meantime, OnPlayerReturn finds it taken and does nothing.
void GameFailedView::OnClickRevive() { RequestVideo([this] { OnPlayerReturn(); }); }

void GameFailedView::OnPlayerReturn() {
  if (!latch_.Take()) return;
  Logger::Info("得到复活奖励");
  if (auto* quests = R::Quests()) quests->AddWatchPlayTime();
  if (auto* bus = EventManager::Instance()) {
    // The battle is resumed before the lead's rebirth is announced.
    bus->DispatchEvent(Events::OnResumeGame);
    bus->DispatchEvent(Events::OnLeadRebirth);
  }
  // Only the screen closes here; LeaveBattle would also send OnExitGame and end the battle just
  // resumed.
  CloseSelf();
  R::StopSound("game", "gamelost");
  Framework::Manager::TipsManager::ShowSystemTips("您已成功复活，快去战斗吧！");
}

void GameFailedView::GameExit() {
  LeaveBattle();
  CloseHealthWarning();
  // Leaving within the 0.6 second delay would otherwise let the call build an effect for a screen
  // already left.
  if (effectCall_) CancelInvoke(effectCall_);
  effectCall_ = 0;
  if (auto* fx = _cgtxGO.get()) engine::Destroy(fx);
  _cgtxGO = nullptr;
  R::StopSound("game", "gamelost");
}

}  // namespace Game::Scripts::Game::UIViews
