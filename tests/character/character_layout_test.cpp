// The character screen's shipped templates on the 720x1280 portrait screen, filled with long
// values: no text runs over another text or a control it does not belong to, and none leaves the
// screen's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Views/PlayerView.h"
#include "character/Views/PlayerPropertyView.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/LayoutBoxes.h"
#include "CharacterWorld.h"

namespace {

using namespace layoutkit;

// Opens the level-up tab, the bag tab and the property page through the view manager and runs the
// shared overlap check on each. SetUp supplies the long values first, since the pages read them
// when shown. Each page gets enough frames to load before it is measured.
class CharacterLayoutTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    for (const char* name : {"Main_PlayerView", "PlayerUpgradeView", "PlayerEquiptView", "PlayerPropertyView"})
      CopyShipped(std::string("main/ui/") + name + ".prefab");
    for (const char* fx : {"fx_tupolg", "fx_tupolg_01", "fx_tupocg", "fx_23_UI_jueseshengji"})
      CopyShipped(std::string("main/vfx/") + fx + ".prefab");
    SetUpCharacter();
    Player()->lvPlayer = 1;
    Player()->coinMagic = 123456789;
    auto* ds = Framework::DataSource::LobbyDS::Instance();
    ds->MainEquipment()->ChangeEquipment(Item(2001));
    // Gives the weapon slot the wide badge "Lv120"; the nine-digit coin count above serves the
    // same end.
    ds->MainEquipmentComponent()->qianghuaWuQi = 120;
    for (int i = 0; i < 12; ++i) Bag()->AddItem(Item(i % 2 ? 2002 : 2003), false);
  }

  void Check(engine::GameObject* root) {
    // One more frame, so that the boxes are measured after the latest changes have been laid out.
    engine->Frame();
    ExpectTextsApart(root, false);
  }
};

TEST_F(CharacterLayoutTest, NoTextRunsOverAnotherTextOrAForeignControl) {
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    // Must be set before ShowView, which opens the page on this tab.
    Framework::Manager::TipsManager::Instance()->uiDefaultIndex = tab;
    Framework::Manager::ShowView(PlayerView::Key);
    Drain();
    // The fade takes a second, 60 steps, so 70 passes its end.
    engine->Step(70);  // loaded and faded in
    const auto* m = Framework::Manager::UIManager::Instance()->Find("Main_PlayerView");
    ASSERT_TRUE(m && m->UI);
    // Without this, a tab that failed to load would leave fewer texts to compare and the check
    // could pass emptily.
    ASSERT_NE(m->UI->GetComponent<PlayerView>()->TabView(tab), nullptr);
    Check(m->UI.get());
    Framework::Manager::CloseView(PlayerView::Key);
    Drain();
  }
  Framework::Manager::ShowView(PlayerPropertyView::Key);
  Drain();
  engine->Step(3);
  const auto* m = Framework::Manager::UIManager::Instance()->Find("PlayerPropertyView");
  ASSERT_TRUE(m && m->UI);
  Check(m->UI.get());
}

}  // namespace
