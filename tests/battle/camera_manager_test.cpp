// The battle's cameras: attack cameras cutting in for their clip and handing the view back, the
// last kill's slow motion and its recovery to normal speed, showings cut short by the lead's
// moves, dolly runs ending at the end of their track, and the map seen through the main rig
// following the lead. Runs on the shipped camera rigs unless a case needs its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "battle/Tags/AttackCameraTag.h"
#include "battle/Tags/SceneTags.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualMarker.h"
#include "engine/template/Template.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Install.h"
#include "tests/kit/World.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Game::Scripts::Define::CameraRigType;
using Game::Scripts::Game::Manager::GameSceneCameraManager;
using Game::Scripts::Game::Tags::AttackCameraTag;
namespace Events = Framework::Events;

// Frame times of 1/64 s add up without rounding error, so the tests can bound a showing's length
// to within a frame or two.
constexpr double kStep = 1.0 / 64;  // exact in binary

class CameraWorld : public fwtest::WorldTest {
 protected:
  explicit CameraWorld(bool withAssets = true) {
    // The base's engine is destroyed before its replacement is built, so the two never exist side
    // by side. The asset store goes in before the framework and the battle, and without it no
    // shipped rig can be loaded.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{kStep, 1});
    if (withAssets) engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallFramework(*engine);
    Game::Scripts::Game::Manager::InstallBattle(*engine);
    lead = GameObject::Create("Lead");
    lead->transform()->SetPosition({2, 0, 3});
    cams = GameSceneCameraManager::Instance();
  }
  // The shipped rigs in the scene, as the persistent start scene holds them.
  GameObject* LoadRigs() {
    auto asset = engine::AssetStore::Current()->Load<engine::TemplateAsset>(GameSceneCameraManager::kCameraRigsPath);
    EXPECT_TRUE(asset && asset->doc);
    // A failed load is reported and returned as null, because ASSERT cannot leave a function that
    // returns a value; tests check the result before going on.
    if (!asset || !asset->doc) return nullptr;
    return engine::Templates::Instantiate(asset->doc, GameSceneCameraManager::kCameraRigsPath).root;
  }
  void Start() {
    // Init collects the cameras it finds in the scene, so rigs a test needs must be there before
    // this call. The target comes second and is what the rigs follow.
    cams->Init();
    cams->SetTarget(lead);
  }
  // The joystick's report that the lead walks, delivered now.
  void Move() {
    Bus()->DispatchEvent(Events::OnLeadMoveSuccess);
    // Draining the queue delivers the event without a frame passing, so a test can check what the
    // move did before any update has run.
    Bus()->DrainQueue();
  }
  float Scale() const { return engine->time().timeScale; }
  engine::CameraRig* Live() const { return engine::CameraBrain::MainOf(*engine).activeRig(); }
  // Frames until `tag` stops showing (at most `limit`), with the game time they took.
  struct Run {
    int frames = 0;
    double gameTime = 0;
  };
  // The limit keeps a camera that never hides from hanging the test. A tag that is already hidden
  // gives a run of zero frames and zero time.
  Run UntilHidden(AttackCameraTag* tag, int limit = 2000) {
    Run r;
    while (tag->showing() && r.frames < limit) {
      // The difference in the engine's scaled clock is the game time of that frame: 1/64 s at
      // normal speed, 1/128 s at half speed.
      const double before = engine->time().time;
      engine->Step(1);
      r.gameTime += engine->time().time - before;
      ++r.frames;
    }
    return r;
  }

  GameObject* lead = nullptr;
  GameSceneCameraManager* cams = nullptr;
};

