/*
 * Forwards each static call to the callback held by the current engine's TutorialPointer, which
 * GetOrAdd creates on first use.
 */
#include "screens/Tutorial/TutorialPointer.h"

#include "engine/core/Engine.h"

namespace Game::Scripts::Game::UIViews {

TutorialPointer& TutorialPointer::Of(engine::Engine& engine) { return engine.GetOrAdd<TutorialPointer>(); }

void TutorialPointer::Show(const PointerHint& hint) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  // Calling an empty std::function throws, hence the test.
  if (auto& pointer = Of(*eng); pointer.show) pointer.show(hint);
}

void TutorialPointer::Close() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  if (auto& pointer = Of(*eng); pointer.close) pointer.close();
}

}  // namespace Game::Scripts::Game::UIViews
