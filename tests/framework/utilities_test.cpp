// Text formatters, hit areas and the small scene helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/ClockTimer.h"
#include "framework/Utilities/StringExtension.h"
#include "framework/Utilities/TransformExtension.h"
#include "framework/Utilities/Utilities.h"
#include "framework/Utilities/Utility.h"
#include "tests/kit/World.h"

namespace {

using Framework::Utilities::StringExtension;
using Framework::Utilities::Utilities;
using Framework::Utilities::Utility;
using engine::Vector3;

struct MoneyCase {
  int64_t n;
  const char* text;
};

// Below 100000 the number is printed as it is. From there 万 is used with four significant digits,
// so 2345678 gives 234.6万, but from 10000000 up to 99999999 the fraction is cut, not rounded:
// 12345678 gives 1234万. From 100000000 on 亿 is used, again with four digits, and from 2100000000
// on the text is empty.
TEST(FormatMoneyCount, BandsAndTheirEdges) {
  const MoneyCase cases[] = {
      {-5, "-5"},
      {0, "0"},
      {99999, "99999"},
      {100000, "10万"},
      {123456, "12.35万"},
      {100150, "10.02万"},  // 10.015 is 10.0149994 in single precision: seven digits round it up
      {999999, "100万"},
      {1000000, "100万"},
      {2345678, "234.6万"},
      {9999999, "1000万"},
      {10000000, "1000万"},
      {12345678, "1234万"},
      {99999999, "9999万"},
      {100000000, "1亿"},
      {123456789, "1.235亿"},
      {999999999, "10亿"},
      {1000000000, "10亿"},
      {1234567890, "12.35亿"},
      {2099999999, "21亿"},
      {2100000000, ""},
      {5000000000LL, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utilities::FormatMoneyCount(c.n), c.text) << "n = " << c.n;
}

// One number of seconds and the text each of the three formatters must give for it.
struct TimeCase {
  int64_t sec;
  const char* clock;    // FormatSecondsToString
  const char* minute;   // FormatMinuteToString
  const char* spelled;  // FormatSecondsToHours
};

// The clock form pads to two digits but lets hours grow, so 360000 s is 100:00:00. The minute form
// changes at 3600 s to whole hours and drops the rest, so 3723 s is just 1小时. The spelled form
// leaves out hours when they are 0 but keeps 0分钟.
TEST(TimeFormats, PaddingAndUnits) {
  const TimeCase cases[] = {
      {0, "00:00:00", "00:00", "0分钟0秒"},
      {59, "00:00:59", "00:59", "0分钟59秒"},
      {61, "00:01:01", "01:01", "1分钟1秒"},
      {3599, "00:59:59", "59:59", "59分钟59秒"},
      {3600, "01:00:00", "1小时", "1小时0分钟0秒"},
      {3723, "01:02:03", "1小时", "1小时2分钟3秒"},
      {360000, "100:00:00", "100小时", "100小时0分钟0秒"},
      {-30, "00:00:00", "00:00", "0分钟0秒"},  // a clock set back never shows a negative time
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utilities::FormatSecondsToString(c.sec), c.clock) << c.sec;
    EXPECT_EQ(Utilities::FormatMinuteToString(c.sec), c.minute) << c.sec;
    EXPECT_EQ(Utilities::FormatSecondsToHours(c.sec), c.spelled) << c.sec;
  }
}

// The formatter is given no engine, yet it has to report the time set on the one created here,
// with a space where the input has a T.
TEST(TimeFormats, NowFollowsTheEngineClock) {
  engine::Engine eng;
  ASSERT_TRUE(eng.clock().SetSimulatedLocal("2024-01-31T08:05:09"));
  EXPECT_EQ(Utilities::getTimeNowInFormat(), "2024-01-31 08:05:09");
}

TEST(GenerateRandomCode, DrawsDigitsFromTheSeededSource) {
  std::vector<int> first, second;
  for (auto* out : {&first, &second}) {
    // Each round builds its own engine with the same seed, so both lists start from the same state
    // of the random source.
    engine::Engine eng(engine::EngineOptions{.seed = 42});
    for (int i = 0; i < 200; ++i) out->push_back(Utilities::GenerateRandomCode(6));
  }
  EXPECT_EQ(first, second);  // same seed, same ids
  // Six digits are drawn but returned as an int, so 0,1,2,3,4,5 would come back as 12345. Callers
  // cannot count on six characters when they print a code.
  bool shortCode = false;
  for (int code : first) {
    EXPECT_GE(code, 0);
    EXPECT_LE(code, 999999);
    shortCode = shortCode || code < 100000;  // a leading zero drops a digit
  }
  EXPECT_TRUE(shortCode);
  // Repeats are allowed, only not many: 200 draws out of a million values give about 0.02 equal
  // pairs on average.
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 190u);

