/*
 * Builds small widget trees for interface tests and gives each test its own engine, root object
 * and canvas. The constructor sets these up before the test body runs; a test then hangs panels
 * and buttons under root, turns canvas offsets into screen points with At and reaches the input
 * queue through eng.
 */
#pragma once
// A one-canvas user interface at scale 1 on a 1280×720 screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

inline engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                engine::Vector2 size) {
  auto* o = engine::GameObject::Create(name, parent, true);
  o->rectTransform()->SetSizeDelta(size);
  o->rectTransform()->SetAnchoredPosition(pos);
  return o;
}

inline engine::Image* Panel(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                            engine::Vector2 size, engine::Color c = {1, 1, 1, 1}) {
  auto* img = Node(name, parent, pos, size)->AddComponent<engine::Image>();
  img->color = c;
  return img;
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // Equal to the canvas's reference resolution below, so 1280/1280 and 720/720 give scale 1; a
    // change here must also reach that resolution and the centre in At.
    engine::Screen::SetSize(1280, 720);
    ui = &engine::UiSystem::Install(eng);
    root = engine::GameObject::Create("Root", nullptr, true);
    canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280, 720};
    ui->Prepare();
  }
  // A button with an image, counting its clicks.
  engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                             int* counter) {
    auto* img = Panel(name, parent, pos, {200, 80});
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    // The lambda keeps the pointer itself, so the counter must outlive the clicks; with null no
    // listener is added.
    if (counter) b->onClick.AddListener(b, [counter] { ++*counter; });
    return b;
  }
  engine::InputQueue& input() { return *eng.Get<engine::InputQueue>(); }
  // Screen point of a local offset from the canvas centre.
  static engine::Vector2 At(engine::Vector2 offset) { return engine::Vector2(640, 360) + offset; }

  // Held by value, so it exists before the constructor body installs the UI system into it.
  engine::Engine eng;
  engine::UiSystem* ui = nullptr;
  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
