// The template loader on raw text, then one frame of the world it built. The engine knows every
// framework and user-interface component, and sub-templates load from the shipped assets, so a
// document may name any of them. A template that does not parse or does not fit is refused with
// an error; nothing may crash, whatever the fields hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/Install.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Install.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(data, data + size, nullptr, false));
  if (doc->is_discarded()) return 0;
  engine::Engine engine;
  engine.clock().SetSimulatedLocal("2026-03-01T10:00:00");
  engine::Screen::SetSize(engine, 640, 360);
  engine::UiSystem::Install(engine);
  engine::InstallAssetStore(engine, GAME_ASSET_DIR);
  Framework::InstallFramework(engine);
  Framework::DataSource::InstallData(engine);
  engine::Templates::Instantiate(doc, "Fuzz");
  engine.Frame();
  engine.Quit();
  return 0;
}
