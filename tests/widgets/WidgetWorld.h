/*
 * Builds JSON templates for scroll lists and gives tests a world in which to instantiate them and
 * drag them. The small rect helpers feed the list template, and the fixture turns such a document
 * into objects under its canvas. Its constructor furnishes the world, so a test can make objects
 * and send input at once. Input goes through the engine's queue and takes effect only as frames
 * run, which is why the drag helper runs a frame after each event.
 */
#pragma once
// A world with the framework, a 1280×720 screen at scale 1 and one canvas, for the scroll widgets
// and view components; templates are made from JSON here and instantiated under the canvas.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputQueue.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "tests/kit/AssetWorld.h"

namespace widgettest {

using nlohmann::json;

inline json Rect(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                 engine::Vector2 size) {
  // The inner pairs of numbers become JSON arrays, while the outer pairs, which start with a
  // string, become the members of an object.
  return {{"anchorMin", {anchorMin.x, anchorMin.y}},
          {"anchorMax", {anchorMax.x, anchorMax.y}},
          {"pivot", {pivot.x, pivot.y}},
          {"pos", {pos.x, pos.y}},
          {"size", {size.x, size.y}}};
}
// Anchors at the parent's opposite corners with a size of zero: the node takes exactly its
// parent's area.
inline json Stretch() { return Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }
inline json Centered(engine::Vector2 pos, engine::Vector2 size) {
  return Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// A recycled list of `type` ("UIVertical" or "UIHorizontal"): a scroll view of `view` size whose
// cells are `cell` big, with the visible columns and rows given; each cell has a label.
inline json ListTemplate(const std::string& type, engine::Vector2 view, engine::Vector2 cell, int columns, int rows) {
  // Any type other than "UIVertical" is laid out as horizontal, including a misspelt one.
  const bool vertical = type == "UIVertical";
  // The sample cell hangs from the top left corner and is 4 smaller than the cell pitch each way,
  // so a pitch of 100 by 50 shows cells of 96 by 46 with a gap between them. It is placed below as
  // a sibling of Content, under Viewport, and not inside Content.
  json item = {{"name", "Item"},
               {"layer", "UI"},
               {"rect", Rect({0, 1}, {0, 1}, {0, 1}, {0, 0}, {cell.x - 4, cell.y - 4})},
               {"components", {{{"type", "Image"}, {"color", "#3A5F8FFF"}}}},
               {"children",
                {{{"name", "Label"},
                  {"layer", "UI"},
                  {"rect", Stretch()},
                  {"components",
                   {{{"type", "Text"}, {"text", ""}, {"fontSize", 24}, {"alignment", "MiddleCenter"}, {"wrap", false}}}}}}}};
  // Content starts with length 0 along the scroll direction and the view's full size across it. It
  // is pinned to the top for a vertical list and to the top left for a horizontal one, so it grows
  // away from that edge.
  return {{"name", "List"},
          {"layer", "UI"},
          {"rect", Centered({0, 0}, view)},
          {"components",
           {{{"type", "Image"}, {"color", "#1C2230FF"}},
            {{"type", "ScrollRect"},
             {"content", "Viewport/Content"},
             {"viewport", "Viewport"},
             {"horizontal", !vertical},
             {"vertical", vertical}},
            {{"type", type},
             {"itemWidth", static_cast<int>(cell.x)},
             {"itemHeight", static_cast<int>(cell.y)},
             {"columnCount", columns},
             {"rowCount", rows},
             {"offsetX", 0},
             {"offsetY", 0}}}},
          {"children",
           {{{"name", "Viewport"},
             {"layer", "UI"},
             {"rect", Stretch()},
             {"children",
              {{{"name", "Content"},
                {"layer", "UI"},
                {"rect", vertical ? Rect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {view.x, 0})
                                  : Rect({0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, view.y})}},
               item}}}}}};
}

class WidgetWorldTest : public fwtest::AssetWorldTest {
 protected:
  WidgetWorldTest() { Furnish(); }

  // All of this belongs to the current engine, so a test that replaces its world has to call it
  // again before using ui or canvasRoot. Before a double colon the name engine still means the
  // namespace, since lookup there passes over the member of that name.
  void Furnish() {
    engine::Screen::SetSize(*engine, 1280, 720);
    ui = &engine::UiSystem::Install(*engine);
    canvasRoot = engine::GameObject::Create("Canvas", nullptr, true);
    canvasRoot->SetLayer("UI");
    auto* canvas = canvasRoot->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280, 720};
  }

  engine::GameObject* Make(const json& doc, const std::string& name) {
    // The document is copied into a shared constant, so the caller's json may change or go
    // afterwards.
    auto made = engine::Templates::Instantiate(std::make_shared<const json>(doc), name, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root;
  }

  engine::InputQueue& input() { return engine->GetOrAdd<engine::InputQueue>(); }

  // A drag through the real input path: down at `from`, `steps` moves of `step` pixels, up.
  void DragBy(engine::Vector2 from, engine::Vector2 step, int steps) {
    // Each event gets a frame of its own, so the widget sees separate moves and not one jump. Five
    // steps of (0, 10) take 7 frames and release 50 above the start; zero steps make a plain press
    // and release.
    engine::Vector2 at = from;
    input().PushPointerDown(at.x, at.y);
    engine->Frame();
    for (int i = 0; i < steps; ++i) {
      at += step;
      input().PushPointerMove(at.x, at.y);
      engine->Frame();
    }
    input().PushPointerUp(at.x, at.y);
    engine->Frame();
  }

  engine::UiSystem* ui = nullptr;
  engine::Ref<engine::GameObject> canvasRoot;
};

}  // namespace widgettest
