#include "battle/Views/SkillCountDownIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Utilities::Logger;

namespace {

Entity::WizardEntity* LeadUnit() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? &player->wizardEntity : nullptr;
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

const engine::FieldTable& SkillCountDownIcon::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SkillCountDownIcon>()
                                              .Field("m_skillIconImg", &SkillCountDownIcon::m_skillIconImg)
                                              .Field("m_percentImg", &SkillCountDownIcon::m_percentImg)
                                              .Field("m_maskImg", &SkillCountDownIcon::m_maskImg)
                                              .Field("m_skillName", &SkillCountDownIcon::m_skillName)
                                              .Field("m_skillBtn", &SkillCountDownIcon::m_skillBtn);
  return table;
}

void SkillCountDownIcon::Start() {
  if (auto* btn = m_skillBtn.get()) click_ = btn->onClick.Connect([this] { AutoPlaySkill(); });
}

void SkillCountDownIcon::OnDestroy() {
  click_.Disconnect();
  // Only an existing relay: an engine going down makes no new service.
  if (auto* e = engine())
    if (auto* relay = e->Get<SkillCooldownRelay>()) relay->Leave(this);
}

void SkillCountDownIcon::ShowSkill(const Entity::SkillInfo& skillInfo, SkillRef skillEntity) {
  _skillInfo = skillInfo;
  if (auto* icon = m_skillIconImg.get()) icon->SetSprite("hand" + skillInfo.mSkillIconName);
  if (auto* txt = m_skillName.get()) txt->SetText("");
  if (auto* fill = m_percentImg.get()) fill->SetFillAmount(0.0f);
  SetShown(m_maskImg.get(), false);
  _skillEntity = std::move(skillEntity);
  _busy = false;
}

void SkillCountDownIcon::SubscribeEvents() {
  auto* unit = LeadUnit();
  if (!unit) {
    Logger::Error("SkillCountDownIcon: no lead unit to follow");
    return;
  }
  if (auto* e = engine()) SkillCooldownRelay::Of(*e).Join(*unit, this);
}

void SkillCountDownIcon::UnSubscribeEvents() {
  if (auto* e = engine())
    if (auto* relay = e->Get<SkillCooldownRelay>()) relay->Leave(this);
}

void SkillCountDownIcon::OnCdUpdaterFormSkill(float left, float total, const Entity::WizardSkillEntity& skill) {
  if (!_skillEntity || skill.nameSkill != _skillEntity->nameSkill) return;
  if (auto* fill = m_percentImg.get()) fill->SetFillAmount(total > 0 ? left / total : 0.0f);
  auto* txt = m_skillName.get();
  if (left <= 0) {
    if (txt) txt->SetText("");
    SetShown(m_maskImg.get(), false);
    return;
  }
  // "0" pattern: rounded half away from zero to a whole number.
  if (txt) txt->SetText(std::to_string(static_cast<long>(std::round(left + 1.0f))));
}

void SkillCountDownIcon::AutoPlaySkill() {
  const float cdNow = _skillEntity ? _skillEntity->cdNow : 0.0f;
  if (!_skillEntity || cdNow > 0 || _busy) {
    Logger::Info("技能使用中，请稍后 _busy=" + std::string(_busy ? "True" : "False") + " cdNow=" + std::to_string(cdNow));
    return;
  }
  if (ClickReturn) ClickReturn(_skillEntity);
  SetShown(m_maskImg.get(), true);
}

// ---- SkillCooldownRelay ----

SkillCooldownRelay::SkillCooldownRelay() : state_(std::make_shared<State>()) {}

SkillCooldownRelay& SkillCooldownRelay::Of(engine::Engine& engine) { return engine.GetOrAdd<SkillCooldownRelay>(); }

void SkillCooldownRelay::Join(Entity::WizardEntity& unit, SkillCountDownIcon* icon) {
  if (!icon) return;
  // The unit may have been rebuilt since (a fresh unit has no callback): install again.
  if (!unit.OnCdUpdaterFormSkill.target<Call>()) {
    state_->chained = std::move(unit.OnCdUpdaterFormSkill);
    unit.OnCdUpdaterFormSkill = Call{state_};
  }
  auto& icons = state_->icons;
  icons.erase(std::remove_if(icons.begin(), icons.end(), [](const auto& r) { return !r.get(); }), icons.end());
  if (std::none_of(icons.begin(), icons.end(), [icon](const auto& r) { return r.get() == icon; }))
    icons.emplace_back(icon);
}

void SkillCooldownRelay::Leave(SkillCountDownIcon* icon) {
  auto& icons = state_->icons;
  icons.erase(std::remove_if(icons.begin(), icons.end(), [icon](const auto& r) { return !r.get() || r.get() == icon; }),
              icons.end());
}

size_t SkillCooldownRelay::Joined() const {
  return static_cast<size_t>(std::count_if(state_->icons.begin(), state_->icons.end(), [](const auto& r) { return r.get(); }));
}

void SkillCooldownRelay::Call::operator()(float left, float total, Entity::WizardSkillEntity& skill) const {
  auto s = state.lock();
  if (!s) return;
  if (s->chained) s->chained(left, total, skill);
  // By index: a button may leave while it is told.
  for (size_t i = 0; i < s->icons.size(); ++i)
    if (auto* icon = s->icons[i].get()) icon->OnCdUpdaterFormSkill(left, total, skill);
}

}  // namespace Game::Scripts::Game::UIViews
