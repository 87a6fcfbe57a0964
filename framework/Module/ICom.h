#pragma once
// A component or module of the application root: created with the root as its context and an id,
// activated once everything exists, stopped and disposed at the end.
#include <cstdint>

namespace Framework::IInterface {

class ICom {
 public:
  virtual ~ICom() = default;
  virtual bool Create(ICom* context, uint32_t id) = 0;
  virtual void Dispose() = 0;
  virtual uint32_t GetID() const = 0;
  // Runs after every component and module has been created.
  virtual void Activate() = 0;
  virtual void Stop() = 0;
};

}  // namespace Framework::IInterface
