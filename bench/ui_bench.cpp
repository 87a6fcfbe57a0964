// A canvas of 500 controls on the null backend: the time of a whole engine frame with the layout
// unchanged (idle, and with the mouse moving over the controls), of a raycast alone, and the
// allocations per steady-state frame, which should be none (every allocation form is counted).
// Beside it, a lobby of several canvases drawn every frame: with nothing changed, and with one
// label changed each frame.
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

// A lobby's layers, each its own canvas: the top bar, the chapter page's grid of level cells, the
// bottom bar's tabs, a notice and a pop-up over them: about 400 graphics.
struct Lobby {
  Engine engine;
  UiSystem* ui = nullptr;
  Text* coins = nullptr;  // the top bar's coin count

  GameObject* Layer(const char* name, int sortOrder) {
    GameObject* root = GameObject::Create(name, nullptr, true);
    auto* c = root->AddComponent<Canvas>();
    c->referenceResolution = {720, 1280};
    c->sortOrder = sortOrder;
    return root;
  }
  static GameObject* Node(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(pos);
    return o;
  }
  static Text* Label(GameObject* parent, Vector2 pos, Vector2 size, const std::string& text) {
    Text* t = Node("Label", parent, pos, size)->AddComponent<Text>();
    t->SetText(text);
    t->alignment = TextAnchor::MiddleCenter;
    return t;
  }
  Lobby() {
    Screen::SetSize(720, 1280);
    ui = &UiSystem::Install(engine);
    GameObject* top = Layer("TopBar", 10);
    Node("Back", top, {0, 580}, {720, 120})->AddComponent<Image>();
    for (int i = 0; i < 4; ++i) {
      GameObject* slot = Node("Slot", top, {-270.0f + 180.0f * i, 580}, {160, 48});
      slot->AddComponent<Image>();
      Node("Icon", slot, {-60, 0}, {40, 40})->AddComponent<Image>()->SetSprite("coin");
      Text* t = Label(slot, {20, 0}, {110, 40}, std::to_string(1000 * (i + 1)));
      if (i == 0) coins = t;
    }
    GameObject* page = Layer("ChapterPage", 0);
    Node("Ground", page, {0, 0}, {720, 1280})->AddComponent<Image>();
    GameObject* grid = Node("Grid", page, {0, 0}, {680, 900});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {130, 110};
    layout->spacing = {6, 6};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 5;
    for (int i = 0; i < 40; ++i) {
      GameObject* cell = Node("Level" + std::to_string(i), grid, {0, 0}, {130, 110});
      cell->AddComponent<Image>();
      cell->AddComponent<Button>()->onClick.AddListener(cell->GetComponent<Button>(), [] {});
      Node("Star", cell, {0, 20}, {60, 30})->AddComponent<Image>()->type = Image::Type::Filled;
      Node("Lock", cell, {40, 30}, {24, 24})->AddComponent<Image>();
      Label(cell, {0, -30}, {120, 30}, "第" + std::to_string(i + 1) + "关");
    }
    GameObject* bottom = Layer("BottomBar", 10);
    Node("Back", bottom, {0, -580}, {720, 120})->AddComponent<Image>();
    for (int i = 0; i < 5; ++i) {
      GameObject* tab = Node("Tab", bottom, {-288.0f + 144.0f * i, -580}, {130, 110});
      tab->AddComponent<Image>();
      tab->AddComponent<Button>()->onClick.AddListener(tab->GetComponent<Button>(), [] {});
      Node("Icon", tab, {0, 15}, {60, 60})->AddComponent<Image>();
      Node("Dot", tab, {50, 40}, {16, 16})->AddComponent<Image>();
      Label(tab, {0, -40}, {120, 28}, "页签");
    }
    GameObject* notice = Layer("Notice", 20);
    Node("Back", notice, {0, 400}, {600, 80})->AddComponent<Image>();
    Label(notice, {0, 400}, {560, 60}, "新功能开启：江湖");
    GameObject* popUp = Layer("PopUp", 30);
    Node("Shade", popUp, {0, 0}, {720, 1280})->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    GameObject* panel = Node("Panel", popUp, {0, 0}, {600, 700});
    panel->AddComponent<Image>();
    Label(panel, {0, 300}, {500, 60}, "恭喜获得");
    for (int i = 0; i < 12; ++i) {
      GameObject* item = Node("Item", panel, {-210.0f + 140.0f * (i % 4), 150.0f - 140.0f * (i / 4)}, {120, 120});
      item->AddComponent<Image>();
      Node("Icon", item, {0, 10}, {90, 90})->AddComponent<Image>();
      Label(item, {0, -45}, {110, 26}, "x" + std::to_string(10 * (i + 1)));
    }
    engine.Step(3);
    ui->drawList();
  }
};

// A drawn frame in which nothing changed.
void BM_LobbyDrawnFrameUnchanged(benchmark::State& state) {
  Lobby s;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    s.engine.Frame();
    benchmark::DoNotOptimize(s.ui->drawList().items.data());
  }
  state.counters["allocs_per_frame"] = AllocationsCounted() ? AllocationsPer(before, static_cast<double>(state.iterations())) : -1;
  state.counters["graphics"] = static_cast<double>(s.ui->visibleGraphicCount());
}
BENCHMARK(BM_LobbyDrawnFrameUnchanged)->Unit(benchmark::kMicrosecond);

// A drawn frame in which the top bar's coin count changed.
void BM_LobbyDrawnFrameOneTextChanged(benchmark::State& state) {
  Lobby s;
  const std::string counts[2] = {"1234", "1235"};
  int k = 0;
  for (int i = 0; i < 2; ++i) {
    s.coins->AssignText(counts[k ^= 1]);
    s.engine.Frame();
    s.ui->drawList();
  }
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    s.coins->AssignText(counts[k ^= 1]);
    s.engine.Frame();
    benchmark::DoNotOptimize(s.ui->drawList().items.data());
  }
  state.counters["allocs_per_frame"] = AllocationsCounted() ? AllocationsPer(before, static_cast<double>(state.iterations())) : -1;
  state.counters["graphics"] = static_cast<double>(s.ui->visibleGraphicCount());
}
BENCHMARK(BM_LobbyDrawnFrameOneTextChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
