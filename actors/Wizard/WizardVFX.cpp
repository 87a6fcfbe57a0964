/*
 * Starts, replays and ends a fighter's visual effects through a chain of classes, each built on
 * the one before. Key frames of the animation start the body and action effects, a skill id starts
 * hit effects, and bus events start and end buff effects. The pooled layer borrows objects under a
 * lease and has to hand them back; the layers above it instantiate preloaded assets and look them
 * up by full asset path. Init has to run before the key-frame and bus triggers work, and TearDown
 * runs from the top layer down, so borrowed effects are dealt with last.
 */
#include "actors/Wizard/WizardVFX.h"

#include <string>

#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/VFXTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardBuffEntity.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "data/Events.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Transform.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"

namespace Game::Scripts::Game {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using Framework::Utilities::StringExtension;
using Manager::GameSceneVFXDataManager;

namespace {

bool Blank(const std::string& s) { return StringExtension::IsNullOrWhiteSpace(s); }

// A new copy of the preloaded asset of the path under `parent`; null when none is preloaded.
engine::GameObject* NewCopy(const std::string& path, engine::GameObject* parent) {
  // A missing manager, an asset that is not loaded and an asset of another type all end as null
  // here, so callers have a single failure case to log.
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  auto asset = resources ? std::dynamic_pointer_cast<engine::TemplateAsset>(resources->GetAsset(path)) : nullptr;
  if (!asset) return nullptr;
  return engine::Instantiate(*asset, parent).root;
}

// Falls back to a scale of 1 when there is no mask or the mask has no root, so effects keep a
// usable size without one.
engine::Vector3 RootScale(const BodyMask* mask) {
  return mask && mask->Root ? mask->Root->transform()->localScale() : engine::Vector3(1.0f);
}

// Null covers both a path that is not cached and an entry whose Ref no longer gives an object, so
// callers test one pointer for both.
template <class Tag>
Tag* Find(const VFXCache<Tag>& cache, const std::string& path) {
  auto it = cache.find(path);
  return it == cache.end() ? nullptr : it->second.get();
}

// One object per path: a new copy of a cached path goes and the cached one plays again from its
// start; a new path joins the cache. Answers the tag that is kept.
template <class Tag>
Tag* KeepOnePerPath(VFXCache<Tag>& cache, Tag* tag) {
  // The key is read from the tag, so SetPath has to come before this call. Handing in the tag that
  // is already cached is allowed: it is replayed and not disposed.
  if (Tag* cached = Find(cache, tag->Path())) {
    if (cached != tag) tag->Dispose();
    cached->ResetStart();
    return cached;
  }
  // Assignment also replaces an entry whose Ref has gone empty; an emplace would leave that dead
  // entry in place.
  cache[tag->Path()] = engine::Ref<Tag>(tag);
  return tag;
}

// Plays a cached effect again from its start; its completion no longer clears it.
template <class Tag>
void Restart(const VFXCache<Tag>& cache, const std::string& path) {
  if (auto* tag = Find(cache, path)) {
    tag->SetOnPlayComplete(nullptr);
    tag->ResetStart();
  }
}

// The entry stays in the cache after the reset, so the next request for the path replays this
// object instead of making a new copy.
template <class Tag>
void ResetOne(const VFXCache<Tag>& cache, const std::string& path) {
  if (auto* tag = Find(cache, path)) tag->ResetVFX();
}

// The objects are disposed before the entries go, because the cache holds the references through
// which they are reached here.
template <class Tag>
void DisposeAll(VFXCache<Tag>& cache) {
  for (auto& [path, ref] : cache)
    if (auto* tag = ref.get()) tag->Dispose();
  cache.clear();
}

}  // namespace

// ---- WizardVFX ----

void WizardVFX::Init() {
  WizardAnimation::Init();
  // Entries are dropped without being handed back, so borrowed effects must be returned through
  // TearDown or ClearVFX before Init runs again.
  _vfxTags.clear();
}

void WizardVFX::TearDown() {
  // Borrowed effects still playing on the model would go down with it: hand them back first.
  for (auto& [path, b] : _vfxTags)
    if (auto* tag = b.tag.get()) {
      if (!tag->IsBuff()) GiveBack(b);
    }
  _vfxTags.clear();
  WizardAnimation::TearDown();
}

void WizardVFX::GiveBack(const Borrowed& b) {
  auto* tag = b.tag.get();
  // Going down with the model already (the model destroyed outright): nothing to give back.
  if (!tag || tag->IsDestroying()) return;
  // The climb starts at the effect's own object and goes up to the root, since the destruction of
  // any ancestor takes the effect down too.
  for (const engine::GameObject* o = tag->gameObject(); o; o = o->parent())
    if (o->IsDestroying()) return;
  auto* manager = GameSceneVFXDataManager::Instance();
  // The lease noted in AddVFX tells this borrow from a later one of the same object: if 7 was
  // noted and the manager now answers 8, the object is no longer ours to return.
  if (manager->LeaseOf(tag) != b.lease) return;  // back already, maybe another fighter's now
  // Done only after the lease check, as the callback of a newer borrower must not be wiped. It
  // comes before the return so that a completion raised there cannot erase from _vfxTags while
  // ClearVFX or TearDown is walking it.
  tag->SetOnPlayComplete(nullptr);
  manager->ReturnObject(tag, b.lease);
}

Tags::VFXTag* WizardVFX::PooledVFX(const std::string& path) const {
  auto it = _vfxTags.find(path);
  return it == _vfxTags.end() ? nullptr : it->second.tag.get();
}

bool WizardVFX::HasVFX(const std::string& path) const { return _vfxTags.count(path) > 0; }

void WizardVFX::AddVFX(Tags::VFXTag* vfxTag) {
  if (!vfxTag) return;
  // The first borrow of a path keeps its entry and lease. A further tag of that path still gets
  // the callback, and VfxTagOnOnPlayComplete compares tags so that its end does not erase the
  // first one's entry.
  if (!_vfxTags.count(vfxTag->Path()))
    _vfxTags.emplace(vfxTag->Path(),
                     Borrowed{engine::Ref<Tags::VFXTag>(vfxTag), GameSceneVFXDataManager::Instance()->LeaseOf(vfxTag)});
  // The effect may finish after this layer is gone, so the callback holds a Ref and does nothing
  // once that gives null.
  engine::Ref<WizardVFX> self(this);
  vfxTag->SetOnPlayComplete([self](const std::string& path, Tags::VFXTag* tag) {
    if (auto* me = self.get()) me->VfxTagOnOnPlayComplete(path, tag);
  });
}

void WizardVFX::RemoveVFX(std::string_view path) {
  auto it = _vfxTags.find(path);
  if (it == _vfxTags.end()) return;
  // The entry is copied and erased before the hand-back, so code run by the return already finds
  // the path free. The view is not read after the erase, which matters if it points into the
  // erased key.
  Borrowed b = it->second;
  _vfxTags.erase(it);
  GiveBack(b);
}

void WizardVFX::VfxTagOnOnPlayComplete(const std::string& path, Tags::VFXTag* vfxTag) {
  Logger::Info(path);
  auto it = _vfxTags.find(path);
  // Only the entry of this very effect: the path may name another, newer borrow.
  if (it != _vfxTags.end() && it->second.tag.get() == vfxTag) _vfxTags.erase(it);
}

// Effects flagged as buffs are only forgotten, not handed back; after this HasVFX is false for
// them as well.
void WizardVFX::ClearVFX() {
  for (auto& [path, b] : _vfxTags)
    if (auto* tag = b.tag.get(); tag && !tag->IsBuff()) GiveBack(b);
  _vfxTags.clear();
}

void WizardVFX::GenerateVFX(const std::string& path, engine::GameObject* parent, bool isBuff) {
  // A path that is already borrowed is left playing as it is: it is neither restarted nor borrowed
  // a second time.
  if (HasVFX(path)) return;
  Tags::VFXTag* tag = GameSceneVFXDataManager::Instance()->GetObject(path);
  if (!tag) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  engine::GameObject* go = tag->gameObject();
  if (parent) {
    go->SetParent(parent, false);
    go->transform()->SetLocalPosition(engine::Vector3(0.0f));
    // This sets the world rotation, so the effect starts aligned to the world axes however the
    // parent is turned. GenerateActionVFX sets the local rotation instead and takes on the
    // parent's.
    go->transform()->SetRotation(engine::math::Identity());
  } else if (auto* model = WizardGo.get()) {
    // The pose is copied once and the effect is not attached to the model, so it does not follow
    // later movement.
    go->transform()->SetPosition(model->transform()->position());
    go->transform()->SetRotation(model->transform()->rotation());
  }
  go->SetName(AssetUtility::FileName(path));
  if (auto* animator = MAnimation()) go->transform()->SetLocalScale(animator->transform()->localScale());
  AddVFX(tag);
  // This flag decides whether ClearVFX and TearDown hand the effect back: with true they skip
  // GiveBack for it.
  tag->SetIsBuff(isBuff);
}

// Unlike GenerateVFX, this borrows on every call, even when the path is already playing. The
// returned object still belongs to the pool, and null means that the pool gave none.
engine::GameObject* WizardVFX::GenerateActionVFX(const std::string& path, engine::GameObject* parent) {
  Tags::VFXTag* tag = GameSceneVFXDataManager::Instance()->GetObject(path);
  if (!tag) {
    Logger::Warning("没有找到特效=>" + path);
    return nullptr;
  }
  engine::GameObject* go = tag->gameObject();
  if (parent) {
    go->SetParent(parent, false);
    go->transform()->SetLocalPosition(engine::Vector3(0.0f));
    go->transform()->SetLocalRotation(engine::math::Identity());
  } else if (auto* model = WizardGo.get()) {
    go->transform()->SetPosition(model->transform()->position());
    go->transform()->SetRotation(model->transform()->rotation());
  }
  go->SetName(AssetUtility::FileName(path));
  go->transform()->SetLocalScale(RootScale(Mask()));
  AddVFX(tag);
  return go;
}

// ---- WizardSelfVFX ----

void WizardSelfVFX::Init() {
  _selfVfxTags.clear();
  WizardVFX::Init();
  // Without a key-frame tag the animation cannot trigger body effects, but PlaySelfVFX still works
  // when called directly.
  if (auto* tag = KeyFrameTag.get())
    tag->PlaySelfVFXAction = [self = engine::Ref<WizardSelfVFX>(this)](int ownerId, const engine::AnimationEvent& e) {
      if (auto* me = self.get()) me->PlaySelfVFXAction(ownerId, e);
    };
}

void WizardSelfVFX::TearDown() {
  ClearSelfVFX();
  WizardVFX::TearDown();
}

// The text of the event wins over the skill: a named effect plays even when no skill is being
// cast. Only a blank text falls back to effectMyself of the current skill, and if that is blank
// too, nothing plays.
void WizardSelfVFX::PlaySelfVFXAction(int ownerId, const engine::AnimationEvent& event) {
  if (ownerId != OwnId()) return;
  std::string name = event.stringParameter;
  if (Blank(name)) {
    // With no effect named and no skill being cast there is nothing to show.
    if (!NowWizardSkillEntity) return;
    name = NowWizardSkillEntity->effectMyself;
  }
  if (Blank(name)) return;
  PlaySelfVFX(name);
}

void WizardSelfVFX::PlaySelfVFX(const std::string& vfxName) {
  // The cache is keyed by this full path and not by the bare name, so the other methods that take
  // a path expect this form.
  const std::string path = AssetUtility::GetVFXPath("game", vfxName);
  if (HasSelfVFX(path))
    RestartSelfVFX(path);
  else
    GenerateSelfVFX(path, Mask() ? Mask()->EffectMask.get() : nullptr);
}

void WizardSelfVFX::GenerateSelfVFX(const std::string& path, engine::GameObject* parent) {
  engine::GameObject* go = NewCopy(path, parent);
  if (!go) {
    Logger::Warning("没有找到自身的特效=>" + path);
    return;
  }
  auto* tag = go->GetOrAddComponent<Tags::SelfVFXTag>();
  go->transform()->SetLocalPosition(engine::Vector3(0.0f));
  go->transform()->SetLocalRotation(engine::math::Identity());
  go->SetName(AssetUtility::FileName(path));
  go->transform()->SetLocalScale(RootScale(Mask()));
  // The path must be set before AddSelfVFX, which uses it as the cache key.
  tag->SetPath(path);
  AddSelfVFX(tag);
}

void WizardSelfVFX::AddSelfVFX(Tags::SelfVFXTag* vfxTag) {
  if (!vfxTag) return;
  // Adding the cached tag itself passes this test and simply registers it again, with a fresh
  // completion callback.
  if (auto* cached = Find(_selfVfxTags, vfxTag->Path()); cached && cached != vfxTag) {
    // A second copy of a cached path would play beside the first and outlive the cache: the
    // cached one is replayed instead and the copy goes.
    vfxTag->Dispose();
    // The path is taken from the cached tag, as the other one has just been disposed.
    RestartSelfVFX(cached->Path());
    return;
  }
  _selfVfxTags[vfxTag->Path()] = engine::Ref<Tags::SelfVFXTag>(vfxTag);
  engine::Ref<WizardSelfVFX> self(this);
  vfxTag->SetOnPlayComplete([self](const std::string& path, Tags::BaseVFXTag*) {
    if (auto* me = self.get()) me->RemoveSelfVFX(path);
  });
}

void WizardSelfVFX::RestartSelfVFX(const std::string& path) { Restart(_selfVfxTags, path); }

// Despite the name nothing leaves the cache: HasSelfVFX stays true and the next play takes the
// restart branch.
void WizardSelfVFX::RemoveSelfVFX(const std::string& path) { ResetOne(_selfVfxTags, path); }

void WizardSelfVFX::ClearSelfVFX() { DisposeAll(_selfVfxTags); }

Tags::SelfVFXTag* WizardSelfVFX::SelfVFX(const std::string& path) const { return Find(_selfVfxTags, path); }

// ---- WizardActionVFX ----

void WizardActionVFX::Init() {
  WizardSelfVFX::Init();
  if (auto* tag = KeyFrameTag.get())
    tag->ActionSkillVFX = [self = engine::Ref<WizardActionVFX>(this)](int ownerId, const engine::AnimationEvent& e) {
      if (auto* me = self.get()) me->ActionSkillVFX(ownerId, e);
    };
  _actionVfxTags.clear();
}

void WizardActionVFX::TearDown() {
  ClearActionVFX();
  WizardSelfVFX::TearDown();
}

void WizardActionVFX::ActionSkillVFX(int ownerId, const engine::AnimationEvent& event) {
  // For a skill whose actionSkill is "attack17", neither the action animation nor the effect is
  // started from this key frame.
  if (ownerId != OwnId() || !NowWizardSkillEntity || NowWizardSkillEntity->actionSkill == "attack17") return;
  // An empty hook in this class, for subclasses to fill. It runs before the effect is looked up,
  // so the animation plays even when the asset is missing.
  PlayActionAnimation();
  std::string name = event.stringParameter;
  if (Blank(name)) name = NowWizardSkillEntity->effectSkillName;
  const std::string path = AssetUtility::GetVFXPath("game", name);
  if (HasActionVFX(path)) {
    // The fighter may have moved since the last play, and the effect is not attached to it, so a
    // replay has to be placed at the model's present pose.
    SetTransform(RestartActionVFX(path));
    return;
  }
  // No parent is given: the effect stays where the skill was cast instead of moving with the
  // fighter.
  engine::GameObject* go = NewCopy(path, nullptr);
  if (!go) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  auto* tag = go->GetOrAddComponent<Tags::ActionVFXTag>();
  SetTransform(go);
  go->SetName(AssetUtility::FileName(path));
  tag->SetPath(path);
  AddActionVFX(tag);
}

engine::GameObject* WizardActionVFX::RestartActionVFX(const std::string& path) {
  auto* tag = Find(_actionVfxTags, path);
  if (!tag) return nullptr;
  tag->SetOnPlayComplete(nullptr);
  tag->ResetStart();
  return tag->gameObject();
}

void WizardActionVFX::SetTransform(engine::GameObject* vfxGo) {
  auto* model = WizardGo.get();
  // A null effect is expected here, since RestartActionVFX may answer null. Without a model the
  // effect keeps the transform it has.
  if (!vfxGo || !model) return;
  vfxGo->transform()->SetPosition(model->transform()->position());
  vfxGo->transform()->SetRotation(model->transform()->rotation());
  vfxGo->transform()->SetLocalScale(RootScale(Mask()));
}

void WizardActionVFX::AddActionVFX(Tags::ActionVFXTag* vfxTag) {
  if (!vfxTag) return;
  // The pointer may change here: when the path was already cached, the tag passed in has been
  // disposed, so the callback below must go to the tag that is kept.
  vfxTag = KeepOnePerPath(_actionVfxTags, vfxTag);
  engine::Ref<WizardActionVFX> self(this);
  vfxTag->SetOnPlayComplete([self](const std::string& path, Tags::BaseVFXTag*) {
    if (auto* me = self.get()) me->RemoveActionVFX(path);
  });
}

void WizardActionVFX::RemoveActionVFX(const std::string& path) {
  if (auto* tag = Find(_actionVfxTags, path)) tag->ResetVFX();
}

void WizardActionVFX::ClearActionVFX() { DisposeAll(_actionVfxTags); }

// ---- WizardHitVFX ----

void WizardHitVFX::Init() {
  WizardActionVFX::Init();
  _hitVfxTags.clear();
}

void WizardHitVFX::TearDown() {
  ClearHitVFX();
  WizardActionVFX::TearDown();
}

// The first hit of a path makes the object and later hits replay it, so quick hits with the same
// effect restart one object and do not stack. An unknown skill id shows nothing.
void WizardHitVFX::HitEffectHandler(const std::string& /*parentPath*/, int skillId) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  if (!data) return;
  const Framework::DataConfig::CsvSkill* row = data->GetSkillById(skillId);
  if (!row) return;
  // AssetUtility::GetVFXPath("game", ...), written into a kept buffer: every hit comes here.
  std::string& path = _hitPath;
  path.assign("assets/game/vfx/").append(row->effectHit);
  if (HasHitVFX(path)) {
    RestartHitVFX(path);
    return;
  }
  engine::GameObject* parent = Mask() ? Mask()->HitEffectMask.get() : nullptr;
  engine::GameObject* go = NewCopy(path, parent);
  if (!go) {
    Logger::Warning("没有找到受击特效=>" + path);
    return;
  }
  auto* tag = go->GetOrAddComponent<Tags::HitVFXTag>();
  // Only logged: a looping effect is still cached and played. Hit effects count on their
  // completion to be reset, which is why a loop does not suit them.
  if (tag->IsLoop()) Logger::Error("受击特效不能设置为循环==>" + path);
  go->transform()->SetLocalRotation(engine::math::Identity());
  go->transform()->SetLocalPosition(engine::Vector3(0.0f));
  go->transform()->SetLocalScale(engine::Vector3(1.0f));
  tag->SetPath(path);
  AddHitVFX(tag);
}

