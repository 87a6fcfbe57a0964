// The decomposition page: the grid holds every piece of equipment in the bag and at least 35
// cells, the quality toggles preselect pieces (replacing manual choices) and are kept in the bag,
// a tap flips one piece, the total follows the selection, and the decompose button hands the
// selection to the battle coordinator, which removes the pieces and credits their jade once in
// one action (a second press before that finds them gone). At tutorial step 28 the pointer shows
// on the button and decomposing moves the step to 29.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Manager/GameModule.h"
#include "character/Items/FenjieIcon.h"
#include "character/Views/EquiptFenjieView.h"
#include "data/Entity/PlayerBagEntity.h"
#include "engine/core/GameObject.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Module/ModuleRegistry.h"
#include "screens/Views/ViewKeys.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/TestKit.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Game::Manager::GameModule;
using Game::Scripts::Game::UIViews::FenjieIcon;
using Framework::IInterface::ModuleRegistry;

// Pieces of each quality with their jade, and two bag items that are not equipment.
constexpr const char* kPieces = R"(
    {"itemId": 3001, "itemType": 12, "itemQuality": 1, "itemLv": 1, "decompose": 10, "itemName": "白袍"},
    {"itemId": 3002, "itemType": 13, "itemQuality": 3, "itemLv": 1, "decompose": 20, "itemName": "蓝带"},
    {"itemId": 3003, "itemType": 14, "itemQuality": 4, "itemLv": 1, "decompose": 30, "itemName": "紫镯"},
    {"itemId": 3004, "itemType": 15, "itemQuality": 5, "itemLv": 1, "decompose": 40, "itemName": "橙靴"},)";

class DecompositionTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    for (const char* f : {"main/ui/EquiptFenjieView.prefab", "main/audio/Zhangbeifenjie.wav", "main/audio/click.wav"}) CopyShipped(f);
    std::string config = charactertest::CharacterConfig();
    const std::string items = R"("itemList": [)";
    config.replace(config.find(items), items.size(), items + kPieces);
    config_ = config;
    LoadPlayer(0, config_.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
    pointer.Install(*engine);
    ModuleRegistry::Of(*engine).SetLive(ModuleRegistry::kGameModuleId, &module);
    module.Create(nullptr, GameModule::kModuleId);
    module.Activate();
    Drain();
  }
  void TearDown() override { ModuleRegistry::Of(*engine).ClearLive(); }

  void Add(int id, int copies = 1) {
    for (int i = 0; i < copies; ++i) Bag()->AddItem(Item(id), false);
  }
  void Open() {
    Framework::Manager::ShowView(EquiptFenjieView::Key);
    engine->Step(3);
  }
  EquiptFenjieView* View() {
    const auto* m = Framework::Manager::UIManager::Instance()->Find("EquiptFenjieView");
    return m && m->UI ? m->UI->GetComponent<EquiptFenjieView>() : nullptr;
  }
  std::vector<int> Selected() {
    std::vector<int> ids;
    for (const auto* item : View()->selected()) ids.push_back(item->itemId);
    return ids;
  }
  // The shown cell of a listed piece.
  FenjieIcon* CellOf(int itemId) {
    for (auto* cell : canvasRoot->GetComponentsInChildren<FenjieIcon>())
      if (cell->gameObject()->activeInHierarchy() && cell->bagItem() && cell->bagItem()->itemId == itemId) return cell;
    return nullptr;
  }
  bool Press(const std::string& path) { return engine::ui::PressPath("Canvas/EquiptFenjieView/" + path); }
  // A tap on a cell through the raycast, as a finger would.
  static bool Tap(const FenjieIcon* cell) {
    std::string path;
    for (const engine::GameObject* go = cell->gameObject(); go; go = go->parent()) path = "/" + go->name() + path;
    return engine::ui::PressPath(path.substr(1));
  }

  GameModule module;
  charactertest::PointerRecord pointer;
};

TEST_F(DecompositionTest, TheGridHasRoomForEveryPieceAndAtLeast35Cells) {
  struct Case {
    int pieces;
    int cells;
  } cases[] = {{0, 35}, {33, 40}, {36, 45}, {40, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces);
    Bag()->m_allItemList.clear();
    Add(3002, c.pieces);
    Add(1007);  // sweep tickets and keys never show
    Framework::Manager::CloseView(EquiptFenjieView::Key, true);
    engine->Step(2);
    Open();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(static_cast<int>(View()->items().size()), c.pieces);
    EXPECT_EQ(View()->_uiVertical->m_listCount, c.cells);
    EXPECT_EQ(View()->total(), 20 * c.pieces);
    EXPECT_EQ(View()->m_allCountTxt->text(), std::to_string(20 * c.pieces));
    EXPECT_EQ(View()->m_fenjieList[0]->m_itemLeave->gameObject()->activeSelf(), c.pieces > 0) << "badge hidden at 0";
  }
}

