#pragma once
// The payload of "ShowItemTips" as the tips broker sees it: which item a tip explains. The item
// rows live above the framework, so the concrete payload (the item cells' TipsItemInfo) derives
// from this and the tip view reads the rest of it.
#include <memory>

#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

class TipsItemArgs : public BaseEventArgs {
 public:
  // The id of the item shown; 0 or less when the payload names no item.
  virtual int TipsItemId() const = 0;
  // A copy kept while the tip view is still being created.
  virtual std::shared_ptr<const TipsItemArgs> Clone() const = 0;
};

}  // namespace Framework::Manager
