// The lead in battle: its manager (spawn, trace ring, reach), its controller (walking, rushing,
// automatic battle, taps), its hurt handling (warnings, dodges, death) and its attack slots, on
// the shipped lead template and configuration of a new player. Enemies are stood in for by plain
// objects the lead is told to aim at.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Install.h"
#include "actors/Lead/LeadBaseController.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Tags/VFXTags.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/WizardEntity.h"
#include "data/Install.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Game::Scripts::Entity::WizardSkillEntity;
using Game::Scripts::Game::Entity::WizardState;
using Game::Scripts::Game::Lead::LeadBaseController;
using Game::Scripts::Game::Manager::GameSceneLeadDataManager;
namespace Ev = Framework::Events;
namespace Args = Game::Scripts::Game::EventArgs;

constexpr int kLeadRow = 1001;  // the melee school's first lead row

// Passed by address to the fixture's base class, so the managers it installs already exist when
// the body of the LeadWorld constructor starts to use them.
void InstallGameLibraries(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
  Game::Scripts::Game::InstallActors(e);
}

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string without
// an error here, so a wrong asset folder has to show in the check on DataManager's Init.
std::string ShippedConfig() {
  std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lead events a test reads, in delivery order.
class LeadEvents : public Framework::Common::ListenerOwner {
 public:
  // The bus is looked up when the object is made, so the world must be installed by then. Each
  // listener is registered under this object as owner and captures it, so the object must not be
  // moved or outlive the bus.
  LeadEvents() {
    auto* bus = Framework::Manager::EventManager::Instance();
    bus->AddListener(Ev::OnWizardHurt, this, "hurt", [this](const Args::WizardHurtEventArgs&) { ++hurts; });
    bus->AddListener(Ev::OnLiveSliderChangedValue, this, "bar",
                     [this](const Args::LiveSliderChangedValueEventArgs& e) { bars.push_back(e.HpNow); });
    bus->AddListener(Ev::OnLeadHpWarning, this, "warn", [this](const Args::HpWarningEventArgs&) { ++warnings; });
    bus->AddListener(Ev::OnLeadDead, this, "dead", [this](const std::string& id) { deaths.push_back(id); });
    bus->AddListener(Ev::OnAttackReleaseBigSkill, this, "big",
                     [this](const Args::AttackReleaseBigSkillEventArgs& e) { bigSkills.push_back(e.AnimationName); });
    bus->AddListener(Ev::OnActiveUseSkillComplete, this, "done",
                     [this](const Args::ActiveUseSkillCompleteEventArgs&) { ++completes; });
  }
  int hurts = 0, warnings = 0, completes = 0;
  std::vector<int> bars;
  std::vector<std::string> deaths, bigSkills;
};

// A battle world with the shipped configuration and the lead's model loaded, but no lead yet: a
// test calls SpawnLead first, since Target, Hurt and LeadPosition go through Lead() without a null
// check.
class LeadWorld : public fwtest::AssetWorldTest {
 protected:
  LeadWorld() : AssetWorldTest(&InstallGameLibraries) {
    // The store is set before the data managers are initialised below. It lives in memory, so each
    // test begins with the data of a new player and leaves nothing behind for the next.
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    for (const char* f : {"game/prefab/lead_1/lead_1.prefab", "game/anim/lead_1.anim", "game/mat/lead_1.mat"})
      CopyShipped(f);
    // A constructor cannot hold gtest's fatal ASSERT macros. A failure here is therefore recorded
    // while the test body still runs, and later failures in the same test may only follow from
    // this one.
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(ShippedConfig()));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    Game::Scripts::Game::Manager::GameLeadDataManager::Instance()->Init();
    Framework::DataSource::LobbyDS::Instance()->InIt();
    // The model is requested up front because Leads()->Load has to complete within its own call,
    // as SpawnLead checks.
    EXPECT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/prefab/lead_1", "lead_1"));
    events = std::make_unique<LeadEvents>();
  }
  // The listeners go first, ahead of the other members and of the base fixture with its engine and
  // bus.
  ~LeadWorld() override { events.reset(); }

  GameSceneLeadDataManager* Leads() { return GameSceneLeadDataManager::Instance(); }
  LeadBaseController* Lead() { return Leads()->GetController(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return Framework::DataSource::LobbyDS::Instance()->skillData(); }
  Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }

  // Spawns and binds the new player's lead at the origin and starts it.
  void SpawnLead() {
    int completed = 0;
    Leads()->Load(kLeadRow, [&](std::shared_ptr<void>) { ++completed; }, nullptr);
    // No frame runs between the call and this check, so the completion has to come before Load
    // returns, and exactly once.
    ASSERT_EQ(completed, 1);
    ASSERT_NE(Lead(), nullptr);
    // True gives the unit its full life, false would keep the life it has. The order is load,
    // bind, start: the steps that follow rely on Entity being set.
    Leads()->SetEntity(true);
    Leads()->GameStart();
    ASSERT_NE(Lead()->Entity, nullptr);
  }

  // A stand-in enemy the lead aims at while `alive` says so.
  engine::GameObject* Target(engine::Vector3 at) {
    auto* go = engine::GameObject::Create("Enemy_stand_in");
    go->transform()->SetPosition(at);
    targetObject = engine::Ref<engine::GameObject>(go);
    // Both functions read the fixture's members at each call, so a test can flip targetAlive later
    // without setting the targets again. The position handed to the second is ignored, as there is
    // one candidate at most. A later call of Target replaces the object aimed at.
    Lead()->SetTargets({[this] { return targetAlive && targetObject ? 1 : 0; },
                        [this](const engine::Vector3&) { return targetAlive ? targetObject.get() : nullptr; }});
    return go;
  }

  // Frames as the launcher runs them: the engine's frame, then the lead's step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->Frame();
      Leads()->TickLead();
    }
  }

  // Makes only the skill of `clip` ready for the automatic choice.
  void OnlyReady(const std::string& clip) {
    // Below zero is ready. The 100 seconds on the others equal 6000 frames at 60 a second, far
    // longer than a test here runs, so they cannot come up by themselves. It marks the skills in
    // the list at this moment, so call it after any UpdateSkillList.
    for (auto& s : Lead()->Entity->listWizardSkill) s->cdNow = s->actionSkill == clip ? -1.0f : 100.0f;
  }
  // Every school skill on the unit, as a fully developed player has.
  void AllSchoolSkills() {
    auto* data = Framework::DataConfig::DataManager::Instance();
    Lead()->Entity->UpdateSkillList({data->GetSkillById(11001), data->GetSkillById(12001), data->GetSkillById(13001),
                                     data->GetSkillById(14001)});
    // The qualified name runs the attack slots' own InitData, whatever the controller itself
    // declares under that name.
    Lead()->LeadAttackHandler::InitData();  // the slots bind to the new list
  }
  // Reports a hit without taking life: the tests set HpNow themselves beforehand. With 100 life
  // and a Number of 10 the bar still shows 100. The effects are checked after a Step.
  void Hurt(Game::Scripts::Game::Define::HurtType type, int number) {
    auto hurt = std::make_shared<Args::HurtEventArgs>();
    hurt->HurtType = type;
    hurt->Number = number;
    hurt->TargetWizardEntityId = Lead()->Entity->WizardEntityId;
    Bus()->DispatchEvent(Ev::Wizard_Hurt, hurt);
  }
  // Goes through the singleton because Leads() and Lead() are not const. Without a lead or an
  // animator it gives an empty string, which equals no clip name, so a loop waiting for a clip
  // just goes on.
  std::string Clip() const {
    auto* lead = GameSceneLeadDataManager::Instance()->GetController();
    return lead && lead->MAnimation() ? lead->MAnimation()->currentState() : std::string();
  }
  // The test folder carries no sounds and the world no camera: those errors are expected here.
  static void ExpectNoErrors(const engine::LogCapture& log) {
    for (const auto& line : log.lines())
      if (line.text.find("音频") == std::string::npos && line.text.find("no main camera") == std::string::npos) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
      }
  }
  engine::Vector3 LeadPosition() { return Lead()->WizardGo->transform()->position(); }

  std::unique_ptr<LeadEvents> events;
  engine::Ref<engine::GameObject> targetObject;
  // False makes both target functions report no enemy while the object itself stays in the scene.
  bool targetAlive = true;
};

