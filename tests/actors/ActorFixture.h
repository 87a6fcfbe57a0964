/*
 * Gives each test an engine world of its own and fighters ready to animate and act in it. The
 * ActorWorld constructor installs the libraries, reads the configuration, writes the effect
 * templates and loads them, in that order, so a test body starts with everything in place.
 * MakeFighter then assembles objects, mask, animator, actor and unit, with its animations taken
 * from StandardClips or from a test's own Clip and Event values. Run moves time on by stepping the
 * engine frame by frame.
 */
#pragma once
// A world for fighter tests: the game's libraries installed, a small configuration, effect and
// view templates written to the asset folder and preloaded, and a fighter built in code the way
// the shipped models are laid out (model with rigid body and BodyMask; Root, AnimationMask with
// the animator and the skinned mesh; effect, hit and life-bar points).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Install.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "actors/Wizard/WizardMove.h"
#include "battle/Install.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "data/Install.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "tests/kit/AssetWorld.h"

namespace actest {

// Row 5001 uses skill 900. The effects that the skill and the two buffs name have their templates
// written and loaded by the ActorWorld constructor, so a new effect name here needs a template
// there as well.
inline const char* kFighterConfig = R"({
  "storyList":[],"dropList":[],"levelList":[],"coefList":[],"itemList":[],"questList":[],"towerList":[],
  "equipupList":[],"tiaoxiList":[],
  "wizardList": [
    {"wizardId": 5001, "type": 7, "lv": 1, "hpTop": 1000, "moveSpeed": 250, "modelSize": 1500, "skillList": [900]}
  ],
  "skillList": [
    {"skillId": 900, "typeSkill": 1, "typeSkillProp": [150], "cdSkill": 1000, "actionSkill": "attack1",
     "effectHit": "fx_hit", "effectMyself": "fx_self", "effectSkillName": "fx_action", "soundEffect": "swing"}
  ],
  "buffList": [
    {"buffId": 1, "typeBuff": 0, "attackPhys": 5, "cdBuff": 1000, "effectMyself": "fx_buff"},
    {"buffId": 5, "typeBuff": 5, "cdBuff": 1500, "effectMyself": "fx_stun"}
  ]
})";

// A particle effect template of the given lifetime.
inline std::string EffectTemplate(const std::string& name, float duration, bool loop) {
  // std::to_string writes six decimals, so a duration of 0.3 becomes 0.300000, and loop goes in as
  // a bare JSON true or false. The name is pasted in unescaped and must hold no quote or
  // backslash.
  return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "duration": )" +
         std::to_string(duration) + R"(, "loop": )" + (loop ? "true" : "false") + "}]}";
}

// ActorWorld and EnemyWorld both hand this function to their base class, so a library added here
// reaches both kinds of test.
inline void InstallGameLibraries(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
  Game::Scripts::Game::InstallActors(e);
}

// The chain's shared layers as the lead and enemy classes build on them.
class TestFighter final : public Game::Scripts::Game::WizardMove {
 public:
  std::vector<std::string> hooks;  // PlayAnimationByName calls
  // Records the name and drops the second argument. The base version is not called, so hooks shows
  // the requests in call order, repeats included.
  void PlayAnimationByName(const std::string& name, float) override { hooks.push_back(name); }
};

