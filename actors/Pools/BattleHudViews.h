#pragma once
// The floating life bar and damage number shown over the fighters in the HUD layer.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class FieldTable;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scripts::Game::EventArgs {
class WizardHurtEventArgs;
}

namespace Game::Scripts::Game::UIViews::HpBar {

class UIHpBarView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lead;
  engine::Ref<engine::GameObject> Enemy;
  engine::Ref<engine::Image> LeadBarWhiteImage;
  engine::Ref<engine::Image> LeadBarImage;
  engine::Ref<engine::Image> EnemyBarWhiteImage;
  engine::Ref<engine::Image> EnemyBarImage;
  engine::Ref<engine::Text> Hp_Text;

  static const engine::FieldTable& Schema();
  void Awake() override;
  void OnDisable() override;

  // The bar on an object whose template carries no view (templates hold no fighter-side
  // components): made here and tied to the parts by their names in the shipped layout.
  static UIHpBarView* On(engine::GameObject* bar);

  void Reset();
  void SetPosition(engine::Vector2 position);
  void SetType(bool isLead);
  void UpdateValue(int value, int maxValue);
  engine::RectTransform* ThisRT() const { return _thisRT; }

  // The manager that handed the bar out and keeps it, or null: a bar's owner is told by this
  // mark, not by a search of the bars handed out, as every enemy reports its life each frame.
  const void* keeper = nullptr;

 private:
  engine::RectTransform* _thisRT = nullptr;
};

}  // namespace Game::Scripts::Game::UIViews::HpBar

namespace Game::Scripts::Game::UIViews::HurtText {

class UIHurtTextView : public engine::Component {
 public:
  static constexpr float kFlyTime = 0.5f;

  engine::Ref<engine::Text> mBaiText;    // white
  engine::Ref<engine::Text> mHuangText;  // yellow
  engine::Ref<engine::Text> mLanText;    // blue
  engine::Ref<engine::Text> mZiText;     // purple
  engine::Ref<engine::Text> mLvText;     // green
  engine::Ref<engine::Text> mHongText;   // red
  std::function<void(UIHurtTextView*)> OnActionComplete;

  static const engine::FieldTable& Schema();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Reset();
  void SetPosition(engine::Vector2 position);
  void UpdateByHurt(const EventArgs::WizardHurtEventArgs& eventArgs);
  // Stops the flight and the shrink without their completion.
  void KillMotion();
  engine::RectTransform* ThisRT() const { return _thisRT; }
  // The text the last hit wrote, null for a kind that shows none.
  engine::Text* ShownText() const { return _shown; }

 private:
  void HideTexts();
  void StartMotion(bool isLeft);
  engine::RectTransform* _thisRT = nullptr;
  engine::Text* _shown = nullptr;
  engine::Vector3 _startPosition{0.0f};
  engine::Tween _path;
  std::vector<engine::Vector3> _points;  // the flight's waypoints, kept for their capacity
  engine::Tween _scale;
};

}  // namespace Game::Scripts::Game::UIViews::HurtText
