// The idle-economy pop-ups that pay for rewarded videos (stamina, seclusion, double income, qi
// gathering), on their shipped templates over a small configuration and an in-memory save, with
// the local advertising service answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "economy/Views/BiGuanShouYiView.h"
#include "economy/Views/DoubleShouYiView.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/TiaoXiView.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/TiaoXiEntity.h"
#include "data/Manager/ItemManager.h"
#include "economy/Views/ZengJiaTiLiView.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Views/RewardPopUp.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::AdvertisementManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::RewardPopUp;

constexpr int kKey = 1005;
constexpr int kPill = 1008;

// Quest 100 pays five qi pills on the fifth stamina video, 101 jade on the fifth seclusion video,
// 102 cultivation on the fifth double-income video. One school's slot 0 earns 10 cultivation per
// two minutes; the qi tracks take 100 experience a level, 10 a pill.
const char* kConfig = R"({
  "itemList": [
    {"itemId": 1001, "itemType": 3, "iconName": "item_1001", "itemName": "灵玉"},
    {"itemId": 1002, "itemType": 1, "iconName": "item_1002", "itemName": "体力"},
    {"itemId": 1003, "itemType": 2, "iconName": "item_1003", "itemName": "修为"},
    {"itemId": 1005, "itemType": 5, "iconName": "item_1005", "itemName": "金钥匙", "maxItemNum": 9999},
    {"itemId": 1008, "itemType": 5, "iconName": "item_1008", "itemName": "聚气丹", "maxItemNum": 9999,
     "privateData": [100]}
  ],
  "questList": [
    {"questId": 100, "Type": 5, "Reward": [1008, 5]},
    {"questId": 101, "Type": 5, "Reward": [1001, 100]},
    {"questId": 102, "Type": 5, "Reward": [1003, 2000]}
  ],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 100, "param5": []}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11001, 12001, 13001, 14001]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11001, 12001, 13001, 14001]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11001, 12001, 13001, 14001]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11001, 12001, 13001, 14001]}
  ],
  "skillList": [
    {"skillId": 11001, "lv": 1, "nameSkill": "破军斩", "outputItemId": 1003, "outputNum": 10, "intervalTime": 120000},
    {"skillId": 12001, "lv": 1, "nameSkill": "二", "outputItemId": 1001, "outputNum": 1, "intervalTime": 120000},
    {"skillId": 13001, "lv": 1, "nameSkill": "三", "intervalTime": 120000},
    {"skillId": 14001, "lv": 1, "nameSkill": "四", "intervalTime": 120000}
  ],
  "tiaoxiList": [
    {"neigongupId": 101, "nextLv": 102, "type": 1, "lv": 1, "exp": 1000, "skillName": "周天", "itemId": 1008,
     "skillUpDescription": "缩短skill_1的产出间隔", "needVideo": 0, "adExp": 300, "nextTime": 60},
    {"neigongupId": 102, "nextLv": 103, "type": 1, "lv": 2, "exp": 1000, "skillName": "周天", "itemId": 1008,
     "trainingTimeXw": 10, "trainingTimeLy": 5, "needVideo": 2},
    {"neigongupId": 103, "type": 1, "lv": 3, "exp": 1000, "skillName": "周天", "itemId": 1008, "trainingTimeXw": 20,
     "trainingTimeLy": 10},
    {"neigongupId": 201, "nextLv": 202, "type": 2, "lv": 1, "exp": 1000, "skillName": "吐纳", "itemId": 1008,
     "needVideo": 1},
    {"neigongupId": 202, "type": 2, "lv": 2, "exp": 1000, "skillName": "吐纳", "itemId": 1008},
    {"neigongupId": 301, "type": 3, "lv": 1, "exp": 100, "skillName": "三", "itemId": 1008},
    {"neigongupId": 401, "type": 4, "lv": 1, "exp": 100, "skillName": "四", "itemId": 1008}
  ]
})";

class IdlePopUpsTest : public fwtest::AssetWorldTest {
 protected:
  IdlePopUpsTest() : AssetWorldTest(&Framework::InstallGame) { Open(); }

