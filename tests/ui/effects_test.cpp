// Models' looks and effects in the draw list: materials with shader values, property blocks that
// win over them, the white flash and the dissolve carried by the world shapes, disabled renderers,
// and particle systems that emit, finish and stop playing.
#include <string>

#include "UiFixture.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeLook.h"
#include "engine/render/VisualMarker.h"

using namespace engine;

namespace {

using Effects = uitest::UiTest;

// A fighter as the templates make it: the stand-in on the model, the skinned body below it.
struct Fighter {
  GameObject* model;
  VisualMarker* marker;
  SkinnedMeshRenderer* body;
};

// The renderer goes on a child, so code that starts from the model has to search below it. The
// material is built anew on each call, so a float set on one fighter's material leaves another
// fighter's alone.
Fighter MakeFighter(Engine& eng, const char* name, Vector3 at) {
  GameObject* model = GameObject::Create(name);
  model->transform()->SetPosition(at);
  auto* marker = model->AddComponent<VisualMarker>();
  marker->color = {0.8f, 0.1f, 0.1f, 1};
  GameObject* body = GameObject::Create("Body", model);
  auto* r = body->AddComponent<SkinnedMeshRenderer>();
  r->SetMaterial(std::make_shared<Material>(Shaders::Find(eng, kWizardShader)));
  return {model, marker, r};
}

TEST_F(Effects, MaterialsComeFromTheirAssetWithTheShaderFoundByName) {
  MaterialAsset asset;
  asset.path = "Material/Wizard_Red";
  asset.doc = nlohmann::json::parse(R"({"shader":"GameApp/Wizard","color":"#FF000080",
                                        "floats":{"_IsWhite":0,"_DissolveProgress":12.5}})");
  // The name is the last part of the asset path: "Material/Wizard_Red" gives "Wizard_Red".
  auto m = Material::FromAsset(eng, asset);
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name, "GameApp/Wizard");
  EXPECT_EQ(m->name, "Wizard_Red");
  EXPECT_FLOAT_EQ(m->GetFloat(kDissolveProgress), 12.5f);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
  // tolerance.
  EXPECT_NEAR(m->color.a, 0.5f, 0.01f);

  // The capture has to exist before the failing lookups below, or their messages would be missed.
  LogCapture log;
  EXPECT_EQ(Shaders::Find(eng, "Legacy/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("shader \"Legacy/Nothing\" not found"));
  asset.doc = nlohmann::json::parse(R"({"shader":"Legacy/Nothing","floats":{"_IsWhite":"yes"}})");
  // Two faults in one asset, an unknown shader and a string where a number belongs, still give a
  // material. It has no shader, and both problems go to the log.
  auto broken = Material::FromAsset(eng, asset);
  EXPECT_EQ(broken->shader(), nullptr);
  EXPECT_TRUE(log.ContainsError("float \"_IsWhite\" is not a number"));
}

TEST_F(Effects, TheFirstSkinnedRendererOfAModelIsFoundInItsChildren) {
  Fighter f = MakeFighter(eng, "Enemy", {0, 0, 0});
  EXPECT_EQ(f.model->GetComponentInChildren<SkinnedMeshRenderer>(), f.body);
  EXPECT_EQ(f.model->GetComponentInChildren<Renderer>(), f.body);
  // MakeFighter adds the marker before the body exists and never sets look, so the marker has to
  // find the renderer by itself.
  EXPECT_EQ(f.marker->look, f.body);
}

