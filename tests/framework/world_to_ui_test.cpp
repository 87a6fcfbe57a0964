// Placing a world point in the user interface: its screen point through the main camera, then
// its local point in a rectangle of the HUD.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "framework/Utilities/Utility.h"
#include "tests/kit/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Framework::Utilities::Utility;

class WorldToUIPointTest : public fwtest::WorldTest {
 protected:
  // The expected points are worked out for this size: its centre is 640, 360 and its top edge is y
  // = 720, as y grows upwards.
  WorldToUIPointTest() { engine::Screen::SetSize(1280, 720); }
  // A camera at the origin looking along +z; perspective with a 90° vertical view unless
  // orthographic (half-height 5).
  engine::Camera* MainCamera(bool orthographic = false) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 90.0f;
    camera->orthographic = orthographic;
    camera->orthographicSize = 5.0f;
    return camera;
  }
  engine::Transform* Node(const Vector3& p) {
    auto* go = engine::GameObject::Create("actor");
    go->transform()->SetPosition(p);
    return go->transform();
  }
};

// At depth 10 a 90° view reaches 10 units up, so 360 pixels cover 10 units, or 36 each. A point 5
// to the right lands at 640 + 180 = 820. In the orthographic row the half-height is 5, so y = 5 is
// the top edge at whatever depth.
TEST_F(WorldToUIPointTest, ScreenPointThroughTheMainCamera) {
  struct Case {
    const char* what;
    bool orthographic;
    Vector3 world;
    bool placed;
    Vector2 screen;
  } cases[] = {
      {"straight ahead: the centre", false, {0, 0, 10}, true, {640, 360}},
      {"top edge of a 90° view", false, {0, 10, 10}, true, {640, 720}},
      {"right of centre", false, {5, 0, 10}, true, {820, 360}},
      {"behind the camera: not on the screen", false, {0, 0, -10}, false, {0, 0}},
      {"orthographic: depth does not matter", true, {0, 5, 50}, true, {640, 720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Framework::ResetWorld();
    // The old engine is destroyed first; assigning alone would build the new one while the old
    // still exists.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    MainCamera(c.orthographic);
    // No row expects -1, -1, so a failed call that wrote to its output would be noticed.
    Vector2 screen{-1, -1};
    EXPECT_EQ(Utility::WorldToUIPoint(Node(c.world), screen), c.placed);
    if (c.placed) {
      EXPECT_NEAR(screen.x, c.screen.x, 0.01f);
      EXPECT_NEAR(screen.y, c.screen.y, 0.01f);
    } else {
      EXPECT_EQ(screen, Vector2(-1, -1));  // untouched
    }
  }
}

TEST_F(WorldToUIPointTest, NoCameraOrNoNodePlacesNothing) {
  Vector2 screen{-1, -1};
  engine::LogCapture log;
  // The node is valid here, so the missing camera alone makes this fail; below it is the other way
  // round.
  EXPECT_FALSE(Utility::WorldToUIPoint(Node({0, 0, 10}), screen));
  EXPECT_TRUE(log.ContainsError("no main camera"));
  MainCamera();
  EXPECT_FALSE(Utility::WorldToUIPoint(nullptr, screen));
  EXPECT_EQ(screen, Vector2(-1, -1));
}

TEST_F(WorldToUIPointTest, LocalPointInAHudRectangle) {
  MainCamera();
  auto* root = engine::GameObject::Create("HUD", nullptr, true);
  root->AddComponent<engine::Canvas>();
  auto* hud = engine::GameObject::Create("HUDRT", root, true);
  hud->transform()->SetPosition({200, 100, 0});
  // The cast is unchecked and relies on HUDRT having been created with a RectTransform.
  auto* rect = static_cast<engine::RectTransform*>(hud->transform());

  Vector2 local{-1, -1};
  ASSERT_TRUE(Utility::WorldToUIPoint(Node({5, 0, 10}), rect, nullptr, local));
  // The screen point 820, 360 less the rectangle's position of 200, 100 gives 620, 260.
  EXPECT_NEAR(local.x, 820 - 200, 0.01f);
  EXPECT_NEAR(local.y, 360 - 100, 0.01f);
  // A point behind the camera fails in this form as well, and so does a missing rectangle.
  EXPECT_FALSE(Utility::WorldToUIPoint(Node({0, 0, -10}), rect, nullptr, local));
  EXPECT_FALSE(Utility::WorldToUIPoint(Node({0, 0, 10}), nullptr, nullptr, local));
}

}  // namespace
