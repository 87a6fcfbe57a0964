// Bullets: their paths, arrival, homing, the hits of the around-line bullets, and what a flight
// gives back when it ends.
#include <algorithm>
#include <functional>
#include <map>

#include "actors/Bullet/Bullet.h"
#include "tests/actors/StrikeFixture.h"

namespace strike {
namespace {

using Game::Scripts::Game::Bullet::Bullet;
namespace BE = Game::Scripts::Game::Bullet::Enemy;
namespace BL = Game::Scripts::Game::Bullet::Lead;

// The tolerance is a radius around the wanted point, not a limit for each axis, and the distance
// must be strictly below it.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const std::string& what) {
  EXPECT_LT(engine::math::Distance(got, want), tolerance) << what << ": (" << got.x << ", " << got.y << ", " << got.z
                                                          << ")";
}

// Adds launching and completion counting to the strike world. The members are public because the
// launch functions in the flight table reach them through a BulletWorld reference, which protected
// access would refuse even inside a derived test.
class BulletWorld : public StrikeWorld {
 public:
  // A bullet of type B on a pooled effect, set up the way the launchers do, not yet run.
  template <class B>
  B* Prepare(Vector3 from, Vector3 to, float time, const char* fx = kBulletFx) {
    auto* tag = Effect(fx);
    EXPECT_NE(tag, nullptr);
    // A pooled effect can come back with the bullet of an earlier flight still on it. That
    // component is taken again instead of adding a second, so whatever a flight depends on has to
    // be set anew here.
    auto* b = tag->gameObject()->GetOrAddComponent<B>();
    b->SkillEntity = Skill(930);
    b->SetAttackSourceEntity(lead->Entity);
    b->SetStartPosition(from);
    b->SetTargetPosition(to);
    b->SetObject(tag->gameObject());
    b->TimeLength = time;
    b->OnComplete = [this](const Bullet::SkillPtr&, Bullet*) { ++completes; };
    return b;
  }

