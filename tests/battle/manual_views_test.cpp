// The skill manual views on their shipped templates: the manual-skill panel with one to four
// school skills, its buttons' cooldowns and the hold between a cast and its end; the chance
// dialog's three panels, its number sequence and its draws; the big-skill banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Views/GameChangeMiJi.h"
#include "battle/Views/SkillCooldownFeed.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "battle/Views/SkillManualPanelView.h"
#include "battle/Views/SkillPlayEffectView.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/Common/StartupSequence.h"
#include "tests/kit/TestKit.h"
#include "tests/kit/LayoutBoxes.h"
#include "ManualWorld.h"

namespace {

using Framework::Manager::UIRootLayer;
using Game::Scripts::Entity::WizardSkillEntity;
using Game::Scripts::Game::UIViews::LastBigSkill;
using Game::Scripts::Game::UIViews::SkillCooldownFeed;

class ManualPanelTest : public manualtest::ManualWorldTest {
 protected:
  // The lead as a battle places it: the basic attack and the first `n` slot skills.
  void CarrySkills(int n) {
    auto rows = Skills()->GetCurrentActiveSkills();
    rows.resize(static_cast<size_t>(n));
    Unit().UpdateSkillList(rows);
  }
  Game::Scripts::Entity::WizardEntity& Unit() { return Player()->wizardEntity; }
  SkillManualPanelView* Panel() { return View<SkillManualPanelView>(SkillManualPanelView::Key.name.data()); }
  SkillCountDownIcon* Icon(int i) { return Panel()->skillIconList[static_cast<size_t>(i)].get(); }
  void Reopen() {
    Bus()->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                         std::make_shared<Framework::Manager::CloseViewEventArgs>(UIRootLayer::Root,
                                                                                  SkillManualPanelView::Key.name.data(), false));
    engine->Step(1);
    Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  }
  bool Press(int i) {
    return engine::ui::PressPath("Canvas/SkillManualPanelView/Skills/SkillIcon" + std::to_string(i) + "/Icon");
  }
};

// With fewer school skills than slots (locked slots), the panel shows what the lead carries, slot
// by slot, and hides the rest; with none it shows nothing.
TEST_F(ManualPanelTest, ShowsOneButtonPerSchoolSkillTheLeadCarries) {
  const int slotRows[] = {11001, 12001, 13001, 14001};
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  ASSERT_NE(Panel(), nullptr);
  ASSERT_EQ(Panel()->skillIconList.size(), 4u);
  for (int carried : {4, 3, 2, 1, 0}) {
    SCOPED_TRACE(carried);
    CarrySkills(carried);
    Reopen();
    EXPECT_EQ(Panel()->ShownCount(), carried);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Icon(i)->gameObject()->activeSelf(), i < carried);
      if (i >= carried) continue;
      ASSERT_NE(Icon(i)->GetSkillEntity(), nullptr);
      EXPECT_EQ(Icon(i)->GetSkillEntity()->skillId, slotRows[i]);
      EXPECT_EQ(Icon(i)->GetSkillEntity().get(), Unit().GetWizardSkillEntities()[static_cast<size_t>(1 + i)].get());
      EXPECT_EQ(Icon(i)->GetSkillInfo().mSkillIndex, i);
    }
  }
}

// A school without slots (its unit row lacks four skills) shows nothing and breaks nothing.
TEST_F(ManualPanelTest, ASchoolWithoutSlotsShowsNoButton) {
  Skills()->GetCurrentSkillTypeInfo()->mActiveSkillLists.clear();
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->ShownCount(), 0);
}

