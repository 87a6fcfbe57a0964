/*
 * Shows a long list through a fixed pool of cells by moving the cells that scroll out of view to
 * the entries that scroll in. InitCommon prepares the counts, the scroll listener, the content and
 * the template; InitList then fills the first window, and OnValueChange shifts it on scrolling.
 * dic_itemIndex ties them together: it maps each entry index in the window to its cell. Derived
 * lists supply the geometry through GetPos, ScrollOffset and SizeContent.
 */
#include "framework/Widgets/RecycledList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Utilities/Logger.h"

using engine::Vector2;

const engine::FieldTable& RecycledList::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<RecycledList>()
                                              .Field("itemWidth", &RecycledList::itemWidth)
                                              .Field("itemHeight", &RecycledList::itemHeight)
                                              .Field("columnCount", &RecycledList::columnCount)
                                              .Field("rowCount", &RecycledList::rowCount)
                                              .Field("offsetX", &RecycledList::offsetX)
                                              .Field("offsetY", &RecycledList::offsetY);
  return table;
}

void RecycledList::InitCommon(bool vertical, bool halfPivot) {
  vertical_ = vertical;
  // Two more lines than fit, along the longer side; only once, as views call this on every show.
  if (!dataReady_) {
    // With 3 columns and 5 rows the rows become 7, which makes 21 cells. Equal counts add to the
    // columns.
    if (columnCount < rowCount)
      rowCount += 2;
    else
      columnCount += 2;
  }
  m_createCount = columnCount * rowCount;
  if (m_createCount <= 0) {
    Framework::Utilities::Logger::Error("横纵不能为0！");
    return;
  }
  // Connects only while there is no connection, so repeated calls do not make one scroll step run
  // OnValueChange twice.
  if (!valueChanged_.connected()) {
    scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    if (auto* s = scrollRect.get())
      valueChanged_ = s->onValueChanged.AddListener(this, [this](Vector2 p) { OnValueChange(p); });
  }
  if (vertical)
    m_rectWidth = static_cast<float>(itemWidth * columnCount);
  else
    m_rectHeigh = static_cast<float>(itemHeight * rowCount);
  itemParent = gameObject()->Find("Viewport/Content");
  if (auto* content = itemParent.get(); content && content->rectTransform()) {
    auto* rt = content->rectTransform();
    rt->SetPivot(vertical ? Vector2(0.5f, 1.0f) : Vector2(0.0f, 1.0f));
    // Held at the top (or the left) of the viewport, so its offset is the scrolled distance.
    Vector2 amin = rt->anchorMin(), amax = rt->anchorMax();
    if (vertical)
      amin.y = amax.y = 1.0f;
    else
      amin.x = amax.x = 0.0f;
    rt->SetAnchors(amin, amax);
  }
  itemObj = gameObject()->Find("Viewport/Item");
  if (auto* item = itemObj.get()) {
    item->SetActive(false);
    if (auto* rt = item->rectTransform()) rt->SetPivot(halfPivot ? Vector2(0.5f, 1.0f) : Vector2(0.0f, 1.0f));
  }
  dataReady_ = true;
}

// Starts the list over from entry 0, reusing cells that already exist. A negative count is taken
// as 0. With 21 cells, 100 entries show 21 and 5 entries show 5.
void RecycledList::InitList(int count, UpdateListItemEvent updateItem) {
  m_updateItem = std::move(updateItem);
  if (m_createCount <= 0 || LineSize() <= 0 || !itemParent.get()) {
    Framework::Utilities::Logger::Error(gameObject()->name() + ": the list was not set up (InitData) before InitList");
    return;
  }
  m_listCount = std::max(0, count);
  SizeContent();
  m_showCount = std::min(m_listCount, m_createCount);
  m_startIndex = 0;
  lastStartIndex = 0;
  // Cells are handed out again by child position, so old pairs would leave one cell listed under
  // two entries.
  dic_itemIndex.clear();
  for (int i = 0; i < m_showCount; ++i)
    if (engine::GameObject* cell = GetItem(i)) SetItem(cell, i);
  ShowListCount();
}

// Here the index is a child position under the content, which matches the entry index only while
// InitList fills the first window. A child that is there is reused; otherwise the template is
// cloned, and the result is null if that fails.
engine::GameObject* RecycledList::GetItem(int index) {
  engine::GameObject* content = itemParent.get();
  if (!content) return nullptr;
  engine::GameObject* cell = content->GetChild(static_cast<size_t>(index));
  if (!cell) {
    engine::GameObject* tmpl = itemObj.get();
    if (!tmpl) return nullptr;
    cell = engine::Templates::Clone(tmpl, content);
    if (!cell) return nullptr;
    cell->transform()->SetLocalScale(engine::Vector3(1.0f));
    // Anchored to the content's top left corner, so positions from GetPos are offsets from that
    // corner whatever the content's size.
    if (auto* rt = cell->rectTransform()) rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  }
  cell->SetName("Item_" + std::to_string(index));
  return cell;
}

