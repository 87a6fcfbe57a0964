// The lead's lobby model on the shipped lead templates: made once under the view root's
// "UIScrollView/UIPlayer" for each school, facing the viewer on the interface layer without a
// physics body, an attack at each call and idle after it, gone with the battle; and the model
// turner, which turns it by the drag's horizontal units only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/Install.h"
#include "battle/Install.h"
#include "app/Launch/UIRoot.h"
#include "character/Views/PlayerEquipment.h"
#include "character/Views/PlayerRewImage.h"
#include "data/Manager/ItemManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Events.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Game::Manager::ItemManager;

// The model's turn about its vertical axis, in degrees 0 to 360: 180 faces the viewer.
float Yaw(const engine::GameObject* model) {
  const engine::Vector3 f = model->transform()->localRotation() * engine::Vector3(0.0f, 0.0f, 1.0f);
  float deg = glm::degrees(std::atan2(f.x, f.z));
  return deg < 0.0f ? deg + 360.0f : deg;
}

class LobbyModelTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    for (int s = 1; s <= 4; ++s) {
      const std::string lead = "lead_" + std::to_string(s);
      CopyShipped("game/prefab/" + lead + "/" + lead + ".prefab");
      CopyShipped("game/anim/" + lead + ".anim");
      CopyShipped("game/mat/" + lead + ".mat");
    }
    // The lead templates' own components.
    Game::Scripts::Game::Manager::InstallBattle(*engine);
    Game::Scripts::Game::InstallActors(*engine);
    rootObject = engine::GameObject::Create("UIRoot", nullptr, true);
    slot = engine::GameObject::Create("UIPlayer", engine::GameObject::Create("UIScrollView", rootObject));
    root = rootObject->AddComponent<UIRoot>();
    SetUpCharacter();
  }

  engine::GameObject* AddModule() {
    Bus()->DispatchEvent(Framework::Events::Player_AddModule);
    Drain();
    return ItemManager::Instance()->movePlayerModule.get();
  }
  engine::Animator* AnimatorOf(engine::GameObject* model) { return model->GetComponentInChildren<engine::Animator>(true); }

  engine::GameObject* rootObject = nullptr;
  engine::GameObject* slot = nullptr;
  UIRoot* root = nullptr;
};

TEST_F(LobbyModelTest, EachSchoolsModelStandsInTheSlotFacingTheViewerOnTheInterfaceLayer) {
  for (int school = 1; school <= 4; ++school) {
    SCOPED_TRACE(school);
    Player()->wizardEntity.resName = "lead_" + std::to_string(school);
    engine::GameObject* model = AddModule();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), slot);
    EXPECT_EQ(slot->childCount(), 1u);
    EXPECT_NEAR(Yaw(model), 180.0f, 0.01f);
    EXPECT_EQ(model->GetComponent<engine::Rigidbody>(), nullptr);
    std::vector<engine::Transform*> all;
    model->GetComponentsInChildren(all, true);
    for (auto* t : all) EXPECT_EQ(t->gameObject()->layer(), "UI") << t->gameObject()->name();
    // The world view would draw it under the lobby's pages: its renderers are off.
    for (auto* r : model->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_FALSE(r->enabled());
    engine::Animator* animator = AnimatorOf(model);
    ASSERT_NE(animator, nullptr);
    // "attack" 1 to 6 at random; one the clip set lacks leaves it idle.
    const std::string& first = animator->currentState();
    EXPECT_TRUE(first == "idle" || (first.rfind("attack", 0) == 0 && first.size() == 7 && first[6] >= '1' && first[6] <= '6')) << first;
    engine->Step(240);  // the attack ends
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_TRUE(animator->isPlaying());
    Bus()->DispatchEvent(Framework::Events::Player_RemoveModule);
    Drain();
    engine->Frame();
    EXPECT_EQ(ItemManager::Instance()->movePlayerModule.get(), nullptr);
    EXPECT_EQ(slot->childCount(), 0u);
  }
}

TEST_F(LobbyModelTest, LaterCallsTurnItBackAndPlayTheNextAttackInTurn) {
  Player()->wizardEntity.resName = "lead_4";
  engine::GameObject* model = AddModule();
  ASSERT_NE(model, nullptr);
  engine::Animator* animator = AnimatorOf(model);
  const engine::ClipSetAsset* clips = animator->clipSet();
  std::vector<std::string> played;
  for (int call = 0; call < 9; ++call) {
    model->transform()->Rotate({0.0f, 50.0f, 0.0f});
    engine->Step(240);  // back to idle
    ASSERT_EQ(AddModule(), model) << "one model for every call";
    EXPECT_NEAR(Yaw(model), 180.0f, 0.01f);
    played.push_back(animator->currentState());
  }
  // attack1 to attack7 in turn, from the start again; a clip the set lacks leaves it idle.
  for (int call = 0; call < 9; ++call) {
    const std::string clip = "attack" + std::to_string(call % 7 + 1);
    EXPECT_EQ(played[call], clips->Find(clip) ? clip : "idle") << call;
  }
}

TEST_F(LobbyModelTest, TheTurnerTurnsTheModelByTheDragsHorizontalUnitsOnly) {
  engine::GameObject* picture = engine::GameObject::Create("Figure", canvasRoot.get(), true);
  picture->rectTransform()->SetSize({300, 300});
  auto* turner = picture->AddComponent<PlayerRewImage>();
  engine->Frame();
  const engine::Vector2 centre = engine::ui::ScreenCenter(picture->rectTransform());
  auto drag = [&](engine::Vector2 by) {
    engine::PointerEventData e;
    e.position = centre;
    turner->OnBeginDrag(e);
    for (int step = 1; step <= 3; ++step) {
      e.position = centre + by * (static_cast<float>(step) / 3.0f);
      turner->OnDrag(e);
    }
    turner->OnEndDrag(e);
  };
  struct Case {
    const char* name;
    engine::Vector2 by;
    float yaw;
  } cases[] = {{"90 right", {90, 0}, 270}, {"straight up", {0, 120}, 180}, {"40 left, 30 down", {-40, -30}, 140}};
  Player()->wizardEntity.resName = "lead_1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* model = AddModule();  // faces the viewer again
    ASSERT_NE(model, nullptr);
    drag(c.by);
    EXPECT_NEAR(Yaw(model), c.yaw, 0.05f);
  }
  // A battle takes the model away: a drag then turns nothing and nothing fails.
  Bus()->DispatchEvent(Framework::Events::Player_RemoveModule);
  Drain();
  drag({90, 0});
  EXPECT_EQ(ItemManager::Instance()->movePlayerModule.get(), nullptr);
}

TEST_F(LobbyModelTest, ThePaperDollsFigureNarrowsAndMirrorsAsTheModelTurns) {
  struct Case {
    float turn, width;
  } cases[] = {{0, 1.0f}, {60, 0.5f}, {85, 0.15f}, {180, -1.0f}, {-60, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.turn);
    const engine::Quaternion q = engine::math::Euler({0.0f, 180.0f + c.turn, 0.0f});
    EXPECT_NEAR(Game::Scripts::Game::UIViews::PlayerEquipment::FigureWidth(q), c.width, 0.01f);
  }
}

}  // namespace
