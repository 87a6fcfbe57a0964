// Claims made over and over while the process is killed (SIGKILL) at random moments: whatever the
// moment, the store holds the player's state after a whole number of completed claims, never
// half of one. The claims are the game's own: the offline income (doubled every other time), the
// reward pop-up's close crediting golden keys, sweep tickets, jade and a listed item, a level-up
// bought with cultivation, the decomposition of a sword for its jade, a new sign-in day and a
// cleared level's progress. The same claims made once without a kill, on a memory store, give
// the state after each one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/EventArgs/DecomposeItemEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameModule.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Install.h"
#include "economy/Install.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "screens/Views/RewardPopUp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Framework::DataSource::Ledger;
using Framework::DataSource::LobbyDS;
using Game::Scripts::Game::UIViews::RewardPopUp;

constexpr int kKinds = 6;
constexpr int kClaims = 20 * kKinds;
constexpr int kSword = 100011;  // an equipment row that decomposes into jade
constexpr int kSwords = kClaims / kKinds + 1;
constexpr int kQiPill = 1008;

std::string ShippedConfig() {
  std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game's player data and coordinator on `store`, with a new player given cultivation to buy
// levels with and swords to decompose, saved.
class ClaimWorld {
 public:
  ClaimWorld(const std::string& config, std::shared_ptr<engine::PreferenceStore> store) : store_(std::move(store)) {
    engine_ = std::make_unique<engine::Engine>();
    engine_->Set<engine::PreferenceStore>(store_);
    engine_->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    Framework::InstallFramework(*engine_);
    Framework::DataSource::InstallData(*engine_);
    Game::Scripts::Game::Manager::InstallBattle(*engine_);
    Game::Scripts::Economy::InstallEconomy(*engine_);
    ok_ = Framework::DataConfig::DataManager::Instance()->Init(config);
    if (!ok_) return;
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    module_ = std::make_unique<Game::Scripts::Game::Manager::GameModule>();
    module_->Create(nullptr, Game::Scripts::Game::Manager::GameModule::kModuleId);
    module_->Activate();
    {
      Ledger::Action gift("test gift");
      Player()->coinMagic = 2000000;
      const auto* sword = Framework::DataConfig::DataManager::Instance()->GetItemById(kSword);
      for (int i = 0; sword && i < kSwords; ++i) LobbyDS::Instance()->mainBag()->AddItem(sword, true);
    }
    Drain();
  }
  ~ClaimWorld() {
    if (module_) module_->Dispose();
    module_.reset();
    Framework::ResetWorld();
    engine_.reset();
  }
  bool ok() const { return ok_; }

  // Claim number `i` of the cycle.
  void Claim(int i) {
    auto* skill = LobbyDS::Instance()->skillData();
    switch (i % kKinds) {
      case 0: {
        engine_->clock().Advance(3 * 3600.0);
        skill->ClaimOfflineIncome(skill->QuoteOfflineIncome(engine_->clock().NowUtcMs()), (i / kKinds) % 2 == 1);
        break;
      }
      case 1: {
        // The reward pop-up's close: what it lists and the record, in one action.
        auto record = std::make_shared<Game::Scripts::Entity::SkillEarnings>();
        record->keyNum = 1;
        record->ticketNum = 2;
        record->jadeNum = 3;
        Framework::Manager::TipsManager::Instance()->SetSkillEarnings(record);
        auto pill = Framework::DataConfig::DataManager::Instance()->GetItemById(kQiPill)->Clone();
        pill.currentItemNum = 2;
        RewardPopUp::SetListedItems({pill});
        RewardPopUp::CreditOwed();
        break;
      }
      case 2: Player()->LevelUp(); break;
      case 3: {
        for (const auto& entry : LobbyDS::Instance()->mainBag()->m_allItemList) {
          if (entry.itemId != kSword) continue;
          Framework::Manager::EventManager::Instance()->DispatchEvent(
              Framework::Events::Player_DecomposeItem, Game::Scripts::Game::EventArgs::DecomposeItemEventArgs({entry}));
          break;
        }
        break;
      }
      case 4: {
        engine_->clock().Advance(24 * 3600.0);
        LobbyDS::Instance()->SignInData()->UpSignIn();
        break;
      }
      case 5: {
        auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
        if (const auto* row = levels->GetCurrentData()) {
          Ledger::Action cleared("level cleared");
          levels->UpdateSuccessTotalCount();
          levels->AdvanceAfterClear(*row);
        }
        break;
      }
    }
    Drain();
  }

  // What the claims change, as the store holds it.
  static nlohmann::json Read(const engine::PreferenceStore& store) {
    auto entity = [&](const char* key) {
      const auto j = nlohmann::json::parse(store.GetString(key, "{}"), nullptr, false);
      return j.is_object() ? j : nlohmann::json::object();
    };
    nlohmann::json out;
    const auto player = entity("PlayerMain");
    for (const char* f : {"lvPlayer", "coinMagic", "coinJade", "coinPower", "maxGetCoinMagic", "maxGetCoinJade",
                          "maxCutCoinMagic"})
      out[f] = player.value(f, -1);
    const auto skill = entity("PlayerSkill");
    for (const char* f : {"mOfflineStartTime", "mDoubleEarningsTime"}) out[f] = skill.value(f, nlohmann::json());
    const auto bag = entity("PlayerBag");
    out["maxDecompositionEquipment"] = bag.value("maxDecompositionEquipment", -1);
    out["signIn"] = entity("SignInNum");
    for (const char* key : {"continuousLoginNum", "local_save_game_level", "local_save_game_level_group",
                            "total_enter_level_count"})
      out[key] = store.GetInt(key, -1);
    out["lastLogin"] = store.GetString("lastLogin", "");
    std::map<std::string, int> held;
    for (const auto& e : bag.value("m_allItemList", nlohmann::json::array()))
      held[std::to_string(e.value("itemId", 0))] += std::max(e.value("currentItemNum", 1), 1);
    out["bag"] = held;
    return out;
  }

 private:
  static Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  static void Drain() { Framework::Manager::EventManager::Instance()->DrainQueue(); }

  std::shared_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Game::Scripts::Game::Manager::GameModule> module_;
  bool ok_ = false;
};

// The child: the claims on an SQLite file, telling the parent when it starts ('r'), after each claim
// ('c') and when it is through ('d'); then it waits to be killed.
[[noreturn]] void ClaimForever(const std::string& config, const std::string& path, int fd) {
  engine::LogCapture quiet;
  std::string error;
  std::shared_ptr<engine::PreferenceStore> file(engine::OpenSqlitePreferences(path, error));
  if (!file) _exit(2);
  ClaimWorld world(config, file);
  if (!world.ok()) _exit(3);
  if (write(fd, "r", 1) != 1) _exit(4);
  for (int i = 0; i < kClaims; ++i) {
    world.Claim(i);
    if (write(fd, "c", 1) != 1) _exit(4);
  }
  if (write(fd, "d", 1) != 1) _exit(4);
  for (;;) pause();
}

TEST(ClaimKillLoop, KillsWhileClaimingLeaveAWholeNumberOfClaimsInTheStore) {
  const std::string config = ShippedConfig();
  // The state after each number of claims.
  std::vector<nlohmann::json> after;
  {
    engine::LogCapture quiet;
    std::shared_ptr<engine::PreferenceStore> memory(engine::OpenMemoryPreferences());
    ClaimWorld world(config, memory);
    ASSERT_TRUE(world.ok());
    after.push_back(ClaimWorld::Read(*memory));
    for (int i = 0; i < kClaims; ++i) {
      world.Claim(i);
      after.push_back(ClaimWorld::Read(*memory));
    }
  }
  for (int i = 0; i < kClaims; ++i) ASSERT_NE(after[i], after[i + 1]) << "claim " << i << " changed nothing";

  const fs::path dir = fs::temp_directory_path() / ("claim_kill_loop_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr int kRounds = 28;
  std::mt19937 random(31);
  double claimingMs = 0;  // how long the child takes for all the claims (measured by round 0)
  // Waiting for the child's own progress before the random delay keeps the kills among the claims
  // however slow a loaded machine makes the child.
  const auto readUntil = [](int fd, char want, int times) {
    char got = 0;
    for (int seen = 0; seen < times;)
      if (read(fd, &got, 1) != 1) return false;
      else if (got == want) ++seen;
    return true;
  };
  int kills = 0;
  std::map<int, int> landedAfter;  // claims completed -> times a kill left exactly that many
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string path = (dir / ("claims" + std::to_string(round) + ".sqlite")).string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ClaimForever(config, path, fds[1]);
    }
    close(fds[1]);
    char got = 0;
    ASSERT_EQ(read(fds[0], &got, 1), 1) << "the claiming process did not start";
    ASSERT_EQ(got, 'r');
    const auto started = Clock::now();
    if (round == 0) {
      // The first round is not killed while claiming: it times the claims.
      ASSERT_TRUE(readUntil(fds[0], 'd', 1));
      claimingMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    } else {
      // After a random number of whole claims, somewhere within the next one or two.
      const int done = std::uniform_int_distribution<>(0, kClaims - 2)(random);
      ASSERT_TRUE(readUntil(fds[0], 'c', done)) << "the claiming process stopped early";
      const double perClaimMs = claimingMs / kClaims;
      const auto delay = std::chrono::microseconds(
          static_cast<long>(std::uniform_real_distribution<>(0, 2 * perClaimMs)(random) * 1000));
      std::this_thread::sleep_for(delay);
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the claiming process ended by itself: " << status;
    ++kills;

    std::string error;
    auto file = engine::OpenSqlitePreferences(path, error);
    ASSERT_TRUE(file) << error;
    const nlohmann::json landed = ClaimWorld::Read(*file);
    int whole = -1;
    for (int n = 0; n <= kClaims && whole < 0; ++n)
      if (landed == after[static_cast<size_t>(n)]) whole = n;
    ASSERT_GE(whole, 0) << "the store holds part of a claim: " << landed.dump();
    if (round == 0) {
      EXPECT_EQ(whole, kClaims);
    }
    ++landedAfter[whole];
  }
  // Most kills fell among the claims, not before the first or after the last.
  int among = 0;
  for (const auto& [n, times] : landedAfter) among += n > 0 && n < kClaims ? times : 0;
  EXPECT_GT(among, kRounds / 2);
  RecordProperty("kills", kills);
  std::printf("claim kill loop: %d kills, %zu different numbers of claims landed, claims took %.0f ms\n", kills,
              landedAfter.size(), claimingMs);
  fs::remove_all(dir);
}

}  // namespace
