// The prototype's actor: its dispenser, its actions' countdowns, the chase, the rush, the skills'
// areas, the strike, the death, and the HP bar's hand-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "prototype/Wizard/AnimEvents.h"
#include "prototype/Wizard/MonoHDEventDispenser.h"
#include "prototype/Wizard/WizardHpBar.h"
#include "tests/prototype/PrototypeWorld.h"

namespace {

using Framework::Manager::EventBase;
using Framework::Manager::EventCallback;
using Game::Scripts::Entity::WizardSkillEntity;

// The log sits in the owner rather than in the callback, so several callbacks on one owner write
// to a single list and the order between them can be checked.
struct Owner : Framework::Common::ListenerOwner {
  std::vector<std::string> heard;
};

// The owner is captured by reference and the tag by value, so a temporary tag is fine. A line
// reads tag, event name, payload as JSON: the string 7 sent to "Hit" gives first:Hit:"7", quotes
// included, and an event sent without a payload ends in null.
EventCallback Recorder(Owner& owner, const std::string& tag) {
  return EventCallback::Make(&owner, tag, [&owner, tag](const EventBase& e) {
    owner.heard.push_back(tag + ":" + std::string(e.EventName()) + ":" + e.EventData.ToJson());
  });
}

TEST(PrototypeDispenser, OneListenerPerNameTheFirstStaysAndBlankNamesAreRefused) {
  Manager::MonoHDEventDispenser d;
  Owner owner;
  struct Case {
    std::string name;
    std::string tag;
    bool added;
  };
  // Order matters here: the second "Hit" is refused only because the first is already in. A name
  // made of spaces counts as blank, just like the empty one.
  const Case cases[] = {{"Hit", "first", true}, {"Hit", "second", false}, {"", "blank", false}, {"  ", "space", false},
                        {"Other", "other", true}};
  for (const Case& c : cases) EXPECT_EQ(d.AddListener(c.name, Recorder(owner, c.tag)), c.added) << c.tag;
  d.DispatchEventByString("Hit", "7");
  d.DispatchEventByType("Other");
  // A name without a listener is a quiet no-op, so this adds nothing to the list checked below.
  d.DispatchEventByType("Nobody");
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"first:Hit:\"7\"", "other:Other:null"})) << "called at once, in order";
  EXPECT_TRUE(d.CheckForEvent("Hit"));
  // The cut falls at the opening bracket and does not trim, so the space before it stays in the
  // result.
  EXPECT_EQ(Manager::MonoHDEventDispenser::cutTargetName("Lead (WizardActor)"), "Lead ");
}

TEST(PrototypeDispenser, RemovalTakesTheNamesListenerWhateverCallbackIsGiven) {
  Manager::MonoHDEventDispenser d;
  Owner owner, stranger;
  d.AddListener("Hit", Recorder(owner, "mine"));
  // This callback has another owner and another tag than the registered one, yet the removal
  // succeeds: the name alone decides.
  EXPECT_TRUE(d.RemoveListener("Hit", Recorder(stranger, "not mine")));
  EXPECT_FALSE(d.CheckForEvent("Hit"));
  d.DispatchEventByType("Hit");
  EXPECT_TRUE(owner.heard.empty());
  EXPECT_TRUE(d.AddListener("Hit", Recorder(owner, "again"))) << "the name is free again";
}

TEST(PrototypeDispenser, ACallbackWithoutALivingTargetIsNotCalled) {
  Manager::MonoHDEventDispenser d;
  d.AddListener("Empty", EventCallback());
  // Declared outside the inner block so that the lambda's reference is still valid when the event
  // is sent, after its target has gone.
  bool called = false;
  {
    Owner gone;
    d.AddListener("Gone", EventCallback::Make(&gone, "gone", [&](const EventBase&) { called = true; }));
  }
  d.DispatchEventByType("Empty");
  d.DispatchEventByType("Gone");
  EXPECT_FALSE(called);
}

class PrototypeActor : public prototest::PrototypeWorld {
 protected:
  // A skill of the given area on the actor's unit, replacing its own.
  static WizardSkillEntity* SetSkill(Actor& a, int typeSkill, std::vector<int> prop) {
    // The unit's first skill is changed in place, so the unit must have one. A later call rewrites
    // the same object, and a pointer from an earlier call then sees the new area too.
    auto& skill = *a.mWizardEntity->listWizardSkill.front();
    skill.typeSkill = typeSkill;
    skill.typeSkillProp = std::move(prop);
    return &skill;
  }
};

