// The first level in a real window (a display is needed; CI runs under xvfb-run): mid-battle the
// picture holds the map, the lead, enemies with their life bars, damage numbers, the joystick and
// the battle screen's progress, a ground warning and goods, each drawn where the scene puts it;
// and a mouse drag on the joystick, sent through the window system, walks the
// lead.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Pools/BattleHudViews.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "battle/Views/GameJoystickView.h"
#include "battle/Views/MainGameView.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VisualMarker.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/Screenshot.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Game::Scripts::Game::Manager::GameSceneEnemyDataManager;
using Game::Scripts::Game::Manager::GameSceneLeadDataManager;
using Game::Scripts::Game::Tags::GoodsDataTag;
using Game::Scripts::Game::Tags::WarningTipTag;
using Game::Scripts::Game::UIViews::HpBar::UIHpBarView;
using Game::Scripts::Game::UIViews::HurtText::UIHurtTextView;
using Game::Scripts::Game::UIViews::Joystick::GameJoystickView;

constexpr int kWidth = 720, kHeight = 1280;
// Where the thumb goes down on the joystick's area (screen pixels, origin bottom-left).
constexpr float kThumbX = 200.0f, kThumbY = 260.0f;

class BattleInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
#if defined(__SANITIZE_ADDRESS__)
    // The window system's input methods keep a D-Bus connection that is never released; the same
    // battle runs headless under the leak checker elsewhere.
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
    Framework::InstallBattleEntry(*engine, 10111, false);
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

  // One frame as the game's loop runs it: the window's input, the frame, the scripted player, the draw.
  void Frame() {
    ASSERT_TRUE(backend->PumpEvents(*engine));
    engine->Frame();
    autoplay->Frame();
    backend->Draw(ui->drawList());
  }
  // Frames until `ready` holds; false at the limit.
  bool RunUntil(const std::function<bool()>& ready, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (ready()) return true;
      Frame();
      if (HasFatalFailure()) return false;
    }
    return ready();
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
  // A mouse event through the window system's own queue, read back by the window's input pump.
  static void Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    const int wx = static_cast<int>(x), wy = kHeight - 1 - static_cast<int>(y);  // window rows run downwards
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = wx;
      e.motion.y = wy;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = wx;
      e.button.y = wy;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Vector3 ToScreen(const GameObject* o) const {
    auto* camera = engine::Camera::main(*engine);
    return camera ? camera->WorldToScreenPoint(o->transform()->position()) : Vector3(-1.0f);
  }
  static bool OnScreen(const Vector3& p) { return p.z > 0 && p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight; }

  template <class T>
  std::vector<T*> Active() const {
    std::vector<T*> out;
    for (const auto& root : engine->scene().roots())
      for (T* c : root->template GetComponentsInChildren<T>())
        if (c->gameObject()->activeInHierarchy()) out.push_back(c);
    return out;
  }
  std::vector<GameObject*> LivingEnemies() const {
    std::vector<GameObject*> out;
    auto* enemies = engine->Get<GameSceneEnemyDataManager>();
    if (!enemies) return out;
    for (auto* e : enemies->GetEnemyList())
      if (e && e->gameObject()->activeInHierarchy() && OnScreen(ToScreen(e->gameObject()))) out.push_back(e->gameObject());
    return out;
  }
  // The object of the first of `tags` that stands in view.
  template <class T>
  GameObject* OnScreenOne(const std::vector<T*>& tags) const {
    for (T* t : tags)
      if (OnScreen(ToScreen(t->gameObject()))) return t->gameObject();
    return nullptr;
  }
  GameObject* Lead() const {
    auto* lead = engine->Get<GameSceneLeadDataManager>();
    return lead ? lead->GetTarget() : nullptr;
  }
  std::vector<UIHpBarView*> EnemyBars() const {
    std::vector<UIHpBarView*> out;
    for (auto* bar : Active<UIHpBarView>())
      if (bar->Enemy && bar->Enemy->activeInHierarchy()) out.push_back(bar);
    return out;
  }

  // Pixels that change when `o` is hidden: what of the picture `o` draws.
  struct Drawn {
    int count = 0;
    layoutkit::Box box{1e9f, 1e9f, -1e9f, -1e9f};
    bool Near(Vector2 p, float margin) const {
      return count > 0 && p.x >= box.x0 - margin && p.x <= box.x1 + margin && p.y >= box.y0 - margin && p.y <= box.y1 + margin;
    }
  };
  // The colours of a sprite, coarsely: each channel in eight steps, those holding at least 2% of
  // its opaque pixels.
  static int Bin(const uint8_t* p) { return (p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32; }
  static std::set<int> IconColours(const engine::Sprite& s) {
    std::map<int, int> bins;
    int n = 0;
    for (int y = int(s.rect.y); y < int(s.rect.y + s.rect.height); ++y)
      for (int x = int(s.rect.x); x < int(s.rect.x + s.rect.width); ++x) {
        const uint8_t* p = s.texture.data() + (static_cast<size_t>(y) * s.texture.width + x) * 4;
        if (p[3] < 200) continue;
        ++bins[Bin(p)];
        ++n;
      }
    std::set<int> out;
    for (const auto& [bin, count] : bins)
      if (count * 50 >= n) out.insert(bin);
    return out;
  }
  Drawn DrawnBy(GameObject* o, const testkit::Screenshot& with, const std::string& name) {
    Drawn d;
    o->SetActive(false);
    const testkit::Screenshot without = Shot(name);
    o->SetActive(true);
    for (int y = 0; y < with.h; ++y)
      for (int x = 0; x < with.w; ++x) {
        const uint8_t* a = with.At(x, y);
        const uint8_t* b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24) continue;
        ++d.count;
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

TEST_F(BattleInAWindow, MidBattleTheFightIsOnScreenAndADraggedJoystickWalksTheLead) {
  // Goods and ground warnings come and go with the fight: each is checked at the first moment it
  // stands in view (goods drop beside the lead, out of the narrow view, and cross it flying in).
  const auto inView = [&](const char* what, auto tags, float margin, GameObject** seenOne = nullptr) {
    GameObject* shown = nullptr;
    const bool seen = RunUntil([&] { return (shown = OnScreenOne(tags())) != nullptr; }, 5000);
    ASSERT_TRUE(seen) << "no " << what << " came into view";
    const Vector3 p = ToScreen(shown);
    const testkit::Screenshot with = Shot("battle_window_ground");
    const Drawn d = DrawnBy(shown, with, "battle_window_without");
    EXPECT_GT(d.count, 20) << what << " draws too little";
    EXPECT_TRUE(d.Near({p.x, p.y}, margin)) << what << " is drawn at " << d.box.x0 << "," << d.box.y0 << " to "
                                            << d.box.x1 << "," << d.box.y1 << ", not around " << p.x << "," << p.y;
    if (seenOne) *seenOne = shown;
  };
  GameObject* goods = nullptr;
  inView("goods", [&] { return Active<GoodsDataTag>(); }, 80, &goods);
  ASSERT_NE(goods, nullptr);
  {
    // The goods wear their item's icon: its colour, not the template's, fills much of what they draw.
    auto* marker = goods->GetComponentInChildren<engine::VisualMarker>();
    ASSERT_NE(marker, nullptr);
    auto* icons = Framework::Manager::IconSourceManager::Existing();
    const engine::Sprite* icon = icons ? icons->GetIconSprite(marker->sprite) : nullptr;
    ASSERT_NE(icon, nullptr) << "the goods show \"" << marker->sprite << "\", no icon of the atlases";
    const std::set<int> colours = IconColours(*icon);
    const testkit::Screenshot with = Shot("battle_window_goods");
    goods->SetActive(false);
    const testkit::Screenshot without = Shot("battle_window_no_goods");
    goods->SetActive(true);
    int drawn = 0, close = 0;
    for (int y = 0; y < with.h; ++y)
      for (int x = 0; x < with.w; ++x) {
        const uint8_t* a = with.At(x, y);
        const uint8_t* b = without.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24) continue;
        ++drawn;
        close += colours.count(Bin(a)) > 0;
      }
    EXPECT_GT(close, drawn / 3) << "of " << drawn << " pixels drawn by the goods, " << close << " have the colours of "
                                << marker->sprite;
  }
  inView("ground warning", [&] { return Active<WarningTipTag>(); }, 200);

  // The fight is on: enemies close by with their bars, a number in flight.
  const bool busy = RunUntil(
      [&] {
        return Lead() && !LivingEnemies().empty() && !EnemyBars().empty() && !Active<UIHurtTextView>().empty();
      },
      5000);
  ASSERT_TRUE(busy) << "no moment of the first level showed everything at once";
  GameObject* lead = Lead();
  const Vector3 leadOnScreen = ToScreen(lead);
  ASSERT_TRUE(OnScreen(leadOnScreen)) << "the camera keeps the lead in view";

  // The thumb goes down on the joystick and drags away from the enemies.
  Vector3 away = lead->transform()->position();
  {
    Vector3 centre(0.0f);
    const auto enemies = LivingEnemies();
    for (GameObject* e : enemies) centre = centre + e->transform()->position();
    centre = centre * (1.0f / static_cast<float>(enemies.size()));
    away = away - centre;
  }
  float length = std::sqrt(away.x * away.x + away.z * away.z);
  const Vector2 dir = length > 1e-3f ? Vector2(away.x / length, away.z / length) : Vector2(1.0f, 0.0f);
  const Vector3 start = lead->transform()->position();
  Mouse(SDL_MOUSEBUTTONDOWN, kThumbX, kThumbY);
  Frame();
  for (int step = 1; step <= 4; ++step) {
    Mouse(SDL_MOUSEMOTION, kThumbX + dir.x * 30.0f * step, kThumbY + dir.y * 30.0f * step);
    Frame();
  }
  for (int i = 0; i < 30; ++i) Frame();

  const testkit::Screenshot png = Shot("battle_window");
  ASSERT_EQ(png.w, kWidth);
  ASSERT_EQ(png.h, kHeight);
  // The map fills the screen behind everything: no corner is left at the clear colour.
  int varied = 0;
  for (int y = 200; y < kHeight - 200; y += 40)
    for (int x = 0; x < kWidth; x += 40) varied += testkit::Difference(png.ColorAt({float(x), float(y)}), png.ColorAt({360, 640})) > 0.05f;
  EXPECT_GT(varied, 10) << "the battlefield shows more than one flat colour";

  auto joystick = Active<GameJoystickView>();
  ASSERT_FALSE(joystick.empty()) << "the joystick view is open";
  struct Expect {
    const char* what;
    GameObject* object;
    Vector2 near;
    float margin;
    int atLeast = 20;  // pixels it must draw
  };
  std::vector<Expect> expects;
  GameObject* map = engine->Get<Game::Scripts::Game::Manager::GameSceneTerrainDataManager>()
                        ? engine->Get<Game::Scripts::Game::Manager::GameSceneTerrainDataManager>()->Terrain()
                        : nullptr;
  ASSERT_NE(map, nullptr) << "the level's map is loaded";
  expects.push_back({"the map", map, {kWidth / 2.0f, kHeight / 2.0f}, kWidth, kWidth * kHeight / 4});
  expects.push_back({"the lead", lead, {leadOnScreen.x, leadOnScreen.y}, 80});
  const auto enemies = LivingEnemies();
  ASSERT_FALSE(enemies.empty());
  const Vector3 enemyOnScreen = ToScreen(enemies.front());
  expects.push_back({"an enemy", enemies.front(), {enemyOnScreen.x, enemyOnScreen.y}, 80});
  // Its life bar floats above it.
  UIHpBarView* bar = nullptr;
  for (auto* b : EnemyBars()) {
    const layoutkit::Box box = layoutkit::BoxOf(b->gameObject());
    const Vector2 mid{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    for (GameObject* e : enemies) {
      const Vector3 p = ToScreen(e);
      if (std::abs(mid.x - p.x) < 60 && mid.y > p.y && mid.y - p.y < 300) bar = b;
    }
  }
  ASSERT_NE(bar, nullptr) << "no enemy life bar stands over an enemy";
  const layoutkit::Box barBox = layoutkit::BoxOf(bar->gameObject());
  expects.push_back({"an enemy's life bar", bar->gameObject(), {(barBox.x0 + barBox.x1) / 2, (barBox.y0 + barBox.y1) / 2}, 40});
  auto numbers = Active<UIHurtTextView>();
  ASSERT_FALSE(numbers.empty()) << "a damage number is in flight";
  {
    const layoutkit::Box b = layoutkit::BoxOf(numbers.front()->gameObject());
    expects.push_back({"a damage number", numbers.front()->gameObject(), {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, 60});
  }
  GameObject* pad = joystick.front()->mBg.get();
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->activeInHierarchy()) << "the pad shows while the thumb is down";
  expects.push_back({"the joystick's pad", pad, {kThumbX, kThumbY}, 60});
  auto screen = Active<Game::Scripts::Game::UIViews::MainGameView>();
  ASSERT_FALSE(screen.empty()) << "the battle screen is open";
  ASSERT_NE(screen.front()->m_towerTxt.get(), nullptr);
  const layoutkit::Box plate = layoutkit::BoxOf(screen.front()->m_towerTxt->gameObject());
  expects.push_back({"the level's progress", screen.front()->m_towerTxt->gameObject(),
                     {(plate.x0 + plate.x1) / 2, (plate.y0 + plate.y1) / 2}, 40});
  for (const Expect& e : expects) {
    const Drawn d = DrawnBy(e.object, png, "battle_window_without");
    EXPECT_GT(d.count, e.atLeast) << e.what << " draws too little";
    EXPECT_TRUE(d.Near(e.near, e.margin)) << e.what << " is drawn at " << d.box.x0 << "," << d.box.y0 << " to " << d.box.x1
                                          << "," << d.box.y1 << ", not around " << e.near.x << "," << e.near.y;
  }

  // The drag walked the lead away from the enemies.
  const Vector3 moved = lead->transform()->position() - start;
  EXPECT_GT(moved.x * dir.x + moved.z * dir.y, 1.0f) << "the lead did not walk the way the joystick was dragged";
  Mouse(SDL_MOUSEBUTTONUP, kThumbX + dir.x * 120.0f, kThumbY + dir.y * 120.0f);
  Frame();
  Frame();
  EXPECT_FALSE(pad->activeInHierarchy()) << "the pad hides once the thumb is lifted";
}

}  // namespace
