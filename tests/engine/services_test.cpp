// Engine-owned state: services by type, their teardown, the current engine when engines go in any
// order, instance ids, and objects working on the engine that owns them while another is current.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Counter {
  // The default lets GetOrAdd build a Counter without arguments, which then starts at 0.
  explicit Counter(int start = 0) : value(start) {}
  int value;
};
struct Base {
  virtual ~Base() = default;
  virtual int Kind() const { return 1; }
};
struct Derived : Base {
  int Kind() const override { return 2; }
};

TEST(ServicesTest, GetOrAddMakesOnceAndGetNeverMakes) {
  Engine e;
  EXPECT_EQ(e.Get<Counter>(), nullptr);
  Counter& c = e.GetOrAdd<Counter>(5);
  EXPECT_EQ(c.value, 5);
  // The second call hands back the same object and ignores the 9, so the value is still 5.
  EXPECT_EQ(&e.GetOrAdd<Counter>(9), &c) << "arguments only matter for the first";
  EXPECT_EQ(e.Get<Counter>(), &c);
  // Const is dropped from the key: both spellings find the one service.
  EXPECT_EQ(e.Get<const Counter>(), &c);
  e.Remove<Counter>();
  EXPECT_EQ(e.Get<Counter>(), nullptr);
  EXPECT_EQ(e.GetOrAdd<Counter>().value, 0) << "a new one after removal";
}

TEST(ServicesTest, SetKeysByTheNamedTypeAndReplaces) {
  Engine e;
  // The type named in the call is the key, not the type of the object. That is why asking for
  // Derived below finds nothing.
  e.Set<Base>(std::make_shared<Derived>());
  ASSERT_NE(e.Get<Base>(), nullptr);
  EXPECT_EQ(e.Get<Base>()->Kind(), 2);
  EXPECT_EQ(e.Get<Derived>(), nullptr);
  auto kept = std::make_shared<Base>();
  // Here the key is deduced from the pointer as Base, so this takes the place of the Derived set
  // above.
  e.Set(kept);
  EXPECT_EQ(e.Get<Base>(), kept.get());
}

// Each records its end; the youngest may use the older ones while it goes.
std::vector<std::string>* g_ends = nullptr;
struct First {
  ~First() { g_ends->push_back("first"); }
};
struct Second {
  // Asks the current engine for First while this service is going, which tells both whether an
  // engine is still current and whether First has already gone.
  ~Second() {
    Engine* e = Engine::Current();
    g_ends->push_back(std::string("second sees first: ") + (e && e->Get<First>() ? "yes" : "no"));
    e->GetOrAdd<First>();  // made while they go: dropped in the same teardown
  }
};
struct Third {
  ~Third() { g_ends->push_back("third"); }
};

TEST(ServicesTest, ServicesGoNewestFirstWhileTheirEngineIsStillCurrent) {
  std::vector<std::string> ends;
  // Must point at a live vector before any of these services ends, and is cleared only after the
  // engine's scope has closed.
  g_ends = &ends;
  {
    Engine e;
    e.GetOrAdd<First>();
    e.GetOrAdd<Second>();
    e.GetOrAdd<Third>();
    e.Remove<First>();
    e.GetOrAdd<First>();  // now the newest
  }
  g_ends = nullptr;
  // Remove gives the first entry. Teardown then takes the re-added First, Third and Second in
  // turn. Second finds no First and makes one, whose end is the last entry.
  EXPECT_EQ(ends, (std::vector<std::string>{"first", "first", "third", "second sees first: no", "first"}));
}

TEST(EngineCurrentTest, IsTheNewestLiveEngineWhicheverGoesFirst) {
  // An engine left over from an earlier test would spoil the checks on null below.
  ASSERT_EQ(Engine::Current(), nullptr);
  {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), b.get());
    b.reset();
    EXPECT_EQ(Engine::Current(), a.get());
  }
  EXPECT_EQ(Engine::Current(), nullptr);
  {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    a.reset();  // the older one first
    EXPECT_EQ(Engine::Current(), b.get());
    b.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
  }
}

TEST(InstanceIdTest, EachEngineCountsItsOwn) {
  InstanceId firstRun;
  {
    Engine e;
    firstRun = GameObject::Create("x")->GetInstanceID();
    // Moves this engine's count well on, so a count shared between engines would show in the next
    // one.
    for (int i = 0; i < 10; ++i) GameObject::Create("y");
  }
  Engine again;
  EXPECT_EQ(GameObject::Create("x")->GetInstanceID(), firstRun) << "a new engine starts from the same id";
  GameObject* inAgain = GameObject::Create("z");
  {
    Engine other;  // alive at the same time
    GameObject* inOther = GameObject::Create("z");
    EXPECT_EQ(inOther->GetInstanceID(), firstRun);
    // The second object of each engine gets the same id, so an id is unique only within its
    // engine.
    EXPECT_EQ(GameObject::Create("w")->GetInstanceID(), inAgain->GetInstanceID());
  }
}

