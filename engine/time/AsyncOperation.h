#pragma once
// Something that finishes later (an asset load): routines can wait for it.

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  // 0 to 1; 1 once done.
  virtual float progress() const = 0;
};

}  // namespace engine
