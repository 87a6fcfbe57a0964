// The battle's result screens on their shipped templates: the victory screen, the defeat screen
// and the pause screen, over the battle coordinator fed by the battle's events (a start request,
// the goods picked up, the level won).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "battle/Views/DefeatScreenDelay.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "engine/audio/Audio.h"
#include "engine/core/RectTransform.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Module/ModuleRegistry.h"
#include "screens/Views/BattleResultView.h"
#include "screens/Views/RewardPopUp.h"
#include "screens/Views/GameFailedView.h"
#include "screens/Views/GameOverView.h"
#include "screens/Views/GamePauseView.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "tests/kit/Screenshot.h"
#include "ScreensWorld.h"

namespace {

using Framework::DataConfig::CsvItem;
using Framework::DataConfig::CsvTower;
using Framework::Manager::AdvertisementManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::DefeatScreenDelay;
using Game::Scripts::Game::UIViews::GameFailedView;
using Game::Scripts::Game::Manager::GameModule;
using Game::Scripts::Game::UIViews::GameOverView;
using Game::Scripts::Game::UIViews::RewardPopUp;
using Game::Scripts::Game::UIViews::VictoryRewards;
namespace R = Game::Scripts::Game::UIViews::BattleResult;
namespace Args = Game::Scripts::Game::EventArgs;
namespace Events = Framework::Events;

// Tower 10001 (main line) rewards 50 cultivation; 30005 (trial) is given 20 jade and a sword. The
// packs 5001 (300 cultivation) and 5002 (40 jade) and the sword 2001 are the goods.
class BattleResultsTest : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override {
    for (const char* f : {"game/ui/GameOverView.prefab", "game/ui/GameFailedView.prefab", "game/ui/GamePauseView.prefab",
                          "main/vfx/fx_17_UI_shengli.prefab", "main/vfx/fx_16_UI_shibai.prefab"})
      CopyShipped(f);
    LoadPlayer();
    AddIcons({"item_1001", "item_1003", "sword"});
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    coordinator.Create(nullptr, GameModule::kModuleId);
    coordinator.Activate();
    Framework::IInterface::ModuleRegistry::Of(*engine).SetLive(GameModule::kModuleId, &coordinator);
    trial = *Framework::DataConfig::DataManager::Instance()->GetTowerById(30005);
    trial.rewardItems = {1001, 20, 2001, 1};
    auto* ads = AdvertisementManager::Instance();
    ads->SetServiceOptions("outcome=reward,ready=1,play=0.2");
    ads->Init("app", "key");
    Battle(kGoods);
  }
  void TearDown() override {
    coordinator.Dispose();
    Framework::IInterface::ModuleRegistry::Of(*engine).ClearLive();
  }

  // A new battle for the coordinator: its start request, then the goods picked up in it.
  void Battle(const std::vector<int>& goods) {
    Bus()->DispatchEvent(Events::OnStartGame,
                         std::make_shared<Args::StartGameEventArgs>(Game::Scripts::Define::EnterGameMode::Normal, 10001));
    Pick(goods);
  }
  void Pick(const std::vector<int>& goods) {
    for (int id : goods) Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, std::make_shared<Args::PickupJackRewardEventArgs>(id));
    Drain();
  }
  // The level won: the coordinator stores its row and opens the victory screen.
  GameOverView* Win(const CsvTower* row) {
    Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(row));
    engine->Step(3);
    return Find<GameOverView>("GameOverView");
  }
  GameOverView* WinMainLine() { return Win(Framework::DataConfig::DataManager::Instance()->GetTowerById(10001)); }

  template <class V>
  V* Open(const char* name) {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Load, name, "game", ""));
    engine->Step(3);
    return Find<V>(name);
  }
  template <class V>
  V* Find(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    V* view = m && m->UI ? m->UI->GetComponent<V>() : nullptr;
    EXPECT_NE(view, nullptr) << name;
    return view;
  }
  void Close(const char* name) {
    Framework::Manager::CloseView({name, "game", UIRootLayer::Load});
    engine->Step(2);
  }
  bool Active(const engine::Component* c) const { return c && c->gameObject()->activeInHierarchy(); }
  float Height(const engine::Ref<engine::GameObject>& go) const { return go->rectTransform()->sizeDelta().y; }
  bool Scrolls(engine::Component* view) const {
    return view->gameObject()->Find("ItemContainer/itemBg/Scroll View")->GetComponent<engine::ScrollRect>()->vertical;
  }
  static std::vector<int> Swords(int n) { return std::vector<int>(static_cast<size_t>(n), 2001); }

  static inline const std::vector<int> kGoods = {5001, 5002, 2001};
  GameModule coordinator;
  CsvTower trial;
};

