// Item tips through the tips broker: the tip view is requested on the first tip and shows the
// latest payload when it arrives, payloads without an item are dropped, a bag equipment item is
// compared with the one worn in its slot (arrows per row, both panels equally tall), each panel's
// height follows its rows, and the wear button puts the item on once, after a level check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Entity/EquipmentEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "screens/Items/EquiptTips.h"
#include "screens/Items/PropertyItem.h"
#include "screens/Items/TipsItemInfo.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/TestKit.h"
#include "ScreensWorld.h"

namespace {

using Framework::Manager::TipsManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::EquiptTips;
using Game::Scripts::Game::UIViews::ItemTips;
using Game::Scripts::Game::UIViews::PropertyItem;
using Game::Scripts::Game::UIViews::TipsItemInfo;

// Items the tip examples need: a robe with two base rows, life and three additional rows; a
// robe without attributes; a pill with a short description; a level-3 sword.
constexpr const char* kTipItems = R"(
    {"itemId": 2010, "itemType": 12, "itemQuality": 4, "itemLv": 1, "hpTop": 20, "attackPhys": 5, "defenPhys": 3,
     "attackSpeed": 2, "hpGet": 1, "attackTwo": 4, "itemName": "紫袍"},
    {"itemId": 2011, "itemType": 12, "itemQuality": 2, "itemLv": 1, "itemName": "布袍"},
    {"itemId": 2012, "itemType": 10, "itemQuality": 3, "itemLv": 3, "attackPhys": 6, "itemName": "钢剑"},
    {"itemId": 1009, "itemType": 5, "itemQuality": 2, "maxItemNum": 99, "itemEsc": "服用后修为大增", "itemName": "丹药"},)";

class ItemTipsTest : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/EquiptTips.prefab");
    // Combat power weighs attack and life by 1 (weights are out of 100).
    std::string config = screenstest::kScreensConfig;
    const std::string weights = R"("attackPhys": 1, "hpTop": 1)";
    config.replace(config.find(weights), weights.size(), R"("attackPhys": 100, "hpTop": 100)");
    const std::string items = R"("itemList": [)";
    config.replace(config.find(items), items.size(), items + kTipItems);
    LoadPlayer(0, config.c_str());
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    TipsManager::Instance()->AddEvent();  // the view root's part at start-up
  }
  void Tip(int itemId, bool bag, int count = 0) { Tip(itemId ? Item(itemId) : nullptr, bag, count); }
  void Tip(const Framework::DataConfig::CsvItem* item, bool bag, int count = 0) {
    auto info = std::make_shared<TipsItemInfo>(item, bag);
    info->mItemNum = count;
    Bus()->DispatchEvent(Framework::Events::ShowItemTips, info);
  }
  EquiptTips* View() {
    const auto* m = UIManager::Instance()->Find("EquiptTips");
    return m && m->UI ? m->UI->GetComponent<EquiptTips>() : nullptr;
  }
  bool Visible() { return View() && View()->transform()->localScale().x == 1.0f; }
  void Wear(int itemId) { Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(itemId)); }
  ItemTips& First() { return *View()->m_itemTips; }
  ItemTips& Second() { return *View()->m_equiptTips; }
  static float Height(ItemTips& panel) { return panel.gameObject()->rectTransform()->sizeDelta().y; }
  // "name:arrow" for each shown row of a block, arrow "" when none shows.
  static std::vector<std::string> Rows(engine::GameObject* block) {
    std::vector<std::string> out;
    for (size_t i = 0; i < block->childCount(); ++i) {
      engine::GameObject* row = block->GetChild(i);
      auto* item = row->GetComponent<PropertyItem>();
      if (!row->activeSelf() || !item) continue;
      const bool arrow = item->m_upgradeImg->gameObject()->activeSelf();
      out.push_back(item->m_propertyTxt->text() + (arrow ? item->m_upgradeImg->sprite() : ""));
    }
    return out;
  }
};

