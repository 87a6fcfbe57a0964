// Physics on the fixed step: trigger enter and exit notices (their order, slow motion and a stopped
// clock, flags changed at run time), solid colliders blocking bodies, forces and the nearest body.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Writes "<frame> enter|exit <self> <other>@<layer>" for every trigger notice of its object.
struct TriggerLog : Component {
  std::vector<std::string>* out = nullptr;
  void Note(const char* what, Component* other) {
    out->push_back(std::to_string(Time::frameCount()) + " " + what + " " + gameObject()->name() + " " +
                   other->gameObject()->name() + "@" + other->gameObject()->layer());
  }
  void OnTriggerEnter(Component* other) override { Note("enter", other); }
  void OnTriggerExit(Component* other) override { Note("exit", other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : eng(EngineOptions{0.02, 1}) {}

  GameObject* Trigger(const char* name, Vector3 at, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    o->AddComponent<TriggerLog>()->out = &log;
    return o;
  }
  // A walker: a body with a capsule on the layer "Master", no gravity.
  Rigidbody* Walker(const char* name, Vector3 at, Vector3 velocity) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer("Master");
    o->transform()->SetPosition(at);
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 2.0f;
    cap->center = {0, 1, 0};
    auto* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity(velocity);
    o->AddComponent<TriggerLog>()->out = &log;
    return body;
  }
  std::vector<std::string> Only(const std::string& self) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.find(" " + self + " ") != std::string::npos) out.push_back(line);
    return out;
  }

  Engine eng;
  std::vector<std::string> log;
};

TEST_F(PhysicsTest, AWalkerCrossingTwoTriggersEntersAndLeavesThemInOrderOnTheFixedSteps) {
  // Frames of 0.02 s, one fixed step each at scale 1. The walker (radius 0.5) moves 0.1 a step
  // along x from 0; the gates span x 2.05..3.05 and 4.05..5.05, so it enters A at x 1.6 (step 16),
  // leaves A and enters B at 3.6 and leaves B at 5.6.
  Trigger("GateA", {2.55f, 0, 0}, {1, 2, 4});
  Trigger("GateB", {4.55f, 0, 0}, {1, 2, 4});
  Walker("Lead", {0, 0, 0}, {5, 0, 0});
  eng.Step(80);
  EXPECT_EQ(Only("GateA"), (std::vector<std::string>{"16 enter GateA Lead@Master", "36 exit GateA Lead@Master"}));
  EXPECT_EQ(Only("GateB"), (std::vector<std::string>{"36 enter GateB Lead@Master", "56 exit GateB Lead@Master"}));
  // In one step the exit from A comes before the enter into B, and both objects hear each notice.
  EXPECT_EQ(Only("Lead"), (std::vector<std::string>{"16 enter Lead GateA@Default", "36 exit Lead GateA@Default",
                                                    "36 enter Lead GateB@Default", "56 exit Lead GateB@Default"}));
}

TEST_F(PhysicsTest, SlowMotionStretchesTheStepsAndAStoppedClockHoldsEveryNotice) {
  Trigger("Gate", {2.55f, 0, 0}, {1, 2, 4});
  Rigidbody* lead = Walker("Lead", {0, 0, 0}, {5, 0, 0});
  Time::SetTimeScale(0.1f);
  eng.Step(150);  // fifteen fixed steps, one per ten frames: x reaches 1.5, short of the gate
  EXPECT_TRUE(Only("Gate").empty());
  eng.Step(10);  // the sixteenth step
  EXPECT_EQ(Only("Gate"), (std::vector<std::string>{"160 enter Gate Lead@Master"}));

  // At scale 0 nothing steps: moved out by hand, the walker leaves only when time runs again.
  Time::SetTimeScale(0.0f);
  lead->SetVelocity({0, 0, 0});
  lead->transform()->SetPosition({10, 0, 0});
  eng.Step(50);
  EXPECT_EQ(Only("Gate").size(), 1u);
  Time::SetTimeScale(1.0f);
  eng.Step(1);
  EXPECT_EQ(Only("Gate").back(), "211 exit Gate Lead@Master");
}

