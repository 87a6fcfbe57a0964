// A tomb run in a real window (a display is needed; CI runs under xvfb-run): the lead is drawn all
// along its jump from the first room's exit into the second room, the camera goes with it, and in
// the second room, once the lead is through the entrance, both doors stand shut and drawn across
// their gaps in the walls.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PastTutorial.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Manager/TombRun.h"
#include "battle/Tags/SceneTags.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/Screenshot.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Game::Scripts::Game::Manager::GameSceneLeadDataManager;
using Game::Scripts::Game::Manager::GameSceneTerrainDataManager;
using Game::Scripts::Game::Manager::TombRun;
using Game::Scripts::Game::Tags::MapInfoTag;

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kFps = 60;

class TombInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
#if defined(__SANITIZE_ADDRESS__)
    // The window system's input methods keep a D-Bus connection that is never released; the same
    // run plays headless under the leak checker elsewhere.
    __lsan_disable();
    leakCheckOff = true;
#endif
    engine::EngineOptions eo;
    eo.seed = 5;
    engine = std::make_unique<engine::Engine>(eo);
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    engine->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    TombRun::Of(*engine).SelectFloor(30103);
    Framework::InstallBattleEntry(*engine, 30101, false);
    autoplay = std::make_unique<Framework::AutoPlayer>(*engine, false);
    engine::Screen::SetSize(*engine, kWidth, kHeight);
    ui = &engine::UiSystem::Install(*engine);
    engine::SdlBackendOptions o;
    o.width = kWidth;
    o.height = kHeight;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
    ASSERT_TRUE(Framework::LoadStartScene());
  }
  void TearDown() override {
    autoplay.reset();
    backend.reset();
    if (engine) Framework::ResetWorld();
    engine.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (leakCheckOff) __lsan_enable();
#endif
  }
  bool leakCheckOff = false;

  // One frame as the game's loop runs it; the picture is drawn only for the frames a check looks
  // at, so the minutes of fighting before them go at headless speed.
  void Frame(bool draw = false) {
    ASSERT_TRUE(backend->PumpEvents(*engine));
    engine->Frame();
    autoplay->Frame();
    if (draw) backend->Draw(ui->drawList());
  }
  bool RunUntil(const std::function<bool()>& ready, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (ready()) return true;
      Frame();
      if (HasFatalFailure()) return false;
    }
    return ready();
  }
  void Run(int frames) {
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) Frame(i + 1 == frames);
  }
  testkit::Screenshot Shot(const std::string& name) {
    ui->Prepare();
    const std::string path = testkit::TempPng(name);
    EXPECT_TRUE(backend->Draw(ui->drawList(), path));
    testkit::Screenshot png;
    EXPECT_TRUE(png.Load(path)) << path;
    if (!std::getenv("KEEP_RENDERS")) std::remove(path.c_str());
    return png;
  }

  Vector3 ToScreen(const Vector3& world) const {
    auto* camera = engine::Camera::main(*engine);
    return camera ? camera->WorldToScreenPoint(world) : Vector3(-1.0f);
  }
  static bool OnScreen(const Vector3& p) { return p.z > 0 && p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight; }
  GameObject* Lead() const {
    auto* lead = engine->Get<GameSceneLeadDataManager>();
    return lead ? lead->GetTarget() : nullptr;
  }
  const MapInfoTag* Area(int id) const {
    auto* terrain = engine->Get<GameSceneTerrainDataManager>();
    return terrain ? terrain->GetCurrentLevelJump(id) : nullptr;
  }

  // What of the picture `o` draws: the pixels that change when it is hidden.
  struct Drawn {
    int count = 0;
    layoutkit::Box box{1e9f, 1e9f, -1e9f, -1e9f};
    std::vector<const uint8_t*> pixels;  // into the picture with `o`
    Vector2 Centre() const { return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}; }
    bool Covers(Vector2 p, float margin) const {
      return count > 0 && p.x >= box.x0 - margin && p.x <= box.x1 + margin && p.y >= box.y0 - margin && p.y <= box.y1 + margin;
    }
  };
  Drawn DrawnBy(GameObject* o, const testkit::Screenshot& with) {
    Drawn d;
    o->SetActive(false);
    const testkit::Screenshot without = Shot("tomb_window_without");
    o->SetActive(true);
    for (int y = 0; y < with.h; ++y)
      for (int x = 0; x < with.w; ++x) {
        const uint8_t* a = with.At(x, y);
        const uint8_t* b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24) continue;
        ++d.count;
        d.pixels.push_back(a);
        d.box = {std::min(d.box.x0, float(x)), std::min(d.box.y0, float(y)), std::max(d.box.x1, float(x)),
                 std::max(d.box.y1, float(y))};
      }
    return d;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Framework::AutoPlayer> autoplay;
  std::unique_ptr<engine::RenderBackend> backend;
  engine::UiSystem* ui = nullptr;
};

