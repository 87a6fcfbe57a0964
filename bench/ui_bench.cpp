// A canvas of 500 controls on the null backend: the time of a whole engine frame with the layout
// unchanged (idle, and with the mouse moving over the controls), of a raycast alone, and the
// allocations per steady-state frame, which should be none. Every allocation form is counted:
// operator new and new[] (plain, nothrow, aligned) and the malloc family, which this program
// replaces and forwards to glibc's own entry points.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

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

// The sanitizers bring their own allocator; counting would bypass it, so their builds count nothing.
#if defined(__SANITIZE_ADDRESS__)
#define UI_BENCH_COUNTS 0
#else
#define UI_BENCH_COUNTS 1
#endif

namespace {
// Plain counter: the benchmark runs on one thread, and an atomic would be the costliest part here.
uint64_t g_allocations = 0;
}  // namespace

#if UI_BENCH_COUNTS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) noexcept {
  ++g_allocations;
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) noexcept {
  ++g_allocations;
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) noexcept {
  ++g_allocations;
  return __libc_realloc(p, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
  ++g_allocations;
  return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n) noexcept {
  ++g_allocations;
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) noexcept {
  ++g_allocations;
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}

namespace {
void* Allocate(std::size_t n) {
  ++g_allocations;
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  ++g_allocations;
  if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return __libc_malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return __libc_memalign(static_cast<size_t>(a), n ? n : 1);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return __libc_memalign(static_cast<size_t>(a), n ? n : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
#endif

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

void Report(benchmark::State& state, const Scene500& s, uint64_t allocs, uint64_t frames) {
  state.counters["graphics"] = static_cast<double>(s.ui->visibleGraphicCount());
  if (!UI_BENCH_COUNTS)
    state.counters["allocs_per_frame"] = -1;  // not counted in this build
  else
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

// A whole engine frame (input, start, updates, events, destroys, render preparation).
void BM_EngineFrame(benchmark::State& state) {
  Scene500 s;
  uint64_t frames = 0;
  const uint64_t before = g_allocations;
  for (auto _ : state) {
    s.engine.Frame();
    ++frames;
  }
  Report(state, s, g_allocations - before, frames);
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
  uint64_t frames = 0;
  const uint64_t before = g_allocations;
  for (auto _ : state) {
    x = x > 1200 ? 0 : x + 37;
    input.PushPointerMove(40 + x, 100 + x * 0.4f);
    s.engine.Frame();
    ++frames;
  }
  Report(state, s, g_allocations - before, frames);
}
BENCHMARK(BM_EngineFrameWithPointerMoves)->Unit(benchmark::kMicrosecond);

// Raycasts on a prepared frame, nothing changed in between.
void BM_RaycastOnly(benchmark::State& state) {
  Scene500 s;
  s.ui->Prepare();
  float x = 0;
  uint64_t frames = 0;
  const uint64_t before = g_allocations;
  for (auto _ : state) {
    x = x > 1200 ? 0 : x + 37;
    benchmark::DoNotOptimize(s.ui->Raycast({40 + x, 100 + x * 0.4f}));
    ++frames;
  }
  Report(state, s, g_allocations - before, frames);
}
BENCHMARK(BM_RaycastOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
