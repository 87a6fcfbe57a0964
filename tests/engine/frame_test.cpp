// Frame semantics: the delta read inside fixed steps, the physics slot, and the per-type update
// order of the Update, LateUpdate and FixedUpdate lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// ---- fixed-step delta ----

struct DeltaProbe : Component {
  // One entry per hook call, so the length of each vector also tells how often that hook ran.
  std::vector<float> fixed, update, late;
  void FixedUpdate() override { fixed.push_back(Time::deltaTime()); }
  void Update() override { update.push_back(Time::deltaTime()); }
  void LateUpdate() override { late.push_back(Time::deltaTime()); }
};

// The step count follows from the scaled time: 4 x 0.04 s is 0.16 s, or 8 steps of 0.02 s; at half
// scale it is 0.08 s, or 4; paused, none.
struct FixedCase {
  const char* name;
  float timeScale;
  int fixedSteps;     // over four frames of 0.04 s with a 0.02 s step
  float frameDelta;   // the scaled delta outside fixed steps
};

class FixedStepDelta : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepDelta, ReadsTheFixedStepInsideFixedHooksAndTheScaledFrameDeltaElsewhere) {
  const FixedCase c = GetParam();
  Engine e(EngineOptions{0.02, 1});
  auto* probe = GameObject::Create("probe")->AddComponent<DeltaProbe>();
  std::vector<float> physics;
  e.AddFrameHook(FramePhase::Physics, [&] { physics.push_back(Time::deltaTime()); });
  // No case expects -1, so a hook that never ran would fail the check below.
  float animate = -1;
  e.AddFrameHook(FramePhase::Animate, [&] { animate = Time::deltaTime(); });
  // Set while the engine exists and before the first frame, so all four frames share one scale.
  Time::SetTimeScale(c.timeScale);
  for (int i = 0; i < 4; ++i) e.Frame(0.04);

  // The length is checked first because the loop after it would pass on an empty vector.
  ASSERT_EQ(probe->fixed.size(), static_cast<size_t>(c.fixedSteps));
  for (float d : probe->fixed) EXPECT_FLOAT_EQ(d, 0.02f);
  ASSERT_EQ(physics.size(), static_cast<size_t>(c.fixedSteps));
  for (float d : physics) EXPECT_FLOAT_EQ(d, 0.02f);
  ASSERT_EQ(probe->update.size(), 4u);
  for (float d : probe->update) EXPECT_FLOAT_EQ(d, c.frameDelta);
  for (float d : probe->late) EXPECT_FLOAT_EQ(d, c.frameDelta);
  EXPECT_FLOAT_EQ(animate, c.frameDelta);
  // The fixed step must not leak out: once the frame ends, the scaled frame delta is what callers
  // read again.
  EXPECT_FLOAT_EQ(Time::deltaTime(), c.frameDelta) << "after the frame";
  // The unscaled delta is the length passed to Frame, even when paused.
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepDelta,
                         ::testing::Values(FixedCase{"Normal", 1.0f, 8, 0.04f}, FixedCase{"Half", 0.5f, 4, 0.02f},
                                           FixedCase{"Paused", 0.0f, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSlot, RunsOncePerFixedStepRightAfterFixedUpdate) {
  Engine e(EngineOptions{0.02, 1});
  std::vector<std::string> log;
  struct Stepper : Component {
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("fixed"); }
    void Update() override { log->push_back("update"); }
  };
  // The pointer is set before any frame runs, since the hooks use it without a check.
  GameObject::Create("s")->AddComponent<Stepper>()->log = &log;
  e.AddFrameHook(FramePhase::Physics, [&] { log.push_back("physics"); }, 5);
  // Registered second but with the lower number, so it must run before the other physics hook.
  e.AddFrameHook(FramePhase::Physics, [&] { log.push_back("physics-first"); }, -5);
  e.Frame(0.04);  // two steps
  e.Frame(0.01);  // none yet (half a step carried)
  e.Frame(0.01);  // one
  // The first frame gives two full fixed rounds and then one update. The second gives only its
  // update, and the third completes the carried step: 0.01 + 0.01 = 0.02.
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "physics-first", "physics", "fixed", "physics-first", "physics",
                                           "update", "update", "fixed", "physics-first", "physics", "update"}));
}

