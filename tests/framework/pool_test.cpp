// The three pools: reuse order, double returns, owner markers, idle emptying, and instances that
// were destroyed while they waited.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/core/Transform.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/PooledObject.h"
#include "framework/Pool/SceneObjectPool.h"
#include "framework/Pool/VFXPool.h"
#include "framework/Pool/VFXTag.h"
#include "tests/kit/World.h"

namespace {

using Framework::Pool::ObjectPool;
using Framework::Pool::SceneObjectPool;
using Framework::Pool::VFXPool;
using Game::Scripts::Game::Tags::VFXTag;

// Takes objects from three kinds of pool, gives them back and checks which one comes out next,
// where it waits and whether it is active. SceneObjectPool and VFXPool hand out what has waited
// longest, ObjectPool what came back last. A pool copies a template, so a test sets one before it
// expects an object. Destroy takes effect at the end of a frame; tests therefore keep a Ref, run
// EndFrame and then expect the Ref to be empty, since a raw pointer would not show that the object
// is gone.
class PoolTest : public fwtest::WorldTest {
 protected:
  // A template-made object to copy from, kept inactive like a loaded asset.
  engine::GameObject* MakeTemplate(const std::string& name, engine::GameObject* parent = nullptr) {
    // The position differs from zero on all axes, so a test can tell that an instance has kept the
    // template's placement.
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json{
        {"name", name}, {"position", {1, 2, 3}}, {"children", {{{"name", "Label"}}}}});
    auto r = engine::Templates::Instantiate(doc, name, parent);
    EXPECT_TRUE(r.error.empty()) << r.error;
    // Instances are expected to come out active all the same, so the pool has to switch them on
    // itself.
    r.root->SetActive(false);
    return r.root;
  }
  void EndFrame() { engine->Frame(); }
};

TEST_F(PoolTest, SceneObjectPoolHandsOutTheOldestAndParksUnderItsParent) {
  auto* holder = engine::GameObject::Create("holder");
  auto* user = engine::GameObject::Create("user");
  SceneObjectPool pool(holder);
  pool.SetTarget(MakeTemplate("Bar"));

  engine::GameObject* a = pool.GetObject(user);
  engine::GameObject* b = pool.GetObject(user);
  engine::GameObject* c = pool.GetObject(user);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), user);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(1, 2, 3));  // the template's local placement

  pool.ReturnObject(b);
  pool.ReturnObject(a);
  // The repeated return does not move b to the back either: it still comes out before a.
  pool.ReturnObject(b);  // twice: still one entry
  EXPECT_EQ(pool.InactiveCount(), 2u);
  EXPECT_EQ(b->parent(), holder);
  EXPECT_FALSE(b->activeSelf());

  // a and b have moved to the holder, which leaves c alone under the user.
  EXPECT_EQ(c->GetSiblingIndex(), 0);
  EXPECT_EQ(pool.GetObject(user), b);  // first in, first out
  // A reused object goes behind its siblings: c has index 0, so b gets 1. In a layout that follows
  // sibling order, it then appears last.
  EXPECT_EQ(b->GetSiblingIndex(), static_cast<int>(user->childCount()) - 1);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pool.GetObject(user), a);
  EXPECT_EQ(pool.InactiveCount(), 0u);
}

