// Starting a battle from the command line: the options and their refusals, and a headless run of a
// new player's first level whose trace reads as the level's life cycle.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PastTutorial.h"
#include "app/GameOptions.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

TEST(BattleOptions, TakeALevelAndAModeAndRefuseBadValues) {
  std::string err;
  auto o = ParseGameOptions({"--battle", "10111"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->battleLevel, 10111);
  EXPECT_FALSE(o->battleSkip);
  o = ParseGameOptions({"--battle-mode", "skip", "--battle", "10112"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->battleLevel, 10112);
  EXPECT_TRUE(o->battleSkip);
  o = ParseGameOptions({"--battle", "10112", "--battle-mode", "normal"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_FALSE(o->battleSkip);
  EXPECT_EQ(ParseGameOptions({}, err)->battleLevel, 0);

  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {{"--battle"}, "--battle needs a value"},
      {{"--battle", "0"}, "--battle wants a level id"},
      {{"--battle", "-3"}, "--battle wants a level id"},
      {{"--battle", "ten"}, "--battle wants a level id"},
      {{"--battle", "10111x"}, "--battle wants a level id"},
      {{"--battle", "99999999999"}, "--battle wants a level id"},
      {{"--battle", "10111", "--battle-mode", "sweep"}, "--battle-mode wants normal or skip"},
      {{"--battle", "10111", "--battle-mode", "Skip"}, "--battle-mode wants normal or skip"},
      {{"--battle-mode", "skip"}, "--battle-mode needs --battle"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseGameOptions(c.args, err)) << c.fragment;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
  }
}

struct Event {
  int64_t frame;
  std::string name;
  nlohmann::json payload;
};

class BattleRun : public ::testing::Test {
 protected:
  BattleRun() : dir(fs::temp_directory_path() / ("battle_run_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~BattleRun() override { fs::remove_all(dir); }

  int Run(const std::string& args, const std::string& traceName) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / traceName).string() + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<Event> Trace(const std::string& traceName) const {
    std::vector<Event> out;
    std::ifstream in(dir / traceName);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j.contains("event")) out.push_back({j["frame"].get<int64_t>(), j["event"].get<std::string>(), j["payload"]});
    }
    return out;
  }
  // "Lobby_ShowGo MainGameView" for view events, the name alone otherwise.
  static std::string Key(const Event& e) {
    if ((e.name == "Lobby_ShowGo" || e.name == "Lobby_CloseDialog") && e.payload.is_object())
      return e.name + " " + e.payload.value("UIName", "");
    return e.name;
  }
  // The index of the first event at or after `from` with this key; -1 when none.
  static int Find(const std::vector<Event>& t, const std::string& key, int from) {
    for (int i = std::max(from, 0); i < static_cast<int>(t.size()); ++i)
      if (Key(t[i]) == key) return i;
    return -1;
  }

  fs::path dir;
};

// A minute of game: the opening story ends by its own countdown, then the fight by automatic
// battle clears the level.
constexpr const char* kFirstLevel = "--battle 10111 --seconds 60 --seed 7";

TEST_F(BattleRun, ANewPlayersFirstLevelRunsItsLifeCycleInOrder) {
  ASSERT_EQ(Run(kFirstLevel, "a.jsonl"), 0);
  const auto t = Trace("a.jsonl");
  // Start-up's own completion is delivered before the launcher exists, then the level-entry steps.
  const int startup = Find(t, "OnGameAssetLoadComplete", 0);
  ASSERT_GE(startup, 0);
  int at = Find(t, "Player_RemoveModule", startup);
  ASSERT_GT(at, startup);
  at = Find(t, "Main_HideTopAndBottom", at);
  ASSERT_GT(at, 0);
  // Step 1 to 4, in order.
  const int start = Find(t, "OnStartGame", at);
  ASSERT_GT(start, 0);
  EXPECT_EQ(t[start].payload, (nlohmann::json{{"Mode", 0}, {"LevelId", 10111}}));
  int step = start;
  for (const char* key : {"Lobby_ShowGo MainGameView", "Lobby_ShowGo LoadDialog", "OnGameLoadingProgress"}) {
    const int next = Find(t, key, step);
    ASSERT_GT(next, step) << key;
    step = next;
  }
  // One progress event per asset, counting up to the total, then the completion.
  const int total = t[step].payload["TotalCount"].get<int>();
  EXPECT_GT(total, 29);  // the map, the common list, the lead and the enemies
  for (int k = 1; k <= total; ++k, ++step) {
    ASSERT_EQ(t[step].name, "OnGameLoadingProgress");
    EXPECT_EQ(t[step].payload["LoadedCount"].get<int>(), k);
  }
  ASSERT_EQ(t[step].name, "OnGameAssetLoadComplete");
  for (const char* key : {"Lobby_CloseDialog LoadDialog", "OnGameLoadComplete", "OnGameStoryDialogEnter",
                          "Lobby_ShowGo StoryDialogView"}) {
    const int next = Find(t, key, step);
    ASSERT_GT(next, step) << key;
    step = next;
  }
  EXPECT_EQ(t[Find(t, "OnGameStoryDialogEnter", start)].payload, (nlohmann::json{{"IsStart", true}, {"StoryID", 1}}));
  // Step 5: the story ends by its countdown, the fight starts once, the first batch is announced.
  const int story = Find(t, "JuQing_TalkType", step);
  ASSERT_GT(story, step);
  EXPECT_EQ(t[story].payload, (nlohmann::json{{"TalkType", true}}));
  const int fight = Find(t, "OnGameStart", story);
  ASSERT_GT(fight, story);
  EXPECT_GT(Find(t, "Lobby_ShowGo MoveJoyView", fight), fight);
  EXPECT_EQ(Find(t, "OnGameStart", fight + 1), -1);
  const int batch = Find(t, "OnEnemyBatchUpdate", fight);
  ASSERT_GT(batch, fight);
  EXPECT_EQ(t[batch].payload, (nlohmann::json{{"CurrentBatchValue", 1}, {"TotalBatchCount", 2}}));

  // Step 6: blows both ways; every enemy dies once; then step 7, the last kill.
  const auto isEnemy = [](int id) { return id == 70101 || id == 70102 || id == 70103; };
  bool leadHit = false, enemyHit = false;
  for (int i = fight; i < static_cast<int>(t.size()); ++i) {
    if (t[i].name != "Wizard_Hurt") continue;
    EXPECT_EQ(t[i].payload["HurtType"], 0) << "a new player's lead and these enemies have no dodge, multiple hit or buff";
    leadHit = leadHit || isEnemy(t[i].payload["SourceWizardId"].get<int>());
    enemyHit = enemyHit || isEnemy(t[i].payload["TargetWizardId"].get<int>());
  }
  EXPECT_TRUE(leadHit) << "the enemies' blows never reached the lead";
  EXPECT_TRUE(enemyHit) << "the lead never struck";
  int kills = 0;
  for (int i = Find(t, "OnEnemyDead", fight); i >= 0; i = Find(t, "OnEnemyDead", i + 1)) ++kills;
  EXPECT_EQ(kills, 4);
  const int last = Find(t, "OnEnemyDeadComplete", fight);
  ASSERT_GT(last, fight);
  EXPECT_EQ(Find(t, "OnEnemyDeadComplete", last + 1), -1);
  EXPECT_EQ(Find(t, "OnLeadDead", fight), -1);

  // Exactly one level was loaded.
  EXPECT_EQ(Find(t, "OnStartGame", start + 1), -1);
  EXPECT_EQ(Find(t, "OnGameLoadComplete", Find(t, "OnGameLoadComplete", start) + 1), -1);

  // The same seed gives the same run.
  fs::remove_all(dir / "data");
  ASSERT_EQ(Run(kFirstLevel, "b.jsonl"), 0);
  std::ifstream a(dir / "a.jsonl"), b(dir / "b.jsonl");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

// What the player's store holds under `key` ("" when absent), read back with --dump-save.
std::string Saved(const fs::path& dataDir, const std::string& key) {
  const std::string out = (dataDir.parent_path() / "dump.txt").string();
  const std::string cmd = std::string(GAME_BINARY) + " --dump-save --data-dir " + dataDir.string() + " >" + out + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "";
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "\t", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

int CountOf(const std::vector<Event>& t, const std::string& name) {
  return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const Event& e) { return e.name == name; }));
}

// Each goods drop is picked up later: an item by its id, a buff item as the lead's new buff.
void ExpectEveryDropPickedUp(const std::vector<Event>& t) {
  std::vector<bool> used(t.size(), false);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].name != "OnGameItemDrop") continue;
    const int item = t[i].payload["ItemId"].get<int>();
    bool found = false;
    for (size_t j = i + 1; j < t.size() && !found; ++j)
      if (!used[j] && t[j].name == "OnPickupEnemyJackReward" && t[j].payload["ItemId"] == item) found = used[j] = true;
    // A buff item's wait runs in game time: after the last kill's slow motion it spans more frames.
    for (size_t j = i + 1; j < t.size() && !found && t[j].frame <= t[i].frame + 300; ++j)
      if (!used[j] && t[j].name == "OnWizardAddBuff") found = used[j] = true;
    EXPECT_TRUE(found) << "goods " << item << " dropped at frame " << t[i].frame << " never picked up";
  }
}