TEST(TimeWithoutEngine, ReadsClocksThatNeverStartedAndRefusesWrites) {
  // The rest holds only with no engine alive, so an engine left over from another test stops this
  // one here.
  ASSERT_EQ(Engine::Current(), nullptr);
  LogCapture log;
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Refused with a logged error; the scale still reads 1 afterwards.
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.ContainsError("Time::SetTimeScale without an engine"));
  // Neither the reads nor the refused write may create an engine as a side effect.
  EXPECT_EQ(Engine::Current(), nullptr);
}

// ---- update order ----

std::vector<std::string>* g_runs = nullptr;

// Writes one entry per hook call, such as U:A1, so a single list can be split by hook later. The
// hooks use g_runs unchecked, so it must be set before a frame runs.
struct Tracked : Component {
  std::string id;
  void Update() override { g_runs->push_back("U:" + id); }
  void LateUpdate() override { g_runs->push_back("L:" + id); }
  void FixedUpdate() override { g_runs->push_back("F:" + id); }
};
struct Manager : Tracked {
  // Lower numbers run earlier. The value belongs to the type, so every instance shares it.
  static constexpr int kUpdateOrder = -100;
};
struct Actor : Tracked {};  // no order of its own: 0
struct Boss : Actor {};     // inherits its base's
struct FollowCamera : Tracked {
  static constexpr int kUpdateOrder = 100;
};
struct SubManager : Manager {
  static constexpr int kUpdateOrder = -50;  // declares its own
};

// Checked while compiling: a type with no order gets 0, an inherited order applies, and a type's
// own declaration wins over its base's.
static_assert(detail::HooksOf<Actor>().updateOrder == 0);
static_assert(detail::HooksOf<Boss>().updateOrder == 0);
static_assert(detail::HooksOf<Manager>().updateOrder == -100);
static_assert(detail::HooksOf<SubManager>().updateOrder == -50);
static_assert(detail::HooksOf<FollowCamera>().updateOrder == 100);

// Picks the component type from the first letter of the id. The id must start with M, S, A, B or
// C, as the other letters create nothing to hold it. It is set after AddComponent, in time for the
// first update.
Tracked* AddTracked(GameObject* o, const std::string& id) {
  Tracked* t = nullptr;
  switch (id[0]) {
    case 'M': t = o->AddComponent<Manager>(); break;
    case 'S': t = o->AddComponent<SubManager>(); break;
    case 'A': t = o->AddComponent<Actor>(); break;
    case 'B': t = o->AddComponent<Boss>(); break;
    case 'C': t = o->AddComponent<FollowCamera>(); break;
  }
  t->id = id;
  return t;
}

struct OrderCase {
  const char* name;
  std::vector<std::string> created;   // components by kind letter and number, in creation order
  std::vector<std::string> expected;  // the order every list runs them in
};

class UpdateOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { g_runs = &runs; }
  // Test bodies own their engines, so those are gone before the list is detached here.
  void TearDown() override { g_runs = nullptr; }
  // Takes the Update entries in the order they ran and strips the prefix, so U:A1 comes back as
  // A1.
  std::vector<std::string> Updates() const {
    std::vector<std::string> out;
    for (const std::string& r : runs)
      if (r.rfind("U:", 0) == 0) out.push_back(r.substr(2));
    return out;
  }
  std::vector<std::string> runs;
};
// Adds a parameter to the same fixture, so the table of cases and the plain tests share one
// set-up.
class UpdateOrder : public UpdateOrderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(UpdateOrder, EveryListRunsByTypeOrderThenCreationOrder) {
  const OrderCase& c = GetParam();
  Engine e;
  // Half on one object, half on separate ones: the order is per type, not per object.
  GameObject* shared = GameObject::Create("shared");
  for (size_t i = 0; i < c.created.size(); ++i)
    AddTracked(i % 2 ? shared : GameObject::Create(c.created[i]), c.created[i]);
  e.Frame();  // starts them
  // Drops the entries of the starting frame, leaving one settled frame to compare.
  runs.clear();
  e.Frame();
  // All three lists must match in full, so the measured frame has to run exactly one fixed step as
  // well as its two updates.
  for (const char* list : {"F:", "U:", "L:"}) {
    std::vector<std::string> got;
    for (const std::string& r : runs)
      if (r.rfind(list, 0) == 0) got.push_back(r.substr(2));
    EXPECT_EQ(got, c.expected) << list;
  }
}

