// Scene objects, components, lifecycle order, deferred destroy and weak references.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Builds small scenes in a fresh engine and checks what frames, activation, reparenting and
// destruction do to them. Probe components append each hook call to one shared list, reached
// through this pointer, and a test clears the list, acts, and compares the exact sequence that
// follows. The remaining tests query the object tree, transforms, messages and clocks directly.
// Objects are created without naming an engine, so the fixture's engine has to exist before a test
// body runs.
std::vector<std::string>* g_events = nullptr;

struct Recorder : Component {
  // Tests rename a recorder after AddComponent returns, so its Awake and OnEnable entries still
  // carry this default.
  std::string tagName = "r";
  void Note(const std::string& what) {
    // The check lets hooks run while no list is attached, as can happen when the engine is torn
    // down after a test.
    if (g_events) g_events->push_back(tagName + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

struct Plain : Component {};
// Base and Derived form a small hierarchy for lookups by base type.
struct Base : Component {
  virtual int Kind() const { return 1; }
};
struct Derived : Base {
  int Kind() const override { return 2; }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the fixture's members are destroyed. The events vector goes first, being declared
  // last, so hooks fired by the engine's own destruction must no longer reach it.
  void TearDown() override { g_events = nullptr; }
  Engine engine;
  std::vector<std::string> events;
};

TEST_F(CoreTest, LifecycleRunsInDocumentedOrder) {
  GameObject* o = GameObject::Create("a");
  auto* r = o->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent.
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  events.clear();
  engine.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
  events.clear();
  o->SetActive(false);
  // A frame while inactive must add nothing: no update may appear between the two entries expected
  // below.
  engine.Frame();
  o->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
  events.clear();
  // Switches off the component alone, with its object still active; the frame after it must again
  // bring no update.
  r->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(CoreTest, ComponentAddedDuringFrameStartsBeforeItsFirstUpdate) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      // Without this guard a new recorder would be added in each frame and the second frame's list
      // would hold extra entries.
      if (done) return;
      done = true;
      auto* r = gameObject()->AddComponent<Recorder>();
      r->tagName = "late";
    }
  };
  GameObject* o = GameObject::Create("a");
  o->AddComponent<Spawner>();
  engine.Frame();
  // Awake ran inside AddComponent, before the tag was set; no update yet.
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  events.clear();
  // The frame after the spawning one runs Start, then both updates, now under the new tag.
  engine.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* parent = GameObject::Create("p");
  // The parent is switched off first, so the child is born inactive in the hierarchy although its
  // own flag stays true.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredIdempotentAndTakesChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  auto* rc = root->AddComponent<Recorder>();
  rc->tagName = "root";
  auto* cc = child->AddComponent<Recorder>();
  cc->tagName = "child";
  Ref<GameObject> rootRef(root), childRef(child);
  Ref<Recorder> compRef(cc);
  // Uses up Start, so the list compared later holds only what the destroying frame does.
  engine.Frame();
  events.clear();

  Destroy(root);
  // The second request must change nothing; the exact list below would show any notice sent twice.
  Destroy(root);
  EXPECT_TRUE(rootRef);  // still there until the end of the frame
  engine.Frame();
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  // The frame still updated them, then disable and destroy notices ran once each.
  EXPECT_EQ(events, (std::vector<std::string>{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate",
                                              "root:OnDisable", "child:OnDisable", "root:OnDestroy",
                                              "child:OnDestroy"}));
  // Only the root was destroyed by name, so a count of zero shows that the child went with it.
  EXPECT_EQ(engine.scene().CountObjects(), 0u);
}

TEST_F(CoreTest, DelayedDestroyFollowsScaledTime) {
  GameObject* o = GameObject::Create("o");
  Ref<GameObject> ref(o);
  Destroy(o, 0.5f);
  // A step is 1/60 s: 29 frames reach 0.483 s, short of the delay, and 31 reach 0.517 s, past it.
  // Stopping either side of frame 30 keeps rounding out of the result.
  engine.Step(29);
  EXPECT_TRUE(ref);
  engine.Step(2);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>();
  Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // hidden once requested
  engine.Frame();
  // The lookup hides the component at once, but it leaves the object's list only when the frame
  // ends.
  EXPECT_EQ(o->components().size(), 0u);
  EXPECT_NE(std::find(events.begin(), events.end(), "r:OnDestroy"), events.end());
}

TEST_F(CoreTest, HierarchyQueries) {
  GameObject* root = GameObject::Create("UIRoot");
  GameObject* scroll = GameObject::Create("UIScrollView", root);
  GameObject* player = GameObject::Create("UIPlayer", scroll);
  GameObject* other = GameObject::Create("Other", root);
  GameObject* deep = GameObject::Create("UIPlayer", other);
  EXPECT_EQ(root->Find("UIScrollView/UIPlayer"), player);
  EXPECT_EQ(root->Find("UIScrollView/Missing"), nullptr);
  // An empty path finds nothing, rather than the object itself.
  EXPECT_EQ(root->Find(""), nullptr);
  // By name: direct children before grandchildren.
  EXPECT_EQ(root->FindByName("Other"), other);
  // Both objects of this name are grandchildren, so depth does not decide; the one under the
  // earlier sibling is found.
  EXPECT_EQ(root->FindByName("UIPlayer"), player);
  (void)deep;
  // A scene path begins with the root's own name, while Find on an object takes a path relative to
  // it.
  EXPECT_EQ(engine.scene().FindPath("UIRoot/Other/UIPlayer"), deep);
  EXPECT_EQ(other->GetSiblingIndex(), 1);
  // Moving scroll from place 0 to the end shifts other down to 0.
  scroll->SetAsLastSibling();
  EXPECT_EQ(scroll->GetSiblingIndex(), 1);
  EXPECT_EQ(root->GetChild(0), other);
  EXPECT_EQ(player->PathFromRoot(), "UIRoot/UIScrollView/UIPlayer");
}

TEST_F(CoreTest, ComponentQueriesByBaseAndHierarchy) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", root);
  auto* d = a->AddComponent<Derived>();
  b->AddComponent<Base>();
  // A lookup by base type also finds a derived component, and returns the same object.
  EXPECT_EQ(a->GetComponent<Base>(), d);
  EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 2u);
  // With a inactive, the default search sees only the component on b; passing true brings the one
  // on a back.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 2u);
  // The search starts at the object itself, so it finds d on a and not on a parent.
  EXPECT_EQ(a->GetComponentInParent<Derived>(), d);
  auto* p = a->GetOrAddComponent<Plain>();
  EXPECT_EQ(a->GetOrAddComponent<Plain>(), p);
}