// Every way off a result screen acts once, however often its button is pressed before the queued
// close lands (and however many video outcomes follow): currencies credited once, the battle left
// or resumed once.
TEST_F(BattleResultsTest, ADoublePressOfEachClaimActsOnce) {
  struct Case {
    const char* name;
    std::function<void()> press;  // presses twice
    int magic, jade;                                 // credited to the player
    int swords;                                      // picked-up swords (2001) put into the bag
    const char* once;                                // the event that must come exactly once
  };
  const Case cases[] = {
      {"victory claim (main line)",
       [this] {
         auto* v = WinMainLine();
         v->m_towerBtn->onClick.Invoke();
         v->m_towerBtn->onClick.Invoke();
       },
       350, 40, 1, "OnExitGame"},
      {"victory claim (trial)",
       [this] {
         auto* v = Win(&trial);
         v->m_getBtn->onClick.Invoke();
         v->m_getDoubleBtn->onClick.Invoke();
         v->m_getBtn->onClick.Invoke();
         engine->Step(60);
       },
       300, 60, 2, "OnExitGame"},  // the trial's own reward holds a sword too
      {"victory doubled claim",
       [this] {
         auto* v = Win(&trial);
         v->m_getDoubleBtn->onClick.Invoke();
         engine->Step(60);
         v->m_getDoubleBtn->onClick.Invoke();
         v->m_getBtn->onClick.Invoke();
         engine->Step(60);
       },
       0, 0, 0, "Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GongXiHuodeView\""},
      {"defeat return",
       [this] {
         auto* v = Open<GameFailedView>("GameFailedView");
         v->m_returnBtn->onClick.Invoke();
         v->m_returnBtn->onClick.Invoke();
         v->m_ReviveBtn->onClick.Invoke();
         engine->Step(60);
       },
       300, 40, 1, "OnExitGame"},
      {"defeat revive",
       [this] {
         auto* v = Open<GameFailedView>("GameFailedView");
         v->m_ReviveBtn->onClick.Invoke();
         v->m_ReviveBtn->onClick.Invoke();
         engine->Step(60);
         v->m_returnBtn->onClick.Invoke();
         engine->Step(3);
       },
       0, 0, 0, "OnLeadRebirth"},
      {"pause leave",
       [this] {
         auto* v = Open<GamePauseView>("GamePauseView");
         v->m_returnBtn->onClick.Invoke();
         v->m_returnBtn->onClick.Invoke();
         v->m_continueBtn->onClick.Invoke();
         engine->Step(3);
         Framework::Manager::TipsManager::ConfirmDelayCall();
       },
       300, 40, 1, "Lobby_ShowGo {\"Layer\":4,\"UIName\":\"CommonHintView\""},
      {"pause continue",
       [this] {
         auto* v = Open<GamePauseView>("GamePauseView");
         v->m_continueBtn->onClick.Invoke();
         v->m_closeBtn->onClick.Invoke();
       },
       0, 0, 0, "OnResumeGame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int magic = Player()->coinMagic, jade = Player()->coinJade;
    // Held in the bag or worn: leaving an early battle wears a better piece the claim brought.
    auto held = [this] {
      const auto* worn = Framework::DataSource::LobbyDS::Instance()->MainEquipment()->WornItem(10);
      return Bag()->GetItemNumByItemID(2001) + (worn && worn->itemId == 2001 ? 1 : 0);
    };
    const int swords = held();
    Battle(kGoods);
    Framework::Manager::TipsManager::Instance()->SetSkillEarnings(nullptr);
    delivered.clear();
    c.press();
    engine->Step(3);
    EXPECT_EQ(Player()->coinMagic - magic, c.magic);
    EXPECT_EQ(Player()->coinJade - jade, c.jade);
    // The picked-up sword lands with the currencies, where they land, and nowhere else.
    EXPECT_EQ(held() - swords, c.swords);
    size_t seen = 0;
    for (const auto& d : delivered) seen += d.rfind(c.once, 0) == 0 && (d.size() == std::string(c.once).size() ||
                                                                        d[std::string(c.once).size()] == ' ' ||
                                                                        std::string(c.once).back() == '"');
    EXPECT_EQ(seen, 1u) << c.once;
    // The doubled claim hands the record and the level's rewards to the reward pop-up, which
    // credits them; every other way out hands nothing over.
    const auto* record = RewardPopUp::Record();
    if (std::string(c.name) == "victory doubled claim") {
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(record->isGameOver);
      EXPECT_EQ(record->magicNum, 300);  // the packs' cultivation; the pop-up doubles the list
      EXPECT_EQ(record->jadeNum, 60);
      EXPECT_FALSE(RewardPopUp::Credited());
      const auto& won = VictoryRewards::Of(*engine);
      EXPECT_EQ(won.rewardItems, trial.rewardItems);
      // The three goods, and the sword once more: the pop-up's close puts two into the bag.
      EXPECT_EQ(won.dropItems.size(), 4u);
      ASSERT_FALSE(RewardPopUp::ListedItems().empty()) << "the sword is owed even if the pop-up never lists it";
      EXPECT_EQ(RewardPopUp::ListedItems().back().itemId, 2001);
    } else {
      EXPECT_EQ(record, nullptr);
    }
  }
}

// The panels grow by rows of five cells and the list scrolls from its limit; the sizes are those
// of the 1080x1920 layout the templates show at two thirds.
TEST_F(BattleResultsTest, PanelsGrowWithTheListAndScrollFromTheLimit) {
  struct Case {
    int cells;
    float bg, list;  // victory panel heights (no level reward: the cells are all picked up)
    bool scrolls;
    float pauseBg, pauseList;
    bool pauseScrolls;
    bool defeatScrolls;
  };
  const Case cases[] = {{0, 1200, 190, false, 954, 230, false, false},   {5, 1200, 190, false, 954, 230, false, false},
                        {6, 1364, 354, false, 1110, 386, false, false},  {10, 1364, 354, false, 1110, 386, false, false},
                        {11, 1528, 518, false, 1266, 542, false, true},  {15, 1528, 518, false, 1266, 542, false, true},
                        {16, 1594, 584, true, 1326, 602, true, true},    {23, 1594, 584, true, 1326, 602, true, true}};
  trial.rewardItems.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    Battle(Swords(c.cells));
    auto* won = Win(&trial);
    EXPECT_EQ(Height(won->m_bgContainer), c.bg);
    EXPECT_EQ(Height(won->m_itemContainer), c.list);
    EXPECT_EQ(Scrolls(won), c.scrolls);
    EXPECT_EQ(won->m_poolTransform->childCount(), static_cast<size_t>(c.cells));
    Close("GameOverView");
    auto* pause = Open<GamePauseView>("GamePauseView");
    EXPECT_EQ(Height(pause->m_bgContainer), c.pauseBg);
    EXPECT_EQ(Height(pause->m_itemContainer), c.pauseList);
    EXPECT_EQ(Scrolls(pause), c.pauseScrolls);
    EXPECT_EQ(pause->m_poolTransform->childCount(), static_cast<size_t>(c.cells)) << "cells are reused, not added";
    Close("GamePauseView");
    auto* lost = Open<GameFailedView>("GameFailedView");
    EXPECT_EQ(Scrolls(lost), c.defeatScrolls);
    Close("GameFailedView");
  }
}

