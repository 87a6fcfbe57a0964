// What a player sees in the window (a display is needed; CI runs under xvfb-run), on the portrait
// screen: the lobby's chapter screen, the reward pop-up and a fight. Every icon the screens draw
// is a picture, not a flat square (at least three colours in its cell, no 48x48 block of pure
// white), and the fighters on the battle screen differ from each other in colour and in shape.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// First: the pop-up's header names the game's entities before the actors' own namespace of that
// name is seen.
#include "screens/Views/RewardPopUp.h"

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "PastTutorial.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Events.h"
#include "tests/kit/Screenshot.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::WorldShape;

constexpr int kWidth = 720, kHeight = 1280;

class ArtInAWindow : public ::testing::Test {
 protected:
  // The game as `game --window` runs it; `level` > 0 enters that level once the lobby is up.
  void Start(int level) {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
#if defined(__SANITIZE_ADDRESS__)
    // The window system's input methods keep a D-Bus connection that is never released.
    __lsan_disable();
    leakCheckOff = true;
#endif
    engine::EngineOptions eo;
    eo.seed = 3;
    engine = std::make_unique<engine::Engine>(eo);
    engine->clock().SetSimulated(engine->clock().NowUtcMs());
    engine->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    if (level > 0) Framework::InstallBattleEntry(*engine, level, false);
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

  void Frame() {
    ASSERT_TRUE(backend->PumpEvents(*engine));
    engine->Frame();
    autoplay->Frame();
    backend->Draw(ui->drawList());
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
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) Frame();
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
  GameObject* View(const std::string& name) const {
    for (const auto& root : engine->scene().roots())
      if (GameObject* o = root->FindByName(name); o && o->activeInHierarchy()) return o;
    return nullptr;
  }

  // The icon cells a screen draws: sprites of at least 24 pixels a side, on the screen, drawn by
  // an image under `under` (any, when null).
  struct Cell {
    std::string sprite;
    int x0, y0, x1, y1;
  };
  std::vector<Cell> IconCells(const GameObject* under) const {
    std::vector<Cell> out;
    for (const engine::DrawItem& d : ui->drawList().items) {
      if (d.kind != engine::DrawItem::Kind::Polygon || !d.texture || d.vertexCount != 4 || d.color.a < 0.9f) continue;
      const auto* image = static_cast<const engine::Image*>(d.source);
      if (!image) continue;
      if (under) {
        bool inside = false;
        for (const GameObject* o = image->gameObject(); o && !inside; o = o->parent()) inside = o == under;
        if (!inside) continue;
      }
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, d.pos[i].x), x1 = std::max(x1, d.pos[i].x);
        y0 = std::min(y0, d.pos[i].y), y1 = std::max(y1, d.pos[i].y);
      }
      Cell c{image->sprite(), std::max(0, int(x0) + 1), std::max(0, int(y0) + 1), std::min(kWidth, int(x1) - 1),
             std::min(kHeight, int(y1) - 1)};
      if (c.x1 - c.x0 >= 24 && c.y1 - c.y0 >= 24) out.push_back(c);
    }
    return out;
  }
  // Each icon cell holds at least three colours and no 48x48 block of pure white.
  static void ExpectPictures(const testkit::Screenshot& png, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
      SCOPED_TRACE(c.sprite + " at " + std::to_string(c.x0) + "," + std::to_string(c.y0));
      std::set<std::tuple<int, int, int>> colours;
      const int w = c.x1 - c.x0, h = c.y1 - c.y0;
      std::vector<int> white((w + 1) * (h + 1), 0);  // summed area of the pure white pixels
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = png.At(c.x0 + x, c.y0 + y);
          colours.insert({p[0] >> 4, p[1] >> 4, p[2] >> 4});
          const int wh = p[0] == 255 && p[1] == 255 && p[2] == 255;
          white[(y + 1) * (w + 1) + x + 1] = wh + white[y * (w + 1) + x + 1] + white[(y + 1) * (w + 1) + x] - white[y * (w + 1) + x];
        }
      EXPECT_GE(colours.size(), 3u) << "a flat square";
      for (int y = 48; y <= h; ++y)
        for (int x = 48; x <= w; ++x) {
          const int n = white[y * (w + 1) + x] - white[(y - 48) * (w + 1) + x] - white[y * (w + 1) + x - 48] +
                        white[(y - 48) * (w + 1) + x - 48];
          ASSERT_LT(n, 48 * 48) << "a white block";
        }
    }
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Framework::AutoPlayer> autoplay;
  std::unique_ptr<engine::RenderBackend> backend;
  engine::UiSystem* ui = nullptr;
  bool leakCheckOff = false;
};

TEST_F(ArtInAWindow, TheChapterScreensIconsArePictures) {
  Start(0);
  ASSERT_TRUE(RunUntil([&] { return View("Main_WarView") && View("MainTopView") && View("MainBottomView"); }, 600));
  Run(60);  // the pages settle
  const testkit::Screenshot png = Shot("art_lobby");
  const auto cells = IconCells(nullptr);
  std::set<std::string> shown;
  for (const Cell& c : cells) shown.insert(c.sprite);
  // The currencies of the top bar, the five tabs, the level's picture and the goal's reward.
  for (const char* s : {"item_1001", "item_1002", "item_1003", "tab_skill", "tab_player", "tab_war", "tab_jianghu",
                        "tab_baoxiang"})
    EXPECT_TRUE(shown.count(s)) << s << " is not drawn";
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& s) { return s.rfind("tower_", 0) == 0; }));
  ExpectPictures(png, cells);
}

