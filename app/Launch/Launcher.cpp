/*
 * Takes the game from the loading screen to the lobby. A coroutine loads and parses the main
 * configuration, then the atlas list is requested, then the atlases it names, and the callbacks
 * count towards a total. When the count reaches the total, the loading view closes, the lobby bars
 * are shown and the completion events go out. A missing or unparsable configuration stops this
 * chain with a message for the player, while a bad atlas list or atlas is only logged. Focus
 * changes are also passed on to listeners and, once the configuration is parsed, to the player
 * data.
 */
#include "app/Launch/Launcher.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlayerEntity.h"

#include <nlohmann/json.hpp>

#include "data/DataConfig/DataManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/time/Time.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Events.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/ApplicationEventArgs.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/LoadingView.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"

using Framework::Manager::EventManager;
using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
namespace Args = Game::Scripts::Game::EventArgs;
namespace Events = Framework::Events;

namespace {
// The constraint checks the payload against the key's type at compile time, so a wrong argument
// fails at the call. Without an event manager the event is dropped silently.
template <class P, class... A>
  requires Framework::Manager::DispatchArgsFor<P, A...>
void Dispatch(const Framework::Manager::EventKey<P>& key, A&&... payload) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(key, std::forward<A>(payload)...);
}
}  // namespace

void Launcher::SetFrameRate() { engine::Time::SetTargetFrameRate(60); }

// The routine is started first but opens with a half-second wait, so the settings are loaded and
// the advertisements initialised before it reads the configuration.
void Launcher::BeginStartup() {
  StartRoutine(LoadConfigCsv(""));
  auto* settings = Framework::Manager::AppSettings::Instance();
  settings->Load();
  auto* ads = Framework::Manager::AdvertisementManager::Instance();
  ads->Init(settings->advertisementAppId, settings->advertisementAppKey);
  // Every shown placement goes into the player's snapshot for the usage statistics.
  ads->SetPlacementRecorder([](const std::string& placementId) {
    // Placements can be shown before the lobby data exists; those are not recorded.
    if (auto* ds = Framework::DataSource::LobbyDS::Existing())
      if (auto* placement = ds->placementEntity()) placement->SetPlacementId(placementId);
  });
}

// Tells the player and the log separately. It does not end the calling routine, so the caller must
// return right after it.
void Launcher::FailStartup(const std::string& playerText, const std::string& logText) {
  Framework::Common::StartupSequence::Of(*engine()).Fail(playerText);
  Logger::Error(logText);
  Dispatch(Events::Loading_CSVError, playerText);
}

engine::Routine Launcher::LoadConfigCsv(std::string /*version*/) {
  co_await engine::WaitSeconds{0.5f};
  Dispatch(Events::Loading_CSVProgressStart, 0);
  auto* store = engine::AssetStore::Current();
  std::shared_ptr<engine::AssetRequest> request = store ? store->LoadAsync(kConfigPath) : nullptr;
  // Polls once per frame; the suspension lets the load and the loading screen advance between
  // reports.
  while (request && !request->isDone()) {
    Dispatch(Events::Loading_CSVProgress, request->progress());
    co_await engine::NextFrame{};
  }
  // The cast gives null for a missing store, a failed load and an asset of another type, so one
  // check covers all three.
  auto text = request ? std::dynamic_pointer_cast<engine::TextAsset>(request->asset()) : nullptr;
  if (!text) {
    FailStartup("配置文件缺失，无法进入游戏",
                std::string("configuration asset ") + kConfigPath + " is missing or not a text; start-up stopped");
    co_return;
  }
  bool parsed = Framework::DataConfig::DataManager::Instance()->Init(text->text);
  // Released before the result is tested, so the failure path gives the asset back too.
  store->Release(kConfigPath);
  if (!parsed) {
    FailStartup("配置文件损坏，无法进入游戏",
                std::string("configuration asset ") + kConfigPath + " does not parse; start-up stopped");
    co_return;
  }
  // Set only after a successful parse, because OnFocusChanged uses it to decide whether the player
  // data may be touched.
  initComplete = true;
  if (auto* ds = Framework::DataSource::LobbyDS::Instance()) ds->InIt();
  co_await engine::WaitSeconds{0.1f};
  OnCSVComplete();
}

void Launcher::OnCSVComplete() {
  // The callback may come after the launcher is gone, so it holds a Ref and checks it instead of
  // capturing this.
  engine::Ref<Launcher> self(this);
  Framework::Manager::ResourceRequestManager::Instance()->LoadAsync(
      AssetUtility::GetConfigPath("atlasicon"),
      [self](const std::string& path, std::shared_ptr<engine::Asset> asset, std::shared_ptr<void> data) {
        if (Launcher* l = self.get()) l->LoadAtlasIconConfigAction(path, std::move(asset), std::move(data));
      });
}

void Launcher::DispatchProgress() {
  Dispatch(Events::OnGameLoadingProgress, std::make_shared<Args::GameAssetLoadingProgressEventArgs>(atlasIconLoadedCount, atlasIconTotalCount));
}

