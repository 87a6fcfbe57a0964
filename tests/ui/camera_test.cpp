// Camera rigs: the most recently enabled rig takes the camera and the follow rig gets it back,
// blends between rigs, a blend list showing its children in order, a dolly cart running its path
// to the end, and shake impulses that decay to rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 64;  // exact in binary: 64 frames are one second

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : eng(EngineOptions{kStep, 1}) {
    brain = &CameraBrain::MainOf(eng);
    lead = GameObject::Create("Lead");
    lead->transform()->SetPosition({2, 0, 3});
  }
  VirtualCamera* Rig(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    return o->AddComponent<VirtualCamera>();
  }
  Vector3 CameraAt() const { return Camera::main(eng)->transform()->position(); }

  Engine eng;
  CameraBrain* brain = nullptr;
  GameObject* lead = nullptr;
};

TEST_F(CameraTest, TheMostRecentlyEnabledRigTakesTheCameraAndTheFollowRigGetsItBack) {
  VirtualCamera* follow = Rig("Follow");
  follow->SetFollow(lead);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), follow);
  EXPECT_FALSE(brain->blending()) << "the first rig takes the camera at once";
  EXPECT_EQ(CameraAt(), Vector3(2, 11, -6)) << "above and behind the lead";
  // Looking down at the lead's chest.
  const Vector3 aim = math::Normalize(Vector3(2, 1, 3) - CameraAt());
  EXPECT_NEAR(glm::dot(Camera::main(eng)->transform()->forward(), aim), 1.0f, 1e-5f);

  VirtualCamera* attack = Rig("attack1");
  attack->transform()->SetPosition({10, 2, 0});
  attack->blendIn = 0;
  attack->SetEnabled(false);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), follow) << "a disabled rig does not compete";
  attack->SetEnabled(true);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), attack);
  EXPECT_EQ(CameraAt(), Vector3(10, 2, 0)) << "a cut: its blend time is 0";

  // Re-enabling the older rig makes it the most recent one.
  follow->SetEnabled(false);
  follow->SetEnabled(true);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), follow);
  attack->SetEnabled(false);
  attack->SetEnabled(true);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), attack);

  // Ending the attack camera falls back to the follow rig, blending over the brain's 0.5 s.
  attack->gameObject()->SetActive(false);
  eng.Step(16);  // a quarter of a second: on the way
  EXPECT_EQ(brain->activeRig(), follow);
  EXPECT_TRUE(brain->blending());
  const Vector3 mid = CameraAt();
  EXPECT_GT(mid.x, 2.0f);
  EXPECT_LT(mid.x, 10.0f);
  eng.Step(17);
  EXPECT_FALSE(brain->blending());
  EXPECT_EQ(CameraAt(), Vector3(2, 11, -6));

  // A higher priority wins over a more recent rig.
  follow->priority = 20;
  attack->gameObject()->SetActive(true);
  eng.Step(1);
  EXPECT_EQ(brain->activeRig(), follow);
}

TEST_F(CameraTest, ABlendCutShortStartsTheNextFromWhereTheCameraIs) {
  VirtualCamera* a = Rig("A");
  a->transform()->SetPosition({0, 0, 0});
  eng.Step(1);
  VirtualCamera* b = Rig("B");
  b->transform()->SetPosition({10, 0, 0});
  b->blendIn = 1.0f;
  eng.Step(32);  // half-way to B
  const float half = CameraAt().x;
  EXPECT_NEAR(half, 5.0f, 0.2f) << "eased in and out, symmetric about the middle";
  b->SetEnabled(false);  // back to A, from mid-way
  eng.Step(1);
  EXPECT_NEAR(CameraAt().x, half, 0.05f) << "no jump";
  eng.Step(40);
  EXPECT_EQ(CameraAt(), Vector3(0, 0, 0));
}

TEST_F(CameraTest, ABlendListShowsItsChildrenInOrderAndHoldsTheLast) {
  GameObject* listObject = GameObject::Create("EnemyDie");
  listObject->SetActive(false);
  auto* list = listObject->AddComponent<BlendListCamera>();
  list->SetFollow(lead);
  VirtualCamera* close = Rig("Close", listObject);
  close->followOffset = {0, 2, -2};
  VirtualCamera* wide = Rig("Wide", listObject);
  wide->followOffset = {0, 12, -10};
  VirtualCamera* side = Rig("Side", listObject);
  side->followOffset = {6, 3, 0};
  list->AddInstruction(close, 0.25f);
  list->AddInstruction(wide, 0.5f, 0.25f);
  list->AddInstruction(side, 1.0f);

  VirtualCamera* follow = Rig("Follow");
  follow->SetFollow(lead);
  eng.Step(1);
  EXPECT_EQ(CameraRigs::Of(eng).size(), 1u) << "a list's children do not compete";

  list->blendIn = 0;
  listObject->SetActive(true);
  std::vector<std::string> shown;
  const CameraRig* last = nullptr;
  for (int frame = 0; frame < 128; ++frame) {
    eng.Step(1);
    ASSERT_EQ(brain->activeRig(), list);
    if (list->liveChild() != last) shown.push_back(list->liveChild()->gameObject()->name() + "@" + std::to_string(frame));
    last = list->liveChild();
  }
  // Frame k evaluates the list at k/64 s: Close until 0.25 s, Wide until 0.75 s, then Side.
  EXPECT_EQ(shown, (std::vector<std::string>{"Close@0", "Wide@16", "Side@48"}));
  EXPECT_EQ(CameraAt(), Vector3(8, 3, 3)) << "the last child is held";
  EXPECT_NEAR(list->elapsed(), 127.0f / 64.0f, 1e-4f);

  // Enabled again, the list starts from its first child; its children followed the list's target.
  listObject->SetActive(false);
  listObject->SetActive(true);
  eng.Step(1);
  EXPECT_EQ(list->liveChild(), close);
  EXPECT_EQ(CameraAt(), Vector3(2, 2, 1));
}

