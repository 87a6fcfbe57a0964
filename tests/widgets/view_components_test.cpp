// Small view components: flip-books, the screen-shape adapter, the press scale, the frame-time
// readout and the effect freezer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Widgets/ButtonHandler.h"
#include "framework/Widgets/CanvasScalerEx.h"
#include "framework/Widgets/FPSDisplay.h"
#include "framework/Widgets/FrameAnimationView.h"
#include "framework/Widgets/SpriteAnimation.h"
#include "framework/Widgets/VFXSpeed.h"
#include "WidgetWorld.h"

using engine::GameObject;

namespace {

// Each test adds one component to a fresh node, sets its public fields, advances the engine by
// whole frames and reads back the sprite, scale, text or time it left. Timing rests on frames of
// 1/60 s, so a delay of 0.1 s is about six steps, and step counts are picked to land between two
// changes rather than on one. Fields are set before the step or call that first uses them.
// ImageNode supplies the 100 by 100 picture that the flip-books and the button work on.
class ViewComponentsTest : public widgettest::WidgetWorldTest {
 protected:
  engine::Image* ImageNode(const std::string& name) {
    auto* go = GameObject::Create(name, canvasRoot.get(), true);
    go->rectTransform()->SetSizeDelta({100, 100});
    return go->AddComponent<engine::Image>();
  }
};

TEST_F(ViewComponentsTest, AFlipBookThatDoesNotLoopKeepsItsLastSpriteAndStartsOverWhenShownAgain) {
  auto* img = ImageNode("Fish");
  auto* anim = img->gameObject()->AddComponent<FrameAnimationView>();
  anim->spriteArray = {"fish_0", "fish_1", "fish_2"};
  anim->durationTime = 0.1f;
  anim->isLoop = false;
  engine->Step(1);
  EXPECT_EQ(img->sprite(), "fish_0");
  // Only changes are recorded, so 60 frames shrink to the order of sprites. Three sprites need
  // about 0.3 s of that second, which leaves time for a wrongful wrap to add a second fish_0.
  std::vector<std::string> seen{img->sprite()};
  for (int i = 0; i < 60; ++i) {
    engine->Step(1);
    if (img->sprite() != seen.back()) seen.push_back(img->sprite());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"fish_0", "fish_1", "fish_2"}));
  EXPECT_TRUE(anim->_isBreakFlag);
  // Showing the node again puts the first sprite back at once, before any step. Eight frames then
  // pass one change, due near frame 6, but not the next, due near frame 12.
  img->gameObject()->SetActive(false);
  img->gameObject()->SetActive(true);
  EXPECT_EQ(img->sprite(), "fish_0");
  engine->Step(8);
  EXPECT_EQ(img->sprite(), "fish_1");

  // Looping, it comes round again; stopped, it holds.
  auto* loopImg = ImageNode("Loop");
  auto* loop = loopImg->gameObject()->AddComponent<FrameAnimationView>();
  loop->spriteArray = {"a", "b"};
  loop->durationTime = 0.05f;
  engine->Step(1);
  // At 0.05 s a sprite lasts about three frames: four steps reach b, and eight in total come back
  // round to a.
  engine->Step(4);
  EXPECT_EQ(loopImg->sprite(), "b");
  engine->Step(4);
  EXPECT_EQ(loopImg->sprite(), "a");
  loop->isStop = true;
  engine->Step(20);
  EXPECT_EQ(loopImg->sprite(), "a");
}