// The victory screen of the main line offers only the claim, other levels the video too; the
// texts show the best combo and the whole seconds used.
TEST_F(BattleResultsTest, VictoryButtonsFollowTheLevelTypeAndTheTextsShowComboAndTime) {
  Sundry()->SetMaxContinuousHurt(17);
  engine->Step(3594);  // 59.9 s of battle
  auto* won = WinMainLine();
  EXPECT_TRUE(Active(won->m_towerBtn.get()));
  EXPECT_FALSE(Active(won->m_getBtn.get()));
  EXPECT_FALSE(Active(won->m_getDoubleBtn.get()));
  EXPECT_EQ(won->m_lianZhangTxt->text(), "最高连斩：17");
  EXPECT_EQ(won->m_useTimeTxt->text(), R::UseTimeText(59.0f));
  EXPECT_EQ(CountOf("OnPauseGame"), 1u);
  Close("GameOverView");
  Battle(kGoods);
  won = Win(&trial);
  EXPECT_FALSE(Active(won->m_towerBtn.get()));
  EXPECT_TRUE(Active(won->m_getBtn.get()));
  EXPECT_TRUE(Active(won->m_getDoubleBtn.get()));
  // 20 jade, a sword from the row; 300 cultivation, 40 jade and a sword picked up: jade and
  // cultivation share a cell each.
  EXPECT_EQ(won->m_poolTransform->childCount(), 4u);
}

