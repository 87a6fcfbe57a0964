#pragma once
// The lobby's bottom tab bar: five pages on the Content layer (skills, character, chapters,
// dungeons, chests), locked tabs greyed until earned (a press shows the lock text and the bar
// stays where it was), a sliding indicator under the selected tab, a return bar while a page
// opened over a tab shows (decomposition, a dungeon), routing events from elsewhere in the lobby
// and the tutorial hand at fixed steps.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/BaseView.h"
#include "screens/Events/JiangHuLineEventArgs.h"

class MainBottomView : public BaseView {
 public:
  // The view manager keeps this bar and declares its key.
  static constexpr Framework::Manager::ViewKey Key = Framework::Manager::UIManager::kMainBottomView;

  static constexpr int kTabCount = 5;
  static constexpr int kWarTab = 2;
  static constexpr float kTravel = 814.0f;

  std::vector<engine::Ref<engine::Toggle>> m_toggleList;
  engine::Ref<engine::Image> m_moveIcon;
  std::vector<std::string> m_moveSprite;  // left end, middle, right end
  engine::Ref<engine::Button> m_returnBtn;
  engine::Ref<engine::GameObject> m_returnObj;
  std::vector<engine::Ref<engine::GameObject>> m_TransformList;
  std::vector<engine::Ref<engine::Text>> m_txtList;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickToggle(bool isOn);
  void OnValueChanged(float vx);
  void SetBgVisible(bool isShow);
  void OnClickReturn();
  void OnOpenFenjieView();
  void OnOpenShenFaView();
  void OnOpenPlayerView();
  void OnOpenJiangHuView() { SwitchOn(3); }
  void OnOpenBaoXiangView() { SwitchOn(4); }
  void OnShowJianHu(const Game::Scripts::Game::UIViews::JiangHuLineEventArgs&) { SetBgVisible(true); }
  void OnClickReturn2();
  void UpJhAndBxUse() { GreyLockedTabs(); }
  void YinDao();
  void EndDragItem(int id);
  void OnSetPageDelayCall();
  int GetIsOnIndex() const;

  int currentId() const { return m_currentID; }
  float scrollpercentx() const { return scrollpercentx_; }
  bool returnBarShown() const { return returnShown_; }
  // The page view of a tab.
  static const Framework::Manager::ViewKey& PageOf(int tab);
  // Whether a tab is open now; a closed tab's lock text goes to `tip`.
  static bool IsTabOpen(int tab, std::string* tip = nullptr);

  static const engine::FieldTable& Schema();

 private:
  void GreyLockedTabs();
  void SwitchOn(int tab);
  void ShowPage(int tab);
  void ClosePage(int tab);
  void HideDot(int tab);
  engine::Toggle* ToggleAt(int tab) const;

  int m_currentID = kWarTab;
  std::vector<std::string> m_goNameList;
  bool m_isAddEvent = false;
  std::array<float, kTabCount> _scrollxs{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  float scrollpercentx_ = 0;
  engine::Vector3 vct_yindao{200, -20, 0};
  bool _isSclectOpen = false;
  bool returnShown_ = false;
  bool shown_ = false;
  std::vector<engine::UiConnection> toggleConnections_;
  engine::UiConnection returnConnection_;
};