// Filled ahead, a pool builds its instances once, parked inactive under its own parent, and hands
// out exactly those; without a template it builds nothing.
TEST_F(PoolTest, SceneObjectPoolFilledAheadHandsOutWhatItBuilt) {
  auto* holder = engine::GameObject::Create("holder");
  auto* user = engine::GameObject::Create("user");
  SceneObjectPool pool(holder);
  pool.SetTarget(MakeTemplate("Bar"));
  pool.Fill(3);
  // The number is a level to reach, not an amount to add: three are waiting, so asking for two
  // builds nothing.
  pool.Fill(2);  // three wait already
  ASSERT_EQ(holder->childCount(), 3u);
  EXPECT_EQ(pool.InactiveCount(), 3u);
  // Collected before anything is taken out, because GetObject moves the object to another parent
  // and so changes the holder's children.
  std::vector<engine::GameObject*> built;
  for (size_t i = 0; i < 3; ++i) {
    built.push_back(holder->GetChild(i));
    EXPECT_FALSE(built.back()->activeSelf());
  }
  for (engine::GameObject* expected : built) EXPECT_EQ(pool.GetObject(user), expected);
  EXPECT_EQ(user->childCount(), 3u);
  EXPECT_EQ(holder->childCount(), 0u);

  engine::LogCapture log;
  SceneObjectPool empty(holder);
  empty.Fill(2);
  EXPECT_EQ(empty.InactiveCount(), 0u);
  EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(PoolTest, SceneObjectPoolNeverHandsOutADestroyedInstance) {
  auto* holder = engine::GameObject::Create("holder");
  SceneObjectPool pool(holder);
  pool.SetTarget(MakeTemplate("Number"));
  engine::GameObject* a = pool.GetObject(nullptr);
  engine::GameObject* b = pool.GetObject(nullptr);
  engine::GameObject* c = pool.GetObject(nullptr);
  pool.ReturnObject(a);
  pool.ReturnObject(b);
  pool.ReturnObject(c);
  engine::DestroyImmediate(a);  // gone at once
  // b still exists until the frame ends, but the pool already has to pass it over: no frame runs
  // before the count below.
  engine::Destroy(b);           // gone at the end of the frame
  EXPECT_EQ(pool.InactiveCount(), 1u);
  // a and b were returned before c and would have come out first.
  EXPECT_EQ(pool.GetObject(nullptr), c);

  // Clearing goes past a destroyed instance and still destroys the rest.
  engine::GameObject* d = pool.GetObject(nullptr);
  engine::GameObject* e = pool.GetObject(nullptr);
  pool.ReturnObject(d);
  pool.ReturnObject(e);
  engine::DestroyImmediate(d);
  engine::Ref<engine::GameObject> eRef(e);
  pool.Clear();
  EndFrame();
  EXPECT_FALSE(eRef);
  EXPECT_EQ(pool.InactiveCount(), 0u);
}

TEST_F(PoolTest, SceneObjectPoolWithoutTemplateAnswersNull) {
  SceneObjectPool pool(nullptr);
  engine::LogCapture log;
  EXPECT_EQ(pool.GetObject(nullptr), nullptr);
  EXPECT_TRUE(log.ContainsError("template"));
}

TEST_F(PoolTest, ObjectPoolReusesTheLastReturnedCellAndMarksItsOwn) {
  auto* view = engine::GameObject::Create("view");
  auto* pool = view->AddComponent<ObjectPool>();
  // The template sits under the view, which is also where returned cells are parked.
  pool->prefab = MakeTemplate("Cell", view);
  auto* list = engine::GameObject::Create("list");

  engine::GameObject* a = pool->GetObject(list);
  engine::GameObject* b = pool->GetObject(list);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a->GetComponent<Framework::Pool::PooledObject>(), nullptr);
  // The marker records the pool that made the cell; ReturnObject needs it to tell its own cells
  // from others.
  EXPECT_EQ(a->GetComponent<Framework::Pool::PooledObject>()->pool.get(), pool);

  pool->ReturnObject(a);
  pool->ReturnObject(b);
  pool->ReturnObject(b);
  EXPECT_EQ(pool->InactiveCount(), 2u);
  EXPECT_EQ(b->parent(), view);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool->GetObject(list), b);  // last in, first out
  EXPECT_EQ(pool->GetObject(list), a);
  EXPECT_EQ(a->parent(), list);
  EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolTest, ObjectPoolDestroysCellsOfAnotherPool) {
  auto* viewA = engine::GameObject::Create("viewA");
  auto* viewB = engine::GameObject::Create("viewB");
  auto* poolA = viewA->AddComponent<ObjectPool>();
  auto* poolB = viewB->AddComponent<ObjectPool>();
  poolA->prefab = MakeTemplate("Cell", viewA);
  engine::GameObject* cell = poolA->GetObject(nullptr);
  // Made without a pool, so it has no marker at all. It is refused like the cell marked by another
  // pool.
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  engine::Ref<engine::GameObject> cellRef(cell), strayRef(stray);

  engine::LogCapture log;
  poolB->ReturnObject(cell);
  poolB->ReturnObject(stray);
  EXPECT_TRUE(log.Contains("Cell was returned to a pool it wasn't spawned from! Destroying."));
  EXPECT_TRUE(log.Contains("Stray was returned to a pool it wasn't spawned from! Destroying."));
  EXPECT_EQ(poolB->InactiveCount(), 0u);
  EndFrame();
  EXPECT_FALSE(cellRef);
  EXPECT_FALSE(strayRef);
}

