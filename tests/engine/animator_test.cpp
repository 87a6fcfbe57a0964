// The animator: clip events in time order across frames, at a clip's exact end, on every loop,
// under time scales, with handlers that switch the state, and only on the animator's own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The clip pointer of the event is left unset here. The names the listener records show that it is
// filled in by the time a handler receives the event.
AnimationEvent Ev(float time, std::string fn, std::string text = "", int i = 0) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(fn);
  e.stringParameter = std::move(text);
  e.intParameter = i;
  return e;
}

// Writes every event it hears as "clip:function@text" into a shared list.
struct Listener : Component {
  std::vector<std::string>* heard = nullptr;
  // Runs inside the handler, after the event is recorded, so a test can switch, hide or destroy
  // the animator in the middle of its advance and still see the event that caused it.
  std::function<void(const std::string&)> then;
  // The lambda keeps the fn pointer itself, not a copy of the text, so the name must outlive the
  // registration. The callers pass string literals, which do.
  void Hear(const char* fn) {
    RegisterMessage(fn, [this, fn](const MessageArg& m) {
      // A message can arrive without an event or a clip, and is then recorded under "?" instead of
      // reading through a null pointer.
      const std::string clip = m.event && m.event->clip ? m.event->clip->name : "?";
      heard->push_back(clip + ":" + fn + (m.text.empty() ? "" : "@" + m.text));
      if (then) then(fn);
    });
  }
};

// Each test gets a fresh engine, a Model object with a child Body, and on Body both the animator
// and a listener. The parent lets tests hide or destroy the animator from above.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    std::vector<AnimationClip> clips(4);
    clips[0].name = "attack1";
    clips[0].length = 0.5f;
    // Given out of order: the set sorts them.
    clips[0].events = {Ev(0.5f, "PlayComplete"), Ev(0.11f, "PlayAudio", "swing"), Ev(0.31f, "PlayAttackBoom", "", 1)};
    clips[1].name = "idle";
    clips[1].length = 0.2f;
    clips[1].loop = true;
    clips[1].events = {Ev(0.0f, "PlayAudio", "breath")};
    clips[2].name = "dead";
    clips[2].length = 1.0f;
    clips[2].events = {Ev(0.25f, "PlayDead")};
    clips[3].name = "hit";
    clips[3].length = 0.4f;
    // PlayComplete comes at 0.2 s in a clip of 0.4 s, so an advance of 0.3 s passes both events
    // without reaching the end.
    clips[3].events = {Ev(0.0f, "PlayHitVFX"), Ev(0.2f, "PlayComplete")};
    set = ClipSetAsset::Of(std::move(clips));

    model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body", model);
    animator = body->AddComponent<Animator>();
    animator->SetClips(set);
    listener = body->AddComponent<Listener>();
    listener->heard = &heard;
    // One handler is registered for each function name used by the four clips, so an unexpected
    // event shows up in the list as surely as an expected one.
    for (const char* fn : {"PlayAudio", "PlayAttackBoom", "PlayComplete", "PlayDead", "PlayHitVFX"}) listener->Hear(fn);
  }

  // Declared first, so the engine exists before the constructor body creates objects and is
  // destroyed after the other members.
  Engine engine;
  std::shared_ptr<ClipSetAsset> set;
  GameObject* model = nullptr;
  Animator* animator = nullptr;
  Listener* listener = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AnimatorTest, EventsFireInTimeOrderAcrossFramesAndTheEndEventFiresExactlyAtTheEnd) {
  ASSERT_TRUE(animator->Play("attack1"));
  const std::vector<std::string> expected = {"attack1:PlayAudio@swing", "attack1:PlayAttackBoom",
                                             "attack1:PlayComplete"};
  std::vector<size_t> countAfterFrame;
  // A frame lasts 1/60 s, so 29 frames bring the clip to about 0.483 s, just short of its 0.5 s
  // length. The end is then reached by hand.
  for (int i = 0; i < 29; ++i) {
    engine.Frame();
    countAfterFrame.push_back(heard.size());
  }
  // Index i holds the count after i + 1 frames: index 5 means 6 frames, or 0.1 s, still before the
  // event at 0.11 s.
  EXPECT_EQ(countAfterFrame[5], 0u);
  EXPECT_EQ(countAfterFrame[6], 1u);   // 0.11 s has passed on the 7th frame
  EXPECT_EQ(countAfterFrame[17], 1u);
  EXPECT_EQ(countAfterFrame[18], 2u);  // 0.31 s on the 19th
  EXPECT_TRUE(animator->isPlaying());
  // The end event lies exactly at the clip's end: the advance that reaches the end fires it.
  animator->Advance(0.5f - animator->time());
  // Compared exactly: the clip must stop on its length, with no rounding error left over.
  EXPECT_EQ(animator->time(), 0.5f);
  EXPECT_EQ(heard, expected);
  EXPECT_FALSE(animator->isPlaying());
  // Finishing does not leave the state. A clip that has ended stays current until another one is
  // played.
  EXPECT_EQ(animator->currentState(), "attack1");
  engine.Step(30);
  EXPECT_EQ(heard.size(), 3u) << "a finished clip fires nothing more";
}