TEST_F(PrototypeActor, AnActionSetsItsCountdownsOnceFromItsStrikeEventOrItsLength) {
  auto a = MakeActor(7001, {0, 0, 0});
  ASSERT_NE(a->mAnimation.get(), nullptr) << "the animator of the model's \"Model\"";
  EXPECT_EQ(a->nowAnimatonName, "idle");
  EXPECT_NE(a->mAnimation->gameObject()->GetComponent<Game::Scripts::Wizard::AnimEvents>(), nullptr);
  struct Case {
    std::string clip;
    float boom, complete;
  };
  // The shipped attack opens with its sound at 0: the blow is its strike event, not its first event.
  const Case cases[] = {{"plain", 0.5f, 2.0f}, {"early", 0.3f, 1.0f}, {"attack1", 0.36f, 0.8f}};
  // No frame passes between starting the action and the checks, so both countdowns still hold
  // their full values: for "attack1", 0.36 until the blow and 0.8 until the end.
  for (const Case& c : cases) {
    a->playAction(c.clip);
    EXPECT_FLOAT_EQ(a->timeBoom, c.boom) << c.clip;
    EXPECT_FLOAT_EQ(a->timeComplete, c.complete) << c.clip;
    EXPECT_EQ(a->mAnimation->currentState(), c.clip);
  }
  a->playAction("run");
  // Time has to pass and be counted before the second "run"; otherwise a restart would leave the
  // same timeComplete and go unnoticed.
  engine->Step(6);
  a->updateAnimation();
  const float left = a->timeComplete;
  a->playAction("run");
  EXPECT_FLOAT_EQ(a->timeComplete, left) << "a running action is not restarted";
  // The actor's action name and the animator's state can part ways: the name changes even when
  // there is no clip to play, so neither can stand in for the other.
  a->playAction("missing");
  EXPECT_EQ(a->nowAnimatonName, "missing");
  EXPECT_EQ(a->mAnimation->currentState(), "run") << "an action without a clip keeps the old one playing";
}

TEST_F(PrototypeActor, AnEnemyChasesBeyondTwoUnitsAndStopsThenStrikesWithin) {
  auto lead = MakeActor(1002, {0, 0, 0});
  Actor::ActorList leads{lead};
  struct Case {
    float at;
    int stateAfterOneFrame;
    int stateAfterTwo;
  };
  // State 2 is the chase and 3 the strike. The distance of exactly 2.0 counts as within reach, so
  // that enemy strikes in its first frame, while the one at 2.5 has to walk first.
  const Case cases[] = {{2.5f, 2, 2}, {2.0f, 3, 3}, {1.0f, 3, 3}};
  for (const Case& c : cases) {
    auto enemy = MakeActor(7001, {0, 0, c.at});
    enemy->mWizardEntity->listWizardSkill.front()->cdNow = -1;  // ready
    // The target is picked during this call, not in the next update, which is why it can be
    // checked before a frame has run.
    enemy->setTargetList(&leads);
    ASSERT_EQ(enemy->targetWizardActor, lead.get());
    engine->Step(1);
    enemy->updateActor();
    EXPECT_EQ(enemy->stateWizard, c.stateAfterOneFrame) << c.at;
    if (c.at > 2.0f) {
      EXPECT_LT(enemy->Body()->position().z, c.at) << "moves towards the lead";
      // Once within reach it stops, and strikes in the following frame.
      for (int i = 0; i < 60 && enemy->stateWizard == 2; ++i) {
        // The cap of 60 frames turns a chase that does not end into a failed check below instead
        // of a hang.
        engine->Step(1);
        enemy->updateActor();
      }
      EXPECT_EQ(enemy->stateWizard, 1);
      // The small margin allows for float rounding when the enemy halts right at the edge of its
      // reach.
      EXPECT_LE(enemy->Body()->position().z, 2.0f + 1e-4f);
      engine->Step(1);
      enemy->updateActor();
      EXPECT_EQ(enemy->stateWizard, 3);
    }
    enemy->destroyWizardActor();
  }
}

