// 31 fighters (the lead and 30 enemies) in a battle frame: each idles or walks with its clips,
// carries a looping body effect and a floating life bar that it reports every frame, and ticks
// its unit's timers. Goal: within 100 µs a frame and no allocation in steady state.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/Install.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "actors/Tags/VFXTags.h"
#include "actors/Wizard/WizardMove.h"
#include "bench/AllocationCounter.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Common/World.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"

namespace {

using namespace Game::Scripts::Game;

// Adds nothing to WizardMove, so the figures are those of the shared movement code.
class Fighter final : public WizardMove {};

// The engine is declared first and so destroyed last, after the lists and the clips. The lists
// hold plain pointers that own nothing, and fighters[i] belongs with targets[i].
struct Battle {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<Fighter*> fighters;
  std::vector<engine::GameObject*> targets;
  std::shared_ptr<engine::ClipSetAsset> clips;

  // The installs come first because the managers and components used below rely on them, and the
  // clips must exist before Add hands the same set to every fighter.
  Battle() {
    Framework::InstallFramework(*engine);
    InstallActors(*engine);
    engine::AnimationClip idle{"idle", 1.0f, true, {}};
    engine::AnimationClip run{"run", 0.8f, true, {}};
    clips = engine::ClipSetAsset::Of({idle, run});
    Manager::GameSceneHPDataManager::Instance()->Init();
    for (int i = 0; i < 31; ++i) Add(i);
    for (int i = 0; i < 120; ++i) Frame();  // effects playing, bars placed, pools warm
  }
  // Runs while the engine member is still alive. The benchmark library may call the function
  // several times, so each Battle has to leave the world reset for the next.
  ~Battle() {
    Manager::GameSceneHPDataManager::Instance()->Deinit();
    Framework::ResetWorld();
  }

  // Builds one fighter with the parts that a frame touches: body mask, animator, unit, effect and
  // life bar.
  void Add(int i) {
    auto* model = engine::GameObject::Create("Enemy");
    // Rows of six, two units apart: fighter 13 stands in column 1 of row 2, at x 2 and z 4.
    model->transform()->SetPosition({static_cast<float>(i % 6) * 2.0f, 0, static_cast<float>(i / 6) * 2.0f});
    // No ground is created here, so gravity would make the fighters fall.
    model->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* root = engine::GameObject::Create("Root", model);
    auto* anim = engine::GameObject::Create("Model", root);
    engine::GameObject::Create("Mesh", anim)->AddComponent<engine::SkinnedMeshRenderer>();
    auto* effectPoint = engine::GameObject::Create("EffectMask", root);
    auto* hp = engine::GameObject::Create("HPMask", root);
    auto* mask = model->AddComponent<BodyMask>();
    mask->Root = engine::Ref<engine::GameObject>(root);
    mask->AnimationMask = engine::Ref<engine::GameObject>(anim);
    mask->EffectMask = engine::Ref<engine::GameObject>(effectPoint);
    mask->HPMask = engine::Ref<engine::GameObject>(hp);
    anim->AddComponent<engine::Animator>()->SetClips(clips);
    auto* actor = model->AddComponent<Fighter>();
    actor->Init(model);
    actor->AddAnimationClips(clips->clips());
    auto unit = std::make_shared<Game::Scripts::Entity::WizardEntity>();
    unit->WizardEntityId = i + 1;
    unit->moveSpeed = 150;
    unit->hpTop = 1000;
    // 800 of 1000, so the bar shows a partly lost life rather than a full or empty one.
    unit->SetHpNow(800);
    actor->SetEntity(unit);
    actor->PlayDefaultAnimation();
    actor->SetIsRun(true);
    // A looping effect on the body, as a buff's or an aura's.
    auto* fx = engine::GameObject::Create("fx_aura", effectPoint);
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    ps->emissionRate = 20;
    auto* tag = fx->AddComponent<Tags::SelfVFXTag>();
    // Called after the loop and emission settings are made on the particle system beside it.
    tag->CaptureParticles();
    tag->SetPath("assets/game/vfx/fx_aura");
    actor->AddSelfVFX(tag);
    // Its life bar.
    auto* bar = engine::GameObject::Create("HpView", nullptr, true);
    auto* view = bar->AddComponent<UIViews::HpBar::UIHpBarView>();
    view->EnemyBarImage = engine::Ref<engine::Image>(
        engine::GameObject::Create("Bar", bar, true)->AddComponent<engine::Image>());
    view->Hp_Text = engine::Ref<engine::Text>(engine::GameObject::Create("Text", bar, true)->AddComponent<engine::Text>());
    actor->MuiHpBarView = engine::Ref<engine::Component>(view);
    fighters.push_back(actor);
    targets.push_back(engine::GameObject::Create("Trace"));
  }

  // The fighters' own calls come before the engine's frame, so one measured frame covers both.
  void Frame() {
    for (size_t i = 0; i < fighters.size(); ++i) {
      Fighter* f = fighters[i];
      if (i % 2 == 0) {  // half of them walk to a point that circles them
        auto* t = targets[i]->transform();
        const engine::Vector3 p = f->WizardGo->transform()->position();
        // The target is set ahead of the fighter again each frame, about 1.41 units away, so the
        // walk goes on for as long as the benchmark runs. Fighters 0, 4, 8 head towards +x and +z,
        // fighters 2, 6, 10 towards +x and -z; odd ones get no target.
        t->SetPosition(p + engine::Vector3(1.0f, 0, (i % 4 == 0) ? 1.0f : -1.0f));
        f->MoveToTransform(targets[i]);
      }
      f->UpdateCD();
      // Only fighter 0, standing in for the lead, passes true.
      f->UpdateHpSlider(i == 0);
    }
    engine->Frame();
  }
};

void BM_FightersFrame(benchmark::State& state) {
  Battle battle;
  // Read after the constructor, so building the scene and its 120 warm-up frames stay out of the
  // figure.
  const uint64_t before = AllocationCount();
  for (auto _ : state) battle.Frame();
  // Worked out before the counters are filled, since adding those may allocate. 500 allocations in
  // 1000 frames give 0.5, and only this thread's allocations count.
  const double per = AllocationsPer(before, static_cast<double>(state.iterations()));
  // A build that does not count reports -1, which cannot be mistaken for a true zero.
  state.counters["allocs_per_frame"] = AllocationsCounted() ? per : -1;
  state.counters["fighters"] = static_cast<double>(battle.fighters.size());
}
BENCHMARK(BM_FightersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
