#pragma once
// The personal goal pop-up ("MyTargetView"): the current goal with its progress and reward,
// claimed plainly or doubled after a rewarded video. A claim removes the goal, so the next one
// becomes current, and lands with its reward in one action. Until the tutorial passes step 35
// there is no close button.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"
#include "screens/Views/ViewKeys.h"

namespace Game::Scripts::Economy {

class MyTargetView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = ::Game::Scripts::Game::UIViews::Keys::MyTargetView;
  static constexpr const char* kPurposeLabel = "我的目标双倍领取奖励";
  // The close button shows once the tutorial is past this step.
  static constexpr int kCloseAfterStep = 35;

  engine::Ref<engine::Text> targetName;
  engine::Ref<engine::Text> targetJinduTxt;
  engine::Ref<engine::Image> jindutiaoImg;
  engine::Ref<engine::Image> rewardPrent;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Text> rewardTxt;
  engine::Ref<engine::Button> doubleLQ;
  engine::Ref<engine::Image> doubleLQ_img;
  engine::Ref<engine::Button> lQ;
  engine::Ref<engine::Button> closeBtn;

  MyTargetView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void TargetInfo();
  // The claims; false (with the tip) for an unreached goal or a second press of one showing.
  bool LQ();
  void DoubleLQ();
  void OnPlayerReturn();
  void CloseView();

  int rewardNum = 0;
  std::string rewardName;
  int rewardId = 0;

  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  bool Reached() const;
  bool Claim(int multiplier, bool watched);

  bool shown_ = false;
  float fill_ = 0;
  Framework::Common::ConfirmLatch latch_;
  Framework::Manager::RewardedVideoRequest video_;
  engine::UiConnection double_, claim_, close_;
};

}  // namespace Game::Scripts::Economy