TEST_F(PhysicsTest, FlagsChangedAtRunTimeTakeEffectOnTheNextStep) {
  GameObject* gate = Trigger("Gate", {0, 0, 0}, {4, 2, 4});
  auto* box = gate->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  Walker("Lead", {0, 0, 0}, {0, 0, 0});
  eng.Step(3);
  EXPECT_TRUE(Only("Gate").empty()) << "a disabled trigger reports nothing";

  box->SetEnabled(true);  // enabled over its occupant
  eng.Step(1);
  EXPECT_EQ(Only("Gate"), (std::vector<std::string>{"4 enter Gate Lead@Master"}));

  box->SetEnabled(false);  // disabling ends the contact quietly ...
  eng.Step(1);
  box->SetEnabled(true);   // ... so enabling again is a new entry
  eng.Step(1);
  EXPECT_EQ(Only("Gate").back(), "6 enter Gate Lead@Master");
  EXPECT_EQ(Only("Gate").size(), 2u);

  box->SetTrigger(false);  // a closed door: the contact ends with an exit
  eng.Step(1);
  EXPECT_EQ(Only("Gate").back(), "7 exit Gate Lead@Master");

  gate->SetActive(false);
  box->SetTrigger(true);
  eng.Step(1);
  EXPECT_EQ(Only("Gate").size(), 3u) << "an inactive object's trigger reports nothing";
}

TEST_F(PhysicsTest, TwoStaticCollidersOrTwoCollidersOfOneBodyNeverTouch) {
  // The gate holds the walker and its hand; the wall (solid, static) holds the hand only.
  GameObject* gate = Trigger("GateA", {0, 0, 0}, {2, 2, 4});
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, 1.5f});
  auto* wallBox = wall->AddComponent<BoxCollider>();
  Rigidbody* lead = Walker("Lead", {0, 0, 0}, {0, 0, 0});
  GameObject* hand = GameObject::Create("Hand", lead->gameObject());
  hand->transform()->SetLocalPosition({0, 1, 1.5f});
  auto* handBall = hand->AddComponent<SphereCollider>();
  handBall->isTrigger = true;
  eng.Step(2);
  EXPECT_EQ(Only("GateA"), (std::vector<std::string>{"1 enter GateA Lead@Master", "1 enter GateA Hand@Default"}));
  PhysicsWorld& world = PhysicsWorld::Of(eng);
  EXPECT_EQ(world.contactCount(), 3u) << "gate-lead, gate-hand, wall-hand";
  EXPECT_TRUE(world.Touching(handBall, wallBox));
  EXPECT_FALSE(world.Touching(gate->GetComponent<BoxCollider>(), wallBox)) << "no body between them";
  EXPECT_FALSE(world.Touching(lead->gameObject()->GetComponent<CapsuleCollider>(), handBall)) << "one body";
}

TEST_F(PhysicsTest, AHandlerMayDestroyWhatTouchedIt) {
  struct Eater : Component {
    void OnTriggerEnter(Component* other) override { DestroyImmediate(other->gameObject()); }
  };
  GameObject* portal = Trigger("Portal", {0, 0, 0}, {2, 2, 2});
  portal->AddComponent<Eater>();
  Walker("Lead", {0, 0, 0}, {0, 0, 0});
  eng.Step(3);
  EXPECT_EQ(eng.scene().FindRoot("Lead"), nullptr);
  EXPECT_EQ(PhysicsWorld::Of(eng).contactCount(), 0u);
  EXPECT_EQ(Only("Portal").size(), 1u) << "no exit for a destroyed occupant";
}

