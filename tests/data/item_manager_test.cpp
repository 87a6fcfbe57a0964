/*
 * Checks how the item manager debits, credits, reads and describes what the player holds. The
 * payment and credit tables set known balances through Hold, make one call per case and read back
 * the coins and the bag, so a refused call must be seen to change nothing. The enhance and refine
 * tests set a slot's level first, then compare a current and a next column built from the item,
 * the level's step and, where given, a second item. The last test empties a pooled list.
 */
#include <string>
#include <vector>

#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/PooledObject.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataConfig::CsvItem;
using Game::Scripts::Game::Manager::ItemManager;
using Game::Scripts::Items::PropertyItemInfo;

class ItemManagerTest : public pdtest::ItemDataTest {
 protected:
  ItemManager& items() { return *ItemManager::Instance(); }
  // Writes the fields directly, so the starting state does not rest on the debits and credits
  // being tested. Zero keys leave the bag empty instead of holding an entry with a count of 0.
  void Hold(int jade, int magic, int power, int keys) {
    player().coinJade = jade;
    player().coinMagic = magic;
    player().coinPower = power;
    bag().m_allItemList.clear();
    if (keys > 0) {
      // The count goes on a clone so that the configuration row keeps its own.
      CsvItem key = Row(1005).Clone();
      key.currentItemNum = keys;
      bag().m_allItemList.push_back(key);
    }
  }
  // The result points into rows, so it lasts until that vector is changed or reassigned; null
  // means no row has the name.
  static const PropertyItemInfo* Find(const std::vector<PropertyItemInfo>& rows, const std::string& name) {
    for (const auto& r : rows)
      if (r.Name == name) return &r;
    return nullptr;
  }
};