TEST_F(CameraWorld, InitCollectsTheShippedCamerasHiddenAndTheMainRigFollowsTheLead) {
  ASSERT_TRUE(LoadRigs());
  Start();
  ASSERT_TRUE(cams->IsInit());
  for (const char* name : {"attack4", "attack5", "attack6", "attack7", "EnemyDie"}) {
    AttackCameraTag* tag = cams->Find(name);
    ASSERT_TRUE(tag) << name;
    EXPECT_FALSE(tag->showing()) << name;
    ASSERT_TRUE(tag->VirtualCamera) << name << " names its rig";
    EXPECT_FALSE(tag->VirtualCamera->enabled()) << name;
  }
  EXPECT_EQ(cams->Find("attack7")->m_CameraRigType, CameraRigType::DollyCamera);
  EXPECT_TRUE(cams->Find("attack7")->DollyCart && cams->Find("attack7")->DollyPath);
  EXPECT_EQ(cams->Find("EnemyDie")->m_CameraRigType, CameraRigType::BlendList);
  // Find answers null for a name without a camera, so its result has to be checked before use.
  EXPECT_EQ(cams->Find("attack1"), nullptr) << "the plain attack has no camera of its own";

  // The live rig is read only after a frame, which gives the camera brain the chance to choose it.
  engine->Step(1);
  ASSERT_TRUE(cams->MainRig());
  EXPECT_EQ(Live(), cams->MainRig());
  EXPECT_EQ(cams->MainRig()->follow(), lead);
}