TEST_F(PhysicsTest, ACrowdInOneStretchTouchesEveryTriggerItOverlapsAndNothingElse) {
  // Bodies packed along x with triggers among them: before, between and after them in the sweep,
  // on a body (a hand), on no body, and one trigger over another.
  std::vector<Collider*> all;
  std::vector<const Rigidbody*> bodyOf;
  uint32_t seed = 7;
  auto jitter = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
  };
  for (int i = 0; i < 24; ++i) {
    const std::string name = "W" + std::to_string(i);
    Rigidbody* walker = Walker(name.c_str(), {i * 0.3f + jitter() * 0.2f, 0, (i % 4) * 0.8f + jitter()}, {0, 0, 0});
    all.push_back(walker->gameObject()->GetComponent<CapsuleCollider>());
    bodyOf.push_back(walker);
    if (i % 5 == 0) {
      GameObject* hand = GameObject::Create((name + "Hand").c_str(), walker->gameObject());
      hand->transform()->SetLocalPosition({0.6f, 1, 0});
      auto* ball = hand->AddComponent<SphereCollider>();
      ball->radius = 0.4f;
      ball->isTrigger = true;
      all.push_back(ball);
      bodyOf.push_back(walker);
    }
  }
  const Vector3 zones[] = {{-0.8f, 0, 1}, {2.0f, 0, 0.5f}, {3.4f, 0, 2}, {3.6f, 0, 2.2f}, {7.5f, 0, 1}, {12, 0, 0}};
  for (size_t i = 0; i < std::size(zones); ++i) {
    const std::string name = "Zone" + std::to_string(i);
    all.push_back(Trigger(name.c_str(), zones[i], {1.5f, 2, 1.5f})->GetComponent<BoxCollider>());
    bodyOf.push_back(nullptr);
  }
  eng.Step(2);

  const PhysicsWorld& world = PhysicsWorld::Of(eng);
  size_t expected = 0;
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a + 1; b < all.size(); ++b) {
      const bool touch = (all[a]->isTrigger || all[b]->isTrigger) && (bodyOf[a] || bodyOf[b]) &&
                         bodyOf[a] != bodyOf[b] &&
                         PhysicsWorld::Overlap(PhysicsWorld::FootprintOf(*all[a]), PhysicsWorld::FootprintOf(*all[b]));
      expected += touch;
      EXPECT_EQ(world.Touching(all[a], all[b]), touch)
          << all[a]->gameObject()->name() << " and " << all[b]->gameObject()->name();
    }
  EXPECT_EQ(world.contactCount(), expected);
  EXPECT_GT(expected, 10u) << "the layout must make contacts of every kind";
}

struct WallCase {
  const char* name;
  float speed;      // towards the wall along x
  float thickness;  // of the wall along x
};

