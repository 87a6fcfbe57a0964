// The icon-atlas list ("assets/config/atlasicon") on raw text, read by the launcher as start-up
// reads it: every atlas it names is requested, counted when it arrives or fails, and the last one
// ends the loading. The folder holds two good atlases ("a", "b") and one whose image is missing
// ("broken"). Whatever the list holds (no array, other values, names twice, paths that would
// leave the folder, names of nothing), start-up must end exactly once with every entry counted,
// and the icons of the good atlases named must be there. Nothing may crash.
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

#include "app/Launch/Launcher.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/World.h"
#include "framework/Events.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"

namespace {

std::string g_root;

// A 4x4 red PNG.
constexpr unsigned char kImage[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x3c, 0x40,
    0x1f, 0xe1, 0x1a, 0xf3, 0xa5, 0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void Write(const std::string& rel, std::string_view bytes) {
  std::ofstream(g_root + "/" + rel, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Ends : Framework::Common::ListenerOwner {
  int count = 0;
  void OnComplete() { ++count; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/atlaslist_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::filesystem::create_directories(g_root + "/config");
  std::filesystem::create_directories(g_root + "/AtlasIcon");
  const std::string_view image(reinterpret_cast<const char*>(kImage), sizeof kImage);
  Write("AtlasIcon/a.png", image);
  Write("AtlasIcon/a.atlas", R"({"texture": "a.png", "sprites": [{"name": "icon_a", "x": 0, "y": 0, "w": 4, "h": 4}]})");
  Write("AtlasIcon/b.png", image);
  Write("AtlasIcon/b.atlas", R"({"texture": "b.png", "sprites": [{"name": "icon_b", "x": 1, "y": 1, "w": 2, "h": 2}]})");
  Write("AtlasIcon/broken.atlas", R"({"texture": "gone.png", "sprites": []})");
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Write("config/atlasicon.json", text);
  {
    engine::Engine engine;
    engine::AssetStore* store = engine::InstallAssetStore(engine, g_root);
    Framework::InstallFramework(engine);
    Ends ends;
    Framework::Manager::EventManager::Instance()->AddListener(Framework::Events::Loading_CSVComplete, &ends,
                                                              &Ends::OnComplete);
    // The launcher without its first frame: only the atlas list's part of start-up runs.
    auto* launcher = engine::GameObject::Create("Launcher", nullptr, false)->AddComponent<Launcher>();
    const std::string path = "assets/config/atlasicon";
    launcher->LoadAtlasIconConfigAction(path, store->Load(path), nullptr);
    for (int i = 0; i < 2000 && ends.count == 0; ++i) engine.Frame();
    engine.Frame();
    if (ends.count != 1) __builtin_trap();  // start-up never ended, or ended twice
    if (launcher->atlasIconLoadedCount != launcher->atlasIconTotalCount) __builtin_trap();

    // The good atlases the list names give their icons.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    auto* icons = Framework::Manager::IconSourceManager::Instance();
    if (list.is_array())
      for (const auto& [name, icon] : {std::pair{"a", "icon_a"}, std::pair{"b", "icon_b"}})
        for (const auto& entry : list)
          if (entry.is_string() && entry.get<std::string>() == name && !icons->GetIconSprite(icon)) __builtin_trap();
    Framework::ResetWorld();
  }
  return 0;
}
