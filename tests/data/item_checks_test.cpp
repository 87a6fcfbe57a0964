// The item and development rules of the configuration check, each broken once in a copy of the
// shipped tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/ConfigValidator.h"

namespace {

using namespace Framework::DataConfig;

const ConfigTables& Shipped() {
  static const ConfigTables tables = [] {
    std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    ConfigReader::Read(text.str(), t, problems);
    return t;
  }();
  return tables;
}

template <class Row, class Pred>
Row& Find(std::vector<Row>& rows, Pred pred) {
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  if (it == rows.end()) throw std::runtime_error("fixture row missing");
  return *it;
}
CsvEquipUp& Step(ConfigTables& t, int id) {
  return Find(t.equipupList, [&](const CsvEquipUp& r) { return r.equipupId == id; });
}
CsvItem& Item(ConfigTables& t, int id) { return Find(t.itemList, [&](const CsvItem& r) { return r.itemId == id; }); }

struct ItemRuleCase {
  const char* name;
  std::function<void(ConfigTables&)> breakIt;
  const char* table;
  std::string rowId;
  const char* field;
  const char* says;
};
void PrintTo(const ItemRuleCase& c, std::ostream* os) { *os << c.name; }

class ItemRuleTest : public ::testing::TestWithParam<ItemRuleCase> {};

TEST_P(ItemRuleTest, IsCaught) {
  const ItemRuleCase& c = GetParam();
  ConfigTables tables = Shipped();
  ASSERT_NO_THROW(c.breakIt(tables));
  const auto problems = ConfigValidator::CheckTables(tables);
  std::string all;
  for (const auto& p : problems) all += p.ToLine() + "\n";
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const ConfigProblem& p) {
    return p.table == c.table && p.rowId == c.rowId && p.field == c.field && p.message.find(c.says) != std::string::npos;
  })) << all;
}

const int kFirstPricedSword = 10001;
const int kLaterSwordStep = 10005;

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRuleTest,
    ::testing::Values(
        ItemRuleCase{"StepPricedInAnItemThatCannotBePaid",
                     [](ConfigTables& t) {
                       const int sword = Find(t.itemList, [](const CsvItem& r) { return r.itemType == 10; }).itemId;
                       for (auto& r : t.equipupList)
                         if (r.itemType == 10 && r.equipupId < 20000) r.itemId = sword;
                     },
                     "equipupList", std::to_string(kFirstPricedSword), "itemId", "no currency"},
        ItemRuleCase{"ChainPricedInTwoItems", [](ConfigTables& t) { Step(t, kLaterSwordStep).itemId = 1003; },
                     "equipupList", std::to_string(kLaterSwordStep), "itemId", "quotes sum one item"},
        ItemRuleCase{"PillWithoutExperience", [](ConfigTables& t) { Item(t, 1008).privateData.clear(); },
                     "tiaoxiList", "101", "itemId", "gives no experience"},
        ItemRuleCase{"NegativeVideoExperience",
                     [](ConfigTables& t) {
                       Find(t.tiaoxiList, [](const CsvTiaoXi& r) { return r.neigongupId == 101; }).adExp = -1;
                     },
                     "tiaoxiList", "101", "adExp", "negative"},
        ItemRuleCase{"StackingEquipment",
                     [](ConfigTables& t) {
                       Find(t.itemList, [](const CsvItem& r) { return r.itemType == 11; }).maxItemNum = 5;
                     },
                     "itemList", "110011", "maxItemNum", "must not stack"}));

}  // namespace