TEST_F(AnimatorTest, OneLongAdvanceFiresEveryEventPassedInOrder) {
  animator->Play("attack1");
  // The step is twenty times the clip's length, yet each event fires once and in order, because
  // the clip does not loop.
  animator->Advance(10.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"attack1:PlayAudio@swing", "attack1:PlayAttackBoom",
                                             "attack1:PlayComplete"}));
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsOnEveryLoop) {
  animator->Play("idle");
  animator->Advance(0.05f);  // the event at 0 fires as the first time passes
  animator->Advance(0.5f);   // to 0.55: two more loops start at 0.2 and 0.4
  EXPECT_EQ(heard.size(), 3u);
  // Counts the returns to the start, not the passes begun: 0.55 s holds two full lengths of 0.2 s
  // and a third pass under way. The three passes give three events, and 0.55 - 0.4 leaves the 0.15
  // s checked below.
  EXPECT_EQ(animator->loopCount(), 2);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_NEAR(animator->time(), 0.15f, 1e-5f);
}

TEST_F(AnimatorTest, TimeScaleHoldsOrSlowsTheClip) {
  animator->Play("attack1");
  engine.time().timeScale = 0.0f;
  engine.Step(120);
  EXPECT_TRUE(heard.empty()) << "a time scale of 0 holds the animator";
  EXPECT_EQ(animator->time(), 0.0f);

  engine.time().timeScale = 0.1f;
  engine.Step(65);  // 65 frames of 1/600 s: not yet at 0.11 s
  EXPECT_TRUE(heard.empty());
  // 66 frames land on 0.11 s itself, where rounding could decide either way. The checks therefore
  // stand on either side, at 65 frames (0.108 s) and 67 frames (0.112 s).
  engine.Step(2);
  EXPECT_EQ(heard, std::vector<std::string>{"attack1:PlayAudio@swing"});
  EXPECT_NEAR(animator->time(), 67.0f / 600.0f, 1e-4f);
  animator->speed = 2.0f;  // the animator's own speed multiplies the scaled time
  engine.Step(60);         // 0.2 s more at twice the speed: 0.3 s passed
  // 60 frames at a scale of 0.1 give 0.1 s, doubled by speed to 0.2 s. Added to 0.1117 s that
  // makes 0.3117 s, just past the second event at 0.31 s.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateDropsTheRestOfTheOldAdvance) {
  // The state check limits the switch to attack1, so the handler cannot restart "hit" from within
  // itself.
  listener->then = [this](const std::string& fn) {
    if (fn == "PlayAudio" && animator->IsInState("attack1")) animator->Play("hit");
  };
  animator->Play("attack1");
  animator->Advance(1.0f);  // would pass every event of attack1
  EXPECT_EQ(heard, std::vector<std::string>{"attack1:PlayAudio@swing"});
  EXPECT_EQ(animator->currentState(), "hit");
  // The 0.89 s left of the old advance is not handed to the new clip. Even the event at 0 of "hit"
  // waits for the next advance.
  EXPECT_EQ(animator->time(), 0.0f) << "the new clip starts at its beginning";
  animator->Advance(0.3f);
  EXPECT_EQ(heard, (std::vector<std::string>{"attack1:PlayAudio@swing", "hit:PlayHitVFX", "hit:PlayComplete"}));
}

TEST_F(AnimatorTest, PlayingTheSameStateRestartsItFromTheBeginning) {
  animator->Play("attack1");
  animator->Advance(0.2f);
  // Playing the current state again is a restart, not a no-op: the swing at 0.11 s is passed a
  // second time and so is heard twice.
  animator->Play("attack1");
  EXPECT_EQ(animator->time(), 0.0f);
  animator->Advance(0.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"attack1:PlayAudio@swing", "attack1:PlayAudio@swing"}));
}

TEST_F(AnimatorTest, UnknownStatesAndLayersKeepTheCurrentClip) {
  animator->Play("dead");
  LogCapture log;
  EXPECT_FALSE(animator->Play("fly"));
  // The state "idle" exists, so it is the layer index 1 that makes this call fail.
  EXPECT_FALSE(animator->Play("idle", 1));
  EXPECT_TRUE(log.Contains("no state \"fly\""));
  EXPECT_EQ(animator->currentState(), "dead");
}