// A need equal to the balance is paid, 10 of 10 jade leaving 0, while 11 is refused with the 10
// untouched. A need of 0 succeeds without a change, and a negative one is refused, so a debit
// cannot turn into a credit.
TEST_F(ItemManagerTest, PayingTable) {
  struct Case {
    const char* name;
    int id;
    int need;
    bool paid;
    int jade, magic, power, keys;  // after; each starts at 10, 20, 30 and 4
    const char* error;
  } cases[] = {
      {"jade", 1001, 10, true, 0, 20, 30, 4, nullptr},
      {"jade over the balance", 1001, 11, false, 10, 20, 30, 4, nullptr},
      {"nothing of nothing", 1001, 0, true, 10, 20, 30, 4, nullptr},
      {"a negative need", 1001, -5, false, 10, 20, 30, 4, nullptr},
      {"stamina", 1002, 30, true, 10, 20, 0, 4, nullptr},
      {"cultivation", 1003, 7, true, 10, 13, 30, 4, nullptr},
      {"golden keys from the bag", 1005, 3, true, 10, 20, 30, 1, nullptr},
      {"more keys than held", 1005, 5, false, 10, 20, 30, 4, nullptr},
      {"a negative key need", 1005, -1, false, 10, 20, 30, 4, nullptr},
      {"refused id", 1004, 1, false, 10, 20, 30, 4, "--------"},
      {"the other refused id", 1006, 1, false, 10, 20, 30, 4, "---------"},
      {"an item that is no currency", 3001, 1, false, 10, 20, 30, 4, nullptr},
      {"an id without a row", 7777, 1, false, 10, 20, 30, 4, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(10, 20, 30, 4);
    // A new capture per case keeps an earlier case's error from satisfying this one; a null error
    // leaves the log unchecked.
    engine::LogCapture log;
    EXPECT_EQ(items().CutPlayerCoinByItemID(c.id, c.need), c.paid);
    EXPECT_EQ(player().coinJade, c.jade);
    EXPECT_EQ(player().coinMagic, c.magic);
    EXPECT_EQ(player().coinPower, c.power);
    EXPECT_EQ(bag().GetItemNumByItemID(1005), c.keys);
    if (c.error) {
      EXPECT_TRUE(log.ContainsError(c.error));
    }
  }
}

TEST_F(ItemManagerTest, CreditingTable) {
  struct Case {
    const char* name;
    int id;
    int value;
    bool credited;
    int jade, keys, swords;
  } cases[] = {
      {"jade", 1001, 5, true, 15, 0, 0},
      {"a negative credit", 1001, -5, false, 10, 0, 0},
      {"a new stack of keys", 1005, 5, true, 10, 5, 0},
      {"a negative key credit", 1005, -5, false, 10, 0, 0},
      {"equipment as separate entries", 2001, 3, true, 10, 0, 3},
      {"refused id", 1006, 5, false, 10, 0, 0},
      {"an id without a row", 7777, 5, false, 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(10, 0, 0, 0);
    EXPECT_EQ(items().AddPlayerCoinByID(c.id, c.value), c.credited);
    EXPECT_EQ(player().coinJade, c.jade);
    EXPECT_EQ(bag().GetItemNumByItemID(1005), c.keys);
    EXPECT_EQ(bag().GetItemNumByItemID(2001), c.swords);
  }
  // The table empties the bag before each credit, so stacking needs its own steps: two credits of
  // 5 keys must end as one entry of 10, not two of 5.
  Hold(0, 0, 0, 0);
  ASSERT_TRUE(items().AddPlayerCoinByID(1005, 5));
  ASSERT_TRUE(items().AddPlayerCoinByID(1005, 5));
  EXPECT_EQ(bag().m_allItemList.size(), 1u);
  EXPECT_EQ(bag().GetItemNumByItemID(1005), 10);
  engine::LogCapture log;
  items().AddPlayerCoinByID(7777, 1);
  EXPECT_TRUE(log.Contains("无法找到物品数据\u3000itemID=7777"));
}

TEST_F(ItemManagerTest, BalancesFollowTheRowsType) {
  // Four different amounts, so a wrong balance read shows up in the number returned.
  Hold(42, 7, 3, 6);
  EXPECT_EQ(items().GetPlayerCoinByItemId(1001), 42);
  EXPECT_EQ(items().GetPlayerCoinByItemId(3003), 42) << "a type-3 row reads jade whatever its id";
  EXPECT_EQ(items().GetPlayerCoinByItemId(1003), 7);
  EXPECT_EQ(items().GetPlayerCoinByItemId(1002), 3);
  EXPECT_EQ(items().GetPlayerCoinByItemId(1005), 6);
  EXPECT_EQ(items().GetPlayerCoinByItemId(2001), 0);
  EXPECT_EQ(items().GetPlayerCoinByItemId(7777), 0);
  engine::LogCapture log;
  EXPECT_EQ(items().GetPlayerCoinByItemId(3002), 0);
  EXPECT_TRUE(log.Contains("掉落礼包"));
}

TEST_F(ItemManagerTest, PowerIsWeighedByItem1000) {
  // The weights count in hundredths: at 100 a point of attack is worth 1, at 10 a point of life is
  // worth 0.1.
  EXPECT_EQ(items().GetItemPower(Row(2001)), 4);  // 4 attack x 100 / 100
  EXPECT_EQ(items().GetItemPower(Row(2003)), 2);  // 20 life x 10 / 100
}

TEST_F(ItemManagerTest, EnhanceRows) {
  // Level 0: the item alone now, the item plus level 1 next.
  auto rows = items().GetQiangHuaDefaultPropertys(&Row(2001), nullptr);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "物理攻击");
  EXPECT_EQ(rows[0].Value, 4);
  // The item's 4 plus 3 from level 1. Levels 2 and 12 add 6 and 36 below, again 3 a level.
  EXPECT_EQ(rows[0].NextValue, 7);
  EXPECT_FALSE(rows[0].isShowUp);

  // Level 2 compared with a worn orange sword: the next column is the worn item with this level.
  slots().qianghuaWuQi = 2;
  rows = items().GetQiangHuaDefaultPropertys(&Row(2001), &Row(2002));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Value, 6 + 4);
  EXPECT_EQ(rows[0].NextValue, 6 + 9);
  EXPECT_TRUE(rows[0].isShowUp);

  // The top level: the next column holds only the item's part.
  slots().qianghuaWuQi = 12;
  rows = items().GetQiangHuaDefaultPropertys(&Row(2001), nullptr);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Value, 36 + 4);
  EXPECT_EQ(rows[0].NextValue, 4);
  EXPECT_TRUE(items().GetQiangHuaDefaultPropertys(nullptr, nullptr).empty());
}

TEST_F(ItemManagerTest, RefineRowsFollowTheSlotsFlags) {
  slots().jinglianWuQi = 1;  // the weapon's default flag: attackMore
  auto rows = items().GetJingLianAddtPropertys(&Row(2002), nullptr);
  const auto* more = Find(rows, "攻击增加");
  const auto* drain = Find(rows, "生命吸取");
  ASSERT_TRUE(more && drain);
  EXPECT_EQ(rows.size(), 2u) << "life on the step row is not switched on";
  EXPECT_EQ(more->Value, 7);
  EXPECT_EQ(more->NextValue, 8);
  // Both columns show the 2 that item 2002 carries itself; the next refine step raises just the
  // flagged attribute, from 7 to 8.
  EXPECT_EQ(drain->Value, 2);
  EXPECT_EQ(drain->NextValue, 2);

  // Compared with an item without the attribute: no comparison mark.
  rows = items().GetJingLianAddtPropertys(&Row(2002), &Row(2001));
  // Looked up again because assigning rows has invalidated the earlier pointers.
  drain = Find(rows, "生命吸取");
  ASSERT_TRUE(drain);
  EXPECT_EQ(drain->NextValue, 0);
  EXPECT_FALSE(drain->isShowUp);

  slots().jinglianWuQi = 3;  // the top
  rows = items().GetJingLianAddtPropertys(&Row(2001), nullptr);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Value, 9);
  EXPECT_EQ(rows[0].NextValue, 0);
}

