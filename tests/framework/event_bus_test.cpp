// The event bus: queued delivery, listener order, owners that go, removal by identity, faults,
// typed keys checked by the compiler and names dispatched at run time checked at delivery.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/World.h"
#include "engine/core/GameObject.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Manager/ViewEventArgs.h"

using namespace Framework::Manager;
using Framework::Common::ListenerOwner;

namespace {

// Exercises two ways of sending events: a bus that queues on dispatch and delivers during a frame,
// and a dispenser component that calls its listeners before dispatch returns. Ear components
// append to one log held by the fixture, so the order of its entries is the order of the calls.
// The static assertions settle which combinations of key, payload and method compile. Most bus
// tests then register, dispatch, run engine->Frame() and compare the log; without the frame a
// queued event stays undelivered. Payload mismatches under a name given as text show up at
// delivery, as logged errors.
constexpr EventKey<void> First{"First"};
constexpr EventKey<void> Second{"Second"};
constexpr EventKey<void> Raised{"Raised"};
constexpr EventKey<void> E{"E"};
constexpr EventKey<void> F{"F"};
constexpr EventKey<void> Loop{"Loop"};
// No listener is registered under this key, so removal and lookup with it have to answer that
// nothing was found.
constexpr EventKey<void> Unknown{"Unknown"};
constexpr EventKey<int> IntKey{"Int"};
constexpr EventKey<float> FloatKey{"Float"};
constexpr EventKey<std::string> TextKey{"Text"};
constexpr EventKey<CloseViewEventArgs> ArgsKey{"Args"};

// A payload with a subclass, to show that a key's listeners receive subclasses as the key's type.
struct Hit : BaseEventArgs {
  explicit Hit(int d) : damage(d) {}
  int damage;
  // The delivery observer prints this. CriticalHit inherits it, so a critical hit of 7 is traced
  // as {"damage":7}, with no sign of the subclass.
  nlohmann::ordered_json ToJson() const override { return {{"damage", damage}}; }
};
struct CriticalHit : Hit {
  using Hit::Hit;
};
constexpr EventKey<Hit> HitKey{"Hit"};
// Has the name of HitKey but carries nothing, for dispenser tests that look at calls rather than
// payloads.
constexpr EventKey<void> HitNotice{"Hit"};

// Records what it hears; bound by member function, so removal keys on this object and method.
// On<K> and Other<K> log "tag:name" and "tag/other:name" for the void key K.
struct Ear : engine::Component {
  // Not owned, and null until MakeEar sets it; the methods below write through it unchecked.
  std::vector<std::string>* log = nullptr;
  std::string tag;
  // The key is a reference template parameter, so K must have static storage. The keys at
  // namespace scope qualify; a constexpr key local to a function does not.
  template <const EventKey<void>& K>
  void On() {
    log->push_back(tag + ":" + std::string(K.Name()));
  }
  // A second method for the same owner and event, so that removal by method can be told from
  // removal by owner.
  template <const EventKey<void>& K>
  void Other() {
    log->push_back(tag + "/other:" + std::string(K.Name()));
  }
  // Takes the whole event, which fits a registration by name but not one through a typed key.
  void OnAny(const EventBase& e) { log->push_back(tag + ":" + std::string(e.EventName())); }
  void OnShow(const ShowViewEventArgs& a) { log->push_back(tag + ":show " + a.UIName); }
  void OnClose(const CloseViewEventArgs& a) { log->push_back(tag + ":close " + a.UIName); }
  void OnInt(int v) { log->push_back(tag + ":int " + std::to_string(v)); }
  void OnIntRef(const int& v) { log->push_back(tag + ":int " + std::to_string(v)); }
  // std::to_string writes six decimals, so 0.25 is logged as 0.250000.
  void OnFloat(const float& v) { log->push_back(tag + ":float " + std::to_string(v)); }
  void OnText(const std::string& v) { log->push_back(tag + ":text " + v); }
  void OnHit(const Hit& h) { log->push_back(tag + ":hit " + std::to_string(h.damage)); }
  void OnNothing() { log->push_back(tag + ":nothing"); }
};

// An owner that is no component and sits on no game object. It ends when it is deleted, and the
// bus has to notice that as well.
struct PlainEar : ListenerOwner {
  std::vector<std::string>* log = nullptr;
  void OnEvent() { log->push_back("plain:E"); }
};

// What the compiler lets through. A listener or a dispatch of the wrong payload type is not a
// run-time error but a program that does not build.
template <class Key, class Owner, class Method>
concept CanListen = requires(EventManager& bus, const Key& key, Owner* owner, Method method) {
  // A call that does not fit makes the concept false instead of stopping the build, so refusals
  // can be asserted too. That works as long as AddListener refuses in its signature; an error
  // inside its body would not turn the concept false.
  bus.AddListener(key, owner, method);
};
template <class Key, class... Payload>
concept CanDispatch = requires(EventManager& bus, const Key& key, Payload&&... payload) {
  // A payload named as a plain type is forwarded as an rvalue, like a temporary:
  // CanDispatch<IntKeyT, float> asks about an expression of type float.
  bus.DispatchEvent(key, std::forward<Payload>(payload)...);
};
template <class Key, class... Payload>
concept CanDispatchLocally = requires(MonoEventDispenser& d, const Key& key, Payload&&... payload) {
  d.DispatchEventByData(key, std::forward<Payload>(payload)...);
};
template <class Key, class Owner, class Method>
concept CanListenLocally = requires(MonoEventDispenser& d, const Key& key, Owner* owner, Method method) {
  d.AddListener(key, owner, method);
};
using ShowKey = EventKey<ShowViewEventArgs>;
using CloseKey = EventKey<CloseViewEventArgs>;
using VoidKey = EventKey<void>;
using IntKeyT = EventKey<int>;
using FloatKeyT = EventKey<float>;
using TextKeyT = EventKey<std::string>;

// Listening: the method takes the key's payload as const P& (a number also by value), nothing
// for a void key; a method of another payload type, or one taking the whole event, does not fit.
static_assert(CanListen<ShowKey, Ear, decltype(&Ear::OnShow)>);
static_assert(!CanListen<ShowKey, Ear, decltype(&Ear::OnClose)>);
static_assert(!CanListen<ShowKey, Ear, decltype(&Ear::OnAny)>);
static_assert(!CanListen<ShowKey, Ear, decltype(&Ear::OnNothing)>);
static_assert(CanListen<VoidKey, Ear, decltype(&Ear::OnNothing)>);
static_assert(!CanListen<VoidKey, Ear, decltype(&Ear::OnShow)>);
static_assert(CanListen<IntKeyT, Ear, decltype(&Ear::OnInt)>);
static_assert(CanListen<IntKeyT, Ear, decltype(&Ear::OnIntRef)>);
static_assert(!CanListen<IntKeyT, Ear, decltype(&Ear::OnFloat)>);
static_assert(!CanListen<FloatKeyT, Ear, decltype(&Ear::OnInt)>);
static_assert(CanListen<TextKeyT, Ear, decltype(&Ear::OnText)>);
static_assert(!CanListen<TextKeyT, Ear, decltype(&Ear::OnInt)>);
static_assert(!CanListen<ShowKey, PlainEar, decltype(&Ear::OnShow)>, "the method must be the owner's");
// The framework's own keys are checked with the same concept, so changing the payload type of one
// of them shows up here at build time.
static_assert(CanListen<decltype(Framework::Events::Lobby_ShowGo), Ear, decltype(&Ear::OnShow)>);
static_assert(!CanListen<decltype(Framework::Events::Lobby_CloseDialog), Ear, decltype(&Ear::OnShow)>);
static_assert(CanListenLocally<ShowKey, Ear, decltype(&Ear::OnShow)>);
static_assert(!CanListenLocally<CloseKey, Ear, decltype(&Ear::OnShow)>);

// Dispatching: nothing for a void key, else one payload of the key's type; numbers exactly.
static_assert(CanDispatch<ShowKey, std::shared_ptr<ShowViewEventArgs>>);
// An object may be given by value as well as through a shared_ptr.
static_assert(CanDispatch<ShowKey, ShowViewEventArgs>);
static_assert(!CanDispatch<ShowKey, std::shared_ptr<CloseViewEventArgs>>);
static_assert(!CanDispatch<ShowKey, CloseViewEventArgs>);
static_assert(!CanDispatch<ShowKey>);
// A null is refused under a key. By name it goes through, as an event that carries nothing.
static_assert(!CanDispatch<ShowKey, std::nullptr_t>);
static_assert(!CanDispatch<ShowKey, std::string>);
static_assert(CanDispatch<EventKey<Hit>, CriticalHit>);
static_assert(CanDispatch<EventKey<Hit>, std::shared_ptr<CriticalHit>>);
// Conversion goes from subclass to base only: a listener for CriticalHit could not rely on a plain
// Hit.
static_assert(!CanDispatch<EventKey<CriticalHit>, Hit>);
static_assert(CanDispatch<VoidKey>);
static_assert(!CanDispatch<VoidKey, int>);
static_assert(CanDispatch<IntKeyT, int>);
// C++ would convert silently here and cut 0.5 to 0, so numbers have to match in type, even where
// the value would fit.
static_assert(!CanDispatch<IntKeyT, float>);
static_assert(!CanDispatch<IntKeyT, long>);
static_assert(!CanDispatch<IntKeyT>);
static_assert(CanDispatch<FloatKeyT, float>);
// A literal 0.5 is a double; senders have to write 0.5f.
static_assert(!CanDispatch<FloatKeyT, double>);
static_assert(!CanDispatch<FloatKeyT, int>);
static_assert(CanDispatch<TextKeyT, const char*>);
static_assert(CanDispatch<TextKeyT, std::string>);
static_assert(!CanDispatch<TextKeyT, int>);
// nullptr converts to const char*, and building a std::string from a null pointer is undefined
// behaviour, so it needs a refusal of its own although const char* is accepted.
static_assert(!CanDispatch<TextKeyT, std::nullptr_t>);
// This key and the one in the next assertion share a name but differ in payload type, so the type
// of the key decides, not its name.
static_assert(!CanDispatch<decltype(Framework::Events::Loading_CSVProgress), int>);
static_assert(CanDispatch<decltype(Framework::Events::Loading_CSVProgressStart), int>);
static_assert(CanDispatchLocally<ShowKey, ShowViewEventArgs>);
static_assert(!CanDispatchLocally<ShowKey, CloseViewEventArgs>);
static_assert(!CanDispatchLocally<VoidKey, int>);

class EventBusTest : public fwtest::WorldTest {
 protected:
  // Puts the ear on a new game object, so destroying that object ends this listener alone. Calls
  // with the same objectName give separate objects. The log and the tag have to be set before the
  // first delivery.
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
  bus->AddListener(First, a, &Ear::On<First>);
  bus->AddListener(Second, a, &Ear::On<Second>);
  // A listener of "First" raises "Raised" while the drain runs: it comes after "Second".
  bus->AddListener(First, a, "raise", [bus] { bus->DispatchEvent(Raised); });
  bus->AddListener(Raised, a, &Ear::On<Raised>);