// ---- the lead manager ----

TEST_F(LeadWorld, TheTraceRingIsReservedInOrderReleasedAndFollowsTheLead) {
  SpawnLead();
  EXPECT_EQ(Leads()->GetLead()->name(), "Lead_1001");
  std::vector<engine::GameObject*> got;
  // Thirteen requests for twelve points: the last must come back null instead of handing out a
  // point twice.
  for (int i = 0; i < 13; ++i) got.push_back(Leads()->GetTracePoint());
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(got[i], nullptr) << i;
    EXPECT_EQ(got[i]->name(), "LeadPoint_" + std::to_string(i));
  }
  EXPECT_EQ(got[12], nullptr);
  Leads()->UpdateUsedPoint(got[3], false);
  // With all twelve taken, the point just released is the one free, so it must be the next one
  // given.
  EXPECT_EQ(Leads()->GetTracePoint(), got[3]);
  // Released before the lead moves and asked for again only after it, so that a ring rebuilt while
  // following would show up as more than one free point.
  Leads()->UpdateUsedPoint(got[5], false);

  // The ring sits 0.85 around the lead at the fixed height 0.02, point i at -30 degrees times i.
  Lead()->WizardGo->transform()->SetPosition({4, 1, -2});
  Step();
  const auto p0 = got[0]->transform()->position();
  const auto p3 = got[3]->transform()->position();
  // Worked from the lead at (4, 1, -2): point 0 at 0 degrees has x = 4 + 0.85 = 4.85, point 3 at
  // -90 degrees has x = 4 and z = -2 - 0.85 = -2.85. The height is absolute, so y is 0.02 and not
  // 1.02.
  EXPECT_NEAR(p0.x, 4.85f, 1e-4f);
  EXPECT_NEAR(p0.y, 0.02f, 1e-6f);
  EXPECT_NEAR(p0.z, -2.0f, 1e-4f);
  EXPECT_NEAR(p3.x, 4.0f, 1e-4f);
  EXPECT_NEAR(p3.z, -2.85f, 1e-4f);
  // Following keeps the reservations: point 5 is the only free one.
  EXPECT_EQ(Leads()->GetTracePoint(), got[5]);
  EXPECT_EQ(Leads()->GetTracePoint(), nullptr);

  Leads()->UnLoad();
  EXPECT_EQ(Leads()->GetController(), nullptr);
  EXPECT_TRUE(Leads()->Points().empty());
  EXPECT_EQ(Leads()->GetTracePoint(), nullptr);
  // The unloaded lead listens to nothing any more.
  Bus()->DispatchEvent(Ev::OnActiveUseSkill, std::make_shared<Args::ActiveUseSkillEventArgs>(nullptr));
  Bus()->DispatchEvent(Ev::Wizard_Hurt, std::make_shared<Args::HurtEventArgs>());
  Step(3);
  EXPECT_EQ(events->hurts, 0);
}

