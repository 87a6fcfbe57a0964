// The periodic save finds unchanged entities by comparing their fields with copies kept from the
// last comparison instead of printing them. A change written straight into a public field, at any
// depth, must still be found; so must a change the copies were taken before (a failed hand-over, a
// save that printed the entity in between).
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/Persist.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/math/Math.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::DataSource::SavedSame;
using Framework::DataSource::UnitEntity;
using Framework::DataSource::UnitEntityManger;

constexpr auto kBehind = UnitEntityManger::Commit::Behind;

class PeriodicSaveTest : public pdtest::ProbedPlayerDataTest {
 protected:
  // Loaded, saved, and compared once by the periodic save, which keeps copies of every entity.
  LobbyDS* Settled() {
    LobbyDS* ds = LobbyDS::Instance();
    ds->InIt();
    UnitEntityManger::Instance()->SaveAll();
    Drain();
    EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 0u);
    probe->writes = 0;
    return ds;
  }
  // The store holds exactly what the entity prints now.
  void ExpectStored(const UnitEntity* e) { EXPECT_EQ(probe->GetString(e->unitName, ""), e->getJsonS()) << e->unitName; }
};

struct DirectChange {
  const char* what;
  std::function<UnitEntity*(LobbyDS*)> apply;  // answers the entity it changed
};

TEST_F(PeriodicSaveTest, EveryKindOfFieldWrittenStraightIntoAnEntityIsSaved) {
  const std::vector<DirectChange> cases = {
      {"a counter", [](LobbyDS* ds) { ++ds->mainPlayer()->coinJade; return ds->mainPlayer(); }},
      {"a float from zero to minus zero, which prints apart",
       [](LobbyDS* ds) {
         auto* q = ds->mainQuest();
         EXPECT_EQ(std::signbit(q->myTargetFinishNum), false);
         EXPECT_EQ(q->myTargetFinishNum, 0.0f);
         q->myTargetFinishNum = -0.0f;
         return q;
       }},
      {"a float to its neighbour",
       [](LobbyDS* ds) {
         auto* p = ds->mainPlayer();
         p->MusicVolume = std::nextafter(p->MusicVolume, 2.0f);
         return p;
       }},
      {"the base's flag", [](LobbyDS* ds) { ds->mainSundry()->saveAuto = !ds->mainSundry()->saveAuto; return ds->mainSundry(); }},
      {"a text in a configuration row inside a record inside a list",
       [](LobbyDS* ds) {
         ds->mainWar()->m_ectypeWarInfoList.at(0).mEctypeInfoList.at(0).mCsvItem.sectionName += "x";
         return ds->mainWar();
       }},
      {"a number list in a configuration row grown",
       [](LobbyDS* ds) {
         ds->mainWar()->m_ectypeWarInfoList.at(0).mEctypeInfoList.at(0).mCsvItem.rewardItems.push_back(7);
         return ds->mainWar();
       }},
      {"the last record of a list",
       [](LobbyDS* ds) {
         auto& towers = ds->mainWar()->m_ectypeWarInfoList.back().mEctypeInfoList;
         towers.back().isPort = !towers.back().isPort;
         return ds->mainWar();
       }},
      {"a list shortened",
       [](LobbyDS* ds) {
         ds->mainQuest()->mDailyQuestList.pop_back();
         return ds->mainQuest();
       }},
      {"a record in a list",
       [](LobbyDS* ds) {
         ds->mainQuest()->mDailyQuestList.at(0).IsGetAward = 1;
         return ds->mainQuest();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyDS* ds = Settled();
    UnitEntity* changed = c.apply(ds);
    EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 1u);
    ExpectStored(changed);
    // Saved: the next periodic save finds nothing.
    EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 0u);
    StopEngine();
    SetUp();
  }
}