TEST_F(ItemTipsTest, TwoTipsBeforeTheViewArrivesShowTheSecond) {
  Tip(1007, false, 12);
  Tip(2003, false);
  engine->Step(3);
  EXPECT_EQ(CountOf("Lobby_ShowGo"), 2u) << "requested twice; the view manager drops the second";
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(TipsManager::Instance()->equiptTips(), View());
  ASSERT_TRUE(View()->shownItem());
  EXPECT_EQ(View()->shownItem()->itemId, 2003);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(TipsManager::Instance()->m_showTipsItem, nullptr);

  // From now on a tip shows at once, without a request.
  Tip(1007, false, 12);
  Drain();
  EXPECT_EQ(CountOf("Lobby_ShowGo"), 2u);
  EXPECT_EQ(First().m_itemNameTxt->text(), "扫荡券");
  EXPECT_EQ(First().m_leaveTxt->text(), "数量：12");
  Bus()->DispatchEvent(Framework::Events::HideTips);
  Drain();
  EXPECT_FALSE(Visible());
}

TEST_F(ItemTipsTest, ATipWithoutAnItemIsDropped) {
  engine::LogCapture log;
  Tip(0, true);
  Framework::DataConfig::CsvItem blank;
  Bus()->DispatchEvent(Framework::Events::ShowItemTips, std::make_shared<TipsItemInfo>(&blank, false));
  engine->Step(3);
  EXPECT_EQ(CountOf("Lobby_ShowGo"), 0u);
  EXPECT_EQ(View(), nullptr);
  EXPECT_TRUE(log.Contains("物品数据为空"));
}

struct HeightCase {
  const char* what;
  int item;
  bool bag;
  float height;
  bool button;
};

