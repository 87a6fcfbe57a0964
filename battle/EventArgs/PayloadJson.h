#pragma once
// How the battle's payloads show scene objects, vectors, level rows and skills in their JSON
// text (the run's trace): a node as its name and instance id, a row by its id.
#include <memory>

#include <nlohmann/json.hpp>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Game::Scripts::Game::EventArgs::json {

using Json = nlohmann::ordered_json;

inline Json Node(const engine::GameObject* node) {
  if (!node) return nullptr;
  return Json{{"name", node->name()}, {"instanceId", node->GetInstanceID()}};
}
inline Json Node(const engine::Ref<engine::GameObject>& node) { return Node(node.get()); }
inline Json Node(const engine::Ref<engine::Component>& c) {
  const engine::Component* p = c.get();
  if (!p) return nullptr;
  return Json{{"name", p->name()}, {"instanceId", p->GetInstanceID()}};
}
inline Json Vec(const engine::Vector2& v) { return Json{{"x", v.x}, {"y", v.y}}; }
inline Json Vec(const engine::Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
inline Json Row(const Framework::DataConfig::CsvTower* row) {
  if (!row) return nullptr;
  return Json{{"towerId", row->towerId}};
}
inline Json Skill(const std::shared_ptr<::Game::Scripts::Entity::WizardSkillEntity>& skill) {
  if (!skill) return nullptr;
  return Json{{"skillId", skill->skillId}, {"actionSkill", skill->actionSkill}};
}

}  // namespace Game::Scripts::Game::EventArgs::json