  bus->DispatchEvent(First);
  bus->DispatchEvent(Second);
  EXPECT_TRUE(log.empty()) << "dispatch must not deliver on the sender's stack";

  // The drain runs until the queue is empty, so the event raised inside it needs no second frame.
  // The next Frame call then has nothing left to deliver.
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
  bus->AddListener(E, b, &Ear::On<E>);
  bus->AddListener(E, a, &Ear::On<E>);
  // The bus keeps this as a third entry instead of folding it into the first, unlike the
  // dispenser, which keeps one entry per callback.
  bus->AddListener(E, b, &Ear::On<E>);
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"b:E", "a:E", "b:E"}));
}

TEST_F(EventBusTest, ListenersOfOwnersThatWentAreDroppedAndTheNextOneStillHears) {
  auto* bus = Bus();
  Ear* gone = MakeEar("Gone", "gone");
  Ear* stays = MakeEar("Stays", "stays");
  auto plain = std::make_unique<PlainEar>();
  plain->log = &log;
  bus->AddListener(E, gone, &Ear::On<E>);
  bus->AddListener(E, plain.get(), &PlainEar::OnEvent);
  bus->AddListener(E, stays, &Ear::On<E>);

  // Nobody calls RemoveListener for these two owners. One ends as a destroyed component, the other
  // as a deleted plain object, and calling either afterwards would use freed memory.
  engine::DestroyImmediate(gone->gameObject());
  plain.reset();
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"stays:E"}));
  // Of three registrations one is counted: the entries of ended owners are gone from the count as
  // well as from delivery.
  EXPECT_EQ(bus->ListenerCount(E), 1u);
}