TEST_F(PrototypeActor, ARushMovesAtSixtyUnitsASecondForAboutPointFifteenSecondsThenStands) {
  auto lead = MakeActor(1002, {0, 0, 0});
  lead->moveStart();
  lead->moveNow({1, 0});
  lead->moveRush({1, 0});
  std::vector<float> xs;
  for (int i = 0; i < 20; ++i) {
    engine->Step(1);
    lead->updateActor();
    xs.push_back(lead->Body()->position().x);
  }
  EXPECT_NEAR(xs[0], 1.0f, 1e-3f) << "60 units a second at 60 frames a second";
  EXPECT_NEAR(xs[1] - xs[0], 1.0f, 1e-3f);
  // At 60 units a second, 0.15 seconds make 9 units, or nine frames of one unit. The bounds leave
  // room for one frame more, since the end of the rush falls on a whole frame.
  EXPECT_GE(xs.back(), 8.9f);
  EXPECT_LE(xs.back(), 10.1f);
  // Exact equality is intended: from the thirteenth frame on the position must not change at all,
  // so even a slow drift after the rush would fail.
  EXPECT_EQ(xs.back(), xs[12]) << "the rush has ended";
  EXPECT_EQ(lead->stateWizard, 1);
  EXPECT_FALSE(lead->yesMove);
  // The rush works with its own speed, and the default has to be back afterwards or later walking
  // would keep the wrong pace.
  EXPECT_FLOAT_EQ(lead->moveSpeed, lead->moveSpeedDefault);
  EXPECT_EQ(lead->nowAnimatonName, "idle");
}

