// The battle coordinator on the bus with the player's data loaded: one result screen per level,
// the defeat screen's timing, goods and equipment into the bag, the equipment hint's queue,
// equipping and decomposition, new-feature notices, rewarded-video outcomes, and the goods record
// kept through the levels of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/TombRun.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/ItemEventArgs.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Install.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/UsageStatistics.h"
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace {

namespace Events = Framework::Events;
namespace Args = Game::Scripts::Game::EventArgs;
using Framework::DataConfig::CsvItem;
using Framework::Manager::EventBase;
using Game::Scripts::Define::EnterGameMode;
using Game::Scripts::Entity::ItemEventArgs;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameModule;

// Item 1000 weighs defence and attack 1:1 into combat power. Helmets (type 11) 2101 and 2103 are
// equal, 2102 is stronger, 2104 needs level 50; swords (type 10) decompose into jade. 5001/5002
// are packs, 3001 a stacking prop, 3003 a good of type 0. Tower 901 leads to 902 (a group).
const char* kConfig = R"({
  "storyList":[],"dropList":[],"levelList":[],"questList":[],"equipupList":[],"tiaoxiList":[],
  "wizardList":[],"skillList":[],"buffList":[],
  "coefList": [
    {"coefId": "Function_Shop", "param2": 1},
    {"coefId": "Function_Role", "param2": 1},
    {"coefId": "Function_ShenFa", "param2": 5},
    {"coefId": "Function_JiangHu", "param2": 5},
    {"coefId": "Function_LoginGame", "param2": 8},
    {"coefId": "Function_Missions", "param2": 8},
    {"coefId": "Function_Forge", "param2": 8},
    {"coefId": "Function_Refine", "param2": 8},
    {"coefId": "Function_Clear", "param2": 8}
  ],
  "itemList": [
    {"itemId": 1000, "itemType": 0, "itemName": "weights", "defenPhys": 100, "attackPhys": 100},
    {"itemId": 1001, "itemType": 3, "itemName": "jade"},
    {"itemId": 1003, "itemType": 2, "itemName": "cultivation"},
    {"itemId": 2001, "itemType": 10, "itemLv": 1, "itemName": "sword", "attackPhys": 20, "decompose": 15},
    {"itemId": 2002, "itemType": 10, "itemLv": 1, "itemName": "blade", "attackPhys": 40, "decompose": 25},
    {"itemId": 2101, "itemType": 11, "itemLv": 1, "itemName": "cap", "defenPhys": 10},
    {"itemId": 2102, "itemType": 11, "itemLv": 1, "itemName": "helm", "defenPhys": 30},
    {"itemId": 2103, "itemType": 11, "itemLv": 1, "itemName": "hood", "defenPhys": 10},
    {"itemId": 2104, "itemType": 11, "itemLv": 50, "itemName": "crown", "defenPhys": 90},
    {"itemId": 3001, "itemType": 5, "itemName": "pill", "maxItemNum": 99},
    {"itemId": 3003, "itemType": 0, "itemName": "dust"},
    {"itemId": 5001, "itemType": 8, "itemName": "pack", "privateData": [1003, 300]},
    {"itemId": 5002, "itemType": 8, "itemName": "purse", "privateData": [1001, 40]}
  ],
  "towerList": [
    {"towerId": 901, "towerName": 1, "towerType": 1, "groupTower": 1, "section": 1, "nextTower": 902, "towerLv": 903},
    {"towerId": 902, "towerName": 2, "towerType": 1, "groupTower": 1, "section": 1, "towerLv": 903},
    {"towerId": 903, "towerName": 1, "towerType": 1, "groupTower": 2, "section": 1},
    {"towerId": 910, "towerName": 1, "towerType": 2, "groupTower": 10, "section": 1},
    {"towerId": 920, "towerName": 1, "towerType": 5, "groupTower": 20, "section": 1},
    {"towerId": 921, "towerName": 1, "towerType": 5, "groupTower": 20, "section": 1},
    {"towerId": 930, "towerName": 1, "towerType": 4, "groupTower": 30, "section": 1}
  ]
})";

