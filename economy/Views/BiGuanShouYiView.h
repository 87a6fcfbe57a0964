#pragma once
// The seclusion income pop-up ("BiGuanShouYiView"), opened by the skill page: each rewarded
// video, at most five a day, pays the idle cultivation and jade of two hours at the current
// rates, the fifth with quest 101's bonus. The day's count, the amounts and the watched video land
// in one player action at the outcome; the reward pop-up then shows the credited record.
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

class BiGuanShouYiView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::BiGuanShouYiView;
  static constexpr int kBonusQuest = 101;
  static constexpr int kMaxTime = 5;

  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_playBtn;
  engine::Ref<engine::Text> m_LeaveTimeTxt;
  engine::Ref<engine::Image> m_sliderImg;
  engine::Ref<engine::Image> m_iconImg;
  engine::Ref<engine::Text> m_getGifTxt;
  engine::Ref<engine::Text> m_xiuweiTxt;
  engine::Ref<engine::Text> m_linyuTxt;
  engine::Ref<engine::Text> m_showTime;

  BiGuanShouYiView();

  void Awake() override;
  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickPlay();
  void OnClickClose();
  // The video's outcome: a watched video, or one that failed to load or play, pays alike.
  void OnPlayerReturn();

  const Game::Scripts::Entity::SkillEarnings& quote() const { return m_earings; }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  void PlayReturn();

  bool shown_ = false;
  int _showTime = 1;  // the quote covers twice this many hours
  Game::Scripts::Entity::SkillEarnings m_earings;
  Game::Scripts::Economy::DailyVideoPanel panel_;
  Framework::Manager::RewardedVideoRequest video_;
};
