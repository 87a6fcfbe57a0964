// A won group's progress and its claimed rewards reach the store together or not at all: the whole
// game played by the scripted player, with the store looked at frame by frame, with the victory
// screen missing, with a quit while the screen waits, and killed (SIGKILL) at frames from the
// group's last kill to after the claim's autosave.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "tests/kit/World.h"

namespace {

namespace fs = std::filesystem;
using Framework::AutoPlayer;
using Game::Scripts::Game::Manager::GameLevelDataManager;

constexpr int kFirstLevel = 10111;
constexpr int kLastLevel = 10112;  // the first group's last level
constexpr int kNextGroup = 10121;
constexpr int kGroupLimit = 60 * 240;

// What a won group's end and its claim change in the store, read as a restart would.
struct Landed {
  int level = -1, group = -1, finished = -1;
  int magic = -1, jade = -1, earnedMagic = -1, mainLineCleared = -1;
  bool operator==(const Landed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Landed& l) {
  return os << "{level " << l.level << ", group " << l.group << ", finished " << l.finished << ", cultivation "
            << l.magic << ", jade " << l.jade << ", earned " << l.earnedMagic << ", main-line clears "
            << l.mainLineCleared << "}";
}

Landed Read(const engine::PreferenceStore& store) {
  auto entity = [&](const char* key) {
    const auto j = nlohmann::json::parse(store.GetString(key, "{}"), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
  };
  const auto player = entity("PlayerMain");
  const auto quests = entity("MainQuest");
  return {store.GetInt(GameLevelDataManager::kLevelKey, -1),
          store.GetInt(GameLevelDataManager::kLevelGroupKey, -1),
          store.GetInt(GameLevelDataManager::kEnterCountKey, -1),
          player.value("coinMagic", -1),
          player.value("coinJade", -1),
          player.value("maxGetCoinMagic", -1),
          quests.value("zhuxianNum", -1)};
}

// Every key of `from` into `to`, types kept, in one transaction.
bool CopyStore(const engine::PreferenceStore& from, engine::PreferenceStore& to) {
  return to.Batch([&](engine::PreferenceStore& s) {
    for (const std::string& key : from.Keys()) {
      constexpr const char* kNoText = "\x01";
      if (const std::string text = from.GetString(key, kNoText); text != kNoText) {
        if (!s.SetString(key, text)) return false;
      } else if (from.GetInt(key, 1) == from.GetInt(key, 2)) {
        if (!s.SetInt(key, from.GetInt(key, 0))) return false;
      } else if (!s.SetFloat(key, from.GetFloat(key, 0))) {
        return false;
      }
    }
    return true;
  });
}

class VictoryClaim : public fwtest::WorldTest {
 protected:
  ~VictoryClaim() override {
    player.reset();
    std::error_code ec;
    if (!assets.empty()) fs::remove_all(assets, ec);
  }

  // A new player's game from start-up straight into the first group, with the scripted player.
  void Boot(const std::string& assetDir = GAME_ASSET_DIR) {
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    store = engine::OpenMemoryPreferences();
    engine->Set<engine::PreferenceStore>(store);
    engine::InstallAssetStore(*engine, assetDir);
    Framework::InstallGame(*engine);
    Framework::InstallBattleEntry(*engine, kFirstLevel, false);
    player = std::make_unique<AutoPlayer>(*engine, false);
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      std::string name(e.EventName());
      if (name == "Lobby_ShowGo" || name == "Lobby_CloseDialog") {
        const auto payload = nlohmann::json::parse(e.PayloadJson(), nullptr, false);
        if (payload.is_object()) name += " " + payload.value("UIName", "");
      }
      if (name == "OnEnemyDeadComplete" && GameLevelDataManager::Instance()->GetCurrentUseData() &&
          GameLevelDataManager::Instance()->GetCurrentUseData()->towerId == kLastLevel)
        name += " last";
      events.push_back(name);
    });
    ASSERT_TRUE(Framework::LoadStartScene());
  }
  // A copy of the shipped assets without the victory screen.
  std::string AssetsWithoutVictoryScreen() {
    assets = fs::temp_directory_path() / ("victory_assets_" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(GAME_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "game" / "ui" / "GameOverView.prefab");
    return assets.string();
  }
  // One frame with the scripted player's step before it.
  void Step(bool play = true) {
    if (play) player->Frame();
    engine->Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames, bool play = true) {
    for (int i = 0; i < maxFrames; ++i) {
      Step(play);
      if (done()) return true;
    }
    return false;
  }
  bool Seen(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  Landed Memory() const {
    auto* ds = Framework::DataSource::LobbyDS::Existing();
    auto* p = ds ? ds->mainPlayer() : nullptr;
    return {GameLevelDataManager::Instance()->GetCurrentLevelValue(), GameLevelDataManager::Instance()->GetCurrentLevelGroupValue(),
            -1, p ? p->coinMagic : -1, p ? p->coinJade : -1, p ? p->maxGetCoinMagic : -1, -1};
  }
  // The part a claim moves: progress and currencies.
  static bool Claimed(const Landed& before, const Landed& now) {
    return now.level == kNextGroup && now.magic > before.magic && now.jade > before.jade &&
           now.earnedMagic - before.earnedMagic == now.magic - before.magic;
  }

  std::shared_ptr<engine::PreferenceStore> store;
  std::unique_ptr<AutoPlayer> player;
  std::vector<std::string> events;
  fs::path assets;
};

// Looked at after every frame from the group's last kill on, the store holds the group either
// unclaimed or claimed: the progress never moves without the rewards.
TEST_F(VictoryClaim, TheStoreNeverHoldsTheNewProgressWithoutTheRewards) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Seen("OnEnemyDeadComplete last"); }, kGroupLimit)) << "the group's last level was not cleared";
  const Landed before = Read(*store);
  EXPECT_EQ(before.level, kLastLevel);
  std::vector<Landed> seen{before};
  bool waited = false;  // a frame showed the new progress in play and not yet in the store
  ASSERT_TRUE(RunUntil(
      [&] {
        const Landed now = Read(*store);
        if (!(now == seen.back())) seen.push_back(now);
        waited = waited || (Memory().level == kNextGroup && now.level == kLastLevel);
        return Seen("OnExitGame");
      },
      60 * 30))
      << "the group was not claimed";
  RunUntil([] { return false; }, 60 * 12);  // past the next autosave
  if (const Landed now = Read(*store); !(now == seen.back())) seen.push_back(now);
  EXPECT_TRUE(waited) << "the progress moved in play before the claim";
  ASSERT_EQ(seen.size(), 2u) << "the store went " << seen.size() - 1 << " steps, the middle one " << seen[1];
  EXPECT_TRUE(Claimed(before, seen[1])) << seen[1];
  EXPECT_EQ(seen[1].group, GameLevelDataManager::Instance()->GetDataById(kNextGroup)->groupTower);
  EXPECT_EQ(seen[1].mainLineCleared, before.mainLineCleared + 1) << "the group's counter lands with it";
}

