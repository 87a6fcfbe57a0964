/*
 * Finds a descendant by exact name through recursion, taking the first match.
 */
#include "framework/Pool/SceneObjectExtension.h"

namespace Framework::Utilities {

engine::GameObject* SceneObjectExtension::GetChildByName(const engine::GameObject* node, std::string_view name) {
  if (!node) return nullptr;
  for (size_t i = 0; i < node->childCount(); ++i) {
    engine::GameObject* child = node->GetChild(i);
    if (child->name() == name) return child;
    // With children A and X, where A holds another X, the inner one is returned.
    if (engine::GameObject* found = GetChildByName(child, name)) return found;
  }
  return nullptr;
}

}  // namespace Framework::Utilities