// The claim at tutorial step 7 moves the tutorial on instead of announcing new features; the
// claim's exit dispatches the lobby refreshes, closes the screen and leaves the battle in order.
TEST_F(BattleResultsTest, TheClaimAtTutorialStepSevenOpensTheSecondComic) {
  Player()->YinDaoNum = 7;
  auto* won = WinMainLine();
  delivered.clear();
  won->m_towerBtn->onClick.Invoke();
  engine->Step(3);
  EXPECT_EQ(Player()->YinDaoNum, 8);
  EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"PianTou2View\"").size(), 1u);
  EXPECT_EQ(CountOf("GetNewFuction"), 0u);
  std::vector<std::string> order;
  for (const auto& d : delivered)
    for (const char* e : {"UpRedTips_WarView", "MyTargetUp", "BaoXiang_Time", "Lobby_CloseDialog", "OnExitGame",
                          "Main_ShowTopAndBottom"})
      if (d.rfind(std::string(e) + " ", 0) == 0 || d == e) order.push_back(e);
  const std::vector<std::string> expected = {"UpRedTips_WarView", "MyTargetUp", "BaoXiang_Time", "Lobby_CloseDialog",
                                             "OnExitGame", "Main_ShowTopAndBottom", "Lobby_CloseDialog"};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(won->IsShow());
}

// The sound the template gives the victory screen stops on every way out, a looping one included;
// a sound that has ended already is left as it is.
TEST_F(BattleResultsTest, TheVictorysOwnSoundStopsOnEveryWayOut) {
  auto clip = std::make_shared<engine::AudioClipAsset>();
  clip->length = 3.0f;
  struct Case {
    const char* name;
    bool doubled;  // the video's claim, else the plain one
    bool playing;
  };
  const Case cases[] = {
      {"plain claim", false, true},
      {"doubled claim", true, true},
      {"plain claim, the sound ended", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Battle(kGoods);
    auto* won = Win(&trial);
    ASSERT_NE(won, nullptr);
    auto* sound = won->gameObject()->GetComponent<engine::AudioSource>();
    if (!sound) sound = won->gameObject()->AddComponent<engine::AudioSource>();
    sound->SetClip(clip);
    sound->loop = true;
    won->audio = sound;
    if (c.playing) sound->Play();
    delivered.clear();
    (c.doubled ? won->m_getDoubleBtn : won->m_getBtn)->onClick.Invoke();
    engine->Step(60);
    EXPECT_EQ(CountOf("OnExitGame"), 1u);
    EXPECT_FALSE(sound->isPlaying());
    if (auto* popUp = Framework::Manager::UIManager::Instance()->Find("GongXiHuodeView"); popUp && popUp->UI)
      Framework::Manager::CloseView({"GongXiHuodeView", "main", UIRootLayer::Load});
    engine->Step(3);
  }
}

// A video outcome after the plain claim closed the screen reaches no listener of it.
TEST_F(BattleResultsTest, AVideoAfterThePlainClaimGrantsNothing) {
  auto* won = Win(&trial);
  won->m_getDoubleBtn->onClick.Invoke();
  won->m_getBtn->onClick.Invoke();
  engine->Step(60);
  EXPECT_EQ(RewardPopUp::Record(), nullptr);
  EXPECT_EQ(CountOf("OnExitGame"), 1u);
  EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GongXiHuodeView\"").size(), 0u);
}