TEST_F(ArtInAWindow, TheRewardPopUpsAmountsArePictures) {
  Start(0);
  ASSERT_TRUE(RunUntil([&] { return View("Main_WarView") != nullptr; }, 600));
  Game::Scripts::Entity::SkillEarnings record;
  record.magicNum = 600;
  record.jadeNum = 80;
  record.powerNum = 5;
  record.keyNum = 2;
  record.ticketNum = 1;
  record.lingqidanNum = 3;
  Game::Scripts::Game::UIViews::RewardPopUp::Open(record);
  ASSERT_TRUE(RunUntil([&] { return View("GongXiHuodeView") != nullptr; }, 120));
  Run(60);  // popped in
  const testkit::Screenshot png = Shot("art_reward");
  const auto cells = IconCells(View("GongXiHuodeView"));
  std::set<std::string> shown;
  for (const Cell& c : cells) shown.insert(c.sprite);
  for (const char* s : {"xiuwei", "lingyu", "strength", "goldenkey", "ticket", "juqi"})
    EXPECT_TRUE(shown.count(s)) << s << " is not drawn";
  ExpectPictures(png, cells);
}

TEST_F(ArtInAWindow, MidBattleTheFightersDifferInColourAndShape) {
  Start(10111);
  auto enemies = [&] { return engine->Get<Game::Scripts::Game::Manager::GameSceneEnemyDataManager>(); };
  auto onScreen = [&](const GameObject* o) {
    auto* camera = engine::Camera::main(*engine);
    const Vector3 p = camera ? camera->WorldToScreenPoint(o->transform()->position()) : Vector3(-1.0f);
    return p.z > 0 && p.x > 40 && p.x < kWidth - 40 && p.y > 200 && p.y < kHeight - 200;
  };
  std::vector<const engine::VisualMarker*> fighters;
  const auto figureOf = [](GameObject* o) -> const engine::VisualMarker* {
    for (auto* m : o->GetComponentsInChildren<engine::VisualMarker>())
      if (m->shape == engine::VisualMarker::Shape::Figure) return m;
    return nullptr;
  };
  const bool fight = RunUntil(
      [&] {
        fighters.clear();
        auto* lead = engine->Get<Game::Scripts::Game::Manager::GameSceneLeadDataManager>();
        if (!lead || !lead->GetTarget() || !enemies()) return false;
        if (auto* m = figureOf(lead->GetTarget())) fighters.push_back(m);
        for (auto* e : enemies()->GetEnemyList())
          if (e && e->gameObject()->activeInHierarchy() && onScreen(e->gameObject()))
            if (auto* m = figureOf(e->gameObject())) fighters.push_back(m);
        return fighters.size() >= 3;
      },
      5000);
  ASSERT_TRUE(fight) << "no moment showed the lead with two enemies";
  const testkit::Screenshot png = Shot("art_battle");
  ExpectPictures(png, IconCells(nullptr));  // the skill buttons and the joystick

  // Each fighter: its body's colour, drawn on the screen, and its silhouette's outline.
  struct Seen {
    engine::Color body;
    engine::FigureKind kind;
    size_t parts = 0;
    int drawn = 0;
  };
  std::vector<Seen> seen;
  const engine::DrawList& list = ui->drawList();
  for (const engine::VisualMarker* m : fighters) {
    Seen s{m->color, m->figure};
    for (const WorldShape& w : list.shapes) {
      if (w.source != m || w.layer != 2) continue;
      ++s.parts;
      if (w.kind != WorldShape::Kind::Body) continue;
      // The body's pixels in its colour (white flashes and dissolves aside, most of it shows).
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (uint32_t i = 0; i < w.count; ++i) {
        const Vector2 p = list.worldVertices[w.first + i];
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      s.drawn += png.Count(std::max(0, int(x0)), std::max(0, int(y0)), std::min(kWidth, int(x1)),
                           std::min(kHeight, int(y1)), w.color, 40);
    }
    seen.push_back(s);
  }
  ASSERT_EQ(seen.size(), fighters.size());
  EXPECT_GT(seen[0].drawn, 50) << "the lead's body is on the screen";
  EXPECT_NE(seen[0].kind, engine::FigureKind::Capsule);
  for (size_t i = 1; i < seen.size(); ++i) {
    SCOPED_TRACE("enemy " + std::to_string(i));
    EXPECT_NE(seen[i].kind, engine::FigureKind::Capsule);
    EXPECT_NE(seen[i].kind, seen[0].kind) << "an enemy has the lead's shape";
    EXPECT_GT(testkit::Difference(seen[i].body, seen[0].body), 0.3f) << "an enemy has the lead's colour";
    EXPECT_NE(seen[i].parts, seen[0].parts);
  }
}

}  // namespace