void WizardHitVFX::AddHitVFX(Tags::HitVFXTag* vfxTag) {
  if (!vfxTag) return;
  vfxTag = KeepOnePerPath(_hitVfxTags, vfxTag);
  engine::Ref<WizardHitVFX> self(this);
  vfxTag->SetOnPlayComplete([self](const std::string& path, Tags::BaseVFXTag*) {
    if (auto* me = self.get()) me->ResetHitVFX(path);
  });
}

void WizardHitVFX::RestartHitVFX(const std::string& path) { Restart(_hitVfxTags, path); }

void WizardHitVFX::ResetHitVFX(const std::string& path) { ResetOne(_hitVfxTags, path); }

void WizardHitVFX::ClearHitVFX() { DisposeAll(_hitVfxTags); }

// ---- WizardBuffVFX ----

void WizardBuffVFX::Init() {
  WizardHitVFX::Init();
  // The flag keeps a second Init without a TearDown between from registering both handlers twice.
  if (auto* bus = Framework::Manager::EventManager::Instance(); bus && !_listening) {
    bus->AddListener(Framework::Events::OnWizardAddBuff, this, &WizardBuffVFX::OnWizardAddBuff);
    bus->AddListener(Framework::Events::OnWizardRemoveBuff, this, &WizardBuffVFX::OnWizardRemoveBuff);
    _listening = true;
  }
}

