#pragma once
// Events the economy's views dispatch.
#include "framework/Manager/EventKey.h"

namespace Framework::Events {
using Manager::EventKey;

// A feature may just have opened: the battle coordinator shows the new-feature notice.
inline constexpr EventKey<void> GetNewFuction{"GetNewFuction"};
// The tutorial step moved on.
inline constexpr EventKey<void> YinDao{"YinDao"};
}  // namespace Framework::Events