TEST_F(LeadWorld, ReachIsMeasuredFromTheHitPointAndIncludesItsEdge) {
  EXPECT_FALSE(Leads()->GetTargetDistance({0, 0, 0}, 100.0f));  // no lead loaded
  SpawnLead();
  const auto hit = Leads()->GetWizardBodyMask()->HitEffectMask->transform()->position();
  // With the hit point at z 0 and x and y shared, the distance to the points below is exactly 2.
  // The edge can then be compared without a rounding margin.
  ASSERT_EQ(hit.z, 0.0f);
  EXPECT_TRUE(Leads()->GetTargetDistance({hit.x, hit.y, 2.0f}, 2.0f));
  EXPECT_FALSE(Leads()->GetTargetDistance({hit.x, hit.y, 2.0f}, 1.99f));
}

TEST_F(LeadWorld, ABrokenLeadRowStillFinishesTheLoad) {
  int completed = 0;
  engine::LogCapture log;
  // A row that does not exist still calls the completion, once, so whoever counts completions is
  // not left waiting. The failure shows as an error naming the row and as a missing controller.
  Leads()->Load(999999, [&](std::shared_ptr<void>) { ++completed; }, nullptr);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Leads()->GetController(), nullptr);
  EXPECT_TRUE(log.ContainsError("999999"));
  Leads()->TickLead();  // nothing to drive
}

TEST_F(LeadWorld, TheLeadsLifeCarriesOverUnlessTheLevelRestoresIt) {
  SpawnLead();
  // A reference into the player's data, not into the lead, so it stays valid across UnLoad. This
  // shared unit is what carries the 10 life into the next level.
  auto& unit = Framework::DataSource::LobbyDS::Instance()->mainPlayer()->wizardEntity;
  EXPECT_EQ(Leads()->GetWizardEntity().get(), &unit);  // the player's own unit
  unit.SetHpNow(10);
  Leads()->UnLoad();
  // The next level of the group: its census loads the model again.
  ASSERT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/prefab/lead_1", "lead_1"));
  int completed = 0;
  Leads()->Load(kLeadRow, [&](std::shared_ptr<void>) { ++completed; }, nullptr);
  ASSERT_NE(Lead(), nullptr);
  Leads()->SetEntity(false);
  EXPECT_EQ(unit.HpNow(), 10);
  Leads()->SetEntity(true);
  EXPECT_EQ(unit.HpNow(), unit.hpTop);
  EXPECT_EQ(completed, 1);
}

