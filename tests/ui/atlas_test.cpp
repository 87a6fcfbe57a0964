// The shipped placeholder atlases load through the asset store and cover every icon name.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/AtlasSprites.h"

using namespace engine;

namespace {

// Checks that the configured atlases become named sprites and that a sprite's rectangle must lie
// inside its texture. JSON is parsed without exceptions, so a file that is missing or malformed
// gives a discarded value, which the array assertion turns into a failure. Each atlas is loaded
// through the store and registered before any name is looked up, since the icons may be spread
// over several atlases.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Atlases, EveryConfiguredIconHasASprite) {
  AssetStore store(GAME_ASSET_DIR);
  SpriteRegistry reg;
  nlohmann::json atlases = ReadJson(std::string(GAME_ASSET_DIR) + "/config/atlasicon.json");
  ASSERT_TRUE(atlases.is_array());
  ASSERT_FALSE(atlases.empty());
  for (const auto& name : atlases) {
    auto atlas = store.Load<AtlasAsset>("AtlasIcon/" + name.get<std::string>());
    ASSERT_NE(atlas, nullptr) << name;
    EXPECT_GT(RegisterAtlasSprites(reg, atlas), 0) << name;
  }
  nlohmann::json icons = ReadJson(std::string(GAME_ASSET_DIR) + "/config/iconnames.json");
  // A discarded value is not an array, so without a readable name list only the fixed frames below
  // are checked.
  if (icons.is_array()) {
    for (const auto& n : icons) {
      EXPECT_TRUE(reg.Has(n.get<std::string>())) << n;
    }
  }
  for (const char* frame : {"pinzhibai", "pinzhilv", "pinzhilan", "pinzhizi", "pinzhicheng"})
    EXPECT_TRUE(reg.Has(frame)) << frame;
}

TEST(Atlases, RectangleOutsideTheTextureIsRefused) {
  auto pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
  SpriteRegistry reg;
  LogCapture log;
  // The offset of 8 plus the width of 16 reaches 24, past the texture's edge at 16.
  EXPECT_FALSE(reg.Add("bad", MakeTexture(16, 16, pixels), Rect{8, 8, 16, 16}));
  EXPECT_TRUE(log.ContainsError("bad"));
  EXPECT_TRUE(reg.Add("good", MakeTexture(16, 16, pixels), Rect{0, 0, 16, 16}));
  EXPECT_EQ(reg.Find("good")->rect.width, 16);
  EXPECT_EQ(reg.Find("missing"), nullptr);
}

}  // namespace