class CoordinatorTest : public fwtest::AssetWorldTest {
 protected:
  CoordinatorTest() : AssetWorldTest(&InstallAll) {}
  static void InstallAll(engine::Engine& e) {
    e.Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    Framework::InstallFramework(e);
    Framework::DataSource::InstallData(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
  }
  void SetUp() override {
    // The coordinator's info lines are part of what is checked.
    engine::Log::SetVerbose(true);
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    GameLevelDataManager::Instance()->Init();
    Framework::DataSource::LobbyDS::Instance()->InIt();
    Player()->lvPlayer = 10;
    Bus()->SetDeliveryObserver([this](const EventBase& e) {
      std::string line(e.EventName());
      if (const auto* show = e.EventData.As<Framework::Manager::ShowViewEventArgs>()) line += " " + show->UIName;
      if (const auto* tip = e.EventData.As<Framework::Manager::SysTipsData>()) line += " " + tip->tipsValue;
      log.push_back(line);
    });
    module.Create(nullptr, GameModule::kModuleId);
    module.Activate();
    Drain();
    log.clear();
  }

  void TearDown() override { engine::Log::SetVerbose(verbose_); }

  void Drain() { Bus()->DrainQueue(); }
  size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
  static const Framework::DataConfig::CsvTower* Row(int id) { return GameLevelDataManager::Instance()->GetDataById(id); }
  static const CsvItem* Item(int id) { return Framework::DataConfig::DataManager::Instance()->GetItemById(id); }
  static Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }
  static Game::Scripts::Entity::PlayerEntity* Player() { return Ds()->mainPlayer(); }
  static Game::Scripts::Entity::PlayerBagEntity* Bag() { return Ds()->mainBag(); }
  static Game::Scripts::Entity::EquipmentEntity* Worn() { return Ds()->MainEquipment(); }
  static int InBag(int id) { return Bag()->GetItemNumByItemID(id); }
  static int WornId(int type) {
    const CsvItem* worn = Worn()->WornItem(type);
    return worn ? worn->itemId : 0;
  }
  // A copy of the first bag entry of an id, as the lobby's screens send one.
  static CsvItem BagCopy(int id) {
    for (const CsvItem& e : Bag()->m_allItemList)
      if (e.itemId == id) return e;
    ADD_FAILURE() << "no " << id << " in the bag";
    return {};
  }
  std::vector<int> Picked() const {
    std::vector<int> ids;
    for (const CsvItem* item : module.GetFightItemList()) ids.push_back(item->itemId);
    return ids;
  }
  std::vector<int> Queued() const {
    std::vector<int> ids;
    for (const CsvItem& item : module.QueuedEquipment()) ids.push_back(item.itemId);
    return ids;
  }

  void Start(int level, EnterGameMode mode = EnterGameMode::Normal) {
    Bus()->DispatchEvent(Events::OnStartGame, Args::StartGameEventArgs(mode, level));
  }
  void Pick(int id) { Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, Args::PickupJackRewardEventArgs(id)); }
  void Portal(int level) { Bus()->DispatchEvent(Events::OnChangedGameLevelValue, Args::TowerRowEventArgs(Row(level))); }

  GameModule module;
  std::vector<std::string> log;
  const bool verbose_ = engine::Log::Verbose();
};

// ---- the result screens ----

TEST_F(CoordinatorTest, EachLevelOpensOneResultScreenForItsRow) {
  engine::LogCapture logs;
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(910));
  // A guard level's success and its closing story both report the level.
  Bus()->DispatchEvent(Events::OnGuardSuccess, Args::GuardSuccessEventArgs(Row(910)));
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(910)));
  // A late death after the win opens no defeat over it.
  Bus()->DispatchEvent(Events::OnLeadDead, std::string("1"));
  Drain();
  engine->Step(180);
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1u);
  EXPECT_TRUE(logs.Contains("重复激发事件了"));
  EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 0u);
  EXPECT_EQ(module.GetWarCsvTower(), Row(910));

  // A tomb run's one end opens the victory screen too, for the row it names (its chosen floor),
  // whose rewards that screen's claim pays.
  log.clear();
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(920)));
  Drain();
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1u);
  EXPECT_EQ(module.GetWarCsvTower(), Row(920));
}

