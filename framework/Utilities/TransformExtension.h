#pragma once
// Helpers on scene nodes.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace Framework::Utilities {

class TransformExtension {
 public:
  // Straight distance between the two nodes' world positions; 0 when either is missing.
  static float DistanceByTransform(const engine::Transform* a, const engine::Transform* b);
  // Every descendant whose object name equals `name`, depth-first: each child (when it matches)
  // and then the matches below it. The node itself is not compared.
  static std::vector<engine::Transform*> GetChildListByName(const engine::Transform* node, std::string_view name);
};

}  // namespace Framework::Utilities
