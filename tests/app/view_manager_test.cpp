// The view manager: loading on first request, showing and hiding by scale, disposal, failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/kit/AssetWorld.h"
#include "app/Launch/Startup.h"
#include "engine/core/Transform.h"
#include "app/Launch/UIRoot.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Manager/ViewKey.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/LoadingView.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"

using namespace Framework::Manager;
namespace Events = Framework::Events;

namespace {

// Points at the running fixture's list of calls. The engine builds ProbeView objects from a
// template, so a test cannot hand them a pointer; they reach the list through this global. Each
// override dereferences it without a check, so a probe's callbacks rely on a live fixture.
std::vector<std::string>* g_calls = nullptr;

struct ProbeView : BaseView {
  // Counts showings rather than loads. A view that was shown, closed and shown again reads 2,
  // while a freshly built one reads 1 after its first showing, which is how the tests tell a
  // reused object from a new one.
  int state = 0;  // survives hiding
  void Load() override { g_calls->push_back("Load"); }
  void Init() override { g_calls->push_back("Init"); }
  void SubscribeEvents() override { g_calls->push_back("SubscribeEvents"); }
  void Show() override {
    ++state;
    g_calls->push_back("Show");
  }
  void UnSubscribeEvents() override { g_calls->push_back("UnSubscribeEvents"); }
  void Hide() override { g_calls->push_back("Hide"); }
};

class ViewManagerTest : public fwtest::AssetWorldTest {
 protected:
  // The order matters: the call list is in place before any probe can exist, and the component
  // type is registered and the templates are written before a request asks for them. The
  // containers are created before the root's fields look them up by name.
  ViewManagerTest() : AssetWorldTest(&Framework::InstallGame) {
    g_calls = &calls;
    engine::ComponentRegistry::Of(*engine).Register<ProbeView>("ProbeView");
    Write("assets/main/ui/Probe.prefab", R"({"components": [{"type": "ProbeView"}]})");
    // Names no component at all, so the manager has no view steps to run for it and only the scale
    // can show whether it is open.
    Write("assets/main/ui/Plain.prefab", R"({"children": [{"name": "Child"}]})");
    CopyShipped("main/ui/MainTopView.prefab");
    CopyShipped("main/ui/MainBottomView.prefab");
    CopyShipped("main/ui/LoadDialog.prefab");  // the view root asks for it on its first frame
    // A view root made by hand: the containers of the five layers.
    auto* go = engine::GameObject::Create("UIRoot", nullptr, true);
    for (const char* name : {"UIViewport", "Game", "HUD", "Root", "Load"}) engine::GameObject::Create(name, go, true);
    root = go->AddComponent<UIRoot>();
    // The five fields are filled before the first engine step, because the root starts working on
    // its first frame and views are placed under these objects.
    root->UIViewport = go->Find("UIViewport");
    root->Game = go->Find("Game");
    root->HUD = go->Find("HUD");
    root->Root = go->Find("Root");
    root->Load = go->Find("Load");
    engine->Step(3);  // the view root's own "LoadDialog" request settles
    calls.clear();
  }
  ~ViewManagerTest() override { g_calls = nullptr; }

  // Only puts the request on the bus; nothing is shown until frames run, so callers step the
  // engine before they look. The module is fixed to "main", which makes "Probe" load from
  // assets/main/ui/Probe.
  void Show(const std::string& name, UIRootLayer layer = UIRootLayer::Load) {
    Bus()->DispatchEvent(Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(layer, name, "main", ""));
  }
  // The request names the Load layer whatever layer the view was opened on. The test that goes
  // through all five layers depends on this: the view must be found by its name alone.
  void Close(const std::string& name, bool dispose = false) {
    Bus()->DispatchEvent(Events::Lobby_CloseDialog, std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, name, dispose));
  }
  // Gives null both for a name the manager does not know and for an entry that holds no object. To
  // tell these two apart, ask Find directly.
  engine::GameObject* ViewObject(const std::string& name) {
    const UIManagerModel* m = UIManager::Instance()->Find(name);
    return m ? m->UI.get() : nullptr;
  }
  // Reads 1 for a shown view and 0 for a hidden one. It dereferences the object without a check,
  // so the view must already have been built.
  float ScaleOf(const std::string& name) { return ViewObject(name)->transform()->localScale().x; }