// In the last case M1 (-100) leads, S1 and S2 (-50) follow in creation order, then A1 (0) and C1
// (100), although C1 was made first.
INSTANTIATE_TEST_SUITE_P(
    Creations, UpdateOrder,
    ::testing::Values(
        OrderCase{"ManagerCreatedLast", {"A1", "A2", "M1"}, {"M1", "A1", "A2"}},
        OrderCase{"CameraCreatedFirst", {"C1", "A1", "M1", "B1"}, {"M1", "A1", "B1", "C1"}},
        OrderCase{"AlreadyInOrder", {"M1", "A1", "C1"}, {"M1", "A1", "C1"}},
        OrderCase{"EqualOrdersKeepCreationOrder", {"A2", "B1", "A1", "M2", "M1"}, {"M2", "M1", "A2", "B1", "A1"}},
        OrderCase{"OwnOrderBeatsInherited", {"C1", "S1", "A1", "M1", "S2"}, {"M1", "S1", "S2", "A1", "C1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateOrderTest, ATypeOfNewOrderAddedWhileTheListRunsLeavesTheRunningOnesRunningOnce) {
  Engine e;
  // Declares no order, so it runs at 0 among the other actors, and the lists change while its own
  // order is being run.
  struct Spawner : Actor {
    bool spawned = false;
    void Update() override {
      // Records this run before spawning, so the spawner itself shows up once per frame like its
      // neighbours.
      Actor::Update();
      if (spawned) return;
      spawned = true;
      AddTracked(GameObject::Create("late"), "S9");  // a bucket before the running one
      AddTracked(GameObject::Create("later"), "C9");  // and one after it
    }
  };
  AddTracked(GameObject::Create("a"), "A1");
  auto* sp = GameObject::Create("spawner")->AddComponent<Spawner>();
  sp->id = "A2";
  AddTracked(GameObject::Create("b"), "A3");
  e.Frame();
  // A list disturbed by the insertions could skip A3 or run an actor twice; the exact match rules
  // out both.
  EXPECT_EQ(Updates(), (std::vector<std::string>{"A1", "A2", "A3"})) << "new ones wait for their Start";
  runs.clear();
  e.Frame();
  // Once started, S9 (-50) runs ahead of the actors and C9 (100) after them.
  EXPECT_EQ(Updates(), (std::vector<std::string>{"S9", "A1", "A2", "A3", "C9"}));
}

TEST_F(UpdateOrderTest, DestroyedComponentsLeaveTheirListAndTheRestKeepTheirOrder) {
  Engine e;
  std::vector<Tracked*> actors;
  for (int i = 0; i < 100; ++i) actors.push_back(AddTracked(GameObject::Create("a"), "A" + std::to_string(i)));
  // Made last but of order -100, so it must still come first once the actors' list has holes.
  AddTracked(GameObject::Create("m"), "M1");
  e.Frame();
  // Enough holes to compact the list.
  for (int i = 0; i < 100; ++i)
    if (i % 3) Destroy(actors[static_cast<size_t>(i)]->gameObject());
  // Destruction takes effect at the end of this frame, so its entries are cleared before
  // measuring.
  e.Frame();
  runs.clear();
  e.Frame();
  std::vector<std::string> expected{"M1"};
  // Every index not divisible by 3 was destroyed, 66 in all; the 34 left, A0, A3 up to A99, must
  // keep their order.
  for (int i = 0; i < 100; i += 3) expected.push_back("A" + std::to_string(i));
  EXPECT_EQ(Updates(), expected);
}

}  // namespace