// A press casts through the bus and holds every button until the cast's end; a button still
// cooling down refuses its press and holds nobody.
TEST_F(ManualPanelTest, APressCastsOnceAndHoldsEveryButtonUntilTheCastEnds) {
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  for (int i = 0; i < 4; ++i) Icon(i)->GetSkillEntity()->cdNow = i == 1 ? 3.0f : 0.0f;
  delivered.clear();

  ASSERT_TRUE(Press(1));
  Bus()->DrainQueue();
  EXPECT_TRUE(Delivered("OnActiveUseSkill").empty());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Icon(i)->IsBusy()) << i;

  ASSERT_TRUE(Press(0));
  Bus()->DrainQueue();
  ASSERT_EQ(Delivered("OnActiveUseSkill").size(), 1u);
  EXPECT_NE(Delivered("OnActiveUseSkill")[0].find("\"skillId\":11001"), std::string::npos) << Delivered("OnActiveUseSkill")[0];
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Icon(i)->IsBusy()) << i;
  EXPECT_TRUE(Icon(0)->m_maskImg->gameObject()->activeSelf());

  ASSERT_TRUE(Press(2));
  Bus()->DrainQueue();
  EXPECT_EQ(Delivered("OnActiveUseSkill").size(), 1u);

  Bus()->DispatchEvent(Framework::Events::OnActiveUseSkillComplete,
                       std::make_shared<Game::Scripts::Game::EventArgs::ActiveUseSkillCompleteEventArgs>(
                           Icon(0)->GetSkillEntity()));
  Bus()->DrainQueue();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Icon(i)->IsBusy()) << i;
  ASSERT_TRUE(Press(2));
  Bus()->DrainQueue();
  ASSERT_EQ(Delivered("OnActiveUseSkill").size(), 2u);
  EXPECT_NE(Delivered("OnActiveUseSkill")[1].find("\"skillId\":13001"), std::string::npos);
}

// The lead's cooldown ticks reach every button, each drawing only its own skill: the fill, the
// seconds rounded from left + 1, and an empty text and no mask once the cooldown is over.
TEST_F(ManualPanelTest, CooldownTicksDrawEachButtonsOwnSkill) {
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  struct Case {
    float left, total;
    const char* seconds;
    float fill;
  };
  const Case cases[] = {{2.4f, 4.0f, "3", 0.6f}, {3.6f, 4.0f, "5", 0.9f}, {0.0f, 4.0f, "", 0.0f}, {-0.5f, 4.0f, "", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    Icon(1)->m_maskImg->gameObject()->SetActive(true);
    Icon(1)->m_skillName->SetText("x");
    Unit().OnCdUpdater(c.left, c.total, *Icon(1)->GetSkillEntity());
    EXPECT_EQ(Icon(1)->m_skillName->text(), c.seconds);
    EXPECT_NEAR(Icon(1)->m_percentImg->fillAmount(), c.fill, 1e-5f);
    EXPECT_EQ(Icon(1)->m_maskImg->gameObject()->activeSelf(), c.left > 0);
    EXPECT_EQ(Icon(0)->m_skillName->text(), "");  // not its skill
  }
  // Real ticks of the unit's timers reach the buttons too.
  Unit().UpdateSkillCd(0.5f);
  EXPECT_NE(Icon(3)->m_skillName->text(), "");
}

// The unit keeps one cooldown callback: the buttons share it without dropping the one that was
// there, hand it back when the panel closes, and follow a unit that was rebuilt.
TEST_F(ManualPanelTest, TheButtonsShareTheUnitsCooldownCallbackAndFollowARebuiltUnit) {
  int earlier = 0;
  Unit().OnCdUpdaterFormSkill = [&](float, float, WizardSkillEntity&) { ++earlier; };
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  EXPECT_EQ(SkillCooldownFeed::Of(*engine).ListenerCount(), 4u);
  Unit().OnCdUpdater(1.0f, 4.0f, *Icon(2)->GetSkillEntity());
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(Icon(2)->m_skillName->text(), "2");

  // The player's strength changed: the unit is rebuilt and assigned anew.
  Game::Scripts::Entity::WizardEntity rebuilt;
  rebuilt.InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetWizardById(1001));
  Unit() = rebuilt;
  engine->Step(1);
  Unit().OnCdUpdater(2.0f, 4.0f, *Unit().GetWizardSkillEntities()[3]);
  EXPECT_EQ(Icon(2)->m_skillName->text(), "3");

  Bus()->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                       std::make_shared<Framework::Manager::CloseViewEventArgs>(UIRootLayer::Root,
                                                                                SkillManualPanelView::Key.name.data(), false));
  engine->Step(1);
  EXPECT_EQ(SkillCooldownFeed::Of(*engine).ListenerCount(), 0u);
  EXPECT_FALSE(Unit().OnCdUpdaterFormSkill);  // the rebuilt unit came without one
}

