// The statistics snapshots: each label a JSON object with the fields' display names, values
// never rewritten, rewarded videos counted under their own purpose, and tracked openings sent.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Install.h"
#include "engine/services/UsageStatistics.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "tests/data/ItemFixture.h"

namespace {

using Game::Scripts::Entity::PlacementPlayerEntity;
using Game::Scripts::Entity::PlacementUMInfoEntity;
using nlohmann::json;

// Runs with the data layer installed and the statistics manager started, so what the entities
// report ends up as lines in the engine's usage statistics, where Sent reads it back.
class SnapshotTest : public pdtest::ItemDataTest {
 protected:
  void SetUp() override {
    pdtest::ItemDataTest::SetUp();
    Framework::DataSource::InstallData(*engine_);
    Framework::Manager::GameStatisticsManager::Instance()->Init("k", "test");
    // The quote in the id means that a label put together without escaping would no longer parse,
    // so the JSON labels checked below test escaping too.
    snapshot().PlayerID = "P\"1";
    counters().PlayerID = "P\"1";
  }
  PlacementPlayerEntity& snapshot() { return *ds->placementEntity(); }
  PlacementUMInfoEntity& counters() { return *ds->umInfoEntity(); }
  // Parses each recorded line and keeps those with an event member, in the order recorded, so
  // lines of another kind don't shift the indexes the tests use. A line that isn't JSON makes
  // parse throw and fails the test.
  std::vector<json> Sent() const {
    std::vector<json> out;
    for (const auto& l : engine_->Get<engine::UsageStatistics>()->lines()) {
      json j = json::parse(l);
      if (j.contains("event")) out.push_back(j);
    }
    return out;
  }
  static std::vector<std::string> Keys(const json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
  }
};

TEST_F(SnapshotTest, PlayerChunksAreJsonObjectsWithTheDisplayNames) {
  player().lvPlayer = 7;
  player().coinJade = 1234;
  ds->skillData()->skill_3 = 5;
  store->SetInt("local_save_game_level", 10002);
  // Values that hold key names and JSON syntax stay exactly as they are.
  snapshot().MuBiaoRenWu = "WanJiaDengJi\",\"x\":{";
  // 3725.5 s is 1 h 2 min 5.5 s. From the start at 10:00:00 this gives the update time 11:02:05,
  // which drops the half second, and the time played 01:02:05.5000000, which keeps it.
  engine_->clock().Advance(3725.5);

  const std::vector<std::string> chunks = snapshot().GetJSON();
  ASSERT_EQ(chunks.size(), 3u);
  std::vector<json> parsed;
  for (const auto& c : chunks) {
    ASSERT_TRUE(json::accept(c)) << c;
    parsed.push_back(json::parse(c));
  }
  // nlohmann's json keeps keys sorted, so compare as sets.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(Keys(parsed[0]), sorted({"PlayerID", "玩家等级", "技能等级", "修为", "灵玉", "体力", "关卡进度", "强化等级"}));
  EXPECT_EQ(Keys(parsed[1]), sorted({"PlayerID", "精炼等级", "洗炼次数", "目标任务", "副本次数", "宝箱开启数据"}));
  EXPECT_EQ(Keys(parsed[2]), sorted({"PlayerID", "广告点击位置", "广告完播次数", "上线时间", "更新时间", "在线时长"}));
  for (const auto& p : parsed) EXPECT_EQ(p["PlayerID"], "P\"1");
  // rfind from position 0 can match only at the start, so this is a prefix test. It reads the raw
  // text because the parsed object has lost the written order.
  EXPECT_EQ(chunks[0].rfind("{\"PlayerID\":", 0), 0u) << "the brace, then the player id";
  EXPECT_EQ(parsed[0]["玩家等级"], 7);
  EXPECT_EQ(parsed[0]["灵玉"], 1234);
  EXPECT_EQ(parsed[0]["技能等级"], "一1二1三5四1");
  EXPECT_EQ(parsed[0]["关卡进度"], ":1-2-10002");
  EXPECT_EQ(parsed[1]["目标任务"], "WanJiaDengJi\",\"x\":{");
  EXPECT_EQ(parsed[1]["副本次数"], "试炼0守卫0镇魔0");
  EXPECT_EQ(parsed[1]["宝箱开启数据"], "木0银0金0");
  EXPECT_EQ(parsed[2]["在线时长"], "01:02:05.5000000");
  EXPECT_EQ(parsed[2]["上线时间"], "2026-03-01 10:00:00");
  EXPECT_EQ(parsed[2]["更新时间"], "2026-03-01 11:02:05");
  // Nineteen characters: the 16 of the time, its two quotes and the closing brace.
  EXPECT_EQ(chunks[2].substr(chunks[2].size() - 19), "\"01:02:05.5000000\"}") << "ends with the time played";

  // Without a current level row the progress text stays.
  store->SetInt("local_save_game_level", 99999);
  // Level 99999 has no row, so the second GetJSON on the same entity keeps the text the first one
  // stored for 10002.
  EXPECT_EQ(json::parse(snapshot().GetJSON()[0])["关卡进度"], ":1-2-10002");
}

TEST_F(SnapshotTest, CounterChunksCarryTheirCountersAndTheOpeningsStayOut) {
  counters().WinDouble = 3;
  counters().SignInDouble = 2;
  counters().allTime = 9;
  counters().QuestView = 4;
  const std::vector<std::string> chunks = counters().GetJSON();
  ASSERT_EQ(chunks.size(), 2u);
  const json c0 = json::parse(chunks[0]), c1 = json::parse(chunks[1]);
  EXPECT_EQ(c0.size(), 11u);
  EXPECT_EQ(c0["通关双倍"], 3);
  EXPECT_EQ(c0["物质四"], 0);
  EXPECT_EQ(c1.size(), 12u);
  EXPECT_EQ(c1["SignInDouble"], 2);
  EXPECT_EQ(c1["完播次数"], 9);
  EXPECT_EQ(c1["PlayerID"], "P\"1");
  // QuestView was set to 4, so a zero value can't be the reason it is missing. The raw text is
  // searched, which covers names and values alike.
  EXPECT_EQ(chunks[1].find("QuestView"), std::string::npos);
}

TEST_F(SnapshotTest, EachVideoCountsUnderItsOwnPurpose) {
  struct Case {
    std::string placement;
    int32_t PlacementUMInfoEntity::*counter;  // null: only allTime
    const char* label;
  };
  using U = PlacementUMInfoEntity;
  const Case cases[] = {
      {"b2e4d9c1a08f73", &U::OffLine, "离线收益"},        {"b1f7c3e9a5d064", &U::SignInDouble, "签到双倍"},
      {"b8c6a4f2e0d391", &U::LevelUp, "角色升级突破"},    {"b9f5d1a7c3e046", &U::LeadReBirth, "主角复活"},
      {"b0d4f8a2c6e315", nullptr, "调息聚气增加"},       {"no-such-placement", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    const int all = counters().allTime;
    const int before = c.counter ? counters().*c.counter : 0;
    counters().OnAdvertisementReward(c.placement);
    // A marker from before: the unknown placement has to replace it with an empty label, not leave
    // it standing.
    snapshot().GuangGaoDianJi = "old";
    snapshot().SetPlacementId(c.placement);
    EXPECT_EQ(counters().allTime, all + 1);
    if (c.counter) {
      EXPECT_EQ(counters().*c.counter, before + 1);
    }
    EXPECT_EQ(snapshot().GuangGaoDianJi, c.label);
  }
  EXPECT_EQ(counters().OffLine, 1) << "only the common placement counts as offline income";

  // The chest double counts under the chest just opened.
  for (int index : {0, 1, 2, 3}) {
    // Four rewards end in three counters at 1 each, so one of the four indexes adds to none of the
    // chest counters.
    ds->mainSundry()->SetIndex_bx(index);
    counters().OnAdvertisementReward("b9c3e7f14a2d06");
  }
  EXPECT_EQ(counters().MuBaoXiangDouble, 1);
  EXPECT_EQ(counters().YinBaoXiangDouble, 1);
  EXPECT_EQ(counters().JinBaoXiangDoublet, 1);

  EXPECT_EQ(Game::Scripts::Entity::PlacementIdFor("签到双倍"), "b1f7c3e9a5d064");
  // The two lookups treat the unknown differently: a purpose without a placement falls back to the
  // common id, while a placement without a purpose gave an empty label above.
  EXPECT_EQ(Game::Scripts::Entity::PlacementIdFor("unknown"), Game::Scripts::Entity::kCommonPlacementId);
}

TEST_F(SnapshotTest, TrackedOpeningsAreCountedAndSentAtOnce) {
  for (int i = 0; i < 3; ++i) counters().ShowOpenUI("Main_SkillView");
  counters().ShowOpenUI("EnterGame");
  counters().ShowOpenUI("NotTracked");
  // The view manager's report reaches the same counter.
  Framework::Manager::GameStatisticsManager::OnViewShown("QuestView");
  const std::vector<json> sent = Sent();
  ASSERT_EQ(sent.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i]["event"], "OpenSkillUI");
    // The count is raised before the event is sent, so the first label reads 1. This label is
    // plain text with the id's quote left as it is, unlike the JSON snapshots.
    EXPECT_EQ(sent[i]["label"], "PlayerID：P\"1 打开次数：" + std::to_string(i + 1));
  }
  EXPECT_EQ(sent[3]["event"], "EnterGame");
  EXPECT_EQ(sent[4]["event"], "OpenQuest");
  EXPECT_EQ(counters().Main_SkillView, 3);
  EXPECT_EQ(counters().QuestView, 1);
}

TEST_F(SnapshotTest, TheWrapperSendsTheSnapshotsAsValidLabels) {
  Framework::Manager::GameStatisticsManager::Instance()->SaveLeaveGameInfo();
  const std::vector<json> sent = Sent();
  // Three player chunks, then two counter chunks, each sent as its own event named after the
  // entity and the chunk's index.
  ASSERT_EQ(sent.size(), 5u);
  const char* ids[] = {"PlacementPlayerEntity_0", "PlacementPlayerEntity_1", "PlacementPlayerEntity_2",
                       "PlacementUMInfoEntity_0", "PlacementUMInfoEntity_1"};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i]["event"], ids[i]);
    // The label is JSON text held as a string inside the JSON line, so it needs its own check
    // after Sent has parsed the line.
    EXPECT_TRUE(json::accept(sent[i]["label"].get<std::string>())) << sent[i]["label"];
  }
}

}  // namespace
