// The enemy's decision (chase, hold, warn, strike), its warnings, its delayed blows against a
// hand-made lead, and its hurt handling and death.
#include "actors/Tags/HitTags.h"
#include "engine/core/Log.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardSkillEntity.h"
#include "framework/Pool/VFXTag.h"
#include "tests/actors/EnemyFixture.h"

namespace entest {
namespace {

namespace E = Framework::Events;
namespace A = Game::Scripts::Game::EventArgs;
using Game::Scripts::Game::Define::HurtType;
using Game::Scripts::Game::Enemy::EnemyAttackHandler;
using Game::Scripts::Game::Entity::WizardState;

class EnemyControl : public EnemyWorld {
 protected:
  static bool Attacking(const Controller* c) { return c->WizardStateEntity->WizardState == WizardState::Attacking; }
  static std::string Clip(const Controller* c) { return c->MAnimation()->currentState(); }
  static bool HasAnyMarker(const Controller* c) {
    for (const char* p : {EnemyAttackHandler::kWarningFan, EnemyAttackHandler::kWarningAround,
                          EnemyAttackHandler::kWarningLine, EnemyAttackHandler::kBossWarningFan,
                          EnemyAttackHandler::kBossWarningAround, EnemyAttackHandler::kBossWarningLine})
      if (c->HasVFX(p)) return true;
    return false;
  }
  void Hurt(const Controller* c, HurtType type, int targetId = 0) {
    A::HurtEventArgs h;
    h.HurtType = type;
    h.SkillId = 900;
    h.TargetWizardEntityId = targetId ? targetId : c->Entity->WizardEntityId;
    Bus()->DispatchEvent(E::Wizard_Hurt, h);
    engine->Frame();
  }
  std::shared_ptr<Game::Scripts::Entity::WizardSkillEntity> SkillRow(int id) {
    auto s = std::make_shared<Game::Scripts::Entity::WizardSkillEntity>();
    s->InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetSkillById(id));
    return s;
  }
  int LeadLoss() { return LeadUnit().hpTop - LeadUnit().HpNow(); }
};

TEST_F(EnemyControl, AnEnemyCastsFromTheEdgesOfItsWindowAndChasesElsewhere) {
  struct Case {
    float distance;
    bool casts;
  };
  // Kind 101 reaches 1.5; below 0.75 it backs off to its trace point.
  for (const Case c : {Case{0.74f, false}, Case{0.75f, true}, Case{1.5f, true}, Case{1.51f, false}}) {
    SCOPED_TRACE(c.distance);
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);  // the first trace point lies 3 ahead along +z
    Controller* enemy = SpawnOne(1101, {0, 0, c.distance});
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->MaxAttackDistance, 1.5f);
    EXPECT_EQ(Attacking(enemy), c.casts);
    EXPECT_EQ(enemy->IsMove, !c.casts);
    const float z = enemy->gameObject()->transform()->position().z;
    if (c.casts)
      EXPECT_FLOAT_EQ(z, c.distance);
    else
      EXPECT_GT(z, c.distance);  // towards its trace point at z = 3
    EXPECT_EQ(enemy->TraceTargetPoint(), lead_->ring[0].get());
  }
}

TEST_F(EnemyControl, AnEnemyThatCannotReachFromTheRingStrikesFromIt) {
  PlaceLead({0, 0, 0}, 0.85f);
  Controller* enemy = SpawnOne(1103, {0, 0, 4});  // kind 103 reaches 0.8
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Attacking(enemy); }, 6.0f));
  EXPECT_NEAR(enemy->GetThisToLeadDistance(), 0.85f, 0.06f);
}

