#pragma once
// The qi-gathering pop-up ("TiaoXiView"): four qi tracks, one per idle-income slot, filled with qi
// pills (item 1008) and broken through for free or by a rewarded video. Each level shortens its
// slot's production interval; closing the pop-up makes the idle timer take the new intervals and
// the skill page redraw. Every use of pills and every breakthrough is one player action.
#include <string>
#include <vector>

#include "data/Entity/TiaoXiInfo.h"
#include "economy/EventArgs/TiaoXiEventArgs.h"
#include "economy/Views/TiaoXiItem.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

class TiaoXiView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::TiaoXiView;
  static constexpr int kPill = 1008;
  static constexpr const char* kFirstUseKey = "yindao_juqi";

  std::vector<engine::Ref<TiaoXiItem>> m_itemList;
  engine::Ref<engine::Button> m_upgradeBtn;  // use pills
  engine::Ref<engine::Button> m_topuBtn;     // breakthrough by video
  engine::Ref<engine::Button> m_tpBtn;       // free breakthrough
  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Image> m_percentImg;
  engine::Ref<engine::Image> m_ballImg;
  engine::Ref<engine::Text> m_ballName;
  engine::Ref<engine::Text> m_percentTxt;
  engine::Ref<engine::Text> m_infoTxt;
  engine::Ref<engine::Text> m_haveTxt;
  engine::Ref<engine::Text> m_upgradeTxt;
  engine::Ref<engine::GameObject> m_btnGo;
  engine::Ref<engine::GameObject> m_maxlevelGo;
  engine::Ref<engine::GameObject> tips;
  engine::Ref<engine::Text> tips_txt;

  TiaoXiView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnSelectItem(const Game::Scripts::Economy::TiaoXiEventArgs& args);
  // Shows track `index` and makes it the selected one.
  void UpdateInfo(int index);
  void OnClickUpgrade();
  void OnClickTopu();
  void OnClickTp();
  void OnClickClose();
  // Experience by video: the row's adExp for the selected track and the row's cooldown. No control
  // of the template asks for it.
  void OnClickPlayExp();

  // Pills one tap uses: enough to fill the level (rounded down), at least one, at most those held.
  // 0 when `per` (experience per pill) is not above 0.
  static int PillsToUse(int have, int missing, int per);

  int selected() const { return _track; }
  const Framework::Manager::RewardedVideoRequest& breakthroughVideo() const { return tupoVideo_; }
  engine::GameObject* effect() const { return _effectTx.get(); }

  static const engine::FieldTable& Schema();

 private:
  Game::Scripts::Entity::TiaoXiInfo* Track(int index) const;
  void PlayTuPoReturn(int index);
  void PlayEffect();

  bool shown_ = false;
  int _track = 0;
  bool looked_ = false;
  engine::Image* _btnImg = nullptr;
  engine::Image* _iconImg = nullptr;
  engine::Text* _btnTxt = nullptr;
  engine::Ref<engine::GameObject> _effectTx;
  std::vector<engine::UiConnection> clicks_;
  Framework::Manager::RewardedVideoRequest tupoVideo_;
  Framework::Manager::RewardedVideoRequest expVideo_;
};
