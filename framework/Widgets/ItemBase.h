#pragma once
// Bases of list cells: a cell of a vertical list derives from the first, of a horizontal one from
// the second (a dungeon floor's cell is a vertical one).
#include "engine/core/Component.h"

class VerticalItemBase : public engine::Component {};
class HorizontalItemBase : public engine::Component {};