TEST_F(AnimatorTest, EventsReachOnlyTheAnimatorsOwnObject) {
  // Shared by the parent's and the sibling's listeners, so one check at the end covers both
  // directions in which a message could stray.
  std::vector<std::string> elsewhere;
  auto* parentListener = model->AddComponent<Listener>();
  parentListener->heard = &elsewhere;
  parentListener->Hear("PlayDead");
  auto* sibling = GameObject::Create("Weapon", model)->AddComponent<Listener>();
  sibling->heard = &elsewhere;
  sibling->Hear("PlayDead");
  // A second receiver beside the first hears it too: every component of the object is reached.
  std::vector<std::string> beside;
  auto* second = animator->gameObject()->AddComponent<Listener>();
  second->heard = &beside;
  second->Hear("PlayDead");

  animator->Play("dead");
  // Goes past the event at 0.25 s and stops well before the clip's end at 1 s.
  animator->Advance(0.3f);
  EXPECT_EQ(heard, std::vector<std::string>{"dead:PlayDead"});
  EXPECT_EQ(beside, std::vector<std::string>{"dead:PlayDead"});
  EXPECT_TRUE(elsewhere.empty());
}

TEST_F(AnimatorTest, DisabledOrDestroyedAnimatorsDoNotAdvance) {
  animator->Play("attack1");
  animator->SetEnabled(false);
  // One second of frames is twice the clip's length, so an animator that still ran would have
  // fired everything.
  engine.Step(60);
  EXPECT_TRUE(heard.empty());
  animator->SetEnabled(true);
  // Hides the parent, not the animator's own object, so this also shows that an inactive ancestor
  // stops the animator within the same run of frames.
  listener->then = [this](const std::string&) { model->SetActive(false); };
  engine.Step(60);
  EXPECT_EQ(heard.size(), 1u) << "hidden by its first event's handler, it fires nothing more";
  model->SetActive(true);
  // Replaces the hiding handler before the next frame runs. Otherwise the next event would hide
  // the model again instead of destroying it.
  listener->then = [this](const std::string&) { Destroy(model); };
  engine.Step(60);
  EXPECT_EQ(heard.size(), 2u) << "destroyed by the next event's handler, it fires nothing more";
}

TEST(ClipSetTest, ParsesClipsAndRefusesBrokenDocuments) {
  auto ok = ClipSetAsset::Parse(nlohmann::json::parse(R"({"clips":[
      {"name":"run","length":0.6,"loop":true,"events":[{"time":0.3,"function":"PlayAudio","string":"step"}]},
      {"name":"birth","length":1}]})"),
                                "lead.anim");
  ASSERT_TRUE(ok);
  ASSERT_TRUE(ok->Find("run"));
  EXPECT_TRUE(ok->Find("run")->loop);
  EXPECT_EQ(ok->Find("run")->events[0].stringParameter, "step");
  // The back pointer must be the address of the clip stored in the set, not that of a temporary
  // used while parsing.
  EXPECT_EQ(ok->Find("run")->events[0].clip, ok->Find("run"));
  EXPECT_EQ(ok->Find("birth")->events.size(), 0u);
  // This clip gives no length and its events give no time, so the document also shows that both
  // may be left out.
  auto wide = ClipSetAsset::Parse(
      nlohmann::json::parse(R"({"clips":[{"name":"a","events":[{"function":"F","int":2147483647},{"function":"G","int":-2147483648}]}]})"),
      "wide.anim");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Find("a")->events[0].intParameter, 2147483647) << "the ends of int are kept exactly";
  EXPECT_EQ(wide->Find("a")->events[1].intParameter, -2147483648);

  struct Case {
    const char* doc;
    const char* message;
  };
  // Each document is valid JSON with a single fault, so the expected message can be traced to that
  // fault. The last two try the range from both sides, once as a floating-point number and once as
  // an integer one below the lowest int.
  const Case cases[] = {
      {R"({"clip":[]})", "needs a \"clips\" list"},
      {R"({"clips":[{"length":1}]})", "a clip needs a \"name\""},
      {R"({"clips":[{"name":"a","length":-1}]})", "\"length\" must be"},
      {R"({"clips":[{"name":"a","length":1,"events":[{"time":0.1}]}]})", "needs a \"function\""},
      {R"({"clips":[{"name":"a","length":1,"events":[{"time":"x","function":"F"}]}]})", "no number"},
      // An integer beyond int is refused, not cast (the cast is undefined).
      {R"({"clips":[{"name":"a","length":1,"events":[{"function":"F","int":3e9}]}]})", "no number in range"},
      {R"({"clips":[{"name":"a","length":1,"events":[{"function":"F","int":-2147483649}]}]})", "no number in range"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier case's message from satisfying this one.
    LogCapture log;
    EXPECT_FALSE(ClipSetAsset::Parse(nlohmann::json::parse(c.doc), "bad.anim")) << c.doc;
    EXPECT_TRUE(log.ContainsError(c.message)) << c.doc;
  }
}

}  // namespace
