// Enemy waves: batches per level kind, spawning on birth points, kill counting and the clear,
// the spawn switch, and the enemy queries of the lead and the hit shapes.
#include <algorithm>

#include "engine/core/Log.h"
#include "tests/actors/EnemyFixture.h"

namespace entest {
namespace {

namespace E = Framework::Events;
namespace A = Game::Scripts::Game::EventArgs;
using Game::Scripts::Game::Entity::WizardState;

std::vector<engine::Vector3> Row(int n, float z = 20.0f) {
  std::vector<engine::Vector3> at;
  for (int i = 0; i < n; ++i) at.push_back({static_cast<float>(i) * 3.0f, 0, z});
  return at;
}

std::vector<int> QueuedKinds(const EnemyWorld::Manager& m) {
  std::vector<int> kinds;
  for (const auto& model : m.Models())
    for (const auto& go : model->Gos) kinds.push_back(go ? go->Id : 0);
  return kinds;
}

class EnemyWaves : public EnemyWorld {
 protected:
  // Kills every live (started) enemy among the first `n` spawned ones.
  int Kill(int n) {
    int killed = 0;
    for (auto* c : Spawned()) {
      if (killed == n) break;
      if (!c->WizardStateEntity->IsAliveForQueries()) continue;
      c->OnKillThis(false);
      ++killed;
    }
    engine->Frame();  // the deaths are delivered
    return killed;
  }
  bool AllStarted(size_t n) {
    auto list = Spawned();
    return list.size() == n && std::all_of(list.begin(), list.end(), [](auto* c) { return Started(c); });
  }
};

TEST_F(EnemyWaves, TheMainLineExampleReleasesItsTwoBatchesAndSignalsTheLastKill) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1001, Row(6)));
  EXPECT_EQ(Enemies()->GetTotalCount(), 6);
  EXPECT_FLOAT_EQ(Enemies()->IntervalTime(), 0.8f);

  Enemies()->GenerateEnemy();
  EXPECT_EQ(Enemies()->QueuedCount(), 4u);
  // One spawn per 0.8 s turn: after 2 s two are out.
  Run(2.0f);
  EXPECT_EQ(Spawned().size(), 2u);
  ASSERT_TRUE(RunUntil([&] { return AllStarted(4); }, 3.0f));
  EXPECT_EQ(QueuedKinds(*Enemies()), (std::vector<int>{101, 101, 101, 102}));
  EXPECT_EQ(log.batches, (std::vector<std::pair<int, int>>{{1, 2}}));

  // Two kills leave two alive: above birthType[0] = 1, nothing is released.
  EXPECT_EQ(Kill(2), 2);
  EXPECT_EQ(Enemies()->QueuedCount(), 0u);
  EXPECT_EQ(log.batches.size(), 1u);
  // The kill that leaves one alive releases batch 2: the last 102 and the boss.
  EXPECT_EQ(Kill(1), 1);
  EXPECT_EQ(log.batches, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(Enemies()->QueuedCount(), 2u);
  // The killed bodies fade and leave the list; the boss comes last.
  ASSERT_TRUE(RunUntil([&] { return Enemies()->QueuedCount() == 0 && Started(Spawned().back()); }, 3.0f));
  EXPECT_EQ(log.Count("OnBossGenerator"), 1);
  EXPECT_EQ(QueuedKinds(*Enemies()), (std::vector<int>{102, 102, 201}));

  EXPECT_FALSE(Enemies()->IsKillAll());
  EXPECT_EQ(Kill(3), 3);
  ASSERT_TRUE(RunUntil([&] { return log.leftToKill.size() == 6; }, 1.0f));
  EXPECT_EQ(log.leftToKill, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // The last kill: the clear before the count of 0, once.
  EXPECT_EQ(log.Count("OnEnemyDeadComplete"), 1);
  EXPECT_LT(log.IndexOf("OnEnemyDeadComplete"), static_cast<int>(log.names.size()) - 1);
  EXPECT_EQ(log.names.back(), "OnEnemyDeadCountChanged");
  EXPECT_TRUE(Enemies()->IsKillAll());
}

TEST_F(EnemyWaves, BadBatchListsAreReportedAndTheLevelCanStillBeCleared) {
  struct Case {
    int tower;
    bool mismatch;                                   // batches do not add up to the enemies
    std::vector<std::pair<int, int>> announced;      // at the first release
    size_t queued;
  };
  const std::vector<Case> cases = {
      {1002, true, {{1, 1}}, 2},          // 3 enemies, one batch of 2: the third comes later
      {1006, false, {{1, 2}, {2, 2}}, 2},  // a zero batch does not hold the index
      {1007, true, {}, 2},                // no batches at all: everything as one wave
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tower);
    Refresh();
    EventLog log(Bus());
    engine::LogCapture capture;
    ASSERT_TRUE(LoadLevel(c.tower, Row(3)));
    EXPECT_EQ(capture.ContainsError("关卡数据批次配置错误"), c.mismatch);
    Enemies()->GenerateEnemy();
    engine->Frame();
    EXPECT_EQ(log.batches, c.announced);
    EXPECT_EQ(Enemies()->QueuedCount(), c.queued);
    // Kill whatever comes until nothing is left: the level ends.
    for (int round = 0; round < 6 && !Enemies()->IsKillAll(); ++round) {
      ASSERT_TRUE(RunUntil([&] { return Enemies()->GetEnemyLiveList() > 0; }, 2.0f));
      Kill(3);
    }
    EXPECT_TRUE(Enemies()->IsKillAll());
    EXPECT_EQ(log.Count("OnEnemyDeadComplete"), 1);
  }
}