  void Open(const char* ads = "outcome=reward,ready=1,play=0.2", const char* clock = "2024-03-01T13:00:00") {
    if (LobbyDS::Existing()) FreshWorld();
    for (const char* t : {"GongXiHuodeView", "ZengJiaTiLiView", "BiGuanShouYiView", "DoubleShouYiView", "TiaoXiView", "MoveEffect",
                          "AdvertLodView"})
      CopyShipped(std::string("main/ui/") + t + ".prefab");
    store = engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    ASSERT_TRUE(engine->clock().SetSimulatedLocal(clock));
    layer = engine::GameObject::Create("Load", nullptr, true);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    shown.clear();
    events.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      events.emplace_back(e.EventName());
      if (e.EventName() == std::string("Lobby_ShowGo")) shown.push_back(e.PayloadJson());
    });
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    AdvertisementManager::Instance()->SetServiceOptions(ads);
    AdvertisementManager::Instance()->Init("app", "key");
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
  int Opened(const char* name) const {
    int n = 0;
    for (const auto& s : shown) n += s.find(std::string("\"") + name + "\"") != std::string::npos;
    return n;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  int Bag(int id) { return LobbyDS::Instance()->mainBag()->GetItemNumByItemID(id); }
  int Videos() { return LobbyDS::Instance()->mainQuest()->mWatchPlayTime; }
  nlohmann::json Stored(const char* key) { return nlohmann::json::parse(store->GetString(key, "{}")); }

  engine::PreferenceStore* store = nullptr;
  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> shown;
  std::vector<std::string> events;
};

// A video pays 30 stamina past the cap; the fifth of a day adds quest 100's five pills and a
// golden key, the tenth nothing more and leaves the button grey. Counter, stamina, bonus and the
// watched video are in the store before the pop-up shows, which then credits nothing again.
TEST_F(IdlePopUpsTest, AStaminaVideoPaysThirtyAndTheFifthItsBonus) {
  struct Case {
    const char* ads;
    int before;  // videos already watched today
    int pills, keys;
    bool greyAfter;
  };
  const Case cases[] = {{"outcome=reward,ready=1,play=0.2", 0, 0, 0, false},
                        {"outcome=reward,ready=1,play=0.2", 4, 5, 1, false},
                        {"outcome=loadfail,load=0.2", 4, 5, 1, false},
                        {"outcome=playfail,ready=1", 8, 0, 0, false},
                        {"outcome=reward,ready=1,play=0.2,order=closefirst", 9, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ads) + " after " + std::to_string(c.before));
    Open(c.ads);
    Skills()->mPlayerPowerTime = c.before;
    Player()->coinPower = 100;  // at the cap
    Show("ZengJiaTiLiView");
    auto* view = View<ZengJiaTiLiView>("ZengJiaTiLiView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_LeaveTimeTxt->text(), "剩余：" + std::to_string(c.before) + "/10");
    EXPECT_EQ(view->m_awardTxt->text(), "+30");
    EXPECT_FLOAT_EQ(view->m_sliderImg->fillAmount(), std::min(1.0f, c.before / 5.0f));
    view->OnClickPlay();
    engine->Step(60);
    EXPECT_EQ(Skills()->mPlayerPowerTime, c.before + 1);
    EXPECT_EQ(Videos(), 1);
    EXPECT_EQ(Player()->coinPower, 130);
    EXPECT_EQ(Bag(kPill), c.pills);
    EXPECT_EQ(Bag(kKey), c.keys);
    EXPECT_EQ(Stored("PlayerSkill").value("mPlayerPowerTime", -1), c.before + 1);
    EXPECT_EQ(Stored("PlayerMain").value("coinPower", -1), 130);
    EXPECT_EQ(RewardPopUp::Record()->powerNum, 30);
    EXPECT_EQ(RewardPopUp::Record()->lingqidanNum, c.pills);
    EXPECT_TRUE(RewardPopUp::Credited());
    ASSERT_EQ(Opened("GongXiHuodeView"), 1);
    auto* popup = View<GongXiHuoDeiView>("GongXiHuodeView");
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    engine->Step(150);
    EXPECT_EQ(Player()->coinPower, 130) << "the fly-in only shows a paid grant";
    EXPECT_EQ(Bag(kPill), c.pills);

    Show("ZengJiaTiLiView");
    EXPECT_EQ(view->m_LeaveTimeTxt->text(), "剩余：" + std::to_string(c.before + 1) + "/10");
    EXPECT_EQ(view->m_playBtn->interactable(), !c.greyAfter);
    EXPECT_EQ(view->m_playBtn->gameObject()->GetComponent<engine::Image>()->grey, c.greyAfter);
  }
}

