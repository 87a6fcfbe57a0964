// The map's floating joystick and the effect preview: angles and truncations (shared with the
// battle's joystick), the release rule at 300 pixels, the knob's travel, the one announcement, and
// the effect lengths and endings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Views/GameJoystickView.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/ParticleSystem.h"
#include "prototype/Joy/GameJoystickMap.h"
#include "prototype/Tags/VFXShow.h"
#include "tests/prototype/PrototypeWorld.h"

namespace {

using GameApp::Joy::GameJoystickMap;
using GameApp::Tags::VFXShow;
using BattleJoystick = Game::Scripts::Game::UIViews::Joystick::GameJoystickView;

// Tests the joystick's arithmetic, then a whole joystick driven by hand-made pointer events, then
// the effect preview over simulated time. The arithmetic runs without a world and is compared with
// the battle's joystick, so that both keep giving the same angles. Pointer tests follow the order
// press, drag, release, because distances and directions count from the press. Effect tests write
// a prefab, attach a show to a body, call btnPlay and let frames run to see the effect's length,
// its end and what remains under the body.
TEST(JoystickMapMath, AnglesCountClockwiseFromUpTruncatedToTwoDecimalsInBothJoysticks) {
  struct Case {
    float x, y, degrees;
  };
  // The last case tells cutting from rounding: the direction (0.6, 0.8) lies 36.8699 degrees from
  // up, which is cut to 36.86 where rounding would give 36.87.
  const Case cases[] = {{0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {0.6f, 0.8f, 36.86f}};
  BattleJoystick battle;
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GameJoystickMap::getAngle(c.x, c.y), c.degrees) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(battle.getAngle(c.x, c.y), c.degrees) << c.x << "," << c.y;
    // A ground direction reads its x and z.
    EXPECT_FLOAT_EQ(GameJoystickMap::getAngle(engine::Vector3(c.x, 5.0f, c.y)), c.degrees);
  }
}

TEST(JoystickMapMath, TruncationsCutTowardZero) {
  struct Case {
    float (*fn)(float);
    float in, out;
  };
  // The negative inputs tell cutting from rounding down: -1.29 at one decimal is -12.9 tenths, cut
  // to -12 and so -1.2, where a floor would give -1.3.
  const Case cases[] = {{&GameJoystickMap::GetFloat1, 1.29f, 1.2f},  {&GameJoystickMap::GetFloat1, -1.29f, -1.2f},
                        {&GameJoystickMap::GetFloat2, 1.239f, 1.23f}, {&GameJoystickMap::GetFloat2, -1.239f, -1.23f},
                        {&GameJoystickMap::GetFloat3, 2.0009f, 2.0f}, {&GameJoystickMap::GetFloat3, -0.1239f, -0.123f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.fn(c.in), c.out) << c.in;
  EXPECT_FLOAT_EQ(BattleJoystick::GetFloat2(-1.239f), -1.23f);
}

class JoystickMapWorld : public prototest::PrototypeWorld {
 protected:
  // A base 200 wide with a knob 80 wide on a screen canvas.
  GameJoystickMap* MakeJoystick() {
    auto* canvas = Canvas();
    // The root stretches over the canvas with a fully transparent image, and the component's
    // fields are child paths from that root. The sizes of mBg and mTouch, 200 and 80, are what the
    // expected radius is worked out from.
    auto* go = Instantiate("assets/prototype/ui/TestJoy", R"({"name": "Joy", "layer": "UI",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [0, 0]},
      "components": [{"type": "Image", "color": "#00000000"},
                     {"type": "GameJoystickMap", "mBg": "mBg", "mTouch": "mBg/mTouch", "mDirection": "mBg/mDirection"}],
      "children": [{"name": "mBg", "layer": "UI",
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [200, 200]},
        "children": [
          {"name": "mDirection", "layer": "UI", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [200, 200]}},
          {"name": "mTouch", "layer": "UI", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [80, 80]}}]}]})",
                           canvas);
    return go ? go->GetComponent<GameJoystickMap>() : nullptr;
  }
  static engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.position = {x, y};
    return e;
  }
};

TEST_F(JoystickMapWorld, RadiusIsHalfTheRimAndScalesWithTheJoystick) {
  GameJoystickMap* joy = MakeJoystick();
  ASSERT_NE(joy, nullptr);
  // Half the base less half the knob: 100 - 40 = 60. At scale 2 the same rule gives 120.
  EXPECT_FLOAT_EQ(joy->mRadius, 60.0f);
  joy->SetScale(2.0f);
  EXPECT_FLOAT_EQ(joy->mRadius, 120.0f);
  EXPECT_FLOAT_EQ(joy->transform()->localScale().x, 2.0f);
}