TEST_F(Effects, TheLastPropertyBlockAppliedIsTheOneInForce) {
  Fighter f = MakeFighter(eng, "Enemy", {0, 0, 0});
  // The material's own value is the base that applies until a block overrides it.
  f.body->material().SetFloat(kIsWhite, 0);
  MaterialPropertyBlock flash, dissolve;
  flash.SetFloat(kIsWhite, 1);
  dissolve.SetFloat(kIsWhite, 0);
  dissolve.SetFloat(kIsDissolve, 1);
  dissolve.SetFloat(kDissolveProgress, 50);

  struct Step {
    // Null stands for the first step, where no block has been applied and the material's values
    // show.
    const MaterialPropertyBlock* block;
    float white, dissolve;
  };
  // A progress of 50 becomes a dissolve of 0.5 on the shape. The flash comes round again last to
  // show that nothing of the dissolve block lingers: flash does not set kIsDissolve, so the
  // shape's dissolve drops back to 0.
  const Step steps[] = {{nullptr, 0, 0}, {&flash, 1, 0}, {&dissolve, 0, 0.5f}, {&flash, 1, 0}};
  for (const Step& s : steps) {
    if (s.block) f.body->SetPropertyBlock(*s.block);
    // The draw list is refilled here, so this must follow the change of block.
    ui->Prepare();
    ASSERT_EQ(ui->drawList().shapes.size(), 1u);
    const WorldShape& shape = ui->drawList().shapes[0];
    EXPECT_EQ(shape.white, s.white);
    EXPECT_FLOAT_EQ(shape.dissolve, s.dissolve);
  }
  MaterialPropertyBlock read;
  // After the last step the block in force is flash, which holds kIsWhite and no dissolve values.
  f.body->GetPropertyBlock(read);
  EXPECT_FALSE(read.HasFloat(kIsDissolve)) << "a block is applied whole, not merged";
  EXPECT_EQ(f.body->EffectiveFloat(kIsWhite), 1.0f);
}

// ShapeLookColor and ShapeDissolved work from the shape's values alone, so no object or prepared
// frame is needed.
TEST_F(Effects, TheLookTurnsTheShapeWhiteOrFadesItAway) {
  WorldShape s;
  s.color = {0.8f, 0.1f, 0.1f, 1};
  EXPECT_EQ(ShapeLookColor(s).g, 0.1f);
  s.white = 1;
  EXPECT_EQ(ShapeLookColor(s), Color(1, 1, 1, 1));
  // White is put back to 0 so that the fade is measured alone: alpha 1 * (1 - 0.25) = 0.75, which
  // still counts as visible.
  s.white = 0;
  s.dissolve = 0.25f;
  EXPECT_FLOAT_EQ(ShapeLookColor(s).a, 0.75f);
  EXPECT_FALSE(ShapeDissolved(s));
  s.dissolve = 1;
  EXPECT_TRUE(ShapeDissolved(s));
}

TEST_F(Effects, ADisabledRendererHidesItsModel) {
  Fighter f = MakeFighter(eng, "Enemy", {0, 0, 0});
  f.body->SetEnabled(false);
  ui->Prepare();
  // The marker is still enabled here; a disabled renderer below it is enough to keep the shape out
  // of the list.
  EXPECT_TRUE(ui->drawList().shapes.empty());
  f.body->SetEnabled(true);
  ui->Prepare();
  EXPECT_EQ(ui->drawList().shapes.size(), 1u);
  // The body goes at once, so f.body dangles from here on and must not be used again.
  DestroyImmediate(f.body->gameObject());
  ui->Prepare();
  ASSERT_EQ(ui->drawList().shapes.size(), 1u) << "without its renderer the stand-in shows plain";
  EXPECT_EQ(ui->drawList().shapes[0].color, f.marker->color);
}

// ---- particle systems ----

ParticleSystem* MakeEffect(const char* name, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  auto* p = o->AddComponent<ParticleSystem>();
  return p;
}

