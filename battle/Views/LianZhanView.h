#pragma once
// The combo widget of the battle screens: the running count of hits landed in quick succession
// and a 3-second bar. The bar drains on the system tick count, not the game clock, so it keeps
// real-time speed during slow motion; it takes at most one 50 ms step a frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class FieldTable;
}

namespace Game::Scripts::Game::UIViews {

class LianZhanView : public engine::Component {
 public:
  engine::Ref<engine::Image> m_progressImg;  // the countdown bar
  engine::Ref<engine::Text> m_lianZhanTxt;   // the combo count
  float m_maxTime = 3000;                    // countdown length, ms
  float m_currentTime = 3000;                // ms left
  float m_cutTime = 50;                      // one countdown step, ms
  engine::Tween m_tweener;                   // the running punch of the count
  engine::Vector3 m_localV3{1, 1, 1};        // rest scale of the count
  engine::Vector3 m_changeV3{1.4f, 2, 1.6f}; // punch scale of the count
  // Tick (ms) at which the next step is due; 64-bit, so hours of play lose no precision.
  int64_t _TickCount = 0;
  bool _isUpdate = false;                    // the countdown runs

  void OnCurrentContinuousHurt(int hurt);
  void Update() override;

  static const engine::FieldTable& Schema();
};

}  // namespace Game::Scripts::Game::UIViews
