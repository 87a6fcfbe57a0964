// The bag tab and the paper doll on their shipped templates: the grid's size and count for bags
// of any size in both orders, the sort button, decomposition's refusal of an empty bag, the
// slot cells' badges and placeholders, what a tap on a slot does, and the level-up burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Events.h"
#include "character/Items/EquiptIcon.h"
#include "character/Views/PlayerEquiptView.h"
#include "character/Views/PlayerEquipment.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Manager/TipsManager.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Entity::ItemSort;
using Game::Scripts::Game::UIViews::EquiptCompIcon;
using Game::Scripts::Game::UIViews::EquiptIcon;
using Game::Scripts::Game::UIViews::EquiptType;
using Game::Scripts::Game::UIViews::ItemIcon;
using Game::Scripts::Game::UIViews::PlayerEquipment;

// Each test builds a PlayerEquiptView from its template, puts it into a state by direct calls,
// button invokes or bus events, and then compares the widgets and the recorded events with literal
// values. The usual order is to prepare the bag, the worn items or the player, call MakeView, then
// Init, which fills the grid and the doll. Tests that look at events call Drain before they count
// them. Lobby data and the bag are shared singletons, so tests that loop over whole scenarios
// rebuild the world on each pass. Visibility is judged through the whole parent chain, and a null
// component counts as hidden.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

class BagTabTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/PlayerEquiptView.prefab");
    CopyShipped("main/vfx/fx_23_UI_jueseshengji.prefab");
    SetUpCharacter();
    // The last six names are the placeholder sprites of slot types 10 to 15; "sword" is what the
    // weapon slot shows once item 2001 is worn.
    AddIcons({"pinzhilan", "pinzhicheng", "skillpoint", "sword", "helmet", "wuqi", "maozi", "yifu", "huwan", "jiezi",
              "xuezi"});
  }

  // Gives a view on which Init has not run yet, so that tests can set data or look at the
  // untouched state first. The checks are EXPECT because ASSERT cannot be used in a function that
  // returns a value; callers must therefore test the result for null.
  PlayerEquiptView* MakeView() {
    auto tmpl = store->Load<engine::TemplateAsset>("assets/main/ui/PlayerEquiptView");
    EXPECT_TRUE(tmpl && tmpl->doc);
    if (!tmpl || !tmpl->doc) return nullptr;
    auto made = engine::Templates::Instantiate(tmpl->doc, "PlayerEquiptView", canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root ? made.root->GetComponent<PlayerEquiptView>() : nullptr;
  }

  // Cycles through the three ids from the start on every call, so Fill(3) adds one of each and
  // Fill(1) adds a 2001. A failed ASSERT leaves only this helper, and the calling test goes on.
  void Fill(int n) {
    const int ids[] = {2001, 2002, 2003};
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Bag()->AddItem(Item(ids[i % 3]), false)) << i;
  }
  void Wear(int itemId) { Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(itemId)); }
  Game::Scripts::Entity::EquipmentComponentEntity* Slots() {
    return Framework::DataSource::LobbyDS::Instance()->MainEquipmentComponent();
  }
  // The item id each visible grid cell shows, 0 for an empty cell, in index order.
  static std::vector<int> Shows(PlayerEquiptView* view, int upTo) {
    std::vector<int> ids;
    for (int i = 0; i < upTo; ++i) {
      engine::GameObject* cell = view->_uiVertical->CellOf(i);
      auto* icon = cell ? cell->GetComponent<ItemIcon>() : nullptr;
      // 0 also stands for a missing cell object or a cell without an ItemIcon, so a row of zeros
      // alone does not prove that the cells exist.
      ids.push_back(icon && icon->csvItem() ? icon->csvItem()->itemId : 0);
    }
    return ids;
  }
};

