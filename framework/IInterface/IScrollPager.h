#pragma once

namespace engine {
class Component;
}

namespace Framework::IInterface {

// An outer pager that takes over drags an inner scroll view does not use.
class IScrollPager {
 public:
  virtual ~IScrollPager() = default;
  virtual void SetAnotherScrollRect(engine::Component* scroll) = 0;
};

}  // namespace Framework::IInterface
