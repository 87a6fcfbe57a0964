/*
 * Binds an actor to its model and turns animation names into fighter state and playing clips.
 * Init(model) collects the components, then calls the virtual Init() so that the derived layers
 * set up on top of them; clips must be added after that, because the clip map is created there.
 * PlayAnimation looks up the clip, updates WizardStateEntity and starts the animator, and
 * LateUpdate watches clips that lack a PlayComplete event. DeInit runs the layers' TearDown before
 * it lets go of the model, whether called directly or from OnDestroy.
 */
#include "actors/Wizard/WizardBase.h"

#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "battle/Define/AnimationNameConst.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game {

using Framework::Utilities::Logger;
using Framework::Utilities::SceneObjectExtension;
using S = Entity::WizardState;
using A = Entity::AnimationNameState;

WizardBase::WizardBase() : Lock(std::make_shared<int>(0)) {}
WizardBase::~WizardBase() = default;

void WizardBase::Init(engine::GameObject* model) {
  WizardGo = engine::Ref<engine::GameObject>(model);
  _isRun = false;
  _deInited = false;
  // Without a model the layers' Init() is not run either, so a fresh actor has no clip map and
  // AddAnimationClips does nothing.
  if (!model) return;
  MRigidbody = engine::Ref<engine::Rigidbody>(model->GetComponent<engine::Rigidbody>());
  if (auto* rb = MRigidbody.get()) rb->SetVelocity(engine::Vector3(0.0f));
  WizardStateEntity = std::make_shared<Entity::WizardStateEntity>();
  MBodyMask = engine::Ref<BodyMask>(model->GetComponentInChildren<BodyMask>(true));
  engine::GameObject* animObject = MBodyMask ? MBodyMask->AnimationMask.get() : nullptr;
  KeyFrameTag = engine::Ref<Tags::AnimationKeyFrameTag>(
      SceneObjectExtension::AddOrGetComponent<Tags::AnimationKeyFrameTag>(animObject));
  auto* skinned = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (!skinned) Logger::Info("当前模型文件 故障.请检查=>" + model->name());
  DissolveModelTag = engine::Ref<Tags::DissolveModelTag>(
      skinned ? SceneObjectExtension::AddOrGetComponent<Tags::DissolveModelTag>(skinned->gameObject()) : nullptr);
  // Last, since the layers read what was set above: WizardAnimation searches WizardGo for the
  // animator and WizardAudio hooks into KeyFrameTag.
  Init();
}

void WizardBase::DeInit() {
  if (_deInited) return;
  // Set before the teardown, because destroying the model brings OnDestroy back into DeInit.
  _deInited = true;
  TearDown();
  engine::GameObject* model = WizardGo.get();
  WizardGo = {};
  Entity.reset();
  // The model goes last: every layer has let go of its effects and listeners above.
  if (model && !_destroying && !model->IsDestroying()) engine::Destroy(model);
}

void WizardBase::OnDestroy() {
  // Tells DeInit that the object is already going, so it does not ask for its destruction a second
  // time.
  _destroying = true;
  DeInit();
  MonoEventDispenser::OnDestroy();
}

void WizardBase::InitData() {
  // modelSize counts thousandths: 1500 scales the body root to 1.5, and a value below 1 leaves the
  // scale as it is.
  if (!Entity || Entity->modelSize < 1) return;
  if (auto* mask = MBodyMask.get())
    if (auto* root = mask->Root.get())
      root->transform()->SetLocalScale(engine::Vector3(1.0f) * (static_cast<float>(Entity->modelSize) / 1000.0f));
}

void WizardBase::SetEntity(WizardEntityPtr entity) {
  Entity = std::move(entity);
  if (Entity)
    if (auto* tag = KeyFrameTag.get()) tag->SetOwnerId(Entity->WizardEntityId, Entity->wizardId);
  InitData();
}

engine::GameObject* WizardBase::GetBonePoint(const std::string& name) const {
  auto* mask = MBodyMask.get();
  return mask ? SceneObjectExtension::GetChildByName(mask->AnimationMask.get(), name) : nullptr;
}

int WizardBase::OwnId() const { return Entity ? Entity->WizardEntityId : 0; }

// ---- WizardAnimation ----

WizardAnimation::AnimationClipModel::AnimationClipModel(const engine::AnimationClip* clip) : _clip(clip) {
  _name = clip->name;
  if (_name == "dead") {
    // The first event's time becomes the dissolve time of the death clip; without events it stays
    // 0.
    if (clip->events.empty())
      Logger::Error("检查死亡动作是否有关键帧!!!");
    else
      _deadDissolve = clip->events.front().time;
  }
  ClipLength = clip->length;
  AttackTimeModels.reserve(clip->events.size());
  for (const auto& e : clip->events) {
    AttackTimeModels.push_back({false, e.intParameter, e.floatParameter, e.stringParameter, e.functionName, e.time});
    if (e.functionName == "PlayComplete") _hasComplete = true;
  }
}

void WizardAnimation::AnimationClipModel::Reset() {
  for (auto& m : AttackTimeModels) m.IsUsed = false;
}

WizardAnimation::WizardAnimation() { _syntheticComplete.functionName = "PlayComplete"; }

