// A save written before the item and development rules grew (the fixture holds the fourteen
// entity texts of a player with items, worn and upgraded equipment, breathing progress and chest
// timers, made with the shipped configuration) loads as it was and saves back unchanged.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/DataSource/SettingManager.h"
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class SaveCompatTest : public pdtest::PlayerDataTest {
 protected:
  const char* Config() const override {
    static const std::string text = ReadFile(GAME_SOURCE_DIR "/assets/Csv/csv.json");
    return text.c_str();
  }
};

TEST_F(SaveCompatTest, AnEarlierSaveLoadsUnchanged) {
  const auto saved = nlohmann::ordered_json::parse(ReadFile(GAME_SOURCE_DIR "/tests/data/fixtures/save_before_items.json"));
  ASSERT_EQ(saved.size(), 14u);
  auto* settings = Framework::DataSource::SettingManager::Instance();
  for (const auto& [key, text] : saved.items()) ASSERT_TRUE(settings->SetString(key, text.get<std::string>()));

  engine::LogCapture log;
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  EXPECT_FALSE(log.ContainsError("cannot be read"));
  for (auto* unit : ds->SaveOrder()) {
    SCOPED_TRACE(unit->unitName);
    EXPECT_EQ(unit->getJsonS(), saved.at(unit->unitName).get<std::string>());
  }

  // And the rules read it as it was meant.
  auto& bag = *ds->mainBag();
  EXPECT_EQ(bag.GetItemNumByItemID(1005), 3);
  EXPECT_EQ(bag.GetItemNumByItemID(1008), 12);
  EXPECT_EQ(bag.GetItemNumByItemID(1007), 1);  // stored as 0: one item
  EXPECT_TRUE(bag.CutItemNumByItemID(1008, 12));
  auto* slots = ds->MainEquipmentComponent();
  EXPECT_EQ(slots->GetQiangHuaLevel(10), 3u);
  EXPECT_EQ(slots->GetJingLianLevel(10), 2u);
  ASSERT_NE(slots->GetQianghuaCsvEquiptUp(10, false), nullptr);
  EXPECT_EQ(slots->GetQianghuaCsvEquiptUp(10, false)->lv, 3);
  EXPECT_TRUE(ds->MainEquipment()->PlayerHaveEquipt());
  EXPECT_TRUE(ds->tiaoxiEntity()->tiaoxiList[1].isNeedTupo);
  EXPECT_EQ(ds->mainSundry()->timeMuBaoXiang, 7200000);
}

}  // namespace