TEST_F(BagTabTest, TheGridHoldsEveryItemAndAtLeastAFullEmptyRowInBothOrders) {
  struct Case {
    int items, cells;
  };
  // The expected counts follow (items / 5 + 2) * 5 in whole numbers, but at least 30. 23 items
  // give 4 + 2 = 6 rows, 30 cells; 25 fill their fifth row exactly and give 7 rows, 35 cells, so
  // two whole rows stay empty.
  const Case cases[] = {{0, 30}, {23, 30}, {25, 35}, {27, 35}, {30, 40}, {200, 210}};
  for (const auto& c : cases) {
    for (ItemSort order : {ItemSort::SoreDefault, ItemSort::SoreQuality}) {
      SCOPED_TRACE(std::to_string(c.items) + " items, order " + std::to_string(static_cast<int>(order)));
      // A fresh world for each pass, so that the bag holds just this case's items and the "/200"
      // text can be compared with c.items.
      Restart();
      SetUp();
      Fill(c.items);
      // Chosen before Init, so the first fill already uses this order and no tap on the sort
      // button is needed.
      Bag()->sortItem = order;
      auto* view = MakeView();
      ASSERT_NE(view, nullptr);
      view->Init();
      EXPECT_EQ(view->_uiVertical->m_listCount, c.cells);
      EXPECT_EQ(view->m_IconTxt->text(), std::to_string(c.items) + "/200");
      // The first cell shows the first item of the order; the cell after the last item is empty.
      auto shows = Shows(view, 1);
      // front() on an empty list is undefined, so the empty bag is checked on its own branch.
      if (c.items) {
        EXPECT_EQ(shows[0], Bag()->m_allItemList.front().itemId);
      } else {
        EXPECT_EQ(shows[0], 0);
      }
      // CellOf may give null for an index such as 200 in the largest case; the check is skipped
      // then.
      if (engine::GameObject* after = view->_uiVertical->CellOf(c.items)) {
        EXPECT_EQ(after->GetComponent<ItemIcon>()->csvItem(), nullptr);
      }
    }
  }
}

TEST_F(BagTabTest, TheSortButtonNamesTheOtherOrderAndTwoTapsReturnToTheDefault) {
  // A blue and a golden sword and a helmet of quality 7: the golden sword leads both orders;
  // the default order lists weapons before helmets, the quality order the helmet first.
  Fill(3);
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->Init();
  // The label tells what the next tap will do, so under the default order it reads as the quality
  // sort.
  EXPECT_EQ(view->m_paixuBtnTxt->text(), "品质排序");
  EXPECT_EQ(Shows(view, 3), (std::vector<int>{2002, 2001, 2003}));
  view->m_ButtonList[0]->onClick.Invoke();
  EXPECT_EQ(Bag()->sortItem, ItemSort::SoreQuality);
  EXPECT_EQ(view->m_paixuBtnTxt->text(), "默认排序");
  EXPECT_EQ(Shows(view, 3), (std::vector<int>{2003, 2002, 2001}));
  view->m_ButtonList[0]->onClick.Invoke();
  EXPECT_EQ(view->m_paixuBtnTxt->text(), "品质排序");
  EXPECT_EQ(Shows(view, 3), (std::vector<int>{2002, 2001, 2003}));
  // An order the button does not know leaves its text alone.
  EXPECT_EQ(PlayerEquiptView::SortText(ItemSort::None), "");
}

TEST_F(BagTabTest, ABagChangeRefillsTheGridOnlyWhileTheTabIsEnabled) {
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->Init();
  Fill(2);
  // Sent by hand, since the refill is expected from this event and the tab has had no Init since
  // the bag was filled.
  Bus()->DispatchEvent(Framework::Events::PlayerChangeItem);
  Drain();
  EXPECT_EQ(view->m_IconTxt->text(), "2/200");
  view->gameObject()->SetActive(false);
  // The bag now holds three items, so a text still at 2 shows that the disabled tab did not react.
  Fill(1);
  Bus()->DispatchEvent(Framework::Events::PlayerChangeItem);
  Drain();
  EXPECT_EQ(view->m_IconTxt->text(), "2/200") << "a hidden tab waits for its next Init";
  // Enabled again (and again): one listener, one set of button bindings.
  view->gameObject()->SetActive(true);
  view->gameObject()->SetActive(false);
  view->gameObject()->SetActive(true);
  view->m_ButtonList[0]->onClick.Invoke();
  EXPECT_EQ(Bag()->sortItem, ItemSort::SoreQuality) << "one tap flips the order once";
}

