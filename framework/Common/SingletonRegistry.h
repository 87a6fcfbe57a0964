#pragma once
// The plain singletons of one engine, so one call can drop them all and give the next test (or
// run) a fresh world while the engine stays. An engine service.
#include <vector>

namespace engine {
class Engine;
}

namespace Framework::Common {

class SingletonRegistry {
 public:
  // The engine's registry, made on first use.
  static SingletonRegistry& Of(engine::Engine& engine);

  // `drop` removes one singleton type's instance from an engine; each is kept once.
  void Add(void (*drop)(engine::Engine&));
  // Drops every registered plain singleton of `engine`, newest first (a later singleton may use an
  // earlier one while it goes).
  void ResetAll(engine::Engine& engine);

 private:
  std::vector<void (*)(engine::Engine&)> drops_;
};

}  // namespace Framework::Common