struct Ticker : Component {
  int updates = 0;
  int routineSteps = 0;
  void Update() override { ++updates; }
  // A member coroutine keeps the this pointer, so the Ticker must outlive it. Starting it on the
  // same Ticker ties the two together.
  Routine Count() {
    for (;;) {
      ++routineSteps;
      co_await NextFrame{};
    }
  }
};

TEST(TwoEnginesTest, AnObjectWorksOnTheEngineThatOwnsItWhileAnotherIsCurrent) {
  auto a = std::make_unique<Engine>();
  GameObject* rootA = GameObject::Create("rootA");
  auto b = std::make_unique<Engine>();
  ASSERT_EQ(Engine::Current(), b.get());

  // Made under A's object while B is current: it belongs to A.
  GameObject* child = GameObject::Create("child", rootA);
  Ticker* t = child->AddComponent<Ticker>();
  Ref<Ticker> ref(t);
  EXPECT_EQ(&child->engine(), a.get());
  EXPECT_EQ(t->engine(), a.get());
  EXPECT_EQ(b->scene().CountObjects(), 0u);
  // Counted by the engine that owns the component, though the other one is current at the time of
  // the call.
  t->StartRoutine(t->Count());
  EXPECT_EQ(a->RoutineCount(), 1u);
  EXPECT_EQ(b->RoutineCount(), 0u);

  b->Frame();
  EXPECT_EQ(t->updates, 0) << "B's frames do not run A's components";
  a->Frame();
  a->Frame();
  EXPECT_EQ(t->updates, 2);

  b.reset();  // B going leaves A's objects and their references alone
  EXPECT_TRUE(ref);
  Destroy(child);
  a->Frame();
  EXPECT_FALSE(ref);
  // Only rootA is left once the child has gone.
  EXPECT_EQ(a->scene().CountObjects(), 1u);
}

struct Spawner : Component {
  Engine* seen = nullptr;
  void Update() override {
    // Read during Update, so it holds whichever engine was current while the frame ran.
    seen = Engine::Current();
    if (!gameObject()->GetChild(0)) GameObject::Create("spawned");
  }
};

// Each remembers which engine was current when it went.
std::vector<Engine*>* g_seenAtEnd = nullptr;
struct EndProbe {
  ~EndProbe() { g_seenAtEnd->push_back(Engine::Current()); }
};

TEST(TwoEnginesTest, AnEngineIsCurrentInsideItsOwnFramesAndTeardown) {
  auto a = std::make_unique<Engine>();
  Spawner* s = GameObject::Create("spawner")->AddComponent<Spawner>();
  a->GetOrAdd<EndProbe>();
  auto b = std::make_unique<Engine>();
  a->Frame();
  EXPECT_EQ(s->seen, a.get());
  EXPECT_NE(a->scene().FindRoot("spawned"), nullptr) << "made in the engine whose frame ran";
  EXPECT_EQ(b->scene().CountObjects(), 0u);
  EXPECT_EQ(Engine::Current(), b.get()) << "the newest again once the frame is over";

  std::vector<Engine*> seen;
  g_seenAtEnd = &seen;
  // Kept only to compare addresses after the engine is gone. It must not be dereferenced then.
  Engine* rawA = a.get();
  a.reset();
  g_seenAtEnd = nullptr;
  EXPECT_EQ(seen, std::vector<Engine*>{rawA}) << "a service going sees its own engine";
  EXPECT_EQ(Engine::Current(), b.get());
}

TEST(TwoEnginesTest, ServicesAndTweensAreTheirOwn) {
  Engine a;
  a.GetOrAdd<Counter>(1);
  GameObject* oa = GameObject::Create("a");
  // Moves x to 5 over one second. It is started while a is the only engine, so it is a's frames
  // that must drive it.
  Tween ta = tw::MoveLocalX(oa->transform(), 5.0f, 1.0f);
  Engine b;
  InstallTweens(b);
  EXPECT_EQ(b.Get<Counter>(), nullptr);
  b.GetOrAdd<Counter>(2);
  EXPECT_EQ(a.Get<Counter>()->value, 1);
  EXPECT_EQ(tw::Manager(), b.Get<TweenManager>());
  EXPECT_NE(tw::Manager(), a.Get<TweenManager>());
  EXPECT_EQ(b.Get<TweenManager>()->ActiveCount(), 0u);
  // 120 frames at 1/60 s are two seconds, twice the tween's length, so a tween run by the wrong
  // engine would have finished.
  b.Step(120);
  EXPECT_FLOAT_EQ(oa->transform()->localPosition().x, 0.0f) << "B's frames do not run A's tweens";
  a.Step(120);
  EXPECT_FLOAT_EQ(oa->transform()->localPosition().x, 5.0f);
  EXPECT_FALSE(ta.IsActive());
}

}  // namespace
