/*
 * A button press places a copy of the effect and sets MaxTimeLength from its particle systems;
 * Update then counts _elapseTime up to that length, calls the listeners and removes the copy.
 * MaxTimeLength is the switch between the two halves: only a value above 0 can end, so 0 (idle)
 * and -1 (looping) both pass through Update without effect. With isAutoDestroy off, copies stay in
 * the scene.
 */
#include "prototype/Tags/VFXShow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "framework/Utilities/Logger.h"

namespace GameApp::Tags {

const engine::FieldTable& VFXShow::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<VFXShow>()
                                              .Field("preVFX", &VFXShow::preVFX)
                                              .Field("bodyMain", &VFXShow::bodyMain)
                                              .Field("playButton", &VFXShow::playButton)
                                              .Field("isAutoDestroy", &VFXShow::isAutoDestroy)
                                              .Field("Path", &VFXShow::path_);
  return table;
}

void VFXShow::Awake() { _elapseTime = 0; }

void VFXShow::Start() {
  if (auto* button = playButton.get()) button->onClick.AddListener(this, [this] { btnPlay(); });
}

void VFXShow::btnPlay() {
  if (!preVFX || !preVFX->doc) return;
  engine::GameObject* body = bodyMain.get();
  if (!body) {
    Framework::Utilities::Logger::Error("VFXShow " + name() + ": no body to carry the effect");
    return;
  }
  // A copy still running would be left behind for good once goVFX points at the new one.
  if (isAutoDestroy)
    if (auto* running = goVFX.get()) engine::Destroy(running);
  auto made = engine::Templates::Instantiate(preVFX->doc, preVFX.path(), body);
  if (!made.root) {
    Framework::Utilities::Logger::Error("VFXShow " + name() + ": effect " + preVFX.path() + " not made: " + made.error);
    goVFX = {};
    return;
  }
  // The root's own pose from the template is replaced, so the effect sits at the body's origin
  // whatever offset it was saved with.
  made.root->transform()->SetLocalPosition(engine::Vector3(0.0f));
  made.root->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
  made.root->transform()->SetLocalScale(engine::Vector3(1.0f));
  goVFX = engine::Ref<engine::GameObject>(made.root);
  MaxTimeLength = particleSystemLength(made.root);
  _elapseTime = 0;
}

float VFXShow::particleSystemLength(const engine::GameObject* root) {
  if (!root) return 0;
  float longest = 0;
  for (const engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>()) {
    if (!ps->enabled()) continue;  // emission off
    if (ps->loop) return -1;
    // Systems play side by side, so the longest one counts. A delay of 0.5, duration 2 and
    // lifetime 3 give 0.5 + 3 = 3.5 seconds; without a continuous emission rate the duration is
    // left out.
    const float run = ps->emissionRate > 0 ? std::max(ps->duration, ps->startLifetime) : ps->startLifetime;
    longest = std::max(longest, ps->startDelay + run);
  }
  return longest;
}

uint64_t VFXShow::AddOnPlayComplete(PlayComplete listener) {
  // The first id is 1, and ids are not reused after a removal.
  listeners_.emplace_back(++nextId_, std::move(listener));
  return nextId_;
}

void VFXShow::RemoveOnPlayComplete(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void VFXShow::Update() {
  _elapseTime += engine::Time::deltaTime();
  if (!(MaxTimeLength > 0 && MaxTimeLength <= _elapseTime)) return;
  // Closes the test above until a new length is set. Done before the listeners run, so a length
  // set by one of them is not overwritten.
  MaxTimeLength = 0;
  _elapseTime = 0;
  // A listener may remove itself or others: walk a copy.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners)
    if (fn) fn(path_, this);
  if (isAutoDestroy) {
    if (auto* go = goVFX.get()) engine::Destroy(go);
    goVFX = {};
  }
}

void VFXShow::Dispose() {
  listeners_.clear();
  // OnDestroy sets m_isDispose, so an object already being destroyed is not destroyed a second
  // time.
  if (!m_isDispose && gameObject()) engine::Destroy(gameObject());
}

}  // namespace GameApp::Tags
