/*
 * Lays out a recycled list that scrolls sideways. SizeContent derives the column count and content
 * width from the entry count, GetPos places a cell by index, and ScrollOffset turns the content's
 * position into the distance scrolled.
 */
#include "framework/Widgets/UIHorizontal.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"

const engine::FieldTable& UIHorizontal::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<UIHorizontal>().Include(RecycledList::Schema());
  return table;
}

void UIHorizontal::InitData() { InitCommon(false, false); }

engine::Vector2 UIHorizontal::GetPos(int index) const {
  // With rowCount 3, index 7 sits in column 2, row 1.
  return {static_cast<float>((index / rowCount) * (itemWidth + offsetX)),
          -static_cast<float>((index % rowCount) * (itemHeight + offsetY))};
}

float UIHorizontal::ScrollOffset() const {
  auto* content = itemParent.get();
  return content && content->rectTransform() ? -content->rectTransform()->anchoredPosition().x : 0.0f;
}

void UIHorizontal::SizeContent() {
  // Rounds up, so 7 entries at 3 a column take 3 columns.
  columnSum = (m_listCount + rowCount - 1) / rowCount;
  m_rectWidth = std::max(0.0f, static_cast<float>(offsetX * (columnSum - 1) + itemWidth * columnSum));
  auto* rt = itemParent->rectTransform();
  if (!rt) return;
  // The list starts at its left end.
  rt->SetAnchoredPosition({0.0f, rt->anchoredPosition().y});
  rt->SetSize({m_rectWidth, m_rectHeigh});
}
