#pragma once
// A horizontal list of recycled cells: `rowCount` cells a column, entries down each column first.
#include "framework/Widgets/RecycledList.h"

class UIHorizontal : public RecycledList {
 public:
  using UpdateListItemEvent = RecycledList::UpdateListItemEvent;
  int columnSum = 0;                       // columns of the whole list
  engine::Vector2 curItemParentPos{0.0f};  // kept with the list; not read

  void InitData();
  engine::Vector2 GetPos(int index) const override;

  static const engine::FieldTable& Schema();

 protected:
  float ScrollOffset() const override;
  void SizeContent() override;
};