// The scripted player through the joystick: the first group, its portal walked into, its end left.
TEST_F(BattleRun, TheAutoplayerPlaysTheFirstGroupThroughItsPortal) {
  const std::string args = "--battle 10111 --autoplay --seconds 120 --seed 3";
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run(args, "g.jsonl"), 0);
  const auto t = Trace("g.jsonl");
  const int portal = Find(t, "OnChangedGameLevelValue", 0);
  ASSERT_GE(portal, 0) << "the lead never walked into the portal";
  EXPECT_EQ(t[portal].payload["towerId"], 10111);
  EXPECT_EQ(CountOf(t, "OnChangedGameLevelValue"), 1) << "one portal: the group's last level has none";
  const int next = Find(t, "OnStartGame", portal);
  ASSERT_GT(next, portal);
  EXPECT_EQ(t[next].payload, (nlohmann::json{{"Mode", 0}, {"LevelId", 10112}}));
  EXPECT_EQ(CountOf(t, "OnLeadSection"), 1);
  const int end = Find(t, "OnLeadSection", next);
  ASSERT_GT(end, next);
  EXPECT_GT(Find(t, "OnExitGame", end), end);
  EXPECT_GT(Find(t, "Main_ShowTopAndBottom", end), end);
  EXPECT_EQ(CountOf(t, "OnLeadDead"), 0);
  EXPECT_GT(CountOf(t, "OnGameItemDrop"), 0);
  ExpectEveryDropPickedUp(t);
  EXPECT_EQ(Saved(dir / "data", "local_save_game_level"), "10121") << "the progress moves to the next group";
  // The victory screen's claim left the battle and credited the group's rewards.
  const int shown = Find(t, "Lobby_ShowGo GameOverView", end);
  ASSERT_GT(shown, end);
  const int closed = Find(t, "Lobby_CloseDialog GameOverView", shown);
  ASSERT_GT(closed, shown);
  EXPECT_GT(Find(t, "OnExitGame", closed), closed);
  const auto player = nlohmann::json::parse(Saved(dir / "data", "PlayerMain"), nullptr, false);
  ASSERT_TRUE(player.is_object());
  EXPECT_GT(player.value("coinMagic", 0), 0);
  EXPECT_GT(player.value("coinJade", 0), 0);

  // The same seed gives the same run.
  fs::remove_all(dir / "data");
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run(args, "h.jsonl"), 0);
  std::ifstream a(dir / "g.jsonl"), b(dir / "h.jsonl");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

  // Skipped, the same group leaves the progress where it was.
  fs::remove_all(dir / "data");
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run("--battle 10111 --battle-mode skip --autoplay --seconds 120 --seed 3", "i.jsonl"), 0);
  const auto skipped = Trace("i.jsonl");
  EXPECT_EQ(CountOf(skipped, "OnLeadSection"), 1);
  EXPECT_NE(Saved(dir / "data", "local_save_game_level"), "10121");
}

