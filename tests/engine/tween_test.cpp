// Tweens: exact landing, delays, easing, loops, sequences, kills, targets, real time and the
// safety of callbacks that start or kill tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared: the engine has to stand before the
// tweens are installed in it and before the object is created, and t is read from obj. Each test
// gets a new fixture, so counts such as ActiveCount and PoolSize start from nothing.
class TweenTest : public ::testing::Test {
 protected:
  // Frames of `dt` until at least `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    // Rounds up so that a span which is no multiple of dt is still passed: 0.37 at 1/60 is 22.2,
    // hence 23 frames. Taking 1e-9 off first keeps rounding noise in a whole quotient from adding
    // a frame, so 0.25 stays at 15.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    for (int i = 0; i < frames; ++i) e.Frame(dt);
  }

  Engine e;
  TweenManager* tweens = InstallTweens(e);
  GameObject* obj = GameObject::Create("obj");
  Transform* t = obj->transform();
};

// ---- landing exactly on the end value ----

struct LandCase {
  const char* name;
  // Gets the fresh object's transform and returns the handle, so the test can hang its own
  // completion callback on whatever kind of tween this is.
  std::function<Tween(Transform*)> start;
  std::function<void(Transform*)> expectEnd;
};

// Each kind of tween runs at each step length, and the results are compared with EXPECT_EQ rather
// than a tolerance. An interpolation that ends a rounding error away from the target would fail,
// so the last write has to be the end value itself, also under curves that overshoot or bounce.
TEST_F(TweenTest, LandsExactlyOnTheEndValueWhateverTheFrameSteps) {
  const Vector3 end(0.1f, 0.7f, -3.3f);
  const LandCase cases[] = {
      {"Move", [&](Transform* x) { return tw::Move(x, end, 0.37f); },
       [&](Transform* x) { EXPECT_EQ(x->position(), end); }},
      {"MoveLocal", [&](Transform* x) { return tw::MoveLocal(x, end, 0.37f).SetEase(Ease::OutBack); },
       [&](Transform* x) { EXPECT_EQ(x->localPosition(), end); }},
      {"MoveLocalY", [&](Transform* x) { return tw::MoveLocalY(x, 0.7f, 0.37f).SetEase(Ease::OutElastic); },
       [&](Transform* x) { EXPECT_EQ(x->localPosition(), Vector3(0.3f, 0.7f, 0.9f)); }},
      {"Scale", [&](Transform* x) { return tw::Scale(x, end, 0.37f).SetEase(Ease::InOutBounce); },
       [&](Transform* x) { EXPECT_EQ(x->localScale(), end); }},
      {"ScaleX", [&](Transform* x) { return tw::ScaleX(x, 0.1f, 0.37f); },
       [&](Transform* x) { EXPECT_EQ(x->localScale(), Vector3(0.1f, 2.0f, 2.0f)); }},
      {"RotateLocal", [&](Transform* x) { return tw::RotateLocal(x, Vector3(10.1f, 33.3f, -70.7f), 0.37f); },
       [&](Transform* x) { EXPECT_EQ(x->localRotation(), math::Euler(Vector3(10.1f, 33.3f, -70.7f))); }},
      {"Jump", [&](Transform* x) { return tw::Jump(x, end, 2.0f, 3, 0.37f); },
       [&](Transform* x) { EXPECT_EQ(x->position(), end); }},
      {"Path",
       [&](Transform* x) {
         return tw::Path(x, {Vector3(1, 2, 3), Vector3(-4, 0.5f, 2), end}, 0.37f);
       },
       [&](Transform* x) { EXPECT_EQ(x->position(), end); }},
  };
  // None of these divides 0.37 evenly, so the last frame runs past the end in each case. With 0.3
  // there are two frames, and with 1.7 the tween starts and ends within a single one.
  const double steps[] = {1.0 / 60.0, 1.0 / 7.0, 0.013, 0.3, 1.7};
  for (const LandCase& c : cases) {
    for (double dt : steps) {
      SCOPED_TRACE(std::string(c.name) + " dt=" + std::to_string(dt));
      GameObject* o = GameObject::Create(c.name);
      // The components differ from those of the end value, so the single-axis cases can show that
      // the other axes are left alone: MoveLocalY must give (0.3, 0.7, 0.9) and ScaleX (0.1, 2,
      // 2).
      o->transform()->SetLocalPosition(Vector3(0.3f, 0.2f, 0.9f));
      o->transform()->SetLocalScale(Vector3(2.0f));
      bool completed = false;
      // The callback refers to a local of this pass of the loop, so the tween must be over before
      // the pass ends; the two checks after Run confirm that it is.
      Tween tw = c.start(o->transform()).OnComplete([&] { completed = true; });
      Run(0.37, dt);
      EXPECT_TRUE(completed);
      EXPECT_FALSE(tw.IsActive());
      c.expectEnd(o->transform());
      DestroyImmediate(o);
    }
  }
}

