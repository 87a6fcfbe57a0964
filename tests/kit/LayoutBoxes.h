#pragma once
// Screen rectangles of laid-out controls, for the tests that check a view's layout: no text runs
// over another or over a control it does not belong to, and everything stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace layoutkit {

struct Box {
  float x0, y0, x1, y1;
  // Half a unit of slack: touching edges are not an overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
  bool Inside(const Box& o) const { return x0 >= o.x0 - 0.5f && x1 <= o.x1 + 0.5f && y0 >= o.y0 - 0.5f && y1 <= o.y1 + 0.5f; }
};

inline Box BoxOf(const engine::GameObject* go) {
  engine::Vector3 c[4];
  go->rectTransform()->GetWorldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto& p : c) {
    b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// What a text covers: its lines' width placed by its alignment, and its lines' height from the top
// (from the middle for the middle alignments, from the bottom for the lower ones).
inline Box TextBox(const engine::Text* t) {
  Box b = BoxOf(t->gameObject());
  const float w = std::min(b.x1 - b.x0, t->preferredWidth());
  const float h = std::min(b.y1 - b.y0, t->preferredHeight());
  const int a = static_cast<int>(t->alignment);
  const int column = a % 3, row = a / 3;
  if (column == 2) b.x0 = b.x1 - w;
  else if (column == 1) b.x0 += (b.x1 - b.x0 - w) / 2, b.x1 = b.x0 + w;
  else b.x1 = b.x0 + w;
  if (row == 0) b.y0 = b.y1 - h;
  else if (row == 1) b.y0 += (b.y1 - b.y0 - h) / 2, b.y1 = b.y0 + h;
  else b.y1 = b.y0 + h;
  return b;
}

// The non-empty texts of an active hierarchy, and its enabled components of type C.
template <class C>
void Collect(engine::GameObject* go, std::vector<engine::Text*>& texts, std::vector<C*>& others) {
  if (!go->activeSelf()) return;
  if (auto* t = go->GetComponent<engine::Text>(); t && !t->text().empty()) texts.push_back(t);
  if (auto* c = go->GetComponent<C>(); c && c->enabled()) others.push_back(c);
  for (size_t i = 0; i < go->childCount(); ++i) Collect(go->GetChild(i), texts, others);
}

inline void CollectTexts(engine::GameObject* go, std::vector<engine::Text*>& texts) {
  if (!go->activeSelf()) return;
  if (auto* t = go->GetComponent<engine::Text>(); t && !t->text().empty()) texts.push_back(t);
  for (size_t i = 0; i < go->childCount(); ++i) CollectTexts(go->GetChild(i), texts);
}

// A shown view on the 720x1280 screen: every text keeps within the screen's width (and its height,
// when asked) and runs over no other text and no button it does not belong to.
inline void ExpectTextsApart(engine::GameObject* root, bool withinHeight) {
  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  Collect(root, texts, buttons);
  ASSERT_FALSE(texts.empty());
  for (size_t i = 0; i < texts.size(); ++i) {
    const Box a = TextBox(texts[i]);
    EXPECT_GE(a.x0, -0.5f) << texts[i]->text();
    EXPECT_LE(a.x1, 720.5f) << texts[i]->text();
    if (withinHeight) {
      EXPECT_GE(a.y0, -0.5f) << texts[i]->text();
      EXPECT_LE(a.y1, 1280.5f) << texts[i]->text();
    }
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(a.Overlaps(TextBox(texts[j]))) << texts[i]->text() << " / " << texts[j]->text();
    for (auto* b : buttons) {
      if (texts[i]->gameObject()->IsChildOf(b->gameObject()) || texts[i]->gameObject() == b->gameObject()) continue;
      EXPECT_FALSE(a.Overlaps(BoxOf(b->gameObject()))) << texts[i]->text() << " / " << b->gameObject()->name();
    }
  }
}

}  // namespace layoutkit
