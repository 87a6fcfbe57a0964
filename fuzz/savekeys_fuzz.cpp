// The plain save keys that start-up reads, on raw bytes: the level progress (the level, its
// group, the side lines' levels, the level count), the sign-in date, its day counter and the
// recent sign-in days, the two damage totals and the offline settlement's record, each absent or
// stored as an integer, a float or any text. The input is a run of records: a key byte, a kind
// byte, then four bytes (a number) or a length byte and that many bytes (a text). The first byte
// says whether the player is a new one or one returning with a first run's entities. Start-up
// then reads them as it does: the player data, the level progress, the damage totals, the day's
// sign-in and the settlement of the time away with its pop-up or unfinished-battle question.
// Nothing may crash, and the progress must name a level of the configuration before and after the
// settlement.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Launch/Startup.h"
#include "app/Manager/ClientGlobalManager.h"
#include "battle/Manager/GameAppStatisticsManager.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SignInEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/World.h"
#include "fuzz/SmallConfig.h"

namespace {

using Framework::DataConfig::DataManager;
using Game::Scripts::Game::Manager::GameLevelDataManager;

const char* const kKeys[] = {
    GameLevelDataManager::kLevelKey,
    GameLevelDataManager::kLevelGroupKey,
    GameLevelDataManager::kEnterCountKey,
    "local_save_game_tower_type_level2",
    "local_save_game_tower_type_level3",
    "local_save_game_tower_type_level4",
    "local_save_game_tower_type_level5",
    Game::Scripts::Entity::SignInEntity::lastLogin,
    Game::Scripts::Entity::SignInEntity::continuousLoginNum,
    Game::Scripts::Game::Manager::GameAppStatisticsManager::kEnemyTotalKey,
    Game::Scripts::Game::Manager::GameAppStatisticsManager::kLeadTotalKey,
    Framework::Manager::ClientGlobalManager::kSettledKey,
    Game::Scripts::Entity::SignInEntity::signInDays,
};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr const char* kNow = "2026-03-01T10:00:00";

// The tables parse once and are shared by every input's engine.
std::shared_ptr<DataManager>& Config() {
  static std::shared_ptr<DataManager> config;
  return config;
}

// What a first run leaves in the store besides the plain keys: a returning player's entities.
std::map<std::string, std::string>& Returning() {
  static std::map<std::string, std::string> texts;
  return texts;
}

// Start-up's readers in their order, on the engine's store.
void StartUp(engine::Engine& e) {
  auto* lobby = Framework::DataSource::LobbyDS::Instance();
  lobby->InIt();
  auto* levels = GameLevelDataManager::Instance();
  levels->Init();
  if (!levels->GetCurrentData()) __builtin_trap();  // the progress names no level
  (void)levels->GetCurrentGameTower();
  for (int type = 2; type <= 5; ++type) (void)levels->GetCurrentTowerTypeValue(type);
  (void)levels->GetUpdateEnterLevelCount();
  Game::Scripts::Game::Manager::GameAppStatisticsManager::Instance()->Init();
  if (auto* signIn = lobby->SignInData()) signIn->UpSignIn();
  Framework::Manager::ClientGlobalManager::Instance()->ShowCountDownTimer();
  for (int i = 0; i < 3; ++i) e.Frame();  // the settlement's requests ("ResetTowerLevel") are heard
  if (!levels->GetCurrentData()) __builtin_trap();
  levels->UpdateSuccessTotalCount();
}

std::unique_ptr<engine::Engine> MakeEngine(std::shared_ptr<engine::PreferenceStore> prefs) {
  auto e = std::make_unique<engine::Engine>();
  e->Set<engine::PreferenceStore>(std::move(prefs));
  e->clock().SetSimulatedLocal(kNow);
  engine::InstallAssetStore(*e, GAME_ASSET_DIR);
  Framework::InstallGame(*e);
  e->Set<DataManager>(Config());
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  Config() = std::make_shared<DataManager>();
  if (!Config()->Init(fuzzkit::SmallConfig())) __builtin_trap();
  // One first run, an hour before the inputs' runs, for the returning player's entities.
  std::shared_ptr<engine::PreferenceStore> prefs(engine::OpenMemoryPreferences());
  {
    auto e = MakeEngine(prefs);
    e->clock().SetSimulatedLocal("2026-03-01T09:00:00");
    StartUp(*e);
    e->Quit();
    Framework::ResetWorld();
  }
  for (const std::string& key : prefs->Keys()) {
    bool plain = false;
    for (const char* k : kKeys) plain = plain || key == k;
    if (!plain) Returning()[key] = prefs->GetString(key, "");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::shared_ptr<engine::PreferenceStore> prefs(engine::OpenMemoryPreferences());
  if (data[0] & 1)
    for (const auto& [key, text] : Returning()) prefs->SetString(key, text);
  size_t at = 1;
  while (at + 2 <= size) {
    const std::string key = kKeys[data[at] % kKeyCount];
    const int kind = data[at + 1] % 3;
    at += 2;
    if (kind == 2) {
      const size_t length = at < size ? std::min<size_t>(data[at], size - at - 1) : 0;
      prefs->SetString(key, std::string(reinterpret_cast<const char*>(data) + at + 1, at < size ? length : 0));
      at += 1 + length;
      continue;
    }
    uint8_t bytes[4] = {};
    std::memcpy(bytes, data + at, std::min<size_t>(4, size - at));
    at += 4;
    if (kind == 0) {
      int32_t v = 0;
      std::memcpy(&v, bytes, 4);
      prefs->SetInt(key, v);
    } else {
      float v = 0;
      std::memcpy(&v, bytes, 4);
      prefs->SetFloat(key, v);
    }
  }
  {
    auto e = MakeEngine(prefs);
    StartUp(*e);
    e->Quit();
    Framework::ResetWorld();
  }
  return 0;
}
