// The character screen on its shipped template through the view manager: the tab it opens on,
// tabs loaded once and kept, locked tabs refused with their rule's text, tabs that need a worn
// item, an abandoned load, the grey look and the red dots, and a page shown again while shown.
#include <gtest/gtest.h>

#include <string>

#include "character/Events.h"
#include "character/Views/PlayerView.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "engine/core/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "CharacterWorld.h"

namespace {

using charactertest::ProbeTabView;
using Framework::Manager::TipsManager;
using Framework::Manager::UIManager;

class CharacterScreenTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/Main_PlayerView.prefab");
    CopyShipped("main/audio/click.wav");
    for (const char* tab : PlayerView::kTabViews) WriteProbe(tab);
    SetUpCharacter();
  }

  void Open(int defaultTab) {
    TipsManager::Instance()->uiDefaultIndex = defaultTab;
    Framework::Manager::ShowView(PlayerView::Key);
    Drain();
    engine->Step(3);
  }
  PlayerView* Page() {
    const auto* m = UIManager::Instance()->Find("Main_PlayerView");
    return m && m->UI ? m->UI->GetComponent<PlayerView>() : nullptr;
  }
  ProbeTabView* Tab(int i) { return Page() ? dynamic_cast<ProbeTabView*>(Page()->TabView(i)) : nullptr; }
  bool TabShown(int i) { return Tab(i) && Tab(i)->gameObject()->activeSelf(); }
  // A finger on a tab: the toggle switched on with its listeners told.
  void Tap(int i) { Page()->m_toggleList[static_cast<size_t>(i)]->SetIsOn(true); }
  bool Grey(int i) {
    auto* g = dynamic_cast<engine::Image*>(Page()->m_toggleList[static_cast<size_t>(i)]->targetGraphic.get());
    return g && g->grey;
  }
  std::string LastTip() {
    Drain();
    auto tips = Delivered("Lobby_SystemTips");
    return tips.empty() ? "" : tips.back();
  }
  int Clicks() {
    int n = 0;
    for (const auto& s : Framework::Manager::SoundManager::Instance()->sources())
      if (s.Path == "assets/main/audio/click" && s.Source->isPlaying()) ++n;
    return n;
  }
  void Wear(int itemId) { Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(itemId)); }
  Game::Scripts::Entity::PlacementUMInfoEntity* Openings() { return Framework::DataSource::LobbyDS::Instance()->umInfoEntity(); }
};

TEST_F(CharacterScreenTest, TheDefaultTabLoadsOnceAndIsReinitialisedAtTheNextShowing) {
  Open(0);
  ASSERT_NE(Page(), nullptr);
  ASSERT_NE(Tab(0), nullptr);
  EXPECT_EQ(Tab(0)->inits, 1);
  EXPECT_EQ(Page()->m_currentID, 0);
  EXPECT_EQ(Openings()->PlayerUpgradeView, 1);
  EXPECT_EQ(CountOf("Player_AddModule"), 1u);
  // Faded in over a second.
  auto* group = Tab(0)->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 1.0f);
  engine->Step(70);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);

  ProbeTabView* first = Tab(0);
  Framework::Manager::CloseView(PlayerView::Key);
  Open(0);
  EXPECT_EQ(Tab(0), first) << "kept, not loaded again";
  EXPECT_EQ(Tab(0)->inits, 2);
}

TEST_F(CharacterScreenTest, ALockedTabKeepsThePreviousTabAndShowsItsRule) {
  Wear(2001);
  Player()->lvPlayer = 1;  // enhance opens at level 5
  Open(1);
  Tap(2);
  engine->Step(3);
  EXPECT_EQ(Page()->m_currentID, 1);
  EXPECT_TRUE(Page()->m_toggleList[1]->isOn());
  EXPECT_TRUE(TabShown(1));
  EXPECT_EQ(Tab(2), nullptr);
  EXPECT_NE(LastTip().find("角色等级达到5级解锁"), std::string::npos) << LastTip();
  // The re-roll rule never passes; the refine rule names its level.
  Tap(4);
  EXPECT_EQ(Page()->m_currentID, 1);
  Tap(3);
  EXPECT_NE(LastTip().find("通过主线关卡第1章-第2关解锁"), std::string::npos) << LastTip();
  // The feature flag opens a tab whatever its rule says.
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_Clear = true;
  Tap(4);
  engine->Step(3);
  EXPECT_EQ(Page()->m_currentID, 4);
  EXPECT_TRUE(TabShown(4));
}

TEST_F(CharacterScreenTest, AnUnlockedEquipmentTabWithNothingWornFallsBackToTheBag) {
  Player()->lvPlayer = 5;
  Open(0);
  Tap(2);
  engine->Step(3);
  EXPECT_EQ(Page()->m_currentID, 1);
  EXPECT_TRUE(Page()->m_toggleList[1]->isOn());
  EXPECT_TRUE(TabShown(1));
  EXPECT_FALSE(TabShown(0));
  EXPECT_NE(LastTip().find(PlayerView::kNothingWornTip), std::string::npos);
}

