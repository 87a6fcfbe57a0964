// The level-up tab on its shipped template: the chapter gates, the top level, a short purse, the
// power and its gain for each school, the breakthrough armed one level before each tenth level,
// its countdown, its free finish and its finish by the view's own rewarded video only, and each
// level-up and finish landing in the store at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/Views/PlayerUpgradeView.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Common/ListenerOwner.h"
#include "character/Views/PlayerView.h"
#include "engine/core/RectTransform.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "engine/ui/Screen.h"
#include "tests/kit/LayoutBoxes.h"
#include "CharacterWorld.h"

namespace {

using Framework::Manager::AdvertisementManager;
using Game::Scripts::Entity::LeadSkillType;
using State = PlayerUpgradeView::State;

// In milliseconds: 3600000 + 120000 + 5000. The clock text reads 01:02:05, and one 1000 ms tick
// makes it 01:02:04.
constexpr int kWait = 3725000;  // every breakthrough: 1 h 2 min 5 s

// Levels 1 to 200 (level n costs 10 n cultivation), a unit row per school and level whose
// power is its attack plus its life (school s: attack 10 l + s, life 100), and one main-line
// level in each of ten chapters (tower 10001 + 100 (c - 1)).
std::string LevelConfig() {
  // Starts from the shared character config and swaps in only the tables the level-up tab depends
  // on, so the rest stays as the other character tests have it.
  nlohmann::json cfg = nlohmann::json::parse(charactertest::CharacterConfig());
  // With 100 for both attack and life, the two count one for one in the power, and the expected
  // powers below are plain sums.
  for (auto& item : cfg["itemList"])
    if (item["itemId"] == 1000) item = {{"itemId", 1000}, {"attackPhys", 100}, {"hpTop", 100}, {"itemName", "权重"}};
  cfg["levelList"] = nlohmann::json::array();
  // Only multiples of ten carry a wait. Level 200 has one too, so the test at 199 shows that the
  // top level itself stops the arming, not an empty time.
  for (int l = 1; l <= 200; ++l)
    cfg["levelList"].push_back({{"lv", std::to_string(l)}, {"needXiuWei", 10 * l}, {"upgradeTime", l % 10 == 0 ? kWait : 0}});
  cfg["wizardList"] = nlohmann::json::array();
  // The id is school * 1000 + level, unique because levels stay below 1000. School 2 at level 7 is
  // row 2007 with attack 72 and life 100, a power of 172.
  for (int s = 1; s <= 4; ++s)
    for (int l = 1; l <= 200; ++l)
      cfg["wizardList"].push_back({{"wizardId", s * 1000 + l}, {"type", s}, {"lv", l}, {"hpTop", 100}, {"attackPhys", 10 * l + s}, {"skillList", nlohmann::json::array()}});
  // Starts at chapter 2, tower 10101; chapter 1 relies on tower 10001 already being in the shared
  // config.
  for (int c = 2; c <= 10; ++c)
    cfg["towerList"].push_back({{"towerId", 10001 + 100 * (c - 1)}, {"towerType", 1}, {"section", c}, {"groupTower", 1}, {"needVitality", 1}});
  return cfg.dump();
}

// SetUp only prepares files and the config text; Open loads the player and builds the tab. A test
// can therefore edit config_ between the two. Tests that run several cases call Restart() and
// SetUp() again before each Open, so no level, purse or armed wait carries over.
class LevelUpTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/PlayerUpgradeView.prefab");
    for (const char* fx : {"fx_tupolg", "fx_tupolg_01", "fx_tupocg", "fx_23_UI_jueseshengji"}) CopyShipped(std::string("main/vfx/") + fx + ".prefab");
    config_ = LevelConfig();
  }
  // The player at `level` of `school`, in chapter `chapter`, holding `magic` cultivation.
  PlayerUpgradeView* Open(int level, int chapter = 1, int magic = 100000, LeadSkillType school = LeadSkillType::JinZhan) {
    // The load comes first and the fields below override what it gave the player. The view is
    // built last, since Init draws from all of them.
    LoadPlayer(10001 + 100 * (chapter - 1), config_.c_str());
    Framework::DataSource::LobbyDS::Instance()->skillData()->MCurrentLeadSkillType = school;
    Player()->lvPlayer = level;
    // Has to match the id scheme of LevelConfig, or the view would look up the power of another
    // level or school.
    Player()->wizardIdForLv = static_cast<int>(school) * 1000 + level;
    Player()->coinMagic = magic;
    auto tmpl = store->Load<engine::TemplateAsset>("assets/main/ui/PlayerUpgradeView");
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A missing view
    // comes back as null, for the calling test to stop on.
    EXPECT_TRUE(tmpl && tmpl->doc);
    auto made = engine::Templates::Instantiate(tmpl->doc, "PlayerUpgradeView", canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    auto* view = made.root ? made.root->GetComponent<PlayerUpgradeView>() : nullptr;
    if (view) view->Init();
    return view;
  }
  // Fires the click listeners directly, with no pointer event or hit test, so whether the button
  // can be tapped on screen must be checked separately.
  void Press(engine::Button* b) { b->onClick.Invoke(); }
  // Drains first so that tips still queued are delivered, then gives the newest one, or "" when
  // none was sent.
  std::string LastTip() {
    Drain();
    auto tips = Delivered("Lobby_SystemTips");
    return tips.empty() ? "" : tips.back();
  }
  // Looks at the object's own flag, not its parents'. A null component counts as hidden, so a
  // negative check also passes when the component is missing.
  bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  Game::Scripts::Entity::MainQuestEntity* Quests() { return Framework::DataSource::LobbyDS::Instance()->mainQuest(); }
  // Reads the saved text, not the live entity, so a change that was made in memory but not written
  // shows up as a failure.
  std::string Stored(const char* key) { return engine->Get<engine::PreferenceStore>()->GetString(key, ""); }
};