// Without a victory screen the coordinator's plain claim is made at once, with the group's
// progress, and the battle is left as the claim leaves it.
TEST_F(VictoryClaim, AVictoryScreenThatCannotOpenStillClaimsAndLeaves) {
  engine::LogCapture log;
  Boot(AssetsWithoutVictoryScreen());
  ASSERT_TRUE(RunUntil([&] { return Seen("OnEnemyDeadComplete last"); }, kGroupLimit));
  const Landed before = Read(*store);
  ASSERT_TRUE(RunUntil([&] { return Seen("OnExitGame"); }, 60 * 10)) << "the battle was not left";
  EXPECT_TRUE(log.ContainsError("GameOverView\" cannot open"));
  const Landed after = Read(*store);
  EXPECT_TRUE(Claimed(before, after)) << after;
  EXPECT_EQ(Memory().magic, after.magic);
  EXPECT_EQ(Memory().jade, after.jade);
  RunUntil([] { return false; }, 60 * 12);  // the scripted player's own patience runs out meanwhile
  EXPECT_EQ(Count("OnExitGame"), 1);
  EXPECT_EQ(Count("Main_ShowTopAndBottom"), 1);
  EXPECT_EQ(Read(*store), after) << "credited once";
}

// A quit while the victory screen waits for its claim makes the plain claim: the group's progress
// and rewards land together.
TEST_F(VictoryClaim, AQuitWhileTheClaimWaitsLandsThePlainClaim) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Seen("OnEnemyDeadComplete last"); }, kGroupLimit));
  const Landed before = Read(*store);
  // Nobody claims: the screen is up and waits.
  ASSERT_TRUE(RunUntil([&] { return Seen("Lobby_ShowGo GameOverView"); }, 60 * 10, false));
  RunUntil([] { return false; }, 60 * 12, false);  // an autosave comes and goes
  EXPECT_EQ(Read(*store), before);
  Framework::ResetWorld();  // the quit
  EXPECT_TRUE(Claimed(before, Read(*store))) << Read(*store);
}

