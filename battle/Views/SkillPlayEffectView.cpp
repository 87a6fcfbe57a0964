/*
 * Remembers the latest big skill and plays a banner for it. LastBigSkill listens on the event bus
 * independently of the view, so the skill is already known when the banner is first created. Init
 * picks the picture from that record, then slides background and icon in from the right, holds
 * them and sends them off to the left. The icon's chain runs longer and closes the view at its
 * end.
 */
#include "battle/Views/SkillPlayEffectView.h"

#include <memory>
#include <string>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

LastBigSkill& LastBigSkill::Of(engine::Engine& engine) { return engine.GetOrAdd<LastBigSkill>(); }

void LastBigSkill::Listen() {
  // A second call would register the listener twice. Without a bus the flag stays unset, so a
  // later call can still register.
  if (listening_) return;
  auto* bus = Framework::Manager::EventManager::Instance();
  if (!bus) return;
  listening_ = bus->AddListener(Framework::Events::OnAttackReleaseBigSkill, this, &LastBigSkill::OnAttackReleaseBigSkill);
}

void LastBigSkill::OnAttackReleaseBigSkill(const Args& e) {
  // A pooled copy: the payload itself stays the bus's, and a long battle's big skills allocate nothing.
  last_ = Game::EventArgs::PooledPayload<Args>(e.WizardSkillEntity, e.AnimationName);
}

}  // namespace Game::Scripts::Game::UIViews

using Game::Scripts::Game::UIViews::LastBigSkill;

const engine::FieldTable& SkillPlayEffectView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SkillPlayEffectView>()
                                              .Field("m_skillBg", &SkillPlayEffectView::m_skillBg)
                                              .Field("m_skillIcon", &SkillPlayEffectView::m_skillIcon);
  return table;
}

void SkillPlayEffectView::Init() {
  BaseView::Init();
  // Tweens from an earlier showing are stopped before the parts are moved back to the start;
  // otherwise old and new would pull on the same parts, and the old chain could close the new
  // banner early.
  _Tweener1.Kill();
  _Tweener2.Kill();

  const auto& big = LastBigSkill::Of(gameObject()->engine()).Get();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* skills = ds ? ds->skillData() : nullptr;
  if (big && skills) {
    // The sprite name joins the lead's current skill type and the recorded animation name: type 2
    // with "attack3" gives "skill_2_attack3". The type is read at showing time, not when the skill
    // was cast.
    const std::string name =
        "skill_" + std::to_string(static_cast<int>(skills->MCurrentLeadSkillType)) + "_" + big->AnimationName;
    auto* icons = Framework::Manager::IconSourceManager::Existing();
    if (icons && icons->GetIconSprite(name)) {
      if (auto* img = m_skillIcon.get()) img->SetSprite(name);
    } else {
      Framework::Utilities::Logger::Warning("SkillPlayEffect: no icon " + name + "; the banner keeps its picture");
    }
  } else if (!big) {
    Framework::Utilities::Logger::Warning("SkillPlayEffect: shown before any big skill; the banner keeps its picture");
  }

  engine::Ref<SkillPlayEffectView> self(this);
  // The completions hold weak references: the banner's parts may be gone by the time they run.
  if (auto* bg = m_skillBg.get()) {
    engine::Ref<engine::GameObject> part(bg);
    bg->transform()->SetLocalPosition({1200, 0, 0});
    // The background takes 0.3 s in, waits 0.5 s and leaves in 0.1 s, so it is done after 0.9 s.
    _Tweener1 = engine::tw::MoveLocalX(bg->transform(), 0, 0.3f).SetEase(engine::Ease::OutElastic).OnComplete([self, part] {
      auto* view = self.get();
      auto* go = part.get();
      // The second leg is stored in the same member, so the Kill at the top of Init reaches
      // whichever leg is running.
      if (view && go) view->_Tweener1 = engine::tw::MoveLocalX(go->transform(), -800, 0.1f).SetDelay(0.5f);
    });
  }
  if (auto* img = m_skillIcon.get()) {
    engine::Ref<engine::GameObject> part(img->gameObject());
    engine::Transform* t = img->gameObject()->transform();
    // Only x is animated; the icon keeps its own height, while z is set to 0.
    t->SetLocalPosition({1300, t->localPosition().y, 0});
    _Tweener2 = engine::tw::MoveLocalX(t, 0, 0.3f).SetEase(engine::Ease::OutElastic).OnComplete([self, part] {
      auto* view = self.get();
      auto* go = part.get();
      if (!view || !go) return;
      // With 0.3 s in, a 0.6 s wait and 0.1 s out, the icon finishes at about 1.0 s, after the
      // background's 0.9 s, so closing here does not cut either part short.
      view->_Tweener2 = engine::tw::MoveLocalX(go->transform(), -800, 0.1f).SetDelay(0.6f).OnComplete(
          [] { Framework::Manager::CloseView(SkillPlayEffectView::Key, true); });
    });
  }
}
