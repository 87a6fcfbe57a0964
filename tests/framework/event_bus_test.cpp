// The event bus: queued delivery, listener order, owners that go, removal by identity, faults.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/World.h"
#include "engine/core/GameObject.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Manager/ViewEventArgs.h"

using namespace Framework::Manager;
using Framework::Common::ListenerOwner;

namespace {

// Records what it hears; bound by member function, so removal keys on this object and method.
struct Ear : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void OnEvent(const EventBase& e) { log->push_back(tag + ":" + e.EventName()); }
  void OnOther(const EventBase& e) { log->push_back(tag + "/other:" + e.EventName()); }
};

struct PlainEar : ListenerOwner {
  std::vector<std::string>* log = nullptr;
  void OnEvent(const EventBase& e) { log->push_back("plain:" + e.EventName()); }
};

class EventBusTest : public fwtest::WorldTest {
 protected:
  Ear* MakeEar(const std::string& objectName, const std::string& tag) {
    auto* go = engine::GameObject::Create(objectName);
    auto* ear = go->AddComponent<Ear>();
    ear->log = &log;
    ear->tag = tag;
    return ear;
  }
  std::vector<std::string> log;
};

TEST_F(EventBusTest, DispatchOnlyQueuesAndOneDrainDeliversInOrderIncludingEventsRaisedMeanwhile) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener("First", a, &Ear::OnEvent);
  bus->AddListener("Second", a, &Ear::OnEvent);
  // A listener of "First" raises "Raised" while the drain runs: it comes after "Second".
  bus->AddListener("First", EventCallback::Make(a, "raise", [bus](const EventBase&) { bus->DispatchEvent("Raised"); }));
  bus->AddListener("Raised", a, &Ear::OnEvent);

  bus->DispatchEvent("First");
  bus->DispatchEvent("Second");
  EXPECT_TRUE(log.empty()) << "dispatch must not deliver on the sender's stack";

  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:First", "a:Second", "a:Raised"}));
  EXPECT_EQ(bus->QueuedCount(), 0u);
  engine->Frame();
  EXPECT_EQ(log.size(), 3u) << "nothing is delivered twice";
}

TEST_F(EventBusTest, ListenersRunInOrderAddedAndTheSameCallbackTwiceRunsTwice) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  Ear* b = MakeEar("B", "b");
  bus->AddListener("E", b, &Ear::OnEvent);
  bus->AddListener("E", a, &Ear::OnEvent);
  bus->AddListener("E", b, &Ear::OnEvent);
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"b:E", "a:E", "b:E"}));
}

TEST_F(EventBusTest, ListenersOfOwnersThatWentAreDroppedAndTheNextOneStillHears) {
  auto* bus = Bus();
  Ear* gone = MakeEar("Gone", "gone");
  Ear* stays = MakeEar("Stays", "stays");
  auto plain = std::make_unique<PlainEar>();
  plain->log = &log;
  bus->AddListener("E", gone, &Ear::OnEvent);
  bus->AddListener("E", plain.get(), &PlainEar::OnEvent);
  bus->AddListener("E", stays, &Ear::OnEvent);

  engine::DestroyImmediate(gone->gameObject());
  plain.reset();
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"stays:E"}));
  EXPECT_EQ(bus->ListenerCount("E"), 1u);
}

