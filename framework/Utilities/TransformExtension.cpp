/*
 * Measures and searches among scene nodes, answering a missing node with a neutral result instead
 * of failing.
 */
#include "framework/Utilities/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Framework::Utilities {

namespace {
// Appends to one shared list while descending, also below a child that matched. `node` must not be
// null; GetChildListByName checks that for the first call.
void Collect(const engine::GameObject* node, std::string_view name, std::vector<engine::Transform*>& out) {
  for (size_t i = 0; i < node->childCount(); ++i) {
    engine::GameObject* child = node->GetChild(i);
    if (child->name() == name) out.push_back(child->transform());
    Collect(child, name, out);
  }
}
}  // namespace

float TransformExtension::DistanceByTransform(const engine::Transform* a, const engine::Transform* b) {
  // Two nodes on the same spot give 0 as well, so the result alone does not reveal a missing node.
  if (!a || !b) return 0.0f;
  return engine::math::Distance(a->position(), b->position());
}

std::vector<engine::Transform*> TransformExtension::GetChildListByName(const engine::Transform* node,
                                                                       std::string_view name) {
  std::vector<engine::Transform*> out;
  if (node && node->gameObject()) Collect(node->gameObject(), name, out);
  return out;
}

}  // namespace Framework::Utilities
