#pragma once
#include <cstdint>

namespace Framework::Manager {

// The view layers, drawn in this order.
enum class UIRootLayer : int32_t { Content = 0, Game = 1, HUD = 2, Root = 3, Load = 4 };

}  // namespace Framework::Manager
