// The reward pop-up, the currency fly-in and the offline income pop-up, on their shipped
// templates over a small configuration and an in-memory save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "app/Manager/ClientGlobalManager.h"
#include "battle/Views/VictoryClaim.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "screens/Views/RewardPopUp.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/LiXianShouYiView.h"
#include "economy/Views/MoveEffect.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::AdvertisementManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::RewardPopUp;
using Game::Scripts::Game::UIViews::VictoryRewards;
using Game::Scripts::Entity::SkillEarnings;

constexpr int64_t kHour = 3600 * 1000;

// Items 1001 (jade), 1003 (cultivation), 1005 (golden key), 2001 (a pill for the bag); four
// schools whose first slot earns 10 jade and 20 cultivation per 20 minutes.
const char* kConfig = R"({
  "itemList": [
    {"itemId": 1001, "itemType": 3, "iconName": "lingyu", "itemName": "灵玉"},
    {"itemId": 1002, "itemType": 1, "iconName": "strength", "itemName": "体力"},
    {"itemId": 1003, "itemType": 2, "iconName": "xiuwei", "itemName": "修为"},
    {"itemId": 1005, "itemType": 4, "iconName": "goldenkey", "itemName": "金钥匙", "maxItemNum": 999},
    {"itemId": 2001, "itemType": 4, "iconName": "dan", "itemName": "丹药", "maxItemNum": 999}
  ],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 10, "param5": []}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11001, "intervalTime": 1200000},
    {"skillId": 11010, "lv": 1, "outputItemId": 1001, "outputNum": 10, "intervalTime": 1200000},
    {"skillId": 11020, "lv": 1, "outputItemId": 1003, "outputNum": 20, "intervalTime": 1200000},
    {"skillId": 11030, "lv": 1},
    {"skillId": 11040, "lv": 1}
  ],
  "tiaoxiList": [
    {"neigongupId": 101, "type": 1, "lv": 1}, {"neigongupId": 201, "type": 2, "lv": 1},
    {"neigongupId": 301, "type": 3, "lv": 1}, {"neigongupId": 401, "type": 4, "lv": 1}
  ]
})";

class RewardViewsTest : public fwtest::AssetWorldTest {
 protected:
  RewardViewsTest() : AssetWorldTest(&Framework::InstallGame) { Open(engine::OpenMemoryPreferences()); }

  // A (re)start over `kept` at 2024-03-01 `clock`, with the views' templates and a Load layer.
  void Open(std::shared_ptr<engine::PreferenceStore> kept, const char* clock = "2024-03-01T13:00:00") {
    if (LobbyDS::Existing()) FreshWorld();
    for (const char* t : {"GongXiHuodeView", "LiXianShouYiView", "MoveEffect", "AdvertLodView"})
      CopyShipped(std::string("main/ui/") + t + ".prefab");
    store = engine->Set<engine::PreferenceStore>(std::move(kept));
    ASSERT_TRUE(engine->clock().SetSimulatedLocal(clock));
    layer = engine::GameObject::Create("Load", nullptr, true);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    shown.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      if (e.EventName() == std::string("Lobby_ShowGo")) shown.push_back(e.PayloadJson());
    });
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
  }
  void Show(const char* view) {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Load, view, "main", ""));
    engine->Step(3);
  }
  template <class V>
  V* View(const char* name) {
    const auto* m = UIManager::Instance()->Find(name);
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  bool Opened(const char* name) const {
    for (const auto& s : shown)
      if (s.find(std::string("\"") + name + "\"") != std::string::npos) return true;
    return false;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  int64_t Now() { return engine->clock().NowUtcMs(); }
  // A payer's hand-over record, stored in the tips broker without showing the pop-up.
  void Store(const SkillEarnings& record) {
    Framework::Manager::TipsManager::Instance()->SetSkillEarnings(std::make_shared<SkillEarnings>(record));
  }

  engine::PreferenceStore* store = nullptr;
  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> shown;
};

// A won level's doubled claim lists the tower's reward pairs and the battle's drops: cultivation
// and jade at twice their amounts (and written back for the fly-in), other items at their count
// for the bag.
TEST_F(RewardViewsTest, AVictoryIsListedWithItsCurrenciesDoubledAndItsItemsForTheBag) {
  auto& won = VictoryRewards::Of(*engine);
  won.rewardItems = {1003, 300, 1001, 40, 9999, 1};  // an unknown id is left out
  Framework::DataConfig::CsvItem pill = *Framework::DataConfig::DataManager::Instance()->GetItemById(2001);
  pill.currentItemNum = 3;
  won.dropItems = {pill};
  SkillEarnings record;
  record.isGameOver = true;
  Store(record);
  Show("GongXiHuodeView");
  auto* view = View<GongXiHuoDeiView>("GongXiHuodeView");
  ASSERT_NE(view, nullptr);
  using Cell = GongXiHuoDeiView::Cell;
  EXPECT_EQ(view->layout(), GongXiHuoDeiView::Layout::GameOver);
  EXPECT_EQ(view->cells(), (std::vector<Cell>{{"xiuwei", "600"}, {"lingyu", "80"}, {"dan", "3"}}));
  EXPECT_EQ(view->panelHeight(), 666.0f);
  EXPECT_EQ(RewardPopUp::Record()->magicNum, 600);
  EXPECT_EQ(RewardPopUp::Record()->jadeNum, 80);

  view->OnClose();
  engine->Step(3);
  EXPECT_EQ(Player()->coinMagic, 600);
  EXPECT_EQ(Player()->coinJade, 80);
  EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(2001), 3);
}

