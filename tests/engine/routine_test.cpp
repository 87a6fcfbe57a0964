// Routines and delayed calls: waits, nesting, and stopping with their owner.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared before obj and host because members are built in order: GameObject::Create needs a
  // current engine, and this one must be it.
  Engine engine;
  GameObject* obj = GameObject::Create("host");
  Host* host = obj->AddComponent<Host>();
  std::vector<std::string> log;
};

// The coroutine keeps a reference to the vector, not a copy, so the caller's log must live as long
// as the routine does.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await NextFrame{};
  log.push_back("frame");
  co_await WaitSeconds{0.5f};
  log.push_back("half");
}

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenByFrameAndTime) {
  host->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  engine.Frame();
  EXPECT_EQ(log.size(), 2u);
  // The half second starts in the first Frame. 29 more frames fall short and the 30th ends it, so
  // one frame is 1/60 s.
  engine.Step(29);
  EXPECT_EQ(log.size(), 2u);
  engine.Step(1);
  EXPECT_EQ(log.back(), "half");
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-start");
  co_await NextFrame{};
  log.push_back("child-end");
}
Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-start");
  // The child runs at once to its own wait, and the parent goes on in the same frame in which the
  // child ends.
  co_await Child(log);
  log.push_back("parent-end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

// Counts before it waits, so the counter reads one for the start plus one per frame. It has no end
// of its own.
Routine Forever(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StopsWhenOwnerIsDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Host*, GameObject*)> stop;
  };
  const Case cases[] = {
      {"disabled", [](Host* h, GameObject*) { h->SetEnabled(false); }},
      {"deactivated", [](Host*, GameObject* o) { o->SetActive(false); }},
      {"destroyed", [](Host*, GameObject* o) { Destroy(o); }},
  };
  for (const Case& c : cases) {
    GameObject* o = GameObject::Create(c.name);
    Host* h = o->AddComponent<Host>();
    int counter = 0;
    h->StartRoutine(Forever(counter));
    engine.Step(3);
    EXPECT_EQ(counter, 4) << c.name;
    c.stop(h, o);
    engine.Step(3);
    // Allows one more step after the stop (4 or 5). What must hold is that the value stays put
    // from here on.
    EXPECT_LE(counter, 5) << c.name;
    int frozen = counter;
    // After the frames above, a destroyed host and object must not be touched. For the other
    // cases, switching both on undoes whichever was off.
    if (std::string(c.name) != "destroyed") {
      h->SetEnabled(true);
      o->SetActive(true);
    }
    engine.Step(3);
    EXPECT_EQ(counter, frozen) << c.name << ": a stopped routine never resumes";
  }
}

TEST_F(RoutineTest, CannotStartOnInactiveOwner) {
  obj->SetActive(false);
  LogCapture capture;
  int counter = 0;
  EXPECT_FALSE(host->StartRoutine(Forever(counter)));
  // Forever counts before its first wait, so 0 shows that merely creating the routine runs none of
  // its body.
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(capture.ContainsError("routine not started"));
}

Routine Waiter(bool& flag, int& done) {
  co_await WaitUntil{[&] { return flag; }};
  ++done;
}

TEST_F(RoutineTest, WaitUntilAndRealTimeWaits) {
  bool flag = false;
  int done = 0;
  host->StartRoutine(Waiter(flag, done));
  engine.Step(5);
  EXPECT_EQ(done, 0);
  flag = true;
  // The condition is looked at again each frame, so the first frame after the flag turns true ends
  // the wait.
  engine.Frame();
  EXPECT_EQ(done, 1);

  // A real-time wait goes on while the time scale is 0; a scaled one does not.
  auto scaled = [](int& n) -> Routine {
    // The lambda captures nothing and takes n as a parameter, because captures would live in the
    // lambda object and not in the coroutine's frame.
    co_await WaitSeconds{0.1f};
    ++n;
  };
  auto real = [](int& n) -> Routine {
    co_await WaitSeconds{0.1f, true};
    ++n;
  };
  int s = 0, r = 0;
  host->StartRoutine(scaled(s));
  host->StartRoutine(real(r));
  Time::SetTimeScale(0);
  // Ten frames are about 0.17 s, enough for the 0.1 s wait in real time.
  engine.Step(10);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(r, 1);
  Time::SetTimeScale(1);
  engine.Step(10);
  EXPECT_EQ(s, 1);
}

Routine Throws() {
  co_await NextFrame{};
  // Thrown after a wait, so it surfaces inside a frame and not inside StartRoutine.
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
  LogCapture capture;
  host->StartRoutine(Throws());
  engine.Frame();
  EXPECT_TRUE(capture.ContainsError("routine broke"));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine StopsItself(Host* h, int& after) {
  co_await NextFrame{};
  h->SetEnabled(false);  // stops this very routine
  // The body is still running when its owner goes off. This wait is where it is left, so the line
  // after it must never run.
  co_await NextFrame{};
  ++after;
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnerEndsSafely) {
  int after = 0;
  host->StartRoutine(StopsItself(host, after));
  engine.Step(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceRepeatAndCancelWithOwner) {
  int once = 0, rep = 0;
  host->Invoke([&] { ++once; }, 0.5f);
  uint64_t id = host->InvokeRepeating([&] { ++rep; }, 0.0f, 0.25f);
  engine.Step(29);
  EXPECT_EQ(once, 0);
  engine.Step(1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rep, 3);  // at 0, 0.25, 0.5
  host->CancelInvoke(id);
  engine.Step(30);
  EXPECT_EQ(rep, 3);
  // Due after about six frames, but the owner is destroyed first, so the 30 frames below leave the
  // count at 1.
  host->Invoke([&] { ++once; }, 0.1f);
  Destroy(obj);
  engine.Step(30);
  EXPECT_EQ(once, 1);
}

}  // namespace
