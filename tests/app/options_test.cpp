// The game's command line, and whole runs of the game binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/GameOptions.h"
#include "tests/app/PastTutorial.h"

namespace {

std::optional<GameOptions> Parse(std::vector<std::string> args, std::string* err = nullptr) {
  std::string e;
  auto r = ParseGameOptions(args, e);
  if (err) *err = e;
  return r;
}

TEST(GameOptions, ParsesEveryFlag) {
  auto o = Parse({"--headless", "--size", "800x600", "--frames", "600", "--data-dir", "/tmp/d", "--assets", "/tmp/a",
                  "--seed", "42", "--now", "2026-03-01T10:00:00", "--trace", "t.jsonl", "--screenshot", "s.png",
                  "--screenshot-frame", "5", "--dump-save", "--script", "steps.txt"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->frames, 600);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->assetsDir, "/tmp/a");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->now, "2026-03-01T10:00:00");
  EXPECT_EQ(o->tracePath, "t.jsonl");
  EXPECT_EQ(o->screenshotFrame, 5);
  EXPECT_TRUE(o->dumpSave);
  EXPECT_EQ(o->scriptPath, "steps.txt");
}

TEST(GameOptions, AcceptsTheEdgesOfEachRange) {
  auto o = Parse({"--seconds", "1e9", "--size", "16384x64", "--now", "2024-02-29T23:59:59"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->seconds, 1e9);
  EXPECT_EQ(o->width, 16384);
  EXPECT_TRUE(Parse({"--now", "1678-01-01T00:00:00"}));
  EXPECT_TRUE(Parse({"--now", "2261-12-31T23:59:59"}));
  EXPECT_TRUE(Parse({"--seconds", "0.5"}));
}

TEST(GameOptions, PressesKeepTheirOrderAndAPathMayHoldAnAt) {
  auto o = Parse({"--press", "Start/A@3", "--press", "Start/B@x@0"});
  ASSERT_TRUE(o);
  ASSERT_EQ(o->presses.size(), 2u);
  EXPECT_EQ(o->presses[0].path, "Start/A");
  EXPECT_EQ(o->presses[0].frame, 3);
  EXPECT_EQ(o->presses[1].path, "Start/B@x");
  EXPECT_EQ(o->presses[1].frame, 0);
}

TEST(GameOptions, CheckConfigTakesAnOptionalFile) {
  auto bare = Parse({"--check-config"});
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->checkConfig);
  EXPECT_TRUE(bare->checkConfigFile.empty());
  auto withFile = Parse({"--check-config", "my.json", "--headless"});
  ASSERT_TRUE(withFile);
  EXPECT_EQ(withFile->checkConfigFile, "my.json");
  EXPECT_TRUE(withFile->headless);
}

TEST(GameOptions, RejectsBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames wants"},
      {{"--frames", "-5"}, "--frames"},
      {{"--seconds", "x"}, "--seconds wants"},
      {{"--size", "big"}, "--size wants"},
      {{"--seed", "--headless"}, "--seed needs a value"},
      {{"--headless", "--window"}, "exclude each other"},
      {{"--what"}, "unknown argument: --what"},
      // Runs that would never end, or whose length does not fit the frame counter.
      {{"--seconds", "nan"}, "--seconds wants"},
      {{"--seconds", "inf"}, "--seconds wants"},
      {{"--seconds", "1e308"}, "--seconds wants"},
      {{"--seconds", "0x10"}, "--seconds wants"},
      {{"--seconds", " 5"}, "--seconds wants"},
      {{"--size", "64x64abc"}, "--size wants"},
      {{"--size", "640x"}, "--size wants"},
      {{"--size", "640 x480"}, "--size wants"},
      {{"--size", "32x32"}, "--size wants"},
      {{"--data-dir", ""}, "--data-dir wants a folder"},
      // Dates the clock's 64-bit nanoseconds cannot hold, and texts that are no date.
      {{"--now", "1600-01-01T00:00:00"}, "--now wants"},
      {{"--now", "2263-01-01T00:00:00"}, "--now wants"},
      {{"--now", "2026-02-30T10:00:00"}, "--now wants"},
      {{"--now", "2026-03-01 10:00:00"}, "--now wants"},
      {{"--now", "2026-03-01T10:00:00Z"}, "--now wants"},
      {{"--now", "2026-03-01T24:00:00"}, "--now wants"},
      {{"--press", "Start/Btn"}, "--press wants"},
      {{"--press", "@5"}, "--press wants"},
      {{"--press", "Start/Btn@"}, "--press wants"},
      {{"--press", "Start/Btn@-1"}, "--press wants"},
      {{"--press", "Start/Btn@5x"}, "--press wants"},
      // Numbers past the 64-bit counters are refused, not read as some other frame.
      {{"--press", "Start/Btn@99999999999999999999"}, "--press wants"},
      {{"--press", "Start/Btn@+5"}, "--press wants"},
      {{"--frames", "99999999999999999999"}, "--frames wants"},
      {{"--screenshot-frame", "99999999999999999999"}, "--screenshot-frame wants"},
      {{"--seed", "99999999999999999999"}, "--seed wants"},
      {{"--size", "99999999999x720"}, "--size wants"},
      {{"--script"}, "--script needs a value"},
      {{"--script", ""}, "--script wants a file"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Parse(c.args, &err)) << c.fragment;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
  }
}

int RunGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameRun, HeadlessRunOf600FramesExitsCleanly) {
  auto dir = std::filesystem::temp_directory_path() / ("game_run_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(RunGame("--headless --frames 600 --data-dir " + dir.string()), 0);
  EXPECT_EQ(RunGame("--headless --bogus"), 2);
  EXPECT_EQ(RunGame("--headless --frames 10 --now 1600-01-01T00:00:00 --data-dir " + dir.string()), 2);
  std::filesystem::remove_all(dir);
}

// A headless screenshot draws with the window module: the game must load it and lend it every
// engine symbol it uses. Without a frame given, the picture is the run's last frame (the lobby,
// not the loading view of the first frames).
TEST(GameRun, HeadlessScreenshotIsTheLastFrameDrawnByTheWindowModule) {
  auto dir = std::filesystem::temp_directory_path() / ("game_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto shoot = [&](const std::string& name, const std::string& extra) {
    const auto shot = dir / name;
    std::filesystem::remove_all(dir / "data");
    // SDL's D-Bus stack keeps allocations until exit by design; under the sanitizers that is no
    // leak of ours (the window tests run the same way).
    EXPECT_EQ(RunGame("--headless --frames 60 --size 320x180 --data-dir " + (dir / "data").string() + " --screenshot " +
                          shot.string() + extra,
                      "ASAN_OPTIONS=detect_leaks=0 "),
              0);
    std::ifstream png(shot, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  };
  const std::string byDefault = shoot("default.png", "");
  ASSERT_GT(byDefault.size(), 8u);
  EXPECT_EQ(byDefault.substr(1, 3), "PNG");
  EXPECT_EQ(byDefault, shoot("last.png", " --screenshot-frame 59"));
  EXPECT_NE(byDefault, shoot("first.png", " --screenshot-frame 1"));
  std::filesystem::remove_all(dir);
}

TEST(GameRun, CheckConfigPassesOnTheShippedConfigurationAndFailsOnABrokenOne) {
  EXPECT_EQ(RunGame("--check-config"), 0);
  auto bad = std::filesystem::temp_directory_path() / ("bad_config_" + std::to_string(::getpid()) + ".json");
  {
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("{\"levelList\": 5}", f);
    std::fclose(f);
  }
  EXPECT_EQ(RunGame("--check-config " + bad.string()), 1);
  // A number beyond a double's range is a problem of the document, not an abort.
  {
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("{\"dropList\": [{\"dropId\": 1, \"count\": 1e400}]}", f);
    std::fclose(f);
  }
  EXPECT_EQ(RunGame("--check-config " + bad.string()), 1);
  std::filesystem::remove(bad);
}

// A start-up stopped by its configuration ends a limited run at once, as a failure, with the
// reason on one line; the player's data folder is left as it was.
TEST(GameRun, AStoppedStartUpEndsALimitedRunWithAFailure) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("game_fatal_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(GAME_ASSET_DIR, dir / "assets", fs::copy_options::recursive);
  const fs::path config = dir / "assets" / "Csv" / "csv.json";
  struct Case {
    const char* name;
    const char* text;  // null: the file is missing
    const char* reason;
  };
  const Case cases[] = {
      {"missing", nullptr, "配置文件缺失"},
      {"broken", "{\"levelList\": [", "配置文件损坏"},
      {"wrong shape", "{\"levelList\": 5}", "配置文件损坏"},
      {"number beyond a double", "{\"dropList\": [{\"dropId\": 1, \"count\": 1e400}]}", "配置文件损坏"},
  };
  for (const Case& c : cases) {
    fs::remove(config);
    if (c.text) std::ofstream(config) << c.text;
    const fs::path err = dir / "stderr.txt";
    for (const char* limit : {"--headless --frames 100000", "--headless --seconds 1000"}) {
      const std::string args = std::string(limit) + " --data-dir " + (dir / "data").string() + " --assets " +
                               (dir / "assets").string() + " 2>" + err.string();
      const int status = std::system((std::string(GAME_BINARY) + " " + args + " >/dev/null").c_str());
      ASSERT_TRUE(WIFEXITED(status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(status), 1) << c.name << " " << limit;
      std::ifstream in(err);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("game: start-up stopped: " + std::string(c.reason)), std::string::npos) << text;
    }
  }
  fs::remove_all(dir);
}

TEST(GameRun, HeadlessStartFromEmptyDataFolderReachesTheLobbyInOneDrain) {
  auto dir = std::filesystem::temp_directory_path() / ("game_trace_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto trace = dir / "trace.jsonl";
  ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + (dir / "data").string() + " --trace " + trace.string()), 0);
  std::ifstream in(trace);
  std::vector<std::pair<long, std::string>> events;  // (frame, line)
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.contains("sound")) continue;  // the lobby's music, traced beside the events
    ASSERT_TRUE(j.contains("frame") && j.contains("event") && j.contains("payload")) << line;
    events.emplace_back(j["frame"].get<long>(), j["event"].get<std::string>() + " " + j["payload"].dump());
  }
  auto find = [&](const std::string& fragment) {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].second.find(fragment) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  long close = find("Lobby_CloseDialog {\"IsDispose\":false,\"Layer\":4,\"UIName\":\"LoadDialog\"}");
  long top = find("\"UIName\":\"MainTopView\"");
  long bottom = find("\"UIName\":\"MainBottomView\"");
  long assets = find("OnGameAssetLoadComplete");
  long csv = find("Loading_CSVComplete");
  ASSERT_GE(close, 0);
  EXPECT_LT(close, top);
  EXPECT_LT(top, bottom);
  EXPECT_LT(bottom, assets);
  EXPECT_LT(assets, csv);
  EXPECT_GT(find("OnGameLoadingProgress"), -1);
  // All five in the same drain, right after the last progress event.
  EXPECT_EQ(events[close].first, events[csv].first);
  EXPECT_NE(events[close - 1].second.find("OnGameLoadingProgress"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(GameRun, FirstRunCreatesTheFourteenEntitiesAndDumpSaveShowsThem) {
  auto dir = std::filesystem::temp_directory_path() / ("game_dump_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.string()), 0);
  auto out = dir / "dump.txt";
  std::string cmd = std::string(GAME_BINARY) + " --dump-save --data-dir " + dir.string() + " > " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::set<std::string> keys;
  for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('\t')));
  for (const char* key : {"PlayerMain", "PlayerSkill", "PlayerEquip", "PlayerBag", "PlayerMainWar", "PlayerEquipComp",
                          "PlayerSundry", "SignInNum", "MainQuest", "tiaoxi", "FunctionOpen", "PlacementLastUIEntity",
                          "PlacementPlayerEntity", "PlacementUMInfoEntity"})
    EXPECT_EQ(keys.count(key), 1u) << key;
  // A second run loads what the first one saved.
  EXPECT_EQ(RunGame("--headless --frames 60 --data-dir " + dir.string()), 0);
  std::filesystem::remove_all(dir);
}

// The first command a new user types, on a machine without a display: no length given, the run
// plays one group by itself, ends as a quit and says what it did. A quit while loading (what such
// a run did before) names no lost player data either.
TEST(GameRun, WithoutADisplayOrALimitOneGroupIsPlayedAndAccounted) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("game_unattended_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path log = dir / "log.txt";
  const auto run = [&](const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(GAME_BINARY) + " --data-dir " +
                            (dir / "data").string() + " " + args + " >" + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  const struct {
    const char* args;
    const char* account;
  } cases[] = {
      {"", "[info] unattended run: group cleared, 2 level(s), "},
      // A returning player plays the group the progress stands in.
      {"", "[info] unattended run: group cleared, 3 level(s), "},
      {"--headless --battle 10111 --battle-mode skip", "[info] unattended run: group cleared, 2 level(s), "},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The later runs are of a player past the tutorial: the scripted player follows its steps
    // through the first group only.
    if (!first) {
      ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
    }
    first = false;
    const auto [rc, text] = run(c.args);
    EXPECT_EQ(rc, 0) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    const size_t at = text.rfind(c.account);
    ASSERT_NE(at, std::string::npos) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find(" kill(s); credited "), std::string::npos) << line;
    EXPECT_NE(line.find(" s of game time in "), std::string::npos) << line;
    EXPECT_EQ(text.find('\n', at) + 1, text.size()) << "the account is the run's last line";
    EXPECT_EQ(text.find("needs --frames"), std::string::npos);
    EXPECT_EQ(text.find("LobbyDS已经删除"), std::string::npos);
  }
  // A run that stops while loading has no account and no lost player data to name.
  const auto [rc, text] = run("--headless --frames 1");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text.find("LobbyDS已经删除"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
