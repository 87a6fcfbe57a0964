#pragma once
// Today's local date as year * 10000 + month * 100 + day (0 without an engine clock).
#include "engine/core/Engine.h"

namespace Game::Scripts::Entity {

inline int TodayKey() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->clock().DayKey() : 0;
}

}  // namespace Game::Scripts::Entity
