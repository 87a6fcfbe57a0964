// Rewarded videos: the main-thread dispatcher under posts from other threads, the local service's
// outcomes, and the wrapper's flow from a view's request to its reward.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Advertisement/AdvertisementVideoScreen.h"
#include "framework/Advertisement/MainThreadDispatcher.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/AdverLoadView.h"
#include "tests/kit/AssetWorld.h"
#include "tests/kit/TestKit.h"

using namespace Framework::Manager;
namespace Events = Framework::Events;

namespace {

// ---------------------------------------------------------------------------------------------
// The dispatcher.

class DispatcherTest : public fwtest::WorldTest {};

TEST_F(DispatcherTest, ManyPostsFromOtherThreadsRunOnceEachInPostingOrderOnTheMainThread) {
  // Four threads post 80000 tasks in all, enough for the posts to overlap with the frames that run
  // them.
  constexpr int kThreads = 4, kPerThread = 20000;
  auto* dispatcher = MainThreadDispatcher::Instance();
  // The queue handle is fetched here on the main thread, and the posting threads use only this
  // handle, not the dispatcher itself.
  auto queue = dispatcher->Poster();
  const auto mainId = std::this_thread::get_id();
  // Each posting thread has a list of its own, so the order can be checked per thread; the order
  // between threads is left open. Only tasks touch the lists, and tasks run on the main thread, so
  // no lock is needed.
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      // The task below copies t and i, because it may run after the loop has moved on or the
      // thread has ended. What it refers to, seen and offMain, belongs to the test body and
      // outlives it.
      for (int i = 0; i < kPerThread; ++i)
        queue->PostTask([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          seen[t].push_back(i);
        });
      // Counted after the thread's last post, so once the count reaches kThreads nothing more can
      // be added to the queue.
      ++finished;
    });
  // The main thread keeps running frames (and so the tasks) while the posts pour in.
  int frames = 0;
  // The order of the two conditions matters. The count of finished threads is read first; only
  // when all have finished does an empty queue mean that no task is still to come.
  while (finished.load() < kThreads || queue->PostedCount() > 0) {
    engine->Frame();
    ++frames;
  }
  for (auto& p : posters) p.join();
  // One more frame after the queue ran empty, so that a task run a second time would show up in
  // the sizes checked below.
  engine->Frame();
  EXPECT_GT(frames, 1);
  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    // The exact size rules out lost and doubled tasks, and the value i at index i proves the
    // posting order. ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(DispatcherTest, ATaskPostedWhileTasksRunWaitsForTheNextFrameAndAThrowingTaskStopsNoOther) {
  auto* dispatcher = MainThreadDispatcher::Instance();
  std::vector<std::string> ran;
  // While it runs, this task posts another one. That one must not join the batch being run, or a
  // task that keeps posting itself could hold up a frame for ever.
  dispatcher->PostTask([&] {
    ran.push_back("first");
    dispatcher->PostTask([&] { ran.push_back("posted while running"); });
  });
  // Stands between two good tasks, so the test sees both that the exception does not leave the
  // frame and that the task behind it still runs.
  dispatcher->PostTask([] { throw std::runtime_error("boom"); });
  dispatcher->PostTask([&] { ran.push_back("after the throw"); });
  engine::LogCapture log;
  engine->Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the throw"}));
  EXPECT_TRUE(log.ContainsError("boom"));
  engine->Frame();
  EXPECT_EQ(ran.back(), "posted while running");
  // The third frame has nothing to run; the size of 3 shows that no task stayed queued after it
  // had run or thrown.
  engine->Frame();
  EXPECT_EQ(ran.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// The local service on its own.

struct ThreadProbe final : engine::IRewardedVideoListener {
  // Guards both lists, because the service calls the listener from a thread of its own.
  std::mutex m;
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  // Writes the call and its thread under one lock, so calls[i] and threads[i] belong together. The
  // callbacks reduce their arguments to a short text, keeping the code of a failure, so a whole
  // sequence can be compared at once.
  void Note(std::string s) {
    std::lock_guard lock(m);
    calls.push_back(std::move(s));
    threads.push_back(std::this_thread::get_id());
  }
  void onRewardedVideoLoadSuccess(const std::string&) override { Note("loaded"); }
  void onRewardedVideoLoadFail(const std::string&, const std::string& code, const std::string&) override { Note("loadfail " + code); }
  void onRewardedVideoPlayStart(const std::string&, const std::string&) override { Note("start"); }
  void onRewardedVideoPlayEnd(const std::string&, const std::string&) override { Note("end"); }
  void onRewardedVideoPlayFail(const std::string&, const std::string& code, const std::string&) override { Note("playfail " + code); }
  void onRewardedVideoClosed(const std::string&, bool rewarded, const std::string&) override {
    Note(rewarded ? "closed rewarded" : "closed");
  }
  void onRewardedVideoClick(const std::string&, const std::string&) override { Note("click"); }
  void onReward(const std::string&, const std::string&) override { Note("reward"); }
};

TEST(LocalAdvertisingService, CallsBackFromItsOwnThreadAtTheFrameWhenTheDelayHasPassed) {
  engine::Engine eng;
  engine::LocalAdSettings s;
  s.loadSeconds = 0.5;
  s.playSeconds = 1.0;
  engine::LocalAdvertisingService ads(eng, s);
  auto probe = std::make_shared<ThreadProbe>();
  ads.SetRewardedVideoListener(probe);
  ads.Init("app", "key");
  EXPECT_FALSE(ads.IsReady("p"));
  ads.Load("p", {});
  // At 60 frames a second 29 frames stay just under the load time of 0.5 s. The 3 frames after
  // them bring the total to 32, about 0.53 s, and the callback is due.
  eng.Step(29);  // 0.48 s
  EXPECT_TRUE(probe->calls.empty());
  eng.Step(3);
  ASSERT_EQ(probe->calls, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ads.IsReady("p"));
  ads.Show("p");
  // Readiness falls as soon as Show is called, not when the video ends, so one load cannot serve
  // two videos.
  EXPECT_FALSE(ads.IsReady("p")) << "showing uses the loaded video up";
  engine::AdvertisingPlayState state;
  EXPECT_TRUE(ads.Playing(state));
  // Sixty-two frames are about 1.03 s, just past the play time of 1 s. In the default order the
  // reward comes before the close.
  eng.Step(62);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"loaded", "start", "end", "reward", "closed rewarded"}));
  EXPECT_FALSE(ads.Playing(state));
  // Checks each recorded call, so a single callback made directly from the stepping thread would
  // fail the test.
  for (auto id : probe->threads) {
    EXPECT_EQ(id, ads.workerId());
    EXPECT_NE(id, std::this_thread::get_id());
  }
  // The one loaded video has been used, so this second Show without a new Load must end in a play
  // failure with the not-ready code.
  ads.Show("p");
  eng.Step(1);
  EXPECT_EQ(probe->calls.back(), std::string("playfail ") + engine::LocalAdvertisingService::kNotReadyCode);
}

