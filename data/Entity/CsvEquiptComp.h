#pragma once
// A slot's re-roll flag set: which of the twelve additional attributes its refinement grants.
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class CsvEquiptComp {
 public:
  // Switches on the one default flag of a slot type; other types change nothing.
  void SetDifaultProperty(int itemType);
  void ResetInit() { *this = CsvEquiptComp(); }

  static const Framework::DataSource::Persist<CsvEquiptComp>& Schema();

  bool hpTop = false;
  bool defenIgnore = false;
  bool goldMore = false;
  bool attackIgnore = false;
  bool attackTwo = false;
  bool attackHpMore = false;
  bool attackLearn = false;
  bool attackMore = false;
  bool attackSpeed = false;
  bool hpGet = false;
  bool attackThree = false;
  bool defenSuccess = false;
};

}  // namespace Game::Scripts::Entity
