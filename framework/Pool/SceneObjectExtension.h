#pragma once
// Helpers that attach behaviour to loaded templates and find their parts by name.
#include <string_view>

#include "engine/core/GameObject.h"

namespace Framework::Utilities {

class SceneObjectExtension {
 public:
  // The object's component of type T, or a new one; null for a missing object.
  template <class T>
  static T* AddOrGetComponent(engine::GameObject* object) {
    return object ? object->GetOrAddComponent<T>() : nullptr;
  }
  // Depth-first below `node`: a matching child is returned before its own children are searched;
  // otherwise its subtree is searched before the next sibling. The node itself is not compared.
  static engine::GameObject* GetChildByName(const engine::GameObject* node, std::string_view name);
};

}  // namespace Framework::Utilities