TEST_F(CameraWorld, AnAttackCameraCutsInForItsClipLengthOfGameTimeThenHandsTheViewBack) {
  ASSERT_TRUE(LoadRigs());
  Start();
  struct Case {
    const char* clip;
    float length;
    float timeScale;  // game time per real time while it shows
  };
  // The third case runs at half speed to show that the clip length is game time: 0.5 s then takes
  // about 64 frames instead of 32.
  for (const Case& c : {Case{"attack4", 1.2f, 1.0f}, Case{"attack5", 0.5f, 1.0f}, Case{"attack6", 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.clip);
    engine->time().timeScale = c.timeScale;
    cams->StartAttack(c.clip, {2, 0, 3}, c.length);
    AttackCameraTag* tag = cams->Find(c.clip);
    // The camera counts as showing as soon as the attack starts, before a frame has run; which rig
    // is live is checked after the next step.
    ASSERT_TRUE(tag->showing());
    engine->Step(1);
    EXPECT_EQ(Live(), tag->VirtualCamera.get()) << "it takes over from the main rig";
    EXPECT_EQ(tag->VirtualCamera->follow(), lead);
    // The step above has already used up one frame of the clip that this run does not count, which
    // is why the lower bound below adds one frame.
    const Run r = UntilHidden(tag);
    // Shown for the clip's length of game time, give or take the frame the check lands on.
    EXPECT_GE(r.gameTime + kStep * c.timeScale, c.length);
    EXPECT_LE(r.gameTime, c.length + 2 * kStep * c.timeScale);
    // The clock is back at zero when the showing ends; a leftover would shorten the next showing
    // of the same camera.
    EXPECT_FLOAT_EQ(tag->currentSecond(), 0.0f);
    engine->Step(1);
    EXPECT_EQ(Live(), cams->MainRig()) << "the main rig takes the view back";
    EXPECT_FLOAT_EQ(Scale(), c.timeScale) << "an attack camera leaves the time scale alone";
  }
}

TEST_F(CameraWorld, AClipWithoutACameraLeavesTheMainRigInCharge) {
  ASSERT_TRUE(LoadRigs());
  Start();
  // Neither call names a camera that exists, so both must pass without effect and leave the main
  // rig live.
  cams->StartAttack("attack1", {0, 0, 0}, 1.0f);
  cams->StartAttack("", {0, 0, 0}, 1.0f);
  engine->Step(1);
  EXPECT_EQ(Live(), cams->MainRig());
}

TEST_F(CameraWorld, TheLastKillRunsSlowThenRecoversToExactlyNormalSpeedNeverFaster) {
  ASSERT_TRUE(LoadRigs());
  Start();
  // Five seconds is far longer than the test needs, so if this camera is gone right after the
  // kill, the kill hid it and not the end of its clip.
  cams->StartAttack("attack4", {0, 0, 0}, 5.0f);
  cams->StartEnemyDie(nullptr);
  AttackCameraTag* die = cams->Find("EnemyDie");
  EXPECT_FALSE(cams->Find("attack4")->showing()) << "the kill hides the attack cameras";
  ASSERT_TRUE(die->showing());
  EXPECT_TRUE(die->isDie);
  // The slow scale is set by the call itself, with no frame in between.
  EXPECT_FLOAT_EQ(Scale(), AttackCameraTag::kSlowScale);
  engine->Step(1);
  EXPECT_EQ(Live(), die->VirtualCamera.get());
  EXPECT_EQ(die->VirtualCamera->follow(), lead) << "on the lead, whatever node was passed";

  std::vector<float> scales;
  double slowGameTime = 0;
  // The cap of 5000 frames ends the loop if the showing never does, and the assertion after it
  // then reports the failure.
  while (die->showing() && scales.size() < 5000) {
    const double before = engine->time().time;
    engine->Step(1);
    scales.push_back(Scale());
    // The scale is read after the step, so a frame counts as slow only if it also ended slow.
    // Exact comparison works because the scale is held at the constant until the recovery starts.
    if (scales.back() == AttackCameraTag::kSlowScale) slowGameTime += engine->time().time - before;
  }
  ASSERT_FALSE(die->showing());
  // The comparison is exact on purpose: a recovery that stops just short of 1 or just past it
  // would leave the rest of the game at a slightly wrong speed.
  EXPECT_EQ(Scale(), 1.0f) << "exactly normal speed once the showing ends";
  // The step before the loop is not counted and the frame that ends the hold drops out too, so
  // three slow frames of tolerance are allowed.
  EXPECT_NEAR(slowGameTime, AttackCameraTag::kSlowHold, 3 * kStep * AttackCameraTag::kSlowScale)
      << "slow for its first fifth of a second of game time";
  float previous = AttackCameraTag::kSlowScale;
  for (float s : scales) {
    EXPECT_LE(s, 1.0f) << "recovery never runs the game faster than normal";
    EXPECT_GE(s, previous) << "the scale only climbs";
    // Each frame may raise the scale by one recovery step at most, so normal speed returns
    // gradually; the small extra covers float rounding.
    EXPECT_LE(s - previous, AttackCameraTag::kRecoverStep + 1e-5f);
    previous = s;
  }
  EXPECT_FLOAT_EQ(die->currentSecond(), 0.0f);
  engine->Step(1);
  EXPECT_EQ(Live(), cams->MainRig());
}

TEST_F(CameraWorld, ShowingsCutShortRestoreSpeedAtOnceAndTheNextShowingRunsItsWholeLength) {
  ASSERT_TRUE(LoadRigs());
  Start();
  for (const bool byMove : {true, false}) {
    SCOPED_TRACE(byMove ? "the lead moves" : "the next battle loads");
    // Into the recovery: past the slow hold, the scale climbing.
    cams->StartEnemyDie(lead);
    // Started after the kill, so it shows next to the kill camera. Its 0.5 s of game time outlasts
    // the hold of about 0.2 s, so it is still running when the showings are cut.
    cams->StartAttack("attack4", {0, 0, 0}, 0.5f);
    AttackCameraTag* die = cams->Find("EnemyDie");
    AttackCameraTag* attack = cams->Find("attack4");
    while (Scale() == AttackCameraTag::kSlowScale) engine->Step(1);
    // One more frame puts the cut well inside the recovery, where both the scale and the kill
    // camera's clock hold values that must not survive.
    engine->Step(1);
    ASSERT_TRUE(die->showing());
    ASSERT_GT(die->currentSecond(), AttackCameraTag::kSlowHold);

    if (byMove)
      Move();
    else
      cams->Init();
    // No frame has run since the cut, so the speed has to be restored by the call itself and not
    // by a later update.
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(die->showing());
    EXPECT_FALSE(attack->showing()) << "every attack camera goes";
    EXPECT_FLOAT_EQ(die->currentSecond(), 0.0f);
    EXPECT_FLOAT_EQ(attack->currentSecond(), 0.0f);

    // A new kill starts slow again, for the whole hold, not where the cut one stopped.
    cams->StartEnemyDie(lead);
    // Had the clock kept its old value, already past the hold, this first frame would start the
    // recovery and the scale would no longer be the slow one.
    engine->Step(1);
    EXPECT_FLOAT_EQ(Scale(), AttackCameraTag::kSlowScale);
    // Letting the kill run out leaves normal speed and no camera showing, the state in which the
    // next pass of the loop must begin.
    UntilHidden(die);
    EXPECT_EQ(Scale(), 1.0f);
  }
  // An attack camera cut short by the kill shows its full clip next time.
  cams->StartAttack("attack5", {0, 0, 0}, 0.5f);
  // Twenty frames are 0.3125 s of the 0.5 s clip. If that time were carried over, the next showing
  // would last under 0.2 s and miss the bound at the end.
  engine->Step(20);
  cams->StartEnemyDie(lead);
  // Init ends the kill as well, so the last showing is measured at normal speed.
  cams->Init();
  cams->StartAttack("attack5", {0, 0, 0}, 0.5f);
  const Run r = UntilHidden(cams->Find("attack5"));
  EXPECT_GE(r.gameTime + kStep, 0.5);
}

TEST_F(CameraWorld, TwoAttackCamerasShowTogetherAndTheLeadsMoveHidesBoth) {
  ASSERT_TRUE(LoadRigs());
  Start();
  // Both clips last 3 s and only a few frames pass, so neither can have run out by itself when the
  // move hides them.
  cams->StartAttack("attack4", {0, 0, 0}, 3.0f);
  cams->StartAttack("attack5", {0, 0, 0}, 3.0f);
  engine->Step(2);
  EXPECT_TRUE(cams->Find("attack4")->showing());
  EXPECT_TRUE(cams->Find("attack5")->showing()) << "a new attack camera does not hide the others";
  Move();
  EXPECT_FALSE(cams->Find("attack4")->showing());
  EXPECT_FALSE(cams->Find("attack5")->showing());
  engine->Step(1);
  EXPECT_EQ(Live(), cams->MainRig());
}

// A dolly camera whose straight track runs `length` units (path units) at `speed` per second.
AttackCameraTag* MakeDolly(GameObject* list, const char* name, float length, float speed) {
  GameObject* root = GameObject::Create(name, list);
  GameObject* track = GameObject::Create("Track", root);
  auto* path = track->AddComponent<engine::SmoothPath>();
  // One waypoint stands at each whole unit from 0 to the length, so length 8 gives nine points and
  // a position in path units equals the x along the track. A fractional length is cut to a whole
  // number.
  for (int i = 0; i <= static_cast<int>(length); ++i) path->waypoints.push_back({static_cast<float>(i), 2, 0});
  GameObject* cartObject = GameObject::Create("Cart", root);
  auto* cart = cartObject->AddComponent<engine::DollyCart>();
  cart->path = engine::Ref<engine::SmoothPath>(path);
  cart->speed = speed;
  cart->positionUnits = engine::PathUnits::PathUnits;
  // The camera is a child of the cart, so it rides along the track with it.
  auto* rig = GameObject::Create("Camera", cartObject)->AddComponent<engine::VirtualCamera>();
  rig->priority = 20;
  auto* tag = root->AddComponent<AttackCameraTag>();
  tag->VirtualCamera = engine::Ref<engine::CameraRig>(rig);
  tag->DollyPath = engine::Ref<engine::SmoothPath>(path);
  tag->DollyCart = engine::Ref<engine::DollyCart>(cart);
  // This type differs from the DollyCamera of the shipped attack7, so the test that uses both
  // covers the two kinds of dolly.
  tag->m_CameraRigType = CameraRigType::DollyTrack;
  return tag;
}

TEST_F(CameraWorld, ADollyRunEndsAtPositionFiveOrAtTheEndOfAShorterTrackWhateverTheClipLength) {
  GameObject* rigs = LoadRigs();
  ASSERT_TRUE(rigs);
  GameObject* list = rigs->GetComponentInChildren<Game::Scripts::Game::Tags::AttackCameraListTag>(true)->gameObject();
  // The extra dolly must hang under the camera list before Start, because Init is what collects
  // the cameras.
  MakeDolly(list, "longDolly", 8, 5);
  Start();
  struct Case {
    const char* clip;
    float endsAt;  // cart position when the run ends
  };
  // The shipped dolly's track is two units long: it would never reach 5.
  for (const Case& c : {Case{"attack7", 2.0f}, Case{"longDolly", 5.0f}}) {
    SCOPED_TRACE(c.clip);
    AttackCameraTag* tag = cams->Find(c.clip);
    ASSERT_TRUE(tag);
    // This point differs from where the lead stands, (2, 0, 3), so the check on the track shows
    // that the position passed in was used.
    const Vector3 at{6, 0, -1};
    cams->StartAttack(c.clip, at, 100.0f);
    EXPECT_EQ(tag->DollyPath->transform()->position(), at) << "the track is moved to the lead";
    EXPECT_EQ(tag->VirtualCamera->lookAt(), lead);
    float last = 0;
    // The guard looks at the engine's total frame count, not the frames of this case, and only
    // stops a run that would not end.
    while (tag->showing() && engine->time().frameCount < 100000) {
      // The position is read before the step, because the step that ends the run also rewinds the
      // cart and reading afterwards would give 0.
      last = tag->DollyCart->position();
      engine->Step(1);
    }
    EXPECT_FALSE(tag->showing()) << "ended by the cart, long before the clip length";
    // At speed 5 the cart moves 5/64, about 0.08 units, a frame. The last position read can fall
    // short of the end by that much, so 0.1 is enough.
    EXPECT_NEAR(last, c.endsAt, 0.1f);
    EXPECT_EQ(tag->DollyCart->position(), 0.0f) << "rewound for the next run";
  }
}

TEST_F(CameraWorld, TheMapIsSeenThroughTheMainRigFollowingTheLead) {
  // The size fixes the middle of the screen at (640, 360), from which the lead's distance is
  // measured below.
  engine::Screen::SetSize(1280, 720);
  auto& ui = engine::UiSystem::Install(*engine);
  // No rigs in the scene: the manager brings the shipped ones, with the main camera.
  Start();
  ASSERT_TRUE(cams->MainRig());
  const engine::Camera* camera = engine::Camera::main(*engine);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->gameObject()->tag(), "MainCamera");
  auto* ground = GameObject::Create("Ground")->AddComponent<engine::VisualMarker>();
  ground->shape = engine::VisualMarker::Shape::Ground;
  ground->size = 60;
  auto* figure = lead->AddComponent<engine::VisualMarker>();
  figure->shape = engine::VisualMarker::Shape::Figure;

  const engine::Vector2 centre{640, 360};
  // The three places lie far apart, so a camera that stayed where it was could not keep the lead
  // near the middle in all of them.
  for (const Vector3 at : {Vector3{2, 0, 3}, Vector3{20, 0, 24}, Vector3{-18, 0, -10}}) {
    lead->transform()->SetPosition(at);
    engine->Step(90);  // the damped follow settles
    // The draw list has to be built again after each move; without this the shapes would still be
    // those of the previous place.
    ui.Prepare();
    const engine::WorldShape* head = nullptr;
    bool groundDrawn = false;
    for (const auto& s : ui.drawList().shapes) {
      // Shapes are matched by the marker they came from, so the head found is the lead's own and
      // not that of another figure.
      if (s.source == figure && s.kind == engine::WorldShape::Kind::Head) head = &s;
      groundDrawn = groundDrawn || s.source == ground;
    }
    EXPECT_TRUE(groundDrawn);
    ASSERT_TRUE(head) << "the lead at " << at.x << "," << at.z << " is in view";
    EXPECT_LT(glm::length(head->centre - centre), 200.0f) << "and near the middle of the screen";
    EXPECT_GT(camera->transform()->position().y, at.y + 5) << "seen from above";
  }
}

class CameraWorldWithoutRigs : public CameraWorld {
 protected:
  CameraWorldWithoutRigs() : CameraWorld(false) {}
};

TEST_F(CameraWorldWithoutRigs, WithoutCamerasTheBattleStillLoadsAndNothingTouchesTheTimeScale) {
  // Starting from half speed makes a stray reset visible: had anything set the scale back to 1, a
  // test begun at 1 would not notice.
  engine->time().timeScale = 0.5f;
  Start();
  EXPECT_TRUE(cams->IsInit());
  EXPECT_TRUE(engine::Camera::main(*engine)) << "a main camera all the same";
  // With no cameras collected, both calls find nothing to show and must return without effect; the
  // frames that follow check that updating copes with that too.
  cams->StartAttack("attack4", {0, 0, 0}, 1.0f);
  cams->StartEnemyDie(lead);
  EXPECT_FLOAT_EQ(Scale(), 0.5f) << "no \"EnemyDie\" camera: no slow motion";
  engine->Step(5);
}

}  // namespace
