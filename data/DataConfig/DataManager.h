#pragma once
// The configuration tables, read once at start-up, and their lookups by id.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/RowIndex.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {

class DataManager final : public Common::SingletonManager<DataManager> {
 public:

  // Reads the document once. A document that does not parse, or whose tables or fields have
  // the wrong shape, is logged as an error naming the fault and leaves the manager empty and
  // not initialised (the caller must not start the game); the call may then be retried.
  // Once initialised, later calls change nothing and return true. The text is taken as a
  // string so that an asset's text, which leaves spare bytes after it, is parsed in place.
  bool Init(const std::string& jsonString);
  bool IsInit() const { return isInit; }

  // The first row with the key in document order wins; null when none. Whole-number keys are
  // looked up in an index built at Init (the skill and upgrade tables hold thousands of rows and
  // the entities look them up on every load); text keys are scanned.
  const CsvWizard* GetWizardById(int id) const;
  const CsvTower* GetTowerById(int id) const;
  const CsvLevel* GetLevelById(std::string_view lv) const;
  const CsvItem* GetItemById(int id) const;
  const CsvQuest* GetQuestById(int id) const;
  const CsvCoef* GetCoefById(std::string_view coefId) const;
  const CsvSkill* GetSkillById(int id) const;
  const CsvEquipUp* GetEquipUpById(int id) const;
  const CsvBuff* GetBuffById(int id) const;
  const CsvTiaoXi* GetTiaoXiById(int id) const;
  const CsvDrop* GetDropById(int id) const;

  // Chest rows (type 10) grouped by level band (their moveSpeed), document order in each list.
  // Built anew on every call.
  std::map<int, std::vector<const CsvWizard*>> GetBaoXiangWizard() const;

  const std::vector<CsvStory>& storyList() const { return tables_.storyList; }
  const std::vector<CsvDrop>& dropList() const { return tables_.dropList; }
  const std::vector<CsvLevel>& levelList() const { return tables_.levelList; }
  const std::vector<CsvCoef>& coefList() const { return tables_.coefList; }
  const std::vector<CsvItem>& itemList() const { return tables_.itemList; }
  const std::vector<CsvQuest>& questList() const { return tables_.questList; }
  const std::vector<CsvWizard>& wizardList() const { return tables_.wizardList; }
  const std::vector<CsvTower>& towerList() const { return tables_.towerList; }
  const std::vector<CsvSkill>& skillList() const { return tables_.skillList; }
  const std::vector<CsvEquipUp>& equipupList() const { return tables_.equipupList; }
  const std::vector<CsvTiaoXi>& tiaoxiList() const { return tables_.tiaoxiList; }
  const std::vector<CsvBuff>& buffList() const { return tables_.buffList; }

  DataManager() = default;
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

 private:
  ConfigTables tables_;
  TableIndexes ids_;  // into tables_, which never changes once read
  bool isInit = false;
};

}  // namespace Framework::DataConfig