// 275 + 75 per block + 38.2 per shown row + 132 with the button, 22 without.
TEST_F(ItemTipsTest, EachPanelIsAsTallAsItsRows) {
  const HeightCase cases[] = {
      {"two base rows, life and three additional rows, no button", 2010, false, 676.2f, false},
      {"the same robe from the bag, no robe worn: the button", 2010, true, 786.2f, true},
      {"no attributes: neither block", 2011, false, 275 + 22, false},
      {"a sword from a reward list, life only in the additional block", 2002, false, 275 + 75 + 38.2f + 22, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tip(c.item, c.bag);
    engine->Step(3);
    ASSERT_NE(View(), nullptr);
    EXPECT_NEAR(Height(First()), c.height, 0.01f);
    EXPECT_NEAR(First().mSizeData.y, c.height, 0.01f);
    EXPECT_EQ(First().m_equiptBtn->gameObject()->activeSelf(), c.button);
    EXPECT_FALSE(Second().shown());
    EXPECT_FALSE(First().m_isEquiptImg->activeSelf()) << "only the worn panel carries the badge";
  }
  // Life shows once, among the additional rows, with its base value.
  Tip(2010, false);
  Drain();
  EXPECT_EQ(Rows(First().m_defaultTransform.get()), (std::vector<std::string>{"物理攻击：", "物理防御："}));
  EXPECT_EQ(Rows(First().m_additionTransform.get()),
            (std::vector<std::string>{"生命上限：", "会心一击：", "攻击速度：", "生命吸取："}));
}

TEST_F(ItemTipsTest, AConsumableShowsItsCountAndDescription) {
  Bag()->AddItem(*Item(1009), true);
  Bag()->AddItem(*Item(1009), true);
  struct Case {
    int count;
    const char* line;
  } cases[] = {{5, "数量：5"}, {0, "数量：2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Tip(1009, false, c.count);
    engine->Step(3);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(First().m_leaveTxt->text(), c.line);
    EXPECT_EQ(First().m_patTxt->text(), "说明：服用后修为大增");
    EXPECT_EQ(First().m_attackTxt->text(), "");
    EXPECT_NEAR(Height(First()), 265.0f, 0.01f) << "a one-line description counts as 60";
    EXPECT_FALSE(First().m_equiptBtn->gameObject()->activeSelf());
    EXPECT_FALSE(First().m_defaultG->activeSelf());
    EXPECT_FALSE(First().m_additionG->activeSelf());
  }
}

struct CompareCase {
  const char* what;
  int worn;
  int item;
  const char* arrow;  // on the attack row of the tapped item
};

TEST_F(ItemTipsTest, ABagItemIsComparedRowByRowWithTheWornOne) {
  const CompareCase cases[] = {
      {"better sword", 2001, 2002, "shang"},
      {"worse sword", 2002, 2001, "xia"},
      {"equal sword", 2001, 2001, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Wear(c.worn);
    // A copy, as bag entries are: not the worn entry itself.
    const Framework::DataConfig::CsvItem bagPiece = *Item(c.item);
    Tip(&bagPiece, true);
    engine->Step(3);
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(First().shown());
    ASSERT_TRUE(Second().shown());
    EXPECT_EQ(First().showItem()->itemId, c.item);
    EXPECT_EQ(Second().showItem()->itemId, c.worn);
    EXPECT_EQ(Rows(First().m_defaultTransform.get()), std::vector<std::string>{std::string("物理攻击：") + c.arrow});
    EXPECT_EQ(Rows(Second().m_defaultTransform.get()), std::vector<std::string>{"物理攻击："}) << "the worn panel never compares";
    EXPECT_TRUE(First().m_equiptBtn->gameObject()->activeSelf());
    EXPECT_FALSE(Second().m_equiptBtn->gameObject()->activeSelf());
    EXPECT_FALSE(First().m_isEquiptImg->activeSelf());
    EXPECT_TRUE(Second().m_isEquiptImg->activeSelf());
    // The worn panel, without a button, is raised to the compared panel's height.
    EXPECT_NEAR(Height(First()), 275 + 75 + 38.2f + 132, 0.01f);
    EXPECT_NEAR(Height(Second()), Height(First()), 0.01f);
  }
  // The dimmed backdrop is the close button: each panel is checked alone, and they stand apart.
  layoutkit::ExpectTextsApart(First().gameObject(), true);
  layoutkit::ExpectTextsApart(Second().gameObject(), true);
  EXPECT_FALSE(layoutkit::BoxOf(First().gameObject()).Overlaps(layoutkit::BoxOf(Second().gameObject())));
}

TEST_F(ItemTipsTest, TheWornPieceItselfShowsAloneAsWorn) {
  Wear(2001);
  const auto* worn = Framework::DataSource::LobbyDS::Instance()->MainEquipment()->WornItem(10);
  ASSERT_NE(worn, nullptr);
  Tip(worn, true);
  engine->Step(3);
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(First().shown());
  ASSERT_TRUE(Second().shown());
  EXPECT_EQ(Second().showItem()->itemId, 2001);
  EXPECT_EQ(View()->shownItem(), nullptr) << "nothing to wear";
}

TEST_F(ItemTipsTest, TheWearButtonChecksTheLevelAndWearsOnce) {
  Player()->lvPlayer = 2;
  struct Case {
    const char* what;
    int item;
    bool worn;
  } cases[] = {{"level equal to the player's", 2002, true}, {"one level above", 2012, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delivered.clear();
    engine::LogCapture log;
    const Framework::DataConfig::CsvItem bagPiece = *Item(c.item);
    Tip(&bagPiece, true);
    engine->Step(3);
    ASSERT_TRUE(Visible());
    const std::string equip = "Canvas/EquiptTips/Item/Equip";
    EXPECT_TRUE(engine::ui::PressPath(equip));
    EXPECT_TRUE(engine::ui::PressPath(equip));
    Drain();
    if (c.worn) {
      ASSERT_EQ(CountOf("TipsEquiptItem"), 1u);
      EXPECT_NE(Delivered("TipsEquiptItem")[0].find("\"itemId\":2002"), std::string::npos);
      EXPECT_EQ(CountOf("HideTips"), 1u);
      EXPECT_FALSE(Visible());
    } else {
      EXPECT_EQ(CountOf("TipsEquiptItem"), 0u);
      EXPECT_TRUE(log.Contains("等级不够，无法装备"));
      EXPECT_NE(Delivered("Lobby_SystemTips").at(0).find("您的等级不够， 最低等级3"), std::string::npos);
      EXPECT_TRUE(Visible()) << "the tip stays open";
    }
  }
}

}  // namespace