TEST_F(CameraTest, TheWideShotOfABlendListIsBlendedInOverItsBlendTime) {
  GameObject* listObject = GameObject::Create("List");
  auto* list = listObject->AddComponent<BlendListCamera>();
  VirtualCamera* first = Rig("First", listObject);
  VirtualCamera* second = Rig("Second", listObject);
  second->transform()->SetPosition({8, 0, 0});
  list->AddInstruction(first, 0.25f);
  list->AddInstruction(second, 1.0f, 0.5f);
  eng.Step(1 + 16 + 16);  // the first frame shows the list at 0 s; then 0.25 s into the blend
  EXPECT_FLOAT_EQ(CameraAt().x, 4.0f) << "half-way, eased in and out";
  eng.Step(32);
  EXPECT_EQ(CameraAt(), Vector3(8, 0, 0));
}

TEST_F(CameraTest, ADollyCartRunsItsPathToTheEndAndStaysThere) {
  GameObject* pathObject = GameObject::Create("DollyTrack");
  auto* path = pathObject->AddComponent<SmoothPath>();
  path->waypoints = {{0, 2, 0}, {3, 2, 0}, {5, 2, 0}};
  EXPECT_NEAR(path->Length(), 5.0f, 1e-3f);
  GameObject* cartObject = GameObject::Create("DollyCart");
  auto* cart = cartObject->AddComponent<DollyCart>();
  cart->path = path;
  cart->speed = 2;  // world units a second
  VirtualCamera* rig = Rig("Dolly", cartObject);
  rig->SetLookAt(lead);

  pathObject->transform()->SetPosition({2, 0, 3});  // moved to the attack's place, as the cameras are
  cart->SetPosition(0);
  EXPECT_EQ(cartObject->transform()->position(), Vector3(2, 2, 3));
  eng.Step(64);
  EXPECT_NEAR(cart->position(), 2.0f, 1e-4f);
  EXPECT_NEAR(cartObject->transform()->position().x, 4.0f, 2e-3f);
  EXPECT_FALSE(cart->AtEnd());
  eng.Step(96);
  EXPECT_FLOAT_EQ(cart->position(), path->Length()) << "stopped at the end";
  EXPECT_TRUE(cart->AtEnd());
  EXPECT_NEAR(glm::length(cartObject->transform()->position() - Vector3(7, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(CameraAt() - Vector3(7, 2, 3)), 0.0f, 1e-4f) << "the rig rides on the cart";

  // A looped path wraps; path units count waypoints; a curve is longer than its chords.
  path->looped = true;
  path->waypoints = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  EXPECT_GT(path->Length(), 16.0f);
  EXPECT_FLOAT_EQ(path->Standardize(5.5f, PathUnits::PathUnits), 1.5f);
  EXPECT_NEAR(glm::length(path->EvaluatePosition(2, PathUnits::PathUnits) - Vector3(6, 0, 7)), 0.0f, 1e-4f);
  cart->positionUnits = PathUnits::Normalized;
  cart->SetPosition(1.25f);
  EXPECT_FLOAT_EQ(cart->position(), 0.25f);
  EXPECT_FALSE(cart->AtEnd());
}

TEST_F(CameraTest, AShakeDecaysToRestOnGameTime) {
  VirtualCamera* rig = Rig("Follow");
  rig->SetFollow(lead);
  eng.Step(1);
  const Vector3 rest = CameraAt();
  auto* source = lead->AddComponent<ImpulseSource>();
  source->amplitudeGain = source->frequencyGain = 3;  // the clip event's integer, both gains
  source->GenerateImpulse();
  float early = 0, late = 0;
  for (int frame = 0; frame < 32; ++frame) {  // half a second, the impulse's duration
    eng.Step(1);
    const float off = glm::length(CameraAt() - rest);
    EXPECT_LE(off, 3 * ImpulseSource::kBaseAmplitude * 1.5f);
    if (frame < 10) early = std::max(early, off);
    if (frame >= 20 && frame < 30) late = std::max(late, off);
  }
  EXPECT_GT(early, 0.05f) << "it shakes";
  EXPECT_LT(late, early) << "and dies down";
  eng.Step(1);
  EXPECT_EQ(CameraAt(), rest) << "at rest once the impulse has run out";
  EXPECT_EQ(CameraImpulses::Of(eng).active(), 0u);

  // In slow motion the shake lasts ten times as long in real time.
  source->GenerateImpulse();
  Time::SetTimeScale(0.1f);
  eng.Step(300);
  EXPECT_EQ(CameraImpulses::Of(eng).active(), 1u);
  EXPECT_NE(CameraAt(), rest);
  eng.Step(30);
  EXPECT_EQ(CameraImpulses::Of(eng).active(), 0u);
  EXPECT_EQ(CameraAt(), rest);
}

}  // namespace
