#pragma once
// The twelve row classes of the configuration document. Rows are shared, read-only data;
// code that needs a private copy takes one (CsvItem::Clone for bag and equipment entries).
#include <string>
#include <vector>

#include "data/DataConfig/BasicAttribute.h"

namespace Framework::DataConfig {

class CsvStory {
 public:
  int storyID = 0;
  std::string resName;
  std::string npcName;
  int section = 0;
  std::string sectionName;
  int groupID = 0;
  std::string Talk;
};

class CsvDrop {
 public:
  int dropId = 0;
  int dropNum = 0;
  std::vector<int> probArgs;  // entry 0 unused, then (item id, weight) pairs
  int count = 0;
  int prob0 = 0;
};

class CsvLevel {
 public:
  std::string lv;  // the level as decimal text, no leading zeros
  int exp = 0;
  int needXiuWei = 0;
  int upgradeTime = 0;
};

class CsvCoef {
 public:
  std::string coefId;
  int param1 = 0;
  int param2 = 0;
  int param3 = 0;
  int param4 = 0;
  std::vector<int> param5;
};

class CsvItem : public BasicAttribute {
 public:
  std::string ToString() const override;
  // A private copy for the bag or a slot; the lists are copied too, so changing the copy
  // never reaches the shared row.
  CsvItem Clone() const;

  int itemId = 0;
  std::string iconPack;
  std::string iconName;
  std::string modelName;
  int itemLv = 0;
  int itemQuality = 0;
  int itemType = 0;
  std::string itemName;
  std::string itemEsc;
  int currentItemNum = 0;
  int maxItemNum = 0;
  int decompose = 0;
  int buffId = 0;
  std::vector<int> privateData;
  bool isBag = false;
  bool isSelect = false;
};

class CsvQuest {
 public:
  int questId = 0;
  int Type = 0;
  std::string Name;
  int Finish = 0;
  int FinshNum = 0;
  int FinshNum2 = 0;
  std::vector<int> Reward;  // (item id, count) pairs
};

class CsvWizard : public BasicAttribute {
 public:
  std::string ToString() const override;

  int wizardId = 0;
  std::string name;
  std::string resName;
  std::string iconName;
  int type = 0;
  int lv = 0;
  int moveSpeed = 0;  // chests (type 10): the level band
  int modelSize = 0;
  std::vector<int> skillList;  // chests: fixed (item id, count) rewards
  int expNum = 0;
  int goldNum = 0;
  std::vector<int> dorpId;
  std::vector<int> stateEffect;
};

class CsvTower {
 public:
  int towerId = 0;
  int towerName = 0;
  int towerType = 0;
  int towerLv = 0;
  int nextTower = 0;
  int groupTower = 0;
  int section = 0;
  std::string sectionName;
  std::vector<int> bgSound;
  int dailyNum = 0;
  int needVitality = 0;
  int rewardXiuWei = 0;
  int timeLimit = 0;
  std::vector<int> rewardItems;
  std::vector<int> mosterList;
  std::vector<int> bossList;
  std::vector<int> batchList;
  std::vector<int> birthType;
  int startStory = 0;
  int endStory = 0;
  int roleSelection = 0;
  int restoreHealth = 0;
};

class CsvSkill : public BasicAttribute {
 public:
  std::string ToString() const override;

  int skillId = 0;
  int lv = 0;
  int nextID = 0;
  std::string nameSkill;
  std::string escSkill;
  std::string actionSkill;
  std::string effectSkillName;
  std::string soundEffect;
  int castTime = 0;
  std::string effectMyself;
  std::string boneMyself;
  std::string effectFly;
  int flyTime = 0;
  std::string boneFly;
  std::string effectHit;
  std::string boneHit;
  int typeSkill = 0;
  std::vector<int> typeSkillProp;
  int wizardId = 0;
  int buffId = 0;
  int warningTime = 0;
  int cdSkill = 0;
  int upgradeTime = 0;
  int outputItemId = 0;
  int outputNum = 0;
  int intervalTime = 0;
  int itemId = 0;
  int needNum = 0;
};

class CsvEquipUp : public BasicAttribute {
 public:
  std::string ToString() const override;

  int equipupId = 0;  // refine steps above 19999
  int nextID = 0;
  int lv = 0;
  int itemType = 0;
  std::string skillName;
  std::string skillUpDescription;
  int itemId = 0;
  int needNum = 0;
  int vitalityRecoveryTime = 0;
  int reduceConsumption = 0;
  int shopBuyXiuwei = 0;
  int skillCDReduce = 0;
  int biGuanXiuWeiAdd = 0;
  int neiGongXiuWeiReduce = 0;
  int disassembleAdd = 0;
  int trainingTime = 0;
  int trainingSpeed = 0;
};

class CsvTiaoXi {
 public:
  int neigongupId = 0;
  int nextLv = 0;
  int lv = 0;
  int type = 0;
  int exp = 0;
  std::string skillName;
  std::string skillUpDescription;
  int itemId = 0;
  int adExp = 0;
  int nextTime = 0;
  int trainingTimeXw = 0;
  int trainingTimeLy = 0;
  int needVideo = 1;  // a breakthrough asks for a video unless the row says otherwise
};

class CsvBuff : public BasicAttribute {
 public:
  std::string ToString() const override;

  int buffId = 0;
  std::string effectMyself;
  int typeBuff = 0;
  int cdBuff = 0;
  int jumpTime = 0;
  int regrowth = 0;
};

}  // namespace Framework::DataConfig
