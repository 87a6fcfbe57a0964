// The skill page and its school switch over the shipped configuration and templates, on an
// in-memory save: the rows' texts, fills and states, upgrades and breakthroughs by the rows'
// buttons, and the switch between schools.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "character/Views/SkillDialogeView.h"
#include "character/Views/SkillItemView.h"
#include "character/Views/SkillView.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Tutorial/TutorialPointer.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::AdvertisementManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Entity::LeadSkillType;

std::string ShippedConfig() {
  std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SkillPageTest : public fwtest::AssetWorldTest {
 protected:
  SkillPageTest() : AssetWorldTest(&Framework::InstallGame) { Setup(); }
  // A new player of level 30 with 100,000 cultivation whose school is `school`.
  void Setup(int school = 1) {
    if (LobbyDS::Existing()) FreshWorld();
    events.clear();
    for (const char* t : {"ui/Main_SkillView", "ui/AdvertLodView", "vfx/fx_skillsf", "vfx/fx_skilljingdu", "vfx/fx_anniu",
                          "vfx/fx_skill_jinzhan", "vfx/fx_skill_fuzhou", "vfx/fx_skill_yaonu", "vfx/fx_skill_feijian"})
      CopyShipped(std::string("main/") + t + ".prefab");
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    layer = engine::GameObject::Create("Content", nullptr, true);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) { events.emplace_back(e.EventName()); });
    static const std::string config = ShippedConfig();
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(config));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    AdvertisementManager::Instance()->SetServiceOptions("outcome=reward,ready=1,play=0.2");
    AdvertisementManager::Instance()->Init("app", "key");
    Player()->lvPlayer = 30;
    Player()->coinMagic = 100000;
    Skills()->SetCurrentLeadSkillType(static_cast<LeadSkillType>(school));
  }
  SkillView* Page() {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Content, "Main_SkillView", "main", ""));
    engine->Step(3);
    const auto* m = UIManager::Instance()->Find("Main_SkillView");
    return m && m->UI ? m->UI->GetComponent<SkillView>() : nullptr;
  }
  // The page's shown rows, in slot order.
  std::vector<SkillItemView*> Rows(SkillView* page) {
    std::vector<SkillItemView*> rows;
    auto* parent = page->m_poolTransform.get();
    for (size_t i = 0; parent && i < parent->childCount(); ++i)
      if (auto* row = parent->GetChild(i)->GetComponent<SkillItemView>(); row && parent->GetChild(i)->activeSelf())
        rows.push_back(row);
    return rows;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  Game::Scripts::Entity::SkillInfo& Slot(int school, int slot) {
    return Skills()->GetInfoByLeadSkillType(static_cast<LeadSkillType>(school))->mActiveSkillLists[slot];
  }
  // The slot raised by its row's button until it stands on `level`.
  void RaiseTo(SkillItemView* row, int level) {
    for (int guard = 0; guard < 40 && Slot(static_cast<int>(Skills()->MCurrentLeadSkillType), row->slot()).mCsvSkill()->lv < level; ++guard)
      row->OnClickBtn();
  }
  long Count(const char* name) const { return std::count(events.begin(), events.end(), name); }

  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> events;
};

// One interval's output as a row reads it: the qi track's seconds come off the interval, at most
// down to the idle timer's one second, and double income doubles the amount.
TEST(SkillRowTexts, OutputPerIntervalReadsInMinutesAndSeconds) {
  struct Case {
    int amount;
    bool doubled;
    int64_t intervalMs, trackSeconds;
    const char* text;
  };
  const Case cases[] = {{10, false, 120000, 0, "10/2分钟"},      {10, false, 120000, 30, "10/1分钟30秒"},
                        {10, false, 61000, 0, "10/1分钟"},       {10, true, 120000, 0, "20/2分钟"},
                        {10, false, 62000, 0, "10/1分钟2秒"},    {10, false, 120000, 500, "10/0分钟"},
                        {10, false, 120000, 119, "10/0分钟"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SkillItemView::OutputText(c.amount, c.doubled, c.intervalMs, c.trackSeconds), c.text);
  }
  const std::pair<int, float> fills[] = {{1, 0.1f}, {10, 1.0f}, {11, 0.1f}, {20, 1.0f}, {25, 0.5f}};
  for (const auto& [level, fill] : fills) EXPECT_FLOAT_EQ(SkillItemView::FillOf(level), fill) << level;
}