// ---- the slots' effects ----

TEST_F(LeadWorld, ActionEffectsGoWhereTheirParameterSays) {
  Write("assets/game/vfx/fx_slot.prefab",
        R"({"name": "fx_slot", "components": [{"type": "ParticleSystem", "duration": 0.5, "loop": false}]})");
  ASSERT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/vfx", "fx_slot"));
  SpawnLead();
  // Away from the origin, so an unparented effect placed at the lead can be told from one left
  // where it was created.
  Lead()->WizardGo->transform()->SetPosition({3, 0, 1});
  auto* slot = Lead()->SlotHandler("attack1");
  auto* mask = Lead()->Mask();
  struct Case {
    const char* parameter;
    engine::GameObject* parent;  // null: at the lead, unparented
    const char* error;           // null: none
  };
  // The part after the bar names the parent: none leaves the effect free at the lead, "this" is
  // the foot mask, anything else a bone looked up under the animation mask. An unknown bone or a
  // blank parameter logs an error and makes no effect at all.
  const Case cases[] = {
      {"fx_slot", nullptr, nullptr},
      {"fx_slot|this", mask->FootMask.get(), nullptr},
      {"fx_slot|Bone_R_Hand", mask->AnimationMask->Find("Bone_R_Hand"), nullptr},
      {"fx_slot|Bone_Nowhere", nullptr, "没有找到骨骼点==>Bone_Nowhere"},
      {" ", nullptr, "当前特效未配置"},
  };
  for (const auto& c : cases) {
    // Effects of the previous case are destroyed at once and their entries cleared. A kept entry
    // would be counted in this case, or restarted in place of a new effect under the new parent.
    for (auto& [path, tag] : slot->VFXTags)
      if (tag) engine::DestroyImmediate(tag->gameObject());
    slot->VFXTags.clear();
    engine::LogCapture log;
    slot->PlayActionSkillHandler(c.parameter);
    if (c.error) {
      EXPECT_TRUE(log.ContainsError(c.error)) << c.parameter;
      EXPECT_TRUE(slot->VFXTags.empty()) << c.parameter;
      continue;
    }
    ASSERT_EQ(slot->VFXTags.size(), 1u) << c.parameter;
    auto* go = slot->VFXTags.begin()->second->gameObject();
    EXPECT_EQ(go->parent(), c.parent) << c.parameter;
    if (!c.parent) {
      EXPECT_EQ(go->transform()->position(), engine::Vector3(3, 0, 1));
    } else {
      EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(0.0f));
    }
    // The same effect again restarts the one it has.
    slot->PlayActionSkillHandler(c.parameter);
    EXPECT_EQ(slot->VFXTags.size(), 1u);
    // The same object as before, not a replacement: a repeated effect must not pile up objects.
    EXPECT_EQ(slot->VFXTags.begin()->second->gameObject(), go);
  }
}

// ---- movement ----

