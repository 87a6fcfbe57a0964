#include <map>
#include <set>

#include "data/DataSource/DsKey.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "engine/time/Time.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::DataSource::SettingManager;
using Framework::DataSource::UnitEntityManger;

const std::vector<std::string> kEntityKeys = {
    "PlayerMain", "PlayerSkill", "PlayerEquip", "PlayerBag", "PlayerMainWar", "PlayerEquipComp", "PlayerSundry",
    "SignInNum", "MainQuest", "tiaoxi", "FunctionOpen", "PlacementLastUIEntity", "PlacementPlayerEntity",
    "PlacementUMInfoEntity"};

class PersistenceTest : public pdtest::ProbedPlayerDataTest {
 protected:
  LobbyDS* Lobby() {
    LobbyDS* ds = LobbyDS::Instance();
    ds->InIt();
    return ds;
  }
  // Started and saved once: the statistics snapshot notes the run's start after its load, so the
  // first save of a run always has that to write.
  LobbyDS* SettledLobby() {
    LobbyDS* ds = Lobby();
    UnitEntityManger::Instance()->SaveAll();
    Drain();
    return ds;
  }
  std::map<std::string, std::string> Texts() {
    std::map<std::string, std::string> out;
    for (const auto& k : kEntityKeys) out[k] = probe->GetString(k, "");
    return out;
  }
};

TEST_F(PersistenceTest, FirstRunWritesAllFourteenKeysInOrderInOneTransaction) {
  LobbyDS* ds = Lobby();
  for (const auto& k : kEntityKeys) EXPECT_TRUE(probe->HasKey(k)) << k;
  EXPECT_EQ(probe->writes, 14);
  EXPECT_EQ(probe->batches, 1);
  const auto& units = UnitEntityManger::Instance()->Units();
  ASSERT_EQ(units.size(), 14u);
  for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(units[i]->unitName, kEntityKeys[i]);
  // Every saved text starts with the base fields and is compact (the two with date-times aside).
  for (const auto& [key, text] : Texts()) {
    EXPECT_EQ(text.rfind("{\"unitName\":\"" + key + "\",\"saveAuto\":true", 0), 0u) << text;
    EXPECT_EQ(text.find(' ') == std::string::npos || key == "PlayerMain" || key == "PlacementPlayerEntity", true)
        << key;
  }
  EXPECT_EQ(ds->mainPlayer()->playerName, "Yumerin001");
  // What the loads added after the defaults (this run's start) went into that one write.
  probe->writes = 0;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  EXPECT_EQ(probe->writes, 0);
}

TEST_F(PersistenceTest, UnchangedSaveWritesNothingAndAChangeWritesOnlyThatEntity) {
  LobbyDS* ds = SettledLobby();
  probe->writes = 0;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  EXPECT_EQ(probe->writes, 0);
  ds->mainPlayer()->AddCoinJade(5);
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 1u);
  EXPECT_EQ(probe->writes, 1);
  EXPECT_NE(probe->GetString("PlayerMain", "").find("\"coinJade\":5"), std::string::npos);
  EXPECT_FALSE(ds->mainPlayer()->saveToLocal());
}

TEST_F(PersistenceTest, SaveThenLoadGivesIdenticalTextsAndAnUnchangedFirstSaveWritesNothing) {
  LobbyDS* ds = Lobby();
  ds->mainPlayer()->AddCoinMagic(1234);
  ds->mainPlayer()->vct_list.push_back({1.5f, 2, 3});
  ds->mainBag()->maxDecompositionEquipment = 9;
  ds->mainSundry()->rewardList_bx = {1001, 5};
  ds->skillData()->skill_2 = 7;
  UnitEntityManger::Instance()->SaveAll();
  const auto before = Texts();

  Restart();
  probe->writes = 0;
  LobbyDS* again = Lobby();
  EXPECT_EQ(probe->writes, 0);  // nothing is written while loading saved texts
  EXPECT_EQ(again->mainPlayer()->coinMagic, 1234);
  EXPECT_EQ(again->skillData()->skill_2, 7);
  for (auto* unit : again->SaveOrder()) {
    // PlacementPlayerEntity records this run's start, which is the same simulated moment.
    EXPECT_EQ(unit->getJsonS(), before.at(unit->unitName)) << unit->unitName;
  }
  // The text read is the last one written: nothing changed, nothing to write.
  probe->batches = 0;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  EXPECT_EQ(probe->writes, 0);
  EXPECT_EQ(probe->batches, 0);
  EXPECT_EQ(Texts(), before);
  // A change after the load is still written, and only that entity.
  again->mainBag()->maxDecompositionEquipment = 10;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 1u);
  EXPECT_NE(probe->GetString("PlayerBag", "").find("\"maxDecompositionEquipment\":10"), std::string::npos);
}