TEST_F(BagTabTest, DecompositionRefusesAnEmptyBagAndOtherwiseComesBackToTheBag) {
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->Init();
  // Starts from a known index, so that the refused tap can be seen to leave it alone and the
  // accepted one to set it to 1.
  Framework::Manager::TipsManager::Instance()->uiDefaultIndex = 0;
  view->m_ButtonList[1]->onClick.Invoke();
  Drain();
  EXPECT_EQ(CountOf("Player_OpenFenjieView"), 0u);
  ASSERT_EQ(Delivered("Lobby_SystemTips").size(), 1u);
  EXPECT_NE(Delivered("Lobby_SystemTips")[0].find(PlayerEquiptView::kEmptyBagTip), std::string::npos);
  EXPECT_EQ(Framework::Manager::TipsManager::Instance()->uiDefaultIndex, 0);

  Fill(1);
  view->m_ButtonList[1]->onClick.Invoke();
  Drain();
  EXPECT_EQ(CountOf("Player_OpenFenjieView"), 1u);
  // 1 is the bag's tab on the character page, which reads this index when it is next shown.
  EXPECT_EQ(Framework::Manager::TipsManager::Instance()->uiDefaultIndex, 1);
}

TEST_F(BagTabTest, SlotCellsShowLevelBadgesNumbersAndPlaceholders) {
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  // Init has not run yet: the badge setters are tried directly on the cell.
  EquiptIcon* weapon = view->m_playerEquipment->m_equiptList[0].get();
  ASSERT_NE(weapon, nullptr);
  struct Badge {
    bool level;  // SetItemLeave, else SetItemNum
    int value;
    const char* text;  // "" = hidden
  };
  // Both setters write the same text widget: levels get the "Lv" prefix, numbers do not, and zero
  // hides either. Negative values appear only in the number rows, because SetItemLeave takes an
  // unsigned value and -3 would wrap to a huge level.
  const Badge badges[] = {{true, 0, ""}, {true, 7, "Lv7"}, {true, 120, "Lv120"},
                          {false, 60, "60"}, {false, 0, ""}, {false, -3, ""}};
  for (const auto& b : badges) {
    SCOPED_TRACE(std::string(b.level ? "level " : "number ") + std::to_string(b.value));
    if (b.level) weapon->SetItemLeave(static_cast<unsigned>(b.value));
    else weapon->SetItemNum(b.value);
    // The first character decides: an empty expected text means that the badge must be hidden.
    EXPECT_EQ(Shown(weapon->m_itemLeave.get()), *b.text != 0);
    if (*b.text) {
      EXPECT_EQ(weapon->m_itemLeave->text(), b.text);
    }
  }
  struct Placeholder {
    int type;
    const char* sprite;
  };
  // 9 and 16 lie just outside the six slot types and must give an empty name.
  const Placeholder placeholders[] = {{10, "wuqi"}, {11, "maozi"}, {12, "yifu"}, {13, "huwan"},
                                      {14, "jiezi"}, {15, "xuezi"}, {9, ""},      {16, ""}};
  for (const auto& p : placeholders) {
    SCOPED_TRACE(p.type);
    EXPECT_EQ(EquiptIcon::DefaultSprite(p.type), p.sprite);
  }
  // The doll with nothing worn: every slot its placeholder, no badge, not tappable.
  view->Init();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EquiptIcon* cell = view->m_playerEquipment->m_equiptList[static_cast<size_t>(i)].get();
    // The list order is fixed: slot i holds item type 10 + i, so index 0 is the weapon.
    EXPECT_EQ(cell->itemType(), 10 + i);
    EXPECT_EQ(cell->m_iconImg->sprite(), EquiptIcon::DefaultSprite(10 + i));
    EXPECT_FALSE(Shown(cell->m_itemLeave.get()));
    EXPECT_FALSE(cell->m_iconBtn->interactable());
    EXPECT_FALSE(Shown(cell->m_selectImg.get()));
  }
}