  engine::Engine eng;
  // A request for 15 digits is held to nine, because 999999999 fits a 32-bit int while a ten-digit
  // number may not.
  EXPECT_LE(Utilities::GenerateRandomCode(15), 999999999);  // never overflows the id
  EXPECT_EQ(Utilities::GenerateRandomCode(0), 0);
}

TEST(StringExtension, BlankTexts) {
  // The full-width space takes three bytes in UTF-8 and none of them is an ASCII blank, so a test
  // byte by byte for ASCII blanks would miss it.
  const std::string blank = " \t\n", fullWidth = "\xE3\x80\x80 ", word = " 修仙 ";
  // The casts pick the overload; a bare nullptr would fit both pointer forms and not compile.
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(static_cast<const std::string*>(nullptr)));
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(""));
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(blank));
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(fullWidth));
  EXPECT_FALSE(StringExtension::IsNullOrWhiteSpace(word));
  EXPECT_TRUE(StringExtension::IsNotNullOrWhiteSpace(word));
  EXPECT_FALSE(StringExtension::IsNotNullOrWhiteSpace(blank));
}

// Hit areas: the attacker stands at the origin looking along +z (right is +x) unless turned.
class HitAreaTest : public fwtest::WorldTest {
 protected:
  engine::Transform* Attacker(float yaw = 0) {
    auto* go = engine::GameObject::Create("attacker");
    go->transform()->SetEulerAngles({0, yaw, 0});
    return go->transform();
  }
  engine::Transform* Target(Vector3 p) {
    auto* go = engine::GameObject::Create("target");
    go->transform()->SetPosition(p);
    return go->transform();
  }
};

// Selects which function the table test calls and how it reads a and b.
enum class Shape { Rect, Fan, Fan180, Circle };
struct HitCase {
  const char* what;
  Shape shape;
  float a, b;  // rect: width, height; fan: angle, distance; fan180 and circle: distance
  Vector3 target;
  bool inside;
};

