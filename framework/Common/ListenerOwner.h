#pragma once
// A plain (non-scene) object that bus listeners can be bound to. Its life token expires when the
// object goes, so the bus drops its listeners the same way it drops those of destroyed components.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace Framework::Common {

class ListenerOwner {
 public:
  ListenerOwner() : life_(std::make_shared<char>(0)) {}
  // A copy is another owner: it gets a token of its own.
  ListenerOwner(const ListenerOwner&) : life_(std::make_shared<char>(0)) {}
  ListenerOwner& operator=(const ListenerOwner&) { return *this; }
  virtual ~ListenerOwner() = default;

  const std::shared_ptr<const void>& LifeToken() const { return life_; }
  // The owner's text form: its type's full name, as for any plain object.
  virtual std::string ToString() const { return engine::TypeNameOf(typeid(*this)); }

 private:
  std::shared_ptr<const void> life_;
};

}  // namespace Framework::Common