TEST_F(PeriodicSaveTest, AChangeWhoseHandOverFailedGoesWithTheNextPeriodicSave) {
  LobbyDS* ds = Settled();
  ds->mainPlayer()->coinJade += 5;
  probe->failWrites = true;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 0u);
  probe->failWrites = false;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 1u);
  ExpectStored(ds->mainPlayer());
}

TEST_F(PeriodicSaveTest, AValueSavedByAnotherSaveAndThenTakenBackIsSavedAgain) {
  // Copies taken at A; B is written by a save that prints (an action's, focus loss); then the
  // state goes back to A, which equals the old copies but not the stored text.
  LobbyDS* ds = Settled();
  auto* player = ds->mainPlayer();
  const auto before = player->coinJade;
  player->coinJade = before + 9;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 1u);
  player->coinJade = before;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 1u);
  ExpectStored(player);

  // The same through the entity's own single write.
  player->coinJade = before + 4;
  EXPECT_TRUE(player->saveToLocal());
  player->coinJade = before;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(kBehind), 1u);
  ExpectStored(player);
}

TEST_F(PeriodicSaveTest, AnEntityReadFromAnOlderFormIsPrintedUntilItsTextLands) {
  // What was read stands as written, but its form differs from what the entity prints: the load
  // must not count as a comparison, nor a print whose text has not landed.
  ASSERT_TRUE(probe->SetString("OldWar", R"({"unitName":"OldWar","saveAuto":true,"aFieldNoLongerSaved":1,"m_ectypeWarInfoList":[]})"));
  Game::Scripts::Entity::MainWarEntity war("OldWar");
  ASSERT_NE(war.ChangedText(UnitEntity::Compare::Copies), nullptr);
  ASSERT_NE(war.ChangedText(UnitEntity::Compare::Copies), nullptr);
  war.MarkChangedTextSaved();
  EXPECT_EQ(war.ChangedText(UnitEntity::Compare::Copies), nullptr);
  EXPECT_EQ(war.dataS, war.getJsonS());
}

struct Same {
  const char* what;
  bool same;
  std::function<bool()> answer;
};

TEST(SavedSame, AnswersTrueOnlyForValuesThatPrintAlike) {
  using Framework::DataConfig::CsvTower;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CsvTower row;
  row.rewardItems = {1, 2};
  CsvTower grown = row;
  grown.rewardItems.push_back(3);
  CsvTower renamed = row;
  renamed.sectionName = "b";
  const std::vector<Same> cases = {
      {"equal floats", true, [] { return SavedSame(0.5f, 0.5f); }},
      {"zero and minus zero", false, [] { return SavedSame(0.0f, -0.0f); }},
      {"doubles one step apart", false, [] { return SavedSame(1.0, std::nextafter(1.0, 2.0)); }},
      {"a NaN (printed alike, but only a print can tell)", false, [nan] { return SavedSame(nan, -nan); }},
      {"texts of one length", false, [] { return SavedSame(std::string("ab"), std::string("ac")); }},
      {"a long text differing at its end", false,
       [] { return SavedSame(std::string(100, 'a') + "b", std::string(100, 'a') + "c"); }},
      {"lists of different lengths", false, [] { return SavedSame(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}); }},
      {"equal lists of flags", true, [] { return SavedSame(std::vector<bool>{true, false}, std::vector<bool>{true, false}); }},
      {"none and zero", false, [] { return SavedSame(std::optional<int>{}, std::optional<int>{0}); }},
      {"both none", true, [] { return SavedSame(std::optional<int>{}, std::optional<int>{}); }},
      {"points apart in y", false, [] { return SavedSame(engine::Vector2{1, 2}, engine::Vector2{1, -2}); }},
      {"colours apart in alpha", false, [] { return SavedSame(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0.5f}); }},
      {"a row and its copy", true, [row] { return SavedSame(row, CsvTower(row)); }},
      {"a row with a longer list", false, [row, grown] { return SavedSame(row, grown); }},
      {"a row with another text", false, [row, renamed] { return SavedSame(row, renamed); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer(), c.same) << c.what;
}

}  // namespace
