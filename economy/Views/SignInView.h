#pragma once
// The daily sign-in ("SignInView"): seven days along a cycle, one claim a calendar day, plain or
// doubled after a rewarded video. Missed days do not break the cycle; it moves on only with a
// claim, and after the seventh day starts again. A claim, the day counted in "signIn", the
// claimed flag and the reward land in one action; the reward pop-up then only shows it.
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

namespace Game::Scripts::Economy {

class SignInView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = ::Game::Scripts::Game::UIViews::Keys::SignInView;
  static constexpr const char* kPurposeLabel = "签到双倍";
  static constexpr const char* kSignInKey = "signIn";
  static constexpr const char* kEffect = "fx_signIn";
  // The effect's inner frame, sized to day 7's wide cell.
  static constexpr const char* kEffectFrame = "Frame";
  static constexpr int kDays = 7;

  engine::Ref<engine::Button> closeSignInBtn;
  engine::Ref<engine::Button> LqRewardBtn;
  engine::Ref<engine::Button> DoubleRewardBtn;
  std::vector<engine::Ref<engine::Image>> signIn_img;
  std::vector<engine::Ref<engine::Text>> signIn_num;
  std::vector<engine::Ref<engine::GameObject>> zhezhao;

  SignInView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  // Days claimed in the cycle ("signIn"); a value outside 0 to 6 is logged and read as 0.
  static int ClaimedDays();
  void UpSignInInfo();
  // The claim of today's day at `rewardBS` times its count; false (with the day's tip) when no
  // claim is available.
  bool LqReward();
  void DoubleReward();
  void OnPlayerReturn();
  void CloseSignIn();

  const std::vector<Framework::DataConfig::CsvQuest>& list() const { return list_; }
  engine::GameObject* txs() const { return txs_.get(); }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  void PlaceEffect(int claimed);

  bool shown_ = false;
  int rewardBS = 1;
  std::vector<Framework::DataConfig::CsvQuest> list_;
  engine::Ref<engine::GameObject> txs_;
  Framework::Manager::RewardedVideoRequest video_;
  engine::UiConnection close_, claim_, double_;
};

}  // namespace Game::Scripts::Economy