// Without a level named, the scripted player starts from the chapter page's start button.
TEST_F(BattleRun, TheAutoplayerStartsFromTheChapterPage) {
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run("--autoplay --seconds 120", "l.jsonl"), 0);
  const auto t = Trace("l.jsonl");
  const int start = Find(t, "OnStartGame", 0);
  ASSERT_GE(start, 0) << "the start button was never pressed";
  EXPECT_EQ(t[start].payload, (nlohmann::json{{"Mode", 0}, {"LevelId", 10111}}));
  const int removed = Find(t, "Player_RemoveModule", 0);
  const int hidden = Find(t, "Main_HideTopAndBottom", 0);
  EXPECT_GE(removed, 0);
  EXPECT_LT(removed, start);
  EXPECT_GE(hidden, 0);
  EXPECT_LT(hidden, start);
  const int end = Find(t, "OnLeadSection", start);
  ASSERT_GT(end, start);
  EXPECT_GT(Find(t, "Main_ShowTopAndBottom", end), end) << "the bars come back after the group";
  std::vector<int64_t> charged;
  for (const auto& e : t)
    if (e.name == "Lobby_SystemTips" && e.payload.value("tipsValue", "") == "体力 -5") charged.push_back(e.frame);
  ASSERT_EQ(charged.size(), 1u) << "the level's stamina is charged once";
  // Its tip shows 0.2 s (12 frames) after the start, while the level loads, not after the battle.
  EXPECT_GE(charged[0] - t[start].frame, 11);
  EXPECT_LE(charged[0] - t[start].frame, 13);
}