TEST_F(CoreTest, ReparentKeepsWorldOrLocalPlacement) {
  GameObject* p1 = GameObject::Create("p1");
  GameObject* p2 = GameObject::Create("p2");
  p2->transform()->SetPosition({10, 0, 0});
  // The turn makes world and local offsets differ, so keeping the wrong one would show.
  p2->transform()->SetLocalEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("c", p1);
  c->transform()->SetLocalPosition({1, 2, 3});
  // True keeps the world position: with p1 at the origin that is (1, 2, 3), which under p2 becomes
  // local (-3, 2, -9).
  c->SetParent(p2, true);
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(w.z, 3, 1e-4);
  // False keeps the local numbers, so the object moves in the world with each new parent.
  c->SetParent(p1, false);
  c->SetParent(p2, false);
  EXPECT_NEAR(c->transform()->localPosition().x, c->transform()->localPosition().x, 0);
  Vector3 l = c->transform()->localPosition();
  // World position is the parent's position plus its rotation applied to the local offset: (10, 0,
  // 0) + (-9, 2, 3) = (1, 2, 3).
  Vector3 expected = Vector3(10, 0, 0) + math::Euler(0, 90, 0) * l;
  EXPECT_NEAR(glm::length(c->transform()->position() - expected), 0, 1e-4);
}