TEST_F(LevelUpTest, EachGateWaitsForItsChapterAndTheLevelsBetweenDoNot) {
  struct Case {
    int level, chapter;
    const char* refusal;  // "" = the level-up proceeds
  };
  std::vector<Case> cases;
  // Two cases per gate: one chapter too early, where the tap must be refused with the gate's text,
  // and the gate's own chapter, where it must go through.
  for (const auto& g : PlayerUpgradeView::kGates) {
    cases.push_back({g.level, g.section - 1, g.text});
    cases.push_back({g.level, g.section, ""});
  }
  // Levels 31 and 29 in the first chapter stand for the levels between gates, which no chapter may
  // hold back.
  cases.push_back({31, 1, ""});
  cases.push_back({29, 1, ""});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " in chapter " + std::to_string(c.chapter));
    Restart();
    SetUp();
    auto* view = Open(c.level, c.chapter);
    ASSERT_NE(view, nullptr);
    Press(view->m_upgradeBtn.get());
    if (*c.refusal) {
      EXPECT_NE(LastTip().find(std::string(c.refusal) + ", 继续战斗吧！"), std::string::npos) << LastTip();
      EXPECT_EQ(Player()->lvPlayer, c.level);
      EXPECT_EQ(Player()->coinMagic, 100000);
    } else {
      EXPECT_EQ(Player()->lvPlayer, c.level + 1);
      // The price is that of the level being reached: from 29 to 30 it is 300, leaving 99700.
      EXPECT_EQ(Player()->coinMagic, 100000 - 10 * (c.level + 1));
    }
  }
}

