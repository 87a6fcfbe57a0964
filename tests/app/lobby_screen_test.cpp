// The game opens on the lobby laid out for a portrait phone: by default a 720x1280 screen, and on
// other portrait sizes the layout keeps the width's scale and the bars hold the top and bottom edges
// with the chapter tab selected.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/kit/Screenshot.h"
#include "PastTutorial.h"

namespace {

int RunGame(const std::string& args) {
  // SDL's D-Bus stack keeps allocations until exit by design; no leak of ours.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST(LobbyScreen, TheBarsHoldTheEdgesOfPortraitScreens) {
  const auto dir = std::filesystem::temp_directory_path() / ("lobby_screen_" + std::to_string(::getpid()));
  struct Case {
    const char* size;  // "" the default
    int w, h;
  } cases[] = {{"", 720, 1280}, {"720x1560", 720, 1560}, {"1080x1920", 1080, 1920}};
  const engine::Color indicator{0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.size ? c.size : "default");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "lobby.png").string();
    ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
    ASSERT_EQ(RunGame("--headless --frames 240 --data-dir " + (dir / "data").string() + " --screenshot " + shot +
                      (*c.size ? std::string(" --size ") + c.size : std::string())),
              0);
    testkit::Screenshot png;
    ASSERT_TRUE(png.Load(shot));
    ASSERT_EQ(png.w, c.w);
    ASSERT_EQ(png.h, c.h);
    const float scale = static_cast<float>(c.w) / 720.0f;
    // The tab indicator slides under the middle tab, a few units above the bottom edge.
    const int band = static_cast<int>(20 * scale);
    EXPECT_GT(png.Count(c.w / 2 - band * 4, 0, c.w / 2 + band * 4, band, indicator, 12), 20 * scale);
    // The head button, 80 units square, shows the portrait in the top-left corner at the width's
    // scale: the corner above the currency row is the bar's own colour but for it.
    const int corner = static_cast<int>(100 * scale);
    const float area = 80 * 80 * scale * scale;
    const engine::Color back = png.ColorAt({static_cast<float>(corner - 2), static_cast<float>(c.h - 3)});
    int portrait = 0;
    for (int y = c.h - corner; y < c.h; ++y)
      for (int x = 0; x < corner; ++x) portrait += testkit::Difference(png.ColorAt({float(x), float(y)}), back) > 0.1f;
    EXPECT_NEAR(portrait, area, area * 0.08f);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