TEST(LocalAdvertisingService, TheCloseFirstOrderSendsTheRewardAfterTheClose) {
  engine::Engine eng;
  engine::LocalAdSettings s;
  // Starts with a video ready, so Show works without Load.
  s.ready = true;
  s.playSeconds = 0.5;
  s.order = engine::LocalAdSettings::Order::CloseFirst;
  engine::LocalAdvertisingService ads(eng, s);
  auto probe = std::make_shared<ThreadProbe>();
  ads.SetRewardedVideoListener(probe);
  ads.Show("p");
  // Forty frames are about 0.67 s, past the 0.5 s the video plays.
  eng.Step(40);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"start", "end", "closed rewarded", "reward"}));
}

TEST(LocalAdvertisingService, ClosingAPlayingVideoEndsItWithoutReward) {
  engine::Engine eng;
  engine::LocalAdSettings s;
  s.ready = true;
  s.playSeconds = 2.0;
  engine::LocalAdvertisingService ads(eng, s);
  auto probe = std::make_shared<ThreadProbe>();
  ads.SetRewardedVideoListener(probe);
  ads.Show("p");
  // About 0.17 s into a video of 2 s, so the close comes well before its natural end.
  eng.Step(10);
  ads.CloseVideo();
  // Over 3 s more, beyond the time the video would have ended by itself. An end or reward still
  // scheduled would show up now, and the pending count of 0 confirms that nothing is left.
  eng.Step(200);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"start", "closed"}));
  EXPECT_EQ(ads.PendingCount(), 0u);
}

