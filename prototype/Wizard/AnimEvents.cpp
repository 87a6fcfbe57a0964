/*
 * Routes three strike message names to one handler, which reads the callback at each message, so
 * it can be set or replaced after Awake.
 */
#include "prototype/Wizard/AnimEvents.h"

#include "engine/template/FieldTable.h"

namespace Game::Scripts::Wizard {

const engine::FieldTable& AnimEvents::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<AnimEvents>();
  return table;
}

void AnimEvents::Awake() {
  for (const char* name : {"PlayAttackBoom", "PlayAttack", "Attack"})
    RegisterMessage(name, [this](const engine::MessageArg&) {
      if (onActionBoom) onActionBoom();
    });
}

}  // namespace Game::Scripts::Wizard
