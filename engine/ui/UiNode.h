#pragma once
// The user interface's look-ups of one node's components: kept on the node's transform and made
// again only when the node's components change, so that a frame walks the tree without casts.
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;
class LayoutGroup;
class Text;

struct UiNode final : NodeCache {
  uint32_t version = 0;  // the object's components version the look-ups were made at
  // In component order; destroyed ones stay until they are removed, so users check IsDestroying.
  std::vector<Graphic*> graphics;
  std::vector<CanvasGroup*> groups;
  std::vector<LayoutGroup*> layouts;
  Text* text = nullptr;  // the first text: layouts size their children by it
};

// The node's look-ups, made or refreshed when its components changed since.
UiNode& UiNodeOf(GameObject* o);
// The node's first text that is not being destroyed; null when none.
Text* TextOf(GameObject* o);

}  // namespace engine