// The victory's doubled claim and the revive ask for a video through the real advertising service
// and bus: each grants once whether the reward comes before the video's close or after it, and
// when the video fails to load or play; a video closed before its end grants nothing and leaves
// the screen up.
TEST_F(BattleResultsTest, EveryVideoOutcomeGrantsTheDoubledClaimAndTheReviveOnce) {
  struct Case {
    const char* ads;
    bool grants;
  };
  const Case cases[] = {
      {"outcome=reward,ready=1,play=0.2", true},
      {"outcome=reward,ready=1,play=0.2,order=closefirst", true},
      {"outcome=loadfail,load=0.2", true},
      {"outcome=playfail,ready=1", true},
      {"outcome=close,ready=1,play=0.2", false},
  };
  auto* local = dynamic_cast<engine::LocalAdvertisingService*>(AdvertisementManager::Instance()->service());
  ASSERT_NE(local, nullptr);
  auto* quests = Framework::DataSource::LobbyDS::Instance()->mainQuest();
  const std::string popUp = "Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GongXiHuodeView\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    engine::LocalAdSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ApplyOptions(c.ads, error)) << error;
    local->SetSettings(settings);

    Battle(kGoods);
    Framework::Manager::TipsManager::Instance()->SetSkillEarnings(nullptr);
    auto* won = Win(&trial);
    int videos = quests->mWatchPlayTime;
    delivered.clear();
    won->m_getDoubleBtn->onClick.Invoke();
    engine->Step(60);
    EXPECT_EQ(Delivered(popUp).size(), c.grants ? 1u : 0u);
    EXPECT_EQ(RewardPopUp::Record() != nullptr, c.grants);
    EXPECT_EQ(quests->mWatchPlayTime, videos + (c.grants ? 1 : 0));
    EXPECT_EQ(CountOf("OnExitGame"), c.grants ? 1u : 0u);
    EXPECT_EQ(won->IsShow(), !c.grants);
    if (c.grants) {
      EXPECT_FALSE(won->video().pending());
    } else {
      won->m_getBtn->onClick.Invoke();  // left by the plain claim
      engine->Step(3);
    }

    Battle(kGoods);
    auto* lost = Open<GameFailedView>("GameFailedView");
    videos = quests->mWatchPlayTime;
    delivered.clear();
    lost->m_ReviveBtn->onClick.Invoke();
    engine->Step(60);
    EXPECT_EQ(CountOf("OnLeadRebirth"), c.grants ? 1u : 0u);
    EXPECT_EQ(quests->mWatchPlayTime, videos + (c.grants ? 1 : 0));
    EXPECT_EQ(lost->IsShow(), !c.grants);
    if (!c.grants) {
      lost->m_returnBtn->onClick.Invoke();
      engine->Step(3);
    }
  }
}