// Picked-up packs are their currencies: doubled into the one cell of their sum, credited with the
// level's own, and never offered to the bag (which refuses them as illegal items).
TEST_F(RewardViewsTest, PickedUpPacksOfAVictoryAreDoubledIntoTheirCurrencySums) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  auto pack = [](int id, int type, std::vector<int> privateData) {
    Framework::DataConfig::CsvItem row;
    row.itemId = id;
    row.itemType = type;
    row.iconName = "pack";
    row.privateData = std::move(privateData);
    return row;
  };
  auto& won = VictoryRewards::Of(*engine);
  won.rewardItems = {1003, 300, 1001, 40};
  Framework::DataConfig::CsvItem pill = *data->GetItemById(2001);
  won.dropItems = {pack(2011, 7, {1003, 100}), pill, pack(2002, 8, {1001, 10}), pack(2013, 7, {1003, 2000}),
                   pack(2099, 8, {1001}), pack(2098, 8, {2001, 5})};  // no amount; a target that is no currency
  SkillEarnings record;
  record.isGameOver = true;
  Store(record);
  Show("GongXiHuodeView");
  auto* view = View<GongXiHuoDeiView>("GongXiHuodeView");
  ASSERT_NE(view, nullptr);
  using Cell = GongXiHuoDeiView::Cell;
  EXPECT_EQ(view->cells(), (std::vector<Cell>{{"xiuwei", "4800"}, {"lingyu", "100"}, {"dan", "1"}}));
  EXPECT_EQ(RewardPopUp::Record()->magicNum, 4800);
  EXPECT_EQ(RewardPopUp::Record()->jadeNum, 100);

  view->OnClose();
  engine->Step(3);
  EXPECT_EQ(Player()->coinMagic, 4800);
  EXPECT_EQ(Player()->coinJade, 100);
  EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(2001), 1);
  EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(2011), 0);
}

// A won group's doubled claim is handed to the pop-up; the group's progress waits with it and lands
// in one go with what the pop-up's close credits. A pop-up that cannot open makes the plain claim
// at once, with the progress.
TEST_F(RewardViewsTest, ADoubledVictoryLandsWithTheGroupsProgressWhenThePopUpCloses) {
  using Framework::DataSource::Ledger;
  struct Case {
    const char* what;
    bool popUp;
    int magic, jade;
  };
  const Case cases[] = {{"the pop-up is closed", true, 280, 14}, {"the pop-up cannot open", false, 140, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.popUp) {
      Open(engine::OpenMemoryPreferences());
      std::filesystem::remove(root / "main" / "ui" / "GongXiHuodeView.prefab");
    }
    constexpr const char* kLevelKey = Game::Scripts::Game::Manager::GameLevelDataManager::kLevelKey;
    {
      // The group's end, as the launcher makes it.
      Ledger::Action end("level group end");
      Game::Scripts::Game::UIViews::VictoryClaim::AwaitClaim(*engine, "GameOverView");
      Framework::DataSource::SettingManager::Instance()->SetInt(kLevelKey, 10121);
    }
    SkillEarnings record;
    record.magicNum = 140;
    record.jadeNum = 7;
    record.isGameOver = true;
    // The victory screen's doubled claim.
    RewardPopUp::OpenVictory(record, {1003, 140, 1001, 7, 2001, 1}, {});
    Ledger::Current()->Release(Ledger::kVictoryHold);
    EXPECT_FALSE(store->HasKey(kLevelKey)) << "nothing lands before the pop-up has credited";
    engine->Step(3);
    if (auto* view = View<GongXiHuoDeiView>("GongXiHuodeView"); c.popUp) {
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(store->HasKey(kLevelKey));
      view->OnClose();
      engine->Step(3);
    }
    EXPECT_FALSE(Ledger::Current()->IsOpen());
    EXPECT_EQ(store->GetInt(kLevelKey, 0), 10121);
    const auto saved = nlohmann::json::parse(store->GetString("PlayerMain", "{}"));
    EXPECT_EQ(saved.value("coinMagic", -1), c.magic);
    EXPECT_EQ(saved.value("coinJade", -1), c.jade);
    EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(2001), 1);
    EXPECT_EQ(Player()->coinMagic, c.magic);
  }
}