// What the store holds can differ from what the loaded state would write: a load that changes
// state (a new day's resets, a new run's start), a text in an older or foreign form. The start
// writes exactly those entities, all in one transaction, and the first save then finds nothing.
TEST_F(PersistenceTest, ALoadThatChangesStateWritesWhatChangedAtOnce) {
  LobbyDS* ds = Lobby();
  ds->mainSundry()->canUseTimeShiLian = 0;  // today's entries used up
  ds->mainQuest()->mWatchPlayTime = 4;
  UnitEntityManger::Instance()->SaveAll();
  // An older text of the sign-in record: only two of its fields, in another order.
  probe->SetString("SignInNum", R"({"saveAuto":true,"unitName":"SignInNum"})");
  const auto before = Texts();

  Restart();
  engine_->clock().SetSimulatedLocal("2026-03-02T09:00:00");  // the next morning
  probe->writes = 0;
  probe->batches = 0;
  LobbyDS* again = Lobby();
  EXPECT_EQ(probe->batches, 1);
  std::set<std::string> changed;
  for (const auto& [key, text] : Texts())
    if (text != before.at(key)) changed.insert(key);
  // The daily resets, the run's start, the sign-in record in its full form and the player
  // record's time online; nothing else.
  EXPECT_EQ(changed, (std::set<std::string>{"PlayerMain", "PlayerSundry", "MainQuest", "PlayerSkill",
                                            "PlacementPlayerEntity", "SignInNum"}));
  EXPECT_EQ(probe->writes, static_cast<int>(changed.size()));
  EXPECT_EQ(again->mainSundry()->canUseTimeShiLian, 3);
  EXPECT_NE(probe->GetString("PlayerSundry", "").find("\"canUseTimeShiLian\":3"), std::string::npos);
  for (auto* unit : again->SaveOrder()) EXPECT_EQ(probe->GetString(unit->unitName, ""), unit->getJsonS());
  probe->writes = 0;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  EXPECT_EQ(probe->writes, 0);
}

TEST_F(PersistenceTest, MissingFieldsKeepDefaultsUnknownFieldsIgnoredKeyCannotMove) {
  probe->SetString("PlayerMain",
                   R"({"unitName":"SignInNum","coinJade":77,"someFutureField":[1,2],"playerName":"Old"})");
  LobbyDS* ds = Lobby();
  auto* p = ds->mainPlayer();
  EXPECT_EQ(p->coinJade, 77);
  EXPECT_EQ(p->playerName, "Old");
  EXPECT_EQ(p->coinPower, 0);  // absent: the constructor's value, not a new player's
  EXPECT_TRUE(p->isShock);
  EXPECT_EQ(p->unitName, "PlayerMain");
  const std::string signIn = probe->GetString("SignInNum", "");
  UnitEntityManger::Instance()->SaveAll();
  EXPECT_EQ(probe->GetString("SignInNum", ""), signIn);
  EXPECT_NE(probe->GetString("PlayerMain", "").find("\"unitName\":\"PlayerMain\""), std::string::npos);
  EXPECT_EQ(probe->GetString("PlayerMain", "").find("someFutureField"), std::string::npos);
}

