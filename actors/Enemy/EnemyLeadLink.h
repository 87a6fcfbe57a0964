#pragma once
// What an enemy needs of the lead: its node, its controller, its attachment points, its battle
// unit and the ring of trace points around it. The battle's lead manager answers; a tool or a
// test that stands in a lead of its own installs its link on the engine instead.
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {
class Engine;
}
namespace Game::Scripts::Entity {
class WizardEntity;
}
namespace Game::Scripts::Game {
class BodyMask;
class WizardBase;
}  // namespace Game::Scripts::Game

namespace Game::Scripts::Game::Enemy {

class EnemyLeadLink {
 public:
  virtual ~EnemyLeadLink() = default;
  // The lead's scene node; null before the lead is loaded.
  virtual engine::GameObject* Node() const;
  virtual WizardBase* Controller() const;
  virtual BodyMask* Mask() const;
  virtual std::shared_ptr<Scripts::Entity::WizardEntity> Unit() const;
  // Reserves the first free point of the ring; null when every point is taken.
  virtual engine::GameObject* TakeTracePoint();
  virtual void FreeTracePoint(const engine::GameObject* point);

  // The lead is there and alive.
  bool IsLive() const;

  // The link of the current engine: the installed one, else the lead manager's.
  static EnemyLeadLink& Current();
  static EnemyLeadLink& Of(engine::Engine& engine);
};

}  // namespace Game::Scripts::Game::Enemy