TEST_F(TombInAWindow, TheLeadIsDrawnAlongItsJumpAndTheSecondRoomShowsBothDoorsShut) {
  engine::LogCapture logs;
  const bool jumped = RunUntil([&] { return logs.Contains("切换关卡"); }, 300 * kFps);
  ASSERT_TRUE(jumped) << "the lead did not jump on from the first room within 300 s";
  const MapInfoTag* second = Area(30102);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->DownPointTag.get(), nullptr);
  GameObject* lead = Lead();
  ASSERT_NE(lead, nullptr);
  const Vector3 from = lead->transform()->position();
  const Vector3 to = second->DownPointTag->transform()->position();

  // Twice in the arc's first half, half a second apart: the lead stands in the air between the
  // rooms, in view, drawn where the camera puts it, and its drawn place moves the way it flies.
  struct InFlight {
    Vector3 world, screen;
    Vector3 fromOnScreen, toOnScreen;  // the ends of the jump as this picture's camera saw them
    Drawn drawn;
  };
  std::vector<InFlight> flight;
  for (int shot = 0; shot < 2; ++shot) {
    Run(shot == 0 ? kFps * 3 / 4 : kFps / 2);
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE("in flight, picture " + std::to_string(shot + 1));
    InFlight f;
    f.world = lead->transform()->position();
    f.screen = ToScreen(f.world);
    f.fromOnScreen = ToScreen(from);
    f.toOnScreen = ToScreen(to);
    EXPECT_GT(f.world.y, from.y + 2.0f) << "the lead is in the air";
    EXPECT_GT(f.world.x, from.x + 1.0f) << "and on its way to the next room";
    EXPECT_LT(f.world.x, to.x - 1.0f);
    ASSERT_TRUE(OnScreen(f.screen)) << "the camera keeps the flying lead in view: it stands at " << f.screen.x << ","
                                    << f.screen.y;
    const testkit::Screenshot png = Shot("tomb_window_jump_" + std::to_string(shot + 1));
    f.drawn = DrawnBy(lead, png);
    EXPECT_GT(f.drawn.count, 40) << "the lead draws too little";
    EXPECT_TRUE(f.drawn.Covers({f.screen.x, f.screen.y}, 60))
        << "the lead is drawn at " << f.drawn.box.x0 << "," << f.drawn.box.y0 << " to " << f.drawn.box.x1 << ","
        << f.drawn.box.y1 << ", not around " << f.screen.x << "," << f.screen.y;
    flight.push_back(f);
  }
  ASSERT_EQ(flight.size(), 2u);
  {
    // The camera goes with the lead, so its place on the screen hardly changes; against the points
    // it flies from and to, drawn in the same pictures, it closes on the second room's landing and
    // leaves the first room's exit behind.
    const auto apart = [](const InFlight& f, const Vector3& p) {
      EXPECT_GT(p.z, 0.0f) << "an end of the jump stands behind the camera";
      return std::hypot(p.x - f.drawn.Centre().x, p.y - f.drawn.Centre().y);
    };
    EXPECT_LT(apart(flight[1], flight[1].toOnScreen), apart(flight[0], flight[0].toOnScreen) - 40.0f)
        << "the drawn lead closes on the landing";
    EXPECT_GT(apart(flight[1], flight[1].fromOnScreen), apart(flight[0], flight[0].fromOnScreen) + 40.0f)
        << "the drawn lead leaves the exit behind";
  }

  // The lead lands in the second room, walks through its entrance, and the door shuts behind it.
  const auto* enter = second->EnterDoorMark.get();
  const auto* exit = second->NextDoorMark.get();
  ASSERT_NE(enter, nullptr);
  ASSERT_NE(exit, nullptr);
  const bool shut = RunUntil([&] { return enter->Shut(); }, 60 * kFps);
  ASSERT_TRUE(shut) << "the lead did not pass the second room's entrance within 60 s";
  Run(kFps / 2);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(OnScreen(ToScreen(lead->transform()->position()))) << "the camera followed the lead into the second room";
  const testkit::Screenshot room = Shot("tomb_window_second_room");

  // Each door closes the gap between two pieces of wall on one line across the room: drawn in its
  // own colour over the part of that gap in view, and meeting the wall on each side in view.
  struct Door {
    const char* what;
    const engine::Component* tag;
    const char* westWall;
    const char* eastWall;
  };
  GameObject* secondRoom = second->gameObject();
  for (const Door& door : {Door{"the entrance", enter, "SideWalls/EnterWest", "SideWalls/EnterEast"},
                           Door{"the exit", exit, "SideWalls/ExitWest", "SideWalls/ExitEast"}}) {
    SCOPED_TRACE(door.what);
    GameObject* go = door.tag->gameObject();
    ASSERT_TRUE(go->activeInHierarchy()) << "a shut door stands";
    const auto* collider = go->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger) << "a shut door blocks the way";
    const auto* look = go->GetComponentInChildren<engine::VisualMarker>();
    ASSERT_NE(look, nullptr);
    const Vector3 centre = go->transform()->position();
    const Vector3 west = ToScreen(centre - Vector3(look->length / 2, 0, 0));
    const Vector3 east = ToScreen(centre + Vector3(look->length / 2, 0, 0));
    ASSERT_GT(west.z, 0.0f);
    ASSERT_GT(east.z, 0.0f);
    ASSERT_TRUE(west.y >= 0 && west.y < kHeight) << "the door's line stands out of view, at height " << west.y;
    const float x0 = std::clamp(std::min(west.x, east.x), 0.0f, kWidth - 1.0f);
    const float x1 = std::clamp(std::max(west.x, east.x), 0.0f, kWidth - 1.0f);
    ASSERT_GT(x1 - x0, 100.0f) << "too little of the door stands in view: " << west.x << " to " << east.x;

    const Drawn d = DrawnBy(look->gameObject(), room);
    EXPECT_GT(d.count, 60) << "the door draws too little";
    for (const float x : {x0, x1})
      EXPECT_TRUE(d.Covers({x, west.y}, 12)) << "the door is drawn at " << d.box.x0 << "," << d.box.y0 << " to " << d.box.x1
                                             << "," << d.box.y1 << ", not out to " << x << "," << west.y;
    // In its own colour, blended with the floor as its alpha says.
    int close = 0;
    for (const uint8_t* p : d.pixels) {
      const engine::Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
      close += testkit::Difference(c, look->color) < 0.25f + (1.0f - look->color.a);
    }
    EXPECT_GT(close, d.count / 2) << close << " of " << d.count << " pixels of the door are near its colour";

    for (const auto& [wallPath, end] : {std::pair{door.westWall, west}, std::pair{door.eastWall, east}}) {
      if (!OnScreen(end)) continue;
      SCOPED_TRACE(wallPath);
      GameObject* wall = secondRoom->Find(wallPath);
      ASSERT_NE(wall, nullptr);
      auto* wallLook = wall->GetComponentInChildren<engine::VisualMarker>();
      ASSERT_NE(wallLook, nullptr);
      const Drawn w = DrawnBy(wallLook->gameObject(), room);
      EXPECT_GT(w.count, 60) << "the wall beside the door draws too little";
      EXPECT_TRUE(w.Covers({end.x, end.y}, 12)) << "the wall is drawn at " << w.box.x0 << "," << w.box.y0 << " to "
                                                << w.box.x1 << "," << w.box.y1 << ", not up to the door at " << end.x
                                                << "," << end.y;
    }
  }
}

}  // namespace