TEST_F(TweenTest, FloatColourAndFadeLandExactly) {
  float value = -1;
  Color color(0.2f, 0.4f, 0.6f, 0.8f);
  tw::To(0.3f, 0.7f, 0.31f, [&](float v) { value = v; }).SetEase(Ease::InOutSine);
  // ColorTo reads and writes the same variable through its getter and setter, so the start colour
  // is whatever the variable holds when the tween asks for it.
  tw::ColorTo([&] { return color; }, [&](Color c) { color = c; }, Color(0.9f, 0.1f, 0.3f, 0.7f), 0.31f);
  Run(0.31, 1.0 / 7.0);
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(color, Color(0.9f, 0.1f, 0.3f, 0.7f));

  tw::FadeTo([&] { return color; }, [&](Color c) { color = c; }, 0.1f, 0.29f);
  // One frame of 0.1 stops inside the 0.29 seconds, so red is checked while alpha is still on its
  // way. It must still be the 0.9 that the colour tween left behind.
  e.Frame(0.1);
  EXPECT_EQ(color.r, 0.9f) << "a fade leaves the colour alone";
  Run(0.29, 0.013);
  EXPECT_EQ(color, Color(0.9f, 0.1f, 0.3f, 0.1f));
}

TEST_F(TweenTest, AnchoredPositionOfUiElementLands) {
  GameObject* ui = GameObject::Create("panel", nullptr, true);
  RectTransform* rt = ui->rectTransform();
  // The tween and the checks below go through rt, so the test stops here if the object came
  // without one.
  ASSERT_NE(rt, nullptr);
  tw::AnchorPos(rt, Vector2(12.3f, -45.6f), 0.5f).SetEase(Ease::OutBack);
  // Half of the duration: this check shows that the value was not simply set at the start. The
  // three frames of 0.1 that follow bring the total to 0.55, past the end at 0.5.
  e.Frame(0.25);
  EXPECT_NE(rt->anchoredPosition(), Vector2(12.3f, -45.6f));
  Run(0.3, 0.1);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(12.3f, -45.6f));
}

// ---- delay and start values ----

TEST_F(TweenTest, DelayHoldsTheValueAndStartIsTakenWhenTheDelayEnds) {
  t->SetLocalPosition(Vector3(0.0f));
  tw::MoveLocalX(t, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  t->SetLocalPosition(Vector3(4, 0, 0));  // moved by someone else while the tween waits
  // Total time is now 1.0: half a second of delay and half of the one-second move. From 4 to 10
  // the middle is 7; a start taken at creation would have given 5.
  Run(0.25 + 0.5);
  EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-3) << "half-way from where it was when the delay ended";
  Run(0.5);
  EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstTickNotAtCreation) {
  Tween tw = tw::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
  // The y scale set here is the start that counts: from 2 to 3, half-way is 2.5. x and z start
  // from 1, which is why the check reads y.
  t->SetLocalScale(Vector3(1.0f, 2.0f, 1.0f));  // same frame, before tweens run
  Run(0.5);
  EXPECT_NEAR(t->localScale().y, 2.5f, 1e-4);
  EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(tw.Duration(), 1.0f);
}

