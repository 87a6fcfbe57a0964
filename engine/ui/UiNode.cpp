/*
 * Caches an object's interface components on its transform, sorted by kind, so repeated lookups
 * skip the dynamic casts. UiNodeOf rebuilds the lists when the object's components version differs
 * from the stored one; TextOf reads them. The pointers do not own the components.
 */
#include "engine/ui/UiNode.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

UiNode& UiNodeOf(GameObject* o) {
  Transform* t = o->transform();
  // Only the user interface puts caches on transforms.
  auto* n = static_cast<UiNode*>(t->nodeCache());
  if (n && n->version == o->componentsVersion()) return *n;
  if (!n) {
    auto made = std::make_unique<UiNode>();
    n = made.get();
    t->SetNodeCache(std::move(made));
  }
  // A stale node is refilled in place, so references to it stay valid but its contents change.
  n->graphics.clear();
  n->groups.clear();
  n->layouts.clear();
  n->text = nullptr;
  for (const auto& c : o->components()) {
    Component* p = c.get();
    if (auto* g = dynamic_cast<Graphic*>(p)) {
      n->graphics.push_back(g);
      // The first Text in component order wins.
      if (!n->text)
        if (auto* text = dynamic_cast<Text*>(g)) n->text = text;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(p)) {
      n->groups.push_back(group);
    } else if (auto* layout = dynamic_cast<LayoutGroup*>(p)) {
      n->layouts.push_back(layout);
    }
  }
  n->version = o->componentsVersion();
  return *n;
}

// Null when the object has no text, or only ones being destroyed.
Text* TextOf(GameObject* o) {
  UiNode& n = UiNodeOf(o);
  if (n.text && !n.text->IsDestroying()) return n.text;
  // Rare: the first one is on its way out; another may stand behind it.
  for (Graphic* g : n.graphics)
    if (auto* t = dynamic_cast<Text*>(g); t && !t->IsDestroying()) return t;
  return nullptr;
}

}  // namespace engine
