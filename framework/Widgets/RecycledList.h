#pragma once
// The common body of UIVertical and UIHorizontal: a list of any length drawn with a fixed number
// of cells (the visible rows or columns plus two lines). While the content scrolls, cells that
// leave the window of shown entries move to the entries that enter it and are refilled through
// the view's callback. The two lists differ only in the axis they scroll along.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/ScrollRect.h"

class RecycledList : public engine::Component {
 public:
  // How a view fills a cell with the entry of an index.
  using UpdateListItemEvent = std::function<void(engine::GameObject* cell, int index)>;

  // Set on the template.
  int itemWidth = 0, itemHeight = 0;
  int columnCount = 0, rowCount = 0;
  int offsetX = 0, offsetY = 0;

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> itemParent;  // the content, "Viewport/Content"
  engine::Ref<engine::GameObject> itemObj;     // the hidden cell template, "Viewport/Item"
  int m_createCount = 0;
  float m_rectWidth = 0, m_rectHeigh = 0;
  int m_listCount = 0;
  int m_showCount = 0;
  int lastStartIndex = 0, m_startIndex = 0, m_endIndex = 0;
  std::map<int, engine::Ref<engine::GameObject>> dic_itemIndex;
  engine::Ref<engine::GameObject> m_item;
  UpdateListItemEvent m_updateItem;
  std::vector<int> newIndexList, changeIndexList;

  void InitList(int count, UpdateListItemEvent updateItem);
  engine::GameObject* GetItem(int index);
  void SetItem(engine::GameObject* cell, int index);
  virtual engine::Vector2 GetPos(int index) const = 0;
  // The first entry index to show for a scroll offset along the list's axis.
  int GetStartIndex(float offset) const;
  void OnValueChange(const engine::Vector2& position);
  void ShowListCount();
  // The cell that shows an entry; null when the entry is not in the window.
  engine::GameObject* CellOf(int index) const;

  static const engine::FieldTable& Schema();

 protected:
  // Step (1) to (5) of InitData; `vertical` tells the axis, `halfPivot` the cells' pivot.
  void InitCommon(bool vertical, bool halfPivot);
  // The content's offset along the axis, growing as the list scrolls on.
  virtual float ScrollOffset() const = 0;
  // Lines (rows or columns) of the whole list, its content size, and the content back at 0.
  virtual void SizeContent() = 0;
  // The list's own length along its axis (the viewport's).
  float ViewLength() const;
  float ContentLength() const;
  int LineSize() const { return vertical_ ? columnCount : rowCount; }
  int ItemLength() const { return vertical_ ? itemHeight : itemWidth; }
  int Gap() const { return vertical_ ? offsetY : offsetX; }

  bool vertical_ = true;
  // InitData has made its cells: a later call keeps the counts and the listener it set up.
  bool dataReady_ = false;
  engine::UiConnection valueChanged_;
};
