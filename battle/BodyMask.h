#pragma once
// The attachment points of an actor model, set on the root of every lead and enemy template and
// never written by code.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class FieldTable;
}

namespace Game::Scripts::Game {

class BodyMask : public engine::Component {
 public:
  static const engine::FieldTable& Schema();

  engine::Ref<engine::GameObject> Root;          // scaled by the unit's modelSize
  engine::Ref<engine::GameObject> AttackTarget;  // the lead's aim when no enemy is found
  engine::Ref<engine::GameObject> MoveTarget;
  engine::Ref<engine::GameObject> LeftWeapon;
  engine::Ref<engine::GameObject> RightWeapon;   // hidden on a talisman lead
  engine::Ref<engine::GameObject> LeftBullet;    // launch point of bullets and flying effects
  engine::Ref<engine::GameObject> RightBullet;
  engine::Ref<engine::GameObject> HitEffectMask;  // hit, buff and pickup effects; the lead's distances
  engine::Ref<engine::GameObject> Body;           // what bullets, warnings and goods aim at
  engine::Ref<engine::GameObject> EffectMask;
  engine::Ref<engine::GameObject> HPMask;      // anchor of the floating life bar
  engine::Ref<engine::GameObject> FootMask;    // ground effects; the bone an effect row calls "this"
  engine::Ref<engine::GameObject> HurtUIMask;  // anchor of the lead's damage numbers
  engine::Ref<engine::GameObject> AnimationMask;  // holds the animated model and its bones
};

}  // namespace Game::Scripts::Game