// Listeners that leave or join while a tick is being told: one that left is not told again,
// even later in the same tick; one that joined is told from the next tick on; the last one out
// hands the unit back its own callback.
TEST_F(ManualPanelTest, CooldownListenersMayLeaveAndJoinWhileATickIsTold) {
  CarrySkills(1);
  auto& feed = SkillCooldownFeed::Of(*engine);
  WizardSkillEntity& skill = *Unit().GetWizardSkillEntities()[0];
  int earlier = 0, told = 0, late = 0;
  Unit().OnCdUpdaterFormSkill = [&](float, float, WizardSkillEntity&) { ++earlier; };
  int second = 0, third = 0;
  const int first = feed.Join([&](float, float, WizardSkillEntity&) {
    feed.Leave(second);
    if (third == 0) third = feed.Join([&](float, float, WizardSkillEntity&) { ++late; });
  });
  second = feed.Join([&](float, float, WizardSkillEntity&) { ++told; });
  Unit().OnCdUpdater(1.0f, 4.0f, skill);
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(feed.ListenerCount(), 2u);
  Unit().OnCdUpdater(2.0f, 4.0f, skill);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(earlier, 2);

  // Everyone leaves from inside a tick.
  const int leaver = feed.Join([&](float, float, WizardSkillEntity&) {
    feed.Leave(first);
    feed.Leave(third);
  });
  Unit().OnCdUpdater(3.0f, 4.0f, skill);
  EXPECT_EQ(late, 2);  // told before the leaver's turn
  EXPECT_EQ(feed.ListenerCount(), 1u);
  Unit().OnCdUpdater(3.2f, 4.0f, skill);
  EXPECT_EQ(late, 2);
  feed.Leave(leaver);
  EXPECT_EQ(feed.ListenerCount(), 0u);
  Unit().OnCdUpdater(3.5f, 4.0f, skill);
  EXPECT_EQ(earlier, 5);  // the unit's own callback is back on it
}

// --- the chance dialog -----------------------------------------------------------------------------

class ChanceDialogTest : public manualtest::ManualWorldTest {
 protected:
  GameChangeMiJi* Dialog() { return View<GameChangeMiJi>(GameChangeMiJi::Key.name.data()); }
  void OpenDialog() { Open(GameChangeMiJi::Key.name.data(), UIRootLayer::Load); }
  void Close() {
    Bus()->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                         std::make_shared<Framework::Manager::CloseViewEventArgs>(UIRootLayer::Load,
                                                                                  GameChangeMiJi::Key.name.data(), false));
    engine->Step(1);
  }
  // The panel up: 1 manuals, 2 numbers, 3 fortune, 0 none; -1 when more than one is.
  int PanelUp() {
    const engine::GameObject* panels[] = {Dialog()->m_MijiObj.get(), Dialog()->m_NumObj.get(), Dialog()->m_QiYuObj.get()};
    int up = 0;
    for (int i = 0; i < 3; ++i)
      if (panels[i]->activeSelf()) up = up ? -1 : i + 1;
    return up;
  }
  std::vector<GameChangeMiJiItem*> Cells() {
    std::vector<GameChangeMiJiItem*> out;
    auto* parent = Dialog()->m_poolTransform.get();
    for (size_t i = 0; i < parent->childCount(); ++i)
      if (parent->GetChild(i)->activeSelf())
        if (auto* c = parent->GetChild(i)->GetComponent<GameChangeMiJiItem>()) out.push_back(c);
    return out;
  }
  bool Grey(int button, bool child) {
    engine::GameObject* go = Dialog()->numBtn_list[static_cast<size_t>(button)]->gameObject();
    if (child) go = go->Find("Image");
    return go->GetComponent<engine::Image>()->grey;
  }
};

TEST_F(ChanceDialogTest, EachOpeningShowsTheNextPanelInTurn) {
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    OpenDialog();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(IsOpen(GameChangeMiJi::Key.name.data()));
    seen.push_back(PanelUp());
    Close();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
}

