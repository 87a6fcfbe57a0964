// The settings asset on raw text: read through the asset store as start-up reads it, for the
// services' ids and keys and for the advertising settings (the placement, and the local
// service's outcome, times and readiness), with a command line's --ads text over them. Whatever
// the text, every id and key stays a text (a value that cannot be used keeps its built-in one),
// the placement is never empty, the advertising times stay finite and in range, and a second
// reading of the same document gives the same settings. Nothing may crash or throw.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalAdvertisingService.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Manager/AppSettings.h"

namespace {

std::string g_root;

using Framework::Manager::AdvertisementManager;
using Framework::Manager::AppSettings;

struct Read {
  std::string ids;
  engine::LocalAdSettings ads;
  std::string placement;
  double timeout = 0;
};

bool Same(const engine::LocalAdSettings& a, const engine::LocalAdSettings& b) {
  return a.outcome == b.outcome && a.loadSeconds == b.loadSeconds && a.playSeconds == b.playSeconds &&
         a.ready == b.ready && a.timeoutSeconds == b.timeoutSeconds && a.order == b.order;
}

Read ReadAll(const std::string& adsOptions) {
  engine::Engine engine;
  engine::InstallAssetStore(engine, g_root);
  Framework::InstallFramework(engine);
  Read r;
  AppSettings* settings = AppSettings::Instance();
  settings->Load();
  for (const std::string* s : {&settings->advertisementAppId, &settings->advertisementAppKey,
                               &settings->eventAnalyticsAppId, &settings->statisticsChannel,
                               &settings->eventAnalyticsVersion, &settings->statisticsVendorPrefix,
                               &settings->statisticsVendorAppKey, &settings->statisticsAppKey})
    r.ids += *s + '\n';
  (void)settings->StatisticsAppKeyFor("Xiaomi 10");
  AdvertisementManager* ads = AdvertisementManager::Instance();
  ads->SetServiceOptions(adsOptions);
  r.ads = ads->ReadSettings();
  r.placement = ads->CommonPlacementId();
  r.timeout = ads->timeoutSeconds();
  Framework::ResetWorld();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/settings_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::filesystem::create_directories(g_root + "/config");
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A line feed ends the document; what follows it stands for the --ads text.
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.rfind('\n');
  const std::string_view doc = cut == std::string_view::npos ? all : all.substr(0, cut);
  const std::string options(cut == std::string_view::npos ? std::string_view{} : all.substr(cut + 1));
  std::ofstream(g_root + "/config/settings.json", std::ios::binary | std::ios::trunc)
      .write(doc.data(), static_cast<std::streamsize>(doc.size()));

  const Read first = ReadAll(options);
  if (first.placement.empty()) __builtin_trap();
  for (double s : {first.ads.loadSeconds, first.ads.playSeconds, first.ads.timeoutSeconds, first.timeout})
    if (!std::isfinite(s) || s < 0 || s > 86400) __builtin_trap();
  if (first.timeout != first.ads.timeoutSeconds) __builtin_trap();
  const Read again = ReadAll(options);
  if (again.ids != first.ids || !Same(again.ads, first.ads) || again.placement != first.placement) __builtin_trap();
  return 0;
}