void WizardBuffVFX::TearDown() {
  // The bus was given a plain this, so the handlers must come off before the object goes; doing it
  // first also keeps buff events from reaching a layer whose cache is already cleared.
  if (_listening)
    if (auto* bus = Framework::Manager::EventManager::Instance()) {
      bus->RemoveListener(Framework::Events::OnWizardAddBuff, this, &WizardBuffVFX::OnWizardAddBuff);
      bus->RemoveListener(Framework::Events::OnWizardRemoveBuff, this, &WizardBuffVFX::OnWizardRemoveBuff);
    }
  _listening = false;
  ClearBuffVFX();
  WizardHitVFX::TearDown();
}

void WizardBuffVFX::OnWizardAddBuff(const EventArgs::WizardAddBuffEventArgs& e) {
  // The handler filters by entity id, so a buff meant for another fighter is ignored here.
  if (!Entity || e.WizardEntityId != Entity->WizardEntityId) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetBuffById(e.BuffId) : nullptr;
  if (!row) return;
  Logger::Info("收到Buff  ID " + std::to_string(e.BuffId) + "    " + row->effectMyself);
  // A buff without an effect skips only the visuals; its data and the stun below still apply.
  if (!Blank(row->effectMyself)) {
    const std::string path = AssetUtility::GetVFXPath("game", row->effectMyself);
    if (HasBuffVFX(path))
      RestartBuffVFX(path);
    else
      GenerateBuffVFX(path, Mask() ? Mask()->HitEffectMask.get() : nullptr, true);
  }
  // Type 5 is the stun, which is not stored on the entity and acts through _isRun alone. Other
  // types are stored under their id as text: buff 12 gets the key "12", and a second buff 12
  // resets the stored one instead of adding another.
  if (row->typeBuff != 5) {
    const std::string key = std::to_string(e.BuffId);
    if (Entity->HasBuff(key)) {
      Entity->ResetBuff(key);
    } else {
      auto buff = std::make_shared<Scripts::Entity::WizardBuffEntity>();
      buff->InitFromCsv(row);
      Entity->AddBuffByEntity(key, std::move(buff));
    }
    return;
  }
  Logger::Info("开始晕" + (WizardGo ? WizardGo->name() : std::string()) + "   " + std::to_string(e.BuffId) + "   " +
               std::to_string(e.WizardEntityId));
  PlayDefaultAnimation();
  // Stays false until OnWizardRemoveBuff ends the stun of a living fighter.
  _isRun = false;
}

