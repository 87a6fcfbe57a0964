#pragma once
// A vertical list of recycled cells: `columnCount` cells a row, rows from the top down.
#include "framework/Widgets/RecycledList.h"

class UIVertical : public RecycledList {
 public:
  using UpdateListItemEvent = RecycledList::UpdateListItemEvent;
  int rowSum = 0;  // rows of the whole list

  // Cells are made for the visible rows and columns plus two more rows (or columns, for a list
  // wider than tall). Called on every show of a view: the cells of the first call are kept.
  void InitData(bool isHalf);
  engine::Vector2 GetPos(int index) const override;

  static const engine::FieldTable& Schema();

 protected:
  float ScrollOffset() const override;
  void SizeContent() override;
};
