// The per-frame sets of the animators and the particle systems: who is advanced in a frame when
// members come and go while the set ticks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TickSet.h"

using namespace engine;

namespace {

struct Member {
  std::string name;
  std::vector<std::string>* log = nullptr;
  std::function<void()> onAdvance;
  bool destroying = false;
  bool IsDestroying() const { return destroying; }
  void Advance(float dt) {
    log->push_back(name + " " + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
    if (onAdvance) onAdvance();
  }
};

class Members final : public TickSet<Member> {
 public:
  explicit Members(Engine& e) : TickSet(e, FramePhase::Animate, 0) {}
};

class TickSetTest : public ::testing::Test {
 protected:
  Member Make(const char* name) {
    Member m;
    m.name = name;
    m.log = &log;
    return m;
  }
  Engine engine;
  Members& set = engine.GetOrAdd<Members>(engine);
  std::vector<std::string> log;
};

TEST_F(TickSetTest, EachMemberAdvancesOnceAFrameByTheScaledDeltaInTheOrderItWasAdded) {
  Member a = Make("a"), b = Make("b");
  set.Add(&b);
  set.Add(&a);
  set.Add(&b);  // once only
  engine.time().timeScale = 0.5f;
  engine.Frame(0.04);
  EXPECT_EQ(log, (std::vector<std::string>{"b 20", "a 20"}));
  EXPECT_EQ(set.size(), 2u);
}

TEST_F(TickSetTest, MembersThatComeOrGoWhileTheSetTicksChangeOnlyWhatIsStillAhead) {
  Member a = Make("a"), b = Make("b"), c = Make("c"), late = Make("late"), gone = Make("gone");
  set.Add(&a);
  set.Add(&b);
  set.Add(&c);
  set.Add(&gone);
  gone.destroying = true;  // its destroy is asked for: skipped until it leaves
  // a brings in a newcomer and takes b out; b's place is skipped, c still runs.
  a.onAdvance = [&] {
    set.Add(&late);
    set.Remove(&b);
  };
  engine.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a 20", "c 20"}));
  a.onAdvance = nullptr;
  log.clear();
  engine.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a 20", "c 20", "late 20"})) << "the newcomer starts with the next frame";
  set.Remove(&gone);
  EXPECT_EQ(set.size(), 3u);
  std::vector<std::string> seen;
  set.ForEach([&](const Member& m) { seen.push_back(m.name); });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "late"}));
}

}  // namespace
