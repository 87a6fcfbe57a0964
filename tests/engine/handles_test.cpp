// Weak handles: references to objects and components, watchers of plain lives and tween handles
// read empty once their target is destroyed, once its slot has been reused, and once the engine
// that owned it has gone (including when a later engine reuses its table).
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Probe : Component {};

// Copying a handle is copying words: no count to keep, nothing to release.
static_assert(std::is_trivially_copyable_v<WeakLife>);
static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
static_assert(std::is_trivially_copyable_v<Ref<Probe>>);
static_assert(std::is_trivially_copyable_v<Tween>);

TEST(LifeTableTest, AnEndedLifeStaysEndedWhenItsSlotIsReused) {
  LifeTable table;
  int a = 0, b = 0;
  WeakLife la = table.Begin(&a);
  EXPECT_TRUE(la.Alive());
  EXPECT_EQ(la.Target(), &a);
  table.End(la);
  EXPECT_FALSE(la.Alive());
  EXPECT_EQ(la.Target(), nullptr);
  WeakLife lb = table.Begin(&b);
  EXPECT_EQ(table.slotCount(), 1u) << "the freed slot was taken again";
  EXPECT_FALSE(la.Alive()) << "the old handle does not see the new life";
  EXPECT_EQ(la.Target(), nullptr);
  EXPECT_TRUE(lb.Alive());
  EXPECT_FALSE(la == lb);
  table.End(la);  // stale: must not end the new life
  EXPECT_TRUE(lb.Alive());
  EXPECT_EQ(table.liveCount(), 1u);
  EXPECT_FALSE(WeakLife().Alive());
  EXPECT_EQ(WeakLife().Target(), nullptr);
}

TEST(LifeTableTest, HandlesOfADestroyedTableReadEmptyAndNeverMatchALaterTable) {
  int a = 0;
  WeakLife old;
  {
    LifeTable table;
    old = table.Begin(&a);
    ASSERT_TRUE(old.Alive());
  }
  EXPECT_FALSE(old.Alive());
  EXPECT_EQ(old.Target(), nullptr);
  LifeTable later;  // same first slot and generation: only the table's number tells them apart
  WeakLife fresh = later.Begin(&a);
  EXPECT_TRUE(fresh.Alive());
  EXPECT_FALSE(old.Alive());
  EXPECT_FALSE(old == fresh);
  later.End(old);  // another table's handle: ignored
  EXPECT_TRUE(fresh.Alive());
}

class HandleTest : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(HandleTest, ReferencesReadEmptyAfterDestroyAndStayEmptyAfterTheirSlotIsReused) {
  GameObject* o = GameObject::Create("o");
  Probe* p = o->AddComponent<Probe>();
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  Ref<Component> rc = rp;
  WeakLife wp = p->Watch();
  const size_t slots = engine->lives().slotCount();
  DestroyImmediate(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(rp.Expired());
  EXPECT_FALSE(wp.Alive());
  EXPECT_EQ(rp.get(), nullptr);
  EXPECT_TRUE(rp.Is(p)) << "still names what it pointed at";
  // New objects take the freed slots.
  std::vector<Ref<Probe>> fresh;
  for (int i = 0; i < 4; ++i) fresh.emplace_back(GameObject::Create("n")->AddComponent<Probe>());
  EXPECT_LE(engine->lives().slotCount(), slots + 6) << "freed slots are reused";
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(wp.Alive());
  for (auto& r : fresh) EXPECT_TRUE(r);
  EXPECT_FALSE(rp == fresh[0]);
}

TEST_F(HandleTest, EveryLifeEndsWithItsObjectSoTheTableDoesNotGrowWithChurn) {
  const size_t live = engine->lives().liveCount();
  size_t slotsAfterFirstRound = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) {
      GameObject* o = GameObject::Create("c", i % 2 ? made.back() : nullptr);
      o->AddComponent<Probe>();
      made.push_back(o);
    }
    for (GameObject* o : made)
      if (!o->parent()) Destroy(o);
    engine->Frame();
    EXPECT_EQ(engine->lives().liveCount(), live);
    if (round == 0) slotsAfterFirstRound = engine->lives().slotCount();
  }
  EXPECT_EQ(engine->lives().slotCount(), slotsAfterFirstRound) << "later rounds reuse the freed slots";
}

TEST_F(HandleTest, HandlesReadEmptyOnceTheirEngineHasGoneEvenWhenALaterEngineReusesItsTable) {
  GameObject* o = GameObject::Create("o");
  Probe* p = o->AddComponent<Probe>();
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  WeakLife wp(p);
  Tween tween = tw::MoveLocalX(o->transform(), 1.0f, 10.0f);
  ASSERT_TRUE(tween.IsActive());
  engine.reset();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(wp.Alive());
  EXPECT_FALSE(tween.IsActive());
  tween.Kill();  // inert, no crash

  // The next engine is handed the table the first one left: its lives must not revive old handles.
  engine = std::make_unique<Engine>();
  std::vector<Ref<Probe>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(GameObject::Create("n")->AddComponent<Probe>());
  Tween other = tw::MoveLocalX(fresh[0]->transform(), 1.0f, 10.0f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(wp.Alive());
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(other.IsActive());
  EXPECT_FALSE(tween == other);
}

TEST_F(HandleTest, APlainLifeIsCopiedAsAnotherLifeAndEndsWithItsObject) {
  auto owner = std::make_unique<Lifetime>();
  WeakLife w = owner->Watch();
  Lifetime copy = *owner;
  WeakLife wc = copy.Watch();
  EXPECT_FALSE(w == wc);
  Lifetime assigned;
  WeakLife wa = assigned.Watch();
  assigned = *owner;  // keeps its own life
  EXPECT_TRUE(wa.Alive());
  owner.reset();
  EXPECT_FALSE(w.Alive());
  EXPECT_TRUE(wc.Alive());
  EXPECT_TRUE(wa.Alive());
}

TEST_F(HandleTest, APlainLifeThatOutlivesItsEngineIsWatchedAfreshInTheNext) {
  Lifetime owner;  // made in the first engine
  WeakLife before = owner.Watch();
  engine.reset();
  EXPECT_FALSE(before.Alive()) << "what the old engine watched has gone with it";
  engine = std::make_unique<Engine>();
  WeakLife after = owner.Watch();
  EXPECT_TRUE(after.Alive()) << "the object is still here, so a new watcher sees it";
  EXPECT_FALSE(before.Alive());
  const size_t live = engine->lives().liveCount();
  { Lifetime passing; }
  EXPECT_EQ(engine->lives().liveCount(), live);
}

TEST(DetachedLifeTest, ALifeMadeWithoutAnEngineIsNotEndedByEngines) {
  ASSERT_EQ(Engine::Current(), nullptr);
  Lifetime owner;
  WeakLife w = owner.Watch();
  { Engine e; }
  EXPECT_TRUE(w.Alive());
}

}  // namespace
