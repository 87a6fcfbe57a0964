// The new-equipment hint: the battle coordinator queues better pieces entering the bag and shows
// the hint; the hint shows one suggestion at a time with a countdown from 6, wears it on a tap or
// at 0 and moves to the next, and wears everything pending when a battle of stage group 4 or
// below is left, also pieces queued at the level's claim before the hint came up. Every
// suggestion re-shows the hint: one tap still wears one piece.
#include <gtest/gtest.h>

#include <string>

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "character/Views/EquiptHintView.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Entity/EquipmentEntity.h"
#include "engine/core/GameObject.h"
#include "framework/Events.h"
#include "framework/Manager/UIManager.h"
#include "framework/Module/ModuleRegistry.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/TestKit.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameModule;
using Framework::IInterface::ModuleRegistry;

class EquipHintTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/EquiptHintView.prefab");
    std::string config = charactertest::CharacterConfig();
    // Combat power weighs attack and life by 1 (weights are out of 100).
    const std::string weights = R"("attackPhys": 1, "hpTop": 1)";
    config.replace(config.find(weights), weights.size(), R"("attackPhys": 100, "hpTop": 100)");
    const std::string items = R"("itemList": [)";
    config.replace(config.find(items), items.size(), items + R"(
      {"itemId": 2004, "itemType": 11, "itemQuality": 3, "itemLv": 1, "hpTop": 5, "itemName": "皮盔"},
      {"itemId": 2005, "itemType": 11, "itemQuality": 4, "itemLv": 1, "hpTop": 8, "itemName": "铁盔"},)");
    const std::string towers = R"("towerList": [)";
    config.replace(config.find(towers), towers.size(), towers + R"(
      {"towerId": 10201, "towerType": 1, "section": 3, "sectionName": "深渊", "groupTower": 5, "needVitality": 5},)");
    config_ = config;
    LoadPlayer(0, config_.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
    Player()->lvPlayer = 10;
    ModuleRegistry::Of(*engine).SetLive(ModuleRegistry::kGameModuleId, &module);
    module.Create(nullptr, GameModule::kModuleId);
    module.Activate();
    Wear(2001);
    Drain();
  }
  void TearDown() override { ModuleRegistry::Of(*engine).ClearLive(); }

  void Wear(int id) { Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(id)); }
  void PickUp(int id) { Bag()->AddItem(Item(id), true); }
  const Framework::DataConfig::CsvItem* Worn(int type) {
    return Framework::DataSource::LobbyDS::Instance()->MainEquipment()->WornItem(type);
  }
  int WornId(int type) { return Worn(type) ? Worn(type)->itemId : 0; }
  EquiptHintView* View() {
    const auto* m = Framework::Manager::UIManager::Instance()->Find("EquiptHintView");
    return m && m->UI ? m->UI->GetComponent<EquiptHintView>() : nullptr;
  }
  bool Open() { return View() && View()->transform()->localScale().x == 1.0f; }
  int Shown() { return View() && View()->item() ? View()->item()->itemId : 0; }
  std::string Label() { return View()->m_equiptTxt->text(); }
  void Press() { ASSERT_TRUE(engine::ui::PressPath("Canvas/EquiptHintView/Tips/Hint")); }
  void Seconds(float s) { engine->Step(static_cast<int>(s * 60.0f + 0.5f)); }

  GameModule module;
};

TEST_F(EquipHintTest, TheStrongerOfTwoHelmetsIsSuggestedAndALaterOneFollows) {
  PickUp(2004);
  PickUp(2005);
  engine->Step(3);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Shown(), 2005) << "the stronger helmet replaced the first in the queue";
  EXPECT_TRUE(module.QueuedEquipment().empty());
  Press();
  engine->Step(2);
  EXPECT_EQ(WornId(11), 2005);
  EXPECT_FALSE(Open());

  // Worn 2005: a weaker helmet is never suggested; a better one shown while another waits.
  Wear(2004);
  PickUp(2005);
  engine->Step(3);
  ASSERT_EQ(Shown(), 2005);
  Wear(2003);  // the weakest: any helmet now beats it
  PickUp(2004);
  engine->Step(3);
  EXPECT_EQ(Shown(), 2005) << "a suggestion on display stays";
  Press();
  engine->Step(2);
  EXPECT_EQ(WornId(11), 2005);
  EXPECT_EQ(Shown(), 2004) << "the queued one follows";
}

