// Whole runs of the game with a `--script`: the exit status of a malformed script and of a step
// that finds nothing, the offline income pop-up claimed by its field name over restarts, and
// the battle joystick dragged by a script, in the binary and in one process with the game's own
// start-up.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/InputScript.h"
#include "app/Launch/ScriptPlayer.h"
#include "app/Launch/Startup.h"
#include "data/DataSource/DumpSave.h"
#include "economy/Views/LiXianShouYiView.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "tests/kit/World.h"
#include "PastTutorial.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kClaim = "press LiXianShouYiView m_closeBtn\nwait 1\n";

// Past the tutorial, so nothing stands over the lobby's pop-ups.
void SkipTutorial(engine::PreferenceStore& store) {
  const std::string player = store.GetString("PlayerMain", "");
  ASSERT_FALSE(player.empty());
  ASSERT_TRUE(store.SetString("PlayerMain", std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"), "\"YinDaoNum\":35")));
}

// A currency of the saved player record as the save dump prints it; -1 when absent.
long Currency(const std::string& dump, const std::string& field) {
  std::smatch m;
  if (!std::regex_search(dump, m, std::regex("\"" + field + "\":(-?[0-9]+)"))) return -1;
  return std::stol(m[1]);
}

// ---- the binary ----

class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    std::string pattern = (fs::temp_directory_path() / "script-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~ScriptRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // The exit status; `output` gets what the run printed.
  int Run(const std::string& args, std::string* output = nullptr) {
    const std::string cmd = std::string(GAME_BINARY) + " --data-dir " + (dir / "data").string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    if (output) {
      std::ifstream in(dir / "out.txt");
      std::stringstream s;
      s << in.rdbuf();
      *output = s.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Dump() {
    std::string out;
    EXPECT_EQ(Run("--dump-save", &out), 0);
    return out;
  }
  fs::path dir;
};

TEST_F(ScriptRun, TheExitStatusTellsABadScriptFromAStepThatFindsNothing) {
  fs::create_directories(dir / "folder");
  struct Case {
    const char* name;
    const char* text;  // null: the file is not written
    int status;
    const char* fragment;
  };
  const Case cases[] = {
      {"missing.txt", nullptr, 2, "no script file"},
      {"folder", nullptr, 2, "no script file"},
      {"verb.txt", "wait 0.5\nwiggle MainTopView m_btn\n", 2, "line 2: unknown step \"wiggle\""},
      {"number.txt", "# soon\nwait soon\n", 2, "line 2: wait wants seconds"},
      {"view.txt", "wait 1\n\npress Nowhere m_closeBtn\n", 3, "line 3 (press Nowhere m_closeBtn): no view Nowhere"},
      {"field.txt", "wait 1\npress MainBottomView m_nothing\n", 3, "line 2 (press MainBottomView m_nothing)"},
      {"class.txt", "wait 1\npress LiXianShouYiView#1 m_closeBtn\n", 3, "0 shown LiXianShouYiView"},
      {"fine.txt", "# nothing but time\nwait 0.5\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.text ? Write(c.name, c.text) : (dir / c.name).string();
    std::string out;
    EXPECT_EQ(Run("--headless --frames 400 --now 2026-03-01T10:00:00 --script " + path, &out), c.status) << out;
    EXPECT_NE(out.find(c.fragment), std::string::npos) << out;
  }
  // A bad script stops the run before anything is saved.
  EXPECT_EQ(Run("--headless --frames 60 --script " + (dir / "missing.txt").string()), 2);
}

TEST_F(ScriptRun, TheOfflinePopUpClaimedByItsFieldNamePaysOnceOverRestarts) {
  ASSERT_EQ(Run("--headless --frames 300 --now 2026-03-01T10:00:00"), 0);
  {
    std::string error;
    auto store = engine::OpenSqlitePreferences((dir / "data" / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    SkipTutorial(*store);
  }
  const std::string claim = Write("claim.txt", kClaim);
  const std::string before = Dump();

  std::string out;
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(Run("--headless --frames 240 --now 2026-03-01T13:00:05 --trace " + trace + " --script " + claim, &out), 0)
      << out;
  // The trace shows what the tap did: the pop-up closes and the reward pop-up opens.
  std::ifstream in(trace);
  std::stringstream events;
  events << in.rdbuf();
  EXPECT_NE(events.str().find(R"("event":"Lobby_CloseDialog","payload":{"IsDispose":false,"Layer":4,"UIName":"LiXianShouYiView"})"),
            std::string::npos);
  EXPECT_NE(events.str().find(R"("UIName":"GongXiHuodeView")"), std::string::npos);
  const std::string paid = Dump();
  EXPECT_GT(Currency(paid, "coinJade"), Currency(before, "coinJade"));
  EXPECT_GT(Currency(paid, "coinMagic"), Currency(before, "coinMagic"));

  // Right after, there is no time away to pay: no pop-up opens, the press finds nothing.
  EXPECT_EQ(Run("--headless --frames 240 --now 2026-03-01T13:00:20 --script " + claim, &out), 3);
  EXPECT_NE(out.find("line 1 (press LiXianShouYiView m_closeBtn)"), std::string::npos) << out;
  const std::string after = Dump();
  EXPECT_EQ(Currency(after, "coinJade"), Currency(paid, "coinJade"));
  EXPECT_EQ(Currency(after, "coinMagic"), Currency(paid, "coinMagic"));
}

// ---- one process, the game's own start-up ----

class ScriptGame : public fwtest::WorldTest {
 protected:
  // The game from its start scene at `now` on `store`, straight into `level` when set.
  void Boot(const std::string& now, std::shared_ptr<engine::PreferenceStore> store, int level = 0) {
    engine->clock().SetSimulatedLocal(now);
    engine->Set<engine::PreferenceStore>(std::move(store));
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    if (level > 0) {
      apptest::PastTutorial(*engine);
      Framework::InstallBattleEntry(*engine, level, false);
    }
    ASSERT_TRUE(Framework::LoadStartScene());
  }
  // Frames as the game runs them, the script after each, until it ends or `seconds` pass.
  std::unique_ptr<Framework::ScriptPlayer> Play(const std::string& text, double seconds) {
    std::string error;
    auto steps = Framework::ParseInputScript(text, error);
    EXPECT_TRUE(steps) << error;
    auto player = std::make_unique<Framework::ScriptPlayer>(*engine, steps ? *steps : std::vector<Framework::ScriptStep>{});
    for (int i = 0; i < static_cast<int>(seconds * 60) && !player->done() && !player->failed(); ++i) {
      engine->Frame();
      player->Frame();
    }
    return player;
  }
  // Ends the session as the application's quit does (saved) and starts a new engine.
  void Restart() {
    engine->Quit();
    Framework::ResetWorld();
    engine.reset();
    engine = std::make_unique<engine::Engine>();
  }
  static std::string Dump(engine::PreferenceStore& store) {
    std::ostringstream out;
    Framework::DataSource::DumpSave(store, out);
    return out.str();
  }
};

TEST_F(ScriptGame, TheOfflinePopUpsClaimPaysExactlyItsQuote) {
  std::shared_ptr<engine::PreferenceStore> store = engine::OpenMemoryPreferences();
  Boot("2026-03-01T10:00:00", store);
  engine->Step(300);
  Restart();
  SkipTutorial(*store);
  const std::string before = Dump(*store);

  Boot("2026-03-01T13:00:05", store);
  auto player = Play(kClaim, 5);
  EXPECT_TRUE(player->done()) << player->failure();
  const auto* model = Framework::Manager::UIManager::Instance()->Find(std::string(LiXianShouYiView::Key.name));
  ASSERT_TRUE(model && model->UI);
  const auto quote = model->UI->GetComponent<LiXianShouYiView>()->quote().earnings;
  EXPECT_GT(quote.jadeNum, 0);
  EXPECT_GT(quote.magicNum, 0);
  Restart();
  const std::string paid = Dump(*store);
  EXPECT_EQ(Currency(paid, "coinJade") - Currency(before, "coinJade"), quote.jadeNum);
  EXPECT_EQ(Currency(paid, "coinMagic") - Currency(before, "coinMagic"), quote.magicNum);
}

TEST_F(ScriptGame, ADragOnTheJoystickWalksTheLeadThatWay) {
  // The story is skipped by its own button; the joystick's view covers the battle screen, and
  // its drag on the ground is screen x to world x and screen y to world z.
  auto walk = [this](const std::string& by) {
    Boot("2026-03-02T10:00:00", engine::OpenMemoryPreferences(), 10111);
    auto player = Play("press StoryDialogView m_entTalk\ndrag MoveJoyView . " + by + "\nwait 0.2\n", 20);
    EXPECT_TRUE(player->done()) << player->failure();
    engine::GameObject* lead = Game::Scripts::Game::Manager::GameSceneLeadDataManager::Instance()->GetTarget();
    const engine::Vector3 at = lead ? lead->transform()->position() : engine::Vector3(0.0f);
    EXPECT_TRUE(lead);
    Restart();
    return at;
  };
  // A tap on the joystick's spot, timed as the drags are: where the lead stands without a walk.
  const engine::Vector3 still = walk("0 0");
  struct Case {
    const char* by;
    engine::Vector3 way;
  };
  const Case cases[] = {
      {"0 200", {0, 0, 1}}, {"0 -200", {0, 0, -1}}, {"200 0", {1, 0, 0}}, {"-200 0", {-1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    const engine::Vector3 moved = walk(c.by) - still;
    const float along = moved.x * c.way.x + moved.z * c.way.z;
    const float across = std::abs(moved.x * c.way.z - moved.z * c.way.x);
    EXPECT_GT(along, 0.5f) << "moved " << moved.x << ", " << moved.z;
    EXPECT_LT(across, along / 4) << "moved " << moved.x << ", " << moved.z;
  }
}

TEST_F(ScriptGame, TheTutorialsControlsAreReachedByTheirNames) {
  std::shared_ptr<engine::PreferenceStore> store = engine::OpenMemoryPreferences();
  Boot("2026-03-02T10:00:00", store);
  // The opening's start line, once the line is typed.
  auto player = Play("wait 3.5\npress PianTouView xuhuanBtn\n", 6);
  EXPECT_TRUE(player->done()) << player->failure();
  auto* opening = engine->scene().FindFirst<PianTouView>();
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->started());

  // The new-feature notice's close: with nothing on show it closes the notice.
  Framework::Manager::ShowView(NewFunctionView::Key);
  player = Play("press NewFunction closeBtn\n", 3);
  EXPECT_TRUE(player->done()) << player->failure();
  for (int i = 0; i < 3; ++i) engine->Frame();
  const auto* notice = Framework::Manager::UIManager::Instance()->Find(std::string(NewFunctionView::Key.name));
  ASSERT_TRUE(notice && notice->UI);
  EXPECT_EQ(notice->UI->transform()->localScale().x, 0.0f) << "closed";

  // The copy the overlay lays over a button: the press reaches the button.
  ShouShiTip* tip = ShouShiTip::Instance();
  ASSERT_NE(tip, nullptr);
  const nlohmann::json doc = {{"name", "Target"},
                              {"layer", "UI"},
                              {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {0, -300}}, {"size", {200, 80}}}},
                              {"components", {{{"type", "Image"}, {"color", "#FFFFFFFF"}}, {{"type", "Button"}}}}};
  auto made = engine::Templates::Instantiate(std::make_shared<const nlohmann::json>(doc), "Target", tip->gameObject()->parent());
  ASSERT_NE(made.root, nullptr) << made.error;
  auto* button = made.root->GetComponent<engine::Button>();
  int pressed = 0;
  button->onClick.AddListener(button, [&pressed] { ++pressed; });
  tip->ShowShouShi({0, 0}, {0, 0, 0}, {0, 0, 0}, "", button, {0, 0, 0}, 0);
  player = Play("wait 0.6\npress ShouShiTipView _obj\n", 3);
  EXPECT_TRUE(player->done()) << player->failure();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(tip->copy(), nullptr);
}

}  // namespace
