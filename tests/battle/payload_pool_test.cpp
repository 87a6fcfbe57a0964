// Reused payloads of the events a battle sends on every hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "tests/kit/World.h"

namespace {

namespace Args = Game::Scripts::Game::EventArgs;
using Args::PayloadPool;

// A payload comes back only once nobody else holds it: what a holder keeps never changes.
TEST(PayloadPool, ReusesOnlyWhatNobodyElseHolds) {
  PayloadPool<Args::CurrentContinuousHurtEventArgs> pool;
  auto first = pool.Make(1);
  const auto* firstObject = first.get();
  auto kept = pool.Make(2);  // a listener keeps this one
  first.reset();
  auto third = pool.Make(3);
  EXPECT_EQ(third.get(), firstObject);
  EXPECT_EQ(third->Value, 3);
  EXPECT_EQ(kept->Value, 2);
  auto fourth = pool.Make(4);  // both pooled ones are held: a new one
  EXPECT_NE(fourth.get(), kept.get());
  EXPECT_NE(fourth.get(), third.get());
  EXPECT_EQ(kept->Value, 2);
  EXPECT_EQ(pool.Size(), 3u);
}

// A payload that holds another (a hurt report inside a screen hurt) is rebuilt whole: the old
// inner report is let go and the new one taken, and the report a listener kept stays as it was.
TEST(PayloadPool, RebuildsPayloadsThatHoldOthers) {
  PayloadPool<Args::WizardHurtEventArgs> pool;
  auto report = std::make_shared<Args::HurtEventArgs>();
  report->Number = 7;
  std::weak_ptr<Args::HurtEventArgs> watch = report;
  auto hurt = pool.Make(engine::Vector2(1, 2), false, report, true);
  report.reset();
  std::shared_ptr<const Args::HurtEventArgs> keptReport = hurt->HurtEventArgs;
  hurt.reset();
  auto next = std::make_shared<Args::HurtEventArgs>();
  next->Number = 9;
  auto again = pool.Make(engine::Vector2(3, 4), true, next, false);
  EXPECT_EQ(again->HurtEventArgs->Number, 9);
  EXPECT_TRUE(again->IsLead);
  EXPECT_FALSE(again->IsLeft);
  EXPECT_EQ(keptReport->Number, 7);
  keptReport.reset();
  EXPECT_TRUE(watch.expired());  // the pool no longer holds the old report
}

// Through the bus: queued and delivered payloads are held by the bus, so a hit in the same frame
// gets its own; once delivered, the next hits reuse them, and the trace reads the same.
class PayloadPoolWorld : public fwtest::WorldTest {};

// A crowd larger than the default keeps every payload in flight once the battle has reserved room
// for it: the next as many payloads are the pooled ones, none made anew.
TEST_F(PayloadPoolWorld, KeepsAsManyInFlightAsTheBattleReserved) {
  using P = Args::CurrentContinuousHurtEventArgs;
  auto& pool = engine->GetOrAdd<PayloadPool<P>>();
  auto holdCrowd = [] {
    std::vector<std::shared_ptr<P>> held;
    for (int i = 0; i < 300; ++i) held.push_back(Args::PooledPayload<P>(i));
    return held;
  };
  holdCrowd();
  EXPECT_EQ(pool.Size(), PayloadPool<P>::kMaxPooled);
  Args::ReservePayloads(*engine, 400);
  Args::ReservePayloads(*engine, 100);  // never lowers
  EXPECT_EQ(pool.Capacity(), 400u);
  std::set<const P*> pooled;
  for (const auto& p : holdCrowd()) pooled.insert(p.get());
  EXPECT_EQ(pool.Size(), 300u);
  const auto again = holdCrowd();
  EXPECT_TRUE(std::all_of(again.begin(), again.end(), [&](const auto& p) { return pooled.count(p.get()) == 1; }));
  EXPECT_EQ(again[299]->Value, 299);
}

TEST_F(PayloadPoolWorld, TheBusHoldsWhatItQueuedUntilDelivered) {
  Framework::InstallFramework(*engine);
  auto* bus = Bus();
  ASSERT_NE(bus, nullptr);
  std::vector<int> seen;
  std::vector<std::string> json;
  auto* probe = engine::GameObject::Create("Probe");
  bus->AddListener(Framework::Events::OnContinuousHurtChanged, probe, "Seen",
                   [&](const Args::CurrentContinuousHurtEventArgs& e) { seen.push_back(e.Value); });
  bus->SetDeliveryObserver([&](const Framework::Manager::EventBase& e) { json.push_back(e.PayloadJson()); });
  auto& pool = engine->GetOrAdd<PayloadPool<Args::CurrentContinuousHurtEventArgs>>();
  bus->DispatchEvent(Framework::Events::OnContinuousHurtChanged,
                     Args::PooledPayload<Args::CurrentContinuousHurtEventArgs>(2));
  bus->DispatchEvent(Framework::Events::OnContinuousHurtChanged,
                     Args::PooledPayload<Args::CurrentContinuousHurtEventArgs>(3));
  EXPECT_EQ(pool.Size(), 2u);
  bus->DrainQueue();
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(json, (std::vector<std::string>{R"({"Value":2})", R"({"Value":3})"}));
  for (int v = 4; v < 8; ++v) {
    bus->DispatchEvent(Framework::Events::OnContinuousHurtChanged,
                       Args::PooledPayload<Args::CurrentContinuousHurtEventArgs>(v));
    bus->DrainQueue();
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(pool.Size(), 2u);
  bus->SetDeliveryObserver(nullptr);
}

}  // namespace