TEST_F(LevelUpTest, TheTopLevelAndAShortPurseChangeNothing) {
  auto* view = Open(200);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->state(), State::Highest);
  EXPECT_FALSE(view->m_upgradeBtn->interactable());
  EXPECT_TRUE(view->m_upgradeBtn->gameObject()->Find("maxlevelTxt")->activeSelf());
  EXPECT_FALSE(view->m_upgradeBtn->gameObject()->Find("shengjiItem")->activeSelf());
  EXPECT_FALSE(Shown(view->m_tupoBtn.get()));
  EXPECT_EQ(view->m_playerPower->text(), std::to_string(10 * 200 + 1 + 100)) << "the power alone";
  // Called directly, past the disabled button, to show that the handler refuses the top level by
  // itself.
  view->OnClickUpgrade();
  EXPECT_NE(LastTip().find(PlayerUpgradeView::kMaxLevelTip), std::string::npos);
  EXPECT_EQ(Player()->lvPlayer, 200);

  Restart();
  SetUp();
  // One short of the price, the closest purse that must still be refused.
  view = Open(4, 1, 49);  // level 5 costs 50
  ASSERT_NE(view, nullptr);
  // Taken after the opening, so anything the opening itself saved is not mistaken for a write by
  // the refused tap.
  const std::string sundry = Stored("PlayerSundry");
  Press(view->m_upgradeBtn.get());
  EXPECT_NE(LastTip().find(PlayerUpgradeView::kShortTip), std::string::npos);
  EXPECT_EQ(Player()->lvPlayer, 4);
  EXPECT_EQ(Player()->coinMagic, 49);
  EXPECT_EQ(Stored("PlayerSundry"), sundry);
  // A level-up that succeeds sends this message, so none may have gone out here. LastTip has
  // already drained the queue.
  EXPECT_EQ(CountOf("UpQhAndJlCanUse"), 0u);
}

TEST_F(LevelUpTest, ThePowerShowsTheNextLevelsGainForEachSchool) {
  const LeadSkillType schools[] = {LeadSkillType::JinZhan, LeadSkillType::FuZhou, LeadSkillType::YaoNu, LeadSkillType::FeiJian};
  for (LeadSkillType school : schools) {
    const int s = static_cast<int>(school);
    SCOPED_TRACE(s);
    Restart();
    SetUp();
    auto* view = Open(7, 1, 100000, school);
    ASSERT_NE(view, nullptr);
    // School 3 at level 7 gives 70 + 3 + 100 = 173. Row 3008 gives 183, hence the +10 beside it,
    // and the price shown is level 8's 80.
    const int power = 10 * 7 + s + 100;
    EXPECT_EQ(view->m_playerPower->text(), std::to_string(power) + "<color=#F72432ff>+10</color>");
    EXPECT_EQ(view->m_upgradeNeed->text(), "80");
    Press(view->m_upgradeBtn.get());
    EXPECT_EQ(Player()->wizardIdForLv, s * 1000 + 8);
    // The press must redraw the tab without another Init: the old gain is now part of the power,
    // and the new gain looks ahead to level 9.
    EXPECT_EQ(view->m_playerPower->text(), std::to_string(power + 10) + "<color=#F72432ff>+10</color>");
  }
}

TEST_F(LevelUpTest, AMissingUnitRowShowsWhatExistsAndLogsTheGap) {
  nlohmann::json cfg = nlohmann::json::parse(config_);
  auto& units = cfg["wizardList"];
  // Drops row 1008, the one after the level 7 opened below. erase returns the following element,
  // so the iterator steps on only when nothing was removed.
  for (auto it = units.begin(); it != units.end();)
    it = (*it)["wizardId"] == 1008 ? units.erase(it) : it + 1;
  config_ = cfg.dump();
  auto* view = Open(7);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_playerPower->text(), std::to_string(10 * 7 + 1 + 100)) << "no gain without the next row";
  EXPECT_EQ(view->state(), State::Normal);
}

