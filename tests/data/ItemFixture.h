/*
 * Builds a larger configuration text out of kTinyConfig and runs item tests in a world loaded from
 * it. ItemDataTest passes the text on through Config(); the base SetUp starts the engine and loads
 * the tables, and only then is LobbyDS filled. The accessors go through ds, so they work only
 * after SetUp. ItemCatcher records what an event delivered, for tests that check the items
 * themselves.
 */
#pragma once
// A world for the item and development tests: the tiny player configuration with the item,
// step and breathing tables these rules read, and the whole player data loaded.
#include <nlohmann/json.hpp>

#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Events.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "tests/data/PlayerDataFixture.h"

namespace pdtest {

// Weapon steps: enhance 10000 (level 0) to 10012 (level 12), each level costing 10 x level
// jade; refine 20000 to 20003 costing cultivation, 20001 the weapon's re-roll pool (five
// attributes). Helmet enhance steps jump to levels 198 to 201, to meet the top. Every other
// slot has level-0 rows, a level-1 enhance row and its pool row; the boots' first enhance level
// costs 50 jade, their second 5.
inline std::string ItemConfigText() {
  using J = nlohmann::ordered_json;
  // Tables not assigned below, such as wizardList and towerList, stay as kTinyConfig has them; an
  // assigned table loses its tiny rows.
  J doc = J::parse(kTinyConfig);
  // The breathing tests rely on 1008 carrying 10 in privateData, the experience of one pill, and
  // on 1009 carrying none.
  doc["itemList"] = J::parse(R"([
    {"itemId": 1000, "attackPhys": 100, "hpTop": 10, "itemName": "weights"},
    {"itemId": 1001, "itemType": 3, "itemName": "jade"},
    {"itemId": 1002, "itemType": 1, "itemName": "stamina"},
    {"itemId": 1003, "itemType": 2, "itemName": "cultivation"},
    {"itemId": 1004, "itemType": 4, "itemName": "cash"},
    {"itemId": 1005, "itemType": 5, "maxItemNum": 9999, "itemName": "golden key"},
    {"itemId": 1006, "itemType": 5, "itemName": "unused"},
    {"itemId": 1007, "itemType": 5, "maxItemNum": 9999, "itemName": "sweep ticket"},
    {"itemId": 1008, "itemType": 5, "maxItemNum": 9999, "privateData": [10], "itemName": "qi pill"},
    {"itemId": 1009, "itemType": 5, "maxItemNum": 9999, "itemName": "pill without experience"},
    {"itemId": 2001, "itemType": 10, "itemQuality": 3, "itemLv": 1, "attackPhys": 4, "itemName": "sword"},
    {"itemId": 2002, "itemType": 10, "itemQuality": 5, "itemLv": 5, "attackPhys": 9, "hpGet": 2, "itemName": "orange sword"},
    {"itemId": 2003, "itemType": 11, "itemQuality": 3, "itemLv": 1, "hpTop": 20, "itemName": "helmet"},
    {"itemId": 3001, "itemType": 4, "itemQuality": 2, "maxItemNum": 99, "itemName": "scroll"},
    {"itemId": 3002, "itemType": 6, "itemName": "gift pack"},
    {"itemId": 3003, "itemType": 3, "itemName": "jade by another id"}
  ])");
  J steps = J::array();
  // Level 3 is row 10003: it leads to 10004, has attackPhys 9 and costs 30 of item 1001. Level 12
  // ends the chain with nextID 0.
  for (int lv = 0; lv <= 12; ++lv)
    steps.push_back({{"equipupId", 10000 + lv}, {"nextID", lv < 12 ? 10001 + lv : 0}, {"lv", lv}, {"itemType", 10},
                     {"attackPhys", 3 * lv}, {"itemId", 1001}, {"needNum", 10 * lv}});
  steps.push_back({{"equipupId", 20000}, {"nextID", 20001}, {"lv", 0}, {"itemType", 10}});
  steps.push_back({{"equipupId", 20001}, {"nextID", 20002}, {"lv", 1}, {"itemType", 10}, {"itemId", 1003},
                   {"needNum", 30}, {"hpTop", 5}, {"defenIgnore", 1}, {"attackTwo", 2}, {"attackMore", 7},
                   {"hpGet", 3}, {"attackPhys", 50}});
  steps.push_back({{"equipupId", 20002}, {"nextID", 20003}, {"lv", 2}, {"itemType", 10}, {"itemId", 1003},
                   {"needNum", 40}, {"hpTop", 6}, {"attackMore", 8}, {"hpGet", 4}});
  steps.push_back({{"equipupId", 20003}, {"nextID", 0}, {"lv", 3}, {"itemType", 10}, {"itemId", 1003},
                   {"needNum", 50}, {"hpTop", 7}, {"attackMore", 9}, {"hpGet", 5}});
  // The id follows the index and the level follows this array: 11002 is level 199 and leads to
  // 11003 at level 200. The level can't be worked out from the id, so rules have to read lv.
  const int helmetLevels[] = {0, 198, 199, 200, 201};
  for (int i = 0; i < 5; ++i)
    steps.push_back({{"equipupId", 11000 + i}, {"nextID", i < 4 ? 11001 + i : 0}, {"lv", helmetLevels[i]},
                     {"itemType", 11}, {"itemId", 1001}, {"needNum", 1}});
  for (int slot = 11; slot <= 15; ++slot) {
    // Slot 12 gets base 2000, hence enhance rows 12000 and 12001 and refine rows 22000 and 22001.
    const int base = 1000 * (slot - 10);
    // The helmet has its enhance rows from the loop above; running this block for slot 11 would
    // add 11000 and 11001 twice.
    if (slot != 11) {
      steps.push_back({{"equipupId", 10000 + base}, {"nextID", 10001 + base}, {"lv", 0}, {"itemType", slot}});
      // Boots: a dear first level before a cheap second.
      const bool boots = slot == 15;
      // For slot 15 this is 15001, which costs 50 and leads to 15002; for slots 12 to 14 it ends
      // the chain.
      steps.push_back({{"equipupId", 10001 + base}, {"nextID", boots ? 10002 + base : 0}, {"lv", 1}, {"itemType", slot},
                       {"itemId", 1001}, {"needNum", boots ? 50 : 5}});
      if (boots)
        steps.push_back({{"equipupId", 10002 + base}, {"lv", 2}, {"itemType", slot}, {"itemId", 1001}, {"needNum", 5}});
    }
    steps.push_back({{"equipupId", 20000 + base}, {"nextID", 20001 + base}, {"lv", 0}, {"itemType", slot}});
    steps.push_back({{"equipupId", 20001 + base}, {"lv", 1}, {"itemType", slot}, {"itemId", 1003}, {"needNum", 5},
                     {"goldMore", 1}, {"defenSuccess", 2}, {"attackLearn", 3}, {"attackThree", 4}, {"attackMore", 5}});
  }
  doc["equipupList"] = steps;
  J breathing = J::array();
  // Type 3 at level 2 becomes id 302 with exp 100 and nextLv 303. Level 3 has nextLv 0, which
  // marks the top.
  for (int type = 1; type <= 4; ++type)
    for (int lv = 1; lv <= 3; ++lv)
      breathing.push_back({{"neigongupId", 100 * type + lv}, {"nextLv", lv < 3 ? 100 * type + lv + 1 : 0}, {"lv", lv},
                           {"type", type}, {"exp", 50 * lv}, {"itemId", 1008}, {"adExp", 20},
                           {"trainingTimeXw", lv}, {"trainingTimeLy", 0}});
  doc["tiaoxiList"] = breathing;
  // These rows are added to coefList, so the tiny configuration's own three rules remain.
  for (const char* rule : {"Function_Forge", "Function_Refine", "Function_Clear", "Function_JiangHu"})
    doc["coefList"].push_back({{"coefId", rule}, {"param1", 0}, {"param2", 3}});
  doc["coefList"].push_back({{"coefId", "Box_GoldenKey"}, {"param1", 7200000}, {"param2", 14400000},
                             {"param3", 43200000}, {"param5", {3600000}}});
  doc["coefList"].push_back({{"coefId", "Function_FuBen1"}, {"param1", 10002}, {"param2", 0}});
  doc["coefList"].push_back({{"coefId", "Function_FuBen2"}, {"param1", 99999}, {"param2", 0}});
  doc["coefList"].push_back({{"coefId", "Function_FuBen3"}, {"param1", 10001}, {"param2", 0}});
  return doc.dump();
}

