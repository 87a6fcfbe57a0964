#pragma once
// A fixture for runs of the game binary on saves of its own: a temporary folder, the run with its
// output, the saved player raised past the unlocks, and the trace and the save dump read back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace apptest {

class BinaryRun : public ::testing::Test {
 protected:
  explicit BinaryRun(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~BinaryRun() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Runs the game on the data folder `data` inside the temporary folder; its exit status, or -1.
  int RunOn(const std::string& data, const std::string& args, std::string* output = nullptr) {
    const std::string cmd = std::string(GAME_BINARY) + " --data-dir " + (dir / data).string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    if (output) *output = Read(dir / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A new player's save, then raised past the unlocks: `level` with its unit, the main line past
  // chapter 3, the tutorial done.
  void PastTheUnlocks(const std::string& data, int level) {
    ASSERT_EQ(RunOn(data, "--headless --frames 90 --now 2026-03-01T10:00:00"), 0);
    std::string error;
    auto store = engine::OpenSqlitePreferences((dir / data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    auto player = nlohmann::json::parse(store->GetString("PlayerMain", ""));
    player["lvPlayer"] = level;
    player["wizardIdForLv"] = 1000 + level;
    player["YinDaoNum"] = 100;
    ASSERT_TRUE(store->SetString("PlayerMain", player.dump()));
    store->SetInt("local_save_game_level", 10311);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // A whole number field of a save dump; -1 when the dump has none.
  static long Field(const std::string& dump, const std::string& field) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"" + field + "\":(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  struct Seen {
    std::string event;
    long frame;
    nlohmann::json payload;
  };
  // The delivered events of a trace, in order, and its census lines apart.
  static std::vector<Seen> Events(const std::filesystem::path& trace, std::vector<nlohmann::json>* census = nullptr) {
    std::vector<Seen> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j.contains("census")) {
        if (census) census->push_back(j["census"]);
      } else if (j.contains("event") && j["event"].is_string()) {
        events.push_back({j["event"].get<std::string>(), j["frame"].get<long>(), j["payload"]});
      }
    }
    return events;
  }

  std::filesystem::path dir;
};

}  // namespace apptest
