#include "battle/Views/SkillCooldownFeed.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::UIViews {

SkillCooldownFeed& SkillCooldownFeed::Of(engine::Engine& engine) { return engine.GetOrAdd<SkillCooldownFeed>(); }

Entity::WizardEntity* SkillCooldownFeed::LeadUnit() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? &player->wizardEntity : nullptr;
}

void SkillCooldownFeed::Forward::operator()(float cdNow, float cdTotal, Entity::WizardSkillEntity& skill) const {
  if (auto* self = static_cast<SkillCooldownFeed*>(feed.Target())) self->Deliver(cdNow, cdTotal, skill);
}

int SkillCooldownFeed::Join(Listener listener) {
  const int token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  Attach();
  return token;
}

void SkillCooldownFeed::Leave(int token) {
  std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  if (!listeners_.empty()) return;
  if (auto* unit = LeadUnit(); unit && unit->OnCdUpdaterFormSkill.target<Forward>()) {
    unit->OnCdUpdaterFormSkill = std::move(previous_);
  }
  previous_ = nullptr;
}

void SkillCooldownFeed::Attach() {
  if (listeners_.empty()) return;
  auto* unit = LeadUnit();
  if (!unit) return;
  if (const auto* mine = unit->OnCdUpdaterFormSkill.target<Forward>(); mine && mine->feed == Watch()) return;
  previous_ = std::move(unit->OnCdUpdaterFormSkill);
  unit->OnCdUpdaterFormSkill = Forward{Watch()};
}

void SkillCooldownFeed::Deliver(float cdNow, float cdTotal, Entity::WizardSkillEntity& skill) {
  if (previous_) previous_(cdNow, cdTotal, skill);
  // A listener may leave while it is told; walk a copy.
  const auto listeners = listeners_;
  for (const auto& [token, listener] : listeners)
    if (listener) listener(cdNow, cdTotal, skill);
}

}  // namespace Game::Scripts::Game::UIViews
