// The map prototype entered from the command line, in the binary: the tower's map with its fight
// (every enemy kind and the lead strike, each enemy that dies reports once), a tower without a
// row, the runner's configuration load, a bad argument; and in one process with the game's own
// start-up, the battle's joystick view dragged by a script walking the map's lead.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Launch/InputScript.h"
#include "app/Launch/PrototypeEntry.h"
#include "app/Launch/ScriptPlayer.h"
#include "app/Launch/Startup.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "prototype/Map/MapController.h"
#include "tests/app/PastTutorial.h"
#include "tests/kit/World.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tests on this fixture start the game binary as a child process and judge it by its exit
// status, its output and the trace it leaves, which Run parses into a list of events. Named picks
// events by name and IndexOf turns the order of delivery into numbers that can be compared. The
// later fixture, PrototypeGame, builds the game inside the test process instead, because it needs
// the lead's position, which it reads from the scene. Its Walk runs a whole game per call and
// leaves a new engine behind, so one test can compare several walks.
class PrototypeRun : public ::testing::Test {
 protected:
  PrototypeRun() {
    std::string pattern = (fs::temp_directory_path() / "prototype-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~PrototypeRun() override {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    fs::remove_all(dir, ec);
  }
  // The exit status; the trace's events in delivery order.
  int Run(const std::string& args, std::vector<json>* events = nullptr, std::string* output = nullptr) {
    const std::string trace = (dir / "trace.jsonl").string();
    const std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + trace + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
    // The command goes through the shell, which splits the arguments at blanks and sends both
    // output streams to out.txt.
    const int status = std::system(cmd.c_str());
    if (output) {
      std::ifstream in(dir / "out.txt");
      std::stringstream s;
      s << in.rdbuf();
      *output = s.str();
    }
    if (events) {
      std::ifstream in(trace);
      for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which is no object
        // and so is skipped instead of ending the test.
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event")) events->push_back(std::move(j));
      }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The result points into the caller's vector, so that vector must outlive it and must not grow
  // while the pointers are in use.
  static std::vector<const json*> Named(const std::vector<json>& events, const std::string& name) {
    std::vector<const json*> out;
    for (const json& e : events)
      if (e["event"] == name) out.push_back(&e);
    return out;
  }
  // An event that is not found gives events.size(). Comparing an index with the size thus tests
  // presence, while "a before b" also holds when b is absent, so the callers check b separately.
  // The payload is read as an object only when a view is asked for; EnterMapByTower, for one,
  // carries a plain number.
  static size_t IndexOf(const std::vector<json>& events, const std::string& name, const std::string& view = "") {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i]["event"] == name && (view.empty() || events[i]["payload"].value("UIName", "") == view)) return i;
    return events.size();
  }
  fs::path dir;
};

TEST_F(PrototypeRun, ATowersMapFightsEveryEnemyKindAndEachDeadEnemyReportsOnce) {
  // The tower's enemy kinds from the shipped configuration.
  std::ifstream csv(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
  const json config = json::parse(csv);
  // The kinds stand at the even places of mosterList: a list of four entries gives those at 0 and
  // 2. The bound i + 1 < size leaves out a last entry that has no partner.
  std::set<int> kinds;
  for (const json& row : config["towerList"])
    if (row["towerId"] == 10111)
      for (size_t i = 0; i + 1 < row["mosterList"].size(); i += 2) kinds.insert(row["mosterList"][i].get<int>());
  // With no kinds the loop over them further down would check nothing and still pass.
  ASSERT_FALSE(kinds.empty());

  std::vector<json> events;
  std::string out;
  ASSERT_EQ(Run("--prototype 10111 --seconds 90", &events, &out), 0) << out;
  const size_t enter = IndexOf(events, "EnterMapByTower");
  ASSERT_LT(enter, events.size());
  EXPECT_EQ(events[enter]["payload"], 10111);
  EXPECT_LT(enter, IndexOf(events, "Lobby_ShowGo", "MoveJoyView")) << "the joystick view opens for the map";
  EXPECT_LT(IndexOf(events, "Lobby_ShowGo", "MoveJoyView"), events.size());

  std::set<int> strikers;
  std::set<int> leadIds;
  for (const json* e : Named(events, "Wizard_Hurt")) {
    const int source = (*e)["payload"]["SourceWizardId"];
    strikers.insert(source);
    // A source id below 5000 is taken as the lead. The entity id is kept as well, because the
    // death reports name entities and not configuration rows.
    if (source < 5000) leadIds.insert((*e)["payload"]["SourceWizardEntityId"].get<int>());
  }
  for (int kind : kinds) EXPECT_TRUE(strikers.count(kind)) << "no hit from enemy kind " << kind;
  EXPECT_FALSE(leadIds.empty()) << "the lead strikes too";

  // A multiset keeps repeated ids, so a second report of the same death shows as a count of 2.
  std::multiset<std::string> dead;
  for (const json* e : Named(events, "Wizard_Dead")) dead.insert((*e)["payload"].get<std::string>());
  EXPECT_FALSE(dead.empty());
  for (const std::string& id : dead) {
    EXPECT_EQ(dead.count(id), 1u) << id << " reported twice";
    EXPECT_FALSE(leadIds.count(std::stoi(id))) << "the lead is no enemy";
  }
}

TEST_F(PrototypeRun, ATowerWithoutARowStillPlacesTheMapAndItsJoystickButNoFight) {
  std::vector<json> events;
  std::string out;
  ASSERT_EQ(Run("--prototype 999999 --seconds 8", &events, &out), 0) << out;
  EXPECT_LT(IndexOf(events, "EnterMapByTower"), IndexOf(events, "Lobby_ShowGo", "MoveJoyView"));
  // The comparison above would also hold if the view never opened; this one rules that out.
  EXPECT_LT(IndexOf(events, "Lobby_ShowGo", "MoveJoyView"), events.size());
  EXPECT_TRUE(Named(events, "Wizard_Hurt").empty());
  EXPECT_NE(out.find("no tower row 999999"), std::string::npos) << out;
}

TEST_F(PrototypeRun, TheRunnerReportsItsConfigurationLoadUpToOne) {
  std::vector<json> events;
  std::string out;
  ASSERT_EQ(Run("--prototype runner --seconds 5", &events, &out), 0) << out;
  const auto progress = Named(events, "Loading_CSVProgress");
  ASSERT_FALSE(progress.empty());
  // The last report delivered must be exactly 1, a value a float holds without rounding, so no
  // tolerance is needed.
  EXPECT_EQ((*progress.back())["payload"].get<float>(), 1.0f);
  EXPECT_TRUE(Named(events, "EnterMapByTower").empty());
}

TEST_F(PrototypeRun, ABadPrototypeArgumentIsRefused) {
  // In turn: no value, a word that names no prototype, zero, and a prototype together with a
  // battle. Run gets "--seconds 1" after each, so in the first case the bare option is followed by
  // another option and not by the end of the line.
  for (const char* args : {"--prototype", "--prototype nowhere", "--prototype 0", "--prototype 10111 --battle 10111"}) {
    std::string out;
    EXPECT_EQ(Run(std::string(args) + " --seconds 1", nullptr, &out), 2) << args << ": " << out;
  }
}

}  // namespace