// A tomb run ends with its chosen floor's row whichever room reports the end (the room its clock
// ran out in, or the last one cleared), and once.
TEST_F(CoordinatorTest, ATombRunsEndShowsTheChosenFloorOnce) {
  auto& run = Game::Scripts::Game::Manager::TombRun::Of(*engine);
  run.SelectFloor(921);
  run.Begin(*Row(920));
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(920));
  log.clear();
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(920)));
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(921)));
  Drain();
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1u);
  EXPECT_EQ(module.GetWarCsvTower(), Row(921));
  run.Clear();
}

TEST_F(CoordinatorTest, TheDefeatScreenOpensAtOnceOnTheMainLineAndLaterElsewhere) {
  struct Case {
    int level;
    bool atOnce;
  };
  for (const Case c : {Case{901, true}, Case{910, false}, Case{930, false}}) {
    SCOPED_TRACE(c.level);
    GameLevelDataManager::Instance()->SetCurrentUseData(Row(c.level));
    Start(c.level);
    Drain();
    log.clear();
    Bus()->DispatchEvent(Events::OnLeadDead, std::string("1"));
    Drain();
    EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), c.atOnce ? 1u : 0u);
    engine->Step(144);  // 2.4 s
    Drain();
    EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), c.atOnce ? 1u : 0u) << "2.5 s of game time after the death";
    engine->Step(12);
    Drain();
    EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 1u);
    EXPECT_EQ(module.GetWarCsvTower(), nullptr);
  }
}

// ---- goods and the bag ----

// Equipment and props wait with the currencies for the level's claim where a result screen ends
// the level (every kind, the tomb's run included); a kind whose dungeon screen ended it without one
// would put them into the bag at once. Every good
// is in the record either way.
TEST_F(CoordinatorTest, PickedUpEquipmentAndPropsWaitForTheClaimWhereAResultScreenEndsTheLevel) {
  struct Case {
    const char* name;
    int level;
    bool atOnce;
  };
  for (const Case& c : {Case{"main line", 901, false}, Case{"guard", 910, false}, Case{"tomb", 920, false}}) {
    SCOPED_TRACE(c.name);
    Bag()->m_allItemList.clear();
    log.clear();
    GameLevelDataManager::Instance()->SetCurrentUseData(Row(c.level));
    Start(c.level);
    for (int id : {2001, 3001, 3001, 5001, 3003}) Pick(id);
    Drain();
    EXPECT_EQ(Picked(), (std::vector<int>{2001, 3001, 3001, 5001}));
    EXPECT_EQ(InBag(5001), 0) << "packs are credited by the result screen";
    EXPECT_EQ(InBag(3003), 0);
    EXPECT_EQ(InBag(2001), c.atOnce ? 1 : 0);
    EXPECT_EQ(InBag(3001), c.atOnce ? 2 : 0);
    EXPECT_EQ(module.WaitingGoods().size(), c.atOnce ? 0u : 3u);
    // The claim puts them in, once: a second claim of the same record adds nothing.
    EXPECT_EQ(module.CreditWaitingGoods(), c.atOnce ? 0 : 3);
    EXPECT_EQ(module.CreditWaitingGoods(), 0);
    Drain();
    EXPECT_EQ(InBag(2001), 1);
    EXPECT_EQ(InBag(3001), 2);
    // The new sword beats the empty slot: the equipment hint is offered when it reaches the bag.
    EXPECT_EQ(Count("Lobby_ShowGo EquiptHintView"), 1u);
    while (module.GetEquipmentItem()) {
    }
  }
  // Goods still waiting when a new record starts are not the new level's: a battle left without
  // its claim leaves them out of the bag, as it leaves the currencies.
  Bag()->m_allItemList.clear();
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(901));
  Start(901);
  Pick(2001);
  Drain();
  Start(901);
  Drain();
  EXPECT_TRUE(module.WaitingGoods().empty());
  EXPECT_EQ(module.CreditWaitingGoods(), 0);
  EXPECT_EQ(InBag(2001), 0);
}