TEST(LocalAdSettings, OptionTextsAndJsonSetTheOutcomeDelaysAndReadyStateOrAreRefusedWhole) {
  struct Case {
    const char* options;
    bool ok;
    engine::LocalAdSettings::Outcome outcome;
    double load, play, timeout;
    bool ready;
    // Rows that leave out the last value expect RewardFirst.
    engine::LocalAdSettings::Order order = engine::LocalAdSettings::Order::RewardFirst;
  };
  using O = engine::LocalAdSettings::Outcome;
  using Order = engine::LocalAdSettings::Order;
  // In the refused rows the expected values are the defaults: Reward, 1, 5, 30 and not ready. The
  // row "outcome=close,speed=2" shows that nothing is applied by halves: its first pair is valid,
  // yet the outcome stays Reward because the second is unknown. An empty text is accepted and
  // changes nothing, and a space after a comma is allowed.
  const Case cases[] = {
      {"", true, O::Reward, 1.0, 5.0, 30.0, false},
      {"outcome=playfail", true, O::PlayFail, 1.0, 5.0, 30.0, false},
      {"outcome=close, load=0.25,play=3,ready=1,timeout=8", true, O::Close, 0.25, 3.0, 8.0, true},
      {"outcome=silent,ready=true", true, O::Silent, 1.0, 5.0, 30.0, true},
      {"outcome=win", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"load=-1", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"play=abc", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"ready=2", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"outcome=close,speed=2", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"outcome", false, O::Reward, 1.0, 5.0, 30.0, false},
      {"order=closefirst", true, O::Reward, 1.0, 5.0, 30.0, false, Order::CloseFirst},
      {"order=rewardfirst,outcome=close", true, O::Close, 1.0, 5.0, 30.0, false, Order::RewardFirst},
      {"order=last", false, O::Reward, 1.0, 5.0, 30.0, false},
  };
  for (const auto& c : cases) {
    // Fresh settings for each row, so no row sees what an earlier one applied.
    engine::LocalAdSettings s;
    std::string error;
    EXPECT_EQ(s.ApplyOptions(c.options, error), c.ok) << c.options;
    // A message is expected exactly when the text is refused.
    EXPECT_EQ(error.empty(), c.ok) << c.options << ": " << error;
    EXPECT_EQ(s.outcome, c.outcome) << c.options;
    EXPECT_EQ(s.loadSeconds, c.load) << c.options;
    EXPECT_EQ(s.playSeconds, c.play) << c.options;
    EXPECT_EQ(s.timeoutSeconds, c.timeout) << c.options;
    EXPECT_EQ(s.ready, c.ready) << c.options;
    EXPECT_EQ(s.order, c.order) << c.options;
  }
  // One object takes all the documents below in turn, which shows that keys left out keep the
  // value they had.
  engine::LocalAdSettings s;
  std::string error;
  EXPECT_TRUE(s.ApplyJson(R"({"outcome":"loadfail","loadSeconds":2,"playSeconds":4,"ready":true,"timeoutSeconds":9})", error));
  EXPECT_EQ(s.outcome, O::LoadFail);
  EXPECT_EQ(s.loadSeconds, 2.0);
  EXPECT_TRUE(s.ready);
  EXPECT_EQ(s.order, Order::RewardFirst);
  EXPECT_TRUE(s.ApplyJson(R"({"order":"closefirst"})", error));
  EXPECT_EQ(s.order, Order::CloseFirst);
  // Three ways to be refused: a number where a name is expected, a text where a boolean is
  // expected, and a document that is no object.
  EXPECT_FALSE(s.ApplyJson(R"({"order":1})", error));
  EXPECT_FALSE(s.ApplyJson(R"({"ready":"yes"})", error));
  EXPECT_FALSE(s.ApplyJson("[1]", error));
  EXPECT_TRUE(s.ready) << "a refused document changes nothing";
}