TEST_F(EnemyControl, AWarningFillsItsMarkerForItsTimeAndThenTheBlowLands) {
  struct Case {
    int tower;
    const char* marker;
    bool fills;  // only bosses and elites report progress
  };
  for (const Case c : {Case{1201, EnemyAttackHandler::kBossWarningFan, true},
                       Case{1102, EnemyAttackHandler::kWarningFan, false}}) {
    SCOPED_TRACE(c.tower);
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);
    EventLog log(Bus());
    Controller* enemy = SpawnOne(c.tower, {0, 0, 1});
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->IsShowWarning);
    EXPECT_FLOAT_EQ(enemy->WarningTotalTime, 1.5f);
    EXPECT_EQ(Clip(enemy), "idle");
    ASSERT_TRUE(enemy->HasVFX(c.marker));
    auto* tip = enemy->PooledVFX(c.marker)->gameObject()->GetComponent<Game::Scripts::Game::Tags::WarningTipTag>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(enemy->CurrentWarningTip(), tip);
    const float width = enemy->PooledVFX(c.marker)->gameObject()->transform()->localScale().x;
    EXPECT_FLOAT_EQ(width, 1.5f);  // the fan's radius

    float last = 0;
    bool grew = true;
    int frames = 0;
    while (!Attacking(enemy) && frames++ < 200) {
      const float fill = tip->Progress->transform()->localScale().x;
      grew = grew && fill >= last;
      last = fill;
      Run(1.0f / 60.0f);
    }
    ASSERT_TRUE(Attacking(enemy));
    EXPECT_NEAR(frames / 60.0f, 1.5f, 0.05f);
    EXPECT_TRUE(grew);
    EXPECT_FLOAT_EQ(last, c.fills ? 1.0f : 0.01f);  // full before the blow
    EXPECT_EQ(LeadLoss(), 0);
    engine->Frame();
    EXPECT_EQ(log.Count("OnWarningShow"), 1);
    // The attack key frame takes the marker away and arms the fan; 0.1 s later the lead is hit.
    ASSERT_TRUE(RunUntil([&] { return LeadLoss() > 0; }, 0.5f));
    EXPECT_FALSE(HasAnyMarker(enemy));
  }
}

TEST_F(EnemyControl, EachWarningIsLaidWhereAndAsLargeAsItsBlow) {
  struct Case {
    int tower;
    const char* marker;
    engine::Vector3 scale;
    bool atTheLead;  // a scope lands round the lead; the others start at the enemy
  };
  const engine::Vector3 lead(1, 0, -1);
  for (const Case c : {Case{1102, EnemyAttackHandler::kWarningFan, {1.5f, 1.5f, 1.5f}, false},
                       Case{1107, EnemyAttackHandler::kWarningLine, {0.5f, 1, 3}, false},
                       Case{1108, EnemyAttackHandler::kWarningAround, {3, 3, 3}, false},
                       Case{1106, EnemyAttackHandler::kWarningAround, {1, 1, 1}, true}}) {
    SCOPED_TRACE(c.tower);
    Refresh();
    PlaceLead(lead, 3.0f);
    Controller* enemy = SpawnOne(c.tower, {1, 0, 0});
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->IsShowWarning);
    ASSERT_TRUE(enemy->HasVFX(c.marker));
    const auto* marker = enemy->PooledVFX(c.marker)->gameObject()->transform();
    EXPECT_EQ(marker->localScale(), c.scale);
    EXPECT_EQ(marker->position(), c.atTheLead ? lead : engine::Vector3(1, 0, 0));
    if (c.atTheLead) {
      EXPECT_EQ(enemy->ScopeHandler().targetPosition, lead);
    }
  }
}

TEST_F(EnemyControl, AScopeBlowNeedsTheLeadNearTheWarnedPointAndWithinReach) {
  struct Case {
    engine::Vector3 leadAtTheBlow;
    bool hit;
  };
  // Warned round (0, 0, -1); the enemy at the origin reaches 3, the circle has radius 1.
  for (const Case c : {Case{{0, 0, -1}, true}, Case{{0, 0, -1.99f}, true}, Case{{0, 0, -2.01f}, false},
                       Case{{1.2f, 0, -1}, false}}) {
    SCOPED_TRACE(c.leadAtTheBlow.z + c.leadAtTheBlow.x * 10);
    Refresh();
    PlaceLead({0, 0, -1}, 3.0f);
    Controller* enemy = SpawnOne(1106, {0, 0, 0});
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->IsShowWarning);
    lead_->node->transform()->SetPosition(c.leadAtTheBlow);
    enemy->IsFindTarget = false;  // it holds its place rather than following
    ASSERT_TRUE(RunUntil([&] { return Attacking(enemy); }, 1.0f));
    Run(0.5f);  // key frame at 0.2 s, judged 0.15 s later
    EXPECT_EQ(LeadLoss() > 0, c.hit);
  }
}

TEST_F(EnemyControl, ABossIsBornOnItsCircleAnOrdinaryEnemyOnlyWithTheSpawnEffect) {
  const std::string birth = "assets/game/vfx/Birth";
  const std::string circle = "assets/game/vfx/fx_01_boss_fazhen";
  for (const int tower : {1201, 1101}) {
    SCOPED_TRACE(tower);
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);
    ASSERT_TRUE(LoadLevel(tower, {{0, 0, 9}}));
    Enemies()->GenerateEnemy();
    ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 1; }, 1.0f));
    Controller* enemy = Spawned()[0];
    EXPECT_EQ(Clip(enemy), "birth");
    EXPECT_TRUE(enemy->HasVFX(birth));
    EXPECT_EQ(enemy->HasVFX(circle), tower == 1201);
    if (tower == 1201) {
      EXPECT_EQ(enemy->PooledVFX(circle)->gameObject()->parent(), enemy->Mask()->FootMask.get());
    }
  }
}

