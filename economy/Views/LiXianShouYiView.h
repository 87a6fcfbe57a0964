#pragma once
// The offline income pop-up ("LiXianShouYiView"): quotes what the lead's skills earned while the
// game was closed (at most 8 hours) and pays it plain, or doubled after a rewarded video. A claim
// credits the amounts, takes the span off the double-income time and moves the offline stamp in
// one save, then hands the paid amounts to the reward pop-up to show.
#include <cstdint>
#include <string>

#include "data/Entity/SkillEntity.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"

class LiXianShouYiView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"LiXianShouYiView", "main", Framework::Manager::UIRootLayer::Load};
  // The purpose tag of this view's rewarded video: offline income, "离线收益".
  static constexpr const char* kPlacementTag = "b2e4d9c1a08f73";

  engine::Ref<engine::Button> m_closeBtn;  // claim (and close)
  engine::Ref<engine::Button> m_playBtn;   // doubled claim by video
  engine::Ref<engine::Text> m_timeTxt;
  engine::Ref<engine::Text> m_xiuweiTxt;
  engine::Ref<engine::Text> m_linyuTxt;

  void Awake() override;
  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickClose();
  void OnClickPlay();
  // The video's outcome: a watched video, or one that failed to load or play, pays doubled alike.
  void OnPlayerReturn();
  // The view's rewarded video; its PlacementId is the purpose tag while a video is pending.
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  // "HH:MM:SS" of a span, each part two digits.
  static std::string FormatSpan(int64_t ms);
  const Game::Scripts::Entity::SkillEntity::OfflineIncome& quote() const { return quote_; }

  static const engine::FieldTable& Schema();

 private:
  void Claim(bool doubled);
  void ShowEnterWar();

  bool shown_ = false;
  Game::Scripts::Entity::SkillEntity::OfflineIncome quote_;
  Framework::Common::ConfirmLatch latch_;
  Framework::Manager::RewardedVideoRequest video_{kPlacementTag};
};