class ActorWorld : public fwtest::AssetWorldTest {
 protected:
  ActorWorld() : AssetWorldTest(&InstallGameLibraries) {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    // A failed EXPECT is recorded and the constructor goes on; googletest's fatal ASSERT forms
    // cannot be used in a constructor.
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kFighterConfig));
    Write("assets/game/vfx/fx_self.prefab", EffectTemplate("fx_self", 0.5f, false));
    Write("assets/game/vfx/fx_loop.prefab", EffectTemplate("fx_loop", 1.0f, true));
    Write("assets/game/vfx/fx_hit.prefab", EffectTemplate("fx_hit", 0.3f, false));
    Write("assets/game/vfx/fx_action.prefab", EffectTemplate("fx_action", 0.3f, false));
    Write("assets/game/vfx/fx_buff.prefab", EffectTemplate("fx_buff", 1.0f, true));
    Write("assets/game/vfx/fx_stun.prefab", EffectTemplate("fx_stun", 1.0f, true));
    Write("assets/game/vfx/fx_pooled.prefab", EffectTemplate("fx_pooled", 0.4f, false));
    // Load takes the folder and the bare name, without the extension. The list has to match the
    // files written above, and the name is printed when one fails.
    for (const char* n : {"fx_self", "fx_loop", "fx_hit", "fx_action", "fx_buff", "fx_stun", "fx_pooled"})
      EXPECT_TRUE(Resources()->Load("assets/game/vfx", n)) << n;
  }

  Framework::Manager::ResourceRequestManager* Resources() {
    return Framework::Manager::ResourceRequestManager::Instance();
  }
  Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }

  // The raw pointers are borrowed from objects in the scene and must not be used once those are
  // destroyed; only unit is held by shared ownership.
  struct Fighter {
    engine::GameObject* model = nullptr;
    TestFighter* actor = nullptr;
    engine::Animator* animator = nullptr;
    engine::Renderer* mesh = nullptr;
    Game::Scripts::Game::BodyMask* mask = nullptr;
    std::shared_ptr<Game::Scripts::Entity::WizardEntity> unit;
    int completes = 0;
  };

  // A fighter with the given clips, bound to a unit of row 5001 with the given id.
  Fighter MakeFighter(std::vector<engine::AnimationClip> clips, int unitId = 7, engine::Vector3 at = {0, 0, 0}) {
    Fighter f;
    f.model = engine::GameObject::Create("Enemy_" + std::to_string(unitId));
    f.model->transform()->SetPosition(at);
    auto* body = f.model->AddComponent<engine::Rigidbody>();
    // Without this the body would fall during Run and leave the place given in `at`.
    body->useGravity = false;
    auto* root = engine::GameObject::Create("Root", f.model);
    auto* animObject = engine::GameObject::Create("Model", root);
    auto* meshObject = engine::GameObject::Create("Mesh", animObject);
    f.mesh = meshObject->AddComponent<engine::SkinnedMeshRenderer>();
    auto* effect = engine::GameObject::Create("EffectMask", root);
    auto* hit = engine::GameObject::Create("HitEffectMask", root);
    auto* hp = engine::GameObject::Create("HPMask", root);
    f.mask = f.model->AddComponent<Game::Scripts::Game::BodyMask>();
    f.mask->Root = engine::Ref<engine::GameObject>(root);
    f.mask->AnimationMask = engine::Ref<engine::GameObject>(animObject);
    f.mask->EffectMask = engine::Ref<engine::GameObject>(effect);
    f.mask->HitEffectMask = engine::Ref<engine::GameObject>(hit);
    f.mask->HPMask = engine::Ref<engine::GameObject>(hp);
    f.animator = animObject->AddComponent<engine::Animator>();
    // The vector is moved into the set and must not be read afterwards, which is why the actor
    // gets its clips from the set below.
    auto set = engine::ClipSetAsset::Of(std::move(clips));
    f.animator->SetClips(set);
    clipSets_.push_back(set);
    f.actor = f.model->AddComponent<TestFighter>();
    f.actor->Init(f.model);
    f.actor->AddAnimationClips(set->clips());
    f.unit = std::make_shared<Game::Scripts::Entity::WizardEntity>();
    f.unit->InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetWizardById(5001));
    // The id is set after the row is read and before SetEntity, so the actor is bound to a unit
    // that already carries its final id.
    f.unit->WizardEntityId = unitId;
    f.actor->SetEntity(f.unit);
    return f;
  }

  static engine::AnimationClip Clip(std::string name, float length, std::vector<engine::AnimationEvent> events = {},
                                    bool loop = false) {
    engine::AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
  }
  static engine::AnimationEvent Event(float time, std::string function, std::string text = "") {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = std::move(function);
    e.stringParameter = std::move(text);
    return e;
  }
  // The clips every fighter here carries.
  static std::vector<engine::AnimationClip> StandardClips() {
    // Names and times fit skill 900: attack1 asks for fx_self at 0.1 s, the swing sound at 0.2 s
    // and the action effect at 0.3 s, and completes at 0.5 s, before its end at 0.6 s. Only hit
    // and attack1 carry PlayComplete; a test that needs it from another clip must build its own.
    return {Clip("idle", 1.0f, {}, true), Clip("run", 0.8f, {}, true), Clip("rush", 0.4f),
            Clip("hit", 0.3f, {Event(0.25f, "PlayComplete")}), Clip("birth", 0.3f),
            Clip("attack1", 0.6f,
                 {Event(0.1f, "PlaySelfVFX", "fx_self"), Event(0.2f, "PlayAudio", "swing"),
                  Event(0.3f, "PlayActionSkillVFX"), Event(0.5f, "PlayComplete")}),
            Clip("dead", 0.5f, {Event(0.1f, "PlayDead")})};
  }

  // Runs frames of the fixed step for about `seconds`.
  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 0.3 s gives 18 frames, while 0.005 s gives none.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine->Frame();
  }

  // Meant for comparing counts before and after a step; MakeFighter itself creates seven objects,
  // the model and six below it.
  size_t Objects() const { return engine->scene().CountObjects(); }

 private:
  // Keeps a shared hold on each fighter's clip set until the fixture is destroyed.
  std::vector<std::shared_ptr<engine::ClipSetAsset>> clipSets_;
};

}  // namespace actest