TEST_F(DecompositionTest, TogglesPreselectAndReplaceManualChoices) {
  Add(3001);
  Add(3002);
  Add(3003);
  Add(3004);
  Add(1008);
  Bag()->lanIsOn = false;
  Bag()->chengIsOn = true;
  Open();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Selected(), std::vector<int>{3004}) << "only the orange piece";
  EXPECT_EQ(View()->total(), 40);
  EXPECT_FALSE(View()->m_lanToggle->isOn());
  EXPECT_TRUE(View()->m_chengToggle->isOn());

  // A tap on the purple piece selects it; a tap on the orange one drops it.
  ASSERT_NE(CellOf(3003), nullptr);
  ASSERT_TRUE(Tap(CellOf(3003)));
  ASSERT_TRUE(Tap(CellOf(3004)));
  Drain();
  EXPECT_EQ(Selected(), std::vector<int>{3003});
  EXPECT_EQ(View()->total(), 30);
  EXPECT_TRUE(CellOf(3003)->markShown());
  EXPECT_FALSE(CellOf(3004)->markShown());

  // The blue toggle: every white, green and blue piece, and the orange one again; the purple
  // choice made by hand is gone.
  ASSERT_TRUE(Press("Toggles/Lan"));
  Drain();
  EXPECT_TRUE(Bag()->lanIsOn) << "kept in the bag";
  EXPECT_EQ(View()->total(), 10 + 20 + 40);
  EXPECT_FALSE(CellOf(3003)->markShown());
  // The grid's recycled rows run on under the bottom strip, which is drawn and hit over them:
  // the strip and the toggles are checked on their own, and stand clear of the grid's window.
  auto* page = View()->gameObject();
  layoutkit::ExpectTextsApart(page->Find("Toggles"), true);
  layoutkit::ExpectTextsApart(page->Find("Bottom"), true);
  const auto grid = layoutkit::BoxOf(page->Find("Grid"));
  EXPECT_FALSE(grid.Overlaps(layoutkit::BoxOf(page->Find("Bottom"))));
  EXPECT_FALSE(grid.Overlaps(layoutkit::BoxOf(page->Find("Toggles"))));

  // Reopened, the stored toggles hold.
  Framework::Manager::CloseView(EquiptFenjieView::Key, true);
  engine->Step(2);
  Open();
  EXPECT_TRUE(View()->m_lanToggle->isOn());
  EXPECT_FALSE(View()->m_ziToggle->isOn());
  EXPECT_TRUE(View()->m_chengToggle->isOn());
}

TEST_F(DecompositionTest, TappingAnEmptyCellDoesNothing) {
  Add(3002);
  Open();
  FenjieIcon* empty = nullptr;
  for (auto* cell : canvasRoot->GetComponentsInChildren<FenjieIcon>())
    if (cell->gameObject()->activeInHierarchy() && !cell->bagItem()) empty = cell;
  ASSERT_NE(empty, nullptr);
  Tap(empty);
  Drain();
  EXPECT_EQ(CountOf("EquiptChangeSelect"), 0u);
  EXPECT_FALSE(empty->markShown());
  EXPECT_EQ(View()->total(), 20);
}

TEST_F(DecompositionTest, ADoublePressDecomposesOnceAndCreditsTheJadeOnce) {
  Add(3001);
  Add(3002);
  Add(3003);
  Add(3004);
  Bag()->ziIsOn = true;
  Player()->YinDaoNum = EquiptFenjieView::kTutorialStep;
  const int jade = Player()->coinJade;
  Open();
  ASSERT_EQ(pointer.shown.size(), 1u);
  EXPECT_EQ(pointer.shown[0].text, EquiptFenjieView::kTutorialText);
  EXPECT_EQ(pointer.shown[0].button, View()->m_fenjieBtn.get());
  EXPECT_EQ(View()->total(), 60);

  ASSERT_TRUE(Press("Bottom/Fenjie"));
  ASSERT_TRUE(Press("Bottom/Fenjie"));
  EXPECT_EQ(Player()->YinDaoNum, EquiptFenjieView::kTutorialStep + 1);
  engine->Step(3);
  EXPECT_EQ(CountOf("Player_DecomposeItem"), 2u);
  const auto tips = Delivered("Lobby_SystemTips");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_NE(tips[0].find("分解成功，共获得灵玉60"), std::string::npos);
  EXPECT_EQ(Player()->coinJade, jade + 60) << "credited with the removal, once";
  EXPECT_EQ(Bag()->maxDecompositionEquipment, 3);
  EXPECT_EQ(Bag()->GetItemNumByItemID(3004), 1) << "the orange piece was not chosen";
  EXPECT_EQ(View()->items().size(), 1u) << "relisted";
  EXPECT_EQ(View()->total(), 0) << "the orange piece is not selected";
  auto* tipsManager = Framework::Manager::TipsManager::Instance();
  EXPECT_TRUE(tipsManager->skillEarningsCredited()) << "the pop-up only shows it";
}

TEST_F(DecompositionTest, NothingSelectedIsRefused) {
  Add(3004);
  Open();
  ASSERT_TRUE(Press("Bottom/Fenjie"));
  engine->Step(2);
  EXPECT_EQ(CountOf("Player_DecomposeItem"), 0u);
  const auto tips = Delivered("Lobby_SystemTips");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_NE(tips[0].find(EquiptFenjieView::kNothingChosen), std::string::npos);
  EXPECT_EQ(Bag()->GetItemNumByItemID(3004), 1);
}

}  // namespace