TEST_F(PoolTest, ObjectPoolSkipsCellsDestroyedWhileWaiting) {
  auto* view = engine::GameObject::Create("view");
  auto* pool = view->AddComponent<ObjectPool>();
  pool->prefab = MakeTemplate("Cell", view);
  engine::GameObject* a = pool->GetObject(nullptr);
  engine::GameObject* b = pool->GetObject(nullptr);
  pool->ReturnObject(a);
  pool->ReturnObject(b);
  // b was returned last and would be next. It is only waiting for the end of the frame, and the
  // pool already has to go past it to a.
  engine::Destroy(b);
  EXPECT_EQ(pool->GetObject(nullptr), a);
  engine::GameObject* fresh = pool->GetObject(nullptr);
  // No frame has run, so b still occupies its address and the new cell cannot have been given the
  // same one.
  EXPECT_NE(fresh, b);
  EXPECT_FALSE(fresh->IsDestroying());
}

TEST_F(PoolTest, VFXPoolWithoutTemplateKeepsItsBudget) {
  VFXPool pool;
  EXPECT_FALSE(pool.CheakClear(100));
  EXPECT_EQ(pool.GetObject(), nullptr);
  // The budget starts at 180, so 100 leaves 80. Time runs without a template too, and a GetObject
  // that returns null does not restore it.
  EXPECT_FLOAT_EQ(pool.IdleBudget(), 80);
}

TEST_F(PoolTest, VFXPoolRewindsReturnedEffectsAndReusesTheOldest) {
  VFXPool pool;
  pool.SetTarget(MakeTemplate("fx_hit"));
  VFXTag* a = pool.GetObject();
  VFXTag* b = pool.GetObject();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->gameObject()->activeSelf());

  auto* holder = engine::GameObject::Create("actor");
  // Moved under an actor, as an effect in use would be; the return has to take it out again, or it
  // would be destroyed along with that actor.
  a->gameObject()->SetParent(holder);
  int calls = 0;
  a->SetOnPlayComplete([&](const std::string&, VFXTag*) { ++calls; });
  pool.ReturnObject(a);
  pool.ReturnObject(a);
  pool.ReturnObject(b);
  EXPECT_EQ(pool.InactiveCount(), 2u);
  // Dropped on return, so a later completion cannot reach whoever used the effect before.
  EXPECT_FALSE(a->OnPlayComplete());              // callback dropped
  EXPECT_EQ(a->gameObject()->parent(), nullptr);  // back at the scene root
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.GetObject(), a);
  EXPECT_EQ(pool.GetObject(), b);
  // Returning an effect does not count as completing it.
  EXPECT_EQ(calls, 0);
}

TEST_F(PoolTest, VFXPoolEmptiesAfterItsIdleTime) {
  VFXPool pool;
  pool.SetTarget(MakeTemplate("fx_boom"));
  VFXTag* a = pool.GetObject();
  VFXTag* b = pool.GetObject();
  engine::Ref<engine::GameObject> aRef(a->gameObject()), bRef(b->gameObject());
  pool.ReturnObject(a);
  pool.ReturnObject(b);

  EXPECT_FALSE(pool.CheakClear(100));
  EXPECT_FALSE(pool.CheakClear(80));  // exactly 0 left: not yet
  EXPECT_FLOAT_EQ(pool.IdleBudget(), 0);
  // 180 less 100 less 80 is 0, which does not empty the pool yet. Another 0.5 takes it below zero:
  // the waiting effects are destroyed and the budget starts afresh.
  EXPECT_TRUE(pool.CheakClear(0.5f));
  EXPECT_FLOAT_EQ(pool.IdleBudget(), VFXPool::kIdleSeconds);
  EXPECT_EQ(pool.InactiveCount(), 0u);
  EndFrame();
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(bRef);

  // Taking an effect restores the whole budget.
  EXPECT_FALSE(pool.CheakClear(170));
  VFXTag* c = pool.GetObject();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(pool.IdleBudget(), VFXPool::kIdleSeconds);
}

