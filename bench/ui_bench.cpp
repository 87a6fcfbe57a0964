// A canvas of 500 controls on the null backend: the time of a whole engine frame with the layout
// unchanged (idle, and with the mouse moving over the controls), of a raycast alone, and the
// allocations per steady-state frame, which should be none (every allocation form is counted).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// 100 cells in a grid, each a button image with an icon, a filled frame, a badge and a label, plus
// a panel behind: 501 graphics, 401 of them raycast targets.
struct Scene500 {
  Engine engine;
  UiSystem* ui = nullptr;
  Scene500() {
    Screen::SetSize(1280, 720);
    ui = &UiSystem::Install(engine);
    GameObject* root = GameObject::Create("Root", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", root, true);
    panel->rectTransform()->SetSizeDelta({1200, 700});
    panel->AddComponent<Image>();
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {110, 64};
    grid->spacing = {8, 4};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 10;
    for (int i = 0; i < 100; ++i) {
      GameObject* cell = GameObject::Create("Cell" + std::to_string(i), panel, true);
      cell->AddComponent<Image>();
      Button* button = cell->AddComponent<Button>();
      button->onClick.AddListener(button, [] {});
      GameObject* icon = GameObject::Create("Icon", cell, true);
      icon->rectTransform()->SetSizeDelta({40, 40});
      icon->AddComponent<Image>()->SetSprite("item_1001");
      GameObject* frame = GameObject::Create("Frame", cell, true);
      frame->rectTransform()->SetSizeDelta({44, 44});
      frame->AddComponent<Image>()->type = Image::Type::Filled;
      GameObject* badge = GameObject::Create("Badge", cell, true);
      badge->rectTransform()->SetSizeDelta({20, 20});
      badge->AddComponent<Image>();
      GameObject* label = GameObject::Create("Label", cell, true);
      label->rectTransform()->SetSizeDelta({110, 20});
      Text* t = label->AddComponent<Text>();
      t->SetText("物品 " + std::to_string(i));
    }
    engine.Step(3);  // starts, first layout, text layouts, every cache warm
  }
};

// Called right after the timed loop (one frame per iteration), before the counters allocate.
void Report(benchmark::State& state, const Scene500& s, uint64_t before) {
  const double perFrame = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = AllocationsCounted() ? perFrame : -1;  // -1: not counted in this build
  state.counters["graphics"] = static_cast<double>(s.ui->visibleGraphicCount());
}

// A whole engine frame (input, start, updates, events, destroys, render preparation).
void BM_EngineFrame(benchmark::State& state) {
  Scene500 s;
  const uint64_t before = AllocationCount();
  for (auto _ : state) s.engine.Frame();
  Report(state, s, before);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same with the mouse moving over the grid: every frame raycasts and moves the hover.
void BM_EngineFrameWithPointerMoves(benchmark::State& state) {
  Scene500 s;
  InputQueue& input = *s.engine.Get<InputQueue>();
  float x = 0;
  // Warm the pointer's state and the queue's storage (two buffers that trade places each frame).
  for (int i = 0; i < 2; ++i) {
    input.PushPointerMove(100, 100);
    s.engine.Frame();
  }
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    x = x > 1200 ? 0 : x + 37;
    input.PushPointerMove(40 + x, 100 + x * 0.4f);
    s.engine.Frame();
  }
  Report(state, s, before);
}
BENCHMARK(BM_EngineFrameWithPointerMoves)->Unit(benchmark::kMicrosecond);

// Raycasts on a prepared frame, nothing changed in between.
void BM_RaycastOnly(benchmark::State& state) {
  Scene500 s;
  s.ui->Prepare();
  float x = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    x = x > 1200 ? 0 : x + 37;
    benchmark::DoNotOptimize(s.ui->Raycast({40 + x, 100 + x * 0.4f}));
  }
  Report(state, s, before);
}
BENCHMARK(BM_RaycastOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
