// The asset check also covers the effects and the sound that the skill page and the idle-income
// pop-ups name by themselves: a copy that lost one of them is reported with its path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/CheckAssets.h"

namespace {

namespace fs = std::filesystem;

TEST(LobbyAssetCheck, AMissingPageEffectOrSoundIsReported) {
  struct Case {
    const char* removed;  // under the asset folder
    const char* expected;
  };
  const Case cases[] = {
      {"main/vfx/fx_skilljingdu.prefab", "assets/main/vfx/fx_skilljingdu: the effect \"fx_skilljingdu\" is missing"},
      {"main/vfx/fx_tiaoxi.prefab", "assets/main/vfx/fx_tiaoxi: the effect \"fx_tiaoxi\" is missing"},
      {"main/audio/role_jinengshengji.wav", "the sound \"role_jinengshengji\" is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    const fs::path dir = fs::temp_directory_path() / ("lobby_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(GAME_ASSET_DIR, dir, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(dir / c.removed));
    std::ostringstream out;
    EXPECT_EQ(RunCheckAssets(dir.string(), out), 1) << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("is missing\n"), out.str().rfind("is missing\n")) << "only the removed one";
    fs::remove_all(dir);
  }
}

}  // namespace
