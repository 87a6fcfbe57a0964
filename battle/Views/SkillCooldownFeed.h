#pragma once
// The lead's cooldown ticks for any number of listeners. A battle unit has one cooldown callback
// (`OnCdUpdaterFormSkill`); the feed puts its own forwarder there, keeps whatever it replaced and
// calls that first, then every joined listener in joining order.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {
class Engine;
}
namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity

namespace Game::Scripts::Game::UIViews {

class SkillCooldownFeed : public engine::Lifetime {
 public:
  using Listener = std::function<void(float cdNow, float cdTotal, Entity::WizardSkillEntity& skill)>;

  static SkillCooldownFeed& Of(engine::Engine& engine);

  // Adds a listener and attaches the feed to the lead's unit; answers a token for Leave.
  int Join(Listener listener);
  // Drops the token's listener; the last one out gives the unit back its own callback.
  void Leave(int token);
  // Puts the forwarder back on the lead's unit when the unit was rebuilt or reassigned since
  // (a copied unit brings its own callback along). Cheap when nothing changed.
  void Attach();
  size_t ListenerCount() const;

 private:
  struct Forward {
    engine::WeakLife feed;
    void operator()(float cdNow, float cdTotal, Entity::WizardSkillEntity& skill) const;
  };
  static Entity::WizardEntity* LeadUnit();
  void Deliver(float cdNow, float cdTotal, Entity::WizardSkillEntity& skill);

  Listener previous_;
  std::vector<std::pair<int, Listener>> listeners_;
  std::vector<std::pair<int, Listener>> joining_;  // joined while the listeners were told
  int delivering_ = 0;
  int nextToken_ = 1;
};

}  // namespace Game::Scripts::Game::UIViews