TEST_F(Effects, AParticleSystemThatDoesNotLoopFinishesAndReportsNotPlaying) {
  ParticleSystem* p = MakeEffect("fx_hit");
  p->duration = 0.5f;
  p->startLifetime = 0.25f;
  p->emissionRate = 40;
  p->burst = 3;
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  eng.Step(6);  // 0.1 s: the burst and four more
  // 40 a second over 0.1 s makes 4, plus the burst of 3. None has died yet, since a particle lives
  // 0.25 s.
  EXPECT_EQ(p->particleCount(), 7u);
  ui->Prepare();
  ASSERT_EQ(ui->drawList().shapes.size(), 1u) << "a system's particles are one piece of the world";
  EXPECT_EQ(ui->drawList().shapes[0].indexCount, 7u * 6) << "two triangles a particle";
  // 36 frames make 0.6 s, past the duration of 0.5 s. Particles born just before the end live
  // until about 0.75 s, so the system still counts as playing.
  eng.Step(30);  // past the duration: no more emission
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying()) << "its last particles still live";
  // 66 frames make 1.1 s, well past the death of the last particle, and isPlaying turns false
  // without a call to Stop.
  eng.Step(30);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
  ui->Prepare();
  EXPECT_TRUE(ui->drawList().shapes.empty());
}

TEST_F(Effects, LoopingSystemsPlayUntilStoppedAndDelaysHoldTheEmission) {
  ParticleSystem* p = MakeEffect("fx_buff");
  p->loop = true;
  p->duration = 0.2f;
  p->startDelay = 0.5f;
  p->Play();
  eng.Step(24);  // 0.4 s: still waiting
  EXPECT_EQ(p->particleCount(), 0u);
  // The delay counts as playing, so code that waits for an effect to finish does not take a
  // delayed one for finished.
  EXPECT_TRUE(p->isPlaying());
  // 144 frames make 2.4 s, or 1.9 s after the delay: more than nine durations of 0.2 s, so
  // emission here proves the loop.
  eng.Step(120);
  EXPECT_TRUE(p->isEmitting());
  EXPECT_GT(p->particleCount(), 0u);
  EXPECT_LE(p->particleCount(), static_cast<size_t>(p->maxParticles));
  p->Stop();
  // Unlike a system that runs out by itself, a stopped one reports not playing at once, even with
  // particles alive. Clear is what removes those.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_GT(p->particleCount(), 0u) << "stopping ends the emission; the particles fade on";
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(Effects, SimulateFromZeroRewindsTheTreeAndPlayRestartsIt) {
  ParticleSystem* root = MakeEffect("fx_boom");
  ParticleSystem* child = MakeEffect("sparks", root->gameObject());
  root->burst = child->burst = 5;
  root->Play();
  eng.Step(10);
  EXPECT_GT(child->particleCount(), 0u) << "Play reaches the children";
  // Moving to time zero empties the child as well as the root and leaves the root paused, not
  // stopped.
  root->Simulate(0.0f, true, true);
  EXPECT_EQ(root->particleCount(), 0u);
  EXPECT_EQ(child->particleCount(), 0u);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_TRUE(root->isPaused());
  eng.Step(10);
  EXPECT_EQ(root->particleCount(), 0u) << "a simulated system waits, paused";
  root->Play();
  // One frame after the restart there are exactly the 5 of the burst in each system, so nothing is
  // left from the first run.
  eng.Step(1);
  EXPECT_EQ(root->particleCount(), 5u);
  EXPECT_EQ(child->particleCount(), 5u);

  // Simulating ahead shows the effect as it would be then.
  root->Simulate(0.5f, false, true);
  // The time is 0.5 and not 0.5 plus the frame just played, so this call starts from zero too.
  EXPECT_FLOAT_EQ(root->time(), 0.5f);
  EXPECT_GT(root->particleCount(), 0u);
}

TEST_F(Effects, TheSameSeedGivesTheSameParticles) {
  // Each run has an engine of its own, made while the fixture's is alive. The newest engine is the
  // current one, so GameObject::Create puts the effect there. The centres are compared exactly,
  // without tolerance.
  auto run = [] {
    Engine e;
    Screen::SetSize(e, 1280, 720);
    UiSystem& ui = UiSystem::Install(e);
    ParticleSystem* p = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    p->loop = true;
    e.Step(30);
    ui.Prepare();
    std::vector<Vector2> at;
    for (const WorldShape& s : ui.drawList().shapes) at.push_back(s.centre);
    return at;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