TEST_F(EventBusTest, RemovingTakesTheCallersOwnListenerNotAnotherWithTheSameName) {
  auto* bus = Bus();
  // Two objects of one name and type: their listener keys read the same.
  Ear* first = MakeEar("Panel", "first");
  Ear* second = MakeEar("Panel", "second");
  bus->AddListener("E", first, &Ear::OnEvent);
  bus->AddListener("E", second, &Ear::OnEvent);
  bus->AddListener("E", second, &Ear::OnOther);
  EXPECT_EQ(bus->GetEventListener("E", 0)->Name, bus->GetEventListener("E", 1)->Name);

  EXPECT_TRUE(bus->RemoveListener("E", second, &Ear::OnEvent));
  EXPECT_FALSE(bus->RemoveListener("E", second, &Ear::OnEvent)) << "only one was registered";
  EXPECT_FALSE(bus->RemoveListener("Unknown", first, &Ear::OnEvent));
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first:E", "second/other:E"}));

  // An empty callback drops the whole list.
  EXPECT_TRUE(bus->RemoveListener("E", nullptr));
  EXPECT_FALSE(bus->CheckForEvent("E"));
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventBusTest, AThrowingListenerIsLoggedAndDeliveryGoesOnWithoutRepeats) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener("E", EventCallback::Make(a, "boom", [](const EventBase&) -> void { throw std::runtime_error("boom in E"); }));
  bus->AddListener("E", a, &Ear::OnEvent);
  bus->AddListener("F", a, &Ear::OnEvent);
  engine::LogCapture capture;
  bus->DispatchEvent("E");
  bus->DispatchEvent("F");
  engine->Frame();
  engine->Frame();
  EXPECT_TRUE(capture.ContainsError("boom in E"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "a:F"}));
}

TEST_F(EventBusTest, ARunawayDrainStopsWithAnErrorInsteadOfHangingTheFrame) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  int calls = 0;
  bus->AddListener("Loop", EventCallback::Make(a, "again", [&](const EventBase&) {
                     ++calls;
                     bus->DispatchEvent("Loop");
                   }));
  engine::LogCapture capture;
  bus->DispatchEvent("Loop");
  engine->Frame();
  EXPECT_EQ(calls, static_cast<int>(EventManager::kMaxDeliveriesPerDrain));
  EXPECT_TRUE(capture.ContainsError("event drain stopped"));
  EXPECT_EQ(bus->QueuedCount(), 0u);
  engine->Frame();
  EXPECT_EQ(calls, static_cast<int>(EventManager::kMaxDeliveriesPerDrain)) << "the runaway does not carry over";
}

TEST_F(EventBusTest, TheObserverSeesEveryDeliveredEventWithItsPayloadAsJson) {
  auto* bus = Bus();
  std::vector<std::string> seen;
  bus->SetDeliveryObserver([&](const EventBase& e) { seen.push_back(e.EventName() + "=" + e.PayloadJson()); });
  bus->DispatchEvent("None");
  bus->DispatchEvent("Int", 0);
  bus->DispatchEvent("Float", 0.5f);
  bus->DispatchEvent("Text", "水");
  bus->DispatchEvent("Args", std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "LoadDialog", false));
  bus->DispatchEvent("NullArgs", std::shared_ptr<CloseViewEventArgs>());
  engine->Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"None=null", "Int=0", "Float=0.5", "Text=\"水\"",
                                            "Args={\"IsDispose\":false,\"Layer\":4,\"UIName\":\"LoadDialog\"}",
                                            "NullArgs=null"}));
}

TEST_F(EventBusTest, PayloadsThatAreNotValidUtf8AreTracedWithReplacementCharacters) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener("Tip", a, &Ear::OnEvent);
  std::vector<std::string> seen;
  bus->SetDeliveryObserver([&](const EventBase& e) { seen.push_back(e.PayloadJson()); });
  const std::string cut = "\xE6\xB0";  // the first two bytes of 水
  bus->DispatchEvent("Tip", cut);
  bus->DispatchEvent("Tip", std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, cut, false));
  engine->Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"\"\xEF\xBF\xBD\"",
                                            "{\"IsDispose\":false,\"Layer\":4,\"UIName\":\"\xEF\xBF\xBD\"}"}));
  EXPECT_EQ(log, (std::vector<std::string>{"a:Tip", "a:Tip"}));
}

TEST_F(EventBusTest, AThrowingObserverIsLoggedAndTheBusKeepsDelivering) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener("E", a, &Ear::OnEvent);
  bus->SetDeliveryObserver([](const EventBase&) { throw std::runtime_error("trace full"); });
  engine::LogCapture capture;
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_TRUE(capture.ContainsError("trace full"));
  EXPECT_EQ(bus->QueuedCount(), 0u);
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "a:E"})) << "later drains still deliver";
}

