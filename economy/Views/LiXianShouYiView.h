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
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"

class LiXianShouYiView : public BaseView {
 public:
  static constexpr const char* kViewName = "LiXianShouYiView";
  // The purpose tag of this view's rewarded video.
  static constexpr const char* kPlacementTag = "LiXianShouYi_Double";

  engine::Ref<engine::Button> m_closeBtn;  // claim (and close)
  engine::Ref<engine::Button> m_playBtn;   // doubled claim by video
  engine::Ref<engine::Text> m_timeTxt;
  engine::Ref<engine::Text> m_xiuweiTxt;
  engine::Ref<engine::Text> m_linyuTxt;

  // The pending rewarded-video purpose tag; empty when none.
  std::string PlacementId;

  void Awake() override;
  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickClose();
  void OnClickPlay();
  void OnPlayerReturn(const Framework::Manager::AdvertisementEventArgs& outcome);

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
  uint64_t request_ = 0;
};