TEST_F(PoolTest, VFXPoolDropsEffectsDestroyedBehindItsBack) {
  VFXPool pool;
  pool.SetTarget(MakeTemplate("fx_trail"));
  VFXTag* a = pool.GetObject();
  VFXTag* b = pool.GetObject();
  VFXTag* c = pool.GetObject();
  engine::Ref<engine::GameObject> cRef(c->gameObject());
  pool.ReturnObject(a);
  pool.ReturnObject(b);
  pool.ReturnObject(c);
  engine::DestroyImmediate(a->gameObject());
  // One effect is already gone and the other only marked for destruction; neither is counted
  // below.
  engine::Destroy(b->gameObject());
  EXPECT_EQ(pool.InactiveCount(), 1u);
  pool.Clear();  // goes past the dead ones
  EndFrame();
  EXPECT_FALSE(cRef);
  // Clear has kept the template, so the pool can build a new effect.
  VFXTag* fresh = pool.GetObject();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDisposed());
}

}  // namespace

// Counts the hooks that ran on objects of its kind.
struct Woken : engine::Component {
  // Static, so it counts over all instances and keeps its value between tests; it has to be set to
  // zero before the first pool is used.
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(PoolTest, PoolsBuildFromATemplateAssetWithoutRunningAPrototypesHooks) {
  // The document names its components by text, so the types have to be registered before an
  // instance is built from it.
  engine::ComponentRegistry::Of(*engine).Register<Woken>("Woken");
  engine::ComponentRegistry::Of(*engine).Register<engine::ParticleSystem>("ParticleSystem");
  auto asset = std::make_shared<engine::TemplateAsset>();
  asset->path = "assets/game/vfx/fx_spark";
  // The document has no name at its root; the instances take theirs from the last part of the
  // path, fx_spark.
  asset->doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
      R"({"position":[0,1,0],"components":[{"type":"Woken"}],
          "children":[{"name":"Sparks","components":[{"type":"ParticleSystem","loop":true,"burst":4}]}]})"));
  Woken::awakes = 0;

  VFXPool effects;
  effects.SetTarget(asset);
  VFXTag* first = effects.GetObject();
  VFXTag* second = effects.GetObject();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->gameObject()->name(), "fx_spark");
  EXPECT_EQ(Woken::awakes, 2) << "one per instance, none for a prototype";
  // Lets the effect emit first, so that the rewind on return has particles to remove.
  engine->Step(2);
  auto* sparks = first->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_TRUE(sparks);
  EXPECT_GT(sparks->particleCount(), 0u);
  effects.ReturnObject(first);
  EXPECT_EQ(sparks->particleCount(), 0u) << "a returned effect is rewound: nothing shows";
  EXPECT_FALSE(sparks->isPlaying());

  auto* holder = engine::GameObject::Create("holder");
  SceneObjectPool scene(holder);
  // Passed as a plain Asset, so the pool has to find out for itself that it holds a template.
  scene.SetTarget(std::static_pointer_cast<engine::Asset>(asset));
  engine::GameObject* a = scene.GetObject(holder);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(0, 1, 0));
  // The two effects made two calls and this instance the third; setting the template added none.
  EXPECT_EQ(Woken::awakes, 3);

  // Anything but a template leaves the pool without one.
  effects.SetTarget(std::make_shared<engine::TextAsset>());
  // The first effect was given back to this pool earlier, yet it is not handed out either.
  EXPECT_EQ(effects.GetObject(), nullptr);
}
