#pragma once
// The double-income pop-up ("DoubleShouYiView"), opened by the skill page: each rewarded video,
// at most five a day, adds one hour of double-income time (the idle output of each interval
// doubled, offline income with an extra share), which the view shows ticking down. Only the fifth
// video shows a reward pop-up: quest 102's bonus, credited with the video's count in one action.
#include <cstdint>
#include <string>

#include "data/Entity/SkillEarnings.h"
#include "economy/Views/DailyVideoPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

class DoubleShouYiView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::DoubleShouYiView;
  static constexpr int kBonusQuest = 102;
  static constexpr int kMaxTime = 5;

  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_playBtn;
  engine::Ref<engine::Text> m_LeaveTimeTxt;
  engine::Ref<engine::Image> m_sliderImg;
  engine::Ref<engine::Image> m_iconImg;
  engine::Ref<engine::Text> m_getGifTxt;
  engine::Ref<engine::Text> m_timeTxt;

  DoubleShouYiView();

  void Awake() override;
  void Init() override;
  void Update() override;
  void Show() override { shown_ = true; }
  // Deactivates the view's own object, which also stops the time text's refresh.
  void Hide() override;
  bool IsShow() override { return shown_; }

  void OnClickPlay();
  void OnClickClose();
  void OnPlayerReturn();

  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  void PlayReturn();

  bool shown_ = false;
  Game::Scripts::Economy::DailyVideoPanel panel_;
  Framework::Manager::RewardedVideoRequest video_;
};
