// The developer console over a real run of the game, played by a script from the top bar's
// entrance: what the store holds after it and what the trace shows after each press. Builds
// without the developer tools have no entrance: the script's press ends the run with exit 3.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PastTutorial.h"
#include "framework/Common/DevTools.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays scripts against the real binary in a temporary folder of its own. Both variants of the
// build use this fixture, and GAME_DEV_TOOLS picks which of the two tests below is compiled. All
// starts share out.txt, so Output shows only the latest one.
class DevConsoleRun : public ::testing::Test {
 protected:
  DevConsoleRun() {
    std::string pattern = (fs::temp_directory_path() / "dev-console-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~DevConsoleRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path reaches a command line.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  std::string Output() const {
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(const std::string& args) {
    const std::string cmd =
        std::string(GAME_BINARY) + " --data-dir " + data.string() + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // An abnormal end becomes -1, distinct from both 0 and the 3 that the test without the console
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The stored values --dump-save prints, by key.
  std::map<std::string, std::string> Saved() {
    // This is another start of the game, so it replaces the log of the scripted run; check that
    // log before calling Saved.
    EXPECT_EQ(Run("--dump-save"), 0) << Output();
    std::map<std::string, std::string> out;
    std::istringstream lines(Output());
    // out.txt also takes the error stream, so lines without a tab are skipped. The split is at the
    // first tab, which leaves later tabs in the value.
    for (std::string line; std::getline(lines, line);)
      if (auto tab = line.find('\t'); tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    return out;
  }

  fs::path dir, data;
};

#if GAME_DEV_TOOLS

// The trace's console events grouped by frame: "SyncMainPlayer", "Skill_Return" and the tips' texts.
std::vector<std::vector<std::string>> ConsoleEvents(const std::string& path) {
  // A group collects what one frame announced, in trace order, so the test can compare the effect
  // of a press as a whole.
  std::vector<std::vector<std::string>> groups;
  int lastFrame = -1;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const json e = json::parse(line, nullptr, false);
    if (!e.is_object() || !e.contains("event")) continue;
    const std::string name = e["event"];
    std::string shown;
    if (name == "SyncMainPlayer" || name == "Skill_Return") shown = name;
    if (name == "Lobby_SystemTips") shown = "tip " + e["payload"].value("tipsValue", "");
    // Skipped events leave lastFrame alone, so unrelated events between two shown ones of the same
    // frame do not split their group.
    if (shown.empty()) continue;
    // The starting -1 differs from the first event's frame number, so a group exists before back()
    // is used.
    if (e["frame"] != lastFrame) groups.emplace_back();
    lastFrame = e["frame"];
    groups.back().push_back(shown);
  }
  return groups;
}

// Four presses are made: two that take effect, one refused with a tip and one that must announce
// nothing. The trace shows each press's events, and the saved values show what remained after all
// four.
TEST_F(DevConsoleRun, AScriptedConsoleSetsCultivationAndProgressAndAnnouncesEachPress) {
  ASSERT_TRUE(apptest::PastTutorial(data));
  // The inputs keep their text between presses: the third press changes only m_input_2 to 0 and
  // still acts on xgzj. The waits put the presses in different frames, hence in different groups,
  // and add up to 4.5 seconds, within the run's 8.
  const std::string script = Write("console.txt",
                                   "press MainTopView m_consoleBtn\nwait 0.5\n"
                                   "type PropertyRegulatorView m_input_1 XW\ntype PropertyRegulatorView m_input_2 500\n"
                                   "press PropertyRegulatorView m_clickBtn\nwait 1\n"
                                   "type PropertyRegulatorView m_input_1 xgzj\ntype PropertyRegulatorView m_input_2 1\n"
                                   "press PropertyRegulatorView m_clickBtn\nwait 1\n"
                                   "type PropertyRegulatorView m_input_2 0\n"
                                   "press PropertyRegulatorView m_clickBtn\nwait 1\n"
                                   "type PropertyRegulatorView m_input_1 xw\ntype PropertyRegulatorView m_input_2 12abc\n"
                                   "press PropertyRegulatorView m_clickBtn\nwait 1\n");
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(Run("--headless --seconds 8 --trace " + trace + " --script " + script), 0) << Output();
  const auto saved = Saved();
  ASSERT_TRUE(saved.count("PlayerMain"));
  // Also shows that the last press changed nothing, since the balance set by XW 500 is still there
  // after 12abc was typed for xw.
  EXPECT_NE(saved.at("PlayerMain").find("\"coinMagic\":500"), std::string::npos) << saved.at("PlayerMain");
  // The value belongs to xgzj 1; the refused xgzj 0 came later and must not have altered it.
  EXPECT_EQ(saved.at("local_save_game_level"), "10211");

  const auto groups = ConsoleEvents(trace);
  // Groups from before the console's first press may come first, so the search anchors on the
  // first group led by Skill_Return, and the others are found relative to it. No group is empty,
  // so front() is valid.
  size_t chapter = 0;
  while (chapter < groups.size() && groups[chapter].front() != "Skill_Return") ++chapter;
  // Both bounds are needed: the checks below read the group before the chapter change as well as
  // the change itself.
  ASSERT_TRUE(chapter > 0 && chapter < groups.size()) << "no chapter change in the trace";
  using Group = std::vector<std::string>;
  EXPECT_EQ(groups[chapter - 1], Group{"SyncMainPlayer"}) << "XW 500";
  EXPECT_EQ(groups[chapter], (Group{"Skill_Return", "SyncMainPlayer"})) << "xgzj 1";
  ASSERT_GT(groups.size(), chapter + 1);
  // The refused chapter still sends SyncMainPlayer, after its tip and in the same frame.
  EXPECT_EQ(groups[chapter + 1], (Group{"tip 输入1-10章节", "SyncMainPlayer"})) << "xgzj 0";
  // With the chapter change at index 1, for example, there must be exactly three groups: XW 500,
  // xgzj 1 and xgzj 0.
  EXPECT_EQ(groups.size(), chapter + 2) << "nothing after xw 12abc";
}

#else

// The exit status alone would not say which step failed, so the output must also name the button.
TEST_F(DevConsoleRun, ThisBuildHasNoConsoleEntranceForAScriptToPress) {
  ASSERT_TRUE(apptest::PastTutorial(data));
  const std::string script = Write("console.txt", "wait 0.5\npress MainTopView m_consoleBtn\n");
  EXPECT_EQ(Run("--headless --seconds 6 --script " + script), 3) << Output();
  EXPECT_NE(Output().find("m_consoleBtn"), std::string::npos) << Output();
}

#endif

}  // namespace