TEST_F(EquipHintTest, AWeaponThenAHelmetEachWithItsCountdown) {
  PickUp(2002);
  PickUp(2004);
  engine->Step(3);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Shown(), 2002) << "queued first";
  EXPECT_EQ(Label(), "立即装备(6)");
  Seconds(1.5f);
  EXPECT_EQ(Label(), "立即装备(5)");
  Seconds(4);
  EXPECT_EQ(WornId(10), 2001) << "not before 6 s";
  Seconds(1);
  EXPECT_EQ(WornId(10), 2002) << "worn at the end of the countdown";
  EXPECT_EQ(Shown(), 2004);
  EXPECT_EQ(Label(), "立即装备(6)") << "a fresh countdown";
  layoutkit::ExpectTextsApart(View()->gameObject(), 1280);
  // One tap wears one piece, though every suggestion showed the view again.
  Press();
  engine->Step(2);
  EXPECT_EQ(WornId(11), 2004);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Bag()->GetItemNumByItemID(2002), 0);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2004), 0);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2001), 1) << "the sword taken off went back";
}

TEST_F(EquipHintTest, LeavingAnEarlyBattleWearsEverythingPending) {
  struct Case {
    int tower;
    bool wearsAll;
  } cases[] = {{10004, true}, {10201, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tower);
    Wear(2001);
    Wear(2003);
    auto* levels = GameLevelDataManager::Instance();
    levels->SetCurrentLevelValue(c.tower);
    PickUp(2002);
    PickUp(2005);
    engine->Step(3);
    ASSERT_EQ(Shown(), 2002);
    Seconds(2.5f);
    Bus()->DispatchEvent(Framework::Events::OnExitGame);
    engine->Step(2);
    if (c.wearsAll) {
      EXPECT_EQ(WornId(10), 2002);
      EXPECT_EQ(WornId(11), 2005);
      EXPECT_FALSE(Open());
    } else {
      EXPECT_EQ(WornId(10), 2001);
      EXPECT_TRUE(Open());
      EXPECT_EQ(Label(), "立即装备(4)") << "the countdown goes on";
      Seconds(4);
      EXPECT_EQ(WornId(10), 2002);
      EXPECT_EQ(Shown(), 2005);
      Press();
      engine->Step(2);
      EXPECT_EQ(WornId(11), 2005);
    }
  }
}

// The level's goods reach the bag at its claim, right before the exit: their suggestions are
// queued before the hint has come up, and an early battle's exit wears them all the same.
TEST_F(EquipHintTest, GoodsClaimedJustBeforeAnEarlyExitAreWornWithoutTheHint) {
  struct Case {
    int tower;
    bool wearsAll;
  } cases[] = {{10004, true}, {10201, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tower);
    Wear(2001);
    Wear(2003);
    Drain();
    GameLevelDataManager::Instance()->SetCurrentLevelValue(c.tower);
    PickUp(2002);
    PickUp(2005);
    Bus()->DispatchEvent(Framework::Events::OnExitGame);
    engine->Step(3);
    EXPECT_EQ(WornId(10), c.wearsAll ? 2002 : 2001);
    EXPECT_EQ(WornId(11), c.wearsAll ? 2005 : 2003);
    EXPECT_EQ(Open(), !c.wearsAll);
    if (!c.wearsAll) {
      EXPECT_EQ(Shown(), 2002);
      Press();
      engine->Step(2);
      Press();
      engine->Step(2);
      EXPECT_FALSE(Open());
    }
  }
}

}  // namespace