TEST_F(RewardViewsTest, TheListGrowsByRowsOfFiveAndScrollsFromSixteen) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 165}, {10, 165}, {11, 330}, {15, 330}, {16, 395}, {40, 395}};
  for (const auto& [n, extra] : cases) EXPECT_EQ(GongXiHuoDeiView::ListExtra(n), extra) << n;
}

// Two presses before the queued close lands hand the reward over once; the next showing arms
// the confirm again.
TEST_F(RewardViewsTest, TheConfirmActsOncePerShowing) {
  SkillEarnings record;
  record.magicNum = 500;
  record.keyNum = 2;
  Store(record);
  Show("GongXiHuodeView");
  auto* view = View<GongXiHuoDeiView>("GongXiHuodeView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->cells(), (std::vector<GongXiHuoDeiView::Cell>{{"xiuwei", "500"}, {"goldenkey", "2"}}));
  view->OnClose();
  view->OnClose();
  engine->Step(3);
  EXPECT_EQ(Player()->coinMagic, 500);
  EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(1005), 2);
  int opened = 0;
  for (const auto& s : shown) opened += s.find("\"MoveEffect\"") != std::string::npos;
  EXPECT_EQ(opened, 1);

  record.magicNum = 7;
  Store(record);
  Show("GongXiHuodeView");
  view->OnClose();
  engine->Step(3);
  EXPECT_EQ(Player()->coinMagic, 507);
}

// The fly-in credits the record it finds once: showing it again with the same record credits
// nothing more, and it still refreshes the lobby after 1 s and closes 0.8 s later.
TEST_F(RewardViewsTest, TheFlyInConsumesTheRecordItCredits) {
  SkillEarnings record;
  record.magicNum = 500;
  record.powerNum = 30;
  Store(record);
  Show("MoveEffect");
  auto* fly = View<MoveEffect>("MoveEffect");
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(Player()->coinMagic, 500);
  EXPECT_EQ(Player()->maxGetCoinMagic, 500);
  const int power = Player()->coinPower;
  EXPECT_EQ(fly->flying(), 8);  // four waves of two currencies
  EXPECT_TRUE(fly->running());

  Show("MoveEffect");  // the same record again
  EXPECT_EQ(Player()->coinMagic, 500);
  EXPECT_EQ(Player()->coinPower, power);
  engine->Step(150);
  EXPECT_FALSE(fly->running());
  EXPECT_EQ(fly->landed(), 8);
  EXPECT_FALSE(fly->IsShow());
}