// The queue keeps one piece per slot type, the stronger one (the first of equals), and only what
// the player may wear and what beats the worn piece; the hint is shown for every such piece.
TEST_F(CoordinatorTest, TheEquipmentHintQueuesTheStrongerPieceOfEachSlot) {
  struct Case {
    const char* name;
    int worn;  // helmet worn first; 0 none
    std::vector<int> added;
    std::vector<int> queued;
    size_t hints;
  };
  const Case cases[] = {
      {"weaker then stronger", 0, {2101, 2102}, {2102}, 2},
      {"stronger then weaker", 0, {2102, 2101}, {2102}, 2},
      {"equal: the first stays", 0, {2101, 2103}, {2101}, 2},
      {"one per slot type", 0, {2101, 2001}, {2101, 2001}, 2},
      {"above the player's level", 0, {2104}, {}, 0},
      {"no better than the worn piece", 2102, {2101, 2103}, {}, 0},
      {"better than the worn piece", 2101, {2102}, {2102}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.worn) Worn()->ChangeEquipment(Item(c.worn));
    Drain();
    while (module.GetEquipmentItem()) {
    }
    log.clear();
    for (int id : c.added) Bag()->AddItem(Item(id), true);
    Drain();
    EXPECT_EQ(Queued(), c.queued);
    EXPECT_EQ(Count("Lobby_ShowGo EquiptHintView"), c.hints);
    // The hint takes the queue in order, then finds it empty.
    for (int id : c.queued) {
      std::optional<CsvItem> next = module.GetEquipmentItem();
      ASSERT_TRUE(next);
      EXPECT_EQ(next->itemId, id);
    }
    EXPECT_FALSE(module.GetEquipmentItem());
  }
}

// Equipping from the item tip or the hint moves the piece from the bag onto the lead; the piece
// taken off goes back into the bag without being offered again. A piece that is no longer in the
// bag is not put on, so nothing is copied.
TEST_F(CoordinatorTest, EquippingMovesThePieceBetweenBagAndSlotOnce) {
  Bag()->AddItem(Item(2101), true);
  Bag()->AddItem(Item(2102), true);
  Drain();
  const CsvItem cap = BagCopy(2101);
  const CsvItem helm = BagCopy(2102);

  Bus()->DispatchEvent(Events::TipsEquiptItem, ItemEventArgs(cap));
  Drain();
  EXPECT_EQ(WornId(11), 2101);
  EXPECT_EQ(InBag(2101), 0);

  log.clear();
  ASSERT_TRUE(module.AutoEquipmentItem(helm));
  Drain();
  EXPECT_EQ(WornId(11), 2102);
  EXPECT_EQ(InBag(2102), 0);
  EXPECT_EQ(InBag(2101), 1) << "the cap taken off is back in the bag";
  EXPECT_EQ(Count("Lobby_ShowGo EquiptHintView"), 0u) << "a piece taken off is no news";

  engine::LogCapture logs;
  EXPECT_FALSE(module.AutoEquipmentItem(helm));
  Bus()->DispatchEvent(Events::TipsEquiptItem, ItemEventArgs(helm));
  Drain();
  EXPECT_TRUE(logs.ContainsError("背包中没有要穿戴的装备 itemId=2102"));
  EXPECT_EQ(WornId(11), 2102);
  EXPECT_EQ(InBag(2101), 1);
  EXPECT_EQ(InBag(2102), 0);
}