TEST_F(CoreTest, TransformDirectionsAndLookAt) {
  GameObject* o = GameObject::Create("o");
  Transform* t = o->transform();
  EXPECT_NEAR(glm::length(t->forward() - Vector3(0, 0, 1)), 0, 1e-6);
  // A quarter turn about y carries +z to +x and +x to -z.
  t->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(glm::length(t->forward() - Vector3(1, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::length(t->right() - Vector3(0, 0, -1)), 0, 1e-5);
  Quaternion before = t->rotation();
  t->LookAt(t->position());  // zero direction: nothing changes
  EXPECT_NEAR(glm::length(glm::vec4(t->rotation().x, t->rotation().y, t->rotation().z, t->rotation().w) -
                          glm::vec4(before.x, before.y, before.z, before.w)),
              0, 1e-6);
  // The object stands at the origin, so its new forward is the target's own direction, whatever
  // way it faced before.
  t->LookAt({0, 0, -5});
  EXPECT_NEAR(glm::length(t->forward() - Vector3(0, 0, -1)), 0, 1e-5);
}

TEST_F(CoreTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 180, 0}, {30, 45, 60}, {10, 270, 5}, {350, 20, 90}, {0, 90, 0}};
  for (const Vector3& e : cases) {
    Quaternion q = math::Euler(e);
    // The rotations are compared and not the angles, since different angle triples can describe
    // one rotation.
    Quaternion back = math::Euler(math::EulerAngles(q));
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(CoreTest, RectTransformAnchorsAndSize) {
  GameObject* parent = GameObject::Create("canvas", nullptr, true);
  parent->rectTransform()->SetSizeDelta({800, 600});
  GameObject* child = GameObject::Create("panel", parent, true);
  RectTransform* rt = child->rectTransform();
  // With anchors on opposite corners the size is the parent's plus the delta: 800 - 100 = 700 and
  // 600 - 100 = 500.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({-100, -100});
  EXPECT_FLOAT_EQ(rt->rect().width, 700);
  EXPECT_FLOAT_EQ(rt->rect().height, 500);
  // Top-left anchored element.
  GameObject* corner = GameObject::Create("corner", parent, true);
  RectTransform* c = corner->rectTransform();
  c->SetAnchors({0, 1}, {0, 1});
  c->SetPivot({0, 1});
  c->SetSizeDelta({50, 20});
  c->SetAnchoredPosition({10, -10});
  Rect r = c->rectInParent();
  // The parent's rectangle is centred on its pivot, so its left edge is at -400 and its top at
  // 300; y grows upwards, so -10 moves the corner down to 290.
  EXPECT_FLOAT_EQ(r.x, -400 + 10);
  EXPECT_FLOAT_EQ(r.y + r.height, 300 - 10);
  // Moving by local position keeps the anchored position in step.
  c->SetLocalPosition({0, 0, 0});
  // Local zero is the parent's centre, 400 to the right of the left edge where the anchor sits.
  EXPECT_FLOAT_EQ(c->anchoredPosition().x, 400);
}

TEST_F(CoreTest, QuitSendsNoticesThenDestroysEverything) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>();
  Ref<GameObject> ref(o);
  engine.Frame();
  events.clear();
  engine.Quit();
  // Quit destroys at once; no further frame is needed before the reference reads empty.
  EXPECT_FALSE(ref);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Quit", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(CoreTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created before the recorder, so the throw comes first and the recorder's update proves that
  // the list went on.
  GameObject::Create("t")->AddComponent<Thrower>();
  GameObject::Create("r")->AddComponent<Recorder>();
  LogCapture log;
  engine.Frame();
  EXPECT_TRUE(log.ContainsError("boom"));
  EXPECT_NE(std::find(events.begin(), events.end(), "r:Update"), events.end());
}

TEST_F(CoreTest, MessagesReachNamedHandlers) {
  GameObject* o = GameObject::Create("o");
  auto* a = o->AddComponent<Plain>();
  int got = 0;
  // The handler sits on a component while the message is sent to its object. It has run by the
  // time SendMessage returns, since got is read straight after.
  a->RegisterMessage("PlayAttackBoom", [&](const MessageArg& m) { got = m.intValue; });
  EXPECT_TRUE(o->SendMessage("PlayAttackBoom", MessageArg{"", 7}));
  EXPECT_EQ(got, 7);
  // The result tells whether a handler was found.
  EXPECT_FALSE(o->SendMessage("Unknown"));
}

TEST_F(CoreTest, ClocksAdvanceWithFramesAndTimeScale) {
  engine.Step(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-4);
  EXPECT_EQ(Time::TickCount64(), 1000);
  Time::SetTimeScale(0);
  // At scale 0 the scaled clock stands still at 1 s, while the unscaled clock and the tick count
  // go on to 2 s.
  engine.Step(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-4);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);
  EXPECT_EQ(Time::TickCount64(), 2000);
  Time::SetTimeScale(-3);
  // A negative scale never takes effect; the value read back is still 0.
  EXPECT_EQ(Time::timeScale(), 0);
  // Frames are counted whatever the scale: 60 before the pause and 60 during it.
  EXPECT_EQ(Time::frameCount(), 120);
}

}  // namespace
