#pragma once

namespace Framework::IInterface {

// What the view manager calls on a view when it shows or hides it.
class IBaseView {
 public:
  virtual ~IBaseView() = default;
  virtual void Init() = 0;
  virtual void Load() = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void SubscribeEvents() = 0;
  virtual void UnSubscribeEvents() = 0;
};

}  // namespace Framework::IInterface