TEST_F(CoordinatorTest, DecompositionTakesTheChosenPiecesForTheirJadeThroughTheRewardPopUp) {
  auto* tips = Framework::Manager::TipsManager::Instance();
  for (int id : {2001, 2001, 2002, 2101}) Bag()->AddItem(Item(id), true);
  Drain();
  const CsvItem sword = BagCopy(2001);
  const CsvItem blade = BagCopy(2002);
  log.clear();

  engine::LogCapture logs;
  // The blade is chosen twice but held once: the second yields nothing.
  Bus()->DispatchEvent(Events::Player_DecomposeItem, Args::DecomposeItemEventArgs({sword, sword, blade, blade}));
  // A payload of another kind is not delivered, and says so.
  Bus()->DispatchEvent(std::string_view("Player_DecomposeItem"), Framework::Manager::EventPayload(std::make_shared<ItemEventArgs>(sword)));
  Drain();
  EXPECT_TRUE(logs.ContainsError("event \"Player_DecomposeItem\" carries"));
  EXPECT_EQ(InBag(2001), 0);
  EXPECT_EQ(InBag(2002), 0);
  EXPECT_EQ(InBag(2101), 1);
  EXPECT_EQ(Bag()->maxDecompositionEquipment, 3);
  EXPECT_TRUE(logs.ContainsError("背包中没有要分解的物品 itemId=2002"));
  EXPECT_EQ(Count("Lobby_SystemTips 分解成功，共获得灵玉55"), 1u);
  // The jade is paid at once, in the action that takes the pieces, and stored with it: a kill
  // before the pop-up closes loses neither. The pop-up and its fly-in only show the record.
  ASSERT_NE(tips->skillEarnings(), nullptr);
  EXPECT_EQ(tips->skillEarnings()->jadeNum, 55);
  EXPECT_FALSE(tips->skillEarnings()->isGameOver);
  EXPECT_TRUE(tips->skillEarningsCredited());
  EXPECT_EQ(Count("Lobby_ShowGo GongXiHuodeView"), 1u);
  EXPECT_EQ(Player()->coinJade, 55);
  auto* prefs = engine->Get<engine::PreferenceStore>();
  const auto player = nlohmann::json::parse(prefs->GetString("PlayerMain", "{}"));
  const auto bag = nlohmann::json::parse(prefs->GetString("PlayerBag", "{}"));
  EXPECT_EQ(player.value("coinJade", -1), 55);
  EXPECT_EQ(bag.value("maxDecompositionEquipment", -1), 3);

  // Each decomposition pays its own pieces, once, and hands a fresh record to the pop-up.
  EXPECT_EQ(tips->TakeSkillEarningsForCredit(), nullptr) << "nothing is left for the fly-in to credit";
  Bag()->AddItem(Item(2001), true);
  Drain();
  Bus()->DispatchEvent(Events::Player_DecomposeItem, Args::DecomposeItemEventArgs({BagCopy(2001)}));
  Drain();
  EXPECT_EQ(InBag(2001), 0);
  EXPECT_EQ(tips->skillEarnings()->jadeNum, 15);
  EXPECT_TRUE(tips->skillEarningsCredited());
  EXPECT_EQ(Player()->coinJade, 70);
  EXPECT_EQ(Count("Lobby_ShowGo GongXiHuodeView"), 2u);
}

// ---- notices ----

// One feature per request, in the table's order, each once; the flag goes to 1 (pending).
TEST_F(CoordinatorTest, NewFeaturesAreAnnouncedOneAtATimeInOrderAndOnce) {
  auto* settings = Framework::DataSource::SettingManager::Instance();
  struct Step {
    int level;
    const char* announced;  // null: nothing
  };
  const Step steps[] = {
      {1, "usebx"}, {1, "usejs"}, {1, nullptr}, {5, "usesf"}, {5, "usejh"}, {8, "useqd"},
      {8, "userw"}, {8, "useqh"}, {8, "usejl"}, {8, "usexl"}, {8, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.announced ? s.announced : "nothing");
    Player()->lvPlayer = s.level;
    log.clear();
    Bus()->DispatchEvent(Events::GetNewFuction);
    Drain();
    EXPECT_EQ(Count("Lobby_ShowGo NewFunction"), s.announced ? 1u : 0u);
    if (s.announced) {
      EXPECT_EQ(settings->GetInt(s.announced, 0), 1);
    }
  }
  // The dungeons have no rule here, so they never open.
  for (const char* flag : {"usefb1", "usefb2", "usefb3", "usefb4"}) EXPECT_EQ(settings->GetInt(flag, 0), 0) << flag;

  // All thirteen flags set: nothing more to announce, whatever is open.
  ASSERT_EQ(GameModule::NewFunctionFlagKeys().size(), 13u);
  for (const std::string& flag : GameModule::NewFunctionFlagKeys()) settings->SetInt(flag, 3);
  log.clear();
  Bus()->DispatchEvent(Events::GetNewFuction);
  Drain();
  EXPECT_EQ(Count("Lobby_ShowGo NewFunction"), 0u);
}

