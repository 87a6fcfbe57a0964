// The shipped fighters standing on a shipped map, seen through the shipped battle cameras in the
// window: each school's lead and three enemy kinds are distinct, labelled shapes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/Install.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Install.h"
#include "tests/kit/World.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace engine;
using Kind = WorldShape::Kind;

namespace {

struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!d) return false;
    px.assign(d, d + static_cast<size_t>(w) * h * 4);
    stbi_image_free(d);
    return true;
  }
  // Pixel at screen coordinates (origin bottom-left).
  Color At(Vector2 p) const {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const uint8_t* q = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
    return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, 1};
  }
};

float Difference(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class FightersOnAMap : public fwtest::WorldTest {
 protected:
  FightersOnAMap() {
    Screen::SetSize(1280, 720);
    InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallFramework(*engine);
    Game::Scripts::Game::Manager::InstallBattle(*engine);
    ui = &UiSystem::Install(*engine);
  }
  GameObject* Make(const std::string& path, Vector3 at = {0, 0, 0}) {
    auto asset = AssetStore::Current()->Load<TemplateAsset>(path);
    EXPECT_TRUE(asset) << path;
    if (!asset) return nullptr;
    auto r = Instantiate(*asset, nullptr, at, Quaternion());
    EXPECT_TRUE(r.root) << path << ": " << r.error;
    return r.root;
  }
  std::string Label(const WorldShape& s) const { return ui->drawList().text.substr(s.labelStart, s.labelLength); }

  UiSystem* ui = nullptr;
};

TEST_F(FightersOnAMap, EachLeadAndThreeEnemyKindsAreDistinctLabelledShapes) {
  if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(Make("assets/maps/101/101"));
  GameObject* cameras = Make("scenes/BattleCameras");
  ASSERT_TRUE(cameras);
  GameObject* focus = GameObject::Create("Focus");
  cameras->Find("MainFollow")->GetComponent<VirtualCamera>()->SetFollow(focus);

  struct Fighter {
    const char* res;
    Vector3 at;
    const char* label;
    VisualMarker* marker = nullptr;
  };
  std::vector<Fighter> fighters = {{"lead_1", {-4.5f, 0, -3}, "剑修"},   {"lead_2", {-1.5f, 0, -3}, "符咒"},
                                   {"lead_3", {1.5f, 0, -3}, "体修"},    {"lead_4", {4.5f, 0, -3}, "法修"},
                                   {"enemy_01", {-3.5f, 0, 2}, nullptr}, {"elite_01", {0, 0, 2}, nullptr},
                                   {"boss_01", {3.5f, 0, 2}, nullptr}};
  for (Fighter& f : fighters) {
    GameObject* model = Make("assets/game/prefab/" + std::string(f.res) + "/" + f.res, f.at);
    ASSERT_TRUE(model);
    f.marker = model->GetComponentInChildren<VisualMarker>();
    ASSERT_TRUE(f.marker) << f.res;
    EXPECT_EQ(f.marker->shape, VisualMarker::Shape::Figure);
  }
  engine->Step(90);  // the camera settles on the focus

  SdlBackendOptions o;
  o.width = 1280;
  o.height = 720;
  std::unique_ptr<RenderBackend> backend = platform::CreateWindowBackend(*engine, o);
  ASSERT_NE(backend, nullptr) << "the window did not open";
  ui->Prepare();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("fighters_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(backend->Draw(ui->drawList(), path));
  Png png;
  ASSERT_TRUE(png.Load(path)) << stbi_failure_reason();
  if (!std::getenv("ASSET_SHOT_KEEP")) std::remove(path.c_str());

  std::vector<Color> heads;
  for (const Fighter& f : fighters) {
    SCOPED_TRACE(f.res);
    const WorldShape* head = nullptr;
    const WorldShape* labelled = nullptr;
    for (const WorldShape& s : ui->drawList().shapes) {
      if (s.source != f.marker) continue;
      if (s.kind == Kind::Head) head = &s;
      if (s.labelLength > 0) labelled = &s;
    }
    ASSERT_NE(head, nullptr) << "on screen";
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(Label(*labelled), f.label ? std::string(f.label) : f.marker->label);
    EXPECT_FALSE(f.marker->label.empty());
    ASSERT_GT(head->centre.x, 0);
    ASSERT_LT(head->centre.x, 1280);
    ASSERT_GT(head->centre.y, 0);
    ASSERT_LT(head->centre.y, 720);
    EXPECT_LT(Difference(png.At(head->centre), head->color), 0.08f) << "the head is drawn in its colour";
    for (const Color& other : heads) EXPECT_GT(Difference(head->color, other), 0.15f) << "distinct from the others";
    heads.push_back(head->color);
  }
}

}  // namespace
