/*
 * Checks how the bag takes in, credits, removes and orders items, and which events and log
 * messages go with each change. The tables write the entry list directly to set up a state, make
 * one call, and then compare entries, counts and events. Two rules run through the cases: 200
 * entries are the limit, though a stack already held can still grow there, and a stored count of 0
 * stands for one item. Events are drained before they are counted, so a counter has to exist
 * before the call it watches.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataConfig::CsvItem;
namespace Events = Framework::Events;

// The helpers put entries straight into the list, past AddItem and its checks, so a setup can hold
// states such as two stacks of one item.
class BagTest : public pdtest::ItemDataTest {
 protected:
  // Clones the row before setting the count, which keeps the configuration row unchanged. The
  // count is stored as given, so 0 stays 0.
  CsvItem Stack(int id, int count) {
    CsvItem item = Row(id).Clone();
    item.currentItemNum = count;
    return item;
  }
  // Fills the bag with non-stacking swords up to `entries`.
  void FillTo(size_t entries) {
    while (bag().m_allItemList.size() < entries) bag().m_allItemList.push_back(Row(2001).Clone());
  }
};

// With stacks of 2 and 3, adding 4 leaves two entries and 9 scrolls. A stored 0 plus an added 0
// gives 2, since each counts as one. At 200 entries a scroll is refused if none is held, but
// merges if a stack is there.
TEST_F(BagTest, AddingTable) {
  struct Case {
    const char* name;
    size_t filled;          // swords already in the bag
    std::vector<int> held;  // stacks of scrolls held before, by count
    int id;
    int count;
    bool accepted;
    size_t entries;      // entries after
    int scrolls;         // scrolls held after
    int changeEvents;    // "Player_ChangeItem"
  } cases[] = {
      {"a prop into an empty bag", 0, {}, 3001, 4, true, 1, 4, 1},
      {"a stack merges into the first stack only", 0, {2, 3}, 3001, 4, true, 2, 9, 1},
      {"a count of 0 counts as one", 0, {0}, 3001, 0, true, 1, 2, 1},
      {"equipment never stacks", 0, {}, 2001, 1, true, 1, 0, 1},
      {"199 entries take one more", 199, {}, 2001, 1, true, 200, 0, 1},
      {"200 entries are full", 200, {}, 2001, 1, false, 200, 0, 0},
      {"a merge at the limit is still taken", 199, {5}, 3001, 2, true, 200, 7, 1},
      {"a new stack at the limit is refused", 200, {}, 3001, 2, false, 200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bag().m_allItemList.clear();
    for (int n : c.held) bag().m_allItemList.push_back(Stack(3001, n));
    // FillTo takes the total size, so the held stacks are added: 199 swords and one stack make
    // exactly 200 entries.
    FillTo(c.filled + c.held.size());
    // Delivers whatever is still queued before the counter starts, so that it counts this AddItem
    // alone.
    Drain();
    pdtest::EventCounter changed(Events::PlayerChangeItem);
    engine::LogCapture log;
    EXPECT_EQ(bag().AddItem(Stack(c.id, c.count), true), c.accepted);
    Drain();
    EXPECT_EQ(bag().m_allItemList.size(), c.entries);
    EXPECT_EQ(bag().GetItemNumByItemID(3001), c.scrolls);
    EXPECT_EQ(changed.count, c.changeEvents);
    // Every refusal in this table comes from the limit, so the error must appear exactly when the
    // item is refused.
    EXPECT_EQ(log.ContainsError("背包已满"), !c.accepted);
  }
}

// A null pointer, an id of 0 and a negative type are each turned away before anything is stored.
// The messages are checked after all three calls, so the test does not tie a message to one
// particular row.
TEST_F(BagTest, RefusedRowsAndTheirLogs) {
  engine::LogCapture log;
  EXPECT_FALSE(bag().AddItem(nullptr, true));
  CsvItem noId = Row(3001).Clone();
  noId.itemId = 0;
  EXPECT_FALSE(bag().AddItem(noId, true));
  CsvItem badType = Row(3001).Clone();
  badType.itemType = -1;
  EXPECT_FALSE(bag().AddItem(badType, true));
  EXPECT_TRUE(log.Contains("物品数据为空"));
  EXPECT_TRUE(log.Contains("无效物品不进背包"));
  EXPECT_TRUE(bag().m_allItemList.empty());
}

TEST_F(BagTest, EntriesArePrivateCopies) {
  ASSERT_TRUE(bag().AddItem(Row(3001), false));
  // Asserted, because a refused credit would leave the row at 0 and let the next check pass
  // without proving anything.
  ASSERT_TRUE(bag().AddItemNumByItemID(3001, 5));
  EXPECT_EQ(Row(3001).currentItemNum, 0) << "the configuration row changed with the bag";
}

// Three accepted items give three change events but only one suggestion: the scroll is no
// equipment and the sword is marked as taken off. Only 2002 raises the orange counter.
TEST_F(BagTest, EquipmentAnnouncementsAndTheOrangeCounter) {
  pdtest::ItemCatcher added(Events::PlayerBagAddItem);
  pdtest::EventCounter changed(Events::PlayerChangeItem);
  ASSERT_TRUE(bag().AddItem(Row(2002), true));
  CsvItem takenOff = Row(2001).Clone();
  // Marks the piece as one the player already had, which keeps it from being suggested again.
  takenOff.isBag = true;
  ASSERT_TRUE(bag().AddItem(takenOff, true));
  ASSERT_TRUE(bag().AddItem(Row(3001), true));
  Drain();
  ASSERT_EQ(added.items.size(), 1u) << "only new equipment is suggested";
  EXPECT_EQ(added.items[0].itemId, 2002);
  EXPECT_EQ(changed.count, 3);
  EXPECT_EQ(bag().maxGetOrangeEquipt, 1);

  // A refused orange item counts nothing.
  FillTo(200);
  // The bag is full, so the counter may only move once an item has really been accepted.
  EXPECT_FALSE(bag().AddItem(Row(2002), true));
  EXPECT_EQ(bag().maxGetOrangeEquipt, 1);
}

// One place is free. 1001 is skipped with an error and is not among the refused, 2001 takes the
// place, and 2003 and 3001 come back in the order given.
TEST_F(BagTest, AddItemListSkipsForeignTypesAndAnswersWhatDidNotFit) {
  FillTo(199);
  pdtest::EventCounter changed(Events::PlayerChangeItem);
  engine::LogCapture log;
  const auto refused = bag().AddItemList({Row(1001), Row(2001), Row(2003), Row(3001)});
  Drain();
  EXPECT_TRUE(log.ContainsError("非法物品又来了。"));
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].itemId, 2003);
  EXPECT_EQ(refused[1].itemId, 3001);
  EXPECT_EQ(bag().m_allItemList.size(), 200u);
  // The whole list is announced with a single event, not one per item.
  EXPECT_EQ(changed.count, 1);
}

// Non-stacking items are credited all or none: 198 entries plus 3 would make 201, so not even the
// two that fit are added. A stack held needs no new entry, so 7 keys still go onto it at 200
// entries.
TEST_F(BagTest, CreditingByIdTable) {
  struct Case {
    const char* name;
    std::vector<int> heldKeys;  // stacks of golden keys held before
    size_t filled;              // swords held before
    int id;
    int num;
    bool accepted;
    int keys;          // keys held after
    int swords;        // swords held after
    size_t entries;
  } cases[] = {
      {"a new stack of 5", {}, 0, 1005, 5, true, 5, 0, 1},
      {"onto the stack held", {5}, 0, 1005, 5, true, 10, 0, 1},
      {"onto the first of two stacks only", {2, 3}, 0, 1005, 4, true, 9, 0, 2},
      {"non-stacking rows give one entry each", {}, 0, 2001, 3, true, 0, 3, 3},
      {"non-stacking rows that do not all fit give none", {}, 198, 2001, 3, false, 0, 198, 198},
      {"a full bag still credits the stack held", {1}, 199, 1005, 7, true, 8, 199, 200},
      {"a negative credit changes nothing", {5}, 0, 1005, -3, false, 5, 0, 1},
      {"an unknown id changes nothing", {}, 0, 7777, 3, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bag().m_allItemList.clear();
    for (int n : c.heldKeys) bag().m_allItemList.push_back(Stack(1005, n));
    FillTo(c.filled + c.heldKeys.size());
    EXPECT_EQ(bag().AddItemNumByItemID(c.id, c.num), c.accepted);
    EXPECT_EQ(bag().GetItemNumByItemID(1005), c.keys);
    EXPECT_EQ(bag().GetItemNumByItemID(2001), c.swords);
    EXPECT_EQ(bag().m_allItemList.size(), c.entries);
  }
}

// Taking 5 from stacks of 4, 1 and 3 starts at the end: the 3 and the 1 go whole and the last one
// comes off the 4, leaving 3. Only removed entries raise an event, here two; shrinking a stack
// raises none. Asking for 6 when 5 are held leaves every stack as it was.
TEST_F(BagTest, TakingTable) {
  struct Case {
    const char* name;
    std::vector<int> stacks;  // key entries, by stored count
    int num;
    bool result;
    std::vector<int> after;  // key entries left, by stored count
    int changeEvents;
  } cases[] = {
      {"3 from a stack of 5", {5}, 3, true, {2}, 0},
      {"5 from a stack of 5 removes it", {5}, 5, true, {}, 1},
      {"a stored 0 counts as one and goes whole", {0}, 1, true, {}, 1},
      {"across entries, last first", {4, 1, 3}, 5, true, {3}, 2},
      {"more than held takes nothing", {4, 1}, 6, false, {4, 1}, 0},
      {"0 takes nothing", {4}, 0, true, {4}, 0},
      {"a negative count takes nothing", {4}, -2, false, {4}, 0},
      {"none held", {}, 1, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bag().m_allItemList.clear();
    bag().m_allItemList.push_back(Row(2001).Clone());  // another kind, left alone
    for (int n : c.stacks) bag().m_allItemList.push_back(Stack(1005, n));
    Drain();
    pdtest::EventCounter changed(Events::PlayerChangeItem);
    EXPECT_EQ(bag().CutItemNumByItemID(1005, c.num), c.result);
    Drain();
    // Collects the stored counts in bag order, so the comparison shows which stack was reduced and
    // not just the total.
    std::vector<int> left;
    for (const auto& e : bag().m_allItemList)
      if (e.itemId == 1005) left.push_back(e.currentItemNum);
    EXPECT_EQ(left, c.after);
    EXPECT_EQ(bag().GetItemNumByItemID(2001), 1);
    EXPECT_EQ(changed.count, c.changeEvents);
  }
}

// Entries are matched by address, not by content: a clone equal to a sword in the bag must not
// delete that sword.
TEST_F(BagTest, DeletingByIdentity) {
  bag().m_allItemList = {Row(2001).Clone(), Row(2001).Clone(), Row(2002).Clone(), Row(2003).Clone()};
  const CsvItem outside = Row(2001).Clone();
  EXPECT_FALSE(bag().DeleteItem(&outside, true)) << "an equal item that is not in the bag";
  EXPECT_FALSE(bag().DeleteItem(nullptr, true));
  EXPECT_TRUE(bag().DeleteItem(&bag().m_allItemList[1], false));
  ASSERT_EQ(bag().m_allItemList.size(), 3u);

  // The first and the last entry: the later address stays right although the first goes first.
  engine::LogCapture log;
  pdtest::EventCounter changed(Events::PlayerChangeItem);
  // Entries 0 and 2 are 2001 and 2003. Erasing the first moves the others down one place, so the
  // second address no longer points at 2003 if it is only looked up then. The foreign item makes
  // it 2 deleted out of 3 asked, which is what the error reports.
  bag().DeleteItemByList({&bag().m_allItemList[0], &bag().m_allItemList[2], &outside});
  Drain();
  ASSERT_EQ(bag().m_allItemList.size(), 1u);
  EXPECT_EQ(bag().m_allItemList[0].itemId, 2002);
  EXPECT_TRUE(log.ContainsError("删除物品错误，删除数量不对， 删除长度 ：2 实际长度：3"));
  EXPECT_EQ(changed.count, 1);
}

// The scroll moves from first to last when the order switches, because it has the lowest type and
// also the lowest quality of the four.
TEST_F(BagTest, OrdersAndTheirSwitch) {
  bag().m_allItemList = {Row(3001).Clone(), Row(2003).Clone(), Row(2001).Clone(), Row(2002).Clone()};
  // Asks for the list anew on each call, so it shows the order in force at that moment.
  auto ids = [&] {
    std::vector<int> out;
    for (const auto& e : bag().GetAllItemList()) out.push_back(e.itemId);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int>{3001, 2002, 2001, 2003}));  // type up, then quality down
  bag().ChangeSortEnum();
  EXPECT_EQ(ids(), (std::vector<int>{2002, 2001, 2003, 3001}));  // quality down, then type up
  bag().ChangeSortEnum();
  EXPECT_EQ(bag().sortItem, Game::Scripts::Entity::ItemSort::SoreDefault);
  // None lies outside the switch between the two orders, so switching must leave it alone.
  bag().sortItem = Game::Scripts::Entity::ItemSort::None;
  bag().ChangeSortEnum();
  EXPECT_EQ(bag().sortItem, Game::Scripts::Entity::ItemSort::None);
}

}  // namespace