TEST_F(CoordinatorTest, ARewardedVideoIsCountedAndSentAndAFailedOneIsReported) {
  Framework::Manager::GameStatisticsManager::Instance()->Init("k", "test");
  auto* counters = Ds()->umInfoEntity();
  const int before = counters->allTime;
  Bus()->DispatchEvent(Events::OnAdvertisementReward, Framework::Manager::AdvertisementRewardEventArgs("b2e4d9c1a08f73"));
  Bus()->DispatchEvent(Events::OnAdvertisementRewardLoadFail,
                       Framework::Manager::AdvertisementRewardLoadFailEventArgs("b2e4d9c1a08f73", "1", "no fill"));
  Bus()->DispatchEvent(Events::OnAdvertisementRewardPlayFail, Framework::Manager::AdvertisementRewardPlayFailEventArgs("b2e4d9c1a08f73"));
  Drain();
  EXPECT_EQ(counters->allTime, before + 1);
  const auto& lines = engine->Get<engine::UsageStatistics>()->lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("PlacementUMInfoEntity_0") != std::string::npos; }));
  EXPECT_EQ(Count("Lobby_SystemTips 广告加载失败"), 1u);
  EXPECT_EQ(Count("Lobby_SystemTips 广告播放失败"), 1u);
}

// Every view shows the one common placement; each watched video is counted under the purpose its
// view asked for it, whether the service sends the reward before the video's close or after it.
TEST_F(CoordinatorTest, EachRewardedVideoIsCountedUnderItsOwnPurpose) {
  using U = Game::Scripts::Entity::PlacementUMInfoEntity;
  struct Case {
    const char* purpose;
    int32_t U::*counter;
  };
  const Case cases[] = {{"b6e0c4a8d2f359", &U::WinDouble},   // the victory screen's doubled claim
                        {"b9f5d1a7c3e046", &U::LeadReBirth},  // the defeat screen's revive
                        {"b2e4d9c1a08f73", &U::OffLine},      // the offline income's doubled claim
                        {"b1f7c3e9a5d064", &U::SignInDouble}};
  auto* ads = Framework::Manager::AdvertisementManager::Instance();
  ads->SetServiceOptions("outcome=reward,ready=1,play=0.2");
  ads->Init("app", "key");
  auto* local = dynamic_cast<engine::LocalAdvertisingService*>(ads->service());
  ASSERT_NE(local, nullptr);
  auto* counters = Ds()->umInfoEntity();
  for (auto order : {engine::LocalAdSettings::Order::RewardFirst, engine::LocalAdSettings::Order::CloseFirst}) {
    engine::LocalAdSettings settings = local->settings();
    settings.order = order;
    local->SetSettings(settings);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.purpose) + " " + engine::LocalAdSettings::OrderName(order));
      std::vector<int32_t> before;
      for (const Case& each : cases) before.push_back(counters->*each.counter);
      const int32_t watched = counters->allTime;
      Framework::Manager::RewardedVideoRequest request(c.purpose);
      int grants = 0;
      ASSERT_TRUE(request.Show([&] { ++grants; }));
      engine->Step(30);
      EXPECT_EQ(grants, 1);
      EXPECT_EQ(counters->allTime, watched + 1);
      for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(counters->*cases[k].counter, before[k] + (cases[k].counter == c.counter ? 1 : 0)) << cases[k].purpose;
    }
  }
}

TEST_F(CoordinatorTest, TheLongestComboIsKeptInTheSundryCounters) {
  Bus()->DispatchEvent(Events::OnMaxContinuousHurtChanged, Args::MaxContinuousHurtEventArgs(12));
  Drain();
  EXPECT_EQ(Ds()->mainSundry()->maxContinuousHurt, 12);
}

