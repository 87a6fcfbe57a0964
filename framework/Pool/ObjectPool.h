#pragma once
// A view's pool of list cells, placed on the view's template with the cell template as `prefab`.
// The cell returned last is reused first. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class FieldTable;
}

namespace Framework::Pool {

class ObjectPool : public engine::Component {
 public:
  // The most recently returned cell, or a new copy of `prefab` marked as this pool's; placed under
  // `parent` with its local placement, last among the children, active. Null without a template.
  engine::GameObject* GetObject(engine::GameObject* parent);
  // A cell of this pool waits, inactive, under the pool's own object; a second return of a waiting
  // cell changes nothing. A cell from anywhere else is destroyed with a warning.
  void ReturnObject(engine::GameObject* instance);

  size_t InactiveCount() const;

  static const engine::FieldTable& Schema();

  engine::Ref<engine::GameObject> prefab;

 private:
  void Prune();
  std::vector<engine::Ref<engine::GameObject>> inactiveInstances;
};

}  // namespace Framework::Pool
