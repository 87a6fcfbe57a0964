#pragma once
// Events the economy's views dispatch.
#include "data/Events.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Events {
using Manager::EventKey;

// A feature may just have opened: the battle coordinator shows the new-feature notice.
inline constexpr EventKey<void> GetNewFuction{"GetNewFuction"};
}  // namespace Framework::Events
