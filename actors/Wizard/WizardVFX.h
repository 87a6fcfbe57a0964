#pragma once
// The effect layers of an actor: pooled effects (WizardVFX), effects on the body (WizardSelfVFX),
// effects at the pose (WizardActionVFX), effects of being hit (WizardHitVFX) and buff effects with
// the stun (WizardBuffVFX). Each owned cache holds one effect object per asset path for the
// actor's life and replays it; the pooled cache borrows from the battle's effect pools.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "actors/Wizard/WizardBase.h"
#include "engine/assets/AnimationClip.h"

namespace Game::Scripts::Game::EventArgs {
class WizardAddBuffEventArgs;
class WizardRemoveBuffEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game {

namespace Tags {
class VFXTag;
class BaseVFXTag;
class SelfVFXTag;
class ActionVFXTag;
class HitVFXTag;
class BuffVFXTag;
}  // namespace Tags

template <class Tag>
using VFXCache = std::map<std::string, engine::Ref<Tag>, std::less<>>;

class WizardVFX : public WizardAnimation {
 public:
  using WizardBase::Init;
  void Init() override;

  bool HasVFX(const std::string& path) const;
  void AddVFX(Tags::VFXTag* vfxTag);
  // By view: callers name their effects by literal, and a lookup must not build a text.
  void RemoveVFX(std::string_view path);
  void VfxTagOnOnPlayComplete(const std::string& path, Tags::VFXTag* vfxTag);
  void ClearVFX();
  void GenerateVFX(const std::string& path, engine::GameObject* parent, bool isBuff);
  engine::GameObject* GenerateActionVFX(const std::string& path, engine::GameObject* parent);
  size_t PooledCount() const { return _vfxTags.size(); }
  Tags::VFXTag* PooledVFX(const std::string& path) const;

 protected:
  void TearDown() override;

 private:
  struct Borrowed {
    engine::Ref<Tags::VFXTag> tag;
    uint64_t lease = 0;
  };
  void GiveBack(const Borrowed& b);
  std::map<std::string, Borrowed, std::less<>> _vfxTags;
};

class WizardSelfVFX : public WizardVFX {
 public:
  using WizardBase::Init;
  void Init() override;
  void PlaySelfVFXAction(int ownerId, const engine::AnimationEvent& event);
  void PlaySelfVFX(const std::string& vfxName);
  void GenerateSelfVFX(const std::string& path, engine::GameObject* parent);
  void AddSelfVFX(Tags::SelfVFXTag* vfxTag);
  void RestartSelfVFX(const std::string& path);
  void RemoveSelfVFX(const std::string& path);
  bool HasSelfVFX(const std::string& path) const { return _selfVfxTags.count(path) > 0; }
  void ClearSelfVFX();
  Tags::SelfVFXTag* SelfVFX(const std::string& path) const;

 protected:
  void TearDown() override;

 private:
  VFXCache<Tags::SelfVFXTag> _selfVfxTags;
};

class WizardActionVFX : public WizardSelfVFX {
 public:
  using WizardBase::Init;
  void Init() override;
  void ActionSkillVFX(int ownerId, const engine::AnimationEvent& event);
  virtual void PlayActionAnimation() {}
  bool HasActionVFX(const std::string& path) const { return _actionVfxTags.count(path) > 0; }
  engine::GameObject* RestartActionVFX(const std::string& path);
  void SetTransform(engine::GameObject* vfxGo);
  void AddActionVFX(Tags::ActionVFXTag* vfxTag);
  void RemoveActionVFX(const std::string& path);
  void ClearActionVFX();

 protected:
  void TearDown() override;

 private:
  VFXCache<Tags::ActionVFXTag> _actionVfxTags;
};

class WizardHitVFX : public WizardActionVFX {
 public:
  using WizardBase::Init;
  void Init() override;
  void HitEffectHandler(const std::string& parentPath, int skillId);
  void AddHitVFX(Tags::HitVFXTag* vfxTag);
  bool HasHitVFX(const std::string& path) const { return _hitVfxTags.count(path) > 0; }
  void RestartHitVFX(const std::string& path);
  void ResetHitVFX(const std::string& path);
  void RemoveHitVFX(const std::string& path) { ResetHitVFX(path); }
  void ClearHitVFX();

 protected:
  void TearDown() override;

 private:
  VFXCache<Tags::HitVFXTag> _hitVfxTags;
  std::string _hitPath;  // the hit effect's path, rebuilt in place on every hit
};

class WizardBuffVFX : public WizardHitVFX {
 public:
  using WizardBase::Init;
  void Init() override;
  void OnWizardAddBuff(const EventArgs::WizardAddBuffEventArgs& e);
  void OnWizardRemoveBuff(const EventArgs::WizardRemoveBuffEventArgs& e);
  void AddSelfBuffVFX(int buffId);
  void GenerateBuffVFX(const std::string& path, engine::GameObject* parent, bool isBuff);
  void AddBuffVFX(Tags::BuffVFXTag* vfxTag);
  bool HasBuffVFX(const std::string& path) const { return _buffTags.count(path) > 0; }
  void RestartBuffVFX(const std::string& path);
  void ResetBuffVFX(const std::string& path);
  void RemoveBuffVFX(const std::string& path) { ResetBuffVFX(path); }
  void ClearBuffVFX();
  Tags::BuffVFXTag* BuffVFX(const std::string& path) const;

 protected:
  void TearDown() override;

 private:
  VFXCache<Tags::BuffVFXTag> _buffTags;
  bool _listening = false;
};

}  // namespace Game::Scripts::Game
