// Item cells and reward lists: what a cell shows for an item, what its tap hands the tip, and how
// reward lists sum currencies and collect items.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "framework/Pool/ObjectPool.h"
#include "screens/Items/DropItem.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Items/ItemIcon.h"
#include "ScreensWorld.h"

using engine::GameObject;
using Game::Scripts::Game::UIViews::DropItem;
using Game::Scripts::Game::UIViews::DropItemInfo;
using Game::Scripts::Game::UIViews::ItemIcon;

namespace {

// A cell template of the given component type; every part of the cell is present, the name
// label only when asked for.
nlohmann::json CellTemplate(const std::string& type, bool withName = true) {
  using nlohmann::json;
  // Builds one child node: centred, 100x100, on the UI layer, with a single component of the given
  // kind. The node's name is what the cell's fields below refer to.
  auto part = [](const char* name, const char* kind) {
    return json{{"name", name},
                {"layer", "UI"},
                {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {0, 0}}, {"size", {100, 100}}}},
                {"components", {{{"type", kind}}}}};
  };
  // The cell's fields name the nodes they bind to, so these strings must match the children's
  // names. "." stands for the cell's own node, which carries the Button.
  json cell = {{"type", type}, {"m_qualityImg", "Frame"}, {"m_iconImg", "Icon"}, {"m_upgradeImg", "Upgrade"},
               {"m_maskImg", "Mask"}, {"m_itemNumTxt", "Num"}, {"m_iconBtn", "."}};
  json children = {part("Frame", "Image"), part("Icon", "Image"), part("Upgrade", "Image"), part("Mask", "Image"),
                   part("Num", "Text")};
  // The amount and name labels exist on reward cells alone. Without a name, both the child and the
  // field that refers to it are left out, so no field points at an absent node.
  if (type == "DropItem") {
    cell["m_valueTxt"] = "Value";
    children.push_back(part("Value", "Text"));
    if (withName) {
      cell["m_nameTxt"] = "Name";
      children.push_back(part("Name", "Text"));
    }
  }
  return {{"name", "Cell"},
          {"layer", "UI"},
          {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {0, 0}}, {"size", {100, 100}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Button"}}, cell}},
          {"children", children}};
}

// The cell class picks the template's type string, and the same class is then looked up on the
// built root. A template error is reported with EXPECT because ASSERT cannot be used in a function
// that returns a value; the caller gets null when no root was made.
template <class Cell>
Cell* BuildCell(GameObject* parent, bool withName = true) {
  const std::string type = std::is_same_v<Cell, DropItem> ? "DropItem" : "ItemIcon";
  auto made = engine::Templates::Instantiate(std::make_shared<const nlohmann::json>(CellTemplate(type, withName)), "Cell", parent);
  EXPECT_TRUE(made.error.empty()) << made.error;
  return made.root ? made.root->GetComponent<Cell>() : nullptr;
}

// Reads the node's own active flag and not its parents', so a part counts as shown even under an
// inactive ancestor. A null part counts as hidden.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

class ItemCellTest : public screenstest::ScreensWorldTest {
 protected:
  // The atlas gets the quality frames and the item icons but none for item 2002; the fallback case
  // below depends on that gap.
  void SetUp() override {
    LoadPlayer();
    AddIcons({"pinzhibai", "pinzhilv", "pinzhilan", "pinzhizi", "pinzhicheng", "skillpoint", "sword", "helmet",
              "item_1001", "item_1003", "item_1007", "item_1008"});
  }
};