TEST_F(LevelUpTest, TheWaitIsArmedInFullAtEveryDrawingOfANinthLevelAndRunsDownOnlyAtTheTenth) {
  auto* view = Open(8);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Sundry()->nNeedTupo);
  Press(view->m_upgradeBtn.get());
  EXPECT_EQ(Player()->lvPlayer, 9);
  EXPECT_TRUE(Sundry()->nNeedTupo);
  EXPECT_EQ(Sundry()->timePlayerUpgradeTime, kWait);
  // Both landed in the store with the level.
  EXPECT_NE(Stored("PlayerMain").find("\"lvPlayer\":9"), std::string::npos);
  EXPECT_NE(Stored("PlayerSundry").find("\"nNeedTupo\":true"), std::string::npos);
  // The one-second tick, called by hand so the test does not depend on real time.
  Sundry()->OnTimerCut1000();
  EXPECT_EQ(Sundry()->timePlayerUpgradeTime, kWait) << "no run-down at a ninth level";
  // A partly spent wait, which the redraw must replace with the full one.
  Sundry()->timePlayerUpgradeTime = 5;
  view->Init();
  EXPECT_EQ(Sundry()->timePlayerUpgradeTime, kWait) << "each drawing restarts it";
  EXPECT_EQ(view->state(), State::Normal);

  // The armed wait does not block the step from 9 to 10; it takes effect on arrival, when the
  // breakthrough button replaces the level-up button.
  Press(view->m_upgradeBtn.get());
  EXPECT_EQ(Player()->lvPlayer, 10);
  EXPECT_EQ(view->state(), State::Breakthrough);
  EXPECT_TRUE(Shown(view->m_tupoBtn.get()));
  EXPECT_FALSE(Shown(view->m_upgradeBtn.get()));
  EXPECT_EQ(view->m_upgradeTime->text(), "01:02:05");
  EXPECT_NE(view->breakthroughEffect(), nullptr);
  Sundry()->OnTimerCut1000();
  // The tick changes only the stored time; the view needs a frame to write it into the label.
  engine->Step(1);
  EXPECT_EQ(view->m_upgradeTime->text(), "01:02:04") << "counted down each frame";
  // Run down to 0: a tap finishes at once, with no video.
  Sundry()->timePlayerUpgradeTime = 0;
  view->OnClickTupo();
  EXPECT_FALSE(view->video().pending());
  EXPECT_FALSE(Sundry()->nNeedTupo);
  EXPECT_EQ(view->state(), State::Normal);
  EXPECT_TRUE(Shown(view->m_upgradeBtn.get()));
  EXPECT_NE(Stored("PlayerSundry").find("\"nNeedTupo\":false"), std::string::npos);
  ASSERT_NE(view->successEffect(), nullptr);
  EXPECT_TRUE(view->successEffect()->activeSelf());
  Press(view->m_upgradeBtn.get());
  EXPECT_EQ(Player()->lvPlayer, 11);
}

// Starts at 198 so that the press arriving at 199 is the one that would arm a wait, as 8 to 9
// does.
TEST_F(LevelUpTest, NothingIsArmedAt199AndTheTopLevelShowsNoBreakthrough) {
  auto* view = Open(198);
  ASSERT_NE(view, nullptr);
  Press(view->m_upgradeBtn.get());
  EXPECT_EQ(Player()->lvPlayer, 199);
  EXPECT_FALSE(Sundry()->nNeedTupo);
  Press(view->m_upgradeBtn.get());
  EXPECT_EQ(Player()->lvPlayer, 200);
  EXPECT_EQ(view->state(), State::Highest);
  EXPECT_FALSE(Shown(view->m_tupoBtn.get()));
}

