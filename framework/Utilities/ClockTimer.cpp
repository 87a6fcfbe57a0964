/*
 * Counts frame time up towards a limit and shows what is left. SetTime starts a new count but
 * leaves the callback alone; running out or being disabled goes through Reset, which clears it.
 */
#include "framework/Utilities/ClockTimer.h"

#include <cmath>

#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Framework::Utilities {

void ClockTimer::SetTime(double t) {
  addUpTime = 0;
  maxTime = t;
}

void ClockTimer::Reset() {
  Complete = nullptr;
  ntime = 0;
  addUpTime = 0;
  maxTime = 0;
  tickSprite = 0;
}

void ClockTimer::Update() {
  // With maxTime 3 the first frame shows 4, 0.5 s later floor(2.5) = 2 shows 3, and at exactly 3 s
  // it shows 1. The clock ends once the elapsed time passes maxTime.
  const int remaining = static_cast<int>(std::floor(maxTime - addUpTime));
  if (remaining < 0) {
    // Reset first: the callback may start the clock again.
    VoidDeleGate done = std::move(Complete);
    Reset();
    if (done) done();
    return;
  }
  // ntime holds the number last shown, so the text is touched on a change and not every frame.
  if (remaining + 1 != ntime && textContent) textContent->SetText(std::to_string(remaining + 1));
  if (image && sprites.size() >= 2) {
    image->SetSprite(sprites[static_cast<size_t>(tickSprite)]);
    tickSprite = 1 - tickSprite;
  }
  addUpTime += engine::Time::deltaTime();
  ntime = remaining + 1;
}

const engine::FieldTable& ClockTimer::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ClockTimer>()
                                              .Field("textContent", &ClockTimer::textContent)
                                              .Field("image", &ClockTimer::image)
                                              .Field("sprites", &ClockTimer::sprites);
  return table;
}

}  // namespace Framework::Utilities