TEST_F(BagTabTest, TheDollBadgesEnhanceOrRefineLevelsAndEveryDollRedrawsWithEnhanceOnAChange) {
  Wear(2001);
  // The two levels differ so that the badge shows which one was read.
  Slots()->qianghuaWuQi = 3;
  Slots()->jinglianWuQi = 2;
  auto* bagView = MakeView();
  auto* other = MakeView();  // stands for an equipment tab's doll
  ASSERT_TRUE(bagView && other);
  PlayerEquipment* doll = other->m_playerEquipment.get();
  struct Case {
    EquiptType kind;
    const char* badge;
  };
  // XiLian has no level of its own on the badge and falls back to the enhance level, 3.
  for (const Case& c : {Case{EquiptType::QiangHua, "Lv3"}, Case{EquiptType::JingLian, "Lv2"}, Case{EquiptType::XiLian, "Lv3"}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    doll->InitEquipt(c.kind);
    EXPECT_EQ(doll->m_equiptList[0]->m_itemLeave->text(), c.badge);
    EXPECT_EQ(doll->m_equiptList[0]->m_iconImg->sprite(), "sword");
    EXPECT_TRUE(doll->m_equiptList[0]->m_iconBtn->interactable());
  }
  // Leaves this doll on "Lv2", so the "Lv3" expected below can only come from the redraw after the
  // change.
  doll->InitEquipt(EquiptType::JingLian);
  bagView->Init();
  Wear(2002);  // announces "Player_ChangeEquipt"
  Drain();
  for (PlayerEquipment* d : {bagView->m_playerEquipment.get(), doll}) {
    EXPECT_EQ(d->m_equiptList[0]->csvItem()->itemId, 2002);
    // The level belongs to the slot and not to the item: 2002 takes over the 3 that was set while
    // 2001 was worn.
    EXPECT_EQ(d->m_equiptList[0]->m_itemLeave->text(), "Lv3");
  }
  // The selection frame follows the very item object.
  doll->SetSelectBg(doll->m_equiptList[0]->csvItem());
  EXPECT_TRUE(Shown(doll->m_equiptList[0]->m_selectImg.get()));
  doll->SetSelectBg(Item(2002));  // the same id, another row
  EXPECT_FALSE(Shown(doll->m_equiptList[0]->m_selectImg.get()));
}

TEST_F(BagTabTest, ATapOnAWornSlotOpensItsTipOnTheBagAndSelectsTheSlotInAnEquipmentTab) {
  Wear(2001);
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->Init();
  EquiptIcon* weapon = view->m_playerEquipment->m_equiptList[0].get();
  weapon->m_iconBtn->onClick.Invoke();
  Drain();
  ASSERT_EQ(CountOf("ShowItemTips"), 1u);
  EXPECT_NE(Delivered("ShowItemTips")[0].find("\"ItemId\":2001"), std::string::npos);
  EXPECT_EQ(CountOf("Player_ClickEquiptCompItem"), 0u);

  // The same slot as an equipment tab's cell.
  auto* made = engine::GameObject::Create("Comp", canvasRoot.get(), true);
  // The object carries nothing but this component, so the handler is called directly instead of
  // through a button.
  auto* comp = made->AddComponent<EquiptCompIcon>();
  comp->UpdateItem(weapon->csvItem());
  comp->OnClickBtn();
  Drain();
  // Still the one tip from the bag's doll: this kind of cell reports the selection and opens no
  // tip.
  EXPECT_EQ(CountOf("ShowItemTips"), 1u);
  ASSERT_EQ(CountOf("Player_ClickEquiptCompItem"), 1u);
  EXPECT_NE(Delivered("Player_ClickEquiptCompItem")[0].find("\"ItemId\":2001"), std::string::npos);
  // An empty cell sends nothing.
  comp->UpdateItem(nullptr);
  comp->OnClickBtn();
  Drain();
  EXPECT_EQ(CountOf("Player_ClickEquiptCompItem"), 1u);
}

TEST_F(BagTabTest, TheLevelUpBurstHidesAfterItsDelayAndASecondBurstRestartsIt) {
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  PlayerEquipment* doll = view->m_playerEquipment.get();
  doll->PlayUpgradeEffect();
  ASSERT_NE(doll->upgradeEffect(), nullptr);
  EXPECT_TRUE(doll->upgradeEffect()->activeSelf());
  EXPECT_EQ(doll->upgradeEffect()->transform()->localPosition(), engine::Vector3(0, 138, 0));
  engine->Step(60);  // 1 s
  doll->PlayUpgradeEffect();
  engine::GameObject* first = doll->upgradeEffect();
  // The delay must lie between 1 s and 1.6 s. Had the first burst's wait gone on, it would have
  // ended by 1.6 s on this clock and the object would already be hidden at 2 s.
  engine->Step(60);  // 2 s: 1 s after the second burst
  EXPECT_TRUE(doll->upgradeEffect()->activeSelf()) << "the second burst restarted the wait";
  engine->Step(36);  // 2.6 s
  EXPECT_FALSE(doll->upgradeEffect()->activeSelf());
  EXPECT_FALSE(doll->hideRunning());
  EXPECT_EQ(doll->upgradeEffect(), first) << "one burst object, shown again";
  // Hidden while showing and enabled again: the burst does not come back, the model is asked for.
  doll->PlayUpgradeEffect();
  doll->gameObject()->SetActive(false);
  doll->gameObject()->SetActive(true);
  EXPECT_FALSE(doll->upgradeEffect()->activeSelf());
  Drain();
  EXPECT_GE(CountOf("Player_AddModule"), 1u);
}

TEST_F(BagTabTest, TheDollShowsTheLevelAndTheFigureOfEachSchool) {
  using Game::Scripts::Entity::LeadSkillType;
  auto* view = MakeView();
  ASSERT_NE(view, nullptr);
  // Set before Init, which writes the level to the doll.
  Player()->lvPlayer = 37;
  view->Init();
  EXPECT_EQ(view->m_playerEquipment->m_playerLeave->text(), "37");
  const LeadSkillType schools[] = {LeadSkillType::JinZhan, LeadSkillType::FuZhou, LeadSkillType::YaoNu, LeadSkillType::FeiJian};
  for (LeadSkillType school : schools) {
    SCOPED_TRACE(static_cast<int>(school));
    Framework::DataSource::LobbyDS::Instance()->skillData()->MCurrentLeadSkillType = school;
    // Switching the view off and on is enough to make the doll pick its figure again; no Init runs
    // between the schools.
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    auto* figure = view->m_playerEquipment->m_playerImg->GetComponent<engine::Image>();
    // The sprite name ends in the enum's number, so renumbering the schools would also change
    // which pictures are needed.
    EXPECT_EQ(figure->sprite(), "head_lead_" + std::to_string(static_cast<int>(school)));
  }
}

}  // namespace

namespace {

TEST_F(BagTabTest, TheCleanUpStepPointsAtDecompositionWhenTheTabIsMade) {
  // 27 and 29 are the neighbours of the one step that shows the pointer.
  for (int step : {27, 28, 29}) {
    SCOPED_TRACE(step);
    Restart();
    SetUp();
    charactertest::PointerRecord pointer;
    // Installed before MakeView, because the pointer is shown while the view is being created and
    // would otherwise go unrecorded.
    pointer.Install(*engine);
    Player()->YinDaoNum = step;
    auto* view = MakeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(pointer.shown.size(), step == 28 ? 1u : 0u);
    if (step == 28) {
      EXPECT_EQ(pointer.shown[0].text, "装备太多，需要清理清理。");
      EXPECT_EQ(pointer.shown[0].button, view->m_ButtonList[1].get());
      EXPECT_EQ(pointer.shown[0].presses, 0);
    }
    view->Init();
    EXPECT_EQ(pointer.shown.size(), step == 28 ? 1u : 0u) << "only at the tab's creation";
  }
}

}  // namespace