TEST_F(ViewComponentsTest, ASpriteAnimationStepsAtItsRateBothWaysAndWrapsOnlyWhenLooping) {
  struct Case {
    const char* name;
    bool reverse, loop;
    int from;
    std::vector<int> frames;  // frames shown over one step more than the stopping cases need
    bool playingAfter;
  };
  const Case cases[] = {
      {"forwards to the end and stops", false, false, 1, {2, 3}, false},
      {"forwards round again", false, true, 2, {3, 0, 1, 2}, true},
      {"backwards from the first to the last", true, true, 0, {3, 2, 1}, true},
      {"backwards stops at the first", true, false, 1, {0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* img = ImageNode(c.name);
    auto* anim = img->gameObject()->AddComponent<SpriteAnimation>();
    anim->SpriteFrames = {"f0", "f1", "f2", "f3"};
    anim->FPS = 10;
    anim->Loop = c.loop;
    // The start frame is set before Play or PlayReverse, which must carry on from it rather than
    // reset it. From 0, going backwards with looping, the first change is therefore to 3.
    anim->mCurFrame = c.from;
    c.reverse ? anim->PlayReverse() : anim->Play();
    std::vector<int> shown;
    // At 10 FPS a sprite lasts about six frames, and the budget is seven per change plus three.
    // Four looping changes get 7 * 4 + 3 = 31 steps. A stopping case gets one change extra, 7 * 3
    // + 3 = 24 for two expected, so that running past the end would show up.
    for (int i = 0; i < 7 * (c.loop ? static_cast<int>(c.frames.size()) : static_cast<int>(c.frames.size()) + 1) + 3; ++i) {
      const int before = anim->mCurFrame;
      engine->Step(1);
      if (anim->mCurFrame != before) shown.push_back(anim->mCurFrame);
    }
    EXPECT_EQ(shown, c.frames);
    EXPECT_EQ(anim->IsPlaying, c.playingAfter);
    // The index and the picture have to move together, so the sprite is checked against the final
    // frame number.
    EXPECT_EQ(img->sprite(), "f" + std::to_string(anim->mCurFrame));
  }
  auto* img = ImageNode("Controls");
  auto* anim = img->gameObject()->AddComponent<SpriteAnimation>();
  anim->SpriteFrames = {"f0", "f1", "f2"};
  anim->mCurFrame = 2;
  // Stop goes back to frame 0 and redraws immediately; no step runs before the checks.
  anim->Stop();
  EXPECT_EQ(anim->mCurFrame, 0);
  EXPECT_FALSE(anim->IsPlaying);
  EXPECT_EQ(img->sprite(), "f0");
  anim->PlayReverse();
  anim->Pause();
  anim->Resume();
  EXPECT_TRUE(anim->IsPlaying);
  EXPECT_FALSE(anim->Foward) << "resuming keeps the direction";
  anim->Rewind();
  EXPECT_TRUE(anim->Foward);
  EXPECT_EQ(anim->FrameCount(), 3);
}

TEST_F(ViewComponentsTest, TheCanvasMatchesWidthOnSquareScreensAndHeightOnWideOnes) {
  struct Case {
    int w, h;
    float match;
  };
  const Case cases[] = {
      {1024, 768, 0.5f},  // exactly 4:3: the template's value
      {1024, 800, 0.0f},  // squarer
      {1280, 720, 0.5f},  // exactly 16:9
      {1280, 700, 1.0f},  // wider
      {2400, 1080, 1.0f},
  };
  for (const auto& c : cases) {
    engine::Screen::SetSize(*engine, c.w, c.h);
    auto* go = GameObject::Create("ViewCanvas", nullptr, true);
    auto* canvas = go->AddComponent<engine::Canvas>();
    // The template value has to be in place before the scaler is added, because the scaler acts on
    // being added and leaves this value alone between the two limits. Height over width decides:
    // 800 / 1024 = 0.78 is above 0.75 and gives 0, while 700 / 1280 = 0.547 is below 0.5625 and
    // gives 1.
    canvas->matchWidthOrHeight = 0.5f;
    auto* scaler = go->AddComponent<CanvasScalerEx>();
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(scaler->aspectRatio, static_cast<float>(c.h) / c.w);
    engine::Destroy(go);
  }
}

TEST_F(ViewComponentsTest, AButtonGrowsWhilePressedAndShrinksBackWhenLetGo) {
  auto* img = ImageNode("Btn");
  img->gameObject()->AddComponent<ButtonHandler>();
  engine->Step(1);
  // This is the middle of the 1280 by 720 screen, where the unmoved button lies.
  input().PushPointerDown(640, 360);
  engine->Step(12);
  EXPECT_NEAR(img->transform()->localScale().x, 1.1f, 1e-5);
  input().PushPointerUp(640, 360);
  // Three frames after the release the scale is still above 1, so the way back is gradual; ten
  // more finish it.
  engine->Step(3);
  EXPECT_GT(img->transform()->localScale().x, 1.0f);
  engine->Step(10);
  EXPECT_NEAR(img->transform()->localScale().x, 1.0f, 1e-5);
}

TEST_F(ViewComponentsTest, TheReadoutShowsTheSmoothedFrameTimeInTheTopLeftCorner) {
  auto* fps = GameObject::Create("Fps")->AddComponent<FPSDisplay>();
  ASSERT_NE(fps->style.get(), nullptr);
  // Two hundredths of the screen height in whole numbers: 1440 / 100 gives 14.
  EXPECT_EQ(fps->style->fontSize(), 720 * 2 / 100);
  EXPECT_EQ(fps->rect.width, 1280.0f);
  // The frame time is smoothed, so five seconds of equal frames let it settle near 1/60 s, which
  // prints as 16.7 ms.
  engine->Step(300);
  EXPECT_NEAR(fps->deltaTime, 1.0f / 60, 1e-4);
  EXPECT_EQ(fps->style->text(), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::Readout(0.05f), "50.0 ms (20 fps)");
  // A zero frame time has no rate, and the readout must give 0 fps instead of dividing by it.
  EXPECT_EQ(FPSDisplay::Readout(0.0f), "0.0 ms (0 fps)");
}

TEST_F(ViewComponentsTest, TheFreezerHoldsEveryParticleSystemBelowItAtItsTime) {
  auto* root = GameObject::Create("Fx");
  auto* a = root->AddComponent<engine::ParticleSystem>();
  auto* child = GameObject::Create("Sparks", root);
  auto* b = child->AddComponent<engine::ParticleSystem>();
  child->SetActive(false);  // inactive ones are held too
  auto* freeze = root->AddComponent<VFXSpeed>();
  freeze->time = 0.4f;
  engine->Step(30);
  // The root's own system counts as well as the child's, hence two.
  ASSERT_EQ(freeze->particleSystems.size(), 2u);
  EXPECT_NEAR(a->time(), 0.4f, 1e-4) << "half a second of frames later it still stands at its time";
  EXPECT_TRUE(a->isPaused());
  EXPECT_NEAR(b->time(), 0.4f, 1e-4);
  engine::Destroy(child);
  engine->Step(2);  // a destroyed system is skipped, not touched
  EXPECT_NEAR(a->time(), 0.4f, 1e-4);
}

}  // namespace