void WizardBuffVFX::OnWizardRemoveBuff(const EventArgs::WizardRemoveBuffEventArgs& e) {
  if (!Entity || e.OwnerId != Entity->WizardEntityId) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetBuffById(e.BuffId) : nullptr;
  if (!row) return;
  // A stun's end gives acting back only to a fighter still alive: one that died stunned stays dead.
  const bool alive = WizardStateEntity && WizardStateEntity->IsLive && Entity->HpNow() > 0;
  // The alive flag already includes the null check of WizardStateEntity, so it can be dereferenced
  // inside this branch.
  if (row->typeBuff == 5 && alive) {
    WizardStateEntity->WizardState = Entity::WizardState::Idle;
    _isRun = true;
    Logger::Info("取消晕" + std::to_string(e.OwnerId) + "   " + std::to_string(e.BuffId));
  }
  const std::string path = AssetUtility::GetVFXPath("game", row->effectMyself);
  // Runs for every buff type and for dead fighters too, so the effect ends even when acting is not
  // given back.
  if (HasBuffVFX(path)) ResetBuffVFX(path);
}

// Shows a buff's effect through the pooled layer, without touching buff data or the stun. It is
// tracked by HasVFX and ended by RemoveVFX or ClearVFX; ResetBuffVFX does not reach it.
void WizardBuffVFX::AddSelfBuffVFX(int buffId) {
  if (buffId <= 0) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetBuffById(buffId) : nullptr;
  if (!row) return;
  const std::string path = AssetUtility::GetVFXPath("game", row->effectMyself);
  if (HasVFX(path)) return;
  Tags::VFXTag* tag = GameSceneVFXDataManager::Instance()->GetObject(path);
  if (!tag) return;
  engine::GameObject* go = tag->gameObject();
  go->SetParent(Mask() ? Mask()->EffectMask.get() : nullptr, false);
  go->transform()->SetLocalRotation(engine::math::Identity());
  go->transform()->SetLocalPosition(engine::Vector3(0.0f));
  go->transform()->SetLocalScale(engine::Vector3(1.0f));
  AddVFX(tag);
}