// The numbers count only presses in order (1 always restarts the count); the fourth closes the
// dialog 0.3 s later. Images light up as their button is reached.
TEST_F(ChanceDialogTest, TheNumbersCountPressesInOrderAndTheLastClosesTheDialog) {
  struct Case {
    std::vector<int> presses;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {{1, 3, 2, 3, 4}, {1, 1, 2, 3, 4}},
      {{2, 3, 4}, {0, 0, 0}},
      {{1, 2, 1, 2, 3}, {1, 2, 1, 2, 3}},
      {{1, 2, 3, 3, 2, 4}, {1, 2, 3, 3, 3, 4}},
  };
  OpenDialog();
  Close();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.presses));
    OpenDialog();  // the numbers (every third opening from the second)
    ASSERT_EQ(PanelUp(), 2);
    for (int b = 0; b < 4; ++b) EXPECT_TRUE(Grey(b, false) && Grey(b, true)) << b;
    std::vector<int> counts;
    for (int p : c.presses) {
      EXPECT_TRUE(engine::ui::PressPath("Canvas/GameChangeMiJi/Frame/Num/Num" + std::to_string(p)));
      counts.push_back(Dialog()->PressedInOrder());
    }
    EXPECT_EQ(counts, c.counts);
    const bool done = c.counts.back() == 4;
    const int last = c.counts.back();
    EXPECT_EQ(Grey(0, false), last == 0);
    EXPECT_TRUE(Grey(0, true));  // the first button lights only its own image
    EXPECT_EQ(Grey(1, false) || Grey(1, true), last < 2);
    engine->Step(12);  // 0.2 s
    EXPECT_TRUE(IsOpen(GameChangeMiJi::Key.name.data()));
    engine->Step(8);
    EXPECT_EQ(IsOpen(GameChangeMiJi::Key.name.data()), !done);
    EXPECT_EQ(PanelUp(), done ? 0 : 2);
    if (!done) Close();
    OpenDialog();  // fortune
    Close();
    OpenDialog();  // manuals
    Close();
  }
}

// Every draw offers three distinct manuals among the school's four slots, each cell naming its
// slot's skill and level; redrawing reuses the cells. Over many draws every slot comes up.
TEST_F(ChanceDialogTest, EveryDrawOffersThreeDistinctManualsOfTheSchool) {
  const std::vector<std::string> names = {"破军斩", "旋风剑舞", "金刚护体", "裂地斩"};
  OpenDialog();
  std::set<int> offered;
  for (int draw = 0; draw < 40; ++draw) {
    if (draw) {
      ASSERT_TRUE(engine::ui::PressPath("Canvas/GameChangeMiJi/Frame/MiJi/AdUp"));
    }
    const auto& drawn = Dialog()->LastDraw();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_GE(drawn[i], 0);
      ASSERT_LE(drawn[i], 3);
      offered.insert(drawn[i]);
      EXPECT_EQ(cells[i]->miJi_name->text(), names[static_cast<size_t>(drawn[i])]);
      EXPECT_EQ(cells[i]->miJi_lv->text(), "Lv" + std::to_string(drawn[i] + 1));
    }
  }
  EXPECT_EQ(offered.size(), 4u);
  EXPECT_EQ(Dialog()->m_objPool->InactiveCount(), 0u);  // three cells, always the same three
}

// A school with fewer slots offers what it has; none offers nothing.
TEST_F(ChanceDialogTest, ASchoolWithFewerSlotsOffersWhatItHas) {
  auto& slots = Skills()->GetCurrentSkillTypeInfo()->mActiveSkillLists;
  for (size_t n : {2u, 1u, 0u}) {
    SCOPED_TRACE(n);
    slots.resize(n);
    OpenDialog();
    EXPECT_EQ(Cells().size(), std::min<size_t>(3, n));
    for (int i : Dialog()->LastDraw()) EXPECT_LT(static_cast<size_t>(i), n);
    Close();
    OpenDialog();
    Close();
    OpenDialog();
    Close();
  }
}