// A closed video pays nothing; so does the outcome of another view's request, or one that comes
// after the pop-up was closed.
TEST_F(IdlePopUpsTest, AStaminaVideoThatIsNotOwnOrNotWatchedPaysNothing) {
  struct Case {
    const char* what;
    const char* ads;
    int how;  // 0 watch, 1 another view asks, 2 the pop-up is closed meanwhile
  };
  const Case cases[] = {{"closed early", "outcome=close,ready=1,play=0.2", 0},
                        {"another view's video", "outcome=reward,ready=1,play=0.2", 1},
                        {"closed pop-up", "outcome=reward,ready=1,play=0.5", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.ads);
    Show("ZengJiaTiLiView");
    auto* view = View<ZengJiaTiLiView>("ZengJiaTiLiView");
    ASSERT_NE(view, nullptr);
    const int power = Player()->coinPower;
    view->OnClickPlay();
    if (c.how == 1) {
      Framework::Common::ListenerOwner other;
      AdvertisementManager::Instance()->Show(AdvertisementManager::Instance()->CommonPlacementId(), &other);
      engine->Step(60);
    } else {
      if (c.how == 2) view->OnClickClose();
      engine->Step(60);
    }
    EXPECT_EQ(Player()->coinPower, power);
    EXPECT_EQ(Skills()->mPlayerPowerTime, 0);
    EXPECT_EQ(Videos(), 0);
    EXPECT_EQ(Opened("GongXiHuodeView"), 0);
  }
}

