#pragma once
// The broker through which views show short messages and confirmations and hand data to one
// another: floating system tips, the item tip view for any item cell, the model of the shared
// confirm dialog "CommonHintView" with the handlers of the battle flow's dialogs, and the records
// one view prepares for the next.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/Common/SingletonManager.h"
#include "framework/IInterface/IAwardTally.h"
#include "framework/IInterface/IItemTips.h"
#include "framework/Manager/TipsItemArgs.h"
#include "framework/Manager/ViewKey.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine
namespace Game::Scripts::Entity {
class SkillEarnings;
}  // namespace Game::Scripts::Entity

namespace Framework::Manager {

// The model of the confirm dialog. Made with a cancel action it shows both buttons; made without
// one it hides its cancel button.
class HintInfo {
 public:
  HintInfo() = default;
  HintInfo(std::string info, std::function<void()> confirm, std::function<void()> cancel)
      : sInfo(std::move(info)), confirmAction(std::move(confirm)), cancelAction(std::move(cancel)) {}
  HintInfo(std::string info, std::function<void()> confirm)
      : sInfo(std::move(info)), isShowCanconel(false), confirmAction(std::move(confirm)) {}

  std::string sTitle = "提示";
  std::string sInfo;
  bool isShowConfirm = true;
  bool isShowCanconel = true;
  std::function<void()> confirmAction;
  std::function<void()> cancelAction;
};

// The handlers of the battle flow's dialogs. They credit rewards, restore the lead and start or
// leave battles, which the framework cannot see: the library that can installs them per engine.
struct TipsDialogActions {
  std::function<void()> confirmExit;  // the pause view's "leave the battle"
  std::function<void()> cancelExit;   // the pause view's "go on"
  std::function<void()> warConfirm;   // "continue the unfinished battle"
  std::function<void()> warCancel;    // "leave it"
  static TipsDialogActions& Of(engine::Engine& engine);
};

class TipsManager final : public Common::SingletonManager<TipsManager> {
 public:
  // The tab the character screen opens on.
  enum UIIndex : int { UpgradeIndex = 0, EquiptIndex = 1, QiangHuaIndex = 2, JingLianIndex = 3, PropertyIndex = 4 };

  // The item tip view, which the broker opens on the first item tip.
  static constexpr ViewKey kItemTipsView{"EquiptTips", "main", UIRootLayer::Load};

  // Registers "ShowItemTips" -> OnShowItemTips and "HideTips" -> OnHideTips; once, at start-up.
  void AddEvent();
  // A floating system tip: dispatches "Lobby_SystemTips" with SysTipsData("0", "4", text).
  static void ShowSystemTips(const std::string& text);

  // The item tip: shown at once when the tip view exists, else the view is requested and the
  // payload waits for it. A payload without an item is dropped with an info line.
  void OnShowItemTips(const TipsItemArgs& info);
  // The view manager hands over the tip view it created (a component implementing IItemTips);
  // a waiting payload is shown then.
  void SetEquiptTips(engine::Component* view);
  void OnHideTips();
  IInterface::IItemTips* equiptTips() const;

  // Stores the model and opens the confirm dialog "CommonHintView".
  void ShowHint(std::shared_ptr<HintInfo> hint);

  // The battle flow's dialog handlers (TipsDialogActions); one that was never installed is logged.
  static void ConfirmDelayCall();
  static void CancelDelayCall();
  static void WarConfirmDelayCall();
  static void WarCancelDelayCall();

  // The tab the character screen opens on (UIIndex).
  int uiDefaultIndex = UpgradeIndex;
  // The item tip view, once created.
  engine::Ref<engine::Component> m_equiptTips;
  // What the next "CommonHintView" shows; its opener stores it first.
  std::shared_ptr<HintInfo> mHintInfo;
  // An item tip waiting for the tip view to be created.
  std::shared_ptr<const TipsItemArgs> m_showTipsItem;
  // The rewards of the battle the player is leaving; consumed by the exit confirmation that
  // credits them, so a later confirmation cannot credit them again.
  std::shared_ptr<IInterface::IAwardTally> dropItemInfo;

  // The pending reward hand-over record (the player data's SkillEarnings): a paying screen stores
  // a fresh one before it shows the reward pop-up, which with the currency fly-in reads it. The
  // broker only keeps it. Nobody clears it; the next payer replaces it. Stored, the record waits to
  // be credited, unless `credited`: its payer has credited it already, in the same save as what
  // marks it paid, so the fly-in only shows it.
  void SetSkillEarnings(std::shared_ptr<Game::Scripts::Entity::SkillEarnings> record, bool credited = false);
  // The record for showing (the pop-up writes its list sums back into it); null when none.
  Game::Scripts::Entity::SkillEarnings* skillEarnings() const { return mSkillEarnings.get(); }
  bool skillEarningsCredited() const { return skillEarningsCredited_; }
  // The record when it still waits to be credited (null otherwise); marked credited from here on,
  // so a record shown twice is credited once.
  std::shared_ptr<Game::Scripts::Entity::SkillEarnings> TakeSkillEarningsForCredit();

 private:
  std::shared_ptr<Game::Scripts::Entity::SkillEarnings> mSkillEarnings;
  bool skillEarningsCredited_ = false;
};

}  // namespace Framework::Manager