TEST_F(EventBusTest, RemovingTakesTheCallersOwnListenerNotAnotherWithTheSameName) {
  auto* bus = Bus();
  // Two objects of one name and type: their listener keys read the same.
  Ear* first = MakeEar("Panel", "first");
  Ear* second = MakeEar("Panel", "second");
  bus->AddListener(E, first, &Ear::On<E>);
  bus->AddListener(E, second, &Ear::On<E>);
  bus->AddListener(E, second, &Ear::Other<E>);
  // With equal names, a removal that compared names would take entry 0, the one that belongs to
  // the first ear.
  EXPECT_EQ(bus->GetEventListener(E, 0)->Name, bus->GetEventListener(E, 1)->Name);

  // Owner and method both have to match: the first ear's On and the second ear's Other stay
  // registered.
  EXPECT_TRUE(bus->RemoveListener(E, second, &Ear::On<E>));
  EXPECT_FALSE(bus->RemoveListener(E, second, &Ear::On<E>)) << "only one was registered";
  EXPECT_FALSE(bus->RemoveListener(Unknown, first, &Ear::On<E>));
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first:E", "second/other:E"}));

  // An empty callback drops the whole list.
  EXPECT_TRUE(bus->RemoveListener(E, nullptr));
  EXPECT_FALSE(bus->CheckForEvent(E));
  bus->DispatchEvent(E);
  engine->Frame();
  // The two entries are those of the earlier delivery; the last dispatch found no listener and
  // added none.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventBusTest, AThrowingListenerIsLoggedAndDeliveryGoesOnWithoutRepeats) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  // Registered ahead of the ear, so the exception comes before a listener of the same event and
  // before the next event in the queue.
  bus->AddListener(E, a, "boom", []() -> void { throw std::runtime_error("boom in E"); });
  bus->AddListener(E, a, &Ear::On<E>);
  bus->AddListener(F, a, &Ear::On<F>);
  engine::LogCapture capture;
  bus->DispatchEvent(E);
  bus->DispatchEvent(F);
  engine->Frame();
  // A second frame would deliver E again if the exception had left it in the queue.
  engine->Frame();
  EXPECT_TRUE(capture.ContainsError("boom in E"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "a:F"}));
}

