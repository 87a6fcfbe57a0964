/*
 * Decides which camera rig is live and works out the pose each rig asks for. Enabled rigs enter
 * the engine's CameraRigs service unless a blend list above them owns them; a list instead
 * evaluates its children itself and hands out the result as its own pose. Evaluate is stateful: it
 * moves damping and list time on by `dt`, so a second call in one frame advances the motion twice.
 * ResetState clears that history, and it runs on enable and whenever a list switches to a child.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Ease.h"

namespace engine {

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  t = math::Clamp01(t);
  CameraPose out;
  out.position = math::Lerp(a.position, b.position, t);
  // A blended pose can become the start of the next blend, so the rotation is brought back to unit
  // length each time rather than letting rounding error build up.
  out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  out.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
  return out;
}

// ---- CameraRig ----

GameObject* CameraRig::follow() const {
  // The rig's own target wins. The list asked next is a rig too, so with nested lists the question
  // climbs until one has a target.
  if (GameObject* f = follow_.get()) return f;
  if (const BlendListCamera* list = owner()) return list->follow();
  return nullptr;
}

GameObject* CameraRig::lookAt() const {
  if (GameObject* l = lookAt_.get()) return l;
  if (const BlendListCamera* list = owner()) return list->lookAt();
  return nullptr;
}

BlendListCamera* CameraRig::owner() const {
  // The search starts at the parent, so a blend list never finds itself as its owner.
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  return parent ? parent->GetComponentInParent<BlendListCamera>() : nullptr;
}

bool CameraRig::IsLive() const {
  const CameraRigs* rigs = engine()->Get<CameraRigs>();
  return rigs && rigs->Live() == this;
}

void CameraRig::OnEnable() {
  // The call is virtual: a plain rig drops its damping history, a blend list also rewinds to its
  // first child.
  ResetState();
  if (!owner()) CameraRigs::Of(*engine()).Add(this);
}

void CameraRig::OnDisable() {
  // A rig owned by a list was not added, and removing it then changes nothing.
  if (CameraRigs* rigs = engine()->Get<CameraRigs>()) rigs->Remove(this);
}

const FieldTable& CameraRig::Schema() {
  static const FieldTable table = FieldTable::Of<CameraRig>()
                                      .Field("priority", &CameraRig::priority)
                                      .Field("fieldOfView", &CameraRig::fieldOfView)
                                      .Field("blendIn", &CameraRig::blendIn)
                                      .Field("follow", &CameraRig::follow_)
                                      .Field("lookAt", &CameraRig::lookAt_);
  return table;
}

// ---- VirtualCamera ----

CameraPose VirtualCamera::Evaluate(float dt) {
  CameraPose pose;
  pose.fieldOfView = fieldOfView;
  GameObject* f = follow();
  Vector3 want = f ? f->transform()->position() + followOffset : transform()->position();
  // Exponential easing, which does not depend on frame rate while the target stands still: with
  // damping 0.5 and dt 0.5 the camera covers 1 - e^-1, about 63% of the gap, in one step or in
  // several. The first evaluation after a reset has no last position and goes straight to the
  // target.
  if (damping > 0 && hasLast_ && dt > 0)
    want = math::Lerp(last_, want, 1.0f - std::exp(-dt / damping));
  last_ = want;
  hasLast_ = true;
  pose.position = want;
  Vector3 aim(0.0f);
  bool aims = false;
  if (GameObject* l = lookAt()) {
    aim = l->transform()->position();
    aims = true;
  } else if (f) {
    aim = f->transform()->position() + Vector3(0, aimHeight, 0);
    aims = true;
  }
  const Vector3 dir = aim - want;
  // Without a target, or with the aim practically at the camera, there is no direction to look
  // along, so the rig's own rotation is used.
  pose.rotation = aims && glm::length(dir) > 1e-5f ? math::LookRotation(dir) : transform()->rotation();
  return pose;
}

const FieldTable& VirtualCamera::Schema() {
  static const FieldTable table = FieldTable::Of<VirtualCamera>()
                                      .Include(CameraRig::Schema())
                                      .Field("followOffset", &VirtualCamera::followOffset)
                                      .Field("aimHeight", &VirtualCamera::aimHeight)
                                      .Field("damping", &VirtualCamera::damping);
  return table;
}

// ---- BlendListCamera ----

void BlendListCamera::OnEnable() {
  CameraRig::OnEnable();
  Gather();
}

void BlendListCamera::ResetState() {
  elapsed_ = 0;
  current_ = SIZE_MAX;
  blendTime_ = blendDuration_ = 0;
  for (Instruction& i : instructions)
    if (CameraRig* r = i.camera.get()) r->ResetState();
}

void BlendListCamera::Gather() {
  // Instructions set up beforehand win over the hierarchy. Those gathered on the first enable also
  // stay, so enabling again does not add them twice.
  if (!instructions.empty()) return;
  std::vector<CameraRig*> found;
  gameObject()->GetComponentsInChildren(found, true);
  // The owner check leaves out rigs that belong to a nested list; the nested list itself is taken
  // as one child.
  for (CameraRig* r : found)
    if (r != this && r->owner() == this) AddInstruction(r, defaultHold);
}

// Holds of 1, 2 and 1 seconds put time 0.5 at index 0, 1 at index 1 and 3.5 at index 2. Time 5
// wraps to 1 when looping, giving index 1, and otherwise stays on index 2. A hold of zero or less
// takes no time, so that entry is passed over unless it is the last.
size_t BlendListCamera::IndexAt(float time) const {
  float total = 0;
  for (const Instruction& i : instructions) total += std::max(0.0f, i.hold);
  if (loop && total > 0) time = std::fmod(time, total);
  float start = 0;
  for (size_t k = 0; k < instructions.size(); ++k) {
    start += std::max(0.0f, instructions[k].hold);
    if (time < start) return k;
  }
  return instructions.empty() ? SIZE_MAX : instructions.size() - 1;
}

CameraRig* BlendListCamera::liveChild() const {
  return current_ < instructions.size() ? instructions[current_].camera.get() : nullptr;
}

CameraPose BlendListCamera::Evaluate(float dt) {
  if (current_ == SIZE_MAX) {
    current_ = IndexAt(0);  // the first child is shown at once
    elapsed_ = 0;
  } else {
    elapsed_ += std::max(0.0f, dt);
    const size_t next = IndexAt(elapsed_);
    if (next != current_) {
      current_ = next;
      // The blend starts from the last pose returned, even one in mid-blend, so a switch during a
      // blend does not jump.
      from_ = last_;
      blendTime_ = 0;
      blendDuration_ = next < instructions.size() ? instructions[next].blend : 0;
      if (CameraRig* r = liveChild()) r->ResetState();
    } else {
      blendTime_ += std::max(0.0f, dt);
    }
  }
  CameraRig* child = liveChild();
  if (!child) {
    // Nothing to show: the list's own place, aimed as a plain rig would be.
    CameraPose pose;
    pose.position = transform()->position();
    pose.rotation = transform()->rotation();
    pose.fieldOfView = fieldOfView;
    return last_ = pose;
  }
  CameraPose pose = child->Evaluate(dt);
  // Only the incoming child keeps moving during the blend; `from_` stays frozen. A blend time of 0
  // is a plain cut.
  if (blendDuration_ > 0 && blendTime_ < blendDuration_)
    pose = BlendPoses(from_, pose, EaseValue(Ease::InOutQuad, blendTime_ / blendDuration_));
  return last_ = pose;
}

const FieldTable& BlendListCamera::Schema() {
  static const FieldTable table = FieldTable::Of<BlendListCamera>()
                                      .Include(CameraRig::Schema())
                                      .Field("defaultHold", &BlendListCamera::defaultHold)
                                      .Field("loop", &BlendListCamera::loop);
  return table;
}

// ---- CameraRigs ----

CameraRigs& CameraRigs::Of(Engine& engine) { return engine.GetOrAdd<CameraRigs>(); }

void CameraRigs::Add(CameraRig* rig) {
  // Removing first keeps one entry per rig and gives a rig added again a fresh, higher stamp.
  Remove(rig);
  rigs_.push_back({rig, ++counter_});
}

void CameraRigs::Remove(CameraRig* rig) {
  std::erase_if(rigs_, [rig](const Entry& e) { return e.rig == rig; });
}

CameraRig* CameraRigs::Live() const {
  const Entry* best = nullptr;
  for (const Entry& e : rigs_) {
    if (e.rig->IsDestroying()) continue;
    // Stamps are unique, so there is never a tie: with priority and stamp 10/1, 10/3 and 5/4, the
    // second rig wins.
    if (!best || e.rig->priority > best->rig->priority ||
        (e.rig->priority == best->rig->priority && e.enabledAt > best->enabledAt))
      best = &e;
  }
  return best ? best->rig : nullptr;
}

}  // namespace engine
