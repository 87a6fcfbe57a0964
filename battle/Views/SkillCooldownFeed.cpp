#include "battle/Views/SkillCooldownFeed.h"

#include <algorithm>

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
  // While the listeners are told, the list must not move under the one being called.
  (delivering_ > 0 ? joining_ : listeners_).emplace_back(token, std::move(listener));
  Attach();
  return token;
}

void SkillCooldownFeed::Leave(int token) {
  const auto isToken = [token](const auto& l) { return l.first == token; };
  std::erase_if(joining_, isToken);
  if (delivering_ > 0) {
    // Left in place, emptied, and swept once the telling is over.
    for (auto& l : listeners_)
      if (l.first == token) l.second = nullptr;
    if (std::any_of(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.second != nullptr; }) ||
        !joining_.empty())
      return;
  } else {
    std::erase_if(listeners_, isToken);
    if (!listeners_.empty()) return;
  }
  if (auto* unit = LeadUnit(); unit && unit->OnCdUpdaterFormSkill.target<Forward>()) {
    unit->OnCdUpdaterFormSkill = std::move(previous_);
  }
  previous_ = nullptr;
}

size_t SkillCooldownFeed::ListenerCount() const {
  const auto live = std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.second != nullptr; });
  return static_cast<size_t>(live) + joining_.size();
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
  // Every tick of every skill comes here: no copy of the list. A listener may join or leave
  // while it is told (see Join and Leave); one that joins is told from the next tick on.
  ++delivering_;
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i)
    if (listeners_[i].second) listeners_[i].second(cdNow, cdTotal, skill);
  if (--delivering_ > 0) return;
  std::erase_if(listeners_, [](const auto& l) { return l.second == nullptr; });
  if (!joining_.empty()) {
    for (auto& l : joining_) listeners_.push_back(std::move(l));
    joining_.clear();
  }
}

}  // namespace Game::Scripts::Game::UIViews