// The page lists the four skills of the current school as named rows popping in one after the
// other, labels the school and shows the double time only while more than a second is left.
TEST_F(SkillPageTest, ThePageListsTheCurrentSchoolsFourSkills) {
  Skills()->mDoubleEarningsTime = 1000;
  auto* page = Page();
  ASSERT_NE(page, nullptr);
  const auto rows = Rows(page);
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const auto& info = Slot(1, i);
    EXPECT_EQ(rows[i]->gameObject()->name(),
              "Item_" + std::to_string(info.mSkillID) + "_skillID_" + std::to_string(info.mCsvSkill()->skillId));
    EXPECT_EQ(rows[i]->m_skillNameTxt->text(), info.mCsvSkill()->nameSkill);
    EXPECT_EQ(rows[i]->m_skillLevelTxt->text(), "Lv1");
    EXPECT_FLOAT_EQ(rows[i]->m_siderImg->fillAmount(), 0.1f);
  }
  EXPECT_EQ(page->m_currentLeadTxt->text(), "当前近战");
  EXPECT_FALSE(page->m_timeTxt->gameObject()->activeSelf());
  EXPECT_FALSE(page->mSkillDialoge->gameObject()->activeSelf()) << "the page opens with the switch closed";
  // The rows are still growing in: the later a row, the later it starts.
  engine->Step(15);  // 0.25 s: the first row (0.2 s) has begun, the fourth (0.35 s) not yet
  const auto scale = [&](int i) { return rows[i]->gameObject()->Find("itemRoot")->transform()->localScale().x; };
  EXPECT_GT(scale(0), 0.0f);
  EXPECT_EQ(scale(3), 0.0f);
  Skills()->mDoubleEarningsTime = 1001;
  engine->Step(60);
  EXPECT_TRUE(page->m_timeTxt->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(scale(3), 1.0f);
  // The first showing's effect is made once per run.
  ASSERT_NE(page->firstShowingEffect(), nullptr);
  page->InitInfo();
  EXPECT_EQ(page->bg->childCount(), 1u);
  EXPECT_EQ(Rows(page).size(), 4u) << "the rows went back to the pool and came out again";
}

// An upgrade of slot 0 in any school raises slot 0 of all four, takes the price, counts it, and
// the row then quotes the next row's price.
TEST_F(SkillPageTest, AnUpgradeRaisesTheSlotInEverySchoolAndCountsIt) {
  for (int school = 1; school <= 4; ++school) {
    SCOPED_TRACE(school);
    Setup(school);
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    auto* row = Rows(page).at(0);
    const int price = Slot(school, 0).mNextCsvSkill()->needNum;
    const int upgradesBefore = Skills()->maxUpgradeTime;
    row->OnClickBtn();
    EXPECT_EQ(Player()->coinMagic, 100000 - price);
    EXPECT_EQ(Skills()->skill_1, 2);
    EXPECT_EQ(Skills()->maxSkillLv, 5);
    EXPECT_EQ(Skills()->maxUpgradeTime, upgradesBefore + 1);
    EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mPalyerUpgradeTime, 1);
    for (int other = 1; other <= 4; ++other) EXPECT_EQ(Slot(other, 0).mCsvSkill()->lv, 2) << "school " << other;
    EXPECT_EQ(Slot(school, 1).mCsvSkill()->lv, 1);
    EXPECT_EQ(row->m_skillLevelTxt->text(), "Lv2");
    EXPECT_EQ(row->m_needItemTxt->text(),
              Framework::Utilities::Utilities::FormatMoneyCount(Slot(school, 0).mNextCsvSkill()->needNum));
    EXPECT_EQ(Count("Skill_UpAllSkill"), 0) << "dispatched, delivered next frame";
    engine->Step(1);
    EXPECT_EQ(Count("Skill_UpAllSkill"), 1);
    EXPECT_EQ(Count("RefreshMainPlayerForFight"), 1);
  }
}