TEST_F(LeadWorld, TheLeadWalksAtItsSpeedAndRushesAtEightTimesIt) {
  SpawnLead();
  // Switched off before the target is placed, so the automatic battle does not add steps of its
  // own to the distances measured next.
  targetAlive = false;
  Target({50, 0, 0});
  // The speed is in hundredths: 500 is 5 units a second, so 60 frames of 1/60 second cover 5.0.
  // The rush at eight times that is 40 a second.
  ASSERT_EQ(Lead()->Entity->moveSpeed, 500);
  Lead()->MoveNow({1, 0});
  Step(60);
  EXPECT_NEAR(LeadPosition().x, 5.0f, 0.01f);
  Lead()->MoveStop();
  Step(5);
  EXPECT_NEAR(LeadPosition().x, 5.0f, 0.01f);

  // A rush runs at 40 a second until its time exceeds 0.1 s, then the rush delay holds.
  Lead()->MoveRush({0, 1});
  int rushFrames = 0;
  while (Lead()->IsMoveRush && rushFrames < 20) {
    Step();
    ++rushFrames;
  }
  // Six frames of 1/60 add up to just about 0.1, so rounding decides whether the sixth already
  // exceeds it or a seventh is needed. The distance is therefore worked from the frames counted: 6
  // give 4.0, 7 give about 4.67.
  EXPECT_TRUE(rushFrames == 6 || rushFrames == 7) << rushFrames;
  EXPECT_NEAR(LeadPosition().z, 40.0f * rushFrames / 60.0f, 0.01f);
  EXPECT_TRUE(Lead()->IsRushDelay);
  EXPECT_EQ(Lead()->mJoyMoveVec3, engine::Vector3(0.0f));

  // During the delay an enemy in sight is not approached; once it has run out it is.
  targetAlive = true;
  const auto before = LeadPosition();
  Step();
  EXPECT_EQ(LeadPosition(), before);
  // Starts at 1 because the step above already used up one frame of the delay.
  int delayFrames = 1;
  while (Lead()->IsRushDelay && delayFrames < 20) {
    Step();
    ++delayFrames;
  }
  EXPECT_LE(delayFrames, 8);
  Step(2);
  EXPECT_GT(LeadPosition().x, before.x);
}

TEST_F(LeadWorld, WhileTheLeadMayNotMoveNothingAdvances) {
  SpawnLead();
  Target({10, 0, 0});
  auto& basic = *Lead()->Entity->listWizardSkill[1];
  // The ban has to stop the cooldowns as well as the legs. The value is the same after 30 banned
  // frames and lower after 10 free ones, which also carry the lead up to 10 * 5 / 60 = 0.83 along
  // x.
  const float cd = basic.cdNow;
  Bus()->DispatchEvent(Ev::OnLeadIsCanMoving, std::make_shared<Args::LeadIsCanMovingEventArgs>(false));
  Step(30);
  EXPECT_EQ(LeadPosition(), engine::Vector3(0.0f));
  EXPECT_EQ(basic.cdNow, cd);
  Bus()->DispatchEvent(Ev::OnLeadIsCanMoving, std::make_shared<Args::LeadIsCanMovingEventArgs>(true));
  Step(10);
  EXPECT_GT(LeadPosition().x, 0.5f);
  EXPECT_LT(basic.cdNow, cd);

  // Paused, the lead stands idle; resumed, it goes on.
  Leads()->GameStop();
  const auto paused = LeadPosition();
  Step(10);
  EXPECT_EQ(LeadPosition(), paused);
  EXPECT_EQ(Clip(), "idle");
  Leads()->GameResume();
  Step(5);
  EXPECT_GT(LeadPosition().x, paused.x);
}

// A joystick as the battle screen offers it: its four actions, bound once.
class FakeJoystick final : public engine::Component, public Game::Scripts::Game::IGameJoystick {
 public:
  void BindActions(std::function<void(engine::Vector2)> rush, std::function<void()> press,
                   std::function<void()> release, std::function<void(engine::Vector2)> drag) override {
    // The parameters hide the members of the same name, so without "this->" the action would be
    // moved onto the parameter and the member left empty.
    this->rush = std::move(rush);
    this->press = std::move(press);
    this->release = std::move(release);
    this->drag = std::move(drag);
  }
  std::function<void(engine::Vector2)> rush, drag;
  std::function<void()> press, release;
};

TEST_F(LeadWorld, TheJoystickAnnouncingItselfDrivesTheLead) {
  SpawnLead();
  auto* joystick = engine::GameObject::Create("Joystick")->AddComponent<FakeJoystick>();
  // The event carries the joystick as a plain engine component; the receiver has to reach the
  // IGameJoystick interface from it before it can bind.
  Bus()->DispatchEvent(Ev::GameJoystickReady,
                       std::make_shared<Args::GameJoystickReadyEventArgs>(engine::Ref<engine::Component>(joystick)));
  Step();
  // Fatal, because calling an empty std::function below would throw. A filled drag shows that
  // BindActions was called.
  ASSERT_TRUE(joystick->drag);
  joystick->press();
  joystick->drag({0, -1});
  Step(30);
  // The stick's y drives the world's z: 30 frames at 5 a second make 2.5, towards negative z.
  EXPECT_NEAR(LeadPosition().z, -2.5f, 0.01f);
  EXPECT_EQ(Clip(), "run");
  joystick->release();
  Step(5);
  EXPECT_NEAR(LeadPosition().z, -2.5f, 0.01f);
  EXPECT_EQ(Clip(), "idle");
}