TEST_F(PersistenceTest, DamagedTextStartsThatEntityFromDefaultsAndKeepsABackup) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", R"({"unitName":"PlayerBag","maxGetOrangeEquipt":)"},
      {"not an object", R"([1,2,3])"},
      {"number as text", R"({"maxGetOrangeEquipt":"many"})"},
      {"out of range", R"({"maxGetOrangeEquipt":4294967296})"},
      {"fraction for an integer", R"({"maxDecompositionEquipment":1.5})"},
      {"bad row inside a list", R"({"maxGetOrangeEquipt":3,"m_allItemList":[{"itemId":"x"}]})"},
      {"bool as number", R"({"lanIsOn":1})"},
      {"base field of the wrong type", R"({"saveAuto":"yes"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (const auto& k : kEntityKeys) probe->DeleteKey(k);
    probe->DeleteKey("PlayerBag.corrupt");
    probe->SetString("PlayerMain", R"({"coinJade":55})");
    probe->SetString("PlayerBag", c.text);
    probe->stringWrites.clear();
    engine::LogCapture log;
    LobbyDS* ds = Lobby();
    // The backup is committed on its own before the batch that replaces the damaged text.
    ASSERT_GE(probe->stringWrites.size(), 2u);
    EXPECT_EQ(probe->stringWrites[0].key, "PlayerBag.corrupt");
    EXPECT_FALSE(probe->stringWrites[0].inBatch);
    for (size_t i = 1; i < probe->stringWrites.size(); ++i) EXPECT_TRUE(probe->stringWrites[i].inBatch);
    EXPECT_TRUE(log.ContainsError("PlayerBag")) << c.text;
    auto* bag = ds->mainBag();
    EXPECT_EQ(bag->maxGetOrangeEquipt, 0);
    EXPECT_EQ(bag->maxDecompositionEquipment, 0);
    EXPECT_TRUE(bag->lanIsOn);
    EXPECT_TRUE(bag->m_allItemList.empty());
    EXPECT_EQ(probe->GetString("PlayerBag.corrupt", ""), c.text);
    EXPECT_EQ(ds->mainPlayer()->coinJade, 55);  // the others load normally
    // The defaults replace the damaged text, so the next start is clean.
    EXPECT_NE(probe->GetString("PlayerBag", ""), c.text);
  }
}

// A number under an entity's key reads as no text; it is kept like a damaged text, not dropped
// as if the key were new.
TEST_F(PersistenceTest, AValueOfAnotherTypeUnderAnEntityKeyIsBackedUpBeforeTheDefaults) {
  for (bool asFloat : {false, true}) {
    SCOPED_TRACE(asFloat ? "float" : "integer");
    Restart();
    for (const auto& k : kEntityKeys) probe->DeleteKey(k);
    probe->DeleteKey("PlayerBag.corrupt");
    if (asFloat)
      probe->SetFloat("PlayerBag", 2.5f);
    else
      probe->SetInt("PlayerBag", 42);
    probe->stringWrites.clear();
    engine::LogCapture log;
    LobbyDS* ds = Lobby();
    ASSERT_GE(probe->stringWrites.size(), 2u);
    EXPECT_EQ(probe->stringWrites[0].key, "PlayerBag.corrupt");
    EXPECT_FALSE(probe->stringWrites[0].inBatch);
    EXPECT_EQ(probe->GetString("PlayerBag.corrupt", ""), asFloat ? "2.5" : "42");
    EXPECT_TRUE(log.ContainsError("PlayerBag"));
    EXPECT_TRUE(ds->mainBag()->m_allItemList.empty());
    EXPECT_NE(probe->GetString("PlayerBag", "").find("\"unitName\":\"PlayerBag\""), std::string::npos);
  }
}

TEST_F(PersistenceTest, DamagedTextIsNeverOverwrittenWhenItsBackupCannotBeWritten) {
  probe->SetString("PlayerBag", "garbage");
  probe->failWrites = true;
  LobbyDS* ds = Lobby();
  probe->failWrites = false;
  ds->mainBag()->maxGetOrangeEquipt = 3;
  UnitEntityManger::Instance()->SaveAll();
  EXPECT_EQ(probe->GetString("PlayerBag", ""), "garbage");
}

TEST_F(PersistenceTest, FailedWriteIsTriedAgainAtTheNextSave) {
  LobbyDS* ds = SettledLobby();
  ds->mainPlayer()->AddCoinJade(10);
  probe->failWrites = true;
  EXPECT_FALSE(ds->mainPlayer()->saveToLocal());
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  probe->failWrites = false;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 1u);
  EXPECT_NE(probe->GetString("PlayerMain", "").find("\"coinJade\":10"), std::string::npos);
}