// ---------------------------------------------------------------------------------------------
// The wrapper's flow.

// A rewarded-video view as the game's views are: it grants on the reward and on both failures,
// when the outcome answers its own request.
struct RewardProbe final : Framework::Common::ListenerOwner {
  int grants = 0;
  uint64_t request = 0;
  void Listen(EventManager* bus) {
    // Three separate outcomes can grant. A video closed early sends none of them, so it grants
    // nothing.
    bus->AddListener(Events::OnAdvertisementReward, this, &RewardProbe::OnReward);
    bus->AddListener(Events::OnAdvertisementRewardLoadFail, this, &RewardProbe::OnLoadFail);
    bus->AddListener(Events::OnAdvertisementRewardPlayFail, this, &RewardProbe::OnPlayFail);
  }
  void Grant(const AdvertisementEventArgs& a) {
    // The request is matched by owner, so the pointer given to Show must be this same object. A
    // probe hears the outcomes of other views' videos too, and this check keeps it from granting
    // for them.
    if (AdvertisementManager::Instance()->AnswersRequestOf(a, this)) ++grants;
  }
  void OnReward(const AdvertisementRewardEventArgs& a) { Grant(a); }
  void OnLoadFail(const AdvertisementRewardLoadFailEventArgs& a) { Grant(a); }
  void OnPlayFail(const AdvertisementRewardPlayFailEventArgs& a) { Grant(a); }
};

class AdvertisementFlowTest : public fwtest::AssetWorldTest {
 protected:
  AdvertisementFlowTest() {
    // The loading view is made from this template, so it has to be in the test's assets before the
    // first request.
    CopyShipped("main/ui/AdvertLodView.prefab");
    layer = engine::GameObject::Create("Load", nullptr, true);
    // The same container is returned whichever layer is asked for, so the loading view ends up
    // under it.
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    Observe();
  }
  // Records the rewarded-video events and the loading view's openings and closings, in order.
  void Observe() {
    // Sees the events as the bus delivers them, so the record holds the order of delivery and not
    // that of posting.
    Bus()->SetDeliveryObserver([this](const EventBase& e) {
      const std::string name(e.EventName());
      // Fifteen is the length of "OnAdvertisement", so "OnAdvertisementRewardPlayEnd" is recorded
      // as "RewardPlayEnd".
      if (name.rfind("OnAdvertisement", 0) == 0) events.push_back(name.substr(15));
      // Opening and closing are general dialog events, so the payload is searched for the loading
      // view's name and other dialogs stay out of the record.
      if ((name == "Lobby_ShowGo" || name == "Lobby_CloseDialog") && e.PayloadJson().find("AdvertLodView") != std::string::npos)
        events.push_back(name == "Lobby_ShowGo" ? "[open]" : "[close]");
      if (name == "OnAdvertisementRewardLoadFail") lastLoadFail = e.PayloadJson();
    });
  }
  // A new world with the loading view's template and a layer container.
  void Fresh() {
    // The world is replaced first, because everything after it is set on the new one: the
    // container function and the observer set by the constructor went with the old managers and
    // bus.
    FreshWorld();
    CopyShipped("main/ui/AdvertLodView.prefab");
    layer = engine::GameObject::Create("Load", nullptr, true);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    events.clear();
    Observe();
  }
  void Start(const std::string& options) {
    // The options are given before Init, which sets up the service with them. A settings asset
    // meant to count must likewise be written before Start is called.
    AdvertisementManager::Instance()->SetServiceOptions(options);
    AdvertisementManager::Instance()->Init("app", "key");
  }
  AdvertisementManager* Ads() { return AdvertisementManager::Instance(); }
  // Whether the loading view stands on screen (the view manager hides by scale 0).
  bool LoadingViewShown() {
    // The view is unknown until the first request opens it, so a missing entry or object counts as
    // not shown. An active object with scale 0 is hidden as well.
    const UIManagerModel* m = UIManager::Instance()->Find(std::string(AdverLoadView::Key.name));
    auto* go = m ? m->UI.get() : nullptr;
    return go && go->activeInHierarchy() && go->transform()->localScale().x > 0;
  }

  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> events;
  std::string lastLoadFail;
};

