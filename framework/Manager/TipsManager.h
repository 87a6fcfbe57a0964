#pragma once
// The broker through which views show short messages to the player.
#include <functional>
#include <memory>
#include <string>

#include "framework/Common/SingletonManager.h"

namespace Framework::Manager {

// The model of the confirm dialog "CommonHintView": title "提示", the text and the actions. Made
// without a cancel action it hides its cancel button.
class HintInfo {
 public:
  HintInfo(std::string text, std::function<void()> confirm) : text(std::move(text)), confirm(std::move(confirm)) {}
  HintInfo(std::string text, std::function<void()> confirm, std::function<void()> cancel)
      : text(std::move(text)), confirm(std::move(confirm)), cancel(std::move(cancel)), showCancel(true) {}
  std::string title = "提示";
  std::string text;
  std::function<void()> confirm;
  std::function<void()> cancel;
  bool showCancel = false;
};

class TipsManager final : public Common::SingletonManager<TipsManager> {
 public:
  // Registers the broker's own bus listeners (the item tips join them later); once, at start-up.
  void AddEvent();
  // A floating system tip: dispatches "Lobby_SystemTips" with SysTipsData("0", "4", text).
  static void ShowSystemTips(const std::string& text);

  // What the next "CommonHintView" shows; its opener stores it first.
  std::shared_ptr<HintInfo> mHintInfo;
  // The tab the character screen opens on (0 level-up, 1 bag, 2 enhance, 3 refine, 4 re-roll).
  int uiDefaultIndex = 0;
};

}  // namespace Framework::Manager
