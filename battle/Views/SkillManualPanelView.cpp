/*
 * Fills the lead's skill buttons and lets one cast run at a time. Init pairs buttons with school
 * slots by index, and SubscribeEvents connects each button to the cooldown feed and to this panel.
 * A press comes back through OnClickReturn, which locks all buttons and sends the cast event; the
 * completion event unlocks them.
 */
#include "battle/Views/SkillManualPanelView.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/Events.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

using Framework::Utilities::Logger;
using Game::Scripts::Entity::SkillInfo;
using Game::Scripts::Entity::WizardSkillEntity;

namespace {
// The unit's skill made from a slot's current row; the school skills follow the basic attacks,
// so the search runs from the end.
}  // namespace

const engine::FieldTable& SkillManualPanelView::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<SkillManualPanelView>().Field("skillIconList", &SkillManualPanelView::skillIconList);
  return table;
}

void SkillManualPanelView::Init() {
  BaseView::Init();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* school = ds && ds->skillData() ? ds->skillData()->GetCurrentSkillTypeInfo() : nullptr;
  // Logged but not fatal: the loop below still runs, finds no skill for any button and hides them
  // all.
  if (!player || !school) Logger::Error("SkillManualPanelView: no player data or no current school; no skills shown");
  int shown = 0;
  for (size_t i = 0; i < skillIconList.size(); ++i) {
    auto* icon = skillIconList[i].get();
    if (!icon) continue;
    std::shared_ptr<WizardSkillEntity> skill;
    // The index is checked against the slot list because there may be more buttons than slots:
    // with three slots and five buttons, buttons 3 and 4 get no skill and are hidden.
    if (player && school && i < school->mActiveSkillLists.size())
      skill = SkillCountDownIcon::SkillOfSlot(player->wizardEntity, school->mActiveSkillLists[i]);
    icon->gameObject()->SetActive(skill != nullptr);
    if (!skill) continue;
    icon->ShowSkill(school->mActiveSkillLists[i], std::move(skill));
    ++shown;
  }
  // Only places that have both a slot and a button count: four slots, three buttons and three
  // shown logs nothing, while two shown logs the shortfall.
  if (school && shown < static_cast<int>(std::min(school->mActiveSkillLists.size(), skillIconList.size())))
    Logger::Info("SkillManualPanelView: the lead carries " + std::to_string(shown) + " of the school's skills");
}

void SkillManualPanelView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->AddListener(Framework::Events::OnActiveUseSkillComplete, this, &SkillManualPanelView::OnActiveUseSkillComplete);
  for (auto& ref : skillIconList) {
    auto* icon = ref.get();
    if (!icon) continue;
    icon->SubscribeEvents();
    // The callback holds a bare pointer to the panel, so an icon must not be pressed after the
    // panel is gone. Subscribing again simply replaces it.
    icon->ClickReturn = [this](const SkillCountDownIcon::SkillRef& skill) { OnClickReturn(skill); };
  }
}

void SkillManualPanelView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  // Existing is asked here rather than Instance, and a null bus is accepted, so the buttons still
  // leave the feed when there is no bus.
  if (auto* bus = Framework::Manager::EventManager::Existing())
    bus->RemoveListener(Framework::Events::OnActiveUseSkillComplete, this,
                        &SkillManualPanelView::OnActiveUseSkillComplete);
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) icon->UnSubscribeEvents();
}

void SkillManualPanelView::OnClickReturn(const std::shared_ptr<WizardSkillEntity>& skill) {
  // The lock goes on before the event is sent. If a listener reported completion during the
  // dispatch, locking afterwards would undo that release and leave the buttons stuck.
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) icon->SetBusySkill();
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::OnActiveUseSkill,
                       std::make_shared<Game::Scripts::Game::EventArgs::ActiveUseSkillEventArgs>(skill));
}

// Any completion frees all buttons, whichever skill it names. The pressed button's mask is left
// alone, since the cooldown ticks remove it.
void SkillManualPanelView::OnActiveUseSkillComplete(const Game::Scripts::Game::EventArgs::ActiveUseSkillCompleteEventArgs&) {
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) icon->SetSkillComplete();
}

// Uses each button's own active flag, so a hidden parent does not change the count. The skill
// check leaves out buttons that Init never filled.
int SkillManualPanelView::ShownCount() const {
  int n = 0;
  for (const auto& ref : skillIconList)
    if (auto* icon = ref.get(); icon && icon->gameObject()->activeSelf() && icon->GetSkillEntity()) ++n;
  return n;
}
