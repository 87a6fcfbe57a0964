/*
 * Holds what one view leaves for another and opens the view that will read it. An item tip goes
 * straight to the tip view when that exists; otherwise a clone waits in m_showTipsItem until
 * SetEquiptTips delivers the view. Hints and skill earnings are stored for their readers, and the
 * four dialog calls forward to handlers looked up on the current engine.
 */
#include "framework/Manager/TipsManager.h"

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/CommonHintView.h"

namespace Framework::Manager {

using Utilities::Logger;

TipsDialogActions& TipsDialogActions::Of(engine::Engine& engine) { return engine.GetOrAdd<TipsDialogActions>(); }

void TipsManager::AddEvent() {
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->AddListener(Events::ShowItemTips, this, &TipsManager::OnShowItemTips);
  bus->AddListener(Events::HideTips, this, &TipsManager::OnHideTips);
}

void TipsManager::ShowSystemTips(const std::string& text) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Events::Lobby_SystemTips, std::make_shared<SysTipsData>("0", "4", text));
}

// Casting a null pointer gives null, so callers need one test for both "no view" and "not a tip
// view".
IInterface::IItemTips* TipsManager::equiptTips() const { return dynamic_cast<IInterface::IItemTips*>(m_equiptTips.get()); }

void TipsManager::OnShowItemTips(const TipsItemArgs& info) {
  if (info.TipsItemId() <= 0) {
    Logger::Info("物品数据为空");
    return;
  }
  if (IInterface::IItemTips* view = equiptTips()) {
    // Drops any older waiting payload first, so it cannot reappear after this newer one.
    m_showTipsItem.reset();
    view->ShowTips(info);
    m_equiptTips->gameObject()->SetAsLastSibling();
    return;
  }
  // A second request while the view loads is dropped by the view manager; the latest payload is
  // the one shown when the view arrives.
  m_showTipsItem = info.Clone();
  ShowView(kItemTipsView);
}

void TipsManager::SetEquiptTips(engine::Component* view) {
  // A component of the wrong kind changes nothing: the stored view and the waiting payload both
  // stay.
  if (!dynamic_cast<IInterface::IItemTips*>(view)) {
    Logger::Error(std::string(kItemTipsView.name) + " carries no item tip view");
    return;
  }
  m_equiptTips = engine::Ref<engine::Component>(view);
  // Emptied before the view is called, so the payload is shown once.
  if (auto waiting = std::exchange(m_showTipsItem, nullptr)) equiptTips()->ShowTips(*waiting);
}

void TipsManager::OnHideTips() {
  if (IInterface::IItemTips* view = equiptTips()) view->OnHideTips();
}

void TipsManager::ShowHint(std::shared_ptr<HintInfo> hint) {
  mHintInfo = std::move(hint);
  ShowView(CommonHintView::Key);
}

// Record and flag are replaced together, so a fresh record never inherits the previous one's
// credited state.
void TipsManager::SetSkillEarnings(std::shared_ptr<Game::Scripts::Entity::SkillEarnings> record, bool credited) {
  mSkillEarnings = std::move(record);
  skillEarningsCredited_ = credited;
}

// After SetSkillEarnings(r), the first call returns r and the second null, while skillEarnings()
// still gives r for display. Stored with credited true, even the first call returns null.
std::shared_ptr<Game::Scripts::Entity::SkillEarnings> TipsManager::TakeSkillEarningsForCredit() {
  if (!mSkillEarnings || skillEarningsCredited_) return nullptr;
  skillEarningsCredited_ = true;
  return mSkillEarnings;
}

namespace {
// The member pointer selects which of the four handlers to run. Get is used rather than Of, so
// asking does not create an empty set; no engine, no set and an empty handler all end in the same
// log line.
void Run(std::function<void()> TipsDialogActions::*which, const char* name) {
  engine::Engine* eng = engine::Engine::Current();
  TipsDialogActions* actions = eng ? eng->Get<TipsDialogActions>() : nullptr;
  // Copied: the handler may replace the installed actions while it runs.
  std::function<void()> fn = actions ? actions->*which : nullptr;
  if (!fn) {
    Logger::Error(std::string("TipsManager::") + name + ": no handler installed");
    return;
  }
  fn();
}
}  // namespace

void TipsManager::ConfirmDelayCall() { Run(&TipsDialogActions::confirmExit, "ConfirmDelayCall"); }
void TipsManager::CancelDelayCall() { Run(&TipsDialogActions::cancelExit, "CancelDelayCall"); }
void TipsManager::WarConfirmDelayCall() { Run(&TipsDialogActions::warConfirm, "WarConfirmDelayCall"); }
void TipsManager::WarCancelDelayCall() { Run(&TipsDialogActions::warCancel, "WarCancelDelayCall"); }

}  // namespace Framework::Manager
