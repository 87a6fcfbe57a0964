// The start-up sequence: named steps put in order by what they must follow and precede.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Common/World.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "tests/kit/World.h"

namespace {

using Framework::Common::StartupOrder;
using Framework::Common::StartupSequence;
using Framework::Common::StartupStage;
using Names = std::vector<std::string>;

// A step as a table row writes it. Plan supplies the action, so a row holds just the name and the
// constraints under test.
struct Planned {
  const char* name;
  StartupOrder order;
};

class StartupSequenceTest : public fwtest::WorldTest {
 protected:
  // Asks for the sequence of the current engine on each call, because Fresh replaces that engine
  // and a reference kept from before would belong to the old one.
  StartupSequence& Sequence() { return StartupSequence::Of(*engine); }
  // A new engine for the next case of a table.
  void Fresh() {
    Framework::ResetWorld();
    engine = std::make_unique<engine::Engine>();
    // The list belongs to the fixture and outlives the engine, so without this the next case would
    // start with the previous case's names.
    ran.clear();
  }
  void Plan(const std::vector<Planned>& steps) {
    for (const Planned& p : steps) {
      // The action captures its own copy of the name, since p is gone by the time Run calls it.
      std::string name = p.name;
      Sequence().Add(StartupStage::LobbyStart, name, p.order, [this, name] { ran.push_back(name); });
    }
  }
  Names ran;
};

// Each row is checked twice against one list: as the order the sequence reports and as the order
// the actions really ran in. In the second row "a" waits for "c", so "b" and "c" go first and "a"
// comes last.
TEST_F(StartupSequenceTest, StepsRunAfterWhatTheyFollowAndTiesKeepTheOrderTheyWereAdded) {
  struct Case {
    const char* name;
    std::vector<Planned> steps;
    Names order;
  } cases[] = {
      {"without constraints, as added", {{"a", {}}, {"b", {}}, {"c", {}}}, {"a", "b", "c"}},
      {"after moves a step behind the one it names", {{"a", {.after = {"c"}}}, {"b", {}}, {"c", {}}}, {"b", "c", "a"}},
      {"before holds back the step it names", {{"a", {}}, {"b", {}}, {"c", {.before = {"a"}}}},
       {"b", "c", "a"}},
      {"a waiting step lets later ones pass", {{"a", {}}, {"b", {.after = {"d"}}}, {"c", {}}, {"d", {}}},
       {"a", "c", "d", "b"}},
      // A library below names nothing above; the one above places itself on both sides of it.
      {"a step between two of a lower library",
       {{"low 1", {}}, {"low 2", {}}, {"high", {.after = {"low 1"}, .before = {"low 2"}}}},
       {"low 1", "high", "low 2"}},
      {"a step added last stays last", {{"a", {}}, {"b", {.before = {"a"}}}, {"c", {.after = {"b"}}}},
       {"b", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Plan(c.steps);
    EXPECT_EQ(Sequence().Order(StartupStage::LobbyStart), c.order);
    Sequence().Run(StartupStage::LobbyStart);
    EXPECT_EQ(ran, c.order);
    EXPECT_TRUE(Sequence().failure().empty());
  }
}

TEST_F(StartupSequenceTest, AnUnknownNameOrACycleStopsTheStartUpBeforeAnyStepRuns) {
  // The cycle texts state each link as "after", so a "before" is turned round: "c" before "a" is
  // reported as "a" after "c", which gives "a" after "c" after "b" after "a".
  struct Case {
    const char* name;
    std::vector<Planned> steps;
    const char* logged;
  } cases[] = {
      {"following a step nobody added", {{"a", {}}, {"b", {.after = {"ghost"}}}},
       "start-up step \"b\" names \"ghost\", which no step carries"},
      {"preceding a step nobody added", {{"a", {.before = {"ghost"}}}, {"b", {}}},
       "start-up step \"a\" names \"ghost\", which no step carries"},
      {"two steps each after the other", {{"a", {.after = {"b"}}}, {"b", {.after = {"a"}}}, {"c", {}}},
       "round a cycle: \"a\" after \"b\" after \"a\""},
      {"a cycle closed by before", {{"a", {}}, {"b", {.after = {"a"}}}, {"c", {.after = {"b"}, .before = {"a"}}}},
       "round a cycle: \"a\" after \"c\" after \"b\" after \"a\""},
      {"a step after itself", {{"a", {.after = {"a"}}}}, "round a cycle: \"a\" after \"a\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Plan(c.steps);
    std::string error;
    // An order that cannot be made comes back empty, with the reason in the string. Even "a" and
    // "c", which have no part in the fault of some rows, are left out.
    EXPECT_TRUE(Sequence().Order(StartupStage::LobbyStart, &error).empty());
    EXPECT_NE(error.find(c.logged), std::string::npos) << error;

    // Created after the query above, so the message found in it has to come from Run.
    engine::LogCapture log;
    Names shown;
    // Registered before Run, so that the failure text has a receiver when it is raised.
    Framework::Manager::EventManager::Instance()->AddListener(
        Framework::Events::Loading_CSVError, Framework::Manager::EventManager::Instance(), "shown",
        [&](const std::string& text) { shown.push_back(text); });
    Sequence().Run(StartupStage::LobbyStart);
    engine->Frame();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.ContainsError(c.logged));
    // The stored failure is one fixed text for both kinds of fault; the step names appear in the
    // log alone.
    EXPECT_EQ(Sequence().failure(), StartupSequence::kOrderFailureText);
    EXPECT_EQ(shown, Names{StartupSequence::kOrderFailureText}) << "the loading view shows why";
  }
}

// The second Add is refused with a logged error and its action is dropped, so the sequence still
// runs.
TEST_F(StartupSequenceTest, ANameTakenTwiceKeepsTheFirstStep) {
  engine::LogCapture log;
  Sequence().Add(StartupStage::LobbyStart, "a", {}, [this] { ran.push_back("first"); });
  Sequence().Add(StartupStage::LobbyStart, "a", {}, [this] { ran.push_back("second"); });
  Sequence().Run(StartupStage::LobbyStart);
  EXPECT_EQ(ran, Names{"first"});
  EXPECT_TRUE(log.ContainsError("start-up step \"a\" added twice"));
}

TEST_F(StartupSequenceTest, AThrowingStepIsLoggedAndTheRestRunAndLaterStepsJoinTheNextRun) {
  engine::LogCapture log;
  Sequence().Add(StartupStage::LobbyStart, "throws", {}, [] { throw std::runtime_error("no data"); });
  // Following "throws" shows that a failed step still counts as done for the steps waiting on it.
  Sequence().Add(StartupStage::LobbyStart, "adds", {.after = {"throws"}}, [this] {
    ran.push_back("adds");
    // On the first run the list holds just "adds", so its size is 1 and the new step is added. On
    // the second run "added" has gone first, the size is 2, and the name is not added again.
    if (ran.size() == 1) Sequence().Add(StartupStage::LobbyStart, "added", {.before = {"adds"}}, [this] { ran.push_back("added"); });
  });
  Sequence().Run(StartupStage::LobbyStart);
  EXPECT_TRUE(log.ContainsError("start-up step \"throws\" failed: no data"));
  EXPECT_EQ(ran, Names{"adds"});
  ran.clear();
  Sequence().Run(StartupStage::LobbyStart);
  EXPECT_EQ(ran, (Names{"added", "adds"}));
}

}  // namespace
