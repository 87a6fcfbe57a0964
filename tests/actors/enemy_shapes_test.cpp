// The enemy's hit shapes: targets exactly on, just inside and just outside each edge, placed along
// the enemy's own axes; and the delayed judges against where the lead stands when they run.
#include <string>

#include "actors/Enemy/AttackTypeHandler/EnemyAttackTypeHandlers.h"
#include "data/Entity/WizardSkillEntity.h"
#include "tests/actors/EnemyFixture.h"

namespace entest {
namespace {

using namespace Game::Scripts::Game::Enemy::AttackTypeHandler;

struct ShapeCase {
  std::string what;
  float ahead;     // along the enemy's forward
  float aside;     // along its right
  bool hit;
};

class EnemyShapes : public EnemyWorld {
 protected:
  // The enemy stands off the origin facing the world forward, so the edge cases stay exact.
  void SetUp() override {
    source_ = engine::GameObject::Create("Source");
    source_->transform()->SetPosition({2, 0, 3});
    target_ = engine::GameObject::Create("Target");
  }
  engine::Vector3 At(float ahead, float aside) const {
    const auto* t = source_->transform();
    return t->position() + engine::math::Normalize(t->forward()) * ahead + engine::math::Normalize(t->right()) * aside;
  }
  void Check(const BaseAttackHandler& shape, const std::vector<ShapeCase>& cases) {
    for (const auto& c : cases) {
      target_->transform()->SetPosition(At(c.ahead, c.aside));
      EXPECT_EQ(shape.Contains(source_->transform(), target_->transform()), c.hit) << c.what;
    }
  }
  static std::shared_ptr<Game::Scripts::Entity::WizardSkillEntity> Skill(std::vector<int> props) {
    auto s = std::make_shared<Game::Scripts::Entity::WizardSkillEntity>();
    s->typeSkillProp = std::move(props);
    return s;
  }
  engine::GameObject* source_ = nullptr;
  engine::GameObject* target_ = nullptr;
};

// (ahead, aside) of a point `r` away at `degrees` off the forward axis.
ShapeCase Polar(std::string what, float r, float degrees, bool hit) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {std::move(what), r * std::cos(a), r * std::sin(a), hit};
}

TEST_F(EnemyShapes, TheShapesFollowTheEnemysFacing) {
  source_->transform()->SetEulerAngles({0, 90, 0});  // facing the world right
  FanAttackHandler fan;
  fan.Radius = 2.0f;
  fan.Angle = 90.0f;
  LinearAttackHandler line;
  line._length = 3.0f;
  line._width = 0.5f;
  for (const auto* shape : std::initializer_list<const BaseAttackHandler*>{&fan, &line}) {
    target_->transform()->SetPosition({3.5f, 0, 3});  // 1.5 along the world right
    EXPECT_TRUE(shape->Contains(source_->transform(), target_->transform()));
    target_->transform()->SetPosition({2, 0, 4.5f});  // 1.5 along the world forward: beside it now
    EXPECT_FALSE(shape->Contains(source_->transform(), target_->transform()));
  }
}

TEST_F(EnemyShapes, AFanOfHalfACircleIsClosedAtItsRadiusAndOpenAtItsSides) {
  FanAttackHandler fan;
  fan.Radius = 2.0f;
  fan.Angle = 180.0f;
  Check(fan, {{"1.9 ahead", 1.9f, 0, true},
              {"2.0 ahead, on the radius", 2.0f, 0, true},
              {"2.01 ahead", 2.01f, 0, false},
              {"exactly beside", 0, 1.0f, false},
              {"just ahead of the side", 0.01f, 1.0f, true},
              {"behind", -0.5f, 0, false},
              Polar("inside the arc, 60 degrees off", 1.99f, 60, true),
              Polar("past the arc, 60 degrees off", 2.01f, 60, false)});
  fan.Angle = 180.05f;  // within 0.1 of half a circle: the same test
  Check(fan, {{"exactly beside", 0, 1.0f, false}});
}

TEST_F(EnemyShapes, ANarrowFanIsOpenAtItsRadiusAndClosedAtItsHalfAngle) {
  FanAttackHandler fan;
  fan.Radius = 2.0f;
  fan.Angle = 90.0f;
  Check(fan, {{"2.0 ahead, on the radius", 2.0f, 0, false},
              {"1.99 ahead", 1.99f, 0, true},
              Polar("1.9 at 44 degrees", 1.9f, 44, true),
              Polar("1.9 at 45 degrees, on the edge", 1.9f, 45, true),
              Polar("1.9 at 46 degrees", 1.9f, 46, false),
              Polar("1.9 at -44 degrees", 1.9f, -44, true),
              Polar("1.9 at -46 degrees", 1.9f, -46, false),
              {"on the enemy itself: no direction, so 90 degrees off", 0, 0, false}});
}

TEST_F(EnemyShapes, ALineIsClosedAtItsFarEndAndOpenAtItsSides) {
  LinearAttackHandler line;  // a skill of [300, 50]
  line._length = 3.0f;
  line._width = 0.5f;
  Check(line, {{"2.9 ahead, 0.49 aside", 2.9f, 0.49f, true},
               {"2.9 ahead, 0.5 aside", 2.9f, 0.5f, false},
               {"2.9 ahead, -0.49 aside", 2.9f, -0.49f, true},
               {"2.9 ahead, -0.5 aside", 2.9f, -0.5f, false},
               {"3.0 ahead, on the far end", 3.0f, 0, true},
               {"3.01 ahead", 3.01f, 0, false},
               {"level with the enemy", 0, 0.2f, false},
               {"just ahead", 0.01f, 0, true},
               {"behind", -1.0f, 0, false}});
}

TEST_F(EnemyShapes, AroundSingleAndScopeCirclesAreClosed) {
  AroundAttackHandler around;
  around._radius = 1.5f;
  Check(around, {{"on the radius", 0, 1.5f, true},
                 {"inside", -1.49f, 0, true},
                 {"outside", 1.51f, 0, false}});

  SingleAttackHandler single;
  single.Skill = Skill({150});
  Check(single, {{"on its reach", 1.5f, 0, true}, {"past its reach", 0, -1.51f, false}});

  // Scope: within Distance of the enemy and within Radius of the warned point, both closed.
  ScopeAttackHandler scope;
  scope.Distance = 3.0f;
  scope.Radius = 1.0f;
  scope.targetPosition = At(2.5f, 0);
  Check(scope, {{"at the warned point", 2.5f, 0, true},
                {"on the Distance, 0.5 from the point", 3.0f, 0, true},
                {"past the Distance, 0.51 from the point", 3.01f, 0, false},
                {"on the Radius round the point", 2.5f, 1.0f, true},
                {"just inside the Radius", 2.5f, 0.99f, true},
                {"just outside the Radius", 1.49f, 0, false}});
}

}  // namespace
}  // namespace entest
