/*
 * Checks the six equipment slots, numbered 10 to 15, and what their enhancing, refining and
 * re-rolling costs and yields. A slot holds an enhance level, a refine level and a set of flags;
 * the flags decide which attributes of a refine row count. Quotes work out how many levels can be
 * bought, upgrades move a slot to a given row, and both upgrades and kept re-rolls must reach the
 * player's fight unit. Random results are checked by their bounds, not by exact values.
 */
#include <string>
#include <vector>

#include "data/DataConfig/DataManager.h"
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataConfig::CsvEquipUp;
using Game::Scripts::Entity::CsvEquiptComp;
using Game::Scripts::Entity::EquipmentComponentEntity;

class EquipmentSlotsTest : public pdtest::ItemDataTest {
 protected:
  // Dereferences the lookup directly, so the id must exist in the fixture's table.
  const CsvEquipUp& Step(int id) { return *Framework::DataConfig::DataManager::Instance()->GetEquipUpById(id); }
  // Flags add up as 0 or 1, so the sum is the number switched on.
  static int FlagsOn(const CsvEquiptComp& c) {
    return c.hpTop + c.defenIgnore + c.goldMore + c.attackIgnore + c.attackTwo + c.attackHpMore + c.attackLearn +
           c.attackMore + c.attackSpeed + c.hpGet + c.attackThree + c.defenSuccess;
  }
};

TEST_F(EquipmentSlotsTest, NewSlotsAndTheirFilteredRefineRows) {
  for (int t = 10; t <= 15; ++t) {
    EXPECT_EQ(slots().GetQiangHuaLevel(t), 0u);
    EXPECT_EQ(slots().GetJingLianLevel(t), 0u);
    EXPECT_EQ(FlagsOn(*slots().GetEquiptComp(t)), 1) << t;
  }
  EXPECT_EQ(slots().GetEquiptComp(9), nullptr);
  // The row is filtered by the slot's flags: with only defenSuccess on, its value of 2 stays and
  // the other attributes become 0. The row's id and level pass through unchanged.
  const CsvEquipUp chest = slots().GetJingLianEquipUp(Step(22001), 12);
  EXPECT_EQ(chest.defenSuccess, 2);
  EXPECT_EQ(chest.goldMore + chest.attackLearn + chest.attackThree + chest.attackMore, 0);
  const CsvEquipUp bracers = slots().GetJingLianEquipUp(Step(24001), 14);
  EXPECT_EQ(bracers.attackThree, 4);
  EXPECT_EQ(bracers.defenSuccess + bracers.goldMore + bracers.attackLearn + bracers.attackMore, 0);
  EXPECT_EQ(bracers.equipupId, 24001);
  EXPECT_EQ(bracers.lv, 1);
}

