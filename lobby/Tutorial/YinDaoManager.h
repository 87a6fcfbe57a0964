#pragma once
// The lobby side of the tutorial: it resumes a step interrupted by a restart when the chapter
// screen starts, points at the personal goal card at the steps that wait for it, and moves the
// step on when the card is pressed. The step itself is PlayerEntity::YinDaoNum.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "framework/Common/MonoSingleton.h"

class YinDaoManager : public Framework::Common::MonoSingleton<YinDaoManager> {
 public:
  // Delays of the resumed hints.
  static constexpr float kCardHintDelay = 1.0f;
  static constexpr float kRefireDelay = 0.8f;

  engine::Vector3 vct_yindao{150.0f, -20.0f, 0.0f};  // the hand's offset from the card

  // The chapter screen's start: the card to point at, then the resumption of the stored step.
  void StartYinDao(engine::Button* mytargetBtn);
  void Init();
  // The "YinDao" listener: the card hint of the current step, once a card is known.
  void YinDao();
  // Shows the card hint of the current step; never changes the step.
  void SetYinDaoNum();
  // A press on the goal card: the steps that wait for it move on.
  void SetMyTargetYinDaoNum();
  void Time_DispatchEventYIndao();

  bool initialised() const { return _isInit; }

 protected:
  void OnDestroyed() override;

 private:
  enum class CardHint { A, B };
  void ShowCardHint(CardHint hint, float delay);

  bool _isInit = false;
  engine::Ref<engine::Button> _mytargetBtn;
};
