// What the shipped battle assets carry for the code that reads them: the tomb's areas chain into
// each other through their markers, and the leads' clips carry their skills' hit bursts.
#include <gtest/gtest.h>

#include <string>

#include "battle/BodyMask.h"
#include "battle/Install.h"
#include "battle/Tags/SceneTags.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/Install.h"
#include "tests/kit/World.h"

using namespace engine;
using namespace Game::Scripts::Game::Tags;

namespace {

// Loads templates from the shipped asset folder and checks the links and data stored in them,
// without drawing anything or stepping the engine. The constructor installs the asset store, the
// framework and the battle before any template is made. One test walks a map's areas and compares
// their markers with each other; the other goes from a lead's body mask to its animator and reads
// the clip events.
class ShippedAssets : public fwtest::WorldTest {
 protected:
  ShippedAssets() {
    InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallFramework(*engine);
    Game::Scripts::Game::Manager::InstallBattle(*engine);
  }
  // A template that can't be loaded gives null without recording a failure, so callers must assert
  // on the result.
  GameObject* Make(const std::string& path) {
    auto asset = AssetStore::Current()->Load<TemplateAsset>(path);
    if (!asset) return nullptr;
    auto r = Instantiate(*asset);
    EXPECT_TRUE(r.root) << r.error;
    return r.root;
  }
};

TEST_F(ShippedAssets, TheTombsAreasAreNamedByLevelAndEachExitLandsInTheNextArea) {
  GameObject* map = Make("assets/maps/203/203");
  ASSERT_TRUE(map);
  std::vector<MapInfoTag*> areas;
  // The flag includes inactive children, so areas that are switched off in the template are
  // checked too. The order of this list is the order in which the exits are expected to lead on.
  map->GetComponentsInChildren(areas, true);
  // At least two areas are needed for one exit to have a landing to lead to.
  ASSERT_GE(areas.size(), 2u);
  for (size_t i = 0; i < areas.size(); ++i) {
    MapInfoTag* area = areas[i];
    SCOPED_TRACE(area->gameObject()->name());
    // A name that doesn't start with a number makes stoi throw, which also fails the test.
    EXPECT_GT(std::stoi(area->gameObject()->name()), 0) << "named by its level id";
    ASSERT_TRUE(area->NextPointTag.get() && area->DownPointTag.get() && area->EnemyBirthPoint.get());
    ASSERT_TRUE(area->EnterDoorMark.get() && area->NextDoorMark.get() && area->WallAllMark.get());
    EXPECT_EQ(area->EnterDoorMark->NextDoor.get(), area->NextDoorMark.get());
    EXPECT_EQ(area->NextPointTag->WallAll.get(), area->WallAllMark.get());
    EXPECT_TRUE(area->DownPointTag->gameObject()->GetComponent<Collider>()->isTrigger);
    EXPECT_EQ(area->DownPointTag->gameObject()->parent(), area->NextPointTag->gameObject()->parent())
        << "the landing and the exit share one node";
    GameObject* target = area->NextPointTag->Target.get();
    // With three areas, the first exit targets the second area's landing, the second exit the
    // third's, and the third exit has no target.
    if (i + 1 < areas.size())
      EXPECT_EQ(target, areas[i + 1]->DownPointTag->gameObject());
    else
      EXPECT_EQ(target, nullptr) << "the last area leads nowhere";
  }
}

TEST_F(ShippedAssets, ALeadsClipsCarryItsSkillsHitBurstsAndEndWithTheirCompletion) {
  GameObject* lead = Make("assets/game/prefab/lead_1/lead_1");
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->layer(), "Master");
  auto* mask = lead->GetComponent<Game::Scripts::Game::BodyMask>();
  ASSERT_TRUE(mask && mask->AnimationMask.get());
  auto* animator = mask->AnimationMask->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->clipSet());
  // The basic attack of the sword school hits a box 3 long and 1.5 to each side.
  const AnimationClip* attack = animator->clipSet()->Find("attack1");
  ASSERT_TRUE(attack);
  std::string boom;
  // Stays empty if the clip has no such event, and keeps the last one if it has several.
  for (const AnimationEvent& e : attack->events)
    if (e.functionName == "PlayAttackBoom") boom = e.stringParameter;
  // The last two fields are hundredths of the box sizes named above: 300 for a length of 3 and 150
  // for 1.5 to each side.
  EXPECT_EQ(boom, "2|300|150");
  EXPECT_EQ(attack->events.back().functionName, "PlayComplete");
  // These clips only have to exist; their events are not looked at.
  for (const char* clip : {"attack4", "attack5", "attack6", "attack7", "squat", "start", "fly"})
    EXPECT_TRUE(animator->clipSet()->Find(clip)) << clip;
}

}  // namespace