// The shapes differ in which edges belong to them, so the rows sit on an edge or just past it.
// Changing a < to <= in one of the functions should turn a row here.
TEST_F(HitAreaTest, EdgesOfEveryShape) {
  const HitCase cases[] = {
      {"rect: on the attacker", Shape::Rect, 1, 2, {0, 0, 0}, false},
      {"rect: exactly height ahead", Shape::Rect, 1, 2, {0, 0, 2}, true},
      {"rect: past the far edge", Shape::Rect, 1, 2, {0, 0, 2.01f}, false},
      {"rect: on the side edge", Shape::Rect, 1, 2, {1, 0, 1}, true},
      {"rect: past the side edge", Shape::Rect, 1, 2, {-1.01f, 0, 1}, false},
      {"rect: behind", Shape::Rect, 1, 2, {0, 0, -1}, false},
      {"fan: on the radius", Shape::Fan, 90, 2, {0, 0, 2}, false},
      {"fan: just inside the radius", Shape::Fan, 90, 2, {0, 0, 1.99f}, true},
      {"fan: at the half angle", Shape::Fan, 90, 2, {1, 0, 1}, true},
      {"fan: past the half angle", Shape::Fan, 90, 2, {1, 0, 0.9f}, false},
      {"fan 180: sideways is the half angle", Shape::Fan, 180, 2, {1.5f, 0, 0}, true},
      {"fan 180: behind", Shape::Fan, 180, 2, {0, 0, -1}, false},
      {"fan 360: behind", Shape::Fan, 360, 2, {0, 0, -1}, true},
      {"fan: coincident lies at 90 degrees, outside a narrow fan", Shape::Fan, 30, 2, {0, 0, 0}, false},
      {"fan: coincident is on the edge of a 180-degree fan", Shape::Fan, 180, 2, {0, 0, 0}, true},
      {"fan180: on the radius ahead", Shape::Fan180, 2, 0, {0, 0, 2}, true},
      {"fan180: sideways", Shape::Fan180, 2, 0, {1, 0, 0}, false},
      {"fan180: inside the box, outside the disc", Shape::Fan180, 2, 0, {1.5f, 0, 1.5f}, false},
      {"fan180: coincident", Shape::Fan180, 2, 0, {0, 0, 0}, false},
      {"circle: on the radius", Shape::Circle, 2, 0, {2, 0, 0}, true},
      {"circle: past the radius", Shape::Circle, 2, 0, {0, 0, -2.01f}, false},
      {"circle: coincident", Shape::Circle, 2, 0, {0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    // Every row makes a new pair. The objects of earlier rows do not matter, as each function is
    // given just the two transforms it compares.
    engine::Transform* attacker = Attacker();
    engine::Transform* target = Target(c.target);
    bool got = false;
    switch (c.shape) {
      // The width reaches to each side: with 1, a target at x = 1 is inside, so the area is 2
      // across. The far edge belongs to it, the attacker's own position does not.
      case Shape::Rect: got = Utility::YesInRect(attacker, c.a, c.b, target); break;
      // The radius is outside and the half angle inside. With 90 degrees, {1, 0, 1} lies at
      // exactly 45 and hits, while {1, 0, 0.9} lies at about 48 and misses. A coincident target
      // counts as 90 degrees off, so it needs a fan of at least 180.
      case Shape::Fan: got = Utility::YesInFan(attacker, c.a, c.b, target); break;
      // Here the radius is inside but straight sideways is not, the reverse of a 180-degree
      // YesInFan. The target {1.5, 0, 1.5} is about 2.12 away and so beyond the radius of 2.
      case Shape::Fan180: got = Utility::YesInFan180(attacker, c.a, target); break;
      // Direction plays no part; the radius itself and a coincident target are both inside.
      case Shape::Circle: got = Utility::YesInCircle(attacker, c.a, target); break;
    }
    EXPECT_EQ(got, c.inside) << c.what;
  }
}

TEST_F(HitAreaTest, TurnedAttackerStraightAheadIsInsideANarrowFan) {
  // The dot product of two unit vectors can round past 1 here; the test must not turn into NaN.
  for (float yaw : {0.0f, 17.0f, 30.0f, 45.0f, 123.0f, 271.0f}) {
    engine::Transform* attacker = Attacker(yaw);
    engine::Transform* target = Target(attacker->forward() * 1.5f);
    // Half a degree leaves a quarter to each side, so nothing but a near-zero angle passes. A NaN
    // would fail the comparison and show up as a miss.
    EXPECT_TRUE(Utility::YesInFan(attacker, 0.5f, 2, target)) << yaw;
    EXPECT_TRUE(Utility::YesInRect(attacker, 0.1f, 2, target)) << yaw;
  }
}

// A missing transform gives false and not a crash. The fan is tried with either one missing, the
// other shapes with one of the two.
TEST_F(HitAreaTest, MissingObjectsNeverHit) {
  engine::Transform* t = Target({0, 0, 1});
  EXPECT_FALSE(Utility::YesInRect(nullptr, 1, 2, t));
  EXPECT_FALSE(Utility::YesInFan(nullptr, 90, 2, t));
  EXPECT_FALSE(Utility::YesInFan(t, 90, 2, nullptr));
  EXPECT_FALSE(Utility::YesInFan180(t, 2, nullptr));
  EXPECT_FALSE(Utility::YesInCircle(nullptr, 2, t));
}

TEST_F(HitAreaTest, SectorOutlineStartsAtMinusHalfAndStopsOneStepShort) {
  engine::Transform* source = Attacker();
  source->SetPosition({1, 0, 1});
  // Three points over 90 degrees make steps of 30: -45, -15 and 15. The closing edge at 45 is not
  // among them, so a caller that needs it must add it. The null second argument is accepted.
  auto points = Utility::ToDrawSectorSolid(source, nullptr, 90, 3, 2);
  ASSERT_EQ(points.size(), 3u);
  const float expected[] = {-45, -15, 15};
  for (size_t i = 0; i < 3; ++i) {
    const float r = expected[i] * engine::kDeg2Rad;
    // The angle is measured from +z, which is why x takes the sine and z the cosine. Both are
    // shifted by the source's position of 1.
    EXPECT_NEAR(points[i].x, 1 + 2 * std::sin(r), 1e-4f) << i;
    EXPECT_NEAR(points[i].z, 1 + 2 * std::cos(r), 1e-4f) << i;
    EXPECT_NEAR(points[i].y, 0, 1e-5f);
  }
}

// A quadratic curve: at 0.5 the weights are 0.25, 0.5 and 0.25, so x is 0.5 * 2 + 0.25 * 4 = 2 and
// y is 0.5 * 4 = 2. The curve is drawn towards the middle point but does not reach it.
TEST(Bezier, EndsAndMiddle) {
  const Vector3 s{0, 0, 0}, c{2, 4, 0}, e{4, 0, 0};
  EXPECT_EQ(Utility::GetBezierPoint(0, s, c, e), s);
  EXPECT_EQ(Utility::GetBezierPoint(1, s, c, e), e);
  const Vector3 mid = Utility::GetBezierPoint(0.5f, s, c, e);
  EXPECT_FLOAT_EQ(mid.x, 2);
  EXPECT_FLOAT_EQ(mid.y, 2);
}

// The first divides by 1000 and the second by 100, and both keep the fraction.
TEST(Conversions, MillisecondsAndHundredths) {
  EXPECT_FLOAT_EQ(Utility::NormalizeNumber(1500), 1.5f);
  EXPECT_FLOAT_EQ(Utility::NormalizeDistance(250), 2.5f);
}

class SceneSearchTest : public fwtest::WorldTest {};

TEST_F(SceneSearchTest, ChildByNameIsDepthFirstAndSkipsTheNode) {
  auto* root = engine::GameObject::Create("Hit");
  auto* first = engine::GameObject::Create("A", root);
  auto* grandchild = engine::GameObject::Create("Hit", first);
  auto* second = engine::GameObject::Create("Hit", root);
  using Framework::Utilities::SceneObjectExtension;
  // The deeper node wins over root's direct child, because A's whole branch is searched before the
  // next child. Root bears the name too but is not a candidate.
  EXPECT_EQ(SceneObjectExtension::GetChildByName(root, "Hit"), grandchild);
  EXPECT_EQ(SceneObjectExtension::GetChildByName(first, "Hit"), grandchild);
  EXPECT_EQ(SceneObjectExtension::GetChildByName(grandchild, "Hit"), nullptr);
  EXPECT_EQ(SceneObjectExtension::GetChildByName(nullptr, "Hit"), nullptr);

  // The list form follows the same order and also leaves out the starting node.
  auto list = Framework::Utilities::TransformExtension::GetChildListByName(root->transform(), "Hit");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], grandchild->transform());
  EXPECT_EQ(list[1], second->transform());
}

}  // namespace

