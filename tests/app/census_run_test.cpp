// The world a battle leaves behind: the trace's census just before each start and one frame after
// each exit. A scripted player's first group, and a second battle in the same run, must leave the
// live figures exactly where they were before the first start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PastTutorial.h"

namespace {

namespace fs = std::filesystem;

// The chapter page's start button of the second group's cell, once the first group is won.
constexpr const char* kSecondGroupStart = "Start/UIRoot/ContentCanvas/UIViewport/Main_WarView/Levels/Viewport/Content/Item_1/Start";

struct CensusLine {
  int64_t frame = 0;
  nlohmann::json census;
  bool afterExit = false;  // taken after an exit, else before a start
};

class CensusRun : public ::testing::Test {
 protected:
  CensusRun() : dir(fs::temp_directory_path() / ("census_run_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~CensusRun() override { fs::remove_all(dir); }

  // A run from the lobby of a player past the tutorial, played by the scripted player.
  int Run(const std::string& args, const std::string& traceName) {
    fs::remove_all(dir / "data");
    if (!apptest::PastTutorial(dir / "data")) return -1;
    const std::string cmd = std::string(GAME_BINARY) + " --headless --autoplay --seed 3 --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / traceName).string() + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The census lines in order, each marked by what it follows; `exits` gets the frames of "OnExitGame".
  std::vector<CensusLine> Censuses(const std::string& traceName, std::vector<int64_t>* exits = nullptr) const {
    std::vector<CensusLine> out;
    std::ifstream in(dir / traceName);
    int64_t lastExit = -1;
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j.contains("event") && j["event"] == "OnExitGame") {
        lastExit = j["frame"].get<int64_t>();
        if (exits) exits->push_back(lastExit);
      }
      if (!j.contains("census")) continue;
      const int64_t frame = j["frame"].get<int64_t>();
      out.push_back({frame, j["census"], lastExit >= 0 && frame == lastExit + 1});
    }
    return out;
  }

  fs::path dir;
};

// The five live figures of a census.
nlohmann::json Live(const nlohmann::json& census) {
  nlohmann::json live;
  for (const char* k : {"objects", "components", "listeners", "tweens", "routines"}) live[k] = census.at(k);
  return live;
}

TEST_F(CensusRun, ABattleLeavesTheWorldAsItFoundItAndASecondAddsNothing) {
  // The first group alone: one start from the lobby, a level chained through its portal, one exit.
  ASSERT_EQ(Run("--seconds 140", "one.jsonl"), 0);
  std::vector<int64_t> exits;
  const auto one = Censuses("one.jsonl", &exits);
  ASSERT_EQ(exits.size(), 1u) << "the group ends in one exit";
  ASSERT_EQ(one.size(), 3u) << "before the start, before the chained level, after the exit";
  EXPECT_FALSE(one[0].afterExit);
  EXPECT_FALSE(one[1].afterExit);
  ASSERT_TRUE(one[2].afterExit) << "the census after the exit is one frame after it";
  const nlohmann::json before = one[0].census;
  EXPECT_GT(before["cached"]["views"]["objects"].get<int>(), 50) << "the lobby stands before the start";
  EXPECT_EQ(Live(one[2].census), Live(before)) << "after the exit:\n" << one[2].census.dump(1) << "\nbefore the start:\n"
                                              << before.dump(1);
  // What the battle keeps on purpose shows apart: its kept views and its parked effects.
  EXPECT_GT(one[2].census["cached"]["views"]["objects"].get<int>(), before["cached"]["views"]["objects"].get<int>())
      << "the battle screen and the result screen are kept closed";
  EXPECT_GT(one[2].census["cached"]["effects"]["objects"].get<int>(), 0) << "the effect pools keep their effects";
  EXPECT_EQ(before["cached"]["effects"]["objects"], 0);

  // The second group from the chapter page, in the same run, once the lobby has settled again.
  const int64_t press = exits[0] + 120;
  ASSERT_EQ(Run("--seconds 400 --press " + std::string(kSecondGroupStart) + "@" + std::to_string(press), "two.jsonl"), 0);
  exits.clear();
  const auto two = Censuses("two.jsonl", &exits);
  ASSERT_EQ(exits.size(), 2u) << "the second battle was not played to its exit";
  std::vector<CensusLine> afterExits;
  for (const auto& c : two)
    if (c.afterExit) afterExits.push_back(c);
  ASSERT_EQ(afterExits.size(), 2u);
  EXPECT_EQ(Live(two[0].census), Live(before)) << "the same seed starts the same way";
  // No growth: each exit leaves the live figures where the first start found them.
  for (const auto& c : afterExits)
    EXPECT_EQ(Live(c.census), Live(before)) << "after the exit at frame " << c.frame - 1 << ":\n" << c.census.dump(1);
}

}  // namespace