TEST_F(LevelUpTest, AVideoFinishesTheBreakthroughOnItsOwnOutcomeWhateverItIs) {
  struct Case {
    const char* what;
    const char* ads;
  };
  // Failures finish the breakthrough as well as rewards do, and the second row covers a reward
  // that arrives after the close.
  const Case cases[] = {{"watched", "outcome=reward,ready=1,play=0.2"},
                        {"watched, reward after the close", "outcome=reward,ready=1,play=0.2,order=closefirst"},
                        {"the load failed", "outcome=loadfail,load=0.2"},
                        {"the play failed", "outcome=playfail,ready=1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetUp();
    auto* view = Open(10);
    ASSERT_NE(view, nullptr);
    AdvertisementManager::Instance()->SetServiceOptions(c.ads);
    AdvertisementManager::Instance()->Init("app", "key");
    // Opening at level 10 arms nothing, since that happens on reaching a ninth level. The flag and
    // the wait are set by hand and Init runs again to draw them.
    Sundry()->nNeedTupo = true;
    Sundry()->timePlayerUpgradeTime = kWait;
    view->Init();
    ASSERT_EQ(view->state(), State::Breakthrough);
    view->OnClickTupo();
    EXPECT_EQ(view->video().PlacementId(), PlayerUpgradeView::kPlacementTag);
    // Enough frames to outlast the 0.2 s load or play; the drain then delivers what the outcome
    // queued.
    engine->Step(120);
    Drain();
    EXPECT_FALSE(Sundry()->nNeedTupo);
    EXPECT_EQ(view->state(), State::Normal);
    // Counted once for each case, failed videos included.
    EXPECT_EQ(Quests()->mWatchPlayTime, 1);
    EXPECT_FALSE(view->video().pending());
  }
}

TEST_F(LevelUpTest, AnotherViewsVideoOrASilentOneFinishesNothing) {
  auto* view = Open(10);
  ASSERT_NE(view, nullptr);
  // The video gives no answer and its timeout lies far beyond the frames stepped here, so this
  // view's request stays open throughout.
  AdvertisementManager::Instance()->SetServiceOptions("outcome=silent,timeout=600");
  AdvertisementManager::Instance()->Init("app", "key");
  Sundry()->nNeedTupo = true;
  Sundry()->timePlayerUpgradeTime = kWait;
  view->Init();
  view->OnClickTupo();
  engine->Step(60);
  EXPECT_TRUE(Sundry()->nNeedTupo) << "no answer yet";
  // Another view's video answers: this view's tag is still set, and finishes nothing.
  AdvertisementManager::Instance()->SetServiceOptions("outcome=reward,ready=1,play=0.2");
  Framework::Common::ListenerOwner other;
  AdvertisementManager::Instance()->Show(AdvertisementManager::Instance()->CommonPlacementId(), &other);
  engine->Step(120);
  Drain();
  EXPECT_TRUE(Sundry()->nNeedTupo);
  EXPECT_EQ(view->state(), State::Breakthrough);
  // The other view's reward must not raise the watch count either.
  EXPECT_EQ(Quests()->mWatchPlayTime, 0);
}

TEST_F(LevelUpTest, ALevelUpTellsTheLobbyInOrderAndPlaysItsSound) {
  auto* view = Open(1);
  ASSERT_NE(view, nullptr);
  // Forgets the messages sent by the opening, leaving only those of the press.
  delivered.clear();
  Press(view->m_upgradeBtn.get());
  Drain();
  std::vector<std::string> order;
  // Keeps the message name, the part before the first space; an entry without a space is kept
  // whole.
  for (const auto& d : delivered) order.push_back(d.substr(0, d.find(' ')));
  const std::vector<std::string> expected{"SyncMainPlayer", "RefreshMainPlayerForFight", "BaoXiang_Upduihuan",
                                          "UpJhAndBxCanUse", "UpQhAndJlCanUse", "GetNewFuction"};
  // In this order (the currency bars' own "SyncMainPlayer" may come around them).
  size_t at = 0;
  // Matches a subsequence: the index moves on only at the next expected name and skips anything
  // else, so it reaches 6 only if all six came in this order.
  for (const auto& e : order)
    if (at < expected.size() && e == expected[at]) ++at;
  EXPECT_EQ(at, expected.size());
  EXPECT_EQ(CountOf("RefreshMainPlayerForFight"), 1u);
  EXPECT_EQ(CountOf("GetNewFuction"), 1u);
  EXPECT_NE(view->upgradeEffect(), nullptr);
  EXPECT_TRUE(view->upgradeEffect()->activeSelf());
  engine->Step(60);
  EXPECT_FALSE(view->upgradeEffect()->activeSelf()) << "the flash stops after 0.8 s";
  EXPECT_NE(view->m_playerEquipment->upgradeEffect(), nullptr) << "the paper doll's burst";
}

}  // namespace