TEST_F(EventBusTest, ARunawayDrainStopsWithAnErrorInsteadOfHangingTheFrame) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  int calls = 0;
  // Every call queues exactly one more event, so the queue never runs dry by itself and the number
  // of calls equals the number of deliveries.
  bus->AddListener(Loop, a, "again", [&] {
    ++calls;
    bus->DispatchEvent(Loop);
  });
  engine::LogCapture capture;
  bus->DispatchEvent(Loop);
  engine->Frame();
  EXPECT_EQ(calls, static_cast<int>(EventManager::kMaxDeliveriesPerDrain));
  EXPECT_TRUE(capture.ContainsError("event drain stopped"));
  // The event still waiting when the limit is hit is discarded. Left in the queue, it would start
  // the loop again in the next frame.
  EXPECT_EQ(bus->QueuedCount(), 0u);
  engine->Frame();
  EXPECT_EQ(calls, static_cast<int>(EventManager::kMaxDeliveriesPerDrain)) << "the runaway does not carry over";
}

// The trace reads the same whether an event was dispatched through a key or by name.
TEST_F(EventBusTest, TheObserverSeesEveryDeliveredEventWithItsPayloadAsJson) {
  auto* bus = Bus();
  std::vector<std::string> seen;
  bus->SetDeliveryObserver([&](const EventBase& e) { seen.push_back(std::string(e.EventName()) + "=" + e.PayloadJson()); });
  constexpr EventKey<void> None{"None"};
  bus->DispatchEvent(None);
  // Zero has to be traced as 0 and not as null, which stands for an event without a payload.
  bus->DispatchEvent(IntKey, 0);
  bus->DispatchEvent(FloatKey, 0.5f);
  bus->DispatchEvent(TextKey, "水");
  bus->DispatchEvent(ArgsKey, std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "LoadDialog", false));
  // The same arguments by value instead of through a shared_ptr; both leave the same trace.
  bus->DispatchEvent(ArgsKey, CloseViewEventArgs(UIRootLayer::Load, "LoadDialog", false));
  bus->DispatchEvent(HitKey, CriticalHit(7));
  bus->DispatchEvent("None");
  bus->DispatchEvent("Int", 0);
  bus->DispatchEvent("Float", 0.5f);
  bus->DispatchEvent("Text", "水");
  bus->DispatchEvent("Args", std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "LoadDialog", false));
  // A pointer that holds no object is traced as null, like an event without a payload.
  bus->DispatchEvent("NullArgs", std::shared_ptr<CloseViewEventArgs>());
  engine->Frame();
  // The layer is written as its number, 4 for UIRootLayer::Load, so renumbering that enum changes
  // the trace.
  const std::string args = "Args={\"IsDispose\":false,\"Layer\":4,\"UIName\":\"LoadDialog\"}";
  EXPECT_EQ(seen, (std::vector<std::string>{"None=null", "Int=0", "Float=0.5", "Text=\"水\"", args, args,
                                            "Hit={\"damage\":7}", "None=null", "Int=0", "Float=0.5", "Text=\"水\"", args,
                                            "NullArgs=null"}));
}