TEST_F(AdvertisementFlowTest, EveryOutcomeEndsWithItsEventsAndTheLoadingViewClosed) {
  struct Case {
    const char* options;
    std::vector<std::string> events;
    int grants;
  };
  // With a video ready, the loading view opens once. Without one it opens for the load and again
  // for the show, hence the second "[open]" after RewardLoadSuccess. Both failures grant, and so
  // does a silent service once the timeout counts as a failed load; only closing early gives 0.
  const Case cases[] = {
      {"outcome=reward,ready=1,play=0.5",
       {"[open]", "RewardPlayStart", "RewardPlayEnd", "[close]", "Reward", "RewardPlayClosed"}, 1},
      {"outcome=reward,ready=0,load=0.2,play=0.5",
       {"[open]", "RewardLoadSuccess", "[open]", "RewardPlayStart", "RewardPlayEnd", "[close]", "Reward", "RewardPlayClosed"}, 1},
      // The reward after the close still answers the request.
      {"outcome=reward,ready=1,play=0.5,order=closefirst",
       {"[open]", "RewardPlayStart", "RewardPlayEnd", "[close]", "RewardPlayClosed", "Reward"}, 1},
      {"outcome=loadfail,load=0.2", {"[open]", "[close]", "RewardLoadFail"}, 1},
      // The failure comes while the loading view is still being made: it closes itself once shown.
      {"outcome=playfail,ready=1", {"[open]", "[close]", "RewardPlayFail", "[close]"}, 1},
      {"outcome=playfail,ready=0,load=0.2", {"[open]", "RewardLoadSuccess", "[open]", "[close]", "RewardPlayFail"}, 1},
      {"outcome=close,ready=1,play=0.5", {"[open]", "RewardPlayStart", "[close]", "RewardPlayClosed"}, 0},
      {"outcome=silent,timeout=1", {"[open]", "[close]", "RewardLoadFail"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // The order matters: a new world, then the service with its options, then the probe on the new
    // bus, and only then the request.
    Fresh();
    Start(c.options);
    RewardProbe view;
    view.Listen(Bus());
    view.request = Ads()->Show(Ads()->CommonPlacementId(), &view);
    // Zero would mean that no request was made.
    ASSERT_NE(view.request, 0u);
    // At 60 frames a second this is a little over 2 s, longer than the slowest case, the timeout
    // of 1 s, needs.
    engine->Step(130);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(view.grants, c.grants);
    EXPECT_FALSE(LoadingViewShown());
    EXPECT_FALSE(Ads()->HasPendingRequest());
  }
}

TEST_F(AdvertisementFlowTest, TheSettingsAssetSetsTheServiceAndThePlacementAndTheCommandLineGoesOverIt) {
  Write("assets/config/settings.json",
        R"({"advertisementPlacementId": "p-test",
            "advertisementService": {"outcome": "playfail", "ready": true, "timeoutSeconds": 12}})");
  // Only ready and load are given here, so the checks below can tell the sources apart: the
  // outcome and the timeout come from the asset, ready = false and the load time from this text,
  // which wins over the asset's ready = true.
  Start("ready=0,load=0.5");
  // service() gives the general interface; the settings can be read only from the local service.
  auto* local = dynamic_cast<engine::LocalAdvertisingService*>(Ads()->service());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(Ads()->CommonPlacementId(), "p-test");
  EXPECT_EQ(local->settings().outcome, engine::LocalAdSettings::Outcome::PlayFail);
  EXPECT_FALSE(local->settings().ready);
  EXPECT_EQ(local->settings().loadSeconds, 0.5);
  EXPECT_EQ(Ads()->timeoutSeconds(), 12.0);

  // A broken settings object and a broken command line both leave the built-in settings, logged.
  Fresh();
  // The outcome has the wrong type here, and the command line below names an outcome that does not
  // exist, so both sources are refused in one start.
  Write("assets/config/settings.json", R"({"advertisementService": {"outcome": 3}})");
  // Created before Start, where both errors are logged.
  engine::LogCapture log;
  Start("outcome=maybe");
  local = dynamic_cast<engine::LocalAdvertisingService*>(Ads()->service());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->settings().outcome, engine::LocalAdSettings::Outcome::Reward);
  // The asset names no placement this time, so the built-in one applies.
  EXPECT_EQ(Ads()->CommonPlacementId(), AdvertisementManager::kCommonPlacementId);
  EXPECT_TRUE(log.ContainsError("advertisementService") || log.ContainsError("outcome"));
  EXPECT_TRUE(log.ContainsError("--ads"));
}