TEST_F(PrototypeActor, EachAreaFindsTargetsOnAndInsideItsEdgeAndNotBeyond) {
  auto self = MakeActor(1002, {0, 0, 0});  // faces +z
  struct Case {
    const char* what;
    int typeSkill;
    std::vector<int> prop;
    engine::Vector3 target;
    bool hit;
  };
  // Lengths are in hundredths of a unit. The box {300, 100} reaches 3 units ahead and 1 to each
  // side, so x = 0.99 is in and 1.01 is out. The fan {200, 90} has radius 2 and opens 45 degrees
  // to each side; (1.0, 0.8) lies at about 51 degrees and is missed. The rims of box and circle
  // count as hits, the fan's does not. Too few properties or an unknown kind find nobody.
  const Case cases[] = {
      {"box ahead, on its length", 2, {300, 100}, {0, 0, 3.0f}, true},
      {"box ahead, inside", 2, {300, 100}, {0.99f, 0, 2.99f}, true},
      {"box ahead, beyond its length", 2, {300, 100}, {0, 0, 3.01f}, false},
      {"box ahead, beside it", 2, {300, 100}, {1.01f, 0, 1}, false},
      {"box ahead, behind", 2, {300, 100}, {0, 0, -1}, false},
      {"circle 3, on its rim", 3, {200}, {0, 0, -2.0f}, true},
      {"circle 4, inside", 4, {200}, {1.4f, 0, 1.4f}, true},
      {"circle 3, beyond", 3, {200}, {2.01f, 0, 0}, false},
      {"fan, inside", 5, {200, 90}, {0.5f, 0, 1.9f}, true},
      {"fan, on its rim", 6, {200, 90}, {0, 0, 2.0f}, false},
      {"fan, beside its angle", 5, {200, 90}, {1.0f, 0, 0.8f}, false},
      {"single, far away", 1, {}, {0, 0, 100}, true},
      {"unknown kind", 9, {100}, {0, 0, 0.5f}, false},
      {"box without its width", 2, {300}, {0, 0, 1}, false},
      {"fan without its angle", 5, {200}, {0, 0, 1}, false},
      {"circle without its radius", 3, {}, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    auto target = MakeActor(7001, c.target);
    Actor::ActorList targets{target};
    // The list is local to this pass, so each pass sets its own before asking for the area.
    self->setTargetList(&targets);
    auto found = self->getActorInAttackRange(SetSkill(*self, c.typeSkill, c.prop));
    EXPECT_EQ(found.size(), c.hit ? 1u : 0u) << c.what;
    // EXPECT_EQ does not end the test, so a missed hit still gets here, and front() must not be
    // called on an empty result.
    if (c.hit && !found.empty()) {
      EXPECT_EQ(found.front(), target.get()) << c.what;
    }
    target->destroyWizardActor();
  }
}

TEST_F(PrototypeActor, ASelfSkillListsTheActorOnceOnlyWhileItHasTargets) {
  auto self = MakeActor(1002, {0, 0, 0});
  auto a = MakeActor(7001, {0, 0, 1});
  auto b = MakeActor(7001, {0, 0, 2});
  Actor::ActorList none, two{a, b};
  // Kind 7 needs no properties, since it has no shape: the targets decide only whether the actor
  // itself is listed, not how often. Two targets still give one entry.
  WizardSkillEntity* skill = SetSkill(*self, 7, {});
  self->setTargetList(&none);
  EXPECT_TRUE(self->getActorInAttackRange(skill).empty());
  self->setTargetList(&two);
  EXPECT_EQ(self->getActorInAttackRange(skill), (std::vector<Actor*>{self.get()}));
  // A single target is the first listed; dead ones are no target.
  skill = SetSkill(*self, 1, {});
  EXPECT_EQ(self->getActorInAttackRange(skill), (std::vector<Actor*>{a.get()}));
  // The dead actor stays in the target list; the search itself skips it and moves on to the next
  // one.
  a->onWizardEntityDead();
  EXPECT_EQ(self->getActorInAttackRange(skill), (std::vector<Actor*>{b.get()}));
}

TEST_F(PrototypeActor, AnAttackStrikesAtItsBlowEndsInIdleAndADeathEndsInWizardDead) {
  Owner heard;
  Bus()->AddListener(Framework::Events::Wizard_Hurt, &heard, "hurt",
                     [&](const Game::Scripts::Game::EventArgs::HurtEventArgs& e) {
                       heard.heard.push_back("hurt " + std::to_string(e.TargetWizardEntityId));
                     });
  Bus()->AddListener(Framework::Events::Wizard_Dead, &heard, "dead",
                     [&](const std::string& id) { heard.heard.push_back("dead " + id); });
  auto lead = MakeActor(1001, {0, 0, 0});  // strikes all within 3 units
  auto enemy = MakeActor(7001, {0, 0, 1});
  Actor::ActorList enemies{enemy}, leads{lead};
  lead->setTargetList(&enemies);
  enemy->setTargetList(&leads);
  // With one point of HP left, a single blow is enough to kill.
  enemy->mWizardEntity->SetHpNow(1);
  lead->mWizardEntity->listWizardSkill.front()->cdNow = -1;
  const std::string enemyId = std::to_string(enemy->mWizardEntity->WizardEntityId);

  int frames = 0;
  // Only the lead is updated here. The enemy has a target as well but gets no update in this
  // phase, so it cannot act and disturb the count of frames.
  auto step = [&] {
    engine->Step(1);
    lead->updateActor();
    ++frames;
  };
  step();
  ASSERT_EQ(lead->stateWizard, 3) << "an idle lead with a ready skill and a target in range attacks";
  // The cooldown is charged in full when the attack starts, not when the blow lands.
  EXPECT_EQ(lead->mWizardEntity->listWizardSkill.front()->cdNow, lead->mWizardEntity->listWizardSkill.front()->cdTotal);
  while (heard.heard.empty() && frames < 60) step();
  // The first frame only starts the attack, hence the extra 1/60 on top of 0.36. With the
  // tolerance, 21 to 24 frames pass, while a blow at the sound would come far sooner.
  EXPECT_NEAR(frames / 60.0f, 0.36f + 1 / 60.0f, 2 / 60.0f) << "the blow, not the sound at 0";
  Bus()->DispatchEvent(Framework::Events::GameJoystickReady,
                       Game::Scripts::Game::EventArgs::GameJoystickReadyEventArgs({}));  // a frame of delivery
  engine->Step(1);
  // The enemy is already in state 5 by now, but its death is not announced yet: the list holds the
  // hurt alone.
  ASSERT_EQ(heard.heard, (std::vector<std::string>{"hurt " + enemyId}));
  EXPECT_EQ(enemy->stateWizard, 5);
  EXPECT_EQ(enemy->nowAnimatonName, "dead");
  while (lead->stateWizard == 3 && frames < 120) step();
  EXPECT_EQ(lead->stateWizard, 1);
  EXPECT_EQ(lead->nowAnimatonName, "idle");
  EXPECT_EQ(lead->nowWizardSkill, nullptr);
  // The dead enemy neither chases nor strikes, and reports once its death action is over.
  for (int i = 0; i < 80; ++i) {
    engine->Step(1);
    enemy->updateActor();
  }
  EXPECT_EQ(enemy->stateWizard, 5);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"hurt " + enemyId, "dead " + enemyId}));
}

