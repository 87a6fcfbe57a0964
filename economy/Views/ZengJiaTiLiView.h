#pragma once
// The stamina pop-up ("ZengJiaTiLiView"): 30 stamina for each rewarded video, at most ten videos
// a day, and on the day's fifth video quest 100's bonus and a golden key. A video's outcome
// counts it, credits the stamina (past the cap) and the bonus and counts the watched video in one
// player action; the reward pop-up then shows the credited record.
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

class ZengJiaTiLiView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::ZengJiaTiLiView;
  static constexpr int kBonusQuest = 100;

  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_playBtn;
  engine::Ref<engine::Text> m_getGifTxt;  // the fifth video's bonus count
  engine::Ref<engine::Image> m_iconImg;   // the fifth video's bonus icon
  engine::Ref<engine::Image> m_sliderImg; // the way to the fifth video
  engine::Ref<engine::Text> m_LeaveTimeTxt;
  engine::Ref<engine::Text> m_awardTxt;

  ZengJiaTiLiView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickPlay();
  void OnClickClose();
  // The video's outcome: a watched video, or one that failed to load or play, grants alike.
  void OnPlayerReturn();

  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }
  // The record the last grant handed to the reward pop-up.
  const Game::Scripts::Entity::SkillEarnings& granted() const { return granted_; }

  static constexpr int kMaxTime = 10;   // videos a day
  static constexpr int kMaxAward = 30;  // stamina a video

  static const engine::FieldTable& Schema();

 private:
  void PlayReturn();

  bool shown_ = false;
  Game::Scripts::Economy::DailyVideoPanel panel_;
  engine::UiConnection close_, play_;
  Game::Scripts::Entity::SkillEarnings granted_;
  Framework::Manager::RewardedVideoRequest video_;
};
