/*
 * Drives the player's equipment through its public calls and reads the result back from the worn
 * slots, the fight unit's attack and the posted events. Events are queued, so a test makes its
 * counters first, changes the equipment, calls Drain() and then looks at the counts. Slot ids 10,
 * 11 and 12 are indexes 0, 1 and 2 of m_playerEquiptList, and some tests write that list directly
 * to skip the wearing rules.
 */
#include <string>

#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataConfig::CsvItem;
namespace Events = Framework::Events;

class WornEquipmentTest : public pdtest::ItemDataTest {};

// The attack is compared with its value before any sword: 2001 brings +4 and 2002 brings +9. If
// the first sword's share stayed after the swap, the sum would be +13.
TEST_F(WornEquipmentTest, WearingIntoAnEmptyThenAFullSlot) {
  const int attackBefore = player().wizardEntity.attackPhys;
  pdtest::EventCounter changed(Events::PlayerChangeEquipt);
  pdtest::EventCounter refresh(Events::RefreshMainPlayerForFight);
  pdtest::ItemCatcher cut(Events::PlayerCutEquipt);
  equipment().ChangeEquipment(&Row(2001));
  Drain();
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(refresh.count, 1);
  EXPECT_TRUE(cut.items.empty());
  EXPECT_EQ(player().wizardEntity.attackPhys, attackBefore + 4) << "the fight unit was not rebuilt with the sword";

  equipment().ChangeEquipment(&Row(2002));
  Drain();
  // An ASSERT, because the next lines index the first caught item.
  ASSERT_EQ(cut.items.size(), 1u);
  EXPECT_EQ(cut.items[0].itemId, 2001);
  EXPECT_TRUE(cut.items[0].isBag);
  EXPECT_EQ(equipment().WornItem(10)->itemId, 2002);
  EXPECT_EQ(player().wizardEntity.attackPhys, attackBefore + 9) << "the old block stayed";
  // Wearing gets a pointer to the configuration row, so the bag flag must be set on the player's
  // own item and not on the row that later lookups share.
  EXPECT_FALSE(Row(2002).isBag) << "the configuration row changed";
}

TEST_F(WornEquipmentTest, RefusedWearing) {
  equipment().ChangeEquipment(&Row(2001));
  Drain();
  // Created after the first Drain(), so the event of putting on 2001 is not counted and the
  // expected 0 covers the three refusals.
  pdtest::EventCounter changed(Events::PlayerChangeEquipt);
  engine::LogCapture log;
  // Passes the very item held in the slot, which leads to the already-worn refusal; 3001 is
  // refused for its type and null without a change.
  equipment().ChangeEquipment(&*equipment().m_playerEquiptList[0]);
  equipment().ChangeEquipment(&Row(3001));
  equipment().ChangeEquipment(nullptr);
  Drain();
  EXPECT_TRUE(log.ContainsError("该装备已经穿戴在身上了"));
  EXPECT_TRUE(log.Contains("当前物品不是装备:itemType=4"));
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(equipment().WornItem(10)->itemId, 2001);
}

TEST_F(WornEquipmentTest, UpgradeSuggestions) {
  equipment().ChangeEquipment(&Row(2001));
  // A separate object with the same values, so the comparison has to be by power and a tie counts
  // as no improvement.
  const CsvItem sameSword = Row(2001).Clone();
  struct Case {
    const char* name;
    const CsvItem* item;
    bool better;
  } cases[] = {
      {"a prop", &Row(3001), false},
      {"any equipment for an empty slot", &Row(2003), true},
      {"equal power", &sameSword, false},
      {"more power", &Row(2002), true},
      {"nothing", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(equipment().GetPowerItemResult(c.item), c.better) << c.name;
}

// The rows sit on both sides of each limit: 10 jade lights the enhance dot and 9 does not, 30
// cultivation lights the refine dot and 29 does not. A slot already at the player's level stays
// dark even with jade to spare.
TEST_F(WornEquipmentTest, RedDotsTable) {
  struct Case {
    const char* name;
    bool wearWeapon;
    int jade, magic, playerLevel;
    uint32_t weaponEnhance;
    bool enhanceDot, refineDot;
  } cases[] = {
      {"nothing worn", false, 999, 999, 1, 0, false, false},
      {"the next level's jade held", true, 10, 0, 1, 0, true, false},
      {"one jade short", true, 9, 0, 1, 0, false, false},
      {"the slot at the player's level", true, 20, 0, 1, 1, false, false},
      {"refining is paid in cultivation, not jade", true, 1000, 29, 1, 0, true, false},
      {"the cultivation held", true, 0, 30, 1, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the slots left by the previous row, so a weapon is present just where the row asks
    // for one.
    equipment().m_playerEquiptList.assign(6, std::nullopt);
    equipment().m_playerEquiptList[1] = Row(2003).Clone();  // a helmet at its top: never qualifies
    slots().qianghuaTouKui = 201;
    slots().jinglianTouKui = 1;
    if (c.wearWeapon) equipment().m_playerEquiptList[0] = Row(2001).Clone();
    player().coinJade = c.jade;
    player().coinMagic = c.magic;
    player().lvPlayer = c.playerLevel;
    slots().qianghuaWuQi = c.weaponEnhance;
    EXPECT_EQ(equipment().GetRedTip_qh(), c.enhanceDot);
    EXPECT_EQ(equipment().GetRedTip_jl(), c.refineDot);
    // Read after both getters, so the stored flag must match the enhance result and survive the
    // refine check.
    EXPECT_EQ(equipment().redTip_qh, c.enhanceDot);
  }
}

// The limit is inclusive: level 2 is refused and level 3 passes. A refused check leaves its reason
// in the matching tip field, which is why the tip is read after the call.
TEST_F(WornEquipmentTest, FeatureLocks) {
  player().lvPlayer = 2;
  EXPECT_FALSE(equipment().GetIsCanUse_qh());
  EXPECT_EQ(equipment().CanTip_qh, "角色等级达到3级解锁");
  EXPECT_FALSE(equipment().GetIsCanUse_xl());
  EXPECT_EQ(equipment().CanTip_xl, "角色等级达到3级解锁");
  player().lvPlayer = 3;
  EXPECT_TRUE(equipment().GetIsCanUse_jl());
}

TEST_F(WornEquipmentTest, DeveloperFillReplacesEverySlot) {
  equipment().ChangeEquipment(&Row(2002));
  // Puts a sword into slot 12, which the fill leaves empty, so the test fails if the fill merely
  // overwrites the slots it has items for.
  equipment().m_playerEquiptList[2] = Row(2001).Clone();
  player().lvPlayer = 1;
  equipment().SetPlayerEquitpList(3);
  Drain();
  EXPECT_EQ(equipment().WornItem(10)->itemId, 2001);
  EXPECT_EQ(equipment().WornItem(11)->itemId, 2003);
  EXPECT_EQ(equipment().WornItem(12), nullptr);
  EXPECT_EQ(equipment().countEntityForFight().hpGet, 0) << "the dropped orange sword still counts";
}

}  // namespace
