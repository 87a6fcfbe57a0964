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
#include "tests/kit/ConfigCases.h"

namespace {

using namespace Framework::DataConfig;
using namespace configtest;


// Hands back the row itself, not a copy, so an assignment through the result breaks the tables the
// case was given.
CsvEquipUp& Step(ConfigTables& t, int id) {
  return Find(t.equipupList, [&](const CsvEquipUp& r) { return r.equipupId == id; });
}
CsvItem& Item(ConfigTables& t, int id) { return Find(t.itemList, [&](const CsvItem& r) { return r.itemId == id; }); }


// A case pairs one change to the tables with the finding it must raise: the table, the row id, the
// column and a piece of the message.
class ItemRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ItemRuleTest, IsCaught) { ExpectCaught(GetParam()); }


const int kFirstPricedSword = 10001;
const int kLaterSwordStep = 10005;

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRuleTest,
    ::testing::Values(
        RuleCase{"StepPricedInAnItemThatCannotBePaid",
                     [](ConfigTables& t) {
                       const int sword = Find(t.itemList, [](const CsvItem& r) { return r.itemType == 10; }).itemId;
                       // Repricing the chain's rows together keeps them in one item, so the
                       // currency rule is the one broken; changing a single step would break the
                       // one-item rule that the next case covers.
                       for (auto& r : t.equipupList)
                         if (r.itemType == 10 && r.equipupId < 20000) r.itemId = sword;
                     },
                     "equipupList", std::to_string(kFirstPricedSword), "itemId", "no currency"},
        RuleCase{"ChainPricedInTwoItems", [](ConfigTables& t) { Step(t, kLaterSwordStep).itemId = 1003; },
                     "equipupList", std::to_string(kLaterSwordStep), "itemId", "quotes sum one item"},
        RuleCase{"PillWithoutExperience", [](ConfigTables& t) { Item(t, 1008).privateData.clear(); },
                     "tiaoxiList", "101", "itemId", "gives no experience"},
        RuleCase{"NegativeVideoExperience",
                     [](ConfigTables& t) {
                       Find(t.tiaoxiList, [](const CsvTiaoXi& r) { return r.neigongupId == 101; }).adExp = -1;
                     },
                     "tiaoxiList", "101", "adExp", "negative"},
        RuleCase{"StackingEquipment",
                     [](ConfigTables& t) {
                       // The row is picked by type but the finding is expected under 110011, so
                       // that must be the row Find returns for type 11 in the shipped tables.
                       Find(t.itemList, [](const CsvItem& r) { return r.itemType == 11; }).maxItemNum = 5;
                     },
                     "itemList", "110011", "maxItemNum", "must not stack"}));

}  // namespace
