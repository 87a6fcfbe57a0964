#pragma once
// The attribute rows live on the screens' floor, where the item tip draws them too.
#include "screens/Items/PropertyItem.h"