// Short of cultivation or at the player's level, a tap only says why; nothing is paid or raised.
TEST_F(SkillPageTest, AnUpgradeShortOfCultivationOrAtThePlayersLevelIsRefused) {
  struct Case {
    const char* why;
    int magic, playerLevel;
  };
  const Case cases[] = {{"short", 100, 30}, {"at the player's level", 100000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Setup();
    Player()->coinMagic = c.magic;
    Player()->lvPlayer = c.playerLevel;
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    auto* row = Rows(page).at(0);
    EXPECT_TRUE(row->m_buttonImg->grey) << "grey before the tap";
    events.clear();
    row->OnClickBtn();
    engine->Step(1);
    EXPECT_EQ(Player()->coinMagic, c.magic);
    EXPECT_EQ(Slot(1, 0).mCsvSkill()->lv, 1);
    EXPECT_EQ(Skills()->skill_1, 1);
    EXPECT_EQ(Count("Lobby_SystemTips"), 1);
    EXPECT_TRUE(row->m_buttonImg->grey);
  }
}

// Raised from 8 to 9 the slot arms its breakthrough; at 10 the row counts its wait down, a video
// skips it, and at 0 a tap finishes it for free.
TEST_F(SkillPageTest, ABreakthroughArmedBeforeTheTenthLevelIsSkippedByVideoOrFreeAtZero) {
  struct Case {
    const char* how;
    bool wait;  // the wait still runs at the tap
  };
  const Case cases[] = {{"by video", true}, {"free at 0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Setup();
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    auto* row = Rows(page).at(0);
    RaiseTo(row, 8);
    EXPECT_FALSE(Slot(1, 0).nNeedTupo);
    row->OnClickBtn();
    ASSERT_EQ(Slot(1, 0).mCsvSkill()->lv, 9);
    EXPECT_TRUE(Slot(1, 0).nNeedTupo) << "armed one level before the tenth";
    EXPECT_EQ(Slot(1, 0).skillUpgradeTime, 600000u);
    EXPECT_TRUE(row->m_defaultObj->activeSelf()) << "the ninth level still upgrades";
    row->OnClickBtn();
    ASSERT_EQ(Slot(1, 0).mCsvSkill()->lv, 10);
    EXPECT_FALSE(row->m_defaultObj->activeSelf());
    EXPECT_TRUE(row->m_playObj->activeSelf());
    EXPECT_EQ(row->m_playTimeTxt->text(), "00:10:00");
    const int magic = Player()->coinMagic;
    if (!c.wait) {
      for (int school = 1; school <= 4; ++school) Slot(school, 0).skillUpgradeTime = 0;
      engine->Step(1);
      EXPECT_EQ(row->m_playTimeTxt->text(), "00:00:00");
    }
    row->OnClickBtn();
    EXPECT_EQ(row->video().pending(), c.wait);
    engine->Step(60);
    EXPECT_FALSE(Slot(1, 0).nNeedTupo);
    EXPECT_FALSE(Slot(3, 0).nNeedTupo) << "in every school";
    EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mWatchPlayTime, c.wait ? 1 : 0);
    EXPECT_EQ(Player()->coinMagic, magic);
    EXPECT_TRUE(row->m_defaultObj->activeSelf());
    EXPECT_EQ(SkillItemView::PlayReturnIndex, 0);
  }
}

// A breakthrough video finishes the slot it was asked for, even when the pooled row shows another
// slot by the time it ends; another view's video finishes nothing.
TEST_F(SkillPageTest, ABreakthroughVideoActsOnTheSlotItWasAskedFor) {
  auto* page = Page();
  ASSERT_NE(page, nullptr);
  // Both slots stand on a level whose row needs a breakthrough.
  auto rows = Rows(page);
  RaiseTo(rows[0], 10);
  RaiseTo(rows[1], 10);
  ASSERT_EQ(Slot(1, 0).mCsvSkill()->lv, 10);
  ASSERT_EQ(Slot(1, 1).mCsvSkill()->lv, 10);
  ASSERT_TRUE(Slot(1, 0).nNeedTupo && Slot(1, 1).nNeedTupo);

  rows[1]->OnClickBtn();  // the video for slot 1
  ASSERT_TRUE(rows[1]->video().pending());
  page->InitInfo();  // the page rebuilt meanwhile: the pool hands the rows out again
  engine->Step(60);
  EXPECT_FALSE(Slot(1, 1).nNeedTupo);
  EXPECT_TRUE(Slot(1, 0).nNeedTupo);

  rows = Rows(page);
  rows[0]->OnClickBtn();
  Framework::Common::ListenerOwner other;
  AdvertisementManager::Instance()->Show(AdvertisementManager::Instance()->CommonPlacementId(), &other);
  engine->Step(60);
  EXPECT_TRUE(Slot(1, 0).nNeedTupo) << "another view's video";
  EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mWatchPlayTime, 1);
}