// ---- one process, the game's own start-up ----

namespace {

class PrototypeGame : public fwtest::WorldTest {
 protected:
  // The lead's place after the script, on the map of a tower without enemies.
  engine::Vector3 Walk(const std::string& script) {
    // A fixed local time and preferences held in memory give each walk the same start, with
    // nothing carried over from the one before.
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    Framework::InstallPrototypeEntry(*engine, "999999");
    EXPECT_TRUE(Framework::LoadStartScene());
    std::string error;
    auto steps = Framework::ParseInputScript(script, error);
    EXPECT_TRUE(steps) << error;
    // A script that fails to parse is reported above; the empty list keeps the code from reading
    // steps that do not exist.
    Framework::ScriptPlayer player(*engine, steps ? *steps : std::vector<Framework::ScriptStep>{});
    // At most 1200 frames, so a script that never ends fails the check below instead of hanging
    // the test. The player acts after the engine's frame.
    for (int i = 0; i < 20 * 60 && !player.done() && !player.failed(); ++i) {
      engine->Frame();
      player.Frame();
    }
    EXPECT_TRUE(player.done()) << player.failure();
    auto* map = engine->scene().FindFirst<Game::Scripts::Wizard::MapController>();
    engine::GameObject* lead = map ? map->mainPlayerGo.get() : nullptr;
    EXPECT_NE(lead, nullptr);
    // The position is copied out here because the engine that owns the lead is destroyed a few
    // lines below.
    const engine::Vector3 at = lead ? lead->transform()->position() : engine::Vector3(0.0f);
    engine->Quit();
    Framework::ResetWorld();
    // The old engine is destroyed before its successor is built. Assigning the new one directly
    // would construct it while the old one still lived.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    return at;
  }
};

TEST_F(PrototypeGame, AScriptedDragOnTheJoystickViewWalksTheMapsLeadThatWay) {
  // A drag of zero length gives the place where the lead stands without being steered. Subtracting
  // it leaves only the movement that the drag caused.
  const engine::Vector3 still = Walk("wait 1\ndrag MoveJoyView . 0 0\nwait 0.2\n");
  struct Case {
    const char* by;
    engine::Vector3 way;
  };
  // A drag up the screen should lead along +z, and one to the left along -x.
  const Case cases[] = {{"0 200", {0, 0, 1}}, {"-200 0", {-1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    const engine::Vector3 moved = Walk(std::string("wait 1\ndrag MoveJoyView . ") + c.by + "\nwait 0.2\n") - still;
    // The dot product with the expected direction gives the distance walked that way, and the
    // cross product below gives the sideways drift. For {-1, 0, 0} they come to -moved.x and
    // |moved.z|.
    const float along = moved.x * c.way.x + moved.z * c.way.z;
    const float across = std::abs(moved.x * c.way.z - moved.z * c.way.x);
    EXPECT_GT(along, 0.5f) << "moved " << moved.x << ", " << moved.z;
    // The drift may be less than a quarter of the way walked, about 14 degrees off: after 2 units
    // forward it must stay under 0.5.
    EXPECT_LT(across, along / 4) << "moved " << moved.x << ", " << moved.z;
  }
}

}  // namespace