// The shortcuts show by their feature unlocks, credit nothing and open their page; the enhance
// and refine ones mark the page to open on.
TEST_F(BattleResultsTest, DefeatShortcutsFollowTheUnlocksAndCreditNothing) {
  auto* lost = Open<GameFailedView>("GameFailedView");
  for (auto& b : lost->m_btnList) EXPECT_FALSE(Active(b.get())) << "nothing unlocked at the start";
  EXPECT_TRUE(Active(lost->m_returnBtn.get()));
  EXPECT_TRUE(Active(lost->m_ReviveBtn.get()));
  Close("GameFailedView");

  auto* features = Framework::DataSource::LobbyDS::Instance()->functionOpenEntity();
  features->Function_Role = features->Function_ShenFa = features->Function_Forge = features->Function_Refine = true;
  struct Case {
    int index;
    const char* event;
    bool enhance, refine;
  };
  const Case cases[] = {{0, "Go_Player", false, false}, {1, "Go_ShenFa", false, false},
                        {2, "Go_Player", true, false},  {3, "Go_Player", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto* quests = Framework::DataSource::LobbyDS::Instance()->mainQuest();
    quests->time_qianghua = quests->time_jinglina = false;
    lost = Open<GameFailedView>("GameFailedView");
    for (auto& b : lost->m_btnList) EXPECT_TRUE(Active(b.get()));
    delivered.clear();
    lost->m_btnList[c.index]->onClick.Invoke();
    lost->m_btnList[c.index]->onClick.Invoke();
    engine->Step(3);
    EXPECT_EQ(Player()->coinMagic, 0);
    EXPECT_EQ(Player()->coinJade, 0);
    EXPECT_EQ(CountOf(c.event), 1u);
    EXPECT_EQ(CountOf("ResetTowerLevel"), 1u);
    EXPECT_EQ(CountOf("OnExitGame"), 1u);
    EXPECT_EQ(quests->time_qianghua, c.enhance);
    EXPECT_EQ(quests->time_jinglina, c.refine);
  }
}

// The revive resumes the battle and revives the lead, and its tip comes after the screen closed;
// a second death lists everything picked up since the level started.
TEST_F(BattleResultsTest, ReviveResumesThenTheTipAndASecondDeathListsAllGoods) {
  auto* lost = Open<GameFailedView>("GameFailedView");
  const int videos = Framework::DataSource::LobbyDS::Instance()->mainQuest()->mWatchPlayTime;
  delivered.clear();
  lost->m_ReviveBtn->onClick.Invoke();
  engine->Step(60);
  EXPECT_EQ(Framework::DataSource::LobbyDS::Instance()->mainQuest()->mWatchPlayTime, videos + 1);
  const std::string closed = "Lobby_CloseDialog {\"IsDispose\":false,\"Layer\":4,\"UIName\":\"GameFailedView\"}";
  std::vector<std::string> order;
  for (const auto& d : delivered) {
    if (d == closed) order.push_back("closed");
    for (const std::string e : {"OnResumeGame", "OnLeadRebirth", "Lobby_SystemTips"})
      if (d.rfind(e + " ", 0) == 0 || d == e) order.push_back(e);
  }
  const std::vector<std::string> expected = {"OnResumeGame", "OnLeadRebirth", "closed", "Lobby_SystemTips"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(CountOf("OnExitGame"), 0u);
  EXPECT_FALSE(lost->IsShow());

  Pick({2001});
  lost = Open<GameFailedView>("GameFailedView");
  EXPECT_EQ(lost->m_poolTransform->childCount(), 4u);  // cultivation, jade and two swords
  lost->m_returnBtn->onClick.Invoke();
  engine->Step(3);
  EXPECT_EQ(Player()->coinMagic, 300);
  EXPECT_EQ(Player()->coinJade, 40);
}

// The pause screen's return asks first: cancel resumes the battle and credits nothing; the stage
// progress names the level's place among its stage's rows.
TEST_F(BattleResultsTest, PauseReturnThenCancelResumesAndTheProgressNamesTheLevel) {
  auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  levels->SetCurrentUseData(Framework::DataConfig::DataManager::Instance()->GetTowerById(10003));
  auto* pause = Open<GamePauseView>("GamePauseView");
  EXPECT_EQ(pause->m_towerTxt->text(), "关卡进度：2/2");
  pause->m_returnBtn->onClick.Invoke();
  engine->Step(3);
  EXPECT_FALSE(pause->IsShow());
  EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"CommonHintView\"").size(), 1u);
  delivered.clear();
  Framework::Manager::TipsManager::CancelDelayCall();
  engine->Step(3);
  EXPECT_EQ(CountOf("OnResumeGame"), 1u);
  EXPECT_EQ(CountOf("OnExitGame"), 0u);
  EXPECT_EQ(Player()->coinMagic, 0);
}