// Keeps the items an item event carried.
class ItemCatcher : public Framework::Common::ListenerOwner {
 public:
  // The callback holds this, so a catcher must stay at its address while it is registered.
  explicit ItemCatcher(const Framework::Manager::EventKey<Game::Scripts::Entity::ItemEventArgs>& key) {
    Framework::Manager::EventManager::Instance()->AddListener(
        key, this, "catch", [this](const Game::Scripts::Entity::ItemEventArgs& a) { items.push_back(a.item); });
  }
  std::vector<Framework::DataConfig::CsvItem> items;
};

class ItemDataTest : public PlayerDataTest {
 protected:
  const char* Config() const override {
    // Config() returns a bare pointer, so the text has to outlive the call. Being static, it is
    // also built just once.
    static const std::string text = ItemConfigText();
    return text.c_str();
  }
  void SetUp() override {
    // The base goes first, since the player data is loaded from the engine and tables it sets up.
    // Drain then empties the queue, so a listener made in the test body doesn't meet events left
    // over from loading.
    PlayerDataTest::SetUp();
    ds = Framework::DataSource::LobbyDS::Instance();
    ds->InIt();
    Drain();
  }
  // Null until SetUp. Restart does not assign it again, so a test that restarts has to fetch the
  // instance and call InIt itself.
  Framework::DataSource::LobbyDS* ds = nullptr;
  Game::Scripts::Entity::PlayerEntity& player() { return *ds->mainPlayer(); }
  Game::Scripts::Entity::PlayerBagEntity& bag() { return *ds->mainBag(); }
  Game::Scripts::Entity::EquipmentEntity& equipment() { return *ds->MainEquipment(); }
  Game::Scripts::Entity::EquipmentComponentEntity& slots() { return *ds->MainEquipmentComponent(); }
  Game::Scripts::Entity::TiaoXiEntity& breathing() { return *ds->tiaoxiEntity(); }
  Game::Scripts::Entity::MainSundryEntity& sundry() { return *ds->mainSundry(); }
  const Framework::DataConfig::CsvItem& Row(int id) {
    const auto* row = Framework::DataConfig::DataManager::Instance()->GetItemById(id);
    // Throwing names the wrong id in the test report and keeps the returned reference valid.
    if (!row) throw std::runtime_error("no item row " + std::to_string(id));
    return *row;
  }
};

}  // namespace pdtest