TEST_F(ItemCellTest, ACellShowsIconFrameAndCountAndFallsBackForMissingSpritesAndFramelessQualities) {
  auto* cell = BuildCell<ItemIcon>(canvasRoot.get());
  struct Case {
    int itemId, count;
    const char* icon;
    const char* frame;  // "" = no frame shown
    const char* num;    // "" = no count shown
  };
  // One cell is refilled for all rows, so their order matters: 2002 with count 0 must hide the
  // "100000" left before it, and 2003 must hide the frame that 2002 showed.
  const Case cases[] = {
      {2001, 1, "sword", "pinzhilan", ""},
      {2001, 2, "sword", "pinzhilan", "2"},
      {2001, 100000, "sword", "pinzhilan", "100000"},
      {2002, 0, "skillpoint", "pinzhicheng", ""},  // its icon is not in the atlases
      {2003, 1, "helmet", "", ""},                 // quality 7 has no frame
  };
  for (const auto& c : cases) {
    // Item and count in one number: 2001 with count 2 traces as 2001002.
    SCOPED_TRACE(c.itemId * 1000 + c.count);
    // The count is set on a clone, so the table row that Item() returns keeps its own value for
    // later checks.
    auto row = Item(c.itemId)->Clone();
    row.currentItemNum = c.count;
    cell->UpdateItem(&row);
    EXPECT_EQ(cell->m_iconImg->sprite(), c.icon);
    EXPECT_TRUE(Shown(cell->m_iconImg.get()));
    EXPECT_EQ(Shown(cell->m_qualityImg.get()), std::string(c.frame) != "");
    // The sprite is compared only when a frame is due; for a frameless quality the hidden state is
    // all that counts.
    if (*c.frame) {
      EXPECT_EQ(cell->m_qualityImg->sprite(), c.frame);
    }
    EXPECT_EQ(Shown(cell->m_itemNumTxt.get()), std::string(c.num) != "");
    if (*c.num) {
      EXPECT_EQ(cell->m_itemNumTxt->text(), c.num);
    }
    EXPECT_FALSE(Shown(cell->m_upgradeImg.get())) << "only bag cells judge the arrow";
  }
  // Refilled with nothing: blank, the button off, a tap does nothing.
  cell->UpdateItem(nullptr);
  EXPECT_FALSE(Shown(cell->m_iconImg.get()));
  EXPECT_FALSE(Shown(cell->m_qualityImg.get()));
  EXPECT_FALSE(Shown(cell->m_itemNumTxt.get()));
  EXPECT_FALSE(cell->m_iconBtn->interactable());
  // Calls the handler directly, past the disabled button, so the handler itself has to cope with a
  // cell that holds no item.
  cell->OnClickBtn();
  Drain();
  EXPECT_EQ(CountOf("ShowItemTips"), 0u);
}

TEST_F(ItemCellTest, ABagCellMasksItemsAboveThePlayersLevelAndPointsUpForABetterItem) {
  auto* cell = BuildCell<ItemIcon>(canvasRoot.get());
  // The bag flag is set before the first fill, since the mask and the arrow are decided while the
  // cell is being filled.
  cell->SetPlayerBag(true);
  Player()->lvPlayer = 1;
  cell->UpdateItem(Item(2001));  // level 1 = the player's: judged, and the weapon slot is empty
  EXPECT_FALSE(Shown(cell->m_maskImg.get()));
  EXPECT_TRUE(Shown(cell->m_upgradeImg.get()));
  cell->UpdateItem(Item(2002));  // level 2
  EXPECT_TRUE(Shown(cell->m_maskImg.get()));
  EXPECT_FALSE(Shown(cell->m_upgradeImg.get()));
  cell->UpdateItem(Item(1007));  // a consumable never gets the arrow
  EXPECT_FALSE(Shown(cell->m_maskImg.get()));
  EXPECT_FALSE(Shown(cell->m_upgradeImg.get()));
}

TEST_F(ItemCellTest, ATapAsksForTheTipThroughTheButtonAndKeepsTheBagFlagOfTheFirstTap) {
  auto* cell = BuildCell<ItemIcon>(canvasRoot.get());
  cell->SetPlayerBag(true);
  cell->UpdateItem(Item(2001));
  // Goes through the button, which also proves that the fill left it interactable and wired to the
  // handler. The event is queued, so Drain must run before the delivered list is read.
  ASSERT_TRUE(cell->m_iconBtn->Press());
  Drain();
  ASSERT_EQ(Delivered("ShowItemTips").size(), 1u);
  EXPECT_EQ(Delivered("ShowItemTips")[0], R"(ShowItemTips {"ItemId":2001,"IsPlayerBag":true,"ItemNum":0})");
  const auto* first = cell->tipsItemInfo();
  cell->SetPlayerBag(false);
  // The second tap reuses the first tap's payload: the item id is refreshed to 2003, while the bag
  // flag stays true although the cell's own flag is now false.
  cell->UpdateItem(Item(2003));
  ASSERT_TRUE(cell->m_iconBtn->Press());
  Drain();
  EXPECT_EQ(cell->tipsItemInfo(), first) << "one payload for the cell's lifetime";
  EXPECT_EQ(Delivered("ShowItemTips").back(), R"(ShowItemTips {"ItemId":2003,"IsPlayerBag":true,"ItemNum":0})");
}

