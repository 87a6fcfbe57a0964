#pragma once
// The battle's floating life bars and damage numbers, pooled in the HUD layer. Both managers are
// initialised when a battle's assets are loaded and deinitialised at its exit; between battles
// their pools hold nothing.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/Common/SingletonManager.h"
#include "framework/Pool/SceneObjectPool.h"

namespace Game::Scripts::Game::EventArgs {
class LiveSliderChangedValueEventArgs;
class WizardHurtEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game::UIViews::HpBar {
class UIHpBarView;
}
namespace Game::Scripts::Game::UIViews::HurtText {
class UIHurtTextView;
}

namespace Game::Scripts::Game::Manager {

class GameSceneHPDataManager final : public Framework::Common::SingletonManager<GameSceneHPDataManager> {
 public:
  GameSceneHPDataManager() { instanceList.reserve(20); }
  void Init();
  // A bar for an actor or the guarded point, kept for its life; null without a template.
  UIViews::HpBar::UIHpBarView* GetHpBar();
  // Builds bars ahead until `bars` wait in the pool.
  void Reserve(size_t bars);
  void Deinit();
  void OnActionComplete(UIViews::HpBar::UIHpBarView* view);
  void OnLeadLiveSliderChangedValue(const EventArgs::LiveSliderChangedValueEventArgs& e);
  size_t InstanceCount() const { return instanceList.size(); }
  Framework::Pool::SceneObjectPool* Pool() const { return hpbarPool.get(); }

 private:
  std::unique_ptr<Framework::Pool::SceneObjectPool> hpbarPool;
  engine::Ref<engine::GameObject> parent2DGo;
  std::vector<engine::Ref<engine::GameObject>> instanceList;
  // Where each handed-out object stands in instanceList: a scan per bar handed out grows with
  // the square of the crowd.
  std::unordered_map<const engine::GameObject*, size_t> instanceIndex_;
  bool listening_ = false;
};

class GameSceneHurtDataManager final : public Framework::Common::SingletonManager<GameSceneHurtDataManager> {
 public:
  GameSceneHurtDataManager() { instanceList.reserve(20); }
  void Init();
  // Builds numbers ahead until `numbers` wait in the pool (once the template has loaded, when it
  // has not yet).
  void Reserve(size_t numbers);
  void Deinit();
  void OnActionComplete(UIViews::HurtText::UIHurtTextView* view);
  void OnWizardHurt(const EventArgs::WizardHurtEventArgs& e);
  size_t InstanceCount() const { return instanceList.size(); }
  Framework::Pool::SceneObjectPool* Pool() const { return hurtPool.get(); }
  bool HasTemplate() const { return hasTemplate_; }

 private:
  std::unique_ptr<Framework::Pool::SceneObjectPool> hurtPool;
  engine::Ref<engine::GameObject> parent2DGo;
  std::vector<engine::Ref<engine::GameObject>> instanceList;
  std::unordered_map<const engine::GameObject*, size_t> instanceIndex_;  // as the life bars'
  bool listening_ = false;
  bool hasTemplate_ = false;
  bool reportedNoView_ = false;
  size_t reserved_ = 0;  // numbers to build ahead once the template is in
  std::shared_ptr<int> session_;  // a load finishing after Deinit belongs to no battle
};

}  // namespace Game::Scripts::Game::Manager