  // Completions reported through OnComplete since a test last set this to zero. Tests with several
  // cases reset it before each launch.
  int completes = 0;
};

// Point i of n lies at t = (i + 1) / n, so the start is left out and the end is always the last
// point: 20 points over 10 units begin at 0.5. The height is that of the middle control point, not
// of the peak. With height 5, index 2 of 5 is t = 0.6, and y = 2 * 0.4 * 0.6 * 5 = 2.4.
TEST_F(BulletWorld, PathsAreBezierPointsFromTheStartToTheEnd) {
  struct Case {
    const char* what;
    Vector3 from, to;
    float y;
    int count;
    std::vector<std::pair<size_t, Vector3>> points;  // index, expected point
  } cases[] = {
      {"straight: 20 points, one every half unit", {0, 0, 0}, {10, 0, 0}, 0, 20,
       {{0, {0.5f, 0, 0}}, {1, {1, 0, 0}}, {9, {5, 0, 0}}, {18, {9.5f, 0, 0}}, {19, {10, 0, 0}}}},
      {"arc through height 5: the middle at 2.4", {0, 0, 0}, {4, 0, 0}, 5, 5,
       {{0, {0.8f, 1.6f, 0}}, {2, {2.4f, 2.4f, 0}}, {4, {4, 0, 0}}}},
      {"height 0 keeps the chord's own height", {0, 2, 0}, {4, 2, 4}, 0, 4, {{1, {2, 2, 2}}, {3, {4, 2, 4}}}},
      {"no points asked", {0, 0, 0}, {4, 0, 0}, 5, 0, {}},
  };
  auto* go = engine::GameObject::Create("bullet");
  auto* b = go->AddComponent<BL::LeadSingleBullet>();
  for (const Case& c : cases) {
    b->SetStartPosition(c.from);
    b->SetTargetPosition(c.to);
    auto path = b->GetPath(c.y, c.count);
    // This has to stop the test on a mismatch, because the next line indexes the path without a
    // check.
    ASSERT_EQ(path.size(), static_cast<size_t>(c.count)) << c.what;
    for (const auto& [i, want] : c.points) ExpectNear(path[i], want, 1e-4f, c.what);
  }
}

TEST_F(BulletWorld, EveryFlightArrivesOnceAndGivesItsEffectBackOnce) {
  struct Case {
    const char* what;
    std::function<Bullet*(BulletWorld&)> launch;
    bool arc;  // flies through height 5
  } cases[] = {
      {"lead straight", [](BulletWorld& w) { auto* b = w.Prepare<BL::LeadSingleLineBullet>({0, 0, 0}, {6, 0, 0}, 0); b->Run(1.0f); return static_cast<Bullet*>(b); }, false},
      {"lead path", [](BulletWorld& w) { auto* b = w.Prepare<BL::LeadSingleBullet>({0, 0, 0}, {6, 0, 0}, 0); b->Run(1.0f); return static_cast<Bullet*>(b); }, false},
      {"lead fixed point", [](BulletWorld& w) { auto* b = w.Prepare<BL::LeadScopePointBullet>({0, 0, 0}, {6, 0, 0}, 1.0f); b->Run(); return static_cast<Bullet*>(b); }, false},
      {"lead homing, target still", [](BulletWorld& w) {
         auto* target = engine::GameObject::Create("target");
         target->transform()->SetPosition({6, 0, 0});
         // The target point is left at the start on purpose: the flight can reach x = 6 only by
         // taking its aim from the target object.
         auto* b = w.Prepare<BL::LeadSingleTrackBullet>({0, 0, 0}, {0, 0, 0}, 0);
         b->SetTarget(target);
         b->Run(1.0f);
         return static_cast<Bullet*>(b); }, false},
      {"enemy straight", [](BulletWorld& w) { auto* b = w.Prepare<BE::EnemySingleLineBullet>({0, 0, 0}, {6, 0, 0}, 0); b->Run(1.0f); return static_cast<Bullet*>(b); }, false},
      {"enemy scope point", [](BulletWorld& w) { auto* b = w.Prepare<BE::EnemyScopePointBullet>({0, 0, 0}, {6, 0, 0}, 1.0f); b->Run(); return static_cast<Bullet*>(b); }, true},
  };
  for (const Case& c : cases) {
    completes = 0;
    Bullet* b = c.launch(*this);
    lead->AddBullet(b);
    EXPECT_EQ(lead->BulletCount(), 1u) << c.what;
    // Counted after the launch, while the effect is out. The launch may have borrowed the object
    // which the previous case gave back, so a count taken earlier would be off by one.
    const size_t waiting = Waiting();
    float top = 0;
    // Steps of 1/64 s are exact in binary, so the frame times add up without rounding. After 32 of
    // them half of each one-second flight is over, and nothing may have arrived.
    RunFrames(0.5f, 1.0f / 64, [&] { top = std::max(top, b->transform()->position().y); });
    EXPECT_EQ(completes, 0) << c.what;
    EXPECT_LT(b->transform()->position().x, 6.0f) << c.what;
    Vector3 landed{0.0f};
    bool seen = false;
    RunFrames(0.6f, 1.0f / 64, [&] {
      top = std::max(top, b->transform()->position().y);
      // The landing point is noted in the frame where the completion is first seen, before
      // anything later can move the returned object.
      if (completes == 1 && !seen) {
        seen = true;
        landed = b->transform()->position();
      }
    });
    EXPECT_EQ(completes, 1) << c.what;
    ExpectNear(landed, {6, 0, 0}, 1e-3f, c.what);
    // A curve whose middle control point is at height 5 peaks at 2.5, while the other flights stay
    // at height 0, so a limit of 1 separates them clearly.
    EXPECT_EQ(c.arc, top > 1.0f) << c.what << ": top " << top;
    EXPECT_EQ(Waiting(), waiting + 1) << c.what;
    EXPECT_FALSE(b->IsFlying()) << c.what;
    EXPECT_EQ(lead->BulletCount(), 0u) << c.what;  // a finished flight leaves its owner's list
    // One more second would bring out a second completion or a second return of the same effect.
    Run(1.0f);
    EXPECT_EQ(completes, 1) << c.what;
    EXPECT_EQ(Waiting(), waiting + 1) << c.what;
  }
}

TEST_F(BulletWorld, HomingFollowsAMovingTargetAndFliesOnWhenItDies) {
  struct Case {
    const char* what;
    bool dies;  // the target is destroyed at 0.7 s, after it moved
    Vector3 lands;
  } cases[] = {{"target moves at 0.5 s", false, {6, 0, 3}}, {"target moves, then dies", true, {6, 0, 3}}};
  for (const Case& c : cases) {
    completes = 0;
    auto* target = engine::GameObject::Create("target");
    target->transform()->SetPosition({6, 0, 0});
    auto* b = Prepare<BL::LeadSingleTrackBullet>({0, 0, 0}, {0, 0, 0}, 0);
    b->SetTarget(target);
    b->Run(1.0f);
    // The engine's clock runs on from case to case, so times are taken relative to the launch.
    const float start = Now();
    float arrived = -1;
    Vector3 landed{0.0f};
    bool moved = false, destroyed = false;
    RunFrames(1.5f, 1.0f / 64, [&] {
      const float t = Now() - start;
      if (!moved && t >= 0.5f) {
        target->transform()->SetPosition({6, 0, 3});
        moved = true;
      }
      // The 0.2 s between the move and the death lets the bullet aim at the new place. After that
      // it has to keep the last point it knew, (6, 0, 3).
      if (c.dies && !destroyed && t >= 0.7f) {
        engine::Destroy(target);
        destroyed = true;
      }
      if (completes == 1 && arrived < 0) {
        arrived = t;
        landed = b->transform()->position();
      }
    });
    EXPECT_EQ(completes, 1) << c.what;
    // Following the target changes where the flight ends, not when: it still takes the second
    // given at launch, within just under four frames.
    EXPECT_NEAR(arrived, 1.0f, 0.06f) << c.what;
    ExpectNear(landed, c.lands, 1e-3f, c.what);
  }

  // A target destroyed before the first re-aim: the flight ends where it was aimed at launch.
  completes = 0;
  auto* target = engine::GameObject::Create("target");
  target->transform()->SetPosition({0, 0, 6});
  auto* b = Prepare<BE::EnemySingleTrackBullet>({0, 0, 0}, {0, 0, 0}, 0);
  b->SetTarget(target);
  b->Run(0.8f);
  engine->Frame(1.0f / 64);
  // The target moves and dies between two frames, so the bullet never gets to see (5, 0, 5) and
  // must land on the launch aim at (0, 0, 6).
  target->transform()->SetPosition({5, 0, 5});
  engine::Destroy(target);
  Run(1.0f);
  EXPECT_EQ(completes, 1);
  ExpectNear(b->transform()->position(), {0, 0, 6}, 1e-3f, "destroyed at once");
}

TEST_F(BulletWorld, LeadAroundLineBulletEndsAtItsFirstHitOrPassesThrough) {
  struct Case {
    const char* what;
    bool destroyOnHit;
  } cases[] = {{"ends at its first hit", true}, {"passes through", false}};
  for (const Case& c : cases) {
    // The target lookup reads only this list, so clearing it takes the previous case's enemies out
    // of the bullet's reach.
    enemies.clear();
    completes = 0;
    // Radius 0.5: the pair at x = 4 is touched in the same frame, the third only later.
    EnemyBaseController* left = MakeEnemy({4, 0, 0.3f});
    EnemyBaseController* right = MakeEnemy({4, 0, -0.3f});
    EnemyBaseController* further = MakeEnemy({6, 0, 0});
    // The lookup returns this enemy too, as it checks distance alone, so the bullet itself has to
    // skip the dead. Only the pass-through case tests that, since the other flight ends before x =
    // 5.
    EnemyBaseController* dead = MakeEnemy({5, 0, 0});
    dead->WizardStateEntity->IsLive = false;
    auto* b = Prepare<BL::LeadSingleLineAroundBullet>({0, 0, 0}, {8, 0, 0}, 1.0f);
    b->IsAttackDestroy = c.destroyOnHit;
    b->Run();
    lead->AddBullet(b);
    // The radius comes from the second property of skill 930, given in hundredths: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(b->Radius(), 0.5f);
    const size_t waiting = Waiting();
    std::map<EnemyBaseController*, int> hits;
    std::map<EnemyBaseController*, int> lastHp;
    for (auto* e : {left, right, further, dead}) lastHp[e] = e->Entity->HpNow();
    RunFrames(1.5f, 1.0f / 64, [&] {
      for (auto* e : {left, right, further, dead}) {
        // A hit is seen as a drop in life between two frames, so several blows within one frame
        // would count once. The enemies' million life points keep them alive through repeated
        // hits.
        if (e->Entity->HpNow() < lastHp[e]) ++hits[e];
        lastHp[e] = e->Entity->HpNow();
      }
    });
    EXPECT_EQ(completes, 1) << c.what;
    EXPECT_EQ(Waiting(), waiting + 1) << c.what;
    EXPECT_EQ(lead->BulletCount(), 0u) << c.what;
    EXPECT_EQ(hits[dead], 0) << c.what;
    if (c.destroyOnHit) {
      EXPECT_EQ(hits[left], 1) << c.what;
      EXPECT_EQ(hits[right], 1) << c.what;
      EXPECT_EQ(hits[further], 0) << c.what;
      // Sideways the pair is 0.3 off the path, so a radius of 0.5 reaches them from 0.4 before x =
      // 4. The bullet therefore stops near 3.6.
      EXPECT_LT(b->transform()->position().x, 4.0f) << c.what;  // stopped where it hit
    } else {
      // At 8 units a second a frame covers 0.125, and the pair is in reach for about 0.8 units,
      // which makes roughly six hits each.
      EXPECT_GT(hits[left], 1) << c.what;  // every frame it is near
      EXPECT_EQ(hits[left], hits[right]) << c.what;
      EXPECT_GT(hits[further], 1) << c.what;
      ExpectNear(b->transform()->position(), {8, 0, 0}, 1e-3f, c.what);
    }
  }
}

TEST_F(BulletWorld, EnemyAroundLineBulletHitsTheLeadOnceOrVanishesAtItsEnd) {
  struct Case {
    const char* what;
    Vector3 leadPoint;  // the lead's hit point
    bool hits;
  } cases[] = {{"passes within its radius", {4, 0, 0.3f}, true}, {"never comes near", {4, 0, 2}, false}};
  for (const Case& c : cases) {
    completes = 0;
    // The test answers the question about the lead from a fixed point, so the lead's model can
    // stay at the origin, where the flight starts, without being hit there.
    engine->Get<Game::Scripts::Game::StrikeTargets>()->leadWithin = [&](const Vector3& p, float d) {
      return engine::math::Distance(p, c.leadPoint) <= d;
    };
    EnemyBaseController* shooter = MakeEnemy({0, 0, 0});
    // Life is refilled for each case, so that damage from the one before cannot influence the
    // count.
    lead->Entity->ResetHpValue();
    auto* b = Prepare<BE::EnemySingleLineAroundBullet>({0, 0, 0}, {8, 0, 0}, 1.0f);
    // Prepare names the lead as the source of the attack. Here the roles are swapped: the enemy
    // shoots and the lead is the target.
    b->SetAttackSourceEntity(shooter->Entity);
    b->SetAttackTargetEntity(lead->Entity);
    b->Run();
    shooter->AddBullet(b);
    const size_t waiting = Waiting();
    int hurts = 0;
    int hp = lead->Entity->HpNow();
    RunFrames(1.5f, 1.0f / 64, [&] {
      if (lead->Entity->HpNow() < hp) ++hurts;
      hp = lead->Entity->HpNow();
    });
    EXPECT_EQ(hurts, c.hits ? 1 : 0) << c.what;
    EXPECT_EQ(completes, c.hits ? 1 : 0) << c.what;  // at its end point the owner is not told
    // The effect goes back either way, so the return must not depend on the owner being told.
    EXPECT_EQ(Waiting(), waiting + 1) << c.what;
    EXPECT_EQ(shooter->BulletCount(), 0u) << c.what;
    if (!c.hits) ExpectNear(b->transform()->position(), {8, 0, 0}, 1e-3f, c.what);
  }
}

TEST_F(BulletWorld, TeardownEndsOnlyTheFlightsStillRunning) {
  // A flight still running when its actor goes: it stops and its effect goes back.
  auto* flying = Prepare<BL::LeadSingleLineBullet>({0, 0, 0}, {6, 0, 0}, 0);
  flying->Run(1.0f);
  lead->AddBullet(flying);
  Run(0.3f);
  const size_t waiting = Waiting();
  const Vector3 at = flying->transform()->position();
  lead->DeInit();
  // No frame runs between DeInit and this check: the effect has to be back in its pool when the
  // call returns.
  EXPECT_EQ(Waiting(), waiting + 1);
  EXPECT_FALSE(flying->IsFlying());
  // The flight had 0.7 s left, so a second is enough for one that was not really stopped to move
  // on or complete.
  Run(1.0f);
  EXPECT_EQ(completes, 0);
  ExpectNear(flying->transform()->position(), at, 1e-4f, "stopped");
}

TEST_F(BulletWorld, AnEffectThatWentBackMidFlightStaysWithItsNextUser) {
  // The short effect ends on its own at 0.4 s of a 1 s flight and goes back to its pool; a
  // fighter takes it again at 0.5 s. The old flight is over: it neither completes later nor takes
  // the effect from its new user, nor does the old owner's teardown.
  auto* b = Prepare<BL::LeadSingleLineBullet>({0, 0, 0}, {6, 0, 0}, 0, kShortFx);
  b->Run(1.0f);
  lead->AddBullet(b);
  Run(0.45f);
  ASSERT_EQ(Waiting(kShortFx), 1u);
  auto* pools = Game::Scripts::Game::Manager::GameSceneVFXDataManager::Instance();
  auto* again = Effect(kShortFx);
  ASSERT_EQ(again, b->VFX.get());  // the same object
  // The lease marks this one borrow of the object. If it is unchanged later, nobody has returned
  // the effect in the meantime, even though the old bullet still points to the same object.
  const uint64_t lease = pools->LeaseOf(again);
  // Without the loop the effect would end by itself after 0.4 s and go back during the next
  // second, which would hide whether the old flight had taken it.
  again->SetIsLoop(true);  // the new user shows it for as long as it likes
  EXPECT_EQ(lead->BulletCount(), 0u);
  Run(1.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(pools->LeaseOf(again), lease);
  EXPECT_TRUE(again->gameObject()->activeSelf());
  lead->DeInit();
  EXPECT_EQ(pools->LeaseOf(again), lease);
  EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(BulletWorld, AnObjectWithoutEffectMarkerIsLeftAsItWas) {
  auto* go = engine::GameObject::Create("bare");
  auto* b = go->AddComponent<BL::LeadSingleLineBullet>();
  b->SetStartPosition({0, 0, 0});
  b->SetTargetPosition({1, 0, 0});
  b->OnComplete = [this](const Bullet::SkillPtr&, Bullet*) { ++completes; };
  // The capture starts before Run so that an error logged at launch is caught as well as one
  // logged at the end.
  engine::LogCapture log;
  b->Run(0.2f);
  Run(0.5f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(log.ContainsError("子弹错误"));
  // There is no pool for this object to go back to, so it stays active where it landed, and its
  // owner is still told of the arrival.
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace strike