// ---- automatic battle ----

TEST_F(LeadWorld, AutomaticBattleWalksToHalfTheShapeThenCasts) {
  SpawnLead();
  // A new player: the basic attack and the first school skill, bound by their clips.
  ASSERT_EQ(Lead()->Entity->listWizardSkill.size(), 2u);
  EXPECT_EQ(Lead()->SlotHandler("attack1")->SkillEntity->skillId, 10001);
  EXPECT_EQ(Lead()->SlotHandler("attack4")->SkillEntity->skillId, 11001);
  for (const char* locked : {"attack5", "attack6", "attack7"}) EXPECT_EQ(Lead()->SlotHandler(locked)->SkillEntity, nullptr);

  engine::LogCapture log;
  Target({0, 0, 6});
  OnlyReady("attack1");  // a box 300 long: cast within 1.5
  float lastDistance = 6;
  int frames = 0;
  // From 6 to 1.5 is 4.5 units, about 54 frames at 5 a second. The limit of 200 only keeps a lead
  // that never casts from looping forever.
  while (Clip() != "attack1" && frames < 200) {
    Step();
    ++frames;
    const float d = glm::length(targetObject->transform()->position() - LeadPosition());
    if (Clip() != "attack1") {
      EXPECT_LE(d, lastDistance);
    }
    lastDistance = d;
  }
  ASSERT_EQ(Clip(), "attack1");
  EXPECT_LE(lastDistance, 1.5f);
  // One frame covers 5 / 60 = 0.083, so the first position within 1.5 lies above 1.41. The bound
  // of 1.3 leaves room for one more step, but not for a lead that walks on towards the target.
  EXPECT_GT(lastDistance, 1.3f);
  EXPECT_EQ(Lead()->WizardStateEntity->WizardState, WizardState::Attacking);
  // The clip's events run through the slot (effects, burst, completion) and the lead is ready again.
  Step(60);
  EXPECT_GE(events->completes, 1);
  ExpectNoErrors(log);
}

TEST_F(LeadWorld, ASelfSkillIsCastAtAnyDistance) {
  SpawnLead();
  AllSchoolSkills();
  Target({0, 0, 30});
  OnlyReady("attack6");  // 13001, a self skill
  Step(2);
  EXPECT_EQ(Clip(), "attack6");
  // Two frames of walking would already give z = 0.167, so this margin shows that no approach was
  // made.
  EXPECT_NEAR(LeadPosition().z, 0.0f, 1e-4f);
  EXPECT_EQ(events->bigSkills, std::vector<std::string>{"attack6"});
}

TEST_F(LeadWorld, WithAutomaticBattleOffTheLeadOnlyCastsOnTaps) {
  SpawnLead();
  Skills()->AutoMake = false;
  Target({0, 0, 6});
  OnlyReady("attack1");
  Step(60);
  // With automatic battle on, 60 frames are enough to walk the 4.5 units into reach and cast, so
  // standing still here is down to the switch.
  EXPECT_EQ(LeadPosition(), engine::Vector3(0.0f));
  EXPECT_NE(Clip(), "attack1");
  // A tap casts at once, stepping one frame towards the target.
  Bus()->DispatchEvent(Ev::OnActiveUseSkill,
                       std::make_shared<Args::ActiveUseSkillEventArgs>(Lead()->Entity->listWizardSkill[0]));
  Step();
  EXPECT_EQ(Clip(), "attack1");
  EXPECT_NEAR(LeadPosition().z, 5.0f / 60.0f, 1e-3f);
  Step(5);
  // The step belongs to the tap alone: five more frames add nothing to it.
  EXPECT_NEAR(LeadPosition().z, 5.0f / 60.0f, 1e-3f);
}