engine::Animator* WizardAnimation::MAnimation() const { return _animator.get(); }
void WizardAnimation::SetMAnimation(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }

void WizardAnimation::Init() {
  WizardBase::Init();
  _clips = std::make_unique<std::map<std::string, AnimationClipModel, std::less<>>>();
  _current = nullptr;
  engine::GameObject* model = WizardGo.get();
  _animator = engine::Ref<engine::Animator>(model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr);
}

void WizardAnimation::TearDown() {
  _currentPlayingAnimationName.clear();
  _animationTimeHurt = _animationTimeComplete = -1;
  _awaitingEnd = nullptr;
  // Points into the map released next, so it is cleared first.
  _current = nullptr;
  _clips.reset();
  WizardBase::TearDown();
}

void WizardAnimation::AddAnimationClips(const std::vector<engine::AnimationClip>& clips) {
  if (!_clips) return;
  for (const auto& clip : clips) {
    // emplace keeps an existing entry, so the old one goes first and a clip added again replaces
    // it. The entry stores the clip's address, so the caller's vector must outlive it.
    _clips->erase(clip.name);
    _clips->emplace(clip.name, AnimationClipModel(&clip));
  }
}

void WizardAnimation::PlayAnimation(const std::string& animationName, bool /*isRestart*/) {
  // Movement code may ask for run again on each drag; a repeat of idle or run must not restart the
  // clip, while other names start from the beginning again.
  if (animationName == _currentPlayingAnimationName && (animationName == "idle" || animationName == "run")) return;
  if (!WizardStateEntity || !WizardStateEntity->IsLive) return;
  _currentPlayingAnimationName = animationName;
  if (!_clips) return;
  if (auto it = _clips->find(animationName); it != _clips->end()) {
    _current = &it->second;
    PlayAnimationBeforeByName(animationName);
    it->second.Reset();
    _animationTimeHurt = _animationTimeComplete = 0;
    if (it->second.EventCount() == 0 && animationName != "birth" && animationName != "idle" &&
        animationName != "run" && animationName != "rush")
      Logger::Error("当前动画没有配置关键帧=>" + animationName);
    AnimationTimeDeadDissolve = it->second.AnimationTimeDeadDissolve();
  }
  // Set after the IsLive check above, so the death clip itself still plays and later requests are
  // refused.
  if (_currentPlayingAnimationName == "dead") WizardStateEntity->IsLive = false;
  const auto state = Define::AnimationNameConst::TryGetState(animationName);
  if (!state) {
    // The category lookup's own argument error, logged: state and animator stay as they were.
    Logger::Error("animalName val =>" + animationName);
    return;
  }
  // StateWizard keeps the exact animation while WizardState gets its broader group: run, rush,
  // hitted, strike and beat-back become Moving, and a known state without its own case counts as
  // Attacking.
  WizardStateEntity->StateWizard = *state;
  switch (*state) {
    case A::Birth: WizardStateEntity->WizardState = S::Birth; break;
    case A::Idle: WizardStateEntity->WizardState = S::Idle; break;
    case A::Dead: WizardStateEntity->WizardState = S::Dead; break;
    case A::Run: case A::Rush: case A::Hitted: case A::Strike: case A::BeatBack:
      WizardStateEntity->WizardState = S::Moving;
      break;
    case A::Free: WizardStateEntity->WizardState = S::Free; break;
    default: WizardStateEntity->WizardState = S::Attacking; break;
  }
  auto* animator = _animator.get();
  if (animator) animator->speed = AnimationSpeed;
  PlayAnimationByName(animationName, _current ? _current->ClipLength : 0.0f);
  if (!animator || WizardStateEntity == nullptr) return;
  const bool started = animator->Play(animationName, 0, 0.0f);
  _awaitingEnd = nullptr;
  // An unknown name leaves _current on the previous clip, hence the name comparison. Looping clips
  // have no end to wait for, and dead is left without a synthetic completion.
  if (started && _current && _current->AnimationName() == animationName && !_current->HasComplete() &&
      !_current->Loops() && animationName != "dead")
    _awaitingEnd = animator->currentClip();
}

void WizardAnimation::PlayDefaultAnimation() {
  if (_clips && !_clips->empty()) PlayAnimation("idle");
}

bool WizardAnimation::HasPlaying(const std::string& animationName) const {
  auto* animator = _animator.get();
  return animator && animator->currentState() == animationName;
}

void WizardAnimation::LateUpdate() {
  if (!_awaitingEnd) return;
  auto* animator = _animator.get();
  if (!animator || animator->currentClip() != _awaitingEnd) {
    _awaitingEnd = nullptr;
    return;
  }
  if (animator->isPlaying()) return;
  const engine::AnimationClip* clip = _awaitingEnd;
  // Cleared before the completion goes out: a handler that starts the next clip may set
  // _awaitingEnd anew, and a later reset would lose it.
  _awaitingEnd = nullptr;
  Logger::Warning("clip ended without PlayComplete, completed at its end => " + clip->name);
  _syntheticComplete.time = clip->length;
  _syntheticComplete.clip = clip;
  if (auto* tag = KeyFrameTag.get()) tag->PlayComplete(_syntheticComplete);
}

}  // namespace Game::Scripts::Game