void WizardBuffVFX::GenerateBuffVFX(const std::string& path, engine::GameObject* parent, bool isBuff) {
  engine::GameObject* go = NewCopy(path, parent);
  if (!go) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  auto* tag = go->GetOrAddComponent<Tags::BuffVFXTag>();
  // A buff effect has to last until the buff is removed, hence the loop. One that does not loop is
  // logged but still used.
  if (!tag->IsLoop()) Logger::Error("Buff 特效 需要将根节点设置为循环=>" + path);
  if (parent) {
    go->transform()->SetLocalPosition(engine::Vector3(0.0f));
    go->transform()->SetRotation(engine::math::Identity());
  } else if (auto* model = WizardGo.get()) {
    go->transform()->SetPosition(model->transform()->position());
    go->transform()->SetRotation(model->transform()->rotation());
  }
  go->SetName(AssetUtility::FileName(path));
  if (auto* animator = MAnimation()) go->transform()->SetLocalScale(animator->transform()->localScale());
  tag->SetIsBuff(isBuff);
  tag->SetPath(path);
  AddBuffVFX(tag);
}

// No completion callback is set, unlike in the other layers: a buff effect ends when the buff is
// removed or the cache is cleared.
void WizardBuffVFX::AddBuffVFX(Tags::BuffVFXTag* vfxTag) {
  if (!vfxTag) return;
  vfxTag = KeepOnePerPath(_buffTags, vfxTag);
}

// Leaves the completion callback alone, where the shared Restart would clear it.
void WizardBuffVFX::RestartBuffVFX(const std::string& path) {
  if (auto* tag = Find(_buffTags, path)) tag->ResetStart();
}

void WizardBuffVFX::ResetBuffVFX(const std::string& path) {
  if (auto* tag = Find(_buffTags, path)) tag->ResetVFX();
}

void WizardBuffVFX::ClearBuffVFX() { DisposeAll(_buffTags); }

Tags::BuffVFXTag* WizardBuffVFX::BuffVFX(const std::string& path) const { return Find(_buffTags, path); }

}  // namespace Game::Scripts::Game
