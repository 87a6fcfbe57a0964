#pragma once
// The currency fly-in ("MoveEffect"): credits the handed-over reward record the moment it is
// shown (once: a second showing of the same record credits nothing), flies the currency icons to
// the top bar's counters, asks the lobby to refresh its figures after 1 s and closes itself 0.8 s
// later.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace Game::Scripts::Entity {
class SkillEarnings;
}  // namespace Game::Scripts::Entity

class MoveEffect : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"MoveEffect", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr float kWaitForSeconds = 1.0f;
  static constexpr float kWaitFor = 0.8f;
  static constexpr float kFlight = 0.8f;

  // The counters the icons fly to.
  engine::Ref<engine::GameObject> m_magic;
  engine::Ref<engine::GameObject> m_jade;
  engine::Ref<engine::GameObject> m_power;
  // The hidden icon of each currency that flying icons are made from, and their parents.
  engine::Ref<engine::GameObject> m_magicIcon;
  engine::Ref<engine::GameObject> m_jadeIcon;
  engine::Ref<engine::GameObject> m_powerIcon;
  engine::Ref<engine::GameObject> m_magicPoolTransform;
  engine::Ref<engine::GameObject> m_jadePoolTransform;
  engine::Ref<engine::GameObject> m_powerPoolTransform;

  // The four start points of the waves, world positions around the screen centre.
  std::array<engine::Vector3, 4> path1{engine::Vector3(0.5f, 0.5f, 0.0f), engine::Vector3(0.5f, -0.5f, 0.0f),
                                       engine::Vector3(-0.5f, 0.5f, 0.0f), engine::Vector3(-0.5f, -0.5f, 0.0f)};

  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void Update() override;
  // One icon has landed: back to its pool.
  void ReturnObject(engine::GameObject* icon, int wave);

  // Icons in flight and icons landed since the last show.
  int flying() const { return flying_; }
  int landed() const { return landed_; }
  bool running() const { return step_ > 0; }

  static const engine::FieldTable& Schema();

 private:
  void StartRun(const Game::Scripts::Entity::SkillEarnings& shown);
  static void Credit(const Game::Scripts::Entity::SkillEarnings& record);
  engine::GameObject* TakeIcon(engine::GameObject* icon, engine::GameObject* parent);

  bool shown_ = false;
  int step_ = 0;  // 0 idle, 1 waiting to refresh, 2 waiting to close
  float wait_ = 0;
  int flying_ = 0;
  int landed_ = 0;
  uint64_t run_ = 0;  // the current run; flights of an earlier one land quietly
  std::vector<engine::Ref<engine::GameObject>> spare_;
};
