#pragma once
// One page of the school switch: a cell playing the school's preview effect.
#include "data/Entity/LeadSkillType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class SkillDialogeItem : public engine::Component {
 public:
  engine::Ref<engine::Image> m_skillIcon;  // hidden once the cell shows a school

  // The school's preview effect: "fx_skill_jinzhan", "fx_skill_fuzhou", "fx_skill_yaonu" or
  // "fx_skill_feijian"; null for any other school.
  static const char* PreviewEffect(Game::Scripts::Entity::LeadSkillType school);
  void ShowSkillInfo(Game::Scripts::Entity::LeadSkillType school);

  engine::GameObject* effect() const { return effect_.get(); }

  static const engine::FieldTable& Schema();

 private:
  engine::Ref<engine::GameObject> effect_;
};