TEST_F(ChanceDialogTest, TakingAManualOrTheFortuneClosesTheDialog) {
  OpenDialog();
  ASSERT_TRUE(engine::ui::PressPath("Canvas/GameChangeMiJi/Frame/MiJi/Cells/Cell/Get"));
  engine->Step(2);
  EXPECT_FALSE(Dialog()->m_MijiObj->activeSelf());
  EXPECT_FALSE(IsOpen(GameChangeMiJi::Key.name.data()));
  OpenDialog();
  Close();
  OpenDialog();
  ASSERT_EQ(PanelUp(), 3);
  ASSERT_TRUE(engine::ui::PressPath("Canvas/GameChangeMiJi/Frame/QiYu/Get"));
  engine->Step(2);
  EXPECT_EQ(PanelUp(), 0);
  EXPECT_FALSE(IsOpen(GameChangeMiJi::Key.name.data()));
}

TEST_F(ChanceDialogTest, RandomNumDrawsDistinctValuesOfItsRange) {
  OpenDialog();
  struct Case {
    int want, count;
    size_t size;
  };
  for (const Case& c : {Case{3, 3, 3}, Case{4, 3, 4}, Case{1, 0, 1}, Case{5, 3, 4}, Case{0, 3, 0}, Case{2, -1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.want << " of 0.." << c.count);
    const auto got = Dialog()->RandomNum(c.want, c.count);
    EXPECT_EQ(got.size(), c.size);
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size());
    for (int v : got) EXPECT_TRUE(v >= 0 && v <= c.count) << v;
  }
}

// --- the big-skill banner --------------------------------------------------------------------------

class BannerTest : public manualtest::ManualWorldTest {
 protected:
  void BigSkill(const std::string& clip, bool listen = true) {
    if (listen) LastBigSkill::Of(*engine).Listen();
    Bus()->DispatchEvent(Framework::Events::OnAttackReleaseBigSkill,
                         std::make_shared<Game::Scripts::Game::EventArgs::AttackReleaseBigSkillEventArgs>(
                             Player()->wizardEntity.GetWizardSkillEntities().back(), clip));
    Bus()->DrainQueue();
  }
};

// The banner shows the school's icon of the last big skill when the atlases have it and keeps its
// picture when not; either way it slides in, out, and closes itself with disposal after 1.0 s.
TEST_F(BannerTest, SlidesInWithTheBigSkillsIconAndClosesItselfAfterOneSecond) {
  AddIcons({"skill_1_attack7"});
  struct Case {
    const char* clip;
    const char* sprite;
  };
  for (const Case& c : {Case{"attack7", "skill_1_attack7"}, Case{"attack6", "skill_1_3"}}) {
    SCOPED_TRACE(c.clip);
    BigSkill(c.clip);
    // Shown frame by frame, so the banner's clock starts at a known frame.
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Game,
                                                                                 SkillPlayEffectView::Key.name.data(), "game", ""));
    SkillPlayEffectView* banner = nullptr;
    for (int f = 0; f < 10 && !(banner && banner->IsShow()); ++f) {
      engine->Step(1);
      banner = View<SkillPlayEffectView>(SkillPlayEffectView::Key.name.data());
    }
    ASSERT_TRUE(banner && banner->IsShow());
    EXPECT_EQ(banner->m_skillIcon->sprite(), c.sprite);
    auto iconX = [&] { return banner->m_skillIcon->gameObject()->transform()->localPosition().x; };
    auto bannerX = [&] { return banner->m_skillBg->transform()->localPosition().x; };
    engine->Step(19);  // 0.3 s: both in
    EXPECT_NEAR(iconX(), 0.0f, 1.0f);
    EXPECT_NEAR(bannerX(), 0.0f, 1.0f);
    engine->Step(32);  // 0.85 s: the banner leaves, the icon holds
    EXPECT_LT(bannerX(), -1.0f);
    EXPECT_GT(bannerX(), -799.0f);
    EXPECT_NEAR(iconX(), 0.0f, 1.0f);
    engine->Step(6);  // 0.95 s: the banner is out, the icon leaves
    EXPECT_NEAR(bannerX(), -800.0f, 1.0f);
    EXPECT_LT(iconX(), -1.0f);
    EXPECT_GT(iconX(), -799.0f);
    engine->Step(6);  // past 1.0 s: closed and disposed
    EXPECT_EQ(Framework::Manager::UIManager::Instance()->Find(SkillPlayEffectView::Key.name.data()), nullptr);
  }
}

