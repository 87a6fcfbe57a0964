#pragma once
// One floating system tip: a backing image and a line of text that opens vertically.
#include <string>

#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SystemTipsView : public engine::Component {
 public:
  engine::Ref<engine::Image> imageBack;
  engine::Ref<engine::Text> textTips;
  engine::Vector3 m_default{1.0f, 0.0f, 0.0f};
  engine::Vector3 m_move{1.0f, 1.0f, 1.0f};

  // Sets the text and opens the tip from a flat line to full height in 0.1 s.
  void showTips(const std::string& text);
  // Fades in, then after 2 s rises by 150 in 1 s and is destroyed.
  void moveEffect();

  static const engine::FieldTable& Schema();
};
