// The profile in the game binary, driven by a script as a player would: the head button, the
// nickname panel, the typed name and its confirmation; the save dump after the run shows the name
// that was taken, and a name too long keeps the old one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PastTutorial.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, and Run starts the game binary headless as a child
// process on the data folder inside it. The test writes a script file there, plays it once with a
// trace, then starts the binary again to dump the save, so the name is checked as it was stored
// and not only as it was shown. State passes between the two runs through the data folder alone,
// which must therefore stay in place until the dump.
class ProfileRun : public ::testing::Test {
 protected:
  ProfileRun() {
    std::string pattern = (fs::temp_directory_path() / "profile-run-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the pattern holds the real folder name
    // only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~ProfileRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(const std::string& args, std::string* output = nullptr) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir " + (dir / "data").string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    if (output) *output = Read(dir / "out.txt");
    // A child ended by a signal has no exit status; -1 keeps it from passing as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(ProfileRun, AScriptedNicknameOfSixCharactersIsSavedAndOneOfSevenIsRefused) {
  struct Case {
    const char* typed;
    const char* tip;
    const char* saved;
  } cases[] = {{"青衫白马踏歌", "修改昵称成功", "青衫白马踏歌"}, {"青衫白马踏歌行", "昵称不能超过6个字", "Yumerin001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one fixture, so without this the second would start from the name the first
    // one saved.
    fs::remove_all(dir / "data");
    ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the binary reads it.
    std::ofstream(dir / "nick.txt") << "wait 1\n"
                                       "press MainTopView m_playerHeadImg\n"
                                       "wait 1\n"
                                       "press PlayerInfoView upNickBtn\n"
                                       "type PlayerInfoView newNick "
                                    << c.typed << "\npress PlayerInfoView xiuGaiNick\nwait 1\n";
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Run("--seconds 5 --script " + (dir / "nick.txt").string() + " --trace " + trace.string()), 0) << Read(dir / "out.txt");
    const std::string events = Read(trace);
    EXPECT_NE(events.find(std::string("\"tipsValue\":\"") + c.tip + "\""), std::string::npos);
    std::string dump;
    ASSERT_EQ(Run("--dump-save", &dump), 0);
    EXPECT_NE(dump.find(std::string("\"playerName\":\"") + c.saved + "\""), std::string::npos) << dump.substr(0, 400);
  }
}

}  // namespace