TEST_F(JoystickMapWorld, AReleaseBeyond300PixelsRushesWithTheLastDragDirection) {
  struct Case {
    float releaseX;
    std::string expected;
  };
  // The press is at x 100, so a release at 400 is exactly 300 pixels away and still counts as a
  // plain release, while 401 is 301 away and rushes. The rush comes in place of "up", not in
  // addition to it.
  const Case cases[] = {{400.0f, "press drag up"}, {401.0f, "press drag rush(1,0)"}};
  GameJoystickMap* joy = MakeJoystick();
  ASSERT_NE(joy, nullptr);
  for (const Case& c : cases) {
    std::string calls;
    // The arguments are rush, press, release and drag, in that order. They are bound again on each
    // pass because the lambdas refer to that pass's own string, which is gone when the pass ends.
    joy->BindActions([&](engine::Vector2 d) { calls += " rush(" + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)) + ")"; },
                     [&] { calls += "press"; }, [&] { calls += " up"; }, [&](engine::Vector2) { calls += " drag"; });
    auto down = At(100, 300);
    joy->OnPointerDown(down);
    EXPECT_TRUE(joy->mBg->activeSelf()) << "the base shows while pressed";
    auto drag = At(c.releaseX, 300);
    joy->OnDrag(drag);
    auto up = At(c.releaseX, 300);
    joy->OnPointerUp(up);
    EXPECT_EQ(calls, c.expected) << c.releaseX;
    EXPECT_FALSE(joy->mBg->activeSelf());
    // The knob is back at the centre and the base hidden, so the next case can start from rest
    // with the same joystick.
    EXPECT_EQ(joy->mTouch->transform()->localPosition(), engine::Vector3(0.0f));
  }
}

TEST_F(JoystickMapWorld, TheKnobFollowsAtHalfTheDragUpToTheRadius) {
  GameJoystickMap* joy = MakeJoystick();
  ASSERT_NE(joy, nullptr);
  auto down = At(300, 300);
  joy->OnPointerDown(down);
  auto nearDrag = At(300, 340);  // 40 px up: the knob travels about 20 (plus the unit position vector)
  joy->OnDrag(nearDrag);
  EXPECT_NEAR(joy->mTouch->transform()->localPosition().y, 20.7f, 1.0f);
  EXPECT_FLOAT_EQ(joy->mDirection->transform()->localEulerAngles().z, 0.0f);
  auto farDrag = At(300, 600);
  joy->OnDrag(farDrag);
  // The drag is 300 pixels, half of which would be 150, well past the radius of 60. The tolerance
  // of 1 leaves room for the small extra offset noted above.
  EXPECT_NEAR(joy->mTouch->transform()->localPosition().y, 60.7f, 1.0f) << "held at the radius";
}

TEST_F(JoystickMapWorld, TheJoystickAnnouncesItselfOnceWhenFirstActive) {
  struct Heard : Framework::Common::ListenerOwner {
    std::vector<const engine::Component*> joysticks;
  } heard;
  // The listener is added before the joystick is made, since an announcement sent once would be
  // missed by one added later.
  Bus()->AddListener(Framework::Events::JoystickReady, &heard, "ready",
                     [&](const GameApp::Joy::JoystickReadyEventArgs& e) { heard.joysticks.push_back(e.Joystick.get()); });
  GameJoystickMap* joy = MakeJoystick();
  ASSERT_NE(joy, nullptr);
  engine->Step(3);
  joy->gameObject()->SetActive(false);
  joy->gameObject()->SetActive(true);
  engine->Step(3);
  // Comparing the whole list checks both that there was one announcement, despite the switch off
  // and on, and that it carried this joystick.
  EXPECT_EQ(heard.joysticks, (std::vector<const engine::Component*>{joy}));
  EXPECT_FALSE(joy->mBg->activeSelf()) << "hidden until pressed";
}

// ---- effect preview ----