// A background taken away while it slides in takes its own slide with it; the icon still leaves
// and closes the banner on time.
TEST_F(BannerTest, ABackgroundGoneMidSlideLeavesTheIconToCloseTheBanner) {
  BigSkill("attack7");
  Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                       std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Game,
                                                                               SkillPlayEffectView::Key.name.data(), "game", ""));
  SkillPlayEffectView* banner = nullptr;
  for (int f = 0; f < 10 && !(banner && banner->IsShow()); ++f) {
    engine->Step(1);
    banner = View<SkillPlayEffectView>(SkillPlayEffectView::Key.name.data());
  }
  ASSERT_TRUE(banner && banner->IsShow());
  engine->Step(6);
  engine::Destroy(banner->m_skillBg.get());
  engine->Step(40);  // past the background's own completion
  EXPECT_NE(Framework::Manager::UIManager::Instance()->Find(SkillPlayEffectView::Key.name.data()), nullptr);
  engine->Step(30);  // past 1.0 s
  EXPECT_EQ(Framework::Manager::UIManager::Instance()->Find(SkillPlayEffectView::Key.name.data()), nullptr);
}

// The record of the last big skill listens from the lobby's start on, so the banner made at its
// first showing still finds the skill cast before it.
TEST_F(BannerTest, TheLobbyStartArmsTheRecordOfTheLastBigSkill) {
  BigSkill("attack4", false);
  EXPECT_EQ(LastBigSkill::Of(*engine).Get(), nullptr);
  Framework::Common::StartupSequence::Of(*engine).Run(Framework::Common::StartupStage::LobbyStart);
  BigSkill("attack7", false);
  ASSERT_NE(LastBigSkill::Of(*engine).Get(), nullptr);
  EXPECT_EQ(LastBigSkill::Of(*engine).Get()->AnimationName, "attack7");
  EXPECT_EQ(LastBigSkill::Of(*engine).Get()->WizardSkillEntity->skillId, 14001);
}

// --- the templates on the portrait screen ----------------------------------------------------------

using layoutkit::Box;
using layoutkit::BoxOf;
using layoutkit::Collect;
using layoutkit::TextBox;

// Every text stays on the 720-wide screen and clear of other texts and of buttons it is not on.
void ExpectClearLayout(engine::GameObject* root) {
  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  Collect(root, texts, buttons);
  ASSERT_FALSE(texts.empty());
  for (size_t i = 0; i < texts.size(); ++i) {
    const Box a = TextBox(texts[i]);
    EXPECT_GE(a.x0, -0.5f) << texts[i]->text();
    EXPECT_LE(a.x1, 720.5f) << texts[i]->text();
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(a.Overlaps(TextBox(texts[j]))) << texts[i]->text() << " / " << texts[j]->text();
    for (auto* b : buttons) {
      if (texts[i]->gameObject()->IsChildOf(b->gameObject()) || texts[i]->gameObject() == b->gameObject()) continue;
      EXPECT_FALSE(a.Overlaps(BoxOf(b->gameObject()))) << texts[i]->text() << " / " << b->gameObject()->name();
    }
  }
}

TEST_F(ChanceDialogTest, EveryPanelLiesClearOnThePortraitScreen) {
  for (int panel = 1; panel <= 3; ++panel) {
    SCOPED_TRACE(panel);
    OpenDialog();
    engine->Frame();
    ExpectClearLayout(Dialog()->gameObject());
    Close();
  }
}

TEST_F(ManualPanelTest, ThePanelsButtonsLieClearOnThePortraitScreen) {
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  for (int i = 0; i < 4; ++i) Unit().OnCdUpdater(9.0f, 12.0f, *Icon(i)->GetSkillEntity());
  engine->Frame();
  ExpectClearLayout(Panel()->gameObject());
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(BoxOf(Icon(i)->gameObject()).Overlaps(BoxOf(Icon(j)->gameObject())));
}

}  // namespace