namespace {

class UtilityViewTest : public fwtest::WorldTest {};

// Qualities 2 to 5 have colours of their own; the rows for 1 and 9 show that values outside that
// range fall back to a near-white 250.
TEST_F(UtilityViewTest, QualityColours) {
  auto* go = engine::GameObject::Create("label", nullptr, true);
  auto* text = go->AddComponent<engine::Text>();
  struct Case {
    int quality;
    int r, g, b;
  };
  const Case cases[] = {{2, 154, 232, 91}, {3, 104, 140, 255}, {4, 220, 127, 255}, {5, 255, 169, 90},
                        {1, 250, 250, 250}, {9, 250, 250, 250}};
  for (const auto& c : cases) {
    Utilities::SetTextColor(text, c.quality);
    const engine::Color& got = text->GetColor();
    // Channels are stored from 0 to 1, so they are scaled back to compare with the 0 to 255 values
    // of the table.
    EXPECT_NEAR(got.r * 255, c.r, 0.01) << c.quality;
    EXPECT_NEAR(got.g * 255, c.g, 0.01) << c.quality;
    EXPECT_NEAR(got.b * 255, c.b, 0.01) << c.quality;
    EXPECT_FLOAT_EQ(got.a, 1.0f);
  }
  Utilities::SetTextColor(nullptr, 3);  // a missing text is left alone
}

// Ten frames of half a second run 5 s against a time of 3 s, which leaves several frames after the
// end to show that nothing happens again.
TEST_F(UtilityViewTest, ClockTimerCountsDownAndCompletesOnce) {
  auto* go = engine::GameObject::Create("clock", nullptr, true);
  auto* text = engine::GameObject::Create("n", go, true)->AddComponent<engine::Text>();
  auto* image = engine::GameObject::Create("tick", go, true)->AddComponent<engine::Image>();
  auto* clock = go->AddComponent<Framework::Utilities::ClockTimer>();
  clock->textContent = engine::Ref<engine::Text>(text);
  clock->image = engine::Ref<engine::Image>(image);
  clock->sprites = {"tick_a", "tick_b"};
  int done = 0;
  clock->SetTime(3);
  clock->Complete = [&] { ++done; };

  std::vector<std::string> shown, sprites;
  for (int i = 0; i < 10; ++i) {
    engine->Frame(0.5);
    shown.push_back(text->text());
    sprites.push_back(image->sprite());
  }
  // 4 for the first frame, then 3, 2 and 1 for a second each; done once more than 3 s passed.
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "3", "2", "2", "1", "1", "1", "1", "1"}));
  // The picture changes with every frame here and not with the number: between the second and
  // third frame the text stays at 3 while the sprite goes back to the first.
  EXPECT_EQ(sprites[0], "tick_a");
  EXPECT_EQ(sprites[1], "tick_b");
  EXPECT_EQ(sprites[2], "tick_a");
  // The limit is first passed at 3.5 s, in the seventh frame. The timer then clears both its time
  // and its callback, so a new countdown has to set both again.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(clock->maxTime, 0);
  EXPECT_FALSE(clock->Complete);
}

TEST_F(UtilityViewTest, DialogFadesInOverOneSecond) {
  // The fade runs on tweens, so they are installed before the dialog is touched.
  engine::InstallTweens(*engine);
  auto* dialog = engine::GameObject::Create("dialog", nullptr, true);
  Utility::DialogAlpha(dialog);
  auto* group = dialog->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Seventy frames are about 1.17 s, a little more than the fade, so rounding in the frame times
  // cannot leave it unfinished.
  for (int i = 0; i < 70; ++i) engine->Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  Utility::DialogAlpha(dialog);  // reuses the group
  // The alpha drops to 0 within the call, before another frame runs, so a dialog shown again does
  // not flash at full strength.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

}  // namespace