TEST_F(PrototypeActor, TheBarShowsItsActorAndHandsItselfBackOnceTheActorIsDestroyed) {
  auto* canvas = Canvas();
  auto* go = Instantiate("assets/prototype/ui/TestBar", prototest::kHpBar, canvas);
  ASSERT_NE(go, nullptr);
  auto* bar = go->GetComponent<Game::Scripts::Wizard::WizardHpBar>();
  ASSERT_NE(bar, nullptr);
  // The returned bars are kept as pointers, so the check below is about this very bar and also
  // catches a second hand-back.
  struct Returned : Owner {
    std::vector<const engine::Component*> bars;
  } returned;
  Bus()->AddListener(Framework::Events::OnLiveSliderChangedValue, &returned, "bar",
                     [&](const Game::Scripts::Game::EventArgs::LiveSliderChangedValueEventArgs& e) {
                       returned.bars.push_back(e.UIHpBarView.get());
                     });
  struct Case {
    int row;
    bool enemy;
  };
  // Both passes use the same bar, first for an enemy and then for a lead, so the second also
  // proves that a returned bar can be given to an actor of the other side.
  for (const Case c : {Case{7001, true}, Case{1002, false}}) {
    // Without this the second pass would still see the hand-back of the first and expect one entry
    // but find two.
    returned.bars.clear();
    auto actor = MakeActor(c.row, {0, 0, 0});
    actor->mWizardEntity->SetHpNow(actor->mWizardEntity->hpTop / 4);
    bar->initByWizardActor(actor);
    EXPECT_EQ(bar->Enemy->activeSelf(), c.enemy);
    EXPECT_EQ(bar->Lead->activeSelf(), !c.enemy);
    engine->Step(1);
    EXPECT_FLOAT_EQ(bar->EnemyBarImage->fillAmount(), 0.25f);
    EXPECT_EQ(bar->Hp_Text->text(), std::to_string(actor->mWizardEntity->hpTop / 4) + "/" +
                                        std::to_string(actor->mWizardEntity->hpTop));
    actor->destroyWizardActor();
    // The hand-back arrives as an event, not within the destroy call, so frames have to run before
    // it can be seen.
    engine->Step(2);
    EXPECT_EQ(returned.bars, (std::vector<const engine::Component*>{bar}));
    EXPECT_EQ(bar->mWizardActor, nullptr);
  }
}

}  // namespace

namespace {

TEST_F(PrototypeActor, TheBattlesBarManagerLeavesBarsItDidNotHandOutAlone) {
  auto* canvas = Canvas();
  auto* go = Instantiate("assets/prototype/ui/TestBar", prototest::kHpBar, canvas);
  ASSERT_NE(go, nullptr);
  auto* ours = go->GetComponent<Game::Scripts::Wizard::WizardHpBar>();
  auto* stray = engine::GameObject::Create("Stray", canvas, true);
  auto* strayView = Game::Scripts::Game::UIViews::HpBar::UIHpBarView::On(stray);
  // Hidden on purpose: if the manager took this bar for one of its own and showed it, the change
  // would be visible in activeSelf.
  stray->SetActive(false);
  auto* hp = Game::Scripts::Game::Manager::GameSceneHPDataManager::Instance();
  hp->Init();
  using Args = Game::Scripts::Game::EventArgs::LiveSliderChangedValueEventArgs;
  // Both bars go out in the same kind of event, one active and one hidden, so each must come
  // through in the state it had before.
  for (engine::Component* bar : std::vector<engine::Component*>{ours, strayView})
    Bus()->DispatchEvent(Framework::Events::OnLiveSliderChangedValue,
                         std::make_shared<Args>(engine::Vector2(10, 10), engine::Ref<engine::Component>(bar), 0, 100, false));
  engine->Step(1);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->parent(), canvas) << "not taken into the battle's pool";
  EXPECT_FALSE(stray->activeSelf()) << "a bar the manager never handed out is not shown";
  EXPECT_EQ(hp->Pool()->InactiveCount(), 0u);
  // The manager is a shared instance, so it is shut down again for the tests that follow. The only
  // ASSERT stands before Init, so a failed check in between does not skip this call.
  hp->Deinit();
}

}  // namespace