TEST_F(EquipmentSlotsTest, QuotesTable) {
  // In slot 10, enhancing to level n costs 10 * n. Ten levels cost 10 + 20 + ... + 100 = 550, and
  // 60 jade pays for 10 + 20 + 30, three levels. When even the first level is too dear, maxLevel
  // and needMagic are 0 and defaultMagic carries that level's price. Refining here costs 30, then
  // 40, paid from the other balance.
  struct Case {
    const char* name;
    bool refine;
    int slot;
    uint32_t level;
    int playerLevel, jade, magic;
    int maxLevel, needMagic, defaultMagic;
  } cases[] = {
      {"ten levels at most", false, 10, 0, 50, 10000, 0, 10, 550, 0},
      {"the player's level bounds it", false, 10, 0, 4, 10000, 0, 4, 100, 0},
      {"the jade held bounds it", false, 10, 0, 50, 60, 0, 3, 60, 0},
      {"an unaffordable first level", false, 10, 0, 50, 9, 0, 0, 0, 10},
      {"the last level", false, 10, 11, 50, 10000, 0, 1, 120, 0},
      {"at the top nothing is quoted", false, 10, 12, 50, 10000, 0, 0, 0, 0},
      {"level 200 ends it", false, 11, 198, 250, 10000, 0, 2, 2, 0},
      {"no cheaper level after an unaffordable first", false, 15, 0, 50, 20, 0, 0, 0, 50},
      {"refining in cultivation", true, 10, 0, 50, 0, 70, 2, 70, 0},
      {"an unaffordable refine level", true, 10, 0, 50, 10000, 10, 0, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player().lvPlayer = c.playerLevel;
    player().coinJade = c.jade;
    player().coinMagic = c.magic;
    // The slots live on across cases, so the levels set by earlier ones are cleared first.
    slots().qianghuaWuQi = slots().jinglianWuQi = slots().qianghuaTouKui = slots().qianghuaXueZi = 0;
    if (c.refine)
      slots().jinglianWuQi = c.level;
    else if (c.slot == 10)
      slots().qianghuaWuQi = c.level;
    else if (c.slot == 11)
      slots().qianghuaTouKui = c.level;
    Framework::DataConfig::CsvItem item;
    item.itemType = c.slot;
    const auto q = c.refine ? slots().SetJinLianTextInfo(item) : slots().SetQianghuaTextInfo(item);
    EXPECT_EQ(q.maxLevel, c.maxLevel);
    EXPECT_EQ(q.needMagic, c.needMagic);
    EXPECT_EQ(q.defaultMagic, c.defaultMagic);
    if (c.maxLevel > 0) {
      // Both kinds keep the row the buy moves the slot to.
      ASSERT_TRUE(q.mCsvEquipt.has_value());
      // The row is that of the final level, not of the next one: from level 0 with ten levels
      // bought it is level 10.
      EXPECT_EQ(q.mCsvEquipt->lv, static_cast<int>(c.level) + c.maxLevel);
    }
    if (c.refine && c.maxLevel > 0) {
      ASSERT_TRUE(q.mCsvEquipt.has_value());
      EXPECT_EQ(q.mCsvEquipt->equipupId, 20002);
      EXPECT_EQ(q.priceItemId, 1003);
    }
  }
}

TEST_F(EquipmentSlotsTest, DrawCountTable) {
  // The pool size shifts most results: a roll of 80 gives 2 with a pool of 5 and -2 with a pool of
  // 1, so the result is not held at zero. At a roll of 88 the count of earlier re-rolls matters
  // too: up to 5 gives 4 draws, 6 gives all 5.
  struct Case {
    int roll, pool;
    uint32_t before;
    int draws;
  } cases[] = {
      {88, 5, 0, 4}, {88, 5, 5, 4}, {88, 5, 6, 5}, {1, 5, 0, 3}, {34, 5, 0, 3}, {40, 5, 0, 1}, {55, 5, 0, 4},
      {74, 5, 0, 1}, {75, 5, 0, 4}, {80, 5, 0, 2}, {85, 5, 0, 4}, {87, 5, 0, 2}, {95, 5, 0, 4}, {100, 5, 0, 2},
      {1, 1, 0, -1}, {80, 1, 0, -2}, {85, 1, 0, 0}, {88, 1, 9, 1}, {40, 1, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EquipmentComponentEntity::DrawCount(c.roll, c.pool, c.before), c.draws) << "roll " << c.roll << " pool " << c.pool;
}

TEST_F(EquipmentSlotsTest, ReRollsDrawFromThePoolAndAreCountedNotKept) {
  EXPECT_EQ(slots().GetAdditionKeys(Step(20001)),
            (std::vector<std::string>{"生命上限", "无视防御", "会心一击", "攻击增加", "生命吸取"}));
  // A copy, so that it still shows the old flags if the slot changes during the loop.
  const CsvEquiptComp before = *slots().GetEquiptComp(10);
  // The outcome is random, so many rolls are tried and each one must stay within the five flags of
  // the pool.
  for (int i = 0; i < 40; ++i) {
    const CsvEquiptComp roll = slots().GetRandomEquiptComp(10);
    EXPECT_FALSE(roll.goldMore || roll.attackIgnore || roll.attackHpMore || roll.attackLearn || roll.attackSpeed ||
                 roll.attackThree || roll.defenSuccess)
        << "a flag outside the pool";
    EXPECT_LE(FlagsOn(roll), 5);
  }
  EXPECT_EQ(slots().xilianWuQi, 40u);
  // A re-roll only returns a proposal and raises the counter; the slot changes when SetEquiptComp
  // is given the result.
  EXPECT_EQ(slots().GetEquiptComp(10)->attackMore, before.attackMore);
  EXPECT_EQ(slots().XilianTostring(), "武器40-0-0-0-0-0");

  std::vector<int> list{4, 5, 6};
  std::vector<int> drawn;
  while (!list.empty()) drawn.push_back(EquipmentComponentEntity::GetRandomNum(list));
  // The draw order is random. Sorting shows that each value came out exactly once, because a drawn
  // value is removed from the list.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(EquipmentComponentEntity::GetRandomNum(list), -1);
}

TEST_F(EquipmentSlotsTest, UpgradesAndKeptReRollsReachTheFightUnit) {
  // Returns a copy, so start keeps the figures from before the upgrades.
  const auto unit = [&] { return player().wizardEntity; };
  const auto start = unit();
  pdtest::EventCounter refresh(Framework::Events::RefreshMainPlayerForFight);
  slots().UpgradeQianHuaEquipt(10, Step(10003));
  slots().UpgradeJingLianEquipt(slots().GetJingLianEquipUp(Step(20001), 10), 10);
  Drain();
  EXPECT_EQ(refresh.count, 2);
  EXPECT_EQ(slots().QianghuaTostring(), "武器3-0-0-0-0-0");
  EXPECT_EQ(slots().JingLianTostring(), "武器1-0-0-0-0-0");
  EXPECT_EQ(unit().attackPhys, start.attackPhys + 9);
  EXPECT_EQ(unit().attackMore, start.attackMore + 7);
  EXPECT_EQ(unit().hpGet, start.hpGet);

  CsvEquiptComp kept;
  kept.hpGet = true;
  // The slot's refine row stays the same and only the flags change: its attackMore of 7 stops
  // counting and its hpGet of 3 starts. The old contribution must be taken out, not just the new
  // one added.
  slots().SetEquiptComp(kept, 10);
  Drain();
  EXPECT_EQ(unit().hpGet, start.hpGet + 3);
  EXPECT_EQ(unit().attackMore, start.attackMore) << "a flag no longer on still counts";
  EXPECT_EQ(unit().hpTop, start.hpTop);
}

// A table whose refine rows stand before the enhance rows of the same levels.
class ShuffledStepsTest : public EquipmentSlotsTest {
 protected:
  const char* Config() const override {
    // Static because the caller receives a bare pointer; a local string would be gone on return.
    static const std::string text = [] {
      auto doc = nlohmann::ordered_json::parse(pdtest::ItemConfigText());
      auto& steps = doc["equipupList"];
      std::reverse(steps.begin(), steps.end());
      return doc.dump();
    }();
    return text.c_str();
  }
};

TEST_F(ShuffledStepsTest, EachLookupKeepsToItsIdRange) {
  // Both kinds have a row for level 1, so matching by level alone would return whichever stands
  // first. The ids tell them apart: 10001 for enhancing, 20001 for refining.
  slots().qianghuaWuQi = 1;
  slots().jinglianWuQi = 1;
  ASSERT_NE(slots().GetQianghuaCsvEquiptUp(10, false), nullptr);
  EXPECT_EQ(slots().GetQianghuaCsvEquiptUp(10, false)->equipupId, 10001);
  EXPECT_EQ(slots().GetJingLianCsvEquiptUp(10, false)->equipupId, 20001);
  engine::LogCapture log;
  // The slot's rows end at level 12, so 13 gives null and a logged error that names the slot and
  // level.
  slots().qianghuaWuQi = 13;
  EXPECT_EQ(slots().GetQianghuaCsvEquiptUp(10, false), nullptr);
  EXPECT_TRUE(log.ContainsError("错误：无法找到强化数据itemType=WuQi level=13isNextFalse"));
}

}  // namespace