TEST_F(TweenTest, PausedTweenHoldsAndPlayGoesOn) {
  float v = 0;
  Tween tw = tw::To(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  Run(0.25);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_TRUE(tw.IsActive());
  // Longer than the 0.75 seconds the tween has left, so a pause that let time leak through would
  // show up as a finished tween. A paused tween is still active, just not playing.
  Run(1.0);
  EXPECT_NEAR(v, 0.25f, 1e-4);
  tw.Play();
  // Exactly the part that was left when it was paused: 0.25 + 0.75 makes the full second, so the
  // time spent in the pause must not count.
  Run(0.75);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(tw.IsActive());
}

// ---- easing ----

TEST(EaseTest, EveryCurveMapsZeroToZeroAndOneToOne) {
  // The cast relies on the Ease values running from 0 to kEaseCount - 1 without gaps. A curve
  // added to the enum inside that range is tested here with no further change.
  for (int i = 0; i < kEaseCount; ++i) {
    Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "clamped below";
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "clamped above";
    // Inner points are checked only for being finite, since some curves leave the range 0 to 1 on
    // purpose; this catches a division by zero or a bad root or power.
    for (float x = 0.05f; x < 1.0f; x += 0.05f) EXPECT_TRUE(std::isfinite(EaseValue(ease, x)));
  }
}

TEST(EaseTest, CurvesHaveTheirShape) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  // The values follow from the formulas. InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and InOutCubic
  // at 0.75 is 1 - 4 * 0.25^3 = 0.9375. The In and Out forms mirror each other: OutBounce gives
  // 0.765625 at 0.5, so InBounce gives 1 - 0.765625 = 0.234375. The InOut curves cross the middle
  // at 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0.5f, 0.75f},
      {Ease::InOutFlash, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5) << EaseName(c.ease);

  // Overshooting curves go past the ends between them.
  auto maxOf = [](Ease ease) {
    // Starts far below any value the curves reach, so the first sample replaces it. The samples
    // begin at 0.01, inside the ends, as the extremes looked for lie between them.
    float m = -10;
    for (float x = 0.01f; x < 1.0f; x += 0.01f) m = std::max(m, EaseValue(ease, x));
    return m;
  };
  auto minOf = [](Ease ease) {
    float m = 10;
    for (float x = 0.01f; x < 1.0f; x += 0.01f) m = std::min(m, EaseValue(ease, x));
    return m;
  };
  EXPECT_GT(maxOf(Ease::OutBack), 1.05f);
  EXPECT_LT(minOf(Ease::InBack), -0.05f);
  EXPECT_GT(maxOf(Ease::OutElastic), 1.05f);
  EXPECT_LT(minOf(Ease::InElastic), -0.05f);
  // OutBounce is the contrast to the curves above: it falls back from the end value but must never
  // pass it.
  EXPECT_LE(maxOf(Ease::OutBounce), 1.0f);
  EXPECT_GE(minOf(Ease::OutBounce), 0.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float v = 0;
  // No SetEase here, so the default applies: 1 - (1 - 0.5)^2 = 0.75 half-way, where a linear tween
  // would stand at 0.5.
  tw::To(0, 1, 1.0f, [&](float x) { v = x; });
  Run(0.5);
  EXPECT_NEAR(v, 0.75f, 1e-4);
}

// ---- loops ----

TEST_F(TweenTest, LoopsRepeatAndEndWhereTheirTypeSays) {
  struct Case {
    const char* name;
    int count;
    LoopType type;
    float midLastLoop;  // value a quarter into the last loop (linear, 0 -> 1)
    float final;
  };
  // A yoyo runs every second loop backwards, so with two loops the last one goes from 1 to 0 and
  // stands at 0.75 after a quarter; with three it runs forwards again. Incremental loops start
  // where the previous one ended, so the third goes from 2 to 3 and passes 2.25.
  const Case cases[] = {
      {"restart x3", 3, LoopType::Restart, 0.25f, 1.0f},
      {"yoyo x2 ends at start", 2, LoopType::Yoyo, 0.75f, 0.0f},
      {"yoyo x3 ends at end", 3, LoopType::Yoyo, 0.25f, 1.0f},
      {"incremental x3", 3, LoopType::Incremental, 2.25f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float v = -1;
    int completions = 0;
    Tween tw =
        tw::To(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] {
          ++completions;
        });
    EXPECT_FLOAT_EQ(tw.Duration(), 0.5f * static_cast<float>(c.count));
    // Stops 0.125 seconds, a quarter of a loop, into the last loop; for three loops that is 1.125
    // seconds or 72 frames. A step of 1/64 is exact in binary, so the summed frame times meet the
    // loop boundaries without drift.
    Run(0.5 * (c.count - 1) + 0.125, 1.0 / 64.0);
    EXPECT_EQ(tw.CompletedLoops(), c.count - 1);
    EXPECT_NEAR(v, c.midLastLoop, 1e-3);
    EXPECT_EQ(completions, 0);
    // Only 0.375 seconds are left, and frames of 0.1 do not hit that evenly: the final value has
    // to be exact although the last frame overshoots.
    Run(0.5, 0.1);
    EXPECT_EQ(v, c.final);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenTest, YoyoRotationReturnsToItsStartExactly) {
  t->SetLocalEulerAngles(Vector3(0, 0, 0));
  const Quaternion start = t->localRotation();
  tw::RotateLocal(t, Vector3(0, 0, 30), 0.2f).SetLoops(4, LoopType::Yoyo);
  // Half-way through the third loop, which runs forwards, so the object is clearly turned. This
  // rules out a pass by a tween that never moved anything.
  Run(0.5);
  EXPECT_GT(std::abs(math::EulerAngles(t->localRotation()).z), 1.0f);
  // Five frames of 0.07 bring the total to 0.85, past the four loops of 0.2. An even count of yoyo
  // loops ends at the start, and all four quaternion components must match it.
  Run(0.3, 0.07);
  EXPECT_EQ(t->localRotation(), start);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteEndsTheCurrentLoop) {
  float v = 0;
  bool completed = false;
  Tween tw =
      tw::To(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
      });
  EXPECT_TRUE(std::isinf(tw.Duration()));
  // 10.25 / 0.5 is 20.5: twenty loops are done and the next is half-way. Twenty is even, so that
  // loop runs forwards, and Complete lands on 1 instead of 0.
  Run(10.25);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_EQ(tw.CompletedLoops(), 20);
  EXPECT_NEAR(v, 0.5f, 1e-3);
  tw.Complete();
  EXPECT_TRUE(completed);
  EXPECT_EQ(v, 1.0f) << "loop 21 runs forwards";
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, SpinBeyond360WithIncrementalLoops) {
  tw::RotateLocal(t, Vector3(0, 180, 0), 0.5f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Run(1.25);  // two and a half half-turns: 450 degrees
  // A quaternion and its negation are the same rotation, so the absolute dot product is compared
  // with 1. Comparing components could fail for a correct result.
  EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), math::Euler(Vector3(0, 90, 0)))), 1.0f, 1e-3);
}