TEST_F(EventBusTest, PayloadsThatAreNotValidUtf8AreTracedWithReplacementCharacters) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener(TextKey, a, &Ear::OnText);
  bus->AddListener(ArgsKey, a, &Ear::OnClose);
  std::vector<std::string> seen;
  bus->SetDeliveryObserver([&](const EventBase& e) { seen.push_back(e.PayloadJson()); });
  // The third byte is missing, so the text ends inside a character and is not valid UTF-8.
  const std::string cut = "\xE6\xB0";  // the first two bytes of 水
  bus->DispatchEvent(TextKey, cut);
  bus->DispatchEvent(ArgsKey, std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, cut, false));
  engine->Frame();
  // EF BF BD is the replacement character U+FFFD. The two leftover bytes become one of them, not
  // two, and the text inside an arguments object is treated the same way.
  EXPECT_EQ(seen, (std::vector<std::string>{"\"\xEF\xBF\xBD\"",
                                            "{\"IsDispose\":false,\"Layer\":4,\"UIName\":\"\xEF\xBF\xBD\"}"}));
  // Replacement happens in the trace alone: listeners receive the original two bytes.
  EXPECT_EQ(log, (std::vector<std::string>{"a:text " + cut, "a:close " + cut}));
}

TEST_F(EventBusTest, AThrowingObserverIsLoggedAndTheBusKeepsDelivering) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener(E, a, &Ear::On<E>);
  // Throws at each delivery, in both frames; the listener is still expected to hear E twice.
  bus->SetDeliveryObserver([](const EventBase&) { throw std::runtime_error("trace full"); });
  engine::LogCapture capture;
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_TRUE(capture.ContainsError("trace full"));
  // The event whose observer threw counts as handled and is not kept for another try.
  EXPECT_EQ(bus->QueuedCount(), 0u);
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "a:E"})) << "later drains still deliver";
}

TEST_F(EventBusTest, PayloadsReadBackByKind) {
  // The event is built directly, without the bus, to look at how a payload is stored and read.
  EventBase e(Framework::Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(UIRootLayer::Root, "MainTopView", "main", ""));
  EXPECT_EQ(e.EventName(), "Lobby_ShowGo");
  ASSERT_NE(e.EventData.As<ShowViewEventArgs>(), nullptr);
  EXPECT_EQ(e.EventData.As<ShowViewEventArgs>()->ModuleName, "main");
  // Asking for another type gives null and does not throw, so readers have to test the pointer
  // before they use it.
  EXPECT_EQ(e.EventData.As<CloseViewEventArgs>(), nullptr);
  EXPECT_EQ(e.EventData.Int(), nullptr);
  EXPECT_EQ(e.EventData.TypeName(), "Framework::Manager::ShowViewEventArgs");
  EventBase n("Loading_CSVProgress", 3);
  ASSERT_NE(n.EventData.Int(), nullptr);
  EXPECT_EQ(*n.EventData.Int(), 3);
  // Reading does not convert: the stored 3 is an int, and asking for float gives null.
  EXPECT_EQ(n.EventData.As<float>(), nullptr);
  EXPECT_EQ(n.EventData.TypeName(), "int");
  EXPECT_FALSE(EventBase::CreateInstance("X").EventData.HasValue());
  EXPECT_EQ(EventBase::CreateInstance("X").EventData.TypeName(), "none");
  // A subclass sent through a key of its base reads back as the base, not as itself.
  EventBase hit(HitKey, CriticalHit(3));
  ASSERT_NE(hit.EventData.As<Hit>(), nullptr);
  EXPECT_EQ(hit.EventData.As<Hit>()->damage, 3);
  // As goes by the type the payload was stored under, here that of the key, and not by the
  // object's run-time type.
  EXPECT_EQ(hit.EventData.As<CriticalHit>(), nullptr);
}

