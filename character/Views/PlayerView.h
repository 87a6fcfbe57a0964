#pragma once
// The character screen ("Main_PlayerView"): five tabs along its top (level-up, bag, enhance,
// refine, re-roll), each a view of its own loaded from its template at the first choice, faded
// in and then kept. The three equipment tabs are grey while locked and need a worn item; two of
// them carry a red dot when a worn slot can be improved. The tab it opens on is the one the
// sender wrote into TipsManager::uiDefaultIndex.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

class PlayerView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::Main_PlayerView;
  static constexpr int kTabCount = 5;
  static constexpr const char* kNothingWornTip = "您的身上没有装备，请先穿戴";
  // The view names of the tabs, in tab order.
  static constexpr std::array<const char*, kTabCount> kTabViews{"PlayerUpgradeView", "PlayerEquiptView", "EquiptQianHuaView",
                                                                 "EquiptJingLianView", "EquiptXiLianView"};
  // Seconds a freshly loaded tab takes to fade in.
  static constexpr float kFadeSeconds = 1.0f;

  std::vector<engine::Ref<engine::Toggle>> m_toggleList;
  engine::Ref<engine::GameObject> m_parentTransform;
  engine::Ref<BaseView> m_currentShowView;  // a stand-in of the template, dropped at the first load
  engine::Ref<engine::Image> redTip_qh;
  engine::Ref<engine::Image> redTip_jl;
  engine::Ref<engine::Component> m_scrollRectbase;

  int m_currentID = -1;
  std::vector<engine::Ref<BaseView>> m_uiBaseList;
  std::vector<std::string> m_goNameList;
  std::vector<engine::Ref<engine::Text>> m_txtList;

  // Whether a tab may be chosen now; a refusal leaves its text in `tip`.
  static bool IsTabUnlocked(int tab, std::string* tip = nullptr);

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void SetScrollRecBase(engine::Component* scroll) override;

  void OnClickToggle(bool isOn);
  void UpQhAndJlUse();
  // Index of the first toggle that is on; 0 when none is.
  int GetIsOnIndex() const;

  // The tab whose view is loading now; -1 when none is.
  int loadingTab() const { return loadingTab_; }
  BaseView* TabView(int tab) const;

  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  void Prepare();
  // Accepts or refuses the choice of a tab; `fromTap` plays the click sound.
  void Choose(int tab, bool fromTap);
  void GreyLockedTabs();
  void ColourLabel(int tab, bool chosen);
  engine::Routine ShowView(int id);

  int loadingTab_ = -1;
  engine::RoutineHandle _loadRoutine;
  std::vector<engine::UiConnection> toggleConnections_;
  bool listening_ = false;
};
