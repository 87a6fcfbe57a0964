// The icon atlas reader and the PNG decode behind it, on raw bytes, read through the asset store
// as start-up reads them and handed to the icon table. The first byte says what the rest is: the
// atlas document (beside a small valid image), the image (beside a fixed atlas), or both (two
// bytes of the document's length, the document, then the image). A broken atlas or image is
// refused with an error; a loaded one keeps every sprite inside its decoded image, names once,
// and the icon table finds each. Nothing may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Install.h"
#include "framework/Manager/IconSourceManager.h"

namespace {

std::string g_root;

// A 4x4 red PNG.
constexpr unsigned char kImage[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x3c, 0x40,
    0x1f, 0xe1, 0x1a, 0xf3, 0xa5, 0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr std::string_view kAtlas =
    R"({"texture": "icons.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 2, "h": 2},
                                            {"name": "b", "x": 2, "y": 1, "w": 2, "h": 3}]})";

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(g_root + "/AtlasIcon/" + name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/atlas_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::filesystem::create_directories(g_root + "/AtlasIcon");
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view image(reinterpret_cast<const char*>(kImage), sizeof kImage);
  switch (data[0] % 3) {
    case 0:
      WriteFile("icons.atlas", rest);
      WriteFile("icons.png", image);
      break;
    case 1:
      WriteFile("icons.atlas", kAtlas);
      WriteFile("icons.png", rest);
      break;
    default: {
      if (rest.size() < 2) return 0;
      const size_t length = std::min<size_t>(rest.size() - 2, static_cast<uint8_t>(rest[0]) | static_cast<uint8_t>(rest[1]) << 8);
      WriteFile("icons.atlas", rest.substr(2, length));
      WriteFile("icons.png", rest.substr(2 + length));
    }
  }
  {
    std::ifstream png(g_root + "/AtlasIcon/icons.png", std::ios::binary);
    WriteFile("image.png", std::string((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>()));
  }
  engine::Engine engine;
  engine::AssetStore* store = engine::InstallAssetStore(engine, g_root);
  Framework::InstallFramework(engine);

  // The image on its own, as a texture is loaded.
  if (auto texture = store->Load<engine::TextureAsset>("AtlasIcon/image"))
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->Pixels().size() != static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
      __builtin_trap();
  std::shared_ptr<engine::AtlasAsset> atlas = store->Load<engine::AtlasAsset>("AtlasIcon/icons");
  if (atlas) {
    const engine::TextureAsset* t = atlas->texture.get();
    if (!t || t->width <= 0 || t->height <= 0) __builtin_trap();
    if (t->Pixels().size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) __builtin_trap();
    std::set<std::string> names;
    for (const engine::SpriteRect& r : atlas->sprites) {
      if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > t->width || r.y + r.h > t->height) __builtin_trap();
      if (!names.insert(r.name).second) __builtin_trap();
    }
    auto* icons = Framework::Manager::IconSourceManager::Instance();
    icons->Init();
    icons->AddIconSprite("icons", atlas);
    for (const engine::SpriteRect& r : atlas->sprites) {
      const engine::Sprite* sprite = icons->GetIconSprite(r.name);
      if (!sprite) __builtin_trap();  // a sprite of the atlas that the icons cannot show
    }
  }
  engine.Frame();
  engine.Quit();
  return 0;
}