TEST_F(EventBusTest, ABlankNameIsLoggedAndStillDelivered) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  EXPECT_FALSE(bus->AddListener("", a, &Ear::OnAny)) << "an empty name registers nothing";
  bus->AddListener(" ", a, &Ear::OnAny);
  // Capturing starts after the registrations, so the error checked below comes from the dispatch.
  // It is logged when the event is queued, before the frame delivers it.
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
  bus->AddListener(E, a, "drop", [&] {
    // Dropping the whole list does not silence the second listener, which still logs a:E.
    // RemoveListener acts differently: a later listener it removes is skipped in the same
    // delivery.
    bus->RemoveAllListener(E);
    bus->AddListener(F, b, &Ear::On<F>);
    bus->DispatchEvent(F);
  });
  bus->AddListener(E, a, &Ear::On<E>);
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:E", "b:F"}));
  // E has no listeners now, so nothing is logged, and F is not raised again because the callback
  // that raised it is gone.
  bus->DispatchEvent(E);
  engine->Frame();
  EXPECT_EQ(log.size(), 2u);
}

// A listener that removes itself, or one before it, while the event is delivered does not make
// the listeners after it miss the event; one it removes further on does not hear it.
TEST_F(EventBusTest, ListenersRemovedDuringDeliveryLeaveTheRestHearingOnce) {
  struct Case {
    const char* name;
    int removes;  // index of the listener the second one removes (0, 1 itself, 2, 3)
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"itself", 1, {"a:E", "b:E", "c:E", "d:E"}},
      {"the one before it", 0, {"a:E", "b:E", "c:E", "d:E"}},
      {"the next one", 2, {"a:E", "b:E", "d:E"}},
      {"the last one", 3, {"a:E", "b:E", "c:E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* bus = Bus();
    // The cases share one bus, and each leaves three listeners of E behind. Without this call they
    // would hear the next case's event too.
    bus->RemoveAllListener(E);
    log.clear();
    Ear* ears[4] = {MakeEar("A", "a"), MakeEar("B", "b"), MakeEar("C", "c"), MakeEar("D", "d")};
    bus->AddListener(E, ears[0], &Ear::On<E>);
    // ears and c are captured by copy because the callback stays registered after this pass of the
    // loop has ended.
    bus->AddListener(E, ears[1], "hear and remove", [&, ears, c] {
      // Logged before the removal, so b:E is expected even when the listener removes itself.
      log.push_back("b:E");
      if (c.removes == 1)
        bus->RemoveListener(E, EventCallback::Make(ears[1], "hear and remove", [](const EventBase&) {}));
      else
        bus->RemoveListener(E, ears[c.removes], &Ear::On<E>);
    });
    bus->AddListener(E, ears[2], &Ear::On<E>);
    bus->AddListener(E, ears[3], &Ear::On<E>);
    bus->DispatchEvent(E);
    engine->Frame();
    EXPECT_EQ(log, c.heard);
    // Four were added and one removed, in whichever case.
    EXPECT_EQ(bus->ListenerCount(E), 3u);
  }
}

TEST_F(EventBusTest, CutTargetNameAndListenerKey) {
  // The text is cut at the opening parenthesis and the space before it stays. A name without a
  // parenthesis comes back whole.
  EXPECT_EQ(EventManager::cutTargetName("UIRoot (UIRoot)"), "UIRoot ");
  EXPECT_EQ(EventManager::cutTargetName("Framework::Manager::TipsManager"), "Framework::Manager::TipsManager");
  Ear* a = MakeEar("UIRoot", "a");
  // The key joins event, owner and method with underscores. The space after UIRoot is the one left
  // by the cut, so text that compares such keys has to keep it.
  EXPECT_EQ(EventManager::ListenerKey(Framework::Events::Loading_CSVComplete.Name(),
                                      EventCallback::Make(a, "OnLoadingCSVComplete", [](const EventBase&) {})),
            "Loading_CSVComplete_UIRoot _OnLoadingCSVComplete");
  EXPECT_EQ(Bus()->GetEventListener("Nope", 0), nullptr);
}

// Keyed listeners get the payload itself: numbers, texts, the very object dispatched, a subclass
// as the key's type.
TEST_F(EventBusTest, KeyedListenersReceiveTheirPayloads) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  bus->AddListener(IntKey, a, &Ear::OnInt);
  bus->AddListener(FloatKey, a, &Ear::OnFloat);
  bus->AddListener(TextKey, a, &Ear::OnText);
  bus->AddListener(HitKey, a, &Ear::OnHit);
  const ShowViewEventArgs* received = nullptr;
  // The address is kept beyond the callback. It stays valid because sent still shares the object
  // when the two are compared.
  bus->AddListener(Framework::Events::Lobby_ShowGo, a, "keep", [&](const ShowViewEventArgs& s) { received = &s; });
  auto sent = std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, "Probe", "main", "");
  bus->DispatchEvent(IntKey, -4);
  bus->DispatchEvent(FloatKey, 0.25f);
  bus->DispatchEvent(TextKey, std::string("水"));
  bus->DispatchEvent(HitKey, std::make_shared<CriticalHit>(12));
  bus->DispatchEvent(Framework::Events::Lobby_ShowGo, sent);
  engine->Frame();
  // The Lobby_ShowGo event leaves no entry here, since its callback stores the pointer and logs
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a:int -4", "a:float 0.250000", "a:text 水", "a:hit 12"}));
  EXPECT_EQ(received, sent.get()) << "no copy is made on the way";
}

