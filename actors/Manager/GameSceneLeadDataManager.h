#pragma once
// The lead in battle: spawned at the map's birth point with its controller, bound to the player's
// battle unit, driven every frame, and surrounded by a ring of twelve trace points that chasing
// enemies reserve so that they surround the lead instead of piling onto one spot.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {
class CsvWizard;
}
namespace Game::Scripts::Entity {
class WizardEntity;
}
namespace Game::Scripts::Game {
class BodyMask;
class WizardBase;
}  // namespace Game::Scripts::Game
namespace Game::Scripts::Game::Lead {
class LeadBaseController;
}

namespace Game::Scripts::Game::Manager {

class GameSceneLeadDataManager final : public Framework::Common::SingletonManager<GameSceneLeadDataManager> {
 public:
  using Completion = std::function<void(std::shared_ptr<void>)>;

  class TracePoint {
   public:
    bool IsUsed = false;
    engine::Ref<engine::GameObject> Go;
  };

  // Spawns the lead of CsvWizard `id`; calls onComplete(data) before it returns.
  void Load(int id, Completion onComplete, std::shared_ptr<void> data);
  void SetEntity(bool isRestoreHealth);
  void SetCamera();
  void GameStart();
  void GameResume();
  void GameStop();
  void Rebirth();
  void TickLead();
  void UnLoad();

  // Reserves the first free trace point in ring order; null when all twelve are taken.
  engine::GameObject* GetTracePoint();
  void UpdateUsedPoint(const engine::GameObject* node, bool isUsed);
  engine::GameObject* GetTarget() const;
  engine::GameObject* GetLead() const { return m_lead.get(); }
  WizardBase* GetWizardBase() const;
  BodyMask* GetWizardBodyMask() const;
  std::shared_ptr<Scripts::Entity::WizardEntity> GetWizardEntity() const;
  Lead::LeadBaseController* GetController() const { return _leadBaseController.get(); }
  // True when the lead's HitEffectMask point is at most `distance` from `position`.
  bool GetTargetDistance(const engine::Vector3& position, float distance) const;
  const std::vector<TracePoint>& Points() const { return _points; }

 private:
  Completion m_onComplete;
  std::shared_ptr<void> m_data;
  engine::Ref<engine::GameObject> m_lead;
  const Framework::DataConfig::CsvWizard* _configModel = nullptr;
  engine::Ref<Lead::LeadBaseController> _leadBaseController;
  std::vector<engine::AnimationClip> _animationClips;
  std::vector<TracePoint> _points;
};

}  // namespace Game::Scripts::Game::Manager
