/*
 * Draws one manual-skill button and decides whether a press may cast. ShowSkill binds the slot and
 * the unit's skill, and SubscribeEvents joins the shared cooldown feed, whose ticks then drive the
 * fill, the seconds and the mask. A press goes through AutoPlaySkill to ClickReturn, and the owner
 * of that callback sets and clears the busy flag.
 */
#include "battle/Views/SkillCountDownIcon.h"

#include "data/Entity/WizardEntity.h"

#include <cmath>
#include <sstream>
#include <string>

#include "battle/Views/SkillCooldownFeed.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Utilities/Logger.h"

using Framework::Utilities::Logger;
using Game::Scripts::Game::UIViews::SkillCooldownFeed;

namespace {
// A missing icon manager counts as a missing icon, so callers need no null check of their own.
bool HasIcon(const std::string& name) {
  auto* icons = Framework::Manager::IconSourceManager::Existing();
  return icons && icons->GetIconSprite(name);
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
  if (auto* btn = m_skillBtn.get()) click_ = btn->onClick.AddListener(this, &SkillCountDownIcon::AutoPlaySkill);
}

void SkillCountDownIcon::OnDestroy() {
  // The feed's listener holds a bare pointer to this icon, so the icon has to leave the feed
  // before it is gone.
  click_.Disconnect();
  UnSubscribeEvents();
}

void SkillCountDownIcon::Update() {
  // The lead's unit is rebuilt whenever the player's strength changes; follow the new one.
  if (feedToken_) SkillCooldownFeed::Of(gameObject()->engine()).Attach();
}

void SkillCountDownIcon::ShowSkill(const Game::Scripts::Entity::SkillInfo& skillInfo, SkillRef skillEntity) {
  _skillInfo = skillInfo;
  if (auto* icon = m_skillIconImg.get()) {
    // For an icon name "fire" this tries "handfire" first, then "fire"; with neither, the button
    // keeps the sprite it had and a warning is logged.
    const std::string hand = "hand" + skillInfo.mSkillIconName;
    if (HasIcon(hand)) icon->SetSprite(hand);
    else if (HasIcon(skillInfo.mSkillIconName)) icon->SetSprite(skillInfo.mSkillIconName);
    else Logger::Warning("SkillCountDownIcon: no icon " + hand + " or " + skillInfo.mSkillIconName);
  }
  if (auto* t = m_skillName.get()) t->SetText("");
  if (auto* fill = m_percentImg.get()) fill->SetFillAmount(0);
  if (auto* mask = m_maskImg.get()) mask->gameObject()->SetActive(false);
  _skillEntity = std::move(skillEntity);
  _busy = false;
}

void SkillCountDownIcon::SubscribeEvents() {
  // A second Join would overwrite the token, and the first listener could then no longer be
  // removed.
  if (feedToken_) return;
  feedToken_ = SkillCooldownFeed::Of(gameObject()->engine())
                   .Join([this](float left, float total, Game::Scripts::Entity::WizardSkillEntity& skill) {
                     OnCdUpdaterFormSkill(left, total, skill);
                   });
}

void SkillCountDownIcon::UnSubscribeEvents() {
  if (!feedToken_) return;
  // Also reached from OnDestroy while the engine shuts down: never make the feed here.
  if (auto* feed = gameObject()->engine().Get<SkillCooldownFeed>()) feed->Leave(feedToken_);
  // Tokens start at 1, so 0 marks the icon as not joined: a repeated call returns early and Update
  // stops attaching the feed.
  feedToken_ = 0;
}

void SkillCountDownIcon::OnCdUpdaterFormSkill(float left, float total,
                                              const Game::Scripts::Entity::WizardSkillEntity& skill) {
  // The feed delivers ticks for all of the lead's skills. Matching by name rather than by pointer
  // still works when a rebuilt unit ticks with new skill objects.
  if (!_skillEntity || skill.nameSkill != _skillEntity->nameSkill) return;
  // The fill is the share of cooldown left: 3 of 12 seconds gives 0.25. A total of 0 gives an
  // empty fill instead of a division by zero.
  if (auto* fill = m_percentImg.get()) fill->SetFillAmount(total > 0 ? left / total : 0.0f);
  // One is added before rounding, so 2.4 seconds left reads 3, 2.6 reads 4, and 0.2 still reads 1.
  if (auto* t = m_skillName.get()) t->SetText(std::to_string(std::lround(left + 1.0f)));
  // The last tick clears the number just written and lifts the mask, which therefore outlasts the
  // cast and stays up until the cooldown has run out.
  if (left <= 0) {
    if (auto* t = m_skillName.get()) t->SetText("");
    if (auto* mask = m_maskImg.get()) mask->gameObject()->SetActive(false);
  }
}

void SkillCountDownIcon::AutoPlaySkill() {
  if (!_skillEntity) {
    Logger::Warning("SkillCountDownIcon: pressed without a skill");
    return;
  }
  // Two separate gates: cdNow covers this skill's own cooldown, while _busy covers a running cast,
  // which may belong to another button.
  if (_skillEntity->cdNow > 0 || _busy) {
    std::ostringstream cd;
    cd << _skillEntity->cdNow;
    Logger::Info(std::string("技能使用中，请稍后 _busy=") + (_busy ? "True" : "False") + " cdNow=" + cd.str());
    return;
  }
  if (ClickReturn) ClickReturn(_skillEntity);
  if (auto* mask = m_maskImg.get()) mask->gameObject()->SetActive(true);
}

// Searches from the end, so with skill ids 1, 7, 9, 7 a slot with id 7 gets the last entry. Null
// entries are passed over, and a slot id of 0 matches nothing.
SkillCountDownIcon::SkillRef SkillCountDownIcon::SkillOfSlot(const Game::Scripts::Entity::WizardEntity& unit,
                                                            const Game::Scripts::Entity::SkillInfo& slot) {
  const auto& skills = unit.GetWizardSkillEntities();
  for (auto it = skills.rbegin(); it != skills.rend(); ++it)
    if (*it && slot.mCsvSkillID != 0 && (*it)->skillId == slot.mCsvSkillID) return *it;
  return nullptr;
}
