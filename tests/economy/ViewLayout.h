#pragma once
// The layout check of a shown view on the 720x1280 screen: every text stays on the screen and
// runs over no other text and no control it does not belong to.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/kit/LayoutBoxes.h"

namespace economytest {

inline void ExpectTextsApart(engine::GameObject* root) {
  using namespace layoutkit;
  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  Collect(root, texts, buttons);
  ASSERT_FALSE(texts.empty());
  for (size_t i = 0; i < texts.size(); ++i) {
    const Box a = TextBox(texts[i]);
    EXPECT_GE(a.x0, -0.5f) << texts[i]->text();
    EXPECT_LE(a.x1, 720.5f) << texts[i]->text();
    EXPECT_GE(a.y0, -0.5f) << texts[i]->text();
    EXPECT_LE(a.y1, 1280.5f) << texts[i]->text();
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(a.Overlaps(TextBox(texts[j]))) << texts[i]->text() << " / " << texts[j]->text();
    for (auto* b : buttons) {
      if (texts[i]->gameObject()->IsChildOf(b->gameObject()) || texts[i]->gameObject() == b->gameObject()) continue;
      EXPECT_FALSE(a.Overlaps(BoxOf(b->gameObject()))) << texts[i]->text() << " / " << b->gameObject()->name();
    }
  }
}

}  // namespace economytest
