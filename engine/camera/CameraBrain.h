#pragma once
// The brain on the main camera: after everything has moved, it places the camera where the live
// rig (CameraRig.h) says, blends over the rig's blend time when the live rig changes (from wherever
// the camera was, so a blend cut short by another starts from mid-way), and adds the shake of the
// camera impulses (CameraShake.h) on top. Time is the scaled game time unless `ignoreTimeScale`.
#include "engine/camera/CameraRig.h"
#include "engine/core/Component.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

class Camera;

class CameraBrain final : public Component {
 public:
  static constexpr int kUpdateOrder = UpdateOrder::kCameraBrain;

  float defaultBlend = 0.5f;  // seconds
  bool ignoreTimeScale = false;

  // The engine's main camera with its brain: the one there is (a brain added when it lacks one),
  // else a new "Main Camera" tagged "MainCamera", placed above and behind the origin, that lives
  // for the whole run. Made in the current engine's scene, so call it while `engine` is current.
  static CameraBrain& MainOf(Engine& engine);

  CameraRig* activeRig() const { return active_.get(); }
  bool blending() const { return blending_; }
  // The pose given to the camera last frame, shake included.
  const CameraPose& output() const { return output_; }
  // Runs one update now (tests; the frame loop calls LateUpdate).
  void Tick(float dt);

  void LateUpdate() override;
  static const FieldTable& Schema();

 private:
  Ref<CameraRig> active_;
  bool hadRig_ = false;
  bool blending_ = false;
  float blendTime_ = 0, blendDuration_ = 0;
  CameraPose from_, output_, unshaken_;
};

}  // namespace engine