TEST_F(EnemyWaves, ALevelWithoutEnemiesLoadsAndIsClearedByItsFirstRelease) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1005, Row(2)));
  EXPECT_EQ(Enemies()->GetTotalCount(), 0);
  Enemies()->GenerateEnemy();
  Enemies()->GenerateEnemy();
  engine->Frame();
  EXPECT_EQ(log.Count("OnEnemyDeadComplete"), 1);
  EXPECT_EQ(log.leftToKill, (std::vector<int>{0}));
  EXPECT_TRUE(Enemies()->IsKillAll());
}

TEST_F(EnemyWaves, AnEnemyWhoseTemplateIsMissingLeavesTheTotal) {
  EventLog log(Bus());
  engine::LogCapture capture;
  ASSERT_TRUE(LoadLevel(1104, Row(2)));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return AllStarted(1) && Enemies()->QueuedCount() == 0; }, 2.0f));
  EXPECT_TRUE(capture.ContainsError("怪物加载失败=>assets/game/prefab/missing/missing"));
  EXPECT_EQ(Enemies()->GetTotalCount(), 1);
  Kill(1);
  EXPECT_TRUE(Enemies()->IsKillAll());
  EXPECT_EQ(log.Count("OnEnemyDeadComplete"), 1);
}

TEST_F(EnemyWaves, ADeathReportedTwiceCountsOnce) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1002, Row(3)));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return AllStarted(2); }, 3.0f));
  auto* first = Spawned().front();
  const int id = first->Entity->WizardEntityId;
  first->OnKillThis(false);
  first->OnKillThis(false);  // the enemy itself reports once
  // A stray second report of the same unit reaches the manager as well.
  Bus()->DispatchEvent(E::OnEnemyDead, A::EnemyDeadEventArgs(first->Number, id, first->Id, {}, {}, {}));
  engine->Frame();
  EXPECT_EQ(Enemies()->DeadedCount(), 1);
  EXPECT_EQ(log.leftToKill, (std::vector<int>{2}));
}

TEST_F(EnemyWaves, AMainLineLevelWithMoreEnemiesThanBirthPointsReusesThem) {
  // The first batch of level 1001 holds four enemies; two points serve them all.
  ASSERT_TRUE(LoadLevel(1001, {{0, 0, 10}, {5, 0, 10}}));
  Enemies()->GenerateEnemy();
  EXPECT_EQ(Enemies()->QueuedCount(), 4u);
  ASSERT_TRUE(RunUntil([&] { return AllStarted(4); }, 5.0f));
  std::vector<float> xs;
  for (auto* c : Spawned()) xs.push_back(c->BirthPosition.x);
  EXPECT_EQ(xs, (std::vector<float>{0, 5, 0, 5}));
}