// A name built at run time meets keyed listeners at delivery: a payload of another type is an
// error naming the event and both types, and that listener does not run; the others do.
TEST_F(EventBusTest, ANameDispatchedAtRunTimeWithAnotherPayloadTypeIsLoggedAndNotDelivered) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  constexpr auto& Show = Framework::Events::Lobby_ShowGo;
  bus->AddListener(Show, a, &Ear::OnShow);
  // The two parts join to the name of the Show key, so this listener lands in the same list,
  // behind the keyed one.
  bus->AddListener(std::string("Lobby_") + "ShowGo", a, &Ear::OnAny);  // by name: hears every payload
  bus->AddListener(FloatKey, a, &Ear::OnFloat);
  bus->AddListener(E, a, &Ear::OnNothing);
  struct Case {
    std::string name;
    // Holds what an event carries whatever its kind: an object, a text, a number or, as {},
    // nothing.
    EventPayload payload;
    std::string error;  // empty: delivered to the keyed listener
  } cases[] = {
      {"Lobby_ShowGo", std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, "Good", "main", ""), ""},
      {"Lobby_ShowGo", "Probe", "event \"Lobby_ShowGo\" carries text but its listener A takes Framework::Manager::ShowViewEventArgs"},
      {"Lobby_ShowGo", {}, "event \"Lobby_ShowGo\" carries none but its listener A takes Framework::Manager::ShowViewEventArgs"},
      {"Lobby_ShowGo", std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "Probe", true),
       "event \"Lobby_ShowGo\" carries Framework::Manager::CloseViewEventArgs but its listener A takes "
       "Framework::Manager::ShowViewEventArgs"},
      {"Float", 0.5f, ""},
      {"Float", 1, "event \"Float\" carries int but its listener A takes float"},
      {"E", {}, ""},
      {"E", 2, "event \"E\" carries int but its listener A takes none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.payload.TypeName());
    log.clear();
    // A new capture for each case, so an error from an earlier case cannot satisfy a later check.
    engine::LogCapture capture;
    bus->DispatchEvent(c.name, c.payload);
    engine->Frame();
    if (c.error.empty()) {
      EXPECT_TRUE(capture.lines().empty());
      // Lobby_ShowGo has a keyed listener and one by name, so a fitting payload is logged twice;
      // Float and E have one listener each.
      EXPECT_EQ(log.size(), c.name == "Lobby_ShowGo" ? 2u : 1u);
    } else {
      EXPECT_TRUE(capture.ContainsError(c.error));
      EXPECT_EQ(log, (c.name == "Lobby_ShowGo" ? std::vector<std::string>{"a:Lobby_ShowGo"} : std::vector<std::string>{}))
          << "only the listener by name hears it";
    }
  }
  EXPECT_EQ(bus->ListenerCount(Show), 2u) << "a mismatch does not unregister the listener";
}

