#pragma once
// Every plain singleton type registers how to drop its instance, so one call can give the next
// test (or run) a fresh world.
#include <functional>

namespace Framework::Common {

class SingletonRegistry {
 public:
  static void Add(void (*reset)());
  // Drops every registered plain singleton.
  static void ResetAll();
};

}  // namespace Framework::Common
