#include "data/Entity/SkillEarnings.h"

namespace Game::Scripts::Entity {

void SkillEarnings::ResetInit() {
  titleName.clear();
  mCsvItemList.reset();
  jadeNum = magicNum = powerNum = keyNum = lingqidanNum = ticketNum = 0;
  isGameOver = isBaoXiang = isEctypeSaoDang = false;
}

void SkillEarnings::AddQuestAward(int itemID, int itemNum) {
  if (itemID == lingqidanID) {
    lingqidanNum += itemNum;
  } else if (itemID == keyID) {
    keyNum += itemNum;
  } else if (itemID == powerID) {
    powerNum += itemNum;
  } else if (itemID == magicID) {
    magicNum += itemNum;
  } else if (itemID == jadeID) {
    jadeNum += itemNum;
  } else if (itemID == ticketID) {
    ticketNum += itemNum;
  }
}

}  // namespace Game::Scripts::Entity