// The game killed at frames from the group's last kill to after the claim's autosave. The run up
// to the last kill is played once; each kill point is a child process forked there, which moves
// the store to an SQLite file, plays on and kills itself (SIGKILL) after its frames. What the file
// holds is either the group unclaimed or claimed in full, as a run to the end leaves it.
class VictoryClaimKill : public VictoryClaim {
 protected:
  // The child: the store to SQLite at `path`, then `frames` frames, then SIGKILL (or, with
  // `marks`, a normal end that reports where the group's end and its claim fell).
  [[noreturn]] void Child(const std::string& path, int frames, int marksFd) {
    std::string error;
    std::shared_ptr<engine::PreferenceStore> file(engine::OpenSqlitePreferences(path, error));
    if (!file || !CopyStore(*store, *file)) _exit(3);
    engine->Set<engine::PreferenceStore>(file);
    const size_t from = events.size();
    int lead = -1, shown = -1, claim = -1;
    for (int f = 1; f <= frames; ++f) {
      Step();
      for (size_t i = from; i < events.size(); ++i) {
        if (lead < 0 && events[i] == "OnLeadSection") lead = f;
        if (shown < 0 && events[i] == "Lobby_ShowGo GameOverView") shown = f;
        if (claim < 0 && events[i] == "Lobby_CloseDialog GameOverView") claim = f;
      }
    }
    if (marksFd < 0) kill(getpid(), SIGKILL);
    const int marks[3] = {lead, shown, claim};
    _exit(write(marksFd, marks, sizeof marks) == sizeof marks ? 0 : 4);
  }
  // Runs a child to its end or its kill; what its file holds after.
  std::optional<Landed> RunChild(const std::string& path, int frames, int* marks = nullptr) {
    int fds[2] = {-1, -1};
    if (marks && pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
      if (marks) close(fds[0]);
      Child(path, frames, marks ? fds[1] : -1);
    }
    if (marks) {
      close(fds[1]);
      const bool got = read(fds[0], marks, 3 * sizeof(int)) == 3 * sizeof(int);
      close(fds[0]);
      if (!got) marks[0] = marks[1] = marks[2] = -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const bool expected = marks ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(expected) << "child status " << status;
    std::string error;
    auto file = engine::OpenSqlitePreferences(path, error);
    EXPECT_TRUE(file) << error;
    if (!file) return std::nullopt;
    return Read(*file);
  }
};

TEST_F(VictoryClaimKill, AKillAtAnyFrameFromTheLastKillToTheClaimLeavesProgressAndRewardsAgreeing) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return Seen("OnEnemyDeadComplete last"); }, kGroupLimit));
  const fs::path dir = fs::temp_directory_path() / ("victory_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const Landed before = Read(*store);

  // A run to the end: where the group's end, its screen and its claim fall, and what it leaves.
  constexpr int kAutosave = 60 * 12;
  int marks[3] = {-1, -1, -1};
  const auto whole = RunChild((dir / "whole.sqlite").string(), 60 * 8 + kAutosave, marks);
  ASSERT_TRUE(whole);
  const int lead = marks[0], shown = marks[1], claim = marks[2];
  ASSERT_GT(lead, 0) << "no group end within the run";
  ASSERT_GE(shown, lead);
  ASSERT_GT(claim, shown);
  const Landed after = *whole;
  ASSERT_TRUE(Claimed(before, after)) << after;

  struct Point {
    const char* where;
    int frames;
  };
  std::vector<Point> points = {
      {"at the last kill", 1},
      {"at the group's end", lead},
      {"on the victory screen", shown + 1},
      {"the frame before the claim", claim - 1},
      {"just after the claim", claim},
      {"a frame after the claim", claim + 1},
      {"after the autosave", claim + kAutosave},
  };
  // And every fifth frame in between.
  for (int f = 2; f < claim; f += 5) points.push_back({"between", f});
  int kills = 0;
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(p.where) + ", " + std::to_string(p.frames) + " frames after the last kill");
    const auto landed = RunChild((dir / ("kill" + std::to_string(kills) + ".sqlite")).string(), p.frames);
    ++kills;
    ASSERT_TRUE(landed);
    if (p.frames < claim)
      EXPECT_EQ(*landed, before) << "killed before the claim: the group is still to be claimed";
    else
      EXPECT_EQ(*landed, after) << "killed after the claim: progress and rewards are in";
  }
  RecordProperty("kills", kills);
  std::printf("victory claim: %d kills, claim %d frames after the group's last kill\n", kills, claim);
  fs::remove_all(dir);
}

}  // namespace