TEST_F(ItemManagerTest, NamedLookupsAndTexts) {
  const auto& orange = Row(2002);
  EXPECT_EQ(ItemManager::GetEquiptValueByName("生命吸取", orange), 2);
  EXPECT_EQ(ItemManager::GetEquiptValueByName("物理攻击", orange), 0) << "base attributes are not in that lookup";
  std::vector<PropertyItemInfo> rows;
  // The lookup adds a missing row and returns a reference to it, so the second call finds the
  // value set here and the list still has one row.
  ItemManager::GetPropertyInfo(rows, "生命上限").Value = 3;
  EXPECT_EQ(ItemManager::GetPropertyInfo(rows, "生命上限").Value, 3);
  EXPECT_EQ(rows.size(), 1u);

  Game::Scripts::Entity::CsvEquiptComp flags;
  flags.hpGet = flags.hpTop = true;
  Framework::DataConfig::CsvEquipUp step;
  step.hpGet = 3;
  const auto comp = items().GetCompPropertyInfoList(flags, step, &orange);
  // hpTop gets a row for its raised flag though the step gives it no value; hpGet sums the step's
  // 3 and the item's 2 to 5.
  ASSERT_EQ(comp.size(), 2u);
  EXPECT_EQ(comp[0].Name, "生命上限");
  EXPECT_EQ(comp[1].Name, "生命吸取");
  EXPECT_EQ(comp[1].Value, 5);

  const std::pair<int, const char*> types[] = {{1, "体力"}, {6, "礼包"}, {7, ""}, {10, "武器"}, {15, "靴子"}, {16, ""}};
  for (const auto& [type, text] : types) EXPECT_EQ(ItemManager::GetItemTypeText(type), text) << type;
  EXPECT_EQ(ItemManager::GetItemQualityColor(5), "#ff6c00FF");
  EXPECT_EQ(ItemManager::GetItemQualityColor(0), "#00547DFF");
  EXPECT_EQ(items().GetAdditionKeys()[11], "防御成功率");
}

TEST_F(ItemManagerTest, PlayerRowsReadTheFightUnit) {
  const auto base = items().GetPlayerDefaultPropertys();
  ASSERT_EQ(base.size(), 9u);
  EXPECT_EQ(base[1].Name, "物理攻击");
  EXPECT_EQ(base[1].Value, player().wizardEntity.attackPhys);
  // Without this, the comparison above would also pass with both sides at 0.
  EXPECT_GT(base[1].Value, 0);
  EXPECT_EQ(items().GetPlayerAdditionPropertys().size(), 12u);
}

TEST_F(ItemManagerTest, ClearingAListReturnsItsActivePooledCells) {
  auto* view = engine::GameObject::Create("view");
  auto* pool = view->AddComponent<Framework::Pool::ObjectPool>();
  auto made = engine::Templates::Instantiate(std::make_shared<const nlohmann::json>(nlohmann::json{{"name", "Cell"}}),
                                             "Cell", view);
  ASSERT_TRUE(made.error.empty()) << made.error;
  made.root->SetActive(false);
  pool->prefab = made.root;
  auto* list = engine::GameObject::Create("list");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool->GetObject(list));
  // A fourth pooled cell, hidden before the clearing: of the list's five children, the three
  // active cells must go back to the pool.
  pool->GetObject(list)->SetActive(false);
  auto* label = engine::GameObject::Create("label", list);

  ItemManager::ClearPoolChildCount(pool, list);
  EXPECT_EQ(pool->InactiveCount(), 3u);
  ASSERT_EQ(list->childCount(), 2u) << "the hidden cell and the plain child stay";
  EXPECT_EQ(list->GetChild(1), label);
  // A null pool or a null list must be tolerated; returning without a crash is the check.
  ItemManager::ClearPoolChildCount(nullptr, list);
  ItemManager::ClearPoolChildCount(pool, nullptr);
}

}  // namespace
