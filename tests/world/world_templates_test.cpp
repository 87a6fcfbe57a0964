// The battlefield's engine components as map and camera templates name them: colliders, bodies,
// camera rigs, paths, carts, impulse sources and markers read their fields, and a map's trigger
// works as soon as the map is made.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VisualMarker.h"
#include "engine/template/Template.h"
#include "framework/Install.h"
#include "tests/kit/World.h"

using namespace engine;

namespace {

// Object references are plain strings written from the map's root: "follow" names Lead and the
// cart's "path" names Cameras/Track, though both are used by children of Cameras. The numbers also
// set up the walk at the end of the test. The portal's box spans z 4 to 6 and y 0 to 2, while Lead
// has no position and so starts at the origin, clear of it.
const char* kMap = R"({
  "name": "1001",
  "children": [
    {"name": "Portal", "position": [0, 0, 5], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
      {"type": "VisualMarker", "shape": "Portal", "size": 2, "label": "传送门"}]},
    {"name": "Wall", "position": [4, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 6, "direction": "Z"}]},
    {"name": "Lead", "layer": "Master", "components": [
      {"type": "SphereCollider", "radius": 0.4},
      {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": false, "drag": 0.5},
      {"type": "ImpulseSource", "amplitudeGain": 3, "frequencyGain": 2, "duration": 0.25}]},
    {"name": "Cameras", "components": [{"type": "BlendListCamera", "defaultHold": 0.5, "loop": true, "priority": 12}],
     "children": [
      {"name": "Close", "components": [{"type": "VirtualCamera", "followOffset": [0, 2, -2], "damping": 0.2, "follow": "Lead"}]},
      {"name": "Track", "components": [{"type": "SmoothPath", "waypoints": [[0, 1, 0], [5, 1, 0]], "looped": false}]},
      {"name": "Cart", "components": [
        {"type": "DollyCart", "path": "Cameras/Track", "speed": 2.5, "positionUnits": "PathUnits"}]}]}
  ]
})";

using WorldTemplates = fwtest::WorldTest;

TEST_F(WorldTemplates, MapsAndCamerasReadTheirFieldsAndTheirTriggersWork) {
  Framework::InstallFramework(*engine);
  auto r = Templates::Instantiate(std::make_shared<const nlohmann::json>(nlohmann::json::parse(kMap)),
                                  "assets/maps/1001/1001", nullptr);
  // A failed load ends the test here and prints the loader's error, because everything below
  // dereferences the root.
  ASSERT_TRUE(r.root) << r.error;
  GameObject* map = r.root;
  // The Find paths are built from the names in kMap, so renaming a child there means changing its
  // path here as well.
  auto* portal = map->Find("Portal")->GetComponent<BoxCollider>();
  EXPECT_TRUE(portal->isTrigger);
  EXPECT_EQ(portal->size, Vector3(2, 2, 2));
  EXPECT_EQ(map->Find("Portal")->GetComponent<VisualMarker>()->shape, VisualMarker::Shape::Portal);
  auto* wall = map->Find("Wall")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(wall->direction, CapsuleCollider::Direction::Z);
  EXPECT_FLOAT_EQ(wall->height, 6);
  auto* body = map->Find("Lead")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 2);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  EXPECT_FLOAT_EQ(map->Find("Lead")->GetComponent<ImpulseSource>()->amplitudeGain, 3);
  auto* list = map->Find("Cameras")->GetComponent<BlendListCamera>();
  EXPECT_TRUE(list->loop);
  EXPECT_EQ(list->priority, 12);
  auto* close = map->Find("Cameras/Close")->GetComponent<VirtualCamera>();
  // The template holds only the text "Lead"; comparing pointers proves it was resolved to the
  // object in this very map.
  EXPECT_EQ(close->follow(), map->Find("Lead"));
  EXPECT_FLOAT_EQ(close->damping, 0.2f);
  // No field in the template names an owner. The expected one is the list camera on the parent
  // object, Cameras.
  EXPECT_EQ(close->owner(), list);
  auto* cart = map->Find("Cameras/Cart")->GetComponent<DollyCart>();
  // The template names an object, but the reference must yield the SmoothPath component on it.
  EXPECT_EQ(cart->path.get(), map->Find("Cameras/Track")->GetComponent<SmoothPath>());
  EXPECT_EQ(cart->positionUnits, PathUnits::PathUnits);
  EXPECT_EQ(cart->path->waypoints.size(), 2u);

  // The lead walks into the portal on the next steps (its front reaches the portal at z 4).
  struct Entered : Component {
    // Counts entries, not steps spent overlapping, and keeps the layer of the last collider's
    // object to enter.
    int count = 0;
    std::string layer;
    void OnTriggerEnter(Component* other) override {
      ++count;
      layer = other->gameObject()->layer();
    }
  };
  // The probe sits on the same object as the trigger collider, and is added before any stepping so
  // that it sees the first contact.
  auto* probe = map->Find("Portal")->AddComponent<Entered>();
  // With gravity off, the lead keeps its height and its 0.4 sphere still overlaps the box in y.
  // Contact starts once its centre passes z 3.6, since 3.6 + 0.4 = 4.
  body->SetVelocity({0, 0, 6});
  engine->Step(60);
  EXPECT_EQ(probe->count, 1) << "the lead reached z " << map->Find("Lead")->transform()->position().z;
  EXPECT_LT(body->velocity().z, 6.0f) << "its drag slowed it";
  // Master is the layer kMap gives to Lead, so this shows that the callback received the body that
  // entered.
  EXPECT_EQ(probe->layer, "Master");
}

}  // namespace
