/*
 * Keeps a bar in step with one actor by polling it every frame instead of listening for changes.
 * initByWizardActor picks the variant and stores the actor; Update then copies the HP into both
 * fills and the text and moves the bar over the model's mask. The actor's empty entity ends the
 * cycle: the bar lets go of it and idles until the next init.
 */
#include "prototype/Wizard/WizardHpBar.h"

#include "battle/EventArgs/BattleEventArgs.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Utility.h"
#include "prototype/Events.h"
#include "prototype/Wizard/WizardActor.h"

namespace Game::Scripts::Wizard {

const engine::FieldTable& WizardHpBar::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<WizardHpBar>()
                                              .Field("Lead", &WizardHpBar::Lead)
                                              .Field("Enemy", &WizardHpBar::Enemy)
                                              .Field("LeadBarImage", &WizardHpBar::LeadBarImage)
                                              .Field("EnemyBarImage", &WizardHpBar::EnemyBarImage)
                                              .Field("Hp_Text", &WizardHpBar::Hp_Text);
  return table;
}

void WizardHpBar::initByWizardActor(std::shared_ptr<WizardActor> actor) {
  mWizardActor = std::move(actor);
  // Types above 4 are enemies: 5 shows Enemy, 4 shows Lead. A missing actor or entity also falls
  // to Lead.
  const bool enemy = mWizardActor && mWizardActor->mWizardEntity && mWizardActor->mWizardEntity->type > 4;
  if (auto* e = Enemy.get()) e->SetActive(enemy);
  if (auto* l = Lead.get()) l->SetActive(!enemy);
}

void WizardHpBar::Update() {
  if (!mWizardActor) return;
  const auto& unit = mWizardActor->mWizardEntity;
  if (!unit) {
    // The hand-back is dispatched only if the actor ended in state 0; in other states the bar just
    // forgets it. The reset below keeps this from repeating next frame.
    if (mWizardActor->stateWizard == 0)
      if (auto* bus = Framework::Manager::EventManager::Instance())
        bus->DispatchEvent(Framework::Events::OnLiveSliderChangedValue,
                           std::make_shared<::Game::Scripts::Game::EventArgs::LiveSliderChangedValueEventArgs>(
                               engine::Vector2(0.0f), engine::Ref<engine::Component>(this), 0, 0, false));
    mWizardActor.reset();
    return;
  }
  // The casts come before the division: 30 of 120 gives 0.25, where integers would give 0. A top
  // of zero shows an empty bar.
  const float fill = unit->hpTop > 0 ? static_cast<float>(unit->HpNow()) / static_cast<float>(unit->hpTop) : 0.0f;
  if (auto* i = LeadBarImage.get()) i->SetFillAmount(fill);
  if (auto* i = EnemyBarImage.get()) i->SetFillAmount(fill);
  if (auto* t = Hp_Text.get()) {
    text_.clear();
    text_ += std::to_string(unit->HpNow());
    text_ += '/';
    text_ += std::to_string(unit->hpTop);
    if (t->text() != text_) t->SetText(text_);
  }
  engine::GameObject* mask = mWizardActor->mHPMask.get();
  engine::GameObject* parent = gameObject()->parent();
  engine::Vector2 local;
  // When the mask or a rect is missing, or the conversion fails, the bar stays at its last
  // position.
  if (mask && parent && parent->rectTransform() &&
      Framework::Utilities::Utility::WorldToUIPoint(mask->transform(), parent->rectTransform(), nullptr, local))
    transform()->SetLocalPosition(engine::Vector3(local, 0.0f));
}

}  // namespace Game::Scripts::Wizard
