// Item tips through the tips broker: the tip view is requested on the first tip and shows the
// latest payload when it arrives, payloads without an item are dropped, a bag equipment item is
// compared with the one worn in its slot, and its equip button puts it on once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Entity/EquipmentEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "screens/Items/TipsItemInfo.h"
#include "screens/Items/EquiptTips.h"
#include "tests/kit/TestKit.h"
#include "ScreensWorld.h"

namespace {

using Framework::Manager::TipsManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::EquiptTips;
using Game::Scripts::Game::UIViews::TipsItemInfo;

class ItemTipsTest : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/EquiptTips.prefab");
    // Combat power weighs attack and life by 1 (weights are out of 100).
    std::string config = screenstest::kScreensConfig;
    const std::string weights = R"("attackPhys": 1, "hpTop": 1)";
    config.replace(config.find(weights), weights.size(), R"("attackPhys": 100, "hpTop": 100)");
    LoadPlayer(0, config.c_str());
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    TipsManager::Instance()->AddEvent();  // the view root's part at start-up
  }
  void Tip(int itemId, bool bag, int count = 0) {
    auto info = std::make_shared<TipsItemInfo>(itemId ? Item(itemId) : nullptr, bag);
    info->mItemNum = count;
    Bus()->DispatchEvent(Framework::Events::ShowItemTips, info);
  }
  EquiptTips* View() {
    const auto* m = UIManager::Instance()->Find("EquiptTips");
    return m && m->UI ? m->UI->GetComponent<EquiptTips>() : nullptr;
  }
  bool Visible() { return View() && View()->transform()->localScale().x == 1.0f; }
  void LobbyDSWear(int itemId) { Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(itemId)); }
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
  EXPECT_EQ(View()->m_itemName->text(), "扫荡券");
  EXPECT_EQ(View()->m_itemInfo->text(), "类型：道具　数量：12");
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

struct CompareCase {
  const char* what;
  int worn;
  int item;
  bool bag;
  bool compared;
  bool equip;
  const char* compare;
  const char* props;
};

TEST_F(ItemTipsTest, ABagEquipmentItemIsComparedWithTheWornOne) {
  const CompareCase cases[] = {
      {"better sword from the bag", 2001, 2002, true, true, true, "战力 +5", "物理攻击 +9"},
      {"worse sword from the bag", 2002, 2001, true, true, true, "战力 -5", "物理攻击 +4"},
      {"helmet, none worn", 2001, 2003, true, false, true, "", "生命上限 +3"},
      {"sword in a reward list", 2001, 2002, false, false, false, "", "物理攻击 +9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyDSWear(c.worn);
    Tip(c.item, c.bag);
    engine->Step(3);
    EquiptTips* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownItem()->itemId, c.item);
    EXPECT_EQ(view->m_wornPanel->activeSelf(), c.compared);
    EXPECT_EQ(view->m_equipBtn->gameObject()->activeSelf(), c.equip);
    EXPECT_EQ(view->m_itemCompare->text(), c.compare);
    EXPECT_EQ(view->m_itemProps->text(), c.props);
    if (c.compared) {
      EXPECT_EQ(view->m_wornName->text(), Item(c.worn)->itemName);
    }
    // The panels never overlap: compared, the item stands below the worn one.
    const float y = view->m_itemPanel->rectTransform()->anchoredPosition().y;
    EXPECT_EQ(y < 0.0f, c.compared);
  }
}

TEST_F(ItemTipsTest, TheEquipButtonPutsTheItemOnOnce) {
  LobbyDSWear(2001);
  Tip(2002, true);
  engine->Step(3);
  ASSERT_TRUE(Visible());
  const std::string equip = "Canvas/EquiptTips/Item/Equip";
  EXPECT_TRUE(engine::ui::PressPath(equip));
  EXPECT_TRUE(engine::ui::PressPath(equip));
  Drain();
  ASSERT_EQ(CountOf("TipsEquiptItem"), 1u);
  EXPECT_NE(Delivered("TipsEquiptItem")[0].find("\"itemId\":2002"), std::string::npos);
  EXPECT_EQ(CountOf("HideTips"), 1u);
  EXPECT_FALSE(Visible());
}

}  // namespace

namespace {

TEST(ItemTipsText, AttributesAreListedBaseFirstAtMostFourLines) {
  Framework::DataConfig::CsvItem item;
  EXPECT_EQ(EquiptTips::PropsText(item), "");
  item.hpTop = 50;
  item.attackPhys = 7;
  item.attackSpeed = 3;
  EXPECT_EQ(EquiptTips::PropsText(item), "生命上限 +50\n物理攻击 +7\n攻击速度 +3");
  item.defenPhys = 2;
  item.defenFir = 1;
  EXPECT_EQ(EquiptTips::PropsText(item), "生命上限 +50\n物理攻击 +7\n物理防御 +2\n火焰抵抗 +1");
}

}  // namespace
