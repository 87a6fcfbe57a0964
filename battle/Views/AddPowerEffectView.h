#pragma once
// The power-up effect ("AddPowerEffect", Game layer): whenever the combat power rises, a particle
// burst, a banner and a number that counts up to the gain over 0.6 s; then the banner fades in
// 0.2 s, "Player_AddPower" asks the top bar to show the new power and the view closes itself.
// A rise during a celebration ends the earlier one at once (its "Player_AddPower" included) and
// starts again.
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class AddPowerEffectView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"AddPowerEffect", "main", Framework::Manager::UIRootLayer::Game};
  static constexpr const char* kEffectName = "fx_18_UI_zhandouli";
  static constexpr float kCountSeconds = 0.6f;
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kParticleSeconds = 0.5f;
  // A large gain counts only its last hundred.
  static constexpr int kCountSpan = 100;
  static constexpr float kEffectX = 100.0f, kEffectY = 380.0f;

  engine::Ref<engine::Text> m_powerTxt;  // the counting number
  engine::Ref<engine::Image> m_bg;       // the banner, faded out at the end
  engine::TweenSequence _sequence;
  engine::Color _color{0, 0, 0, 0};  // the banner's template colour, captured once
  bool _isShow = false;              // a celebration is running
  std::shared_ptr<engine::TemplateAsset> _defaultTx;
  engine::Ref<engine::GameObject> _cgtxGO;
  engine::Ref<engine::ParticleSystem> _system;
  const float _waitForSeconds = kParticleSeconds;

  void Init() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void UnSubscribeEvents() override { BaseView::UnSubscribeEvents(); }

  void ShowEffect();
  void IncreaseAnim(int startValue, int targetValue);

  bool stopPending() const { return static_cast<bool>(stopRoutine_); }

  static const engine::FieldTable& Schema();

 private:
  engine::Routine StopEffect();
  void SendAddPower();

  bool shown_ = false;
  engine::RoutineHandle stopRoutine_;
};