// Disposed, the coordinator hears nothing more: every listener it added is removed again.
TEST_F(CoordinatorTest, DisposedItListensToNothing) {
  const size_t without = Bus()->ListenerCount();
  {
    GameModule second;
    second.Create(nullptr, GameModule::kModuleId);
    second.Activate();
    EXPECT_GT(Bus()->ListenerCount(), without);
    second.Dispose();
    EXPECT_EQ(Bus()->ListenerCount(), without);
  }
  module.Dispose();
  Pick(2001);
  Bus()->DispatchEvent(Events::OnAdvertisementRewardPlayFail, Framework::Manager::AdvertisementRewardPlayFailEventArgs("x"));
  Drain();
  EXPECT_EQ(InBag(2001), 0);
  EXPECT_TRUE(module.GetFightItemList().empty());
  EXPECT_EQ(Count("Lobby_SystemTips 广告播放失败"), 0u);
}

// ---- the goods record of a group ----

// The portal's start request continues the group: the packs of its first level are still listed
// (and so credited) at the result of its last. Any other start begins a new record.
TEST_F(CoordinatorTest, AStartTheLauncherRefusesLeavesTheRunningBattlesRecordAlone) {
  bool takes = true;
  engine->GetOrAdd<GameModule::StartGate>().takes = [&takes](const Args::StartGameEventArgs&) { return takes; };
  Start(901);
  Pick(5001);
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(901)));
  Drain();
  ASSERT_EQ(module.GetWarCsvTower(), Row(901));
  engine->Frame(0.5f);
  const float used = module.GetGameUseTime();
  ASSERT_GT(used, 0.4f);

  struct Case {
    const char* name;
    int level;
    bool taken;
    std::vector<int> picked;  // the record after the start
  };
  const Case cases[] = {
      {"refused while a level is loaded: nothing changes", 902, false, {5001}},
      {"refused again: the portal still counts", 902, false, {5001}},
      {"the portal's level, taken: the group goes on", 902, true, {5001}},
      {"a fresh start, taken: a new record", 901, true, {}},
  };
  Portal(901);  // 901's portal leads to 902
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    takes = c.taken;
    Start(c.level);
    Drain();
    EXPECT_EQ(Picked(), c.picked);
    if (c.taken) {
      EXPECT_EQ(module.GetWarCsvTower(), nullptr);
      EXPECT_NEAR(module.GetGameUseTime(), 0.0f, 1e-4f);
    } else {
      EXPECT_EQ(module.GetWarCsvTower(), Row(901));
      EXPECT_NEAR(module.GetGameUseTime(), used, 1e-4f);
    }
  }
}

TEST_F(CoordinatorTest, TheGoodsRecordLastsThroughTheLevelsOfAGroup) {
  Start(901);
  Pick(5001);
  Pick(2001);
  Drain();
  Portal(901);
  Start(902);
  Drain();
  EXPECT_EQ(module.WaitingGoods().size(), 1u) << "the first level's sword waits for the group's claim";
  EXPECT_EQ(module.GetWarCsvTower(), nullptr);
  EXPECT_NEAR(module.GetGameUseTime(), 0.0f, 1e-4f) << "the time counts the current level";
  Pick(5002);
  Bus()->DispatchEvent(Events::OnLeadSection, Args::TowerRowEventArgs(Row(902)));
  Drain();
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1u);
  EXPECT_EQ(module.GetWarCsvTower(), Row(902));
  EXPECT_EQ(Picked(), (std::vector<int>{5001, 2001, 5002}));

  struct Case {
    const char* name;
    bool portal;
    int level;
    EnterGameMode mode;
  };
  const Case clearing[] = {
      {"a fresh start of the group", false, 901, EnterGameMode::Normal},
      {"a sweep after a portal", true, 902, EnterGameMode::MoppingUpOperation},
      {"another level after a portal", true, 910, EnterGameMode::Normal},
  };
  for (const Case& c : clearing) {
    SCOPED_TRACE(c.name);
    Pick(5001);
    Drain();
    ASSERT_FALSE(module.GetFightItemList().empty());
    if (c.portal) Portal(901);
    Start(c.level, c.mode);
    Drain();
    EXPECT_TRUE(module.GetFightItemList().empty());
  }
  // A portal is used by one start only.
  Portal(901);
  Start(902);
  Pick(5002);
  Start(902);
  Drain();
  EXPECT_TRUE(module.GetFightItemList().empty());
}

}  // namespace