TEST_F(PersistenceTest, AutomaticSaveIsOneTransactionAllOrNothing) {
  LobbyDS* ds = SettledLobby();
  ds->mainPlayer()->AddCoinJade(1);
  ds->mainBag()->maxGetOrangeEquipt = 1;
  ds->mainSundry()->maxContinuousHurt = 1;
  const auto before = Texts();
  probe->batches = 0;
  probe->failAfterWrites = 2;  // the third write of the batch fails: the first two must not land
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 0u);
  EXPECT_EQ(Texts(), before);
  probe->failAfterWrites = -1;
  EXPECT_EQ(UnitEntityManger::Instance()->SaveAll(), 3u);
  EXPECT_EQ(probe->batches, 2);
  EXPECT_NE(Texts(), before);
}

TEST_F(PersistenceTest, AutoSaveCountsScaledFrameTimeAndFocusLossSaves) {
  LobbyDS* ds = SettledLobby();
  ds->mainPlayer()->AddCoinJade(3);
  probe->writes = 0;
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 60 * 30; ++i) engine_->Frame(1.0 / 60);  // 30 s of real time, none scaled
  EXPECT_EQ(probe->writes, 0);
  engine_->SendFocus(false);
  EXPECT_EQ(probe->writes, 1);

  ds->mainPlayer()->AddCoinJade(3);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 60 * 9; ++i) engine_->Frame(1.0 / 60);
  EXPECT_EQ(probe->writes, 1);
  for (int i = 0; i < 60 * 2; ++i) engine_->Frame(1.0 / 60);
  EXPECT_EQ(probe->writes, 2);
}

TEST_F(PersistenceTest, QuitSavesOnlyAfterInit) {
  LobbyDS* bare = LobbyDS::Instance();
  bare->SaveApplicationQuit();
  EXPECT_EQ(probe->writes, 0);
  bare->InIt();
  UnitEntityManger::Instance()->SaveAll();
  bare->mainPlayer()->AddCoinJade(8);
  probe->writes = 0;
  bare->SaveApplicationQuit();
  EXPECT_EQ(probe->writes, 1);
  bare->InIt();  // once only
  EXPECT_EQ(UnitEntityManger::Instance()->Units().size(), 14u);
}

TEST_F(PersistenceTest, FightRefreshSumsTheBlocksAndAnnouncesEachTime) {
  LobbyDS* ds = SettledLobby();
  auto* unit = &ds->mainPlayer()->wizardEntity;
  // Unit 1001 (attackPhys 10, hpTop 100) + skills (5 + 0 + 0 + 0 attack, 2 life) + weapon slot
  // enhance (attack 3) + refine filtered to the weapon's default flag attackMore (7).
  EXPECT_EQ(unit->attackPhys, 18);
  EXPECT_EQ(unit->hpTop, 102);
  EXPECT_EQ(unit->attackMore, 7);
  pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
  auto* bus = Framework::Manager::EventManager::Instance();
  bus->DispatchEvent(Framework::Events::RefreshMainPlayerForFight);
  bus->DispatchEvent(Framework::Events::RefreshMainPlayerForFight);
  Drain();
  EXPECT_EQ(sync.count, 2);
  EXPECT_EQ(unit->attackPhys, 18);  // rebuilt, not added twice
}

TEST_F(PersistenceTest, RegistryIgnoresSecondKeyAndForgetsDestroyedEntities) {
  auto* manager = UnitEntityManger::Instance();
  auto first = std::make_unique<Game::Scripts::Entity::SignInEntity>();
  first->initByLocal("SignInNum");
  auto second = std::make_unique<Game::Scripts::Entity::SignInEntity>();
  second->initByLocal("SignInNum");
  EXPECT_EQ(manager->GetUnitEntity("SignInNum"), first.get());
  first.reset();
  EXPECT_EQ(manager->GetUnitEntity("SignInNum"), nullptr);
  manager->SaveAll();  // must not touch the destroyed entity
  manager->DeleteUnit("SignInNum");
  EXPECT_TRUE(manager->Units().empty());
}

}  // namespace
