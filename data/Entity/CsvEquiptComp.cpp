/*
 * Binds the twelve flags to the persistence schema and picks the one flag a slot type starts with.
 */
#include "data/Entity/CsvEquiptComp.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<CsvEquiptComp>& CsvEquiptComp::Schema() {
  using C = CsvEquiptComp;
  static const auto schema = Framework::DataSource::Persist<C>()
      GAME_FIELD(C, hpTop) GAME_FIELD(C, defenIgnore) GAME_FIELD(C, goldMore) GAME_FIELD(C, attackIgnore)
      GAME_FIELD(C, attackTwo) GAME_FIELD(C, attackHpMore) GAME_FIELD(C, attackLearn) GAME_FIELD(C, attackMore)
      GAME_FIELD(C, attackSpeed) GAME_FIELD(C, hpGet) GAME_FIELD(C, attackThree) GAME_FIELD(C, defenSuccess);
  return schema;
}

// Flags already on stay on, so a caller that wants only the default clears the set first; types 11
// and 15 share goldMore.
void CsvEquiptComp::SetDifaultProperty(int itemType) {
  switch (itemType) {
    case 10: attackMore = true; break;
    case 11:
    case 15: goldMore = true; break;
    case 12: defenSuccess = true; break;
    case 13: attackLearn = true; break;
    case 14: attackThree = true; break;
    default: break;
  }
}

}  // namespace Game::Scripts::Entity
