#pragma once
// A plain (non-scene) object that bus listeners can be bound to. Its life ends when the object
// goes, so the bus drops its listeners the same way it drops those of destroyed components.
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace Framework::Common {

class ListenerOwner : public engine::Lifetime {
 public:
  // The owner's text form: its type's full name, as for any plain object.
  virtual std::string ToString() const { return engine::TypeNameOf(typeid(*this)); }
};

}  // namespace Framework::Common