TEST_F(AdvertisementFlowTest, ALoadFailureCarriesTheServiceCodeAndATimeoutCountsAsOne) {
  Start("outcome=loadfail,load=0.1");
  Ads()->Show(Ads()->CommonPlacementId());
  // Twenty frames are about 0.33 s, well past the load delay of 0.1 s.
  engine->Step(20);
  EXPECT_NE(lastLoadFail.find(std::string("\"Code\":\"") + engine::LocalAdvertisingService::kLoadFailCode), std::string::npos)
      << lastLoadFail;
  EXPECT_NE(lastLoadFail.find("\"Message\":\"no video"), std::string::npos) << lastLoadFail;

  // A load slower than the timeout: the failure comes at the timeout, and the late load shows
  // no video that nobody waits for any more.
  Fresh();
  // The load takes 3 s but the wait ends after 1 s, so the timeout comes first and the service's
  // answer arrives later.
  Start("outcome=reward,load=3,timeout=1,play=0.5");
  Ads()->Show(Ads()->CommonPlacementId());
  // About 0.92 s: the timeout is not yet due, and only the opening has been recorded. Ten more
  // frames make 1.08 s and bring the failure.
  engine->Step(55);
  EXPECT_EQ(events, std::vector<std::string>{"[open]"});
  engine->Step(10);
  EXPECT_EQ(events, (std::vector<std::string>{"[open]", "[close]", "RewardLoadFail"}));
  EXPECT_NE(lastLoadFail.find("\"Code\":\"timeout\""), std::string::npos) << lastLoadFail;
  // Now over 4 s in all, so the late load has arrived and a video of 0.5 s would have had time to
  // play. The success is recorded, but no opening and no play start follow it.
  engine->Step(200);
  EXPECT_EQ(events, (std::vector<std::string>{"[open]", "[close]", "RewardLoadFail", "RewardLoadSuccess"}));
  EXPECT_FALSE(LoadingViewShown());
}