TEST_F(LeadWorld, LockedSlotsPlayTheClipsOfTheirOwnSkills) {
  SpawnLead();
  auto* data = Framework::DataConfig::DataManager::Instance();
  // The third slot locked: skills at positions 0 to 2 are attack1, attack4, attack6.
  Lead()->Entity->UpdateSkillList({data->GetSkillById(11001), data->GetSkillById(13001)});
  Lead()->LeadAttackHandler::InitData();
  EXPECT_EQ(Lead()->SlotHandler("attack5")->SkillEntity, nullptr);
  ASSERT_NE(Lead()->SlotHandler("attack6")->SkillEntity, nullptr);
  EXPECT_EQ(Lead()->SlotHandler("attack6")->SkillEntity->skillId, 13001);

  Target({0, 0, 1});
  // Skill 13001 is at position 2 of the list, but the slots run attack1, attack4, attack5,
  // attack6, attack7. Choosing the clip by list position would play attack5; it has to come from
  // the skill itself.
  OnlyReady("attack6");
  Step(2);
  EXPECT_EQ(Clip(), "attack6");
  EXPECT_EQ(Lead()->NowWizardSkillEntity->skillId, 13001);

  // A burst raised by a locked slot's clip is answered by nobody and breaks nothing.
  engine::LogCapture log;
  engine::AnimationClip attack5;
  attack5.name = "attack5";
  engine::AnimationEvent e;
  e.functionName = "PlayAttackBoom";
  e.stringParameter = "2|300|150";
  e.clip = &attack5;
  // The clip and event are locals passed by pointer. That works because SendMessage calls the
  // receiver before it returns, which is also why an exception would reach EXPECT_NO_THROW.
  engine::MessageArg arg;
  arg.event = &e;
  EXPECT_NO_THROW(Lead()->MAnimation()->gameObject()->SendMessage("PlayAttackBoom", arg));
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(LeadWorld, BrokenBurstParametersAreLoggedNotThrown) {
  SpawnLead();
  engine::AnimationClip attack1;
  attack1.name = "attack1";
  struct Case {
    const char* parameter;
    const char* logged;
  };
  // Nothing or only blanks counts as not configured. Otherwise exactly three plain whole numbers
  // are wanted: two parts, four parts, letters and the exponent form "3e2" are all configuration
  // errors.
  const Case cases[] = {
      {"", "当前参数未配置==> attack1"},
      {"  ", "当前参数未配置==> attack1"},
      {"2|300", "当前参数配置错误==> attack1"},
      {"2|abc|150", "当前参数配置错误==> attack1"},
      {"2|300|150|x", "当前参数配置错误==> attack1"},
      {"2|3e2|150", "当前参数配置错误==> attack1"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so the message of an earlier case cannot satisfy this one.
    engine::LogCapture log;
    engine::AnimationEvent e;
    e.functionName = "PlayAttackBoom";
    e.stringParameter = c.parameter;
    e.clip = &attack1;
    engine::MessageArg arg;
    arg.event = &e;
    EXPECT_NO_THROW(Lead()->MAnimation()->gameObject()->SendMessage("PlayAttackBoom", arg)) << c.parameter;
    EXPECT_TRUE(log.ContainsError(c.logged)) << "'" << c.parameter << "'";
  }
  // Well-formed, with empty parts dropped: no error.
  engine::LogCapture log;
  engine::AnimationEvent e;
  // Dropping the empty parts leaves 2, 300 and 150, the same as "2|300|150".
  e.stringParameter = "2||300|150|";
  e.clip = &attack1;
  engine::MessageArg arg;
  arg.event = &e;
  Lead()->MAnimation()->gameObject()->SendMessage("PlayAttackBoom", arg);
  ExpectNoErrors(log);
}

TEST_F(LeadWorld, OnlyClipsFromAttack4OnAnnounceABigSkill) {
  SpawnLead();
  // Among these names the last digit decides: 4 to 7 announce, 1 to 3 do not. Comparing the whole
  // number would be wrong, since attack11 and attack33 are above 4 and must stay silent.
  const char* small[] = {"attack1", "attack2", "attack3", "attack11", "attack21", "attack31", "attack32", "attack33",
                         "idle", "run"};
  const char* big[] = {"attack4", "attack5", "attack6", "attack7", "attack14", "attack15", "attack16", "attack17",
                       "attack24", "attack25", "attack26", "attack27", "attack34", "attack35", "attack36", "attack37"};
  for (const char* name : small) Lead()->PlayAnimationByName(name, 1.0f);
  Step();
  EXPECT_TRUE(events->bigSkills.empty());
  for (const char* name : big) Lead()->PlayAnimationByName(name, 1.0f);
  Step();
  // Compares the whole list, so each clip has to announce itself exactly once and in the order
  // played.
  EXPECT_EQ(events->bigSkills, std::vector<std::string>(std::begin(big), std::end(big)));
}

// ---- hits on the lead ----

TEST_F(LeadWorld, LowLifeWarnsBelowATenthAndEveryHitReports) {
  SpawnLead();
  using H = Game::Scripts::Game::Define::HurtType;
  auto& unit = *Lead()->Entity;
  unit.hpTop = 1000;
  struct Case {
    int hp;
    H type;
    bool warns;
  };
  // With a top of 1000 the tenth is 100, and the comparison is strict: 100 is quiet, 99 warns. The
  // kind of hit does not matter: a dodge with Number 0 and a heal that leaves 60 warn as well.
  const Case cases[] = {{100, H::Attack, false}, {99, H::Attack, true}, {500, H::AttackIgnore, false},
                        {50, H::AttackIgnore, true}, {60, H::HpRestore, true}, {101, H::BuffHurt, false}};
  for (const auto& c : cases) {
    const int hurts = events->hurts, warnings = events->warnings;
    events->bars.clear();
    unit.SetHpNow(c.hp);
    Hurt(c.type, c.type == H::AttackIgnore ? 0 : 10);
    Step();
    EXPECT_EQ(events->hurts, hurts + 1) << c.hp;
    ASSERT_FALSE(events->bars.empty()) << c.hp;
    // The first bar value after this hit, as the list was cleared for the case. It equals the life
    // set above, not that life less the hit's Number.
    EXPECT_EQ(events->bars.front(), c.hp);
    EXPECT_EQ(events->warnings, warnings + (c.warns ? 1 : 0)) << c.hp;
  }
  EXPECT_TRUE(events->deaths.empty());
  // Hits of other units are not the lead's.
  const int hurts = events->hurts;
  auto other = std::make_shared<Args::HurtEventArgs>();
  other->TargetWizardEntityId = unit.WizardEntityId + 1;
  Bus()->DispatchEvent(Ev::Wizard_Hurt, other);
  Step();
  EXPECT_EQ(events->hurts, hurts);
}

TEST_F(LeadWorld, TwoKillingHitsInOneFrameKillTheLeadOnce) {
  SpawnLead();
  Lead()->Entity->SetHpNow(0);
  // Both hits are sent before a frame runs, with the life already at 0. The second finds the lead
  // dead and must add neither another death nor another hurt report.
  Hurt(Game::Scripts::Game::Define::HurtType::Attack, 50);
  Hurt(Game::Scripts::Game::Define::HurtType::Attack, 50);
  Step();
  ASSERT_EQ(events->deaths.size(), 1u);
  EXPECT_EQ(events->deaths[0], std::to_string(Lead()->Entity->WizardEntityId));
  EXPECT_EQ(events->hurts, 1);
  EXPECT_FALSE(Lead()->WizardStateEntity->IsLive);
  EXPECT_EQ(Clip(), "dead");

  // Revived, it is whole, live and idle again.
  Leads()->Rebirth();
  EXPECT_TRUE(Lead()->WizardStateEntity->IsLive);
  EXPECT_EQ(Lead()->Entity->HpNow(), Lead()->Entity->hpTop);
  EXPECT_EQ(Clip(), "idle");
}

TEST_F(LeadWorld, AStunEndingAfterDeathLeavesTheLeadDead) {
  SpawnLead();
  Target({0, 0, 6});
  // A target in sight and a ready skill give a lead that wakes up something to do. Without them it
  // would stand still anyway and the checks below would prove nothing.
  OnlyReady("attack1");
  const auto* stun = Framework::DataConfig::DataManager::Instance()->GetBuffById(101);
  ASSERT_NE(stun, nullptr);
  // The test leans on shipped row 101 having this type; if the configuration changes, it stops
  // here with a clear reason.
  ASSERT_EQ(stun->typeBuff, 5);
  const int id = Lead()->Entity->WizardEntityId;
  Lead()->Entity->SetHpNow(0);
  Hurt(Game::Scripts::Game::Define::HurtType::Attack, 50);
  Step();
  ASSERT_EQ(events->deaths.size(), 1u);
  Bus()->DispatchEvent(Ev::OnWizardRemoveBuff, std::make_shared<Args::WizardRemoveBuffEventArgs>(id, 101));
  // A lead set going again would cover 30 * 5 / 60 = 2.5 units towards the target in this time, so
  // an unchanged position shows that the buff's removal did not wake it.
  Step(30);
  EXPECT_FALSE(Lead()->IsRun());
  EXPECT_EQ(LeadPosition(), engine::Vector3(0.0f));
  EXPECT_EQ(Clip(), "dead");
}

}  // namespace