class EffectPreview : public prototest::PrototypeWorld {
 protected:
  // The fields are raw JSON placed after a comma, so at least one must be given or the text will
  // not parse.
  static std::string System(const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", )" + fields + "}]}";
  }
  static std::string Effect(const std::vector<std::string>& systems) {
    std::string children;
    for (const auto& s : systems) children += (children.empty() ? "" : ",") + s;
    return R"({"name": "fx", "children": [)" + children + "]}";
  }
  // Every call writes to the same prefab path and leaves the new body in the member. "Path" is the
  // string handed to the end listeners, while "preVFX" names the prefab to load. bodyMain has to
  // be set before btnPlay, as the effect is placed under it.
  VFXShow* MakeShow(const std::string& effect, bool autoDestroy = true) {
    Write("assets/game/vfx/fx_preview.prefab", effect);
    body = engine::GameObject::Create("Body");
    // A place away from the origin, so that an effect left at zero would fail the position check.
    body->transform()->SetPosition({2, 0, 3});
    auto* go = Instantiate("assets/prototype/TestShow", std::string(R"({"name": "Show", "components": [
      {"type": "VFXShow", "preVFX": "assets/game/vfx/fx_preview", "Path": "fx_preview", "isAutoDestroy": )") +
                                                           (autoDestroy ? "true" : "false") + "}]}");
    auto* show = go ? go->GetComponent<VFXShow>() : nullptr;
    if (show) show->bodyMain = engine::Ref<engine::GameObject>(body);
    return show;
  }
  engine::GameObject* body = nullptr;
};

TEST_F(EffectPreview, TheLongestSystemGivesTheLengthAndAnyLoopingOneMakesItEndless) {
  const std::string delayed = System("a", R"("startDelay": 0.5, "startLifetime": 1, "emissionRate": 0)");
  const std::string emitting = System("b", R"("emissionRate": 10, "duration": 3, "startLifetime": 1)");
  const std::string looping = System("c", R"("loop": true, "duration": 1)");
  struct Case {
    std::vector<std::string> systems;
    float length;
  };
  // Without emission, delay and lifetime add up: 0.5 + 1 = 1.5. The emitting system counts its
  // duration of 3, without the lifetime on top, and wins as the longer one. One looping system
  // turns the result into -1, and no systems give 0.
  const Case cases[] = {{{delayed, emitting}, 3.0f}, {{delayed}, 1.5f}, {{delayed, emitting, looping}, -1.0f}, {{}, 0.0f}};
  for (const Case& c : cases) {
    VFXShow* show = MakeShow(Effect(c.systems));
    ASSERT_NE(show, nullptr);
    // Each pass writes a different effect to the same path, so the loaded copy is released before
    // playing. Otherwise the store could hand out the previous pass's effect.
    store->Release("assets/game/vfx/fx_preview");
    show->btnPlay();
    EXPECT_FLOAT_EQ(show->MaxTimeLength, c.length) << c.systems.size();
    ASSERT_NE(show->goVFX.get(), nullptr);
    EXPECT_EQ(show->goVFX->parent(), body);
    EXPECT_EQ(show->goVFX->transform()->position(), body->transform()->position());
  }
}

TEST_F(EffectPreview, AFiniteEffectReportsItsEndOnceAndGoesALoopingOneNever) {
  struct Case {
    std::string effect;
    int ends;
  };
  const Case cases[] = {
      {Effect({System("b", R"("emissionRate": 10, "duration": 3, "startLifetime": 1)")}), 1},
      {Effect({System("c", R"("loop": true, "duration": 1)")}), 0}};
  for (const Case& c : cases) {
    VFXShow* show = MakeShow(c.effect);
    ASSERT_NE(show, nullptr);
    store->Release("assets/game/vfx/fx_preview");
    std::vector<std::string> ends;
    show->AddOnPlayComplete([&](const std::string& path, VFXShow* s) {
      EXPECT_EQ(s, show);
      ends.push_back(path);
    });
    show->btnPlay();
    // Two seconds longer than the finite effect, so a second report would have time to arrive and
    // be counted.
    Run(5.0f);
    EXPECT_EQ(ends.size(), static_cast<size_t>(c.ends));
    if (c.ends) {
      EXPECT_EQ(ends.front(), "fx_preview");
      EXPECT_EQ(show->goVFX.get(), nullptr) << "destroyed at its end";
      EXPECT_EQ(body->childCount(), 0u);
    } else {
      EXPECT_NE(show->goVFX.get(), nullptr);
    }
  }
}

TEST_F(EffectPreview, PlayingAgainWhileAnEffectRunsReplacesItInsteadOfOrphaningIt) {
  VFXShow* show = MakeShow(Effect({System("b", R"("emissionRate": 10, "duration": 3, "startLifetime": 1)")}));
  ASSERT_NE(show, nullptr);
  show->btnPlay();
  Run(1.0f);
  show->btnPlay();
  // A few frames let the replaced effect's destruction take place before the children are counted.
  Run(0.1f);
  EXPECT_EQ(body->childCount(), 1u);
  // With the 0.1 s above this makes 3.6 s since the second start, past the effect's 3 s.
  Run(3.5f);
  EXPECT_EQ(body->childCount(), 0u) << "nothing is left behind once the second run ends";
}

TEST_F(EffectPreview, DisposeDropsTheListenersAndTheObject) {
  VFXShow* show = MakeShow(Effect({}));
  ASSERT_NE(show, nullptr);
  show->AddOnPlayComplete([](const std::string&, VFXShow*) {});
  const uint64_t id = show->AddOnPlayComplete([](const std::string&, VFXShow*) {});
  show->RemoveOnPlayComplete(id);
  EXPECT_EQ(show->OnPlayCompleteCount(), 1u);
  // The reference turns null when the object is destroyed, so it can be asked after the step. The
  // raw pointer to the show may be used only until then.
  engine::Ref<engine::GameObject> go(show->gameObject());
  show->Dispose();
  EXPECT_EQ(show->OnPlayCompleteCount(), 0u);
  engine->Step(1);
  EXPECT_EQ(go.get(), nullptr);
}

}  // namespace
