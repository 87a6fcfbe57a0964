#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Ids of objects made while no engine runs (none of them is ever in a scene).
InstanceId g_detachedId = 0;

InstanceId NextId() {
  Engine* e = Engine::Current();
  return e ? e->NextInstanceId() : --g_detachedId;
}
}  // namespace

Object::Object() : id_(NextId()) {}
Object::~Object() = default;

void Object::Adopt(Engine& engine) {
  if (JoinTable(engine.lives())) id_ = engine.NextInstanceId();
}

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

}  // namespace engine