TEST_F(CharacterScreenTest, ARefusedDefaultTabAtTheFirstShowingStillShowsAPage) {
  struct Case {
    const char* what;
    int level;
    bool worn;
    int defaultTab, shown;
  };
  const Case cases[] = {
      {"locked: the level-up tab", 1, true, 2, 0},
      {"nothing worn: the bag tab", 5, false, 2, 1},
      {"locked and nothing worn: the lock speaks first", 1, false, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetUp();
    Player()->lvPlayer = c.level;
    if (c.worn) Wear(2001);
    Open(c.defaultTab);
    EXPECT_EQ(Page()->m_currentID, c.shown);
    EXPECT_TRUE(Page()->m_toggleList[static_cast<size_t>(c.shown)]->isOn());
    EXPECT_TRUE(TabShown(c.shown));
    EXPECT_EQ(Tab(c.defaultTab), nullptr);
    EXPECT_FALSE(LastTip().empty());
  }
}

TEST_F(CharacterScreenTest, AnotherTabChosenWhileALoadRunsAbandonsItAndARepeatedChoiceStartsNoSecondLoad) {
  Wear(2001);
  Player()->lvPlayer = 1;
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_Refine = true;
  Open(0);
  Tap(3);
  EXPECT_EQ(Page()->loadingTab(), 3);
  // The page shown again while tab 3 still loads: Init chooses it again, which changes nothing.
  TipsManager::Instance()->uiDefaultIndex = 3;
  Page()->Init();
  EXPECT_EQ(Page()->loadingTab(), 3);
  Tap(1);  // before tab 3 has arrived
  engine->Step(5);
  EXPECT_EQ(Page()->m_currentID, 1);
  EXPECT_TRUE(TabShown(1));
  EXPECT_EQ(Tab(3), nullptr) << "the abandoned load made nothing";
  EXPECT_EQ(Page()->m_parentTransform->childCount(), 2u) << "tabs 0 and 1 only";
  // Chosen again, it loads from the start.
  Tap(3);
  engine->Step(5);
  ASSERT_NE(Tab(3), nullptr);
  EXPECT_EQ(Tab(3)->inits, 1);
  EXPECT_FALSE(TabShown(1));
}

TEST_F(CharacterScreenTest, ALevelUpLiftsTheGreyAtOnceWhileTheDotsWaitForTheNextShowing) {
  // A worn weapon whose next enhance step the player can pay: the dot's rule holds once the
  // tab opens.
  Wear(2001);
  Player()->lvPlayer = 4;
  Player()->coinMagic = 100;
  Open(1);
  EXPECT_TRUE(Grey(2));
  EXPECT_TRUE(Grey(3));
  EXPECT_TRUE(Grey(4));
  const bool dotBefore = Page()->redTip_qh->gameObject()->activeSelf();
  EXPECT_FALSE(dotBefore);
  Player()->lvPlayer = 5;
  Bus()->DispatchEvent(Framework::Events::UpQhAndJlCanUse);
  Drain();
  EXPECT_FALSE(Grey(2)) << "enhance opens at level 5";
  EXPECT_TRUE(Grey(3));
  EXPECT_EQ(Page()->redTip_qh->gameObject()->activeSelf(), dotBefore) << "the dot waits";
  // The next showing sets the dots by their rules.
  Framework::Manager::CloseView(PlayerView::Key);
  Drain();
  Open(1);
  EXPECT_TRUE(Page()->redTip_qh->gameObject()->activeSelf());
  EXPECT_FALSE(Page()->redTip_jl->gameObject()->activeSelf()) << "refining is still locked";
  // Choosing the enhance tab hides its dot; a new showing on that tab shows it again.
  Tap(2);
  EXPECT_FALSE(Page()->redTip_qh->gameObject()->activeSelf());
  Framework::Manager::CloseView(PlayerView::Key);
  Drain();
  Open(2);
  EXPECT_TRUE(Page()->redTip_qh->gameObject()->activeSelf());
  // Hidden, the page hears nothing more.
  Framework::Manager::CloseView(PlayerView::Key);
  Drain();
  Player()->lvPlayer = 4;
  Bus()->DispatchEvent(Framework::Events::UpQhAndJlCanUse);
  Drain();
  EXPECT_FALSE(Grey(2));
}

TEST_F(CharacterScreenTest, APageShownAgainWhileShownHearsOneTapOnce) {
  Wear(2001);
  Player()->lvPlayer = 5;
  Open(1);
  // The bottom bar asks for the page again without closing it: the view manager subscribes again.
  Framework::Manager::ShowView(PlayerView::Key);
  Drain();
  engine->Step(2);
  Framework::Manager::ShowView(PlayerView::Key);
  Drain();
  engine->Step(2);
  Tap(2);
  engine->Step(5);
  ASSERT_NE(Tab(2), nullptr);
  const int before = Clicks();
  const int opened = Openings()->EquiptQianHuaView;
  EXPECT_EQ(opened, 1);
  Tap(1);
  Tap(2);
  EXPECT_EQ(Clicks() - before, 2) << "two taps, two click sounds";
  EXPECT_EQ(Openings()->EquiptQianHuaView, opened + 1) << "one opening counted";
  EXPECT_EQ(Tab(2)->inits, 2);
  Drain();
  EXPECT_EQ(CountOf("UpQhAndJlCanUse"), 0u);
}

TEST_F(CharacterScreenTest, TheChosenTabsLabelAndTheDotsFollowTheirRules) {
  Wear(2001);
  Player()->lvPlayer = 5;
  Open(1);
  auto colour = [this](int i) { return Page()->m_txtList[static_cast<size_t>(i)]->color; };
  const engine::Color chosen{28 / 255.0f, 64 / 255.0f, 114 / 255.0f, 1.0f};
  const engine::Color other{135 / 255.0f, 189 / 255.0f, 215 / 255.0f, 1.0f};
  EXPECT_EQ(colour(1), chosen);
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(colour(i), other) << i;
  Tap(0);
  engine->Step(3);
  EXPECT_EQ(colour(0), chosen);
  EXPECT_EQ(colour(1), other);
  // Nothing worn hides both dots whatever the rules say.
  EXPECT_EQ(Page()->GetIsOnIndex(), 0);
}

}  // namespace
