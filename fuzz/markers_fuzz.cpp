// The battle's reading of a map's markers, on a raw map template: the first byte picks the kind
// of level (main line, trial, guard, multi-area, tower) and the rest is that level's map. The
// terrain builds it from the asset cache and reads its markers (the lead's birth point, the enemy
// birth points of the level or of each area, the guarded point, the portal); the enemies take
// their birth points, the guarded point loses every life, the level is cleared so the portal
// rises, and a lead walks into it. The other assets are the shipped ones. A map that does not
// build is logged and the level goes on without one; nothing may crash, whatever the markers and
// their references hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "actors/Install.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Install.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"

namespace {

namespace fs = std::filesystem;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameSceneEnemyDataManager;
using Game::Scripts::Game::Manager::GameSceneTerrainDataManager;

std::string g_root;

struct LevelKind {
  int levelId;
  const char* map;
  bool areas;  // the enemies stand in the level's own area
};
constexpr LevelKind kKinds[] = {
    {10111, "101", false}, {30001, "201", false}, {30051, "202", false}, {30101, "203", true}, {40001, "204", false}};

// One world for the whole run: the shipped configuration parses once.
engine::Engine* World() {
  static engine::Engine* world = [] {
    auto* e = new engine::Engine();
    e->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    e->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    engine::InstallAssetStore(*e, g_root);
    Framework::InstallFramework(*e);
    Framework::DataSource::InstallData(*e);
    Game::Scripts::Game::Manager::InstallBattle(*e);
    Game::Scripts::Game::InstallActors(*e);
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json", std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Framework::DataConfig::DataManager::Instance()->Init(csv)) __builtin_trap();
    GameLevelDataManager::Instance()->Init();
    // The portal's rising effect comes from the cache, as the level's loading leaves it.
    Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/vfx", "NextTowerPoint");
    return e;
  }();
  return world;
}

void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/markers_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  // The shipped assets, but a map folder of the run's own.
  for (const auto& entry : fs::directory_iterator(GAME_ASSET_DIR))
    if (entry.path().filename() != "maps") fs::create_symlink(entry.path(), fs::path(g_root) / entry.path().filename());
  for (const LevelKind& k : kKinds) fs::create_directories(fs::path(g_root) / "maps" / k.map);
  std::atexit([] { fs::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  engine::Engine& e = *World();
  const LevelKind& kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  const std::string folder = std::string("assets/maps/") + kind.map;
  const std::string path = folder + "/" + kind.map;
  std::ofstream(g_root + "/maps/" + kind.map + "/" + kind.map + ".prefab", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  resources->UnLoad(path);
  e.Get<engine::AssetStore>()->Release(path);
  resources->Load(folder, kind.map);

  auto* config = Framework::DataConfig::DataManager::Instance();
  GameLevelDataManager::Instance()->SetCurrentUseData(config->GetTowerById(kind.levelId));
  auto* terrain = GameSceneTerrainDataManager::Instance();
  terrain->Load(kind.levelId, nullptr, nullptr);
  if (terrain->Terrain()) {
    if (auto* lead = terrain->GetLeadBirthPointTag()) (void)lead->transform()->position();
    for (const auto& area : terrain->Areas()) (void)terrain->GetEnemyBirthPointTags(area.TowerId);
    auto* enemies = GameSceneEnemyDataManager::Instance();
    enemies->UpdateEnemyBirthPointTags(kind.levelId, kind.areas);
    for (auto* point : terrain->GetEnemyBirthPointTags())
      if (point) (void)point->transform()->position();
    terrain->SetGuardHpValue(20);
    for (int i = 0; i < 25; ++i) terrain->UpdateValue();
    auto* bus = Framework::Manager::EventManager::Instance();
    bus->DispatchEvent(Framework::Events::OnEnemyDeadComplete,
                       std::make_shared<Game::Scripts::Game::EventArgs::EnemyDeadCompleteEventArgs>(
                           Game::Scripts::Game::EventArgs::NodeRef{}));
    bus->DispatchEvent(Framework::Events::OnPickupJackRewardComplete);
    Frames(e, 90);
    // A lead walks into the portal, if the map has one still.
    if (auto* portal = terrain->GetNextTowerPointTag()) {
      static const auto kLead = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
          R"({"name": "Lead", "layer": "Master", "components": [{"type": "Rigidbody"},
               {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]})"));
      if (engine::GameObject* lead = engine::Templates::Instantiate(kLead, "Lead").root) {
        lead->transform()->SetPosition(portal->transform()->position());
        Frames(e, 5);
        engine::Destroy(lead);
      }
    }
    enemies->SetEnemyBirthPointTags({});
  }
  terrain->UnLoad();
  GameLevelDataManager::Instance()->SetCurrentUseData(nullptr);
  Frames(e, 2);
  return 0;
}