// One event that carries two kinds (a boxed 0, then float progress): two keys of one name, each
// listener hears its own kind and the other is reported.
TEST_F(EventBusTest, TwoKeysOfOneNameEachReachTheirOwnListeners) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  constexpr auto& Progress = Framework::Events::Loading_CSVProgress;
  constexpr auto& Start = Framework::Events::Loading_CSVProgressStart;
  EXPECT_EQ(Progress.Name(), Start.Name());
  bus->AddListener(Progress, a, &Ear::OnFloat);
  std::vector<std::string> seen;
  bus->SetDeliveryObserver([&](const EventBase& e) { seen.push_back(std::string(e.EventName()) + " " + e.PayloadJson()); });
  engine::LogCapture capture;
  // Both dispatches reach the listener list under one name. The int 0 does not fit the float
  // listener and is reported; 0.5 does and is logged.
  bus->DispatchEvent(Start, 0);
  bus->DispatchEvent(Progress, 0.5f);
  engine->Frame();
  // The observer sees the int event although no listener accepted it.
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading_CSVProgress 0", "Loading_CSVProgress 0.5"}));
  EXPECT_EQ(log, (std::vector<std::string>{"a:float 0.500000"}));
  EXPECT_TRUE(capture.ContainsError("event \"Loading_CSVProgress\" carries int but its listener A takes float"));
}

TEST_F(EventBusTest, AListenerByNameHearsKeyedDispatchesWithTheirPayloads) {
  auto* bus = Bus();
  Ear* a = MakeEar("A", "a");
  std::vector<std::string> heard;
  bus->AddListener("Lobby_CloseDialog", EventCallback::Make(a, "any", [&](const EventBase& e) {
                     // A listener by name gets whatever was sent, so it checks the type itself;
                     // the "?" would show a payload of another kind.
                     const auto* close = e.EventData.As<CloseViewEventArgs>();
                     heard.push_back(close ? close->UIName : "?");
                   }));
  bus->DispatchEvent(Framework::Events::Lobby_CloseDialog, CloseViewEventArgs(UIRootLayer::Load, "LoadDialog", false));
  engine->Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"LoadDialog"}));
}

TEST_F(EventBusTest, MonoEventDispenserDeliversAtOnceAndKeepsOneEntryPerCallback) {
  auto* go = engine::GameObject::Create("Actor");
  auto* dispenser = go->AddComponent<MonoEventDispenser>();
  Ear* a = MakeEar("A", "a");
  // Asking about an unknown event answers false or an empty list; it is no error.
  EXPECT_FALSE(dispenser->HasEvent(Unknown, a, &Ear::On<Unknown>));
  EXPECT_TRUE(dispenser->GetEventList("Unknown").empty());
  dispenser->AddListener(HitNotice, a, &Ear::On<HitNotice>);
  dispenser->AddListener(HitNotice, a, &Ear::On<HitNotice>);
  // The text "Hit" and the key HitNotice lead to the same list. This entry sits between two
  // others, so a:Hit is logged before the exception and a/other:Hit after it.
  dispenser->AddListener("Hit", EventCallback::Make(HitNotice, a, "boom", []() -> void { throw std::runtime_error("bad hit"); }));
  dispenser->AddListener(HitNotice, a, &Ear::Other<HitNotice>);
  engine::LogCapture capture;
  // No frame is run before the log is checked.
  dispenser->DispatchEventByData(HitNotice);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Hit", "a/other:Hit"})) << "synchronous, on the caller's stack";
  EXPECT_TRUE(capture.ContainsError("bad hit"));
  // One removal is enough although the callback was added twice, because the second add left no
  // entry.
  dispenser->RemoveListener(HitNotice, a, &Ear::On<HitNotice>);
  EXPECT_FALSE(dispenser->HasEvent(HitNotice, a, &Ear::On<HitNotice>));
}

TEST_F(EventBusTest, MonoEventDispenserChecksPayloadsByNameAsTheBusDoes) {
  auto* go = engine::GameObject::Create("Actor");
  auto* dispenser = go->AddComponent<MonoEventDispenser>();
  Ear* a = MakeEar("A", "a");
  dispenser->AddListener(HitKey, a, &Ear::OnHit);
  dispenser->DispatchEventByData(HitKey, Hit(5));
  engine::LogCapture capture;
  dispenser->DispatchEventByData("Hit", std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "x", false));
  // By name, nullptr is sent as an event that carries nothing, and a listener that takes a Hit is
  // skipped instead of getting a null.
  dispenser->DispatchEventByData("Hit", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a:hit 5"}));
  EXPECT_TRUE(capture.ContainsError("event \"Hit\" carries Framework::Manager::CloseViewEventArgs but its listener A takes"));
  EXPECT_TRUE(capture.ContainsError("event \"Hit\" carries none but its listener A takes"));
}

}  // namespace
