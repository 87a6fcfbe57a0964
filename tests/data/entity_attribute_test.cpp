/*
 * Checks the attribute block that holds a unit's fighting figures and the record that tallies
 * earned currencies. Blocks are compared through plain fields or through their ToString text, so a
 * single string comparison covers every field the text prints. Adding one block to another and
 * cutting it again must be exact inverses, while identity fields of the target stay untouched.
 * Filling from row text is tolerant: wrong types and broken text leave fields as they were.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/Entity/Entity.h"
#include "data/Entity/SkillEarnings.h"
#include "engine/core/Engine.h"

namespace {

using Game::Scripts::Entity::Entity;
using Game::Scripts::Entity::SkillEarnings;

Entity Block(int attackPhys, int hpTop, int defenPhys = 0) {
  Entity e;
  e.attackPhys = attackPhys;
  e.hpTop = hpTop;
  e.defenPhys = defenPhys;
  return e;
}

TEST(EntityBlock, PowerIsWeightedSumOverHundredTruncatedTowardZero) {
  // The power is the sum of attribute times weight, divided by 100 as integers. So -150 gives -1,
  // where rounding down would give -2.
  struct Case {
    int attack, hp, weightAttack, weightHp, power;
  } cases[] = {
      {199, 0, 1, 0, 1},      // 1.99
      {200, 0, 1, 0, 2},
      {-150, 0, 1, 0, -1},    // negative sums truncate toward zero
      {100, 50, 10, 2, 11},   // (1000 + 100) / 100
      {0, 0, 5, 5, 0},
      {2000000, 0, 1, 0, 20000},
  };
  for (const auto& c : cases) {
    const Entity thing = Block(c.attack, c.hp);
    const Entity weights = Block(c.weightAttack, c.weightHp);
    EXPECT_EQ(Entity::GetEntityPower(&thing, &weights), c.power) << c.attack << " " << c.hp;
  }
  // A null block on either side gives 0 instead of being dereferenced.
  const Entity any = Block(1, 1);
  EXPECT_EQ(Entity::GetEntityPower(nullptr, &any), 0);
  EXPECT_EQ(Entity::GetEntityPower(&any, nullptr), 0);
}

TEST(EntityBlock, PowerSumWrapsIn32BitsInsteadOfTrapping) {
  // Each product wraps to -2, and -4 / 100 truncates to 0. A 64-bit sum would give 85899345, so
  // widening the arithmetic changes the result and fails here.
  const Entity thing = Block(INT_MAX, INT_MAX);
  const Entity weights = Block(2, 2);
  // (2^31 - 1) * 2 * 2 wraps to -4 in 32 bits: the figure is the wrapped one, no crash.
  EXPECT_EQ(Entity::GetEntityPower(&thing, &weights), 0);
}

TEST(EntityBlock, AddThenCutRestoresTargetAndLeavesIdentityFields) {
  Entity target = Block(7, 100, 3);
  target.entityId = 42;
  target.type = 1;
  target.lv = 9;
  target.moveSpeed = 500;
  // Copied after the identity fields are set, so the later text comparison covers them too.
  const Entity before = target;
  // The negative hpTop makes the add lower the target from 100 to 80, and the cut must raise it
  // again.
  Entity source = Block(5, -20, 8);
  source.entityId = 1;
  source.type = 2;
  source.lv = 3;
  source.moveSpeed = 7;
  source.attackSpeed = 11;

  Entity::AddEntityToAnother(&source, &target);
  EXPECT_EQ(target.attackPhys, 12);
  EXPECT_EQ(target.hpTop, 80);
  EXPECT_EQ(target.defenPhys, 11);
  EXPECT_EQ(target.attackSpeed, 11);
  EXPECT_EQ(target.entityId, 42);
  EXPECT_EQ(target.type, 1);
  EXPECT_EQ(target.lv, 9);
  EXPECT_EQ(target.moveSpeed, 500);

  Entity::CutEntityToAnother(&source, &target);
  EXPECT_EQ(target.ToString(), before.ToString());

  Entity::AddEntityToAnother(nullptr, &target);
  Entity::AddEntityToAnother(&source, nullptr);
  EXPECT_EQ(target.ToString(), before.ToString());
}

TEST(EntityBlock, FillsFromRowTextByNameKeepingUnnamedFields) {
  engine::Engine eng;
  Entity e;
  e.InitFromJSON(R"({"attackPhys": 12, "hpTop": 300, "iconName": "x", "lv": "7", "skillList": [1, 2]})");
  EXPECT_EQ(e.attackPhys, 12);
  EXPECT_EQ(e.hpTop, 300);
  EXPECT_EQ(e.defenFir, 0);
  EXPECT_EQ(e.lv, 0);  // a text level is not a number: skipped
  EXPECT_GE(e.entityId, 0);
  EXPECT_LE(e.entityId, 999999);

  // An id named in the row is kept; the range above applies to a row without one.
  Entity withId;
  withId.InitFromJSON(R"({"entityId": 123456})");
  EXPECT_EQ(withId.entityId, 123456);

  Entity a, b;
  a.InitFromJSON("{}");
  b.InitFromJSON("{}");
  EXPECT_NE(a.entityId, b.entityId);

  // Text that does not parse must leave the block as it was, not half cleared.
  Entity broken = Block(1, 2);
  broken.InitFromJSON("{not json");
  EXPECT_EQ(broken.attackPhys, 1);
}

TEST(EntityBlock, TextHasAllFieldsInDeclarationOrder) {
  Entity e = Block(1, 2);
  const std::string text = e.ToString();
  // Position 0 pins the start of the text, and the closing brace in the next check pins
  // attackSpeed as the last field.
  EXPECT_EQ(text.find("{\"entityId\":0,\"type\":0,\"lv\":0,\"moveSpeed\":0,\"defenPhys\":0,"), 0u) << text;
  EXPECT_NE(text.find("\"attackMore\":0,\"attackHpMore\":0,\"attackSpeed\":0}"), std::string::npos) << text;
}

TEST(SkillEarningsRecord, AddsByCurrencyIdAndResetKeepsIds) {
  SkillEarnings r;
  r.AddQuestAward(1003, 500);
  r.AddQuestAward(1003, 500);
  r.AddQuestAward(1001, 7);
  r.AddQuestAward(1002, 3);
  r.AddQuestAward(1005, 1);
  r.AddQuestAward(1007, 2);
  r.AddQuestAward(1008, 4);
  // 1004 and 2001 belong to no counter, so their 99 must not turn up in any of the six totals.
  r.AddQuestAward(1004, 99);
  r.AddQuestAward(2001, 99);
  EXPECT_EQ(r.magicNum, 1000);
  EXPECT_EQ(r.jadeNum, 7);
  EXPECT_EQ(r.powerNum, 3);
  EXPECT_EQ(r.keyNum, 1);
  EXPECT_EQ(r.ticketNum, 2);
  EXPECT_EQ(r.lingqidanNum, 4);

  r.isBaoXiang = true;
  r.titleName = "获得收益";
  r.mCsvItemList.emplace();
  r.ResetInit();
  EXPECT_EQ(r.keyID, 1005);
  EXPECT_EQ(r.jadeID, 1001);
  EXPECT_FALSE(r.isBaoXiang);
  EXPECT_TRUE(r.titleName.empty());
  EXPECT_FALSE(r.mCsvItemList.has_value());
  EXPECT_EQ(r.magicNum + r.jadeNum + r.powerNum + r.keyNum + r.ticketNum + r.lingqidanNum, 0);
}

}  // namespace