TEST_F(EnemyControl, ASkillWithoutWarningTimeStrikesAtOnceWithoutAMarker) {
  PlaceLead({0, 0, 0}, 3.0f);
  EventLog log(Bus());
  Controller* enemy = SpawnOne(1101, {0, 0, 1});
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(Attacking(enemy));
  EXPECT_FALSE(enemy->IsShowWarning);
  EXPECT_FALSE(HasAnyMarker(enemy));
  ASSERT_TRUE(RunUntil([&] { return LeadLoss() > 0; }, 0.5f));
  EXPECT_EQ(log.Count("OnWarningShow"), 0);
  EXPECT_TRUE(LeadUnit().dicBuff.Empty());  // its row lays no buff
}

TEST_F(EnemyControl, DelayedBlowsJudgeWhereTheLeadStandsWhenTheyRun) {
  struct Case {
    int skill;
    float leadMovesTo;  // the lead's distance from the enemy right after arming (it stood at 1)
    bool hit;
    bool buff;
  };
  // Skill 904: around, radius 1.5, buff 7, judged 0.15 s after the key frame.
  for (const Case c : {Case{904, 1.0f, true, true}, Case{904, 1.51f, false, false}, Case{904, 1.5f, true, true}}) {
    SCOPED_TRACE(c.leadMovesTo);
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);
    Controller* enemy = SpawnOne(1101, {0, 0, 5});  // out of reach: it only chases
    ASSERT_NE(enemy, nullptr);
    enemy->SetIsRun(false);  // it decides nothing; the judges run by hand below
    enemy->gameObject()->transform()->SetPosition({0, 0, 1});
    enemy->StartAttack(SkillRow(c.skill), 150);
    lead_->node->transform()->SetPosition({0, 0, 1.0f - c.leadMovesTo});
    for (int i = 0; i < 8; ++i) {  // 0.133 s: not yet
      engine->Frame();
      enemy->AttackUpdate();
    }
    EXPECT_EQ(LeadLoss(), 0);
    for (int i = 0; i < 3; ++i) {
      engine->Frame();
      enemy->AttackUpdate();
    }
    EXPECT_EQ(LeadLoss() > 0, c.hit);
    EXPECT_EQ(LeadUnit().HasBuff("7"), c.buff);
    // Judged once: the handler is disarmed.
    const int loss = LeadLoss();
    for (int i = 0; i < 30; ++i) {
      engine->Frame();
      enemy->AttackUpdate();
    }
    EXPECT_EQ(LeadLoss(), loss);
  }
}

// Skill 904's buff has a row; 908 names buff 77, which has none: it strikes, lays nothing and says so.
TEST_F(EnemyControl, AShapeWhoseBuffHasNoRowStrikesLaysNothingAndLogsIt) {
  for (const int skill : {904, 908}) {
    SCOPED_TRACE(skill);
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);
    Controller* enemy = SpawnOne(1101, {0, 0, 5});
    ASSERT_NE(enemy, nullptr);
    enemy->SetIsRun(false);
    enemy->gameObject()->transform()->SetPosition({0, 0, 1});
    engine::LogCapture log;
    enemy->StartAttack(SkillRow(skill), 150);
    for (int i = 0; i < 12; ++i) {
      engine->Frame();
      enemy->AttackUpdate();
    }
    EXPECT_GT(LeadLoss(), 0);
    EXPECT_EQ(LeadUnit().dicBuff.Empty(), skill == 908);
    EXPECT_EQ(log.ContainsError("Buff不存在==>77"), skill == 908);
  }
}