void RecycledList::SetItem(engine::GameObject* cell, int index) {
  if (!cell) return;
  // Recorded before the callback runs, so CellOf already finds this cell from inside it.
  dic_itemIndex[index] = cell;
  if (auto* rt = cell->rectTransform()) rt->SetAnchoredPosition(GetPos(index));
  cell->SetName("Item_" + std::to_string(index));
  if (m_updateItem) m_updateItem(cell, index);
}

engine::GameObject* RecycledList::CellOf(int index) const {
  auto it = dic_itemIndex.find(index);
  return it == dic_itemIndex.end() ? nullptr : it->second.get();
}

// Cells left over from a longer list are switched off, not destroyed, and serve again when the
// list grows.
void RecycledList::ShowListCount() {
  engine::GameObject* content = itemParent.get();
  if (!content) return;
  for (size_t i = 0; i < content->childCount(); ++i) content->GetChild(i)->SetActive(static_cast<int>(i) < m_showCount);
}

float RecycledList::ViewLength() const {
  engine::RectTransform* rt = nullptr;
  if (auto* s = scrollRect.get()) rt = s->viewport.get() ? s->viewport->rectTransform() : s->gameObject()->rectTransform();
  if (!rt) rt = gameObject()->rectTransform();
  if (!rt) return 0;
  return vertical_ ? rt->rect().height : rt->rect().width;
}

float RecycledList::ContentLength() const {
  auto* content = itemParent.get();
  auto* rt = content ? content->rectTransform() : nullptr;
  if (!rt) return 0;
  return vertical_ ? rt->rect().height : rt->rect().width;
}

// Counts the whole lines scrolled past and turns them into an entry index. With cells 100 high, a
// gap of 10 and 3 columns, offset 250 passes 2 lines and gives 6. Close to the end it returns the
// start of the last full window instead.
int RecycledList::GetStartIndex(float offset) const {
  const float item = static_cast<float>(ItemLength());
  if (offset <= item) return 0;
  if (offset >= ContentLength() - ViewLength()) return std::max(0, m_listCount - m_createCount);
  const float step = static_cast<float>(ItemLength() + Gap());
  if (step <= 0) return 0;
  int r = static_cast<int>(std::floor(offset / step));
  if (std::fmod(offset, step) == 0.0f) r -= 1;
  return std::max(0, r) * LineSize();
}

void RecycledList::OnValueChange(const engine::Vector2&) {
  // When there are no more entries than cells, every entry already has its cell and nothing has to
  // move.
  if (m_listCount <= m_createCount) return;
  int start = GetStartIndex(ScrollOffset());
  int end = start + m_createCount;
  // The window stays full at the end of the list: with 100 entries and 21 cells, a start of 81
  // would end at 102, so it becomes 79 to 99.
  if (end >= m_listCount) {
    start = m_listCount - m_createCount;
    end = m_listCount;
  }
  m_endIndex = end - 1;
  if (start == lastStartIndex) return;
  lastStartIndex = start;
  m_startIndex = start;
  // Begins with the whole new window and strikes out the entries that still have a cell. Going
  // from 0–20 to 3–23 leaves 21, 22, 23 to fill and frees 0, 1, 2. Both lists are complete before
  // the map changes, since it must not be altered while it is walked.
  newIndexList.clear();
  for (int i = start; i <= m_endIndex; ++i) newIndexList.push_back(i);
  changeIndexList.clear();
  for (const auto& [index, cell] : dic_itemIndex) {
    if (index < start || index > m_endIndex)
      changeIndexList.push_back(index);
    else
      newIndexList.erase(std::find(newIndexList.begin(), newIndexList.end(), index));
  }
  // The sizes can differ if some cells could not be created, so only full pairs are moved.
  const size_t pairs = std::min(changeIndexList.size(), newIndexList.size());
  for (size_t k = 0; k < pairs; ++k) {
    auto it = dic_itemIndex.find(changeIndexList[k]);
    // The cell is copied out first because the erase ends the iterator's life.
    m_item = it->second;
    dic_itemIndex.erase(it);
    const int next = newIndexList[k];
    if (next >= 0 && next < m_listCount) SetItem(m_item.get(), next);
  }
}
