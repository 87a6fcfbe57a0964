#pragma once
// The low-life warning ("HealthWarning", Game layer): a full-screen red vignette that pulses,
// once every two seconds while the lead's life is at most a tenth, twice as fast at a twentieth.
// It closes itself when the lead dies or revives, and listens only while shown, once however often
// it is shown.
#include <string>

#include "battle/EventArgs/BattleEventArgs.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/CommonHintView.h"

namespace Game::Scripts::Game::UIViews::HealthWarning {

class HealthWarningView : public BaseView {
 public:
  // Closed by the confirm dialog too, which declares the key.
  static constexpr Framework::Manager::ViewKey Key = CommonHintView::kHealthWarningView;
  static constexpr float kLowRatio = 0.1f;
  static constexpr float kVeryLowRatio = 0.05f;
  static constexpr float kLowSpeed = 1.0f;
  static constexpr float kVeryLowSpeed = 0.5f;

  engine::Ref<engine::Image> bg;  // the full-screen vignette
  std::string xue1;               // sprite for low life
  std::string xue2;               // sprite for very low life
  std::string touming;            // sprite, not used
  float speed = kLowSpeed;        // seconds per half pulse

  void Init() override;
  // The pulse stops while the warning is hidden; the next showing starts it again.
  void Hide() override;
  bool IsShow() override { return shown_; }
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  // One pulse: fade out to transparent black, back in to white, again.
  void NotBloodTime();
  void ShowNotBlood(const EventArgs::HpWarningEventArgs& args);
  void OnLeadDead(const std::string& leadId);
  void OnLeadRebirth();

  bool pulsing() const { return pulse_.IsActive(); }

  static const engine::FieldTable& Schema();

 private:
  void FadeIn();
  void Close();

  bool shown_ = false;
  bool listening_ = false;  // its three listeners are on the bus, once
  engine::Tween pulse_;
};

}  // namespace Game::Scripts::Game::UIViews::HealthWarning