// Reward lists draw their cells from a pool whose template is a reward cell.
class RewardListTest : public ItemCellTest {
 protected:
  // The prototype sits inactive under the pool and the cells go under a separate list node, so the
  // list's children are the dealt cells and never the prototype.
  void SetUp() override {
    ItemCellTest::SetUp();
    auto* poolGo = GameObject::Create("Pool", canvasRoot.get(), true);
    pool = poolGo->AddComponent<Framework::Pool::ObjectPool>();
    auto* proto = BuildCell<DropItem>(poolGo);
    proto->gameObject()->SetActive(false);
    pool->prefab = engine::Ref<GameObject>(proto->gameObject());
    list = GameObject::Create("List", canvasRoot.get(), true);
  }
  // Returns a copy of the child pointers, so a caller may hand cells back to the pool while
  // looping over the result.
  std::vector<DropItem*> Cells() const {
    std::vector<DropItem*> out;
    for (size_t i = 0; i < list->childCount(); ++i) out.push_back(list->GetChild(i)->GetComponent<DropItem>());
    return out;
  }
  // "<item id>:<amount label>" per cell, in list order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto* c : Cells()) out.push_back(std::to_string(c->csvItem()->itemId) + ":" + c->m_valueTxt->text());
    return out;
  }
  // Same labels as Shown(), but inactive cells are skipped, which matters once cells have been
  // returned to the pool.
  std::vector<std::string> ShownActive() const {
    std::vector<std::string> out;
    for (auto* c : Cells())
      if (c->gameObject()->activeSelf()) out.push_back(std::to_string(c->csvItem()->itemId) + ":" + c->m_valueTxt->text());
    return out;
  }
  // One id per entry, repeats included, so the number of copies owed can be read from the result.
  static std::vector<int> Ids(const DropItemInfo& info) {
    std::vector<int> out;
    for (auto* r : info.m_csvItemList) out.push_back(r->itemId);
    return out;
  }

  Framework::Pool::ObjectPool* pool = nullptr;
  // Tests point this at a new node to start an empty list; Cells() and Shown() read whichever node
  // it holds at the time.
  GameObject* list = nullptr;
  DropItemInfo info;
};