void Launcher::LoadAtlasIconConfigAction(const std::string& path, std::shared_ptr<engine::Asset> asset,
                                         std::shared_ptr<void>) {
  nlohmann::json list = nlohmann::json::array();
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
  if (!text) {
    Logger::Error("atlas list " + path + " is missing; starting without icons");
  } else {
    // With exceptions turned off, malformed text gives a discarded value, which is not an array
    // and so takes the error branch below.
    nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
    if (doc.is_array())
      list = std::move(doc);
    else
      Logger::Error("atlas list " + path + " is not a JSON array of names; starting without icons");
  }
  // The total counts raw entries, including bad and repeated ones. For ["a", "", "a", "b"] it is
  // 4: the blank and the repeat bring the count to 2, and the loads of a and b bring it to 4.
  atlasIconTotalCount = static_cast<int32_t>(list.size());
  atlasIconLoadedCount = 0;
  atlasIconFailedCount_ = 0;
  auto* icons = Framework::Manager::IconSourceManager::Instance();
  if (icons) icons->Init();

  // Entries that cannot be loaded count as done at once, so the count still reaches the total.
  std::unordered_set<std::string> requested;
  std::vector<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      Logger::Error("atlas list " + path + ": entry " + std::to_string(i) + " is not an atlas name");
      ++atlasIconLoadedCount;
      ++atlasIconFailedCount_;
      continue;
    }
    const std::string name = entry.get<std::string>();
    // A repeat counts as done but not as failed, since its atlas is still requested once.
    if (!requested.insert(name).second) {
      Logger::Error("atlas list " + path + " names " + AssetUtility::GetAtlasIconPath(name) + " twice; loaded once");
      ++atlasIconLoadedCount;
      continue;
    }
    names.push_back(name);
  }
  engine::Ref<Launcher> self(this);
  auto* loader = Framework::Manager::ResourceRequestManager::Instance();
  for (const auto& name : names) {
    loader->LoadAsync(AssetUtility::GetAtlasIconPath(name),
                      [self](const std::string& p, std::shared_ptr<engine::Asset> a, std::shared_ptr<void> d) {
                        if (Launcher* l = self.get()) l->LoadAtlasIconAction(p, std::move(a), std::move(d));
                      });
  }
  DispatchProgress();
  // With an empty or wholly rejected list no callback will come, so completion has to be triggered
  // here.
  if (atlasIconLoadedCount >= atlasIconTotalCount) CountAtlasDone();
}

void Launcher::LoadAtlasIconAction(const std::string& iconPath, std::shared_ptr<engine::Asset> asset,
                                   std::shared_ptr<void>) {
  // A failed atlas still raises the loaded count below; otherwise one missing file would hold the
  // loading screen forever.
  if (!asset) {
    Logger::Error("icon atlas failed to load: " + iconPath);
    ++atlasIconFailedCount_;
  } else if (auto* icons = Framework::Manager::IconSourceManager::Instance()) {
    icons->AddIconSprite(AssetUtility::FileName(iconPath), asset);
  }
  ++atlasIconLoadedCount;
  // Progress goes out before the completion check, so listeners see the full count before the
  // completion events.
  DispatchProgress();
  CountAtlasDone();
}

void Launcher::CountAtlasDone() {
  if (completed_ || atlasIconLoadedCount < atlasIconTotalCount) return;
  // Set before the views and events, so a further call, from a handler or from the check after the
  // request loop, cannot finish the start-up twice.
  completed_ = true;
  if (atlasIconFailedCount_ > 0)
    Logger::Error(std::to_string(atlasIconFailedCount_) + " of " + std::to_string(atlasIconTotalCount) +
                  " icon atlases could not be loaded; their icons stay blank");
  LoadCom();
  Dispatch(Events::OnGameAssetLoadComplete, std::make_shared<Args::GameAssetLoadCompleteEventArgs>());
  Dispatch(Events::Loading_CSVComplete);
}

void Launcher::LoadCom() {
  Framework::Manager::CloseView(LoadingView::Key);
  Framework::Manager::ShowView(MainTopView::Key);
  Framework::Manager::ShowView(MainBottomView::Key);
}

namespace {
// Null while there is no lobby data or no player in it; callers must check.
Game::Scripts::Entity::PlayerEntity* MainPlayer() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}
}  // namespace

// The front and background events go out even during loading; only the player's online and offline
// calls wait for the configuration.
void Launcher::OnFocusChanged(bool focus) {
  Logger::Info(std::string("游戏前后台切换到=>") + (focus ? "前台" : "后台"));
  const float dt = engine::Time::deltaTime();
  const float fixed = engine::Time::fixedTime();
  if (focus) {
    Dispatch(Events::OnApplicationFront, std::make_shared<Framework::Manager::ApplicationFrontEventArgs>(dt, fixed));
    if (initComplete)
      if (auto* player = MainPlayer()) player->playerOnLine();
  } else {
    Dispatch(Events::OnApplicationBackground, std::make_shared<Framework::Manager::ApplicationBackgroundEventArgs>(dt, fixed));
    if (initComplete)
      if (auto* player = MainPlayer()) player->playerDownLine();
  }
}
