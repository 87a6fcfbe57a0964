#pragma once
// The receiver of a prototype body's clip events, beside the model's animator. The shipped clips
// are the battle's: their sounds, effects and completions belong to the battle's actor layers and
// stay silent here. The strike events call `onActionBoom` when it is set.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class FieldTable;
}

namespace Game::Scripts::Wizard {

class AnimEvents : public engine::Component {
 public:
  std::function<void()> onActionBoom;

  static const engine::FieldTable& Schema();
  void Awake() override;
};

}  // namespace Game::Scripts::Wizard
