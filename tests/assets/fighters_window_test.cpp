// The shipped fighters standing on a shipped map, seen through the shipped battle cameras in the
// window: each school's lead and three enemy kinds are distinct, labelled silhouettes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/Screenshot.h"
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


using namespace engine;
using Kind = WorldShape::Kind;

namespace {

using Png = testkit::Screenshot;
using testkit::Difference;



// Renders seven fighters on a map in a real window and compares the saved picture with the draw
// list it came from. The constructor sets the screen size, installs the asset store, framework and
// battle, and keeps the UI system, whose draw list the test reads. Templates are placed with Make,
// the engine steps, and only then is the draw list prepared and drawn. Shapes are traced back to a
// fighter through their source marker, so geometry, label and pixel colour can be checked per
// fighter.
class FightersOnAMap : public fwtest::WorldTest {
 protected:
  FightersOnAMap() {
    Screen::SetSize(1280, 720);
    InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallFramework(*engine);
    Game::Scripts::Game::Manager::InstallBattle(*engine);
    ui = &UiSystem::Install(*engine);
  }
  // Records a test failure and returns null when the template can't be loaded, instead of
  // stopping, so callers assert on the result before using it.
  GameObject* Make(const std::string& path, Vector3 at = {0, 0, 0}) {
    auto asset = AssetStore::Current()->Load<TemplateAsset>(path);
    EXPECT_TRUE(asset) << path;
    if (!asset) return nullptr;
    auto r = Instantiate(*asset, nullptr, at, Quaternion());
    EXPECT_TRUE(r.root) << path << ": " << r.error;
    return r.root;
  }
  // Labels are slices of one text buffer shared by the whole draw list, so a shape's offsets fit
  // only the list that holds the shape.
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
    // Left out of the braces below and filled in once the model exists; it is the key that finds
    // the fighter's shapes.
    VisualMarker* marker = nullptr;
  };
  // The four leads must come first, because the silhouette check at the end tells them from
  // enemies by index. A null label means the shape is compared with the marker's own label instead
  // of a fixed text.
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
  // Fills the draw list that is both drawn and inspected below. The loop keeps pointers into its
  // shapes, so it must not be prepared again before the checks end.
  ui->Prepare();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("fighters_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(backend->Draw(ui->drawList(), path));
  Png png;
  ASSERT_TRUE(png.Load(path));
  // The picture is already loaded by now, so the file can go; setting the variable keeps it for
  // viewing.
  if (!std::getenv("ASSET_SHOT_KEEP")) std::remove(path.c_str());

  std::vector<Color> bodies;
  std::vector<FigureKind> kinds;
  for (const Fighter& f : fighters) {
    SCOPED_TRACE(f.res);
    const WorldShape* head = nullptr;
    const WorldShape* body = nullptr;
    const WorldShape* labelled = nullptr;
    for (const WorldShape& s : ui->drawList().shapes) {
      if (s.source != f.marker) continue;
      if (s.kind == Kind::Head) head = &s;
      if (s.kind == Kind::Body) body = &s;
      if (s.labelLength > 0) labelled = &s;
    }
    ASSERT_NE(head, nullptr) << "on screen";
    ASSERT_NE(body, nullptr);
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(Label(*labelled), f.label ? std::string(f.label) : f.marker->label);
    EXPECT_FALSE(f.marker->label.empty());
    ASSERT_GT(head->centre.x, 0);
    ASSERT_LT(head->centre.x, 1280);
    ASSERT_GT(head->centre.y, 0);
    ASSERT_LT(head->centre.y, 720);
    // The label stands under the feet, clear of the life bar over the head.
    EXPECT_LT(labelled->labelAt.y, body->centre.y - 4.0f);
    // The mean of the body's vertices gives a sample point inside the shape, away from its edges.
    // Corners (100,50), (140,50), (140,130) and (100,130) would give (120,90).
    Vector2 middle(0.0f);
    for (uint32_t i = 0; i < body->count; ++i) middle += ui->drawList().worldVertices[body->first + i];
    middle /= static_cast<float>(body->count);
    EXPECT_LT(Difference(png.ColorAt(middle), body->color), 0.08f) << "the body is drawn in its colour";
    // Compares with the fighters already visited, so each pair is tested once and the first
    // fighter with none.
    for (const Color& other : bodies) EXPECT_GT(Difference(body->color, other), 0.15f) << "distinct from the others";
    bodies.push_back(body->color);
    kinds.push_back(f.marker->figure);
  }
  // Each school has a silhouette of its own, and the enemies none of theirs.
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (i < 4 || k < 4) {
        // Since k is below i, the condition drops only pairs of two enemies: (5,4), (6,4) and
        // (6,5). The other 18 of the 21 pairs must differ, while enemies may share a silhouette
        // with each other.
        EXPECT_NE(kinds[i], kinds[k]) << fighters[i].res << " and " << fighters[k].res;
      }
}

}  // namespace
