// A canvas of 500 controls: time per frame of layout, draw list and hit testing on the null
// backend, and allocations per steady-state frame (which should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// 100 cells in a grid, each a button image with an icon and a label, plus a panel behind: 501
// graphics, 400 of them raycast targets.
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
      cell->AddComponent<Button>()->onClick.AddListener([] {});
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
    engine.Step(2);  // starts, first layout, text layouts
  }
};

void BM_NullBackendFrame(benchmark::State& state) {
  Scene500 s;
  uint64_t frames = 0;
  uint64_t before = g_allocations.load();
  float x = 0;
  for (auto _ : state) {
    s.ui->Prepare();
    x = x > 1200 ? 0 : x + 37;
    benchmark::DoNotOptimize(s.ui->Raycast({40 + x, 100 + x * 0.4f}));
    ++frames;
  }
  uint64_t allocs = g_allocations.load() - before;
  state.counters["graphics"] = static_cast<double>(s.ui->visibleGraphicCount());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_NullBackendFrame)->Unit(benchmark::kMicrosecond);

void BM_RaycastOnly(benchmark::State& state) {
  Scene500 s;
  s.ui->Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->Raycast({700, 400}));
}
BENCHMARK(BM_RaycastOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
