/*
 * Moves the camera to the pose of the live rig once per frame, after the ordinary updates. Tick
 * evaluates the rig, blends over from the previous pose when the rig has changed, and adds shake
 * last. The pose without shake is stored apart from the output, so shake neither builds up nor
 * leaks into the next blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Ease.h"

namespace engine {

CameraBrain& CameraBrain::MainOf(Engine& engine) {
  if (Camera* cam = Camera::main(engine)) return *cam->gameObject()->GetOrAddComponent<CameraBrain>();
  GameObject* o = GameObject::Create("Main Camera");
  o->SetTag("MainCamera");
  o->transform()->SetPosition({0, 11, -9});
  o->transform()->LookAt({0, 1, 0});
  Camera* cam = o->AddComponent<Camera>();
  cam->fieldOfView = 40.0f;
  return *o->AddComponent<CameraBrain>();
}

void CameraBrain::LateUpdate() {
  const TimeState& t = engine()->time();
  Tick(static_cast<float>(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime));
}

void CameraBrain::Tick(float dt) {
  Engine& eng = *engine();
  Transform* me = transform();
  Camera* cam = gameObject()->GetComponent<Camera>();
  CameraRigs* rigs = eng.Get<CameraRigs>();
  CameraRig* live = rigs ? rigs->Live() : nullptr;
  if (live != active_.get()) {
    if (live) {
      live->ResetState();
      // A negative blendIn selects the default, while zero is a hard cut.
      const float duration = live->blendIn >= 0 ? live->blendIn : defaultBlend;
      // The first rig takes the camera at once; later changes blend from where the camera is.
      blending_ = hadRig_ && duration > 0;
      // If a blend was still running, this is its current mixed pose, so an interrupted blend
      // continues without a jump.
      from_ = unshaken_;
      blendTime_ = 0;
      blendDuration_ = duration;
      hadRig_ = true;
    }
    active_ = live;
  }
  // Once a rig has been live, losing it holds this last pose.
  CameraPose pose = unshaken_;
  if (live) {
    pose = live->Evaluate(dt);
    if (blending_) {
      blendTime_ += dt;
      // Half a second into a 2 second blend gives 0.25 before easing.
      const float k = blendDuration_ > 0 ? blendTime_ / blendDuration_ : 1.0f;
      if (k >= 1.0f)
        blending_ = false;
      else
        pose = BlendPoses(from_, pose, EaseValue(Ease::InOutQuad, k));
    }
  } else if (!hadRig_) {
    // No rig yet: the camera stays where it was put.
    pose.position = me->position();
    pose.rotation = me->rotation();
    pose.fieldOfView = cam ? cam->fieldOfView : pose.fieldOfView;
  }
  unshaken_ = pose;
  output_ = pose;
  if (CameraImpulses* impulses = eng.Get<CameraImpulses>(); impulses && impulses->active() > 0) {
    const Vector2 shake = impulses->Offset(eng.time().time);
    // Rotated so that the shake runs along the camera's own right and up axes.
    output_.position += output_.rotation * Vector3(shake.x, shake.y, 0.0f);
  }
  // Before the first rig nothing is written, so not even an impulse moves the camera.
  if (live || hadRig_) {
    me->SetPosition(output_.position);
    me->SetRotation(output_.rotation);
    if (cam) cam->fieldOfView = output_.fieldOfView;
  }
}

const FieldTable& CameraBrain::Schema() {
  static const FieldTable table = FieldTable::Of<CameraBrain>()
                                      .Field("defaultBlend", &CameraBrain::defaultBlend)
                                      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  return table;
}

}  // namespace engine