TEST_F(RewardListTest, ARewardListSumsEachCurrencyInOneCellAndPaysEveryCopyOfAnItem) {
  // The two cultivation pairs, 500 and 25, share one cell of 525 at the place of the first. With
  // jade and the tickets that makes three cells, the number returned.
  EXPECT_EQ(info.AddRewardItem({1003, 500, 1001, 20, 1007, 3, 1003, 25}, pool, list), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1003:525", "1001:20", "1007:3"}));
  EXPECT_EQ(info.allMagicValue, 525);
  EXPECT_EQ(info.allJadeValue, 20);
  EXPECT_EQ(Ids(info), (std::vector<int>{1007, 1007, 1007})) << "three tickets pay three, not one";
  EXPECT_EQ(Cells()[0]->m_nameTxt->text(), "修为");

  // Without a parent it only counts, and makes no cells.
  DropItemInfo counted;
  // With no parent the currencies do not count towards the result, so the ticket pair alone gives
  // 1, while its three copies are still collected.
  EXPECT_EQ(counted.AddRewardItem({1003, 500, 1001, 20, 1007, 3}, pool, nullptr), 1);
  EXPECT_EQ(counted.allMagicValue, 500);
  EXPECT_EQ(counted.allJadeValue, 20);
  EXPECT_EQ(counted.m_csvItemList.size(), 3u);
  EXPECT_EQ(counted.magicView, nullptr);

  // Unknown ids are logged and skipped; a dangling half pair is ignored.
  engine::LogCapture capture;
  DropItemInfo odd;
  // The jade pair after the unknown id still adds its 7, so a bad id does not end the walk. The
  // last 1003 has no amount and leaves cultivation at 0.
  EXPECT_EQ(odd.AddRewardItem({9999, 4, 1001, 7, 1003}, nullptr, nullptr), 0);
  EXPECT_TRUE(capture.ContainsError("无效的物品数据id=9999"));
  EXPECT_EQ(odd.allJadeValue, 7);
  EXPECT_EQ(odd.allMagicValue, 0);
}

TEST_F(RewardListTest, AListShownAgainFromRecycledCellsKeepsTheRewardsOrder) {
  const std::vector<int> rewards{1003, 500, 1001, 20, 1007, 3, 2001, 1};
  info.AddRewardItem(rewards, pool, list);
  const std::vector<std::string> first = ShownActive();
  ASSERT_EQ(first.size(), 4u);
  // The screen hands its cells back in list order; the pool hands them out last-first.
  for (auto* c : Cells()) pool->ReturnObject(c->gameObject());
  // Drops the old sums and currency cells first; without this the second fill would add to the
  // totals of the first.
  info.ClearInfo();
  info.AddRewardItem(rewards, pool, list);
  EXPECT_EQ(ShownActive(), first);
}

TEST_F(RewardListTest, DropsAddJackAmountsToTheSameCurrencyCellAndListNoItemsForTheBag) {
  // Makes the cultivation cell beforehand, so the jack's 300 joins it as 500 + 300 = 800 and the
  // drops add just two new cells, jade and sword.
  info.AddRewardItem({1003, 500}, pool, list);
  EXPECT_EQ(info.AddDropItem({Item(2001), Item(5001), Item(5003), Item(5002)}, pool, list), 2);
  // Last first: the jade jack, the worthless one, the cultivation jack, then the sword.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1003:800", "1001:40", "2001:"}));
  EXPECT_TRUE(info.m_csvItemList.empty()) << "drops were credited at pickup";
}

TEST_F(RewardListTest, DoubledListsDoubleTheSumsAndTheCopies) {
  // Amounts double before they are spread out: 500 becomes 1000, one sword becomes two and two
  // tickets become four, which gives six entries for the bag.
  EXPECT_EQ(info.ShowDoubleRewardItem({1003, 500, 2001, 1, 1007, 2}, pool, list), 5);
  EXPECT_EQ(info.allMagicValue, 1000);
  EXPECT_EQ(Ids(info), (std::vector<int>{2001, 2001, 1007, 1007, 1007, 1007}));

  DropItemInfo chest;
  list = GameObject::Create("Chest", canvasRoot.get(), true);
  // The chest variant doubles the jade, 10 to 20, but leaves 1008 at 6. Swords stay at two because
  // two is already even, and three helmets become four. The cells are 1 + 1 + 2 + 4 = 8.
  EXPECT_EQ(chest.ShowDoubleRewardItem_bx({1001, 10, 1008, 6, 2001, 2, 2003, 3}, pool, list), 8);
  EXPECT_EQ(chest.allJadeValue, 20);
  EXPECT_EQ(chest.allJuQiValue, 6);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1001:20", "1008:6", "2001:", "2001:", "2003:", "2003:", "2003:", "2003:"}))
      << "an odd count rounds up to the next even number";
  // Item 1008 is counted twice over: as a sum in allJuQiValue and as six single entries in the
  // item list.
  EXPECT_EQ(std::count(chest.m_csvItemList.begin(), chest.m_csvItemList.end(), Item(1008)), 6);

  // The flag changes what is collected, not what is drawn: both cases show two sword cells, but
  // the item list holds one sword without the flag and two with it.
  struct Case {
    bool isEctype;
    size_t entries;
  } cases[] = {{false, 1}, {true, 2}};
  for (const auto& c : cases) {
    DropItemInfo drops;
    // Each case gets its own list node, so cells of the case before do not show up in the
    // comparison.
    list = GameObject::Create("Drops", canvasRoot.get(), true);
    EXPECT_EQ(drops.ShowDoubleDropItem({Item(2001), Item(5002)}, pool, list, c.isEctype), 3);
    EXPECT_EQ(drops.m_csvItemList.size(), c.entries);
    EXPECT_EQ(drops.allJadeValue, 80);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1001:80", "2001:", "2001:"}));
  }
}

TEST_F(RewardListTest, ADungeonTallyCountsHalfTheFloorsCurrenciesAndListsItsDrops) {
  // The tally keeps a pointer to this row, so the row is declared first and outlives it.
  Framework::DataConfig::CsvTower floor;
  floor.rewardItems = {1003, 25, 1001, 1, 1007, 2};
  Game::Scripts::Game::UIViews::EctypeWarInfo tally;
  tally.mCsvTower = &floor;
  // Currencies are halved in whole numbers, 25 to 12 and 1 to 0, while the two tickets are kept in
  // full.
  EXPECT_EQ(tally.AddRewardItem(pool, list), 3);
  EXPECT_EQ(tally.allMagicValue, 12);
  EXPECT_EQ(tally.allJadeValue, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1003:12", "1001:0", "1007:2"})) << "the jade cell is made even for 0";
  // Without pool and parent no cell is made and the result is 0, yet the amounts and items are
  // still taken in: 12 + 300 = 312, and the sword joins the two tickets.
  EXPECT_EQ(tally.AddDropItem({Item(2001), Item(5001)}, nullptr, nullptr), 0);
  EXPECT_EQ(tally.allMagicValue, 312) << "jack amounts whole";
  EXPECT_EQ(Ids(tally), (std::vector<int>{1007, 1007, 2001}));
  EXPECT_EQ(tally.AddRewardItem(nullptr, nullptr), 1) << "rebuilt, not added";
  EXPECT_EQ(tally.allMagicValue, 12);
}

TEST_F(RewardListTest, ATappedCellHandsTheTipItsRealAmountEvenWhenTheLabelAbbreviatesIt) {
  // 123456 is 12.3456 ten-thousands, shown rounded to two decimals. The tip must get the stored
  // amount, since the label can no longer give it back.
  info.AddRewardItem({1003, 123456}, pool, list);
  ASSERT_EQ(Shown(), (std::vector<std::string>{"1003:12.35万"}));
  Cells()[0]->OnClickBtn();
  Drain();
  EXPECT_EQ(Delivered("ShowItemTips").back(), R"(ShowItemTips {"ItemId":1003,"IsPlayerBag":false,"ItemNum":123456})");
}

TEST_F(RewardListTest, ClaimingCreditsTheSumsAndPutsTheCopiesInTheBagAndClearingStartsAfresh) {
  // Balances are read before the claim and compared as differences, whereas the bag counts below
  // are absolute and rely on the bag holding none of these items at the start.
  const int jade = Player()->coinJade, magic = Player()->coinMagic;
  info.AddRewardItem({1003, 50, 1001, 7, 1007, 3, 2001, 1}, pool, list);
  info.AddAwardItem();
  EXPECT_EQ(Player()->coinJade, jade + 7);
  EXPECT_EQ(Player()->coinMagic, magic + 50);
  EXPECT_EQ(Bag()->GetItemNumByItemID(1007), 3);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2001), 1);

  info.ClearInfo();
  EXPECT_EQ(info.allMagicValue, 0);
  EXPECT_TRUE(info.m_csvItemList.empty());
  // Clearing leaves the old cells under the list, so the first child is still the earlier
  // cultivation cell. The new sum must go to a cell of its own and not into that one.
  info.AddRewardItem({1003, 1}, pool, list);
  EXPECT_NE(info.magicView, Cells()[0]) << "a new currency cell after clearing";
}

}  // namespace