// A buff's damage or heal tick carries its buff id where a blow carries its skill id: it is never
// read as a skill (no hit effect, no skill check), whatever skill shares the id.
TEST_F(EnemyControl, ABuffTickIsNotTakenForTheSkillOfTheSameId) {
  struct Case {
    HurtType type;
    bool skillsHit;  // the hit effect and the check of skill 909
  };
  for (const Case c : {Case{HurtType::Attack, true}, Case{HurtType::BuffHurt, false}, Case{HurtType::HpRestore, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Refresh();
    Write("assets/game/vfx/fx_hit_probe.prefab", actest::EffectTemplate("fx_hit_probe", 0.3f, false));
    ASSERT_TRUE(Resources()->Load("assets/game/vfx", "fx_hit_probe"));
    PlaceLead({0, 0, 0}, 3.0f);
    Controller* enemy = SpawnOne(1101, {0, 0, 30});
    ASSERT_NE(enemy, nullptr);
    engine::LogCapture log;
    A::HurtEventArgs h;
    h.HurtType = c.type;
    h.SkillId = 909;
    h.TargetWizardEntityId = enemy->Entity->WizardEntityId;
    Bus()->DispatchEvent(E::Wizard_Hurt, h);
    engine->Frame();
    EXPECT_EQ(enemy->HasHitVFX("assets/game/vfx/fx_hit_probe"), c.skillsHit);
    EXPECT_EQ(log.ContainsError("啥技能"), c.skillsHit) << "909 has one shape value";
  }
}

TEST_F(EnemyControl, HurtEventsShowLifeAndReactByKindAndDamage) {
  struct Case {
    int tower;
    HurtType type;
    bool flash;
    bool hitClip;
  };
  for (const Case c : {Case{1101, HurtType::Attack, true, true}, Case{1101, HurtType::BuffHurt, false, false},
                       Case{1201, HurtType::Attack, true, false}}) {
    SCOPED_TRACE(c.tower * 10 + static_cast<int>(c.type));
    Refresh();
    PlaceLead({0, 0, 0}, 3.0f);
    Controller* enemy = SpawnOne(c.tower, {0, 0, 30});
    ASSERT_NE(enemy, nullptr);
    EventLog log(Bus());
    // Another unit's hurt changes nothing here.
    Hurt(enemy, c.type, enemy->Entity->WizardEntityId + 1);
    EXPECT_EQ(log.Count("OnWizardHurt"), 0);
    EXPECT_TRUE(log.enemyLife.empty());

    enemy->Entity->SetHpNow(enemy->Entity->hpTop - 40);
    Hurt(enemy, c.type);
    EXPECT_EQ(log.Count("OnWizardHurt"), 1);
    ASSERT_FALSE(log.enemyLife.empty());
    EXPECT_EQ(log.enemyLife.front(), enemy->Entity->hpTop - 40);
    EXPECT_EQ(enemy->EnemyHitTag->IsRunning(), c.flash);
    EXPECT_EQ(Clip(enemy) == "hit", c.hitClip);
    EXPECT_TRUE(enemy->WizardStateEntity->IsLive);
  }
}

TEST_F(EnemyControl, EachBlowInACrowdReachesOnlyItsTargetAndTheCrowdListensOnce) {
  PlaceLead({0, 0, 0}, 3.0f);
  const size_t before = Bus()->ListenerCount(E::Wizard_Hurt);
  ASSERT_TRUE(LoadLevel(1002, {{-4, 0, 30}, {4, 0, 30}}));
  Enemies()->GenerateEnemy();
  ASSERT_TRUE(RunUntil([&] { return Spawned().size() == 2 && Started(Spawned()[0]) && Started(Spawned()[1]); }, 3.0f));
  Controller* first = Spawned()[0];
  Controller* second = Spawned()[1];
  EXPECT_EQ(Bus()->ListenerCount(E::Wizard_Hurt), before + 1);
  auto blow = [&](const Controller* target) {
    A::HurtEventArgs h;
    h.HurtType = HurtType::Attack;
    h.SkillId = 900;
    h.TargetWizardEntityId = target->Entity->WizardEntityId;
    Bus()->DispatchEvent(E::Wizard_Hurt, h);
  };
  EventLog log(Bus());
  // In one drain: a killing blow on the first (it stops listening while the blow is handed out),
  // then a blow on the second.
  first->Entity->SetHpNow(0);
  second->Entity->SetHpNow(second->Entity->hpTop - 30);
  blow(first);
  blow(second);
  engine->Frame();
  EXPECT_FALSE(first->WizardStateEntity->IsLive);
  EXPECT_TRUE(second->WizardStateEntity->IsLive);
  EXPECT_EQ(log.Count("OnWizardHurt"), 2);
  ASSERT_GE(log.enemyLife.size(), 2u);
  EXPECT_EQ(log.enemyLife.front(), 0);
  EXPECT_EQ(log.enemyLife.back(), second->Entity->hpTop - 30);
  EXPECT_EQ(Clip(second), "hit");
  EXPECT_EQ(Bus()->ListenerCount(E::Wizard_Hurt), before + 1) << "the second still listens";
  // The last one's death leaves the bus as it was.
  second->Entity->SetHpNow(0);
  blow(second);
  engine->Frame();
  EXPECT_FALSE(second->WizardStateEntity->IsLive);
  EXPECT_EQ(Bus()->ListenerCount(E::Wizard_Hurt), before);
}

TEST_F(EnemyControl, TheKillingHitThrowsTheEnemyReportsOneDeathAndItsBodyFades) {
  PlaceLead({0, 0, 0}, 3.0f);
  Controller* enemy = SpawnOne(1201, {0, 0, 30});
  ASSERT_NE(enemy, nullptr);
  EventLog log(Bus());
  engine::Ref<engine::GameObject> body(enemy->gameObject());
  const auto birth = enemy->BirthPosition;
  enemy->Entity->SetHpNow(0);
  Hurt(enemy, HurtType::Attack);
  EXPECT_TRUE(enemy->EnemyHitBlowUpAndBackTag->IsRunning());
  EXPECT_FALSE(enemy->WizardStateEntity->IsLive);
  EXPECT_EQ(Clip(enemy), "dead");
  EXPECT_EQ(enemy->TraceTargetPoint(), nullptr);
  EXPECT_FALSE(lead_->used[0]);  // its trace point is free again
  engine->Frame();
  EXPECT_EQ(log.Count("OnEnemyDead"), 1);
  ASSERT_EQ(log.deadPositions.size(), 1u);
  EXPECT_EQ(log.deadPositions[0], birth);
  EXPECT_EQ(log.enemyLife.back(), 0);
  // Later blows find it dead: no reaction, no second death.
  Hurt(enemy, HurtType::Attack);
  engine->Frame();
  EXPECT_EQ(log.Count("OnWizardHurt"), 1);
  EXPECT_EQ(log.Count("OnEnemyDead"), 1);
  // The dead clip dissolves the body, then reports it gone; the manager removes it.
  ASSERT_TRUE(RunUntil([&] { return log.Count("OnEnemyDeadDisappearComplete") == 1; }, 2.0f));
  EXPECT_FLOAT_EQ(enemy->DissolveModelTag->Progress(), 100.0f);  // dissolved in its 0.25 s
  Run(0.3f);
  EXPECT_FALSE(body);
}

TEST_F(EnemyControl, EnemiesStandWhileTheLeadIsDeadOrTheBattlePauses) {
  PlaceLead({0, 0, 0}, 3.0f);
  Controller* enemy = SpawnOne(1101, {0, 0, 8});
  ASSERT_NE(enemy, nullptr);
  Run(0.2f);
  EXPECT_TRUE(enemy->IsMove);
  Bus()->DispatchEvent(E::OnLeadDead, std::string("1"));
  engine->Frame();
  EXPECT_EQ(Clip(enemy), "idle");
  const float z = enemy->gameObject()->transform()->position().z;
  Run(0.5f);
  EXPECT_FLOAT_EQ(enemy->gameObject()->transform()->position().z, z);
  Bus()->DispatchEvent(E::OnLeadRebirth);
  Run(0.2f);
  EXPECT_LT(enemy->gameObject()->transform()->position().z, z);

  Enemies()->StopGame();
  EXPECT_FALSE(enemy->IsRun());
  const float paused = enemy->gameObject()->transform()->position().z;
  Run(0.5f);
  EXPECT_FLOAT_EQ(enemy->gameObject()->transform()->position().z, paused);
  Enemies()->ResumeGame();
  EXPECT_TRUE(enemy->IsRun());
  EXPECT_TRUE(enemy->IsFindTarget);
}

TEST_F(EnemyControl, AHitDuringTheWarningDropsTheMarkerButTheBlowStillComes) {
  PlaceLead({0, 0, 0}, 3.0f);
  Controller* enemy = SpawnOne(1102, {0, 0, 1});
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(enemy->IsShowWarning);
  Run(0.5f);
  enemy->Entity->SetHpNow(enemy->Entity->hpTop - 10);
  Hurt(enemy, HurtType::Attack);
  EXPECT_EQ(Clip(enemy), "hit");
  EXPECT_FALSE(HasAnyMarker(enemy));
  EXPECT_TRUE(enemy->IsShowWarning);
  ASSERT_TRUE(RunUntil([&] { return Attacking(enemy); }, 1.2f));
  EXPECT_EQ(Clip(enemy), "attack1");
}

}  // namespace
}  // namespace entest