namespace {

TEST_F(LevelUpTest, TheLevelStepsOfTheTutorialPointAtTheButtonAndEndAtTheirLevel) {
  struct Case {
    const char* what;
    int step, level;
    bool pointer;    // shown at the opening
    int afterOpen;   // the step once the tab is open
    int afterPress;  // the step after one level-up
    const char* text;
    int presses;
  };
  // Step 14 ends at level 5 and step 24 at level 10, whether the level is found at the opening or
  // reached by the press. From level 3 one press gives only 4, so step 14 stays.
  const Case cases[] = {
      {"level 5 reached already", 14, 5, false, 15, 15, "", 0},
      {"level 4: pointer, the press ends it", 14, 4, true, 14, 15, "修为管够，快提升等级。", 4},
      {"level 3: the press is not enough", 14, 3, true, 14, 14, "修为管够，快提升等级。", 4},
      {"level 10 reached already", 24, 12, false, 25, 25, "", 0},
      {"level 9: pointer, the press ends it", 24, 9, true, 24, 25, "", 5},
      {"another step", 20, 4, false, 20, 20, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetUp();
    charactertest::PointerRecord pointer;
    // Installed before the tab opens, because the pointer is requested during the opening.
    pointer.Install(*engine);
    LoadPlayer(10001, config_.c_str());
    // Open loads the player a second time; the cases rely on the step surviving that load.
    Player()->YinDaoNum = c.step;
    auto* view = Open(c.level);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Player()->YinDaoNum, c.afterOpen);
    ASSERT_EQ(pointer.shown.size(), c.pointer ? 1u : 0u);
    if (c.pointer) {
      EXPECT_EQ(pointer.shown[0].text, c.text);
      EXPECT_EQ(pointer.shown[0].button, view->m_upgradeBtn.get());
      EXPECT_EQ(pointer.shown[0].presses, c.presses);
      EXPECT_FLOAT_EQ(pointer.shown[0].delay, 0.8f);
    }
    const int closedBefore = pointer.closed;
    Press(view->m_upgradeBtn.get());
    EXPECT_EQ(Player()->YinDaoNum, c.afterPress);
    // The pointer closes once when the press ends the step, as from 14 to 15, and not at all when
    // the step stays.
    EXPECT_EQ(pointer.closed - closedBefore, c.afterPress != c.afterOpen ? 1 : 0);
    // Compared with the starting step, so a step ended by the opening must be in the store too.
    if (c.afterPress != c.step) {
      EXPECT_NE(Stored("PlayerMain").find("\"YinDaoNum\":" + std::to_string(c.afterPress)), std::string::npos);
    }
  }
}

TEST_F(LevelUpTest, ATallScreenGivesThePriceRowMoreRoomAndLargerTypeWithNoTextOverAnother) {
  struct Case {
    int height;
    bool tall;
  } cases[] = {{1280, false}, {1560, true}, {1920, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Restart();
    SetUp();
    // Set before the character screen is loaded, so its layout is made for this height. The width
    // stays 720 and only the proportions change.
    engine::Screen::SetSize(*engine, 720, c.height);
    CopyShipped("main/ui/Main_PlayerView.prefab");
    Open(12)->gameObject()->SetActive(false);  // the player; the tab is the character screen's own
    // Puts the views of every layer under the test's canvas.
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
    Framework::Manager::TipsManager::Instance()->uiDefaultIndex = 0;
    Framework::Manager::ShowView(PlayerView::Key);
    Drain();
    engine->Step(70);  // loaded and faded in
    const auto* m = Framework::Manager::UIManager::Instance()->Find("Main_PlayerView");
    ASSERT_TRUE(m && m->UI);
    auto* view = dynamic_cast<PlayerUpgradeView*>(m->UI->GetComponent<PlayerView>()->TabView(0));
    ASSERT_NE(view, nullptr);
    auto* row = view->gameObject()->Find("Conter/PropertyInfo/DevaultProperty")->rectTransform();
    ASSERT_NE(view->m_propertyItem.get(), nullptr);
    const float s = PlayerUpgradeView::kLayoutScale;
    // The tall row is 380 units times the layout scale; the 1280 screen keeps a height of 80 and
    // the smaller type.
    EXPECT_NEAR(row->rect().height, c.tall ? 380 * s : 80, 0.5f);
    EXPECT_EQ(row->anchoredPosition().y, -150.0f) << "the template's place, clear of the power row";
    EXPECT_EQ(view->m_propertyItem->m_propertyTxt->fontSize(), c.tall ? 42 : 30);
    EXPECT_EQ(view->m_propertyItem->m_propertyValueTxt->fontSize(), c.tall ? 49 : 32);
    // Checked at each height, since the larger type is what could push one text over another.
    layoutkit::ExpectTextsApart(view->gameObject(), false);
  }
}

}  // namespace
