// The window shows the fighters' shader values: a white flash and a dissolve, read back from the
// window's pixels before and after. Needs a display (CI runs under xvfb-run).
#include <cstdio>
#include <filesystem>

#include "tests/kit/Screenshot.h"
#include "UiFixture.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"


using namespace engine;

namespace {

using Frame = testkit::Screenshot;


class EffectsWindow : public uitest::UiTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running. TearDown still runs, and resetting
    // the empty backend does nothing.
    if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
    SdlBackendOptions o;
    o.width = 1280;
    o.height = 720;
    backend = platform::CreateWindowBackend(eng, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  // The window was made from the engine, so it is released while the engine still exists.
  void TearDown() override { backend.reset(); }

  // Gives back the renderer, since the property blocks are set on it. Only x varies, so the models
  // stand on one screen row.
  SkinnedMeshRenderer* Fighter(const char* name, float x) {
    GameObject* model = GameObject::Create(name);
    model->transform()->SetPosition({x, 0, 0});
    auto* marker = model->AddComponent<VisualMarker>();
    marker->color = {0.8f, 0.1f, 0.1f, 1};
    marker->size = 3;
    auto* body = GameObject::Create("Body", model)->AddComponent<SkinnedMeshRenderer>();
    body->SetMaterial(std::make_shared<Material>(Shaders::Find(eng, kWizardShader)));
    return body;
  }

  // Prepares, draws to a temporary PNG and loads it again, so a block set before the call shows in
  // the frame. The process id in the file name keeps test processes running side by side from
  // overwriting each other's pictures.
  Frame Shot(const char* name) {
    ui->Prepare();
    const std::string path = (std::filesystem::temp_directory_path() /
                              (std::string(name) + "_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(backend->Draw(ui->drawList(), path));
    Frame f;
    EXPECT_TRUE(f.Load(path));
    // The file can go now: the frame keeps the pixels it loaded.
    std::remove(path.c_str());
    return f;
  }

  std::unique_ptr<RenderBackend> backend;
};

TEST_F(EffectsWindow, AFlashingAndADissolvingShapeChangeTheirPixels) {
  SkinnedMeshRenderer* flashing = Fighter("Flashing", -6);
  SkinnedMeshRenderer* dissolving = Fighter("Dissolving", 6);
  // Where the default view (no camera in the scene) shows the two models' centres.
  const CameraProjection view = CameraProjection::Default(1280, 720);
  const Vector3 left = view.ToScreen({-6, 0, 0}), right = view.ToScreen({6, 0, 0});
  // One y serves for both models, as they share world height 0.
  const int leftX = static_cast<int>(left.x), rightX = static_cast<int>(right.x), y = static_cast<int>(left.y);

  const Frame before = Shot("effects_before");
  // A point near the corner, away from both models, gives the ground colour to compare with.
  const std::vector<int> background = before.Rgb(40, 40);
  const std::vector<int> red = before.Rgb(leftX, y);
  // The marker's 0.8 and 0.1 are about 204 and 26 out of 255, so these limits leave room on both
  // sides.
  EXPECT_GT(red[0], 150);
  EXPECT_LT(red[1], 60);
  // Both models look alike before any block is set, so this one sample serves as the reference for
  // either.
  EXPECT_EQ(before.Rgb(rightX, y), red);

  MaterialPropertyBlock flash;
  flash.SetFloat(kIsWhite, 1);
  flashing->SetPropertyBlock(flash);
  MaterialPropertyBlock dissolve;
  dissolve.SetFloat(kIsDissolve, 1);
  dissolve.SetFloat(kDissolveProgress, 50);
  dissolving->SetPropertyBlock(dissolve);
  const Frame half = Shot("effects_half");
  EXPECT_EQ(half.Rgb(leftX, y), (std::vector<int>{255, 255, 255})) << "the flash is white";
  const std::vector<int> halfway = half.Rgb(rightX, y);
  // The red channel is compared because the model is brighter in it than the ground; a half faded
  // shape must lie strictly between the two.
  EXPECT_LT(halfway[0], red[0]) << "half dissolved: between the model and the ground";
  EXPECT_GT(halfway[0], background[0]);

  dissolve.SetFloat(kDissolveProgress, 100);
  // The changed block is applied again before the next shot, as is the flash block below.
  dissolving->SetPropertyBlock(dissolve);
  // The flash ends by a block that says 0, not by taking the block away.
  flash.SetFloat(kIsWhite, 0);
  flashing->SetPropertyBlock(flash);
  const Frame after = Shot("effects_after");
  // Exact equality holds only if the ground has the same colour here as at the sampled corner.
  EXPECT_EQ(after.Rgb(rightX, y), background) << "fully dissolved, nothing is left";
  EXPECT_EQ(after.Rgb(leftX, y), red) << "the flash has ended";
}

}  // namespace