class WallTest : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, ABodyIsStoppedAtTheWallsFaceAndKeepsItsSidewaysMotion) {
  const WallCase& c = GetParam();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({3 + c.thickness * 0.5f, 1, 0});
  wall->AddComponent<BoxCollider>()->size = {c.thickness, 2, 20};
  Rigidbody* lead = Walker("Lead", {0, 0, 0}, {c.speed, 0, 1});
  eng.Step(100);
  EXPECT_NEAR(lead->transform()->position().x, 2.5f, 1e-3f) << "radius 0.5 short of the face at x 3";
  EXPECT_FLOAT_EQ(lead->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(lead->velocity().z, 1.0f);
  EXPECT_NEAR(lead->transform()->position().z, 2.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallTest,
                         ::testing::Values(WallCase{"Walking", 5, 1}, WallCase{"RushingAtAThinDoor", 40, 0.1f},
                                           WallCase{"Sprinting", 200, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AClosedDoorBlocksAndAnOpenOneLetsThrough) {
  GameObject* door = GameObject::Create("Door");
  door->transform()->SetPosition({3, 1, 0});
  auto* box = door->AddComponent<BoxCollider>();
  box->size = {0.5f, 2, 4};
  Rigidbody* lead = Walker("Lead", {0, 0, 0}, {5, 0, 0});
  eng.Step(60);
  EXPECT_NEAR(lead->transform()->position().x, 2.25f, 1e-3f);
  box->SetTrigger(true);  // opened
  lead->SetVelocity({5, 0, 0});
  eng.Step(60);
  EXPECT_GT(lead->transform()->position().x, 5.0f);
  // A kinematic body's solid collider blocks too; another dynamic one does not.
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->SetPosition({9, 1, 0});
  gate->AddComponent<BoxCollider>()->size = {1, 2, 4};
  gate->AddComponent<Rigidbody>()->isKinematic = true;
  eng.Step(60);
  EXPECT_NEAR(lead->transform()->position().x, 8.0f, 1e-3f);
}

TEST_F(PhysicsTest, ForcesFollowTheirModeAndGravityRestsOnTheFloor) {
  struct Case {
    ForceMode mode;
    Vector3 expected;  // velocity after one push of (4, 0, 0) on a body of mass 2 and one step
  } cases[] = {{ForceMode::Impulse, {2, 0, 0}},
               {ForceMode::VelocityChange, {4, 0, 0}},
               {ForceMode::Force, {2 * 0.02f, 0, 0}},
               {ForceMode::Acceleration, {4 * 0.02f, 0, 0}}};
  for (const Case& c : cases) {
    Rigidbody* b = Walker("Body", {0, 0, 0}, {0, 0, 0});
    b->mass = 2;
    b->AddForce({4, 0, 0}, c.mode);
    eng.Step(1);
    EXPECT_NEAR(b->velocity().x, c.expected.x, 1e-5f) << static_cast<int>(c.mode);
    eng.Step(1);
    EXPECT_NEAR(b->velocity().x, c.expected.x, 1e-5f) << "a force lasts one step";
    DestroyImmediate(b->gameObject());
  }
  // Thrown up, a body under gravity comes back down to where it stood and rests there, also on
  // ground below the origin; carried to another height by something else, it rests there.
  Rigidbody* b = Walker("Thrown", {0, -5, 0}, {0, 0, 0});
  b->useGravity = true;
  eng.Step(10);
  EXPECT_FLOAT_EQ(b->transform()->position().y, -5.0f) << "resting, it does not sink";
  b->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  eng.Step(10);
  EXPECT_GT(b->transform()->position().y, -4.5f);
  eng.Step(100);
  EXPECT_FLOAT_EQ(b->transform()->position().y, -5.0f);
  EXPECT_FLOAT_EQ(b->velocity().y, 0.0f);
  b->transform()->SetPosition({0, 2, 0});  // landed on a higher area by a jump
  eng.Step(30);
  EXPECT_FLOAT_EQ(b->transform()->position().y, 2.0f);
}

TEST_F(PhysicsTest, TheAttachedBodyIsTheNearestAtOrAboveTheCollider) {
  GameObject* model = GameObject::Create("Model");
  Rigidbody* outer = model->AddComponent<Rigidbody>();
  GameObject* bone = GameObject::Create("Bone", model);
  GameObject* weapon = GameObject::Create("Weapon", bone);
  Rigidbody* inner = weapon->AddComponent<Rigidbody>();
  auto* boneShape = bone->AddComponent<SphereCollider>();
  auto* weaponShape = weapon->AddComponent<SphereCollider>();
  auto* loose = GameObject::Create("Rock")->AddComponent<SphereCollider>();
  EXPECT_EQ(boneShape->attachedRigidbody(), outer);
  EXPECT_EQ(weaponShape->attachedRigidbody(), inner);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
}

TEST(PhysicsFootprints, ShapesOverlapByTheirGroundFootprintAndHeight) {
  using F = PhysicsWorld::Footprint;
  F disc;
  disc.radius = 1;
  disc.yMax = 2;
  F box;
  box.box = true;
  box.half = {1, 1};
  box.yMax = 2;
  struct Case {
    const char* name;
    Vector2 discAt, boxAt;
    float boxYaw;  // degrees
    float discLift;
    bool overlap;
  } cases[] = {
      {"DiscBesideTheBox", {2.5f, 0}, {0, 0}, 0, 0, false},
      {"DiscTouchingTheSide", {1.9f, 0}, {0, 0}, 0, 0, true},
      {"DiscOffTheCorner", {1.8f, 1.8f}, {0, 0}, 0, 0, false},
      {"DiscByTheTurnedCorner", {2.2f, 0}, {0, 0}, 45, 0, true},
      {"DiscAboveTheBox", {0, 0}, {0, 0}, 0, 3, false},
  };
  for (const Case& c : cases) {
    F d = disc;
    d.p0 = d.p1 = c.discAt;
    d.yMin += c.discLift;
    d.yMax += c.discLift;
    F b = box;
    b.centre = c.boxAt;
    float a = c.boxYaw * kDeg2Rad;
    b.axisU = {std::cos(a), std::sin(a)};
    b.axisV = {-std::sin(a), std::cos(a)};
    EXPECT_EQ(PhysicsWorld::Overlap(d, b), c.overlap) << c.name;
    EXPECT_EQ(PhysicsWorld::Overlap(b, d), c.overlap) << c.name << " (reversed)";
  }
}

}  // namespace
