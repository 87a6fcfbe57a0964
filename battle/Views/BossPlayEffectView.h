#pragma once
// The boss banner ("BossPlayEffect", Game layer): a warning sound, the banner's particle effect
// and an image that flashes once every 0.9 s, for two seconds after each showing.
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace Game::Scripts::Game::UIViews::BossPlayEffect {

class BossPlayEffectView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"BossPlayEffect", "game", Framework::Manager::UIRootLayer::Game};
  static constexpr const char* kEffectName = "fx_14_UI_bosslaixi";
  static constexpr const char* kSoundName = "bosswarning";
  static constexpr float kShowSeconds = 2.0f;
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr float kHoldSeconds = 0.1f;

  engine::Ref<engine::GameObject> m_effectGo;  // where the effect is placed
  engine::Ref<engine::Image> _effectImg;       // the flashing image
  engine::Color _defaultColor;                 // the image's colour at creation
  engine::Color _effectColor;                  // the same, transparent
  std::shared_ptr<engine::TemplateAsset> _defaultTx;
  engine::Ref<engine::GameObject> _effectTx;
  engine::Ref<engine::ParticleSystem> _effectSystem;

  void Awake() override;
  void Init() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  // One flash, then the next.
  void PlayEffect();
  void CloseView();

  // The flash is running; a close is pending.
  bool flashing() const { return flash_.IsActive(); }
  bool closePending() const { return closeCall_ != 0; }

  static const engine::FieldTable& Schema();

 private:
  bool shown_ = false;
  engine::TweenSequence flash_;
  uint64_t closeCall_ = 0;
};

}  // namespace Game::Scripts::Game::UIViews::BossPlayEffect