// A run that ended in the middle of a group leaves the progress on a later level of it; the
// chapter page's cell still shows the group's first level. Started long after (no reset to the
// group's start), the scripted player must find that cell and play the saved level.
TEST_F(BattleRun, TheAutoplayerStartsAGroupLeftInTheMiddle) {
  const struct {
    int saved;
    const char* now;  // the second start; the first is at 10:00
    int played;
  } cases[] = {
      {10112, "2026-03-01T12:00:00", 10112},
      {10122, "2026-03-01T12:00:00", 10122},
      {10112, "2026-03-01T10:01:00", 10111},  // soon after: start-up puts it back to the group's start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run("--frames 120 --now 2026-03-01T10:00:00", "m0.jsonl"), 0);
    {
      std::string error;
      auto store = engine::OpenSqlitePreferences((dir / "data" / "prefs.sqlite").string(), error);
      ASSERT_TRUE(store) << error;
      ASSERT_TRUE(store->SetInt("local_save_game_level", c.saved));
      ASSERT_TRUE(store->SetInt("local_save_game_level_group", c.saved / 10 % 10));
    }
    ASSERT_EQ(Run(std::string("--autoplay --seconds 20 --now ") + c.now, "m.jsonl"), 0);
    const auto t = Trace("m.jsonl");
    const int start = Find(t, "OnStartGame", 0);
    ASSERT_GE(start, 0) << "the start button was never pressed";
    EXPECT_EQ(t[start].payload, (nlohmann::json{{"Mode", 0}, {"LevelId", c.played}}));
  }
}

// A tomb room entered directly: the run covers the tomb's whole group, the first room's landing
// waits for the fight, and the lead walks and jumps on into the next rooms; the same seed gives
// the same run.
TEST_F(BattleRun, ATombRunFromTheCommandLineGoesOnFromRoomToRoom) {
  const std::string args = "--battle 30101 --autoplay --seconds 60 --seed 5";
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run(args, "t1.jsonl"), 0);
  const auto t = Trace("t1.jsonl");
  const int start = Find(t, "OnGameStart", 0);
  ASSERT_GE(start, 0);
  EXPECT_EQ(Find(t, "OnEnemyBatchUpdate", 0), Find(t, "OnEnemyBatchUpdate", start)) << "no batch before the fight";
  std::vector<std::pair<int, int>> batches;
  for (const Event& e : t)
    if (e.name == "OnEnemyBatchUpdate")
      batches.push_back({e.payload.value("CurrentBatchValue", 0), e.payload.value("TotalBatchCount", 0)});
  ASSERT_GE(batches.size(), 4u) << "two rooms within the minute";
  const std::vector<std::pair<int, int>> firstTwoRooms(batches.begin(), batches.begin() + 4);
  EXPECT_EQ(firstTwoRooms, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(Find(t, "OnLeadSection", 0), -1) << "a cleared room before the run's last ends nothing";
  EXPECT_EQ(Find(t, "OnStartGame", Find(t, "OnStartGame", 0) + 1), -1) << "one map for every room";

  fs::remove_all(dir / "data");
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run(args, "t2.jsonl"), 0);
  std::ifstream a(dir / "t1.jsonl"), b(dir / "t2.jsonl");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(BattleRun, ALevelWithoutARowReturnsToTheLobby) {
  ASSERT_EQ(Run("--battle 4242 --battle-mode skip --seconds 2", "c.jsonl"), 0);
  const auto t = Trace("c.jsonl");
  const int start = Find(t, "OnStartGame", 0);
  ASSERT_GE(start, 0);
  EXPECT_EQ(t[start].payload, (nlohmann::json{{"Mode", 1}, {"LevelId", 4242}}));
  EXPECT_GT(Find(t, "Main_ShowTopAndBottom", start), start);
  EXPECT_EQ(Find(t, "Lobby_ShowGo MainGameView", start), -1);
  EXPECT_EQ(Find(t, "OnGameLoadingProgress", start), -1);
}

TEST_F(BattleRun, ABadBattleOptionStopsTheGameWithExitTwo) {
  EXPECT_EQ(Run("--battle 0 --frames 1", "d.jsonl"), 2);
  EXPECT_EQ(Run("--battle 10111 --battle-mode fast --frames 1", "d.jsonl"), 2);
}

}  // namespace
