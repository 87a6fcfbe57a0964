#pragma once
// Reuses instances of one template, the one that waited longest first. Inactive instances wait
// under the pool's parent. Every operation holds the pool's own lock.
#include <mutex>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/Pool/WaitingQueue.h"

namespace Framework::Pool {

class SceneObjectPool {
 public:
  explicit SceneObjectPool(engine::GameObject* parent);

  // The template new instances are copied from (an object made from a template).
  void SetTarget(engine::GameObject* prefab);
  // The template asset new instances are built from (a loaded template; anything else, or null,
  // leaves the pool without a template). Preferred: no live prototype's hooks run.
  void SetTarget(std::shared_ptr<engine::Asset> templateAsset);
  // The oldest waiting instance, or a new copy; placed under `parent` with its local placement,
  // last among the children, active. Null when nothing waits and the template is unusable.
  engine::GameObject* GetObject(engine::GameObject* parent);
  // Parks the instance under the pool's parent, inactive. Returning a waiting instance again, or
  // one that is already destroyed, changes nothing.
  void ReturnObject(engine::GameObject* instance);
  // Builds instances, parked as returned ones are, until `count` wait (fewer without a usable
  // template): a pool filled at load hands out that many without building any.
  void Fill(size_t count);
  // Destroys every waiting instance.
  void Clear();

  size_t InactiveCount() const;

 private:
  void PruneLocked();
  engine::GameObject* BuildLocked(engine::GameObject* parent);

  mutable std::mutex Lock;
  engine::Ref<engine::GameObject> _parent;
  engine::Ref<engine::GameObject> _prefab;
  std::shared_ptr<engine::TemplateAsset> _template;
  WaitingQueue<engine::Ref<engine::GameObject>> _inactiveInstances;
};

}  // namespace Framework::Pool