// Seclusion pays two hours of idle income a video; the fifth adds quest 101's jade, and from then
// on the button is grey and a tap is refused. The quote follows the current rates.
TEST_F(IdlePopUpsTest, SeclusionPaysTwoHoursAVideoAndTheFifthItsBonus) {
  struct Case {
    int before;
    int bonusJade;
    bool greyAfter;
  };
  const Case cases[] = {{0, 0, false}, {3, 0, false}, {4, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Open();
    Skills()->mPlayerDaZuoTime = c.before;
    Show("BiGuanShouYiView");
    auto* view = View<BiGuanShouYiView>("BiGuanShouYiView");
    ASSERT_NE(view, nullptr);
    const auto quote = Skills()->GetEanringsByTime(2 * 3600 * 1000);
    ASSERT_GT(quote.magicNum, 0);
    EXPECT_EQ(view->quote().magicNum, quote.magicNum);
    EXPECT_EQ(view->m_xiuweiTxt->text(), Framework::Utilities::Utilities::FormatMoneyCount(quote.magicNum));
    EXPECT_EQ(view->m_showTime->text(), "1");
    EXPECT_EQ(view->m_LeaveTimeTxt->text(), "剩余：" + std::to_string(c.before) + "/5");
    view->OnClickPlay();
    engine->Step(60);
    EXPECT_EQ(Skills()->mPlayerDaZuoTime, c.before + 1);
    EXPECT_EQ(Player()->coinMagic, quote.magicNum);
    EXPECT_EQ(Player()->coinJade, quote.jadeNum + c.bonusJade);
    EXPECT_EQ(Videos(), 1);
    EXPECT_EQ(Stored("PlayerSkill").value("mPlayerDaZuoTime", -1), c.before + 1);
    EXPECT_EQ(Stored("PlayerMain").value("coinJade", -1), quote.jadeNum + c.bonusJade);
    ASSERT_EQ(Opened("GongXiHuodeView"), 1);
    EXPECT_TRUE(RewardPopUp::Credited());
    EXPECT_EQ(RewardPopUp::Record()->titleName, "获得收益");
    View<GongXiHuoDeiView>("GongXiHuodeView")->OnClose();
    engine->Step(150);
    EXPECT_EQ(Player()->coinJade, quote.jadeNum + c.bonusJade) << "paid once";

    Show("BiGuanShouYiView");
    EXPECT_EQ(view->m_LeaveTimeTxt->text(), "剩余：" + std::to_string(c.before + 1) + "/5");
    EXPECT_EQ(view->m_playBtn->interactable(), !c.greyAfter);
    if (!c.greyAfter) continue;
    // Past the limit a tap asks for no video.
    view->OnClickPlay();
    engine->Step(60);
    EXPECT_EQ(Skills()->mPlayerDaZuoTime, 5);
    EXPECT_EQ(Videos(), 1);
  }
}

// A double-income video adds an hour, which the view shows ticking down; only the fifth shows a
// pop-up, with quest 102's cultivation alone.
TEST_F(IdlePopUpsTest, DoubleIncomeAddsAnHourAVideoAndOnlyTheFifthShowsItsBonus) {
  struct Case {
    int before;
    int32_t leftMs;
    int bonusMagic;
  };
  const Case cases[] = {{0, 0, 0}, {4, 1800 * 1000, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Open();
    Skills()->mPlayerDoubleTime = c.before;
    Skills()->mDoubleEarningsTime = c.leftMs;
    Show("DoubleShouYiView");
    auto* view = View<DoubleShouYiView>("DoubleShouYiView");
    ASSERT_NE(view, nullptr);
    view->OnClickPlay();
    engine->Step(30);  // the video takes 0.2 s; the idle timer does not run here
    EXPECT_EQ(Skills()->mPlayerDoubleTime, c.before + 1);
    EXPECT_EQ(Skills()->mDoubleEarningsTime, c.leftMs + 3600 * 1000);
    EXPECT_EQ(Stored("PlayerSkill").value("mDoubleEarningsTime", -1), c.leftMs + 3600 * 1000);
    EXPECT_EQ(Videos(), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Skill_UpAllSkill"), 1);
    EXPECT_EQ(Player()->coinMagic, c.bonusMagic);
    EXPECT_EQ(Opened("GongXiHuodeView"), c.bonusMagic > 0 ? 1 : 0);
    if (c.bonusMagic > 0) {
      EXPECT_EQ(RewardPopUp::Record()->magicNum, c.bonusMagic);
      EXPECT_EQ(RewardPopUp::Record()->jadeNum, 0);
    }
    Show("DoubleShouYiView");
    EXPECT_EQ(view->m_timeTxt->text(), Framework::Utilities::Utilities::FormatSecondsToString(
                                           (c.leftMs + 3600 * 1000) / 1000));
    Skills()->mDoubleEarningsTime -= 1000;
    engine->Step(1);
    EXPECT_EQ(view->m_timeTxt->text(), Framework::Utilities::Utilities::FormatSecondsToString(
                                           (c.leftMs + 3600 * 1000 - 1000) / 1000));
  }
  EXPECT_EQ(Framework::Utilities::Utilities::FormatSecondsToString(90061), "25:01:01");
  EXPECT_EQ(Framework::Utilities::Utilities::FormatSecondsToString(3600), "01:00:00");
}

// The day's video counts reset on a later day only; a day stored ahead of the clock (a clock set
// forward, then back) keeps today's counts and takes today as its day, so tomorrow resets them.
TEST_F(IdlePopUpsTest, TheDaysVideoCountsResetOnALaterDayAndSurviveAClockSetBack) {
  struct Start {
    const char* clock;
    int counts;  // the day's counts this start finds
  };
  struct Case {
    const char* stored;  // the day the counts were made
    std::vector<Start> starts;
  };
  const Case cases[] = {
      {"2024-03-01T10:00:00", {{"2024-03-01T22:00:00", 3}, {"2024-03-02T08:00:00", 0}}},
      {"2024-03-09T10:00:00", {{"2024-03-01T12:00:00", 3}, {"2024-03-01T20:00:00", 3}, {"2024-03-02T08:00:00", 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
    auto restart = [&](const char* clock) {
      if (LobbyDS::Existing()) FreshWorld();
      engine->Set<engine::PreferenceStore>(kept);
      ASSERT_TRUE(engine->clock().SetSimulatedLocal(clock));
      ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
      Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
      LobbyDS::Instance()->InIt();
    };
    restart(c.stored);
    Skills()->mPlayerPowerTime = Skills()->mPlayerDaZuoTime = Skills()->mPlayerDoubleTime = 3;
    Skills()->saveToLocal();
    for (const Start& start : c.starts) {
      SCOPED_TRACE(start.clock);
      restart(start.clock);
      EXPECT_EQ(Skills()->mPlayerPowerTime, start.counts);
      EXPECT_EQ(Skills()->mPlayerDaZuoTime, start.counts);
      EXPECT_EQ(Skills()->mPlayerDoubleTime, start.counts);
      Skills()->saveToLocal();
    }
  }
}

// Pills a tap uses: what fills the level, rounded down, at least one, never more than held; none
// when a pill is worth nothing.
TEST_F(IdlePopUpsTest, ATapUsesThePillsThatFillTheLevelRoundedDown) {
  struct Case {
    int have, missing, per, use;
  };
  const Case cases[] = {{10, 750, 100, 7}, {3, 50, 100, 1}, {3, 900, 100, 3}, {0, 900, 100, 0},
                        {5, 900, 0, 0},    {5, 900, -4, 0}, {5, 100, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.have) + " pills, " + std::to_string(c.missing) + " missing at " + std::to_string(c.per));
    EXPECT_EQ(TiaoXiView::PillsToUse(c.have, c.missing, c.per), c.use);
  }
}

class QiGatheringTest : public IdlePopUpsTest {
 protected:
  TiaoXiView* OpenQi(int pills) {
    if (pills > 0) {
      Framework::DataSource::Ledger::Action gift("test pills");
      Game::Scripts::Game::Manager::ItemManager::Instance()->AddPlayerCoinByID(kPill, pills);
    }
    Show("TiaoXiView");
    return View<TiaoXiView>("TiaoXiView");
  }
  Game::Scripts::Entity::TiaoXiInfo& Track(int i) { return LobbyDS::Instance()->tiaoxiEntity()->tiaoxiList[i]; }
};

// 250 of 1000 and ten pills of 100: seven go in (950), the next tap takes one and fills the level,
// which offers the free breakthrough; every tap lands in the store with the qi counter.
TEST_F(QiGatheringTest, PillsFillTheLevelAndTheFullLevelOffersItsBreakthrough) {
  Track(0).currentExp = 250;
  auto* view = OpenQi(10);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_percentTxt->text(), "250/1000");
  EXPECT_EQ(view->m_haveTxt->text(), "(拥有10)");
  EXPECT_EQ(view->m_infoTxt->text(), "缩短破军斩的产出间隔");
  EXPECT_EQ(view->m_upgradeTxt->text(), "+15");
  EXPECT_TRUE(view->tips->activeSelf()) << "the first-use hint";
  view->OnClickUpgrade();
  EXPECT_EQ(Track(0).currentExp, 950);
  EXPECT_EQ(Bag(kPill), 3);
  EXPECT_EQ(view->m_percentTxt->text(), "950/1000");
  EXPECT_FALSE(view->tips->activeSelf());
  EXPECT_EQ(Framework::DataSource::SettingManager::Instance()->GetInt("yindao_juqi", 0), 1);
  view->OnClickUpgrade();
  EXPECT_EQ(Track(0).currentExp, 1000);
  EXPECT_TRUE(Track(0).isNeedTupo);
  EXPECT_EQ(Bag(kPill), 2);
  EXPECT_EQ(LobbyDS::Instance()->mainQuest()->juqiNum, 2);
  EXPECT_EQ(Stored("MainQuest").value("juqiNum", -1), 2);
  EXPECT_NE(store->GetString("tiaoxi", "").find("\"currentExp\":1000"), std::string::npos);
  EXPECT_FALSE(view->m_upgradeBtn->gameObject()->activeSelf());
  EXPECT_TRUE(view->m_tpBtn->gameObject()->activeSelf()) << "needVideo 0: free";
  EXPECT_FALSE(view->m_topuBtn->gameObject()->activeSelf());
  // A tap on the full level would use nothing.
  view->OnClickUpgrade();
  EXPECT_EQ(Bag(kPill), 2);

  // The free breakthrough counts a watched video, as it always has.
  view->OnClickTp();
  EXPECT_EQ(Track(0).mCsvTiaoxi.lv, 2);
  EXPECT_EQ(Track(0).currentExp, 0);
  EXPECT_EQ(Videos(), 1);
  EXPECT_EQ(view->m_itemList[0]->m_levelTxt->text(), "2/3");
  EXPECT_EQ(view->m_ballName->text(), "周天 Lv2");
}

// The level's row decides the breakthrough: needVideo 2 asks for a video, which goes to the track
// it was asked for even when another is selected by then; onto the last row the track reads
// "已满级" and loses its buttons.
TEST_F(QiGatheringTest, AVideoBreakthroughGoesToTheTrackItWasAskedFor) {
  ASSERT_TRUE(Track(0).UpgradeByItemID(kPill, 10));
  ASSERT_TRUE(Track(0).TiaoxiTupo());
  ASSERT_TRUE(Track(0).UpgradeByItemID(kPill, 10));  // level 2 full, its row needs a video
  auto* view = OpenQi(0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->m_topuBtn->gameObject()->activeSelf());
  EXPECT_FALSE(view->m_tpBtn->gameObject()->activeSelf());
  view->OnClickTopu();
  EXPECT_EQ(view->breakthroughVideo().PlacementId(), "b5a1e9c3f7d042");
  view->m_itemList[1]->OnClickBtn();  // another track selected while the video plays
  engine->Step(1);
  EXPECT_EQ(view->selected(), 1);
  engine->Step(60);
  EXPECT_EQ(Track(0).mCsvTiaoxi.lv, 3);
  EXPECT_TRUE(Track(0).isMaxLevel || Track(0).mCsvTiaoxi.nextLv <= 0);
  EXPECT_EQ(Track(1).mCsvTiaoxi.lv, 1) << "the selected track is untouched";
  EXPECT_EQ(Videos(), 1);
  EXPECT_EQ(view->m_itemList[0]->m_levelTxt->text(), "3/3");
  EXPECT_EQ(view->selected(), 1);

  view->m_itemList[0]->OnClickBtn();
  engine->Step(1);
  EXPECT_EQ(view->m_percentTxt->text(), "已满级");
  EXPECT_EQ(view->m_ballName->text(), "周天 Lv3");
  EXPECT_FALSE(view->m_btnGo->activeSelf());
  EXPECT_TRUE(view->m_maxlevelGo->activeSelf());
  EXPECT_FLOAT_EQ(view->m_percentImg->fillAmount(), 1.0f);
}

// No pills: the tip, nothing used. Closing asks the skill rows to redraw and the idle timer to
// take the new intervals.
TEST_F(QiGatheringTest, WithoutPillsNothingChangesAndClosingSendsBothEvents) {
  auto* view = OpenQi(0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->m_upgradeBtn->gameObject()->GetComponent<engine::Image>()->grey);
  view->OnClickUpgrade();
  engine->Step(1);
  EXPECT_EQ(Track(0).currentExp, 0);
  EXPECT_EQ(LobbyDS::Instance()->mainQuest()->juqiNum, 0);
  EXPECT_NE(std::find(events.begin(), events.end(), "Lobby_SystemTips"), events.end());
  EXPECT_EQ(Framework::DataSource::SettingManager::Instance()->GetInt("yindao_juqi", 0), 0);
  view->OnClickClose();
  engine->Step(3);
  const auto redraw = std::find(events.begin(), events.end(), "Skill_UpAllSkill");
  ASSERT_NE(redraw, events.end());
  EXPECT_NE(std::find(redraw, events.end(), "Skill_CloseTiaoxi"), events.end());
}

// Experience by video: the row's adExp and its cooldown for the track asked for.
TEST_F(QiGatheringTest, ExperienceByVideoAddsTheRowsShareAndItsCooldown) {
  auto* view = OpenQi(0);
  ASSERT_NE(view, nullptr);
  view->OnClickPlayExp();
  engine->Step(60);
  EXPECT_EQ(Track(0).currentExp, 300);
  EXPECT_EQ(LobbyDS::Instance()->tiaoxiEntity()->coolingTime, 60);
  EXPECT_EQ(Videos(), 1);
  EXPECT_EQ(view->m_percentTxt->text(), "300/1000");
}

}  // namespace