TEST_F(EventBusTest, PayloadsReadBackByKind) {
  EventBase e("Lobby_ShowGo", std::make_shared<ShowViewEventArgs>(UIRootLayer::Root, "MainTopView", "main", ""));
  ASSERT_NE(e.EventData.As<ShowViewEventArgs>(), nullptr);
  EXPECT_EQ(e.EventData.As<ShowViewEventArgs>()->ModuleName, "main");
  EXPECT_EQ(e.EventData.As<CloseViewEventArgs>(), nullptr);
  EXPECT_EQ(e.EventData.Int(), nullptr);
  EventBase n("Loading_CSVProgress", 3);
  ASSERT_NE(n.EventData.Int(), nullptr);
  EXPECT_EQ(*n.EventData.Int(), 3);
  EXPECT_FALSE(EventBase::CreateInstance("X").EventData.HasValue());
}

TEST_F(EventBusTest, ABlankNameIsLoggedAndStillDelivered) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  EXPECT_FALSE(bus->AddListener("", a, &Ear::OnEvent)) << "an empty name registers nothing";
  bus->AddListener(" ", a, &Ear::OnEvent);
  engine::LogCapture capture;
  bus->DispatchEvent(" ");
  EXPECT_TRUE(capture.ContainsError("eventEventName"));
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a: "}));
}

TEST_F(EventBusTest, ChangingListenersDuringDeliveryIsSafe) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  Ear* b = MakeEar("B", "b");
  // The first listener drops the whole list and adds to another name; the walk finishes its
  // own copy and nothing dangles.
  bus->AddListener("E", EventCallback::Make(a, "drop", [&](const EventBase&) {
                     bus->RemoveAllListener("E");
                     bus->AddListener("F", b, &Ear::OnEvent);
                     bus->DispatchEvent("F");
                   }));
  bus->AddListener("E", a, &Ear::OnEvent);
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "b:F"}));
  bus->DispatchEvent("E");
  engine->Frame();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventBusTest, CutTargetNameAndListenerKey) {
  EXPECT_EQ(EventManager::cutTargetName("UIRoot (UIRoot)"), "UIRoot ");
  EXPECT_EQ(EventManager::cutTargetName("Framework::Manager::TipsManager"), "Framework::Manager::TipsManager");
  Ear* a = MakeEar("UIRoot", "a");
  EXPECT_EQ(EventManager::ListenerKey("Loading_CSVComplete", EventCallback::Make(a, "OnLoadingCSVComplete", [](const EventBase&) {})),
            "Loading_CSVComplete_UIRoot _OnLoadingCSVComplete");
  EXPECT_EQ(Bus()->GetEventListener("Nope", 0), nullptr);
}

TEST_F(EventBusTest, MonoEventDispenserDeliversAtOnceAndKeepsOneEntryPerCallback) {
  auto* go = engine::GameObject::Create("Actor");
  auto* dispenser = go->AddComponent<MonoEventDispenser>();
  Ear* a = MakeEar("A", "a");
  auto cb = EventCallback::Bind(a, &Ear::OnEvent);
  EXPECT_FALSE(dispenser->HasEvent("Unknown", cb));
  EXPECT_TRUE(dispenser->GetEventList("Unknown").empty());
  dispenser->AddListener("Hit", cb);
  dispenser->AddListener("Hit", cb);
  dispenser->AddListener("Hit", EventCallback::Make(a, "boom", [](const EventBase&) -> void { throw std::runtime_error("bad hit"); }));
  dispenser->AddListener("Hit", EventCallback::Bind(a, &Ear::OnOther));
  engine::LogCapture capture;
  dispenser->DispatchEventByData("Hit", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Hit", "a/other:Hit"})) << "synchronous, on the caller's stack";
  EXPECT_TRUE(capture.ContainsError("bad hit"));
  dispenser->RemoveListener("Hit", cb);
  EXPECT_FALSE(dispenser->HasEvent("Hit", cb));
}

}  // namespace
