// Control listeners belong to an owner: a handler that captures a view never runs once the view
// has gone, one removed by its connection never runs, and removal while the event runs holds.
#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::Node;
using uitest::Panel;

namespace {

// A view that counts what its controls report. Its handlers capture it; the count outside it
// tells whether a handler ran after the view had gone.
class CountingView : public Component {
 public:
  int own = 0;
  int* seen = nullptr;
  void Record() {
    ++own;
    ++*seen;
  }
  void OnClick() { Record(); }
};

struct ControlCase {
  const char* name;
  // Makes the control at the canvas centre and listens on it with the view as owner.
  std::function<UiConnection(GameObject* root, CountingView* view)> make;
  // Operates the control through the input queue, as a finger would; each round changes it.
  std::function<void(InputQueue& input, int round)> act;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class OwnedListeners : public uitest::UiTest, public ::testing::WithParamInterface<ControlCase> {
 protected:
  CountingView* MakeView() {
    auto* v = GameObject::Create("View")->AddComponent<CountingView>();
    v->seen = &seen;
    return v;
  }
  void Act() {
    GetParam().act(input(), round++);
    eng.Frame();
  }
  int seen = 0;
  int round = 0;
};

TEST_P(OwnedListeners, HandlerCapturingAViewNeverRunsAfterTheViewIsDestroyed) {
  CountingView* view = MakeView();
  GetParam().make(root, view);
  Act();
  ASSERT_EQ(seen, 1) << "the handler runs while its view lives";
  Destroy(view->gameObject());
  eng.Frame();
  Act();
  EXPECT_EQ(seen, 1) << "no run after the view went";
}

TEST_P(OwnedListeners, HandlerRemovedByItsConnectionNeverRuns) {
  CountingView* view = MakeView();
  UiConnection c = GetParam().make(root, view);
  Act();
  ASSERT_EQ(seen, 1);
  EXPECT_TRUE(c.Disconnect());
  Act();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(view->own, 1) << "the view lives on; only the handler went";
}

const ControlCase kControls[] = {
    {"ButtonClick",
     [](GameObject* root, CountingView* v) {
       auto* b = Panel("Btn", root, {0, 0}, {200, 80})->gameObject()->AddComponent<Button>();
       return b->onClick.AddListener(v, &CountingView::OnClick);
     },
     [](InputQueue& in, int) { in.Click(640, 360); }},
    {"ToggleChange",
     [](GameObject* root, CountingView* v) {
       auto* t = Panel("Toggle", root, {0, 0}, {80, 80})->gameObject()->AddComponent<Toggle>();
       return t->onValueChanged.AddListener(v, [v](bool) { v->Record(); });
     },
     [](InputQueue& in, int) { in.Click(640, 360); }},
    {"SliderChange",
     [](GameObject* root, CountingView* v) {
       Image* track = Panel("Slider", root, {0, 0}, {400, 20});
       GameObject* area = Node("Area", track->gameObject(), {0, 0}, {0, 0});
       area->rectTransform()->SetAnchors({0, 0}, {1, 1});
       auto* s = track->gameObject()->AddComponent<Slider>();
       s->fillRect = Node("Fill", area, {0, 0}, {0, 0});
       return s->onValueChanged.AddListener(v, [v](float) { v->Record(); });
     },
     // Three quarters, then a quarter: a new value every round.
     [](InputQueue& in, int round) { in.Click(round % 2 ? 640 - 100 : 640 + 100, 360); }},
    {"InputFieldEndEdit",
     [](GameObject* root, CountingView* v) {
       auto* f = Panel("Input", root, {0, 0}, {300, 60})->gameObject()->AddComponent<InputField>();
       return f->onEndEdit.AddListener(v, [v](const std::string&) { v->Record(); });
     },
     [](InputQueue& in, int) {
       in.Click(640, 360);
       in.PushKey(Key::Return);
     }},
};

INSTANTIATE_TEST_SUITE_P(Controls, OwnedListeners, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

using Listeners = uitest::UiTest;

TEST_F(Listeners, ConnectionsRemoveTheirHandlerAndTheScopedOneWhenItGoes) {
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  int a = 0, b = 0, c = 0;
  UiConnection ca = btn->onClick.AddListener(btn, [&] { ++a; });
  UiScopedConnection sb = btn->onClick.Connect([&] { ++b; });
  auto sc = std::make_unique<UiScopedConnection>(btn->onClick.Connect([&] { ++c; }));
  EXPECT_EQ(btn->onClick.listenerCount(), 3u);
  EXPECT_TRUE(ca.connected());

  EXPECT_TRUE(ca.Disconnect());
  EXPECT_FALSE(ca.connected());
  sc.reset();  // the holder went
  input().Click(640, 360);
  eng.Frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);

  // Assigning another connection gives up the first.
  sb = btn->onClick.Connect([&] { c += 10; });
  btn->Press();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 10);
  EXPECT_EQ(btn->onClick.listenerCount(), 1u);
}

TEST_F(Listeners, RemovalWhileInvokingHolds) {
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  GameObject* other = GameObject::Create("Other");
  std::vector<std::string> ran;
  UiConnection second;
  UiScopedConnection added;
  btn->onClick.AddListener(btn, [&] {
    ran.push_back("first");
    second.Disconnect();  // a later handler, removed before its turn
    if (other) DestroyImmediate(std::exchange(other, nullptr));  // the third's owner goes before its turn
    if (!added.connected()) added = btn->onClick.Connect([&] { ran.push_back("added"); });
  });
  second = btn->onClick.AddListener(btn, [&] { ran.push_back("second"); });
  btn->onClick.AddListener(other, [&] { ran.push_back("third"); });
  btn->onClick.AddListener(btn, [&] { ran.push_back("fourth"); });

  btn->Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "fourth"})) << "the added one waits for the next call";
  ran.clear();
  btn->Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "fourth", "added"}));
  EXPECT_EQ(btn->onClick.listenerCount(), 3u);
}

TEST_F(Listeners, PlainOwnersAndAnEventThatGoesFirst) {
  struct Plain : Lifetime {};
  int runs = 0;
  auto owner = std::make_unique<Plain>();
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  UiConnection kept = btn->onClick.AddListener(owner.get(), [&] { ++runs; });
  btn->Press();
  owner.reset();
  btn->Press();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(kept.connected());
  EXPECT_EQ(btn->onClick.listenerCount(), 0u);

  // Connections outliving their control are harmless.
  UiConnection c = btn->onClick.AddListener(btn, [&] { ++runs; });
  auto scoped = std::make_unique<UiScopedConnection>(btn->onClick.Connect([&] { ++runs; }));
  DestroyImmediate(btn->gameObject());
  EXPECT_FALSE(c.connected());
  EXPECT_FALSE(c.Disconnect());
  scoped.reset();
  EXPECT_EQ(runs, 1);
}

TEST_F(Listeners, ListenersWithoutOwnerOrHandlerAreRefused) {
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  LogCapture log;
  const Component* none = nullptr;
  EXPECT_FALSE(btn->onClick.AddListener(none, [] {}).connected());
  EXPECT_TRUE(log.ContainsError("no owner"));
  EXPECT_FALSE(btn->onClick.AddListener(btn, UiEvent<>::Handler{}).connected());
  EXPECT_FALSE(btn->onClick.Connect(nullptr).connected());
  EXPECT_EQ(btn->onClick.listenerCount(), 0u);
}

}  // namespace