// The defeat screen of a level off the main line waits 2.5 s of game time; a cancel in the wait
// (leaving the battle, a victory) keeps it shut, a new death waits afresh.
TEST_F(BattleResultsTest, TheDelayedDefeatScreenOpensAfterItsWaitUnlessCancelled) {
  auto& delay = DefeatScreenDelay::Of(*engine);
  auto opened = [this] { return Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GameFailedView\"").size(); };
  delay.Schedule();
  engine->Step(120);
  EXPECT_EQ(opened(), 0u);
  EXPECT_TRUE(delay.IsPending());
  engine->Step(40);
  EXPECT_EQ(opened(), 1u);
  EXPECT_FALSE(delay.IsPending());

  delivered.clear();
  delay.Schedule();
  engine->Step(60);
  delay.Cancel();
  engine->Step(200);
  EXPECT_EQ(opened(), 0u);
  EXPECT_FALSE(delay.IsPending());
}

// In a real window (a display is needed; CI runs under xvfb-run): the victory screen of a trial on
// the 720x1280 portrait screen lists its rewards in one row of cells inside the list panel, each
// with its name and the currencies with their amounts, clear of the texts and buttons around it.
class BattleResultsWindow : public BattleResultsTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    BattleResultsTest::SetUp();
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  void TearDown() override {
    backend.reset();
    BattleResultsTest::TearDown();
  }
  std::unique_ptr<engine::RenderBackend> backend;
};

TEST_F(BattleResultsWindow, TheVictoryScreenListsItsRewardsLegibly) {
  auto* won = Win(&trial);
  engine->Step(120);  // the slide-in and the title are done
  ASSERT_EQ(won->m_poolTransform->childCount(), 4u);  // jade, cultivation and two swords
  const std::string path = testkit::TempPng("victory_screen");
  ASSERT_TRUE(backend->Draw(engine::UiSystem::Install(*engine).drawList(), path));
  testkit::Screenshot png;
  ASSERT_TRUE(png.Load(path)) << path;
  if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
  // The list's first row: cells of 100x100 on a 109-pixel pitch from x 91, between y 590 and 690.
  const engine::Color cell(0x3A / 255.0f, 0x42 / 255.0f, 0x56 / 255.0f, 1);
  const engine::Color white(1, 1, 1, 1);
  const engine::Color gold(0xF2 / 255.0f, 0xD5 / 255.0f, 0x8C / 255.0f, 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int x0 = 91 + k * 109;
    EXPECT_GT(png.Count(x0, 590, x0 + 100, 690, cell, 12), 100 * 100 / 10) << "the cell is drawn";
    if (k == 0 || k == 3) {
      EXPECT_GT(png.Count(x0, 592, x0 + 100, 618, white, 40), 20) << "its amount is written";
    }
    EXPECT_GT(png.Count(x0, 666, x0 + 100, 690, gold, 40), 20) << "its name is written";
  }
  // The fifth place of the row stays empty: no cell beyond the four rewards.
  EXPECT_LT(png.Count(91 + 4 * 109, 590, 91 + 4 * 109 + 100, 690, cell, 12), 50);
  // The combo and time line above the list and the two buttons below it are drawn apart from it.
  EXPECT_GT(png.Count(60, 880, 660, 920, gold, 40), 50);
  const engine::Color brown(0x8A / 255.0f, 0x5A / 255.0f, 0x2A / 255.0f, 1);
  EXPECT_GT(png.Count(130, 290, 330, 350, brown, 12), 100 * 50);
}

}  // namespace