TEST_F(RewardViewsTest, TheOfflineTimeReadsInTwoDigitPartsAndIsCappedAtEightHours) {
  const std::pair<int64_t, const char*> spans[] = {
      {(3 * 3600 + 7 * 60 + 45) * 1000LL, "03:07:45"}, {8 * kHour, "08:00:00"}, {0, "00:00:00"}};
  for (const auto& [ms, text] : spans) EXPECT_EQ(LiXianShouYiView::FormatSpan(ms), text);
  for (int64_t away : {8 * kHour + 1000, 23 * kHour, 72 * kHour}) {
    Skills()->mOfflineStartTime = Now() - away;
    Skills()->mDoubleEarningsTime = static_cast<int32_t>(10 * kHour);
    Show("LiXianShouYiView");
    auto* view = View<LiXianShouYiView>("LiXianShouYiView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_timeTxt->text(), "离线时间：08:00:00");
    EXPECT_EQ(view->quote().spanMs, 8 * kHour);
    view->OnClickClose();
    engine->Step(3);
    EXPECT_EQ(Skills()->mDoubleEarningsTime, 2 * kHour);
  }
}

// Claim plain or after a video: paid once, stamp moved and double time lowered in the same save,
// the pop-up shows what was paid and its fly-in credits nothing more. The video pays doubled
// whether its reward comes before or after its close, and when it fails to load or play.
TEST_F(RewardViewsTest, TheOfflineIncomeIsPaidOncePlainOrDoubled) {
  struct Case {
    const char* name;
    const char* ads;  // the advertising service's settings; null: the plain claim
  };
  const Case cases[] = {{"plain", nullptr},
                        {"doubled", "outcome=reward,ready=1,play=0.2"},
                        {"doubled, reward after the close", "outcome=reward,ready=1,play=0.2,order=closefirst"},
                        {"doubled, the load failed", "outcome=loadfail,load=0.2"},
                        {"doubled, the play failed", "outcome=playfail,ready=1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool doubled = c.ads != nullptr;
    Open(engine::OpenMemoryPreferences());
    AdvertisementManager::Instance()->SetServiceOptions(doubled ? c.ads : "outcome=reward,ready=1,play=0.2");
    AdvertisementManager::Instance()->Init("app", "key");
    Skills()->mOfflineStartTime = Now() - 3 * kHour;
    Show("LiXianShouYiView");
    auto* view = View<LiXianShouYiView>("LiXianShouYiView");
    ASSERT_NE(view, nullptr);
    const auto quote = view->quote();
    ASSERT_GT(quote.earnings.jadeNum, 0);
    ASSERT_GT(quote.earnings.magicNum, 0);
    EXPECT_EQ(view->m_timeTxt->text(), "离线时间：03:00:00");
    const int videos = LobbyDS::Instance()->mainQuest()->mWatchPlayTime;
    if (doubled) {
      view->OnClickPlay();
      engine->Step(60);
    } else {
      view->OnClickClose();
      view->OnClickClose();
    }
    engine->Step(3);
    const int factor = doubled ? 2 : 1;
    EXPECT_EQ(Player()->coinJade, factor * quote.earnings.jadeNum);
    EXPECT_EQ(Player()->coinMagic, factor * quote.earnings.magicNum);
    EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mWatchPlayTime, videos + (doubled ? 1 : 0));
    EXPECT_EQ(Skills()->mOfflineStartTime, quote.quotedAtMs);
    EXPECT_NE(store->GetString("PlayerSkill", "").find("\"mOfflineStartTime\":" + std::to_string(quote.quotedAtMs)),
              std::string::npos);
    ASSERT_TRUE(Opened("GongXiHuodeView"));
    auto* popup = View<GongXiHuoDeiView>("GongXiHuodeView");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->cells().front().text, std::to_string(factor * quote.earnings.magicNum));
    popup->OnClose();
    engine->Step(150);
    EXPECT_EQ(Player()->coinJade, factor * quote.earnings.jadeNum) << "the fly-in only shows a paid claim";
  }
}

// The video of another view's request does not pay the offline income, even while this view's
// own tag is still pending from an earlier request.
TEST_F(RewardViewsTest, AnotherViewsVideoOutcomeDoesNotPay) {
  AdvertisementManager::Instance()->SetServiceOptions("outcome=reward,ready=1,play=0.2");
  AdvertisementManager::Instance()->Init("app", "key");
  Skills()->mOfflineStartTime = Now() - 3 * kHour;
  Show("LiXianShouYiView");
  auto* view = View<LiXianShouYiView>("LiXianShouYiView");
  ASSERT_NE(view, nullptr);
  view->OnClickPlay();  // replaced at once by another view's request
  Framework::Common::ListenerOwner other;
  AdvertisementManager::Instance()->Show(AdvertisementManager::Instance()->CommonPlacementId(), &other);
  engine->Step(60);
  EXPECT_EQ(Player()->coinJade, 0);
  EXPECT_EQ(view->video().PlacementId(), LiXianShouYiView::kPlacementTag);
  EXPECT_FALSE(Opened("GongXiHuodeView"));
}

// Left three hours ago: the start-up offers the income, a claim pays it once, and a start right
// after offers nothing and pays nothing.
TEST_F(RewardViewsTest, ARestartAfterAClaimPaysNothing) {
  std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
  Open(kept, "2024-03-01T10:00:00");
  Player()->YinDaoNum = 35;
  Framework::Manager::ClientGlobalManager::Instance()->SaveOnQuit();

  Open(kept, "2024-03-01T13:00:00");
  Framework::Manager::ClientGlobalManager::Instance()->ShowCountDownTimer();
  engine->Step(3);
  ASSERT_TRUE(Opened("LiXianShouYiView"));
  auto* view = View<LiXianShouYiView>("LiXianShouYiView");
  ASSERT_NE(view, nullptr);
  const auto quote = view->quote();
  EXPECT_NEAR(static_cast<double>(quote.spanMs), 3.0 * kHour, 1000.0);  // the frames since the start
  view->OnClickClose();
  engine->Step(150);
  const int jade = Player()->coinJade;
  EXPECT_EQ(jade, quote.earnings.jadeNum);

  Open(kept, "2024-03-01T13:00:01");
  EXPECT_EQ(Player()->coinJade, jade);
  Framework::Manager::ClientGlobalManager::Instance()->ShowCountDownTimer();
  engine->Step(3);
  EXPECT_FALSE(Opened("LiXianShouYiView"));
  EXPECT_EQ(Player()->coinJade, jade);
}

}  // namespace
