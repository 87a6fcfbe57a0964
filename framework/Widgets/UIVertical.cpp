/*
 * Lays out a recycled list that scrolls downwards. SizeContent turns the entry count into rows and
 * a content height, while GetPos and ScrollOffset supply cell positions and the distance scrolled.
 */
#include "framework/Widgets/UIVertical.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"

const engine::FieldTable& UIVertical::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<UIVertical>().Include(RecycledList::Schema());
  return table;
}

void UIVertical::InitData(bool isHalf) { InitCommon(true, isHalf); }

engine::Vector2 UIVertical::GetPos(int index) const {
  // With columnCount 4, index 9 sits in column 1, row 2; y is negated because rows run downwards.
  return {static_cast<float>((index % columnCount) * (itemWidth + offsetX)),
          -static_cast<float>((index / columnCount) * (itemHeight + offsetY))};
}

float UIVertical::ScrollOffset() const {
  auto* content = itemParent.get();
  return content && content->rectTransform() ? content->rectTransform()->anchoredPosition().y : 0.0f;
}

void UIVertical::SizeContent() {
  rowSum = (m_listCount + columnCount - 1) / columnCount;
  // Gaps lie only between rows; with no entries the sum is -offsetY, which the clamp keeps from
  // becoming a negative height.
  m_rectHeigh = std::max(0.0f, static_cast<float>(offsetY * (rowSum - 1) + itemHeight * rowSum));
  auto* rt = itemParent->rectTransform();
  if (!rt) return;
  rt->SetSize({m_rectWidth, m_rectHeigh});
  // The list starts at its top.
  rt->SetAnchoredPosition({rt->anchoredPosition().x, 0.0f});
}
