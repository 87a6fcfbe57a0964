// Recycled-cell lists: a fixed number of cells whatever the length, each shown cell filled with
// its own entry while the list scrolls, and repeated set-ups that keep their cells.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Widgets/UIHorizontal.h"
#include "framework/Widgets/UIVertical.h"
#include "WidgetWorld.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class ScrollListTest : public widgettest::WidgetWorldTest {
 protected:
  // 3 columns and 4 visible rows of 100 × 100 cells in a 300 × 400 view.
  UIVertical* MakeVertical() {
    GameObject* go = Make(widgettest::ListTemplate("UIVertical", {300, 400}, {100, 100}, 3, 4), "List");
    return go ? go->GetComponent<UIVertical>() : nullptr;
  }
  // The view's callback: writes the index into the cell's label and remembers what each cell shows.
  RecycledList::UpdateListItemEvent Filler() {
    return [this](GameObject* cell, int index) {
      shows[cell] = index;
      if (auto* t = cell->Find("Label")->GetComponent<engine::Text>()) t->SetText(std::to_string(index));
    };
  }
  static void ScrollTo(RecycledList* list, Vector2 offset) {
    auto* content = list->itemParent->rectTransform();
    content->SetAnchoredPosition(offset);
  }
  // Every entry whose row (or column) meets the view has an active cell named after it, placed
  // where the entry goes, that the callback last filled with that entry.
  void ExpectVisibleCellsShowTheirEntries(RecycledList* list, float offset, int entries, int lineSize, float step,
                                          float viewLength) {
    const int firstLine = static_cast<int>(offset / step);
    const int lastLine = static_cast<int>((offset + viewLength - 1) / step);
    for (int line = firstLine; line <= lastLine; ++line)
      for (int k = 0; k < lineSize; ++k) {
        const int entry = line * lineSize + k;
        if (entry >= entries) continue;
        GameObject* cell = list->CellOf(entry);
        ASSERT_NE(cell, nullptr) << "entry " << entry << " at offset " << offset;
        EXPECT_TRUE(cell->activeSelf());
        EXPECT_EQ(cell->name(), "Item_" + std::to_string(entry));
        EXPECT_EQ(shows[cell], entry) << "at offset " << offset;
        EXPECT_EQ(cell->rectTransform()->anchoredPosition(), list->GetPos(entry));
      }
  }

  std::map<GameObject*, int> shows;
};

TEST_F(ScrollListTest, CellsAreTheVisibleRowsPlusTwoAndAShortListUsesOnlyWhatItNeeds) {
  UIVertical* list = MakeVertical();
  ASSERT_NE(list, nullptr);
  list->InitData(false);
  EXPECT_EQ(list->m_createCount, 18);
  EXPECT_FALSE(list->itemObj->activeSelf()) << "the cell template stays hidden";
  list->InitList(10, Filler());
  EXPECT_EQ(list->itemParent->childCount(), 10u);
  for (size_t i = 0; i < 10; ++i) EXPECT_TRUE(list->itemParent->GetChild(i)->activeSelf());
  EXPECT_EQ(list->itemParent->rectTransform()->rect().height, 400.0f);  // 4 rows of 100

  list->InitList(100, Filler());
  EXPECT_EQ(list->itemParent->childCount(), 18u);
  // At the bottom: the last 18 entries, 82 … 99.
  ScrollTo(list, {0, 3400 - 400});
  engine->Step(1);
  EXPECT_EQ(list->m_startIndex, 82);
  for (int e = 82; e < 100; ++e) EXPECT_NE(list->CellOf(e), nullptr) << e;
  EXPECT_EQ(list->dic_itemIndex.size(), 18u);

  list->InitList(4, Filler());
  size_t active = 0;
  for (size_t i = 0; i < list->itemParent->childCount(); ++i) active += list->itemParent->GetChild(i)->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 4u) << "cells beyond a shorter list are hidden";
  EXPECT_EQ(list->itemParent->rectTransform()->anchoredPosition().y, 0.0f) << "a new list starts at its top";
}

TEST_F(ScrollListTest, AThousandEntriesScrollEndToEndOnEighteenCellsEachShowingItsOwnIndex) {
  UIVertical* list = MakeVertical();
  list->InitData(false);
  list->InitList(1000, Filler());
  const float bottom = list->itemParent->rectTransform()->rect().height - 400;
  ASSERT_EQ(bottom, 334 * 100 - 400);
  // Down in uneven steps, through exact row boundaries too, and back up.
  for (float y = 0; y <= bottom; y += 37) {
    ScrollTo(list, {0, y});
    engine->Step(1);
    ASSERT_EQ(list->itemParent->childCount(), 18u);
    ExpectVisibleCellsShowTheirEntries(list, y, 1000, 3, 100, 400);
    if (HasFailure()) return;
  }
  for (float y : {bottom, 500.0f, 300.0f, 100.0f, 0.0f}) {
    ScrollTo(list, {0, y});
    engine->Step(1);
    ExpectVisibleCellsShowTheirEntries(list, y, 1000, 3, 100, 400);
  }
  EXPECT_EQ(list->itemParent->childCount(), 18u);
}

TEST_F(ScrollListTest, ARepeatedInitDataKeepsTheCellsItMade) {
  UIVertical* list = MakeVertical();
  for (int show = 0; show < 4; ++show) {
    list->InitData(false);
    list->InitList(100, Filler());
  }
  EXPECT_EQ(list->rowCount, 6);
  EXPECT_EQ(list->m_createCount, 18);
  EXPECT_EQ(list->itemParent->childCount(), 18u);
  EXPECT_EQ(list->scrollRect->onValueChanged.listenerCount(), 1u) << "one scroll listener, however often it is set up";
}

TEST_F(ScrollListTest, AListWithoutRowsOrColumnsLogsAndMakesNothing) {
  auto doc = widgettest::ListTemplate("UIVertical", {300, 400}, {100, 100}, 0, 0);
  UIVertical* list = Make(doc, "List")->GetComponent<UIVertical>();
  engine::LogCapture log;
  list->InitData(false);
  EXPECT_TRUE(log.ContainsError("横纵不能为0！"));
  list->InitList(20, Filler());
  EXPECT_EQ(list->itemParent.get(), nullptr);
}

TEST_F(ScrollListTest, AHorizontalListRunsDownEachColumnAndRecyclesAlongItsWidth) {
  // 2 rows and 4 visible columns of 100 × 100 in a 400 × 200 view: 6 columns of cells.
  GameObject* go = Make(widgettest::ListTemplate("UIHorizontal", {400, 200}, {100, 100}, 4, 2), "List");
  auto* list = go->GetComponent<UIHorizontal>();
  list->InitData();
  EXPECT_EQ(list->m_createCount, 12);
  list->InitList(500, Filler());
  EXPECT_EQ(list->GetPos(5), Vector2(200, -100));  // column 2, row 1
  const float end = list->itemParent->rectTransform()->rect().width - 400;
  ASSERT_EQ(end, 250 * 100 - 400);
  for (float x = 0; x <= end; x += 53) {
    ScrollTo(list, {-x, 0});
    engine->Step(1);
    ASSERT_EQ(list->itemParent->childCount(), 12u);
    ExpectVisibleCellsShowTheirEntries(list, x, 500, 2, 100, 400);
    if (HasFailure()) return;
  }
  ScrollTo(list, {-end, 0});
  engine->Step(1);
  EXPECT_EQ(list->m_startIndex, 500 - 12);
}

}  // namespace
