#pragma once
// Virtual camera rigs: each says where the main camera should be; the camera brain (CameraBrain.h)
// puts the camera where the live rig says, blending when the live rig changes.
//
// The live rig is the enabled one of highest priority; among equals the one enabled most recently.
// So a rig that is enabled takes over, and when it is disabled the camera falls back to the one
// before it (the follow rig of the battle). Rigs under a blend list belong to the list and never
// compete on their own.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/UpdateOrder.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct CameraPose {
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 40.0f;
};
// `t` from 0 (a) to 1 (b): positions and the field of view linearly, rotations by slerp.
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t);

class BlendListCamera;

class CameraRig : public Component {
 public:
  static constexpr int kUpdateOrder = UpdateOrder::kCameraRigs;

  int priority = 10;
  float fieldOfView = 40.0f;
  // Seconds the brain takes to blend to this rig when it becomes live; below 0: the brain's own.
  float blendIn = -1.0f;

  GameObject* follow() const;  // its own, else that of the blend list it belongs to
  GameObject* lookAt() const;
  void SetFollow(GameObject* target) { follow_ = target; }
  void SetLookAt(GameObject* target) { lookAt_ = target; }

  // Where the camera should be now; `dt` (seconds) advances the rig's own motion.
  virtual CameraPose Evaluate(float dt) = 0;
  // Forgets motion history (damping), so the next evaluation starts fresh.
  virtual void ResetState() {}

  // The blend list this rig belongs to, if any.
  BlendListCamera* owner() const;
  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
  static const FieldTable& Schema();

 protected:
  Ref<GameObject> follow_, lookAt_;
};

// Places the camera at the follow target plus an offset (above and behind, in world axes), or at
// its own transform without one, and aims at the look-at target, else at the follow target,
// else keeps its own rotation. Damping eases the position towards where it should be.
class VirtualCamera final : public CameraRig {
 public:
  Vector3 followOffset{0.0f, 11.0f, -9.0f};
  float aimHeight = 1.0f;  // the follow target is aimed at this much above its feet
  float damping = 0.0f;    // seconds; 0 holds the target hard

  CameraPose Evaluate(float dt) override;
  void ResetState() override { hasLast_ = false; }
  static const FieldTable& Schema();

 private:
  Vector3 last_{0.0f};
  bool hasLast_ = false;
};

// Runs child rigs one after another: each is held for its time, the next blended in over its own
// blend time; the last is held for good unless the list loops. Started from the first child each
// time the list is enabled. Without instructions, the child rigs in hierarchy order are held for
// `defaultHold` seconds each.
class BlendListCamera final : public CameraRig {
 public:
  struct Instruction {
    Ref<CameraRig> camera;
    float hold = 1.0f;
    float blend = 0.0f;
  };
  std::vector<Instruction> instructions;
  float defaultHold = 1.0f;
  bool loop = false;

  void AddInstruction(CameraRig* camera, float hold, float blend = 0.0f) {
    instructions.push_back({camera, hold, blend});
  }
  // The child now shown (null without children), and the time since the list started.
  CameraRig* liveChild() const;
  float elapsed() const { return elapsed_; }

  CameraPose Evaluate(float dt) override;
  void ResetState() override;
  void OnEnable() override;
  static const FieldTable& Schema();

 private:
  void Gather();
  size_t IndexAt(float time) const;

  float elapsed_ = 0;
  size_t current_ = SIZE_MAX;
  CameraPose from_, last_;
  float blendTime_ = 0, blendDuration_ = 0;
};

// The rigs of one engine that compete for the camera (a service).
class CameraRigs {
 public:
  static CameraRigs& Of(Engine& engine);
  void Add(CameraRig* rig);
  void Remove(CameraRig* rig);
  // Highest priority, then most recently enabled; null when none is enabled.
  CameraRig* Live() const;
  size_t size() const { return rigs_.size(); }

 private:
  struct Entry {
    CameraRig* rig;
    uint64_t enabledAt;
  };
  std::vector<Entry> rigs_;
  uint64_t counter_ = 0;
};

}  // namespace engine