TEST_F(AdvertisementFlowTest, AnOutcomeGrantsOnlyTheViewWhoseRequestItAnswers) {
  // Two income views, as the offline and the double income: each asked once, each grants once.
  Start("outcome=reward,ready=1,play=0.2");
  // Both probes listen to the same bus and so hear both rewards; only the owner given to Show
  // separates them.
  RewardProbe offline, doubled;
  offline.Listen(Bus());
  doubled.Listen(Bus());
  Ads()->Show(Ads()->CommonPlacementId(), &offline);
  // Half a second, enough for the video of 0.2 s to play and send its reward.
  engine->Step(30);
  EXPECT_EQ(offline.grants, 1);
  EXPECT_EQ(doubled.grants, 0);
  Ads()->Show(Ads()->CommonPlacementId(), &doubled);
  engine->Step(30);
  EXPECT_EQ(offline.grants, 1) << "the earlier request is answered already";
  EXPECT_EQ(doubled.grants, 1);
}

// ---------------------------------------------------------------------------------------------
// A view's request.

TEST_F(AdvertisementFlowTest, ARequestListensOnlyWhileItsVideoIsPendingAndGrantsOnce) {
  // The service never answers and the timeout is far away, so the only outcomes in this test are
  // those dispatched by hand below.
  Start("outcome=silent,timeout=100");
  std::vector<std::string> recorded;
  Ads()->SetPlacementRecorder([&](const std::string& placement) { recorded.push_back(placement); });
  // The world has listeners of its own, so the checks compare with this count and not with zero.
  const size_t idle = Bus()->ListenerCount();
  RewardedVideoRequest request("b6e0c4a8d2f359");
  EXPECT_EQ(Bus()->ListenerCount(), idle) << "no video asked for, nothing heard";
  int grants = 0;
  ASSERT_TRUE(request.Show([&] { ++grants; }));
  EXPECT_EQ(request.PlacementId(), "b6e0c4a8d2f359");
  // Three listeners are added for the time the video is pending. They are taken away again once it
  // is answered or the request is destroyed.
  EXPECT_EQ(Bus()->ListenerCount(), idle + 3);
  EXPECT_EQ(recorded, std::vector<std::string>{"b6e0c4a8d2f359"}) << "the snapshot names the video's purpose";
  // Two answers to the same video in one delivery (a reward, then a failure): one grant.
  const std::string placement = Ads()->CommonPlacementId();
  // Both events carry the id of the same request and are delivered together in the step below. The
  // first one settles the request, so the second must find nothing left to grant.
  Bus()->DispatchEvent(Events::OnAdvertisementReward, std::make_shared<AdvertisementRewardEventArgs>(placement, request.requestId()));
  Bus()->DispatchEvent(Events::OnAdvertisementRewardPlayFail,
                       std::make_shared<AdvertisementRewardPlayFailEventArgs>(placement, request.requestId()));
  engine->Step(2);
  EXPECT_EQ(grants, 1);
  EXPECT_FALSE(request.pending());
  EXPECT_TRUE(request.PlacementId().empty());
  EXPECT_EQ(Bus()->ListenerCount(), idle) << "answered, nothing heard any more";

  // A request that goes while its video is pending hears nothing more; the next one grants.
  auto gone = std::make_unique<RewardedVideoRequest>("b9f5d1a7c3e046");
  int goneGrants = 0;
  ASSERT_TRUE(gone->Show([&] { ++goneGrants; }));
  // Read before the reset, since the event below has to name a request whose object no longer
  // exists.
  const uint64_t goneId = gone->requestId();
  gone.reset();
  EXPECT_EQ(Bus()->ListenerCount(), idle);
  Bus()->DispatchEvent(Events::OnAdvertisementReward, std::make_shared<AdvertisementRewardEventArgs>(placement, goneId));
  engine->Step(2);
  EXPECT_EQ(goneGrants, 0);
}

