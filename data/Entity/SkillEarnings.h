#pragma once
// A reward on its way from the code that grants it to the pop-up that shows and credits it:
// an amount per currency, other items, a title and where it comes from. Never saved.
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"

namespace Game::Scripts::Entity {

class SkillEarnings {
 public:
  // Title, item list and flags cleared, the six amounts 0; the ids stay.
  void ResetInit();
  // Adds to the amount whose id is `itemID`; any other item joins mCsvItemList (a copy of its
  // row with `itemNum` as its count, merged with an entry of the same id; equipment as one
  // entry per piece), which goes to the
  // bag. An id without an item row is logged and left out.
  void AddQuestAward(int itemID, int itemNum);

  // The six ids are the currencies' item ids; nothing changes them.
  std::string titleName;
  int jadeID = 1001;
  int jadeNum = 0;
  int magicID = 1003;
  int magicNum = 0;
  int powerID = 1002;
  int powerNum = 0;
  int keyID = 1005;
  int keyNum = 0;
  int lingqidanID = 1008;
  int lingqidanNum = 0;
  int ticketID = 1007;
  int ticketNum = 0;
  // None until a granting code sets a list.
  std::optional<std::vector<Framework::DataConfig::CsvItem>> mCsvItemList;
  bool isGameOver = false;
  bool isBaoXiang = false;
  bool isEctypeSaoDang = false;
};

}  // namespace Game::Scripts::Entity