// ---- sequences ----

TEST_F(TweenTest, SequenceRunsAppendedEntriesInOrderEachFromWhereThePreviousEnded) {
  std::vector<std::string> log;
  t->SetLocalPosition(Vector3(0.0f));
  auto seq = tw::Sequence();
  // Both moves are built while x is 0, but the second reads its start only when its turn comes. At
  // 0.75 seconds it is half-way from 1 to 3, which is 2; a start read when it was built would give
  // 1.5.
  seq.Append(tw::MoveLocalX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
      .AppendCallback([&] { log.push_back("call"); })
      .Append(tw::MoveLocalX(t, 3.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }));
  seq.OnComplete([&] { log.push_back("seq"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Run(0.25);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-3);
  Run(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "call"}));
  EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-3) << "the second move started from 1";
  Run(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "call", "b", "seq"}));
  EXPECT_EQ(t->localPosition().x, 3.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceJoinIntervalAndInsertPlaceEntriesInTime) {
  std::vector<std::pair<std::string, int>> log;  // what, frame
  // Records the frame number along with the name, so the test can check when an entry fired and
  // not just in which order.
  auto mark = [&](std::string what) { log.emplace_back(std::move(what), static_cast<int>(Time::frameCount())); };
  auto seq = tw::Sequence();
  // The first delay fills 0 to 0.5. Join starts together with it and fires at 0.25, the interval
  // moves the end to 1.0, where the callback sits, and Insert places its delay at 0.1, firing at
  // 0.2 without making the sequence longer. In frames of 0.05 these are frames 4, 5, 10 and 20.
  seq.Append(tw::Delay(0.5f, [&] { mark("a"); }))
      .Join(tw::Delay(0.25f, [&] { mark("joined"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { mark("after-interval"); })
      .Insert(0.1f, tw::Delay(0.1f, [&] { mark("inserted"); }));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Run(1.0, 0.05);
  const std::vector<std::pair<std::string, int>> expected = {
      {"inserted", 4}, {"joined", 5}, {"a", 10}, {"after-interval", 20}};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, OneLongFrameRunsTheWholeSequenceInOrder) {
  std::vector<int> log;
  auto seq = tw::Sequence();
  // The sequence lasts 0.8 seconds in all and is passed by one frame of 5. Each lambda copies i,
  // as it runs long after the loop has moved on.
  for (int i = 0; i < 4; ++i)
    seq.Append(tw::Delay(0.2f, [&log, i] { log.push_back(i); })).AppendCallback([&log, i] { log.push_back(10 + i); });
  e.Frame(5.0);
  EXPECT_EQ(log, (std::vector<int>{0, 10, 1, 11, 2, 12, 3, 13}));
}

TEST_F(TweenTest, KillingASequenceKillsWhatItHolds) {
  bool childCompleted = false, seqCompleted = false;
  int kills = 0;
  Tween child = tw::MoveLocalX(t, 5.0f, 1.0f).OnComplete([&] { childCompleted = true; }).OnKill([&] { ++kills; });
  auto seq = tw::Sequence();
  seq.Append(child).OnComplete([&] { seqCompleted = true; }).OnKill([&] { ++kills; });
  Run(0.5);
  // The position at the moment of the kill. A second later it must be unchanged, which shows that
  // the child neither went on alone nor jumped to its end.
  const float x = t->localPosition().x;
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  // One for the child and one for the sequence: each OnKill runs once.
  EXPECT_EQ(kills, 2);
  Run(1.0);
  EXPECT_EQ(t->localPosition().x, x);
  EXPECT_FALSE(childCompleted);
  EXPECT_FALSE(seqCompleted);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceLoopsReplayTheirEntries) {
  int calls = 0;
  float v = -1;
  auto seq = tw::Sequence();
  seq.Append(tw::To(0, 1, 0.25f, [&](float x) { v = x; }).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
  seq.SetLoops(3);
  // One round lasts 0.25 seconds, so this is half-way through the second. The value must be 0.5
  // again, not still resting on the 1 that the first round ended with.
  Run(0.25 + 0.125, 1.0 / 64.0);
  EXPECT_NEAR(v, 0.5f, 1e-3) << "second round started again from 0";
  Run(0.5);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequencesNest) {
  std::vector<std::string> log;
  auto inner = tw::Sequence();
  inner.Append(tw::Delay(0.2f, [&] { log.push_back("inner-a"); })).AppendCallback([&] { log.push_back("inner-b"); });
  auto outer = tw::Sequence();
  // Once appended, the inner sequence plays on the outer one's time. If it also ran by itself, its
  // entries would be logged twice or ahead of their turn.
  outer.AppendCallback([&] { log.push_back("outer-first"); }).Append(inner).AppendCallback([&] {
    log.push_back("outer-last");
  });
  Run(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-first", "inner-a", "inner-b", "outer-last"}));
}

TEST_F(TweenTest, RunningTweensCannotJoinASequence) {
  Tween running = tw::MoveLocalX(t, 5.0f, 1.0f);
  // One frame sets the tween going. From then on a sequence refuses it: Append leaves the duration
  // at 0 and the tween untouched.
  e.Frame();
  auto seq = tw::Sequence();
  seq.Append(running);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  Run(1.0);
  EXPECT_EQ(t->localPosition().x, 5.0f) << "it keeps running on its own";
}

// ---- kills and targets ----

TEST_F(TweenTest, KillByTargetRunsNoCompletionAndSparesOthers) {
  GameObject* other = GameObject::Create("other");
  int completions = 0, kills = 0;
  tw::Move(t, Vector3(1, 0, 0), 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  tw::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  tw::Delay(1.0f, [&] { ++completions; }).SetTarget(obj);
  Tween spared = tw::Move(other->transform(), Vector3(1, 0, 0), 1.0f);
  Run(0.5);
  EXPECT_EQ(tweens->CountTweensOf(obj), 3);
  // Asked through the transform, yet it also kills the delay whose target is the game object: the
  // two count as one target. Only one of the three has an OnKill, so kills ends at 1.
  EXPECT_EQ(tw::KillTweensOf(t), 3);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(tweens->CountTweensOf(obj), 0);
  Run(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other->transform()->position(), Vector3(1, 0, 0));
  EXPECT_FALSE(spared.IsActive());
}

// A sequence's entries belong to the sequence's owner, whatever their own targets: a census that
// files tweens by owner must not leave them ownerless.
TEST_F(TweenTest, EntriesOfASequenceCountUnderItsOwner) {
  GameObject* owner = GameObject::Create("owner");
  GameObject* moved = GameObject::Create("moved");
  TweenSequence seq = tw::Sequence();
  seq.Append(tw::Move(moved->transform(), Vector3(1, 0, 0), 0.5f));
  // This entry has no target of its own, so it can be found under the owner only by way of the
  // sequence that holds it.
  seq.Append(tw::To(0.0f, 1.0f, 0.5f, [](float) {}));
  seq.SetTarget(owner);
  tw::Delay(1.0f, [] {}).SetTarget(owner);
  Run(0.1);
  EXPECT_EQ(tweens->CountTweensOf(owner), 2) << "its own tweens only: the sequence and the delay";
  EXPECT_EQ(tweens->CountTweensUnder(owner), 4) << "the sequence, its two entries and the delay";
  EXPECT_EQ(tweens->CountTweensUnder(moved), 0);
  Run(2.0);
  EXPECT_EQ(tweens->CountTweensUnder(owner), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  bool completed = false;
  tw::MoveLocal(t, Vector3(2, 3, 4), 1.0f).OnComplete([&] { completed = true; });
  Run(0.1);
  // With true as second argument the kill first brings the tween to its end value and runs its
  // completion, though only 0.1 of its 1 second has passed.
  EXPECT_EQ(tweens->KillTweensOf(obj, true), 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(t->localPosition(), Vector3(2, 3, 4));
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompletion) {
  GameObject* doomed = GameObject::Create("doomed");
  int completions = 0, kills = 0;
  Tween a = tw::Path(doomed->transform(), {Vector3(1, 0, 0), Vector3(2, 1, 0)}, 1.0f)
                .OnComplete([&] { ++completions; })
                .OnKill([&] { ++kills; });
  Tween timer = tw::Delay(0.5f, [&] { ++completions; }).SetTarget(doomed);
  // Inside a sequence the entry goes, the rest of the sequence plays on.
  bool after = false;
  auto seq = tw::Sequence();
  seq.Append(tw::Scale(doomed->transform(), 3.0f, 0.2f).OnComplete([&] { ++completions; })).AppendCallback([&] {
    after = true;
  });
  // Stops short of the scale's 0.2 seconds, the shortest of the three, so none has completed when
  // its target goes.
  Run(0.1);
  Destroy(doomed);
  e.Frame();  // destroyed at the end of this frame
  Run(1.0);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(timer.IsActive());
  EXPECT_EQ(completions, 0);
  // Only the path has an OnKill. It must hear of its end even though the target's death caused it,
  // not a call to Kill.
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(after);
}

TEST_F(TweenTest, TransformTweenRetargetedElsewhereStillDiesWithItsTransform) {
  GameObject* moved = GameObject::Create("moved");
  GameObject* owner = GameObject::Create("owner");
  bool completed = false;
  // SetTarget changes only whom the tween is counted under. It still writes to the transform of
  // moved, so it must end with that object although its owner lives on.
  Tween tw = tw::MoveLocal(moved->transform(), Vector3(5), 1.0f).SetTarget(owner).OnComplete([&] { completed = true; });
  EXPECT_EQ(tweens->CountTweensOf(owner), 1);
  EXPECT_EQ(tweens->CountTweensOf(moved), 0);
  Run(0.2);
  Destroy(moved);
  Run(1.0);  // would write through a dead transform
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, HandleOfAKilledTweenDoesNotReachTheTweenReusingItsRecord) {
  Tween old = tw::MoveLocalX(t, 1.0f, 1.0f);
  old.Kill();
  e.Frame();
  bool completed = false;
  Tween fresh = tw::MoveLocalY(t, 1.0f, 0.5f).OnComplete([&] { completed = true; });
  // These calls go through the stale handle and must all be ignored. A Kill or Complete that got
  // through would end fresh at once, SetLoops(-1) would keep it from ending at all, and the
  // callback would replace or join its own.
  old.Kill();
  old.Complete();
  old.SetLoops(-1).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Run(0.5);
  EXPECT_TRUE(completed);
  EXPECT_EQ(tweens->PoolSize(), 1u) << "the record was reused";
}

// A crowd's worth of tweens at once: by default a kind keeps 256 drivers for reuse and drops the
// rest; reserved room keeps them all, so the next as many tweens take parked drivers only.
TEST_F(TweenTest, ReservedRoomKeepsEveryDriverOfACrowdForReuse) {
  std::vector<Transform*> crowd;
  for (int i = 0; i < 300; ++i) crowd.push_back(GameObject::Create("n")->transform());
  auto flyAll = [&] {
    for (Transform* n : crowd) tw::Scale(n, 2.0f, 0.1f);
    Run(0.2);
  };
  // All 300 scales run at once and then end: 256 drivers are parked and 44 dropped. After
  // Reserve(400) the next round parks all 300, and the round after that needs no new record.
  flyAll();
  EXPECT_EQ(tweens->ParkedCount(), 256u);
  tweens->Reserve(400);
  tweens->Reserve(100);  // never shrinks
  EXPECT_EQ(tweens->ParkedPerKind(), 400u);
  flyAll();
  EXPECT_EQ(tweens->ParkedCount(), 300u);
  const size_t records = tweens->PoolSize();
  flyAll();
  EXPECT_EQ(tweens->ParkedCount(), 300u);
  EXPECT_EQ(tweens->PoolSize(), records) << "the records were reused";
  for (Transform* n : crowd) EXPECT_EQ(n->localScale(), Vector3(2.0f));
}

TEST_F(TweenTest, HandleOutlivingItsEngineIsInert) {
  // Declared outside the inner block so that it survives the engine its tween belongs to. After
  // that it reports itself inactive, ignores Kill and SetEase, and gives 0 for Elapsed.
  Tween kept;
  {
    Engine other;
    kept = tw::Delay(1.0f, [] {});
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill();
  kept.SetEase(Ease::Linear);
  EXPECT_EQ(kept.Elapsed(), 0.0f);
}

TEST_F(TweenTest, KillAllStopsEverything) {
  int completions = 0;
  for (int i = 0; i < 5; ++i) tw::Delay(0.5f, [&] { ++completions; });
  auto seq = tw::Sequence();
  seq.Append(tw::Delay(0.2f, [&] { ++completions; }));
  // Five delays and the sequence make six; the entry inside the sequence is killed with it but not
  // counted.
  EXPECT_EQ(tw::KillAll(), 6);
  Run(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

// ---- time ----

TEST_F(TweenTest, RealtimeTweenRunsAtTimeScaleZeroWhileAScaledOneStops) {
  float scaled = 0, real = 0;
  tw::To(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  tw::To(0, 1, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealtime();
  Run(0.25);
  Time::SetTimeScale(0.0f);
  // Run counts unscaled frame time, so the real-time tween gets its full second here while the
  // scaled one stays at 0.25.
  Run(1.0);
  EXPECT_NEAR(scaled, 0.25f, 1e-3);
  EXPECT_EQ(real, 1.0f);
  Time::SetTimeScale(2.0f);
  // At scale 2 these 0.375 seconds count as 0.75, just what the scaled tween still lacks.
  Run(0.375);
  EXPECT_EQ(scaled, 1.0f);
}

// ---- callbacks that start and kill tweens ----

TEST_F(TweenTest, CompletionCallbacksCanStartNewTweensAndKillOthers) {
  std::vector<std::string> log;
  // Declared ahead of the callback, which captures both handles by reference. victim is assigned
  // before the first frame runs, so the callback finds the real tween in it.
  Tween victim;
  Tween chained;
  tw::Delay(0.5f, [&] {
    log.push_back("first");
    victim.Kill();
    chained = tw::MoveLocalX(t, 2.0f, 0.25f).OnComplete([&] { log.push_back("chained"); });
    // A manager that kept a reference to a record across the callback could be left with a
    // dangling one once the pool has grown.
    for (int i = 0; i < 50; ++i) tw::Delay(0.1f, [] {});  // grows the pool inside the callback
  });
  victim = tw::Delay(0.5f, [&] { log.push_back("victim"); });  // due in the same frame, after the first
  Run(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(chained.IsActive());
  Run(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "chained"}));
  EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrEverything) {
  int updates = 0;
  Tween self;
  self = tw::To(0, 1, 1.0f, [](float) {}).OnUpdate([&] {
    // The tween is killed from inside its own update, so the manager must notice this when the
    // callback returns; the count stays at 3 for the rest of the run.
    if (++updates == 3) self.Kill();
  });
  bool restarted = false;
  tw::Delay(0.2f, [&] {
    // Kills the tween this callback belongs to as well as the delay due later in the same frame.
    // The delay made on the next line comes after the kill and must survive it.
    tw::KillAll();
    tw::Delay(0.1f, [&] { restarted = true; });
  });
  tw::Delay(0.2f, [] { FAIL() << "killed by KillAll in a callback of the same frame"; });
  Run(0.5);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(restarted);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenStillEnds) {
  bool killed = false;
  // The exception must not leave the frame, and the steps after the completion callback still have
  // to run, OnKill among them. This also shows that OnKill runs at a natural end.
  Tween tw = tw::Delay(0.1f, [] { throw std::runtime_error("boom"); }).OnKill([&] { killed = true; });
  Run(0.2);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_TRUE(killed);
}

// ---- paths, jumps, shakes, typing ----

TEST_F(TweenTest, LinearPathMovesAtConstantSpeedFromTheCurrentPosition) {
  t->SetPosition(Vector3(0, 0, 0));
  tw::Path(t, {Vector3(1, 0, 0), Vector3(1, 3, 0)}, 1.0f, PathType::Linear).SetEase(Ease::Linear);
  Run(0.25);  // a quarter of 4 units: on the first leg at x = 1
  EXPECT_NEAR(t->position().x, 1.0f, 1e-3);
  EXPECT_NEAR(t->position().y, 0.0f, 1e-3);
  // Half of the 4 units is 2: the first leg takes 1 and the second gives 1 more, so y is 1. If
  // each leg took the same time, the tween would just be reaching the corner.
  Run(0.25);
  EXPECT_NEAR(t->position().y, 1.0f, 1e-3);
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsWaypoints) {
  t->SetLocalPosition(Vector3(0, 0, 0));
  const std::vector<Vector3> points = {Vector3(2, 1, 0), Vector3(4, 0, 1), Vector3(6, 2, 2)};
  tw::Path(t, points, 1.0f, PathType::CatmullRom, 10, true).SetEase(Ease::Linear);
  // The smallest distance seen to each waypoint. Frames rarely fall right on one: the straight
  // legs add up to about 7.7 units over 120 frames, some 0.06 a frame, so the nearest sample can
  // be about 0.03 off, and 0.05 leaves room for that.
  float best[3] = {1e9f, 1e9f, 1e9f};
  for (int i = 0; i < 120; ++i) {
    e.Frame(1.0 / 120.0);
    for (int k = 0; k < 3; ++k) best[k] = std::min(best[k], glm::length(t->localPosition() - points[k]));
  }
  for (int k = 0; k < 3; ++k) EXPECT_LT(best[k], 0.05f) << "waypoint " << k;
  EXPECT_EQ(t->localPosition(), points.back());
}

TEST_F(TweenTest, JumpHopsAboveTheStraightLine) {
  t->SetPosition(Vector3(0, 0, 0));
  tw::Jump(t, Vector3(4, 0, 0), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  // Two hops in one second take half a second each. At 0.25 the first is at its full height of 2,
  // while x has covered a quarter of 4.
  Run(0.25);  // top of the first hop
  EXPECT_NEAR(t->position().x, 1.0f, 1e-3);
  EXPECT_NEAR(t->position().y, 2.0f, 1e-3);
  Run(0.25);  // landing between the hops
  EXPECT_NEAR(t->position().y, 0.0f, 1e-3);
  Run(0.5);
  EXPECT_EQ(t->position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, ShakeScaleShakesThenRestsOnTheStartScale) {
  t->SetLocalScale(Vector3(1.5f));
  tw::ShakeScale(t, 0.5f, 0.3f, 10);
  float maxOff = 0;
  for (int i = 0; i < 29; ++i) {
    e.Frame();
    // Keeps the largest distance over many frames, as a shaking value can pass close to its start
    // in any single one.
    maxOff = std::max(maxOff, glm::length(t->localScale() - Vector3(1.5f)));
  }
  EXPECT_GT(maxOff, 0.02f);
  Run(0.1);
  EXPECT_EQ(t->localScale(), Vector3(1.5f));
}

TEST_F(TweenTest, TextTypesCodePointsAndKeepsRichTextValid) {
  std::vector<std::string> seen;
  tw::Text(
      [&](const std::string& s) {
        // Stores a text only when it differs from the last, so frames that reveal nothing new do
        // not appear and the list holds just the stages.
        if (seen.empty() || seen.back() != s) seen.push_back(s);
      },
      "你<color=#ff0000>好a</color>b", 1.0f)
      .SetEase(Ease::Linear);
  Run(1.0, 0.05);
  // There are four visible characters, counted as code points and without the tags. While the
  // typing is inside the colour tag, the closing tag is added to the partial text, so no stage
  // shows an open tag.
  const std::vector<std::string> expected = {"", "你", "你<color=#ff0000>好</color>", "你<color=#ff0000>好a</color>",
                                             "你<color=#ff0000>好a</color>b"};
  EXPECT_EQ(seen, expected);
}

TEST_F(TweenTest, NullTargetsGiveInertHandles) {
  Tween a = tw::Move(nullptr, Vector3(1), 1.0f);
  // Here it is the setter that is missing. Both handles are inactive from the start, and chaining
  // on one and running a frame must do no harm.
  Tween b = tw::To(0, 1, 1.0f, nullptr);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  a.SetEase(Ease::Linear).OnComplete([] {});
  e.Frame();
}

// ---- drivers reused from tweens that have gone ----

TEST_F(TweenTest, ReusedDriversStartAfreshAndLetGoOfWhatTheyHeld) {
  // A relative move with a getter, then an absolute move that takes its driver up again.
  t->SetPosition(Vector3(1, 0, 0));
  tw::Move(t, Vector3(2, 0, 0), 0.1f).SetRelative();
  Run(0.2);
  EXPECT_EQ(t->position(), Vector3(3, 0, 0));
  // This one is absolute. Had the reused driver kept the relative setting, it would end at 3 + 5 =
  // 8.
  tw::Move(t, Vector3(5, 0, 0), 0.1f);
  Run(0.2);
  EXPECT_EQ(t->position(), Vector3(5, 0, 0));

  // A fade with a getter, then a plain value from `from`: the old getter is never asked.
  auto held = std::make_shared<int>(0);
  float alpha = 1.0f;
  int gets = 0;
  // The getter keeps a copy of held, so the use count tells whether the finished tween has let go
  // of its callables: back at 1, only the local is left.
  tw::FadeTo([held, &alpha, &gets] { ++gets; return alpha; }, [&alpha](float v) { alpha = v; }, 0.0f, 0.1f);
  Run(0.2);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(held.use_count(), 1) << "a parked driver still holds its tween's callables";
  const int getsBefore = gets;
  std::vector<float> seen;
  tw::To(10.0f, 20.0f, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Run(0.2);
  EXPECT_EQ(gets, getsBefore);
  ASSERT_FALSE(seen.empty());
  // A start left over from the fade, whose alpha lies between 0 and 1, would show here as a first
  // value below 10.
  EXPECT_GE(seen.front(), 10.0f);
  EXPECT_EQ(seen.back(), 20.0f);
}

TEST_F(TweenTest, PathThroughACopiedListFollowsTheSamePathAsAnOwnedOne) {
  const std::vector<Vector3> points = {Vector3(1, 2, 0), Vector3(-3, 1, 2), Vector3(4, 0, 1)};
  GameObject* other = GameObject::Create("other");
  std::vector<Vector3> a, b;
  for (int round = 0; round < 2; ++round) {  // the second round runs on parked drivers
    t->SetPosition(Vector3(0));
    other->transform()->SetPosition(Vector3(0));
    tw::Path(t, points, 0.5f).SetEase(Ease::Linear);
    tw::PathThrough(other->transform(), points, 0.5f).SetEase(Ease::Linear);
    a.clear();
    b.clear();
    for (int i = 0; i < 40; ++i) {
      // The path takes 30 of these 40 frames, so the comparison also covers the rest at the end
      // point. Positions are compared exactly, frame by frame, so both calls must compute the path
      // in the same way.
      e.Frame(1.0 / 60.0);
      a.push_back(t->position());
      b.push_back(other->transform()->position());
    }
    EXPECT_EQ(a, b) << "round " << round;
    EXPECT_EQ(b.back(), points.back());
  }
}

}  // namespace