TEST_F(EnemyWaves, TrialKillsCountNothingAndRequeueTheKindAtItsBirthPoint) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1003, {{1, 0, 9}, {7, 0, 9}}));
  Enemies()->GenerateEnemy();
  EXPECT_TRUE(log.batches.empty());
  ASSERT_TRUE(RunUntil([&] { return AllStarted(2); }, 3.0f));
  auto* second = Spawned()[1];
  second->OnKillThis(false);
  engine->Frame();
  EXPECT_EQ(Enemies()->DeadedCount(), 0);
  EXPECT_FALSE(Enemies()->IsKillAll());
  EXPECT_TRUE(log.leftToKill.empty());
  ASSERT_EQ(Enemies()->QueuedCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 3; }, 2.0f));
  EXPECT_EQ(Spawned().back()->BirthPosition, engine::Vector3(7, 0, 9));
  EXPECT_EQ(Spawned().back()->Id, 101);
}

TEST_F(EnemyWaves, GuardWavesComeOneAtATimeOnTheLastDeathOrTheRequest) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1004, Row(4)));
  EXPECT_FLOAT_EQ(Enemies()->IntervalTime(), 0.5f);
  Enemies()->GeneratorLineShouWei();
  EXPECT_EQ(Enemies()->QueuedCount(), 2u);
  // A request while the wave is still being spawned is ignored.
  Bus()->DispatchEvent(E::OnGenerateNextBatchEnemy);
  engine->Frame();
  EXPECT_EQ(Enemies()->QueuedCount(), 2u);
  ASSERT_TRUE(RunUntil([&] { return AllStarted(2) && !Enemies()->IsDelayGenerating(); }, 3.0f));
  // A kill that leaves one alive releases nothing.
  Kill(1);
  EXPECT_EQ(Enemies()->QueuedCount(), 0u);
  EXPECT_EQ(log.batches.size(), 1u);
  // The request starts the next wave; a second one at once is ignored.
  Bus()->DispatchEvent(E::OnGenerateNextBatchEnemy);
  Bus()->DispatchEvent(E::OnGenerateNextBatchEnemy);
  engine->Frame();
  EXPECT_EQ(Enemies()->QueuedCount(), 2u);
  EXPECT_EQ(log.batches, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  ASSERT_TRUE(RunUntil([&] { return AllStarted(3) && !Enemies()->IsDelayGenerating(); }, 3.0f));
  // After the last wave nothing more comes.
  Bus()->DispatchEvent(E::OnGenerateNextBatchEnemy);
  Run(1.0f);
  EXPECT_EQ(Spawned().size(), 3u);  // the killed one has faded
  EXPECT_EQ(Enemies()->QueuedCount(), 0u);
}

TEST_F(EnemyWaves, TheSpawnSwitchFreezesTheQueueWhereItStands) {
  ASSERT_TRUE(LoadLevel(1001, Row(6)));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 1; }, 2.0f));
  Bus()->DispatchEvent(E::OnIsGenerateEnemy, A::IsGenerateEnemyEventArgs(false));
  Run(4.0f);
  EXPECT_EQ(Spawned().size(), 1u);
  EXPECT_EQ(Enemies()->QueuedCount(), 3u);
  Bus()->DispatchEvent(E::OnIsGenerateEnemy, A::IsGenerateEnemyEventArgs(true));
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 4; }, 4.0f));
  EXPECT_EQ(Enemies()->QueuedCount(), 0u);
}

// Enemies stopped while their batch is still coming (the lead walking from a landing to its door):
// those born after the stop stand when their birth ends, as the ones born before it do, until the
// enemies are started again.
TEST_F(EnemyWaves, EnemiesBornWhileStoppedStandUntilTheResume) {
  ASSERT_TRUE(LoadLevel(1001, Row(6)));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return AllStarted(1); }, 2.0f));
  Enemies()->StopGame();
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 4 && Started(Spawned().back()); }, 4.0f));
  Run(0.5f);
  for (auto* c : Spawned()) {
    SCOPED_TRACE(c->Number);
    EXPECT_FALSE(c->IsRun()) << "stands while stopped";
    EXPECT_FALSE(c->IsMove);
  }
  Enemies()->ResumeGame();
  Run(0.2f);
  for (auto* c : Spawned()) {
    SCOPED_TRACE(c->Number);
    EXPECT_TRUE(c->IsRun());
  }
  // A later birth, with the enemies running, starts by itself.
  EXPECT_EQ(Kill(3), 3);
  ASSERT_TRUE(RunUntil([&] { return Enemies()->QueuedCount() == 0 && Started(Spawned().back()); }, 3.0f));
  EXPECT_TRUE(Spawned().back()->IsRun());
}