// The switch to the talisman school: its page highlights label 3, the button offers the switch,
// and a tap makes it current, rebuilds the lead's unit row, and returns with the tip.
TEST_F(SkillPageTest, TheSwitchToTheTalismanSchoolMakesItCurrent) {
  auto* page = Page();
  ASSERT_NE(page, nullptr);
  page->OnClickChangeLead();
  auto* panel = page->mSkillDialoge.get();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->m_btnTxt->text(), "使用中");
  EXPECT_EQ(panel->highlighted(), 0);
  panel->EndDragItem(1);
  EXPECT_EQ(panel->clickID(), 2);
  EXPECT_EQ(panel->highlighted(), 3);
  EXPECT_EQ(panel->m_btnTxt->text(), "切换");
  EXPECT_EQ(panel->m_skillName->text(), Slot(2, 0).mCsvSkill()->nameSkill);
  EXPECT_EQ(panel->m_toggleImgLists[2]->sprite(), Slot(2, 2).mSkillIconName);
  panel->m_toggleLists[2]->SetIsOn(true);
  EXPECT_EQ(panel->m_skillName->text(), Slot(2, 2).mCsvSkill()->nameSkill);
  EXPECT_EQ(panel->m_skillInfo->text(), Slot(2, 2).mCsvSkill()->escSkill);
  panel->OnValueChanged({0.5f, 0.0f});
  const float at[] = {-490, -164, 162, 488};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(panel->m_rtfList[i]->transform()->localPosition().x, at[i]) << i;
    EXPECT_FLOAT_EQ(panel->m_rtfList[i]->transform()->localPosition().y, -100.0f);
  }
  events.clear();
  panel->OnClickChange();
  EXPECT_EQ(Skills()->MCurrentLeadSkillType, LeadSkillType::FuZhou);
  EXPECT_EQ(Player()->wizardIdForLv, 30 + 2000);
  EXPECT_EQ(panel->m_btnTxt->text(), "使用中");
  engine->Step(3);
  const auto refresh = std::find(events.begin(), events.end(), "RefreshMainPlayerForFight");
  const auto back = std::find(events.begin(), events.end(), "Skill_Return");
  const auto tip = std::find(events.begin(), events.end(), "Lobby_SystemTips");
  ASSERT_NE(refresh, events.end());
  EXPECT_LT(refresh, back);
  EXPECT_LT(back, tip);
  // Shown again, the page lists the talisman school's skills with its label.
  page->InitInfo();
  EXPECT_EQ(page->m_currentLeadTxt->text(), "当前符咒");
  EXPECT_EQ(Rows(page).at(0)->m_skillNameTxt->text(), Slot(2, 0).mCsvSkill()->nameSkill);
  // A tap on the current school's page changes nothing.
  events.clear();
  panel->OnClickChange();
  engine->Step(3);
  EXPECT_EQ(Count("Skill_Return"), 0);
}

// A school chosen before a level (3 or 4) has no page of its own: the panel shows its skills as
// current with its label highlighted, and the scroll stays within its two pages.
TEST_F(SkillPageTest, ACurrentSchoolWithoutAPageShowsItsSkillsInUse) {
  for (int school : {3, 4}) {
    SCOPED_TRACE(school);
    Setup(school);
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    page->OnClickChangeLead();
    auto* panel = page->mSkillDialoge.get();
    EXPECT_EQ(panel->m_btnTxt->text(), "使用中");
    EXPECT_EQ(panel->highlighted(), school - 1);
    EXPECT_EQ(panel->m_skillName->text(), Slot(school, 0).mCsvSkill()->nameSkill);
    EXPECT_LE(panel->m_scrollRect->currentPage, 1);
    EXPECT_EQ(page->m_currentLeadTxt->text(), school == 3 ? "当前妖奴" : "当前飞剑");
    panel->OnClickChange();
    EXPECT_EQ(Skills()->MCurrentLeadSkillType, static_cast<LeadSkillType>(school));
  }
}

// Tutorial step 18 on the page's first build: slot 0 above level 4 moves on to 19 at once;
// below, the pointer shows on slot 0's button, and the upgrade to level 5 moves on.
TEST_F(SkillPageTest, TutorialStep18PointsAtTheFirstSkillUntilItReachesLevelFive) {
  struct Case {
    int skill1;
    bool pointer;
  };
  const Case cases[] = {{5, false}, {4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill1);
    Setup();
    Player()->YinDaoNum = 18;
    Skills()->skill_1 = c.skill1;
    std::vector<Game::Scripts::Game::UIViews::PointerHint> hints;
    int closes = 0;
    auto& pointer = Game::Scripts::Game::UIViews::TutorialPointer::Of(*engine);
    pointer.show = [&hints](const Game::Scripts::Game::UIViews::PointerHint& h) { hints.push_back(h); };
    pointer.close = [&closes] { ++closes; };
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    engine->Step(2);
    auto* row = Rows(page).at(0);
    if (!c.pointer) {
      EXPECT_EQ(Player()->YinDaoNum, 19);
      EXPECT_TRUE(hints.empty());
      EXPECT_EQ(closes, 1);
      EXPECT_EQ(Count("YinDao"), 1);
      continue;
    }
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].button, row->m_clickBtn.get());
    EXPECT_EQ(hints[0].text, "技能等级影响技能产出资源数量以及技能伤害");
    EXPECT_FLOAT_EQ(hints[0].delay, 0.8f);
    EXPECT_EQ(hints[0].presses, 4);
    EXPECT_EQ(Player()->YinDaoNum, 18);
    row->OnClickBtn();
    EXPECT_EQ(Skills()->skill_1, 5);
    EXPECT_EQ(Player()->YinDaoNum, 19);
    EXPECT_EQ(closes, 1);
  }
}

}  // namespace
