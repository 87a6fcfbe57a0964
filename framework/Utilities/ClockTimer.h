#pragma once
// A countdown display for view templates: shows the whole seconds left (plus one) and flips
// between two tick sprites every frame; runs its callback once when the time is up.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldTable;
class Image;
class Text;
}  // namespace engine

namespace Framework::Utilities {

class ClockTimer : public engine::Component {
 public:
  using VoidDeleGate = std::function<void()>;

  void SetTime(double t);
  void Reset();

  void Update() override;
  void OnDisable() override { Reset(); }
  static const engine::FieldTable& Schema();

  engine::Ref<engine::Text> textContent;
  int ntime = 0;
  double addUpTime = 0;
  double maxTime = 0;
  engine::Ref<engine::Image> image;
  std::vector<std::string> sprites;  // sprite names; the first two take turns
  int tickSprite = 0;
  VoidDeleGate Complete;
};

}  // namespace Framework::Utilities
