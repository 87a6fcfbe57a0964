#pragma once
// The item tip view as the tips broker drives it, without knowing the item screens: a component
// of the "EquiptTips" template implements it.
namespace Framework::Manager {
class TipsItemArgs;
}

namespace Framework::IInterface {

class IItemTips {
 public:
  virtual ~IItemTips() = default;
  // Shows the tip of the payload's item; the view makes itself visible.
  virtual void ShowTips(const Manager::TipsItemArgs& info) = 0;
  virtual void OnHideTips() = 0;
};

}  // namespace Framework::IInterface