TEST_F(EnemyWaves, NearestTargetSkipsTheBornTheHitAndTheDeadAndKeepsTheFirstOfATie) {
  ASSERT_TRUE(LoadLevel(1001, {{0, 0, 1}, {0, 0, -1}, {0, 0, 2}, {0, 0, 3}}));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return AllStarted(4); }, 5.0f));
  auto list = Spawned();
  for (auto* c : list) c->SetIsRun(false);  // no lead: they stand where they were born
  const engine::Vector3 origin(0.0f);
  // Two at distance 1: the earlier in the list wins.
  EXPECT_EQ(Enemies()->GetLatestEnemyByPosition(origin), list[0]->gameObject());
  list[0]->WizardStateEntity->WizardState = WizardState::Hitted;
  EXPECT_EQ(Enemies()->GetLatestEnemyByPosition(origin), list[1]->gameObject());
  list[1]->WizardStateEntity->WizardState = WizardState::Birth;
  EXPECT_EQ(Enemies()->FindAttackLatestTarget(origin), list[2]->gameObject());
  list[2]->OnKillThis(false);
  EXPECT_EQ(Enemies()->GetLatestEnemyByPosition(origin), list[3]->gameObject());
  list[3]->Entity->SetHpNow(0);
  EXPECT_EQ(Enemies()->GetLatestEnemyByPosition(origin), nullptr);

  // Within a distance: inclusive, live ones only, in list order.
  list[0]->WizardStateEntity->WizardState = WizardState::Idle;
  list[1]->WizardStateEntity->WizardState = WizardState::Idle;
  EXPECT_EQ(Enemies()->GetEnemyList(origin, 1.0f), (EnemyWorld::Manager::EnemyList{list[0], list[1]}));
  EXPECT_EQ(Enemies()->GetEnemyList(origin, 0.999f).size(), 0u);
  EXPECT_EQ(Enemies()->GetEnemyList(origin, 3.0f).size(), 3u);  // the dead one is left out
  EXPECT_EQ(Enemies()->GetEnemyList().size(), 4u);               // but listed here
  EXPECT_EQ(Enemies()->GetWizardEntity(list[3]->Entity->WizardEntityId), list[3]->Entity);
  EXPECT_EQ(Enemies()->GetWizardEntity(-5), nullptr);
}

TEST_F(EnemyWaves, AnEnemySpawnsFacingFromItsBirthPointTowardsTheLead) {
  PlaceLead({0, 0, 10});
  ASSERT_TRUE(LoadLevel(1002, {{10, 0, 0}}));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 1; }, 1.0f));
  const engine::Vector3 forward = Spawned()[0]->gameObject()->transform()->forward();
  const engine::Vector3 expected = engine::math::Normalize(engine::Vector3(-10, 0, 10));
  EXPECT_NEAR(forward.x, expected.x, 1e-4f);
  EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

TEST_F(EnemyWaves, AFadedBodyIsRemovedAndUnloadClearsTheLevel) {
  EventLog log(Bus());
  ASSERT_TRUE(LoadLevel(1002, Row(3)));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return AllStarted(2); }, 3.0f));
  engine::Ref<engine::GameObject> body(Spawned()[0]->gameObject());
  Spawned()[0]->OnKillThis(false);
  ASSERT_TRUE(RunUntil([&] { return log.Count("OnEnemyDeadDisappearComplete") == 1; }, 2.0f));
  Run(0.3f);
  EXPECT_FALSE(body);
  EXPECT_EQ(Spawned().size(), 1u);

  engine::Ref<engine::GameObject> other(Spawned()[0]->gameObject());
  Enemies()->UnLoad();
  engine->Frame();
  EXPECT_FALSE(other);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(Enemies()->GetTotalCount(), 0);
  EXPECT_EQ(Enemies()->QueuedCount(), 0u);
}

}  // namespace
}  // namespace entest