  UIRoot* root = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ViewManagerTest, FirstRequestLoadsUnderItsLayerAndRunsTheFourShowStepsInOrder) {
  struct Case {
    UIRootLayer layer;
    const char* container;
  } cases[] = {{UIRootLayer::Content, "UIViewport"}, {UIRootLayer::Game, "Game"}, {UIRootLayer::HUD, "HUD"},
               {UIRootLayer::Root, "Root"},          {UIRootLayer::Load, "Load"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.container);
    // Drops whatever the disposal in the previous pass recorded, so the comparison below sees the
    // steps of this showing alone.
    calls.clear();
    Show("Probe", c.layer);
    engine->Step(4);
    ASSERT_NE(ViewObject("Probe"), nullptr);
    EXPECT_EQ(ViewObject("Probe")->parent()->name(), c.container);
    EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Init", "SubscribeEvents", "Show"}));
    // Disposes instead of hiding, so that the manager forgets the name and the next pass is again
    // a first request that has to load onto a new layer.
    Close("Probe", true);
    engine->Step(2);
  }
}

// A view is opened and closed by its key: the requests carry the key's layer, name and module as
// the bus has always carried them, and the view loads from its module's folder onto its layer.
TEST_F(ViewManagerTest, AViewKeyOpensAndClosesItsViewWithItsNameModuleAndLayer) {
  // A second template of the same name in another module's folder. The case with module "game"
  // loads this one, which shows that the module picks the folder.
  Write("assets/game/ui/Probe.prefab", R"({"components": [{"type": "ProbeView"}]})");
  std::vector<std::string> requests;
  // Records each request as event name plus payload text, so the comparison pins field names,
  // field order and the layer numbers as well: Content is 0, Game is 1 and Load is 4. Other events
  // on the bus are skipped.
  Bus()->SetDeliveryObserver([&](const EventBase& e) {
    if (e.EventName() == "Lobby_ShowGo" || e.EventName() == "Lobby_CloseDialog")
      requests.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
  });
  struct Case {
    ViewKey key;
    const char* parent;
    bool dispose;
    const char* container;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {{"Probe", "main", UIRootLayer::Load}, "", false, "Load",
       {R"(Lobby_ShowGo {"Layer":4,"UIName":"Probe","ParentUIName":"","ModuleName":"main"})",
        R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"Probe"})"}},
      {{"Probe", "game", UIRootLayer::Game}, "", true, "Game",
       {R"(Lobby_ShowGo {"Layer":1,"UIName":"Probe","ParentUIName":"","ModuleName":"game"})",
        R"(Lobby_CloseDialog {"IsDispose":true,"Layer":1,"UIName":"Probe"})"}},
      {{"Probe", "main", UIRootLayer::Content}, "Main_WarView", true, "UIViewport",
       {R"(Lobby_ShowGo {"Layer":0,"UIName":"Probe","ParentUIName":"Main_WarView","ModuleName":"main"})",
        R"(Lobby_CloseDialog {"IsDispose":true,"Layer":0,"UIName":"Probe"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests.front());
    // Each case starts from a view the manager has not made yet.
    Close("Probe", true);
    engine->Step(2);
    // Must come after the preliminary close, since the observer records that request too and the
    // list would hold three entries instead of the expected two.
    requests.clear();
    calls.clear();
    ShowView(c.key, c.parent);
    engine->Step(4);
    ASSERT_NE(ViewObject("Probe"), nullptr);
    EXPECT_EQ(ViewObject("Probe")->parent()->name(), c.container);
    EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Init", "SubscribeEvents", "Show"}));
    CloseView(c.key, c.dispose);
    engine->Step(2);
    // A plain close keeps the manager's entry for later reuse; a disposing close removes it.
    EXPECT_EQ(UIManager::Instance()->Find("Probe") != nullptr, !c.dispose);
    EXPECT_EQ(requests, c.requests);
  }
}

TEST_F(ViewManagerTest, ACloseWhileLoadingIsIgnoredAndTheViewShowsWhenItArrives) {
  Show("Probe");
  Close("Probe");
  Show("Probe");  // dropped: one view, shown once
  // One frame is enough to take in the three requests but not to finish the load, so the entry
  // exists and is still marked as loading.
  engine->Frame();
  ASSERT_NE(UIManager::Instance()->Find("Probe"), nullptr);
  EXPECT_TRUE(UIManager::Instance()->Find("Probe")->IsLoading);
  engine->Step(3);
  // Counts the components in the tree instead of asking the manager, which looks a name up to one
  // entry and would not reveal a second copy.
  std::vector<ProbeView*> probes;
  root->gameObject()->GetComponentsInChildren(probes, true);
  EXPECT_EQ(probes.size(), 1u);
  EXPECT_EQ(ScaleOf("Probe"), 1.0f);
  // The absence of UnSubscribeEvents and Hide shows that the close had no effect, and the single
  // run of the four steps shows that the second request was dropped.
  EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Init", "SubscribeEvents", "Show"}));
}

TEST_F(ViewManagerTest, AClosedViewKeepsItsStateAndShowsAgainWithAllFourSteps) {
  Show("Probe");
  engine->Step(4);
  // A raw pointer is enough here because a plain close keeps the object alive; it is compared
  // further down to prove that the same object returns.
  engine::GameObject* first = ViewObject("Probe");
  calls.clear();
  Close("Probe");
  engine->Frame();
  EXPECT_EQ(ScaleOf("Probe"), 0.0f);
  EXPECT_TRUE(first->activeSelf()) << "hidden by scale, not deactivated";
  EXPECT_EQ(calls, (std::vector<std::string>{"UnSubscribeEvents", "Hide"}));
  calls.clear();
  Show("Probe");
  engine->Frame();
  EXPECT_EQ(ViewObject("Probe"), first);
  EXPECT_EQ(ScaleOf("Probe"), 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Init", "SubscribeEvents", "Show"}));
  EXPECT_EQ(first->GetComponent<ProbeView>()->state, 2);
}

TEST_F(ViewManagerTest, DisposalDestroysTheViewAndTheNextRequestLoadsItAgain) {
  Show("Probe");
  engine->Step(4);
  // Held through a Ref because the object is about to be destroyed: the Ref then tests false,
  // where a raw pointer would dangle.
  engine::Ref<engine::GameObject> first(ViewObject("Probe"));
  Close("Probe", true);
  engine->Frame();
  EXPECT_FALSE(first) << "destroyed";
  EXPECT_EQ(UIManager::Instance()->Find("Probe"), nullptr);
  Show("Probe");
  engine->Step(4);
  ASSERT_NE(ViewObject("Probe"), nullptr);
  EXPECT_EQ(ViewObject("Probe")->GetComponent<ProbeView>()->state, 1) << "a new instance";
}

TEST_F(ViewManagerTest, AMissingTemplateIsLoggedOnceAndLaterRequestsAreDropped) {
  engine::LogCapture capture;
  Show("Nope");
  engine->Step(4);
  EXPECT_TRUE(capture.ContainsError("Not Found UI Path =>assets/main/ui/Nope"));
  // Forgets the first report, so the check below can only be met by a message from the second
  // request.
  capture.Clear();
  Show("Nope");
  Close("Nope");
  engine->Step(4);
  EXPECT_FALSE(capture.ContainsError("Not Found UI Path"));
  // A failed load leaves the entry marked as loading for good. Later requests therefore meet the
  // same state as requests made during a load, and are dropped without a new attempt or message.
  EXPECT_TRUE(UIManager::Instance()->Find("Nope")->IsLoading);
}

TEST_F(ViewManagerTest, AViewWithoutAViewComponentIsStillShownAndHiddenByScale) {
  Show("Plain");
  engine->Step(4);
  ASSERT_NE(ViewObject("Plain"), nullptr);
  EXPECT_EQ(ScaleOf("Plain"), 1.0f);
  Close("Plain");
  engine->Frame();
  EXPECT_EQ(ScaleOf("Plain"), 0.0f);
}

TEST_F(ViewManagerTest, TheLobbyBarsHideAndShowTogetherOnceTheyExist) {
  Bus()->DispatchEvent(Events::Main_HideTopAndBottom);
  engine->Frame();  // before the bars exist: nothing to do
  Show("MainTopView", UIRootLayer::Root);
  Show("MainBottomView", UIRootLayer::Root);
  engine->Step(4);
  auto* views = UIManager::Instance();
  ASSERT_NE(views->mainTopView(), nullptr);
  ASSERT_NE(views->mMainBottomView(), nullptr);
  EXPECT_TRUE(views->mainTopView()->IsShow());
  EXPECT_EQ(views->mainTopView()->gameObject()->parent(), root->Root.get());
  // The event carries no payload: the sender does not name the bars, and the manager knows which
  // two views are meant.
  Bus()->DispatchEvent(Events::Main_HideTopAndBottom);
  engine->Frame();
  EXPECT_FALSE(views->mainTopView()->IsShow());
  EXPECT_FALSE(views->mMainBottomView()->IsShow());
  EXPECT_EQ(ScaleOf("MainBottomView"), 0.0f);
  Bus()->DispatchEvent(Events::Main_ShowTopAndBottom);
  engine->Frame();
  EXPECT_TRUE(views->mainTopView()->IsShow());
  EXPECT_EQ(ScaleOf("MainTopView"), 1.0f);
}

// Only a name dispatched at run time can carry the wrong payload; it is reported, not delivered.
TEST_F(ViewManagerTest, PayloadsOfTheWrongKindChangeNothing) {
  Show("Probe");
  engine->Step(4);
  calls.clear();
  engine::LogCapture log;
  // Three mismatches in turn: text, no payload, and the class that belongs to the other event.
  // Probe is open beforehand, so a close that got through would show up as recorded calls and a
  // scale of 0.
  Bus()->DispatchEvent(Events::Lobby_CloseDialog.Name(), "Probe");
  Bus()->DispatchEvent(Events::Lobby_CloseDialog.Name());
  Bus()->DispatchEvent(Events::Lobby_ShowGo.Name(), std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "Probe", true));
  engine->Frame();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ScaleOf("Probe"), 1.0f);
  EXPECT_TRUE(log.ContainsError("event \"Lobby_CloseDialog\" carries text but its listener"));
  EXPECT_TRUE(log.ContainsError("event \"Lobby_CloseDialog\" carries none but its listener"));
  EXPECT_TRUE(log.ContainsError("event \"Lobby_ShowGo\" carries Framework::Manager::CloseViewEventArgs but its listener"));
}

TEST_F(ViewManagerTest, TheLoadingBarFollowsProgressOnlyWhileShownAndStartsEmptyEachTime) {
  using Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs;
  // No request is made here: the dialog was loaded by the view root during the fixture's first
  // steps.
  ASSERT_NE(ViewObject("LoadDialog"), nullptr);
  auto* view = ViewObject("LoadDialog")->GetComponent<LoadingView>();
  ASSERT_NE(view, nullptr);
  engine::Image* bar = view->loadAnimate.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type, engine::Image::Type::Filled);
  // 3 of 12 gives a fill of 0.25 and 12 of 12 gives 1. The last step has a total of zero, which
  // cannot be divided by; the bar must still read 1 after it.
  struct Step {
    int loaded, total;
    float fill;
  } steps[] = {{3, 12, 0.25f}, {12, 12, 1.0f}, {0, 0, 1.0f}};
  for (const auto& s : steps) {
    Bus()->DispatchEvent(Events::OnGameLoadingProgress, std::make_shared<GameAssetLoadingProgressEventArgs>(s.loaded, s.total));
    engine->Frame();
    EXPECT_FLOAT_EQ(bar->fillAmount(), s.fill) << s.loaded << "/" << s.total;
  }
  Bus()->DispatchEvent(Events::OnGameLoadingProgress.Name(), 5);  // not a progress payload: nothing changes
  engine->Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  // Completion closes the view itself; progress no longer reaches it; the next showing starts empty.
  Bus()->DispatchEvent(Events::OnGameAssetLoadComplete, Game::Scripts::Game::EventArgs::GameAssetLoadCompleteEventArgs());
  engine->Step(2);
  EXPECT_EQ(ScaleOf("LoadDialog"), 0.0f);
  // Would move the bar to 0.5 if the hidden view were still listening, so an unchanged 1 shows
  // that it is not.
  Bus()->DispatchEvent(Events::OnGameLoadingProgress, std::make_shared<GameAssetLoadingProgressEventArgs>(1, 2));
  engine->Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  Show("LoadDialog");
  // One frame suffices, since the dialog is already built and only has to be shown again.
  engine->Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(view->loadLabel->text(), LoadingView::kLoadingText);
}

// The clone suffix goes first, then the word "View", so "MainTopView(Clone)" becomes "MainTop". A
// name made of nothing but the suffix or the word comes back whole rather than empty.
TEST(UIRootHelpersTest, GetUINameCutsTheCloneSuffixAndTheViewWord) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"MainTopView(Clone)", "MainTop"}, {"TiaoXiView(Clone)", "TiaoXi"}, {"Panel", "Panel"},
               {"View", "View"}, {"(Clone)", "(Clone)"}, {"LoadDialog", "LoadDialog"}};
  for (const auto& c : cases) EXPECT_EQ(UIRoot::GetUIName(c.in), c.out) << c.in;
  // Whole turns are taken out before the limits apply: -400 + 360 is -40 and 370 - 360 is 10, both
  // within range. 100 is already within one turn, so it is cut to the upper limit of 90.
  EXPECT_EQ(UIRoot::ClampAngle(-400.0f, -90.0f, 90.0f), -40.0f);
  EXPECT_EQ(UIRoot::ClampAngle(370.0f, -90.0f, 90.0f), 10.0f);
  EXPECT_EQ(UIRoot::ClampAngle(100.0f, -90.0f, 90.0f), 90.0f);
}

}  // namespace