// Two views wait at once, the later request replacing the earlier: only the view whose video
// answers grants, and a view that asks again grants for its new video.
TEST_F(AdvertisementFlowTest, OnlyTheRequestAVideoAnswersGrants) {
  Start("outcome=reward,ready=1,play=0.2");
  RewardedVideoRequest offline("b2e4d9c1a08f73"), revive("b9f5d1a7c3e046");
  int offlineGrants = 0, reviveGrants = 0;
  // No frame runs between the two Show calls, so the first video gets no answer before the second
  // request takes its place.
  ASSERT_TRUE(offline.Show([&] { ++offlineGrants; }));
  ASSERT_TRUE(revive.Show([&] { ++reviveGrants; }));
  engine->Step(30);
  EXPECT_EQ(offlineGrants, 0);
  EXPECT_EQ(reviveGrants, 1);
  // A replaced request gets no failure event. It stays pending until it is asked again, as here,
  // or destroyed.
  EXPECT_TRUE(offline.pending()) << "its video was replaced before any answer";
  // Show is allowed on a request that is still pending; it then waits for the new video.
  ASSERT_TRUE(offline.Show([&] { ++offlineGrants; }));
  engine->Step(30);
  EXPECT_EQ(offlineGrants, 1);
  EXPECT_EQ(reviveGrants, 1);
}

TEST_F(AdvertisementFlowTest, TheVideoPlaceholderShowsWhilePlayingAndItsCloseButtonEndsWithoutReward) {
  // Pressing a button needs a screen size and the UI system, which the other flow tests do
  // without.
  engine::Screen::SetSize(*engine, 1280, 720);
  engine::UiSystem::Install(*engine);
  Start("outcome=reward,ready=1,play=3");
  RewardProbe view;
  view.Listen(Bus());
  Ads()->Show(Ads()->CommonPlacementId(), &view);
  engine->Step(2);
  auto* screen = AdvertisementVideoScreen::Create();
  ASSERT_TRUE(screen->showing());
  // After 2 frames about 2.97 s are left and the text says 3: the countdown rounds up.
  EXPECT_NE(screen->countdown->text().find("3 秒"), std::string::npos) << screen->countdown->text();
  // Seventy-two frames in all are 1.2 s, which leaves 1.8 s, shown as 2.
  engine->Step(70);
  EXPECT_NE(screen->countdown->text().find("2 秒"), std::string::npos) << screen->countdown->text();
  // Presses the button by its object path, so the button's own handler closes the video and not a
  // direct call to the service.
  EXPECT_TRUE(engine::ui::PressPath(std::string(AdvertisementVideoScreen::kObjectName) + "/Screen/Close"));
  engine->Step(3);
  EXPECT_FALSE(screen->showing());
  EXPECT_EQ(events.back(), "RewardPlayClosed");
  EXPECT_EQ(view.grants, 0);
  EXPECT_FALSE(LoadingViewShown()) << "closed without reward closes the loading view too";
  // Runs more than 3 s further, past the moment the video would have ended by itself, to show that
  // no late reward arrives.
  engine->Step(200);
  EXPECT_EQ(view.grants, 0);
}

TEST_F(AdvertisementFlowTest, TheLoadingViewSpinsClockwiseInFrontOfItsLayer) {
  // A service that stays silent keeps the loading view open for as long as the test needs it.
  Start("outcome=silent,timeout=100");
  // Without another child in the layer the view would be last in any case, and the sibling check
  // below would prove nothing.
  engine::GameObject::Create("Other", layer.get(), true);
  Ads()->Show(Ads()->CommonPlacementId());
  engine->Step(5);
  EXPECT_TRUE(LoadingViewShown()) << "the loading view covers the wait";
  const UIManagerModel* m = UIManager::Instance()->Find(std::string(AdverLoadView::Key.name));
  ASSERT_TRUE(m && m->UI.get());
  auto* view = m->UI->GetComponent<AdverLoadView>();
  ASSERT_NE(view, nullptr);
  // The last sibling is drawn on top of the others, so being in front means index childCount - 1.
  EXPECT_EQ(m->UI->GetSiblingIndex(), static_cast<int>(layer->childCount()) - 1);
  const float before = view->m_v3.z;
  engine->Step(2);
  // The angle falls by 3 a frame, so 2 frames make 6; a falling z turns the picture clockwise.
  EXPECT_FLOAT_EQ(view->m_v3.z, before - 6.0f);
}

}  // namespace
