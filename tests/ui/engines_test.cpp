// The screen, the cameras, the sprites and the user interface belong to one engine: two engines in
// one process (one after the other, or alive together) share none of them, and nothing makes an
// engine behind the caller's back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// The object lands in the engine that is current at the call, so the order of engine creation and
// camera creation in a test decides who owns the camera.
Camera* MakeCamera(const char* name, bool tagged) {
  GameObject* o = GameObject::Create(name);
  if (tagged) o->SetTag("MainCamera");
  return o->AddComponent<Camera>();
}

TEST(EnginesShareNothing, ScreenSizeIsPerEngine) {
  auto a = std::make_unique<Engine>();
  // Without an engine argument the call goes to the current engine, which is a here and b once
  // that is made. SizeOf reads a particular engine whichever is current.
  Screen::SetSize(800, 600);
  auto b = std::make_unique<Engine>();
  EXPECT_EQ(Screen::width(), 1280) << "a new engine starts at the default size";
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Screen::SizeOf(*a).width, 800);
  EXPECT_EQ(Screen::SizeOf(*a).height, 600);
  // When the newest engine goes, the one before it becomes current again, with its size untouched.
  b.reset();
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  // The last engine goes before c is made, so c would show anything kept outside the engines.
  a.reset();
  Engine c;
  EXPECT_EQ(Screen::width(), 1280) << "nothing of the earlier engines remains";
  EXPECT_EQ(Screen::height(), 720);
}

TEST(EnginesShareNothing, EachEngineHasItsOwnMainCamera) {
  Engine a;
  Camera* camA = MakeCamera("camA", false);
  // Held by pointer so that it can be destroyed before a, at the end of the test.
  auto b = std::make_unique<Engine>();
  EXPECT_EQ(Camera::main(), nullptr) << "the other engine's camera is not this one's";
  Camera* camB = MakeCamera("camB", true);
  // A second camera without the tag, to take over once the tagged one is switched off.
  Camera* untagged = MakeCamera("other", false);
  EXPECT_EQ(Camera::main(), camB);
  // camA has no tag either, yet it is the main camera of its engine: the tag gives preference and
  // is not required.
  EXPECT_EQ(Camera::main(a), camA);
  // A camera projects with its own engine's screen.
  Screen::SetSize(*b, 200, 100);
  Screen::SetSize(a, 1000, 500);
  camB->orthographic = camA->orthographic = true;
  // The world origin falls in the middle of the screen: 200 / 2 = 100 for b and 1000 / 2 = 500 for
  // a. camA uses its own screen although b is the current engine.
  EXPECT_FLOAT_EQ(camB->WorldToScreenPoint({0, 0, 1}).x, 100.0f);
  EXPECT_FLOAT_EQ(camA->WorldToScreenPoint({0, 0, 1}).x, 500.0f);
  camB->gameObject()->SetActive(false);
  // An inactive camera is passed over even when tagged.
  EXPECT_EQ(Camera::main(), untagged);
  b.reset();
  EXPECT_EQ(Camera::main(), camA);
}

TEST(EnginesShareNothing, SpritesAndUserInterfaceArePerEngine) {
  Engine a;
  UiSystem& uiA = UiSystem::Install(a);
  // Four bytes a pixel, so 64 * 64 * 4 = 16384 bytes, each 255.
  const TextureRef tex = MakeTexture(64, 64, std::make_shared<const std::vector<uint8_t>>(64 * 64 * 4, uint8_t{255}));
  ASSERT_TRUE(a.Get<SpriteRegistry>()->Add("icon", tex, {0, 0, 16, 16}));
  Engine b;
  // Find only looks, so it must come before Require, which makes the user interface when the
  // current engine has none.
  EXPECT_EQ(UiSystem::Find(), nullptr) << "the first engine's user interface is not the second's";
  UiSystem* uiB = UiSystem::Require();
  ASSERT_NE(uiB, nullptr);
  EXPECT_NE(uiB, &uiA);
  EXPECT_FALSE(b.Get<SpriteRegistry>()->Has("icon"));
  EXPECT_TRUE(a.Get<SpriteRegistry>()->Has("icon"));
  // b is current, so the canvas is counted by its user interface and not by the first one.
  GameObject::Create("canvas", nullptr, true)->AddComponent<Canvas>();
  EXPECT_EQ(uiB->canvasCount(), 1u);
  EXPECT_EQ(uiA.canvasCount(), 0u);
}

TEST(NoFallbackEngine, TheUserInterfaceWithoutAnEngineLogsAndMakesNone) {
  // The whole test rests on this: an engine left alive by an earlier test would answer the calls
  // below.
  ASSERT_EQ(Engine::Current(), nullptr);
  LogCapture log;
  EXPECT_EQ(UiSystem::Require(), nullptr);
  EXPECT_EQ(UiSystem::Find(), nullptr);
  EXPECT_TRUE(log.ContainsError("without an engine"));
  EXPECT_EQ(Engine::Current(), nullptr) << "no engine was made";
  Text loose;  // a control outside any scene measures nothing and does not crash
  loose.SetText("文字");
  EXPECT_EQ(loose.preferredWidth(), 0.0f);
  EXPECT_EQ(Engine::Current(), nullptr);
  // Creating an object without an engine gives null and an error in the log, so callers have to
  // check the result.
  EXPECT_EQ(GameObject::Create("orphan"), nullptr);
  EXPECT_TRUE(log.ContainsError("no engine"));
  Screen::SetSize(10, 10);  // ignored
  // With no engine to ask, the width reads as the default, not the 10 just passed in.
  EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
