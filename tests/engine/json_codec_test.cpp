// The value codec and the streaming JSON writer: the writer prints what nlohmann's dump() prints,
// and each form of the codec accepts what its side always accepted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/template/JsonWriter.h"
#include "engine/template/ValueCodec.h"

using namespace engine;
using nlohmann::json;
using nlohmann::ordered_json;

enum class Mood { Calm, Angry };

namespace engine {
// The specialization has to stand before the first use of `Codec<Mood>`, and the names follow the
// enumerators' order: "Angry" sits at index 1 and reads as value 1.
template <>
struct EnumNames<Mood> {
  static constexpr const char* names[] = {"Calm", "Angry"};
};
}  // namespace engine

namespace {

// It has no `EnumNames`, so the codec has nothing to match a text against and takes a number in
// both forms.
enum class Plain { A, B };

std::string Written(double v) {
  std::string out;
  JsonWriter w(out);
  w.Double(v);
  return out;
}

// Goes through the codec and not through `Double`, because the two differ on non-finite values: a
// NaN double prints as null, a NaN float as 0.0.
std::string WrittenFloat(float v) {
  std::string out;
  JsonWriter w(out);
  Codec<float>::Write(w, v);
  return out;
}

// `invalid` receives the writer's count of texts that held bad UTF-8, not of bad bytes:
// "\xE0\x80\x80" is expected to count as 1.
std::string WrittenString(std::string_view s, int* invalid = nullptr) {
  std::string out;
  JsonWriter w(out);
  w.String(s);
  if (invalid) *invalid = w.invalidTexts();
  return out;
}

// How saved floats were printed before the writer: the float's shortest text read back as a
// double, then nlohmann's dump of that double.
std::string SavedFloatAsBefore(float v) {
  // dump() would print null for NaN and infinity, so zero takes their place before the library
  // sees them.
  if (!std::isfinite(v)) return ordered_json(0.0).dump();
  // The shortest text of a float needs about 15 characters at most, so 32 suffice. `to_chars`
  // writes no terminator; the string built from `buf` to `res.ptr` supplies the one `strtod`
  // needs.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  // Going through text matters: 0.8f cast straight to double would print as 0.800000011920929,
  // while its shortest text "0.8" reads back as the double 0.8.
  return ordered_json(std::strtod(std::string(buf, res.ptr).c_str(), nullptr)).dump();
}

TEST(JsonWriter, NestedValuesPrintAsNlohmannDumpsThem) {
  // ordered_json keeps the order of insertion. A plain json would sort its keys, and the dump
  // would no longer line up with the writer calls below.
  ordered_json doc = ordered_json::object();
  doc["name"] = "测试\"名\"";
  doc["on"] = true;
  doc["off"] = false;
  doc["none"] = nullptr;
  // The two ends of the 64-bit range: the largest uint64_t does not fit an int64_t, so it needs
  // `Uint` where the smallest int64_t needs `Int`.
  doc["small"] = std::numeric_limits<int64_t>::min();
  doc["big"] = std::numeric_limits<uint64_t>::max();
  doc["ratio"] = 0.25;
  doc["empty object"] = ordered_json::object();
  doc["empty list"] = ordered_json::array();
  // Mixing numbers, nested containers and null checks the comma after a closed inner container;
  // the newline in "k\n" checks that keys are escaped like values.
  doc["list"] = ordered_json::array({1, ordered_json::array({2, 3}), ordered_json::object({{"k\n", "v"}}), nullptr});

  std::string out = "stale text";  // a reused buffer: the caller clears it
  out.clear();
  JsonWriter w(out);
  // These calls must follow the insertions into `doc` one for one. Commas and colons come from the
  // writer, so the caller gives just keys, values and container ends.
  w.BeginObject();
  w.Key("name");
  w.String("测试\"名\"");
  w.Key("on");
  w.Bool(true);
  w.Key("off");
  w.Bool(false);
  w.Key("none");
  w.Null();
  w.Key("small");
  w.Int(std::numeric_limits<int64_t>::min());
  w.Key("big");
  w.Uint(std::numeric_limits<uint64_t>::max());
  w.Key("ratio");
  w.Double(0.25);
  w.Key("empty object");
  w.BeginObject();
  w.EndObject();
  w.Key("empty list");
  w.BeginArray();
  w.EndArray();
  w.Key("list");
  w.BeginArray();
  w.Int(1);
  w.BeginArray();
  w.Int(2);
  w.Int(3);
  w.EndArray();
  w.BeginObject();
  w.Key("k\n");
  w.String("v");
  w.EndObject();
  w.Null();
  w.EndArray();
  w.EndObject();
  // The buffer is complete as soon as the outermost object is closed; the writer is still alive
  // here and no flush is called.
  EXPECT_EQ(out, doc.dump());
}

TEST(JsonWriter, DoublesPrintInNlohmannsNumberFormat) {
  struct Case {
    double value;
    const char* text;
  };
  // Fixed notation holds up to 1e14 and gives way to the exponent at 1e15; on the small side 1e-4
  // is still fixed and 1e-5 is not. Whole values keep ".0", so they read back as floating-point
  // numbers and not as integers.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-3.0, "-3.0"},
      {0.8, "0.8"},
      {100.0, "100.0"},
      {1e14, "100000000000000.0"},
      {1e15, "1e+15"},  // 15 digits before the point already take the exponent form
      {123456789012345.0, "123456789012345.0"},
      {1e20, "1e+20"},
      {1.5e-5, "1.5e-05"},
      {1e-4, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1e-05"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {8.837833e19, "8.837832999999999e+19"},  // nlohmann's digits, not the shortest ones
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  // The literal pins the format itself, the second check ties it to the library in use. If an
  // nlohmann update changed its digits, the literal would still hold and the dump would differ.
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
    EXPECT_EQ(Written(c.value), ordered_json(c.value).dump()) << c.text;
  }
  // The fixed seed makes a failure repeatable. Raw 64-bit patterns spread over the whole exponent
  // range, and about 1 in 2048 is NaN or infinite, so some 50 of the 100000 test the null case.
  std::mt19937_64 rng(20260301);
  // Mismatches are counted and checked once, so a broken writer gives one failure instead of
  // thousands.
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (Written(d) != ordered_json(d).dump()) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(JsonWriter, FloatsAreSavedAsTheDoubleOfTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  // -0.021805685f shows both steps: its shortest text is -0.021805685, and nlohmann prints the
  // double of that text with the extra digits. 1e-45f is the smallest subnormal; a direct cast to
  // double would print as 1.401298464324817e-45.
  const Case cases[] = {
      {0.8f, "0.8"},
      {1.0f, "1.0"},
      {-0.0f, "-0.0"},
      {1e20f, "1e+20"},
      {1.5e-5f, "1.5e-05"},
      {-0.021805685f, "-0.021805685000000002"},
      {16777216.0f, "16777216.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {std::numeric_limits<float>::quiet_NaN(), "0.0"},  // null would read back as "keep"
      {-std::numeric_limits<float>::infinity(), "0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrittenFloat(c.value), c.text) << c.text;
    EXPECT_EQ(WrittenFloat(c.value), SavedFloatAsBefore(c.value)) << c.text;
  }
  std::mt19937 rng(7);
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    // mt19937 yields 32 bits, just the size of a float. About 1 pattern in 256 is NaN or infinite,
    // so roughly 780 of the 200000 must print as 0.0.
    const uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (WrittenFloat(f) != SavedFloatAsBefore(f)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(JsonWriter, StringsAreEscapedAsNlohmannEscapesThem) {
  // Built by a loop because the range starts with a NUL, which would end a plain C string. It also
  // holds the quote, the backslash and the control characters.
  std::string every;
  for (int c = 0; c < 0x80; ++c) every.push_back(static_cast<char>(c));
  for (const std::string& s : {every, std::string("修仙 · 单机"), std::string("\U0001F600 emoji"), std::string()}) {
    int invalid = -1;
    EXPECT_EQ(WrittenString(s, &invalid), ordered_json(s).dump());
    EXPECT_EQ(invalid, 0);
  }
  EXPECT_EQ(WrittenString("\x01\x1f\x7f"), "\"\\u0001\\u001f\x7f\"");
}

TEST(JsonWriter, InvalidUtf8IsReplacedAsNlohmannsReplaceHandlerDoes) {
  const char* cases[] = {
      "\xFF",              // never a UTF-8 byte
      "a\x80z",            // a continuation byte on its own
      "\xC3",              // cut off by the end
      "\xC3(",             // broken by a byte that cannot continue it, which is read again
      "\xC0\xAF",          // an overlong form
      "\xE0\x80\x80",      // an overlong form of three bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "ok \xE6\x97 then \xE6\x97\xA5",
      "\xF0\x9F\x98",
  };
  for (const char* c : cases) {
    const std::string s = c;
    int invalid = 0;
    // The arguments ask for compact output (-1), leave non-ASCII characters unescaped (false) and
    // put U+FFFD in place of bad sequences instead of throwing.
    EXPECT_EQ(WrittenString(s, &invalid), json(s).dump(-1, ' ', false, json::error_handler_t::replace)) << s;
    EXPECT_EQ(invalid, 1) << s;
    EXPECT_THROW((void)json(s).dump(), json::type_error);  // what a save did before
  }
  // Random bytes from an alphabet rich in lead and continuation bytes.
  const unsigned char alphabet[] = {'a', '"', '\\', 0x01, 0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                    0xDF, 0xE0, 0xE6, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(11);
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    // Lengths run from 0 to 11, so sequences are often cut off by the end. The alphabet has bytes
    // on both sides of the limits: ED 9F BF is a valid character, ED A0 80 a surrogate.
    std::string s(rng() % 12, ' ');
    for (char& ch : s) ch = static_cast<char>(alphabet[rng() % sizeof alphabet]);
    if (WrittenString(s) != json(s).dump(-1, ' ', false, json::error_handler_t::replace)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// Reads `text` as V in `form` from both kinds of document; both must agree.
template <class V>
bool ReadAs(const char* text, V& out, JsonForm form, std::string& expected) {
  expected.clear();
  // Both reads must start from the same value, because a saved object may leave out members, which
  // then keep what the target held.
  V other = out;
  std::string otherExpected;
  const bool a = Codec<V>::Read(json::parse(text), out, form, expected);
  const bool b = Codec<V>::Read(ordered_json::parse(text), other, form, otherExpected);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function returning bool.
  EXPECT_EQ(a, b) << text;
  EXPECT_EQ(expected, otherExpected) << text;
  return a;
}

TEST(ValueCodec, IntegersAreRangeCheckedAndOnlyTemplatesCutFractions) {
  struct Case {
    const char* text;
    JsonForm form;
    bool ok;
    int64_t value;       // when ok
    const char* wanted;  // when refused
  };
  // Fractions are cut towards zero, so -1.9 gives -1. The range applies to the cut value:
  // 2147483647.5 becomes 2147483647 and still fits an int32_t.
  const Case cases[] = {
      {"7", JsonForm::Save, true, 7, ""},
      {"-7", JsonForm::Template, true, -7, ""},
      {"1.9", JsonForm::Template, true, 1, ""},
      {"-1.9", JsonForm::Template, true, -1, ""},
      {"1.9", JsonForm::Save, false, 0, "a number"},
      {"\"1\"", JsonForm::Template, false, 0, "a number"},
      {"true", JsonForm::Save, false, 0, "a number"},
      {"2147483647", JsonForm::Save, true, 2147483647, ""},
      {"2147483648", JsonForm::Save, false, 0, "a whole number in range"},
      {"-2147483649", JsonForm::Template, false, 0, "a whole number in range"},
      {"1e20", JsonForm::Template, false, 0, "a whole number in range"},
      {"2147483647.5", JsonForm::Template, true, 2147483647, ""},
  };
  for (const Case& c : cases) {
    // 42 is a value that no accepted case yields, so finding it after a refusal shows that the
    // target was left alone.
    int32_t v = 42;
    std::string expected;
    EXPECT_EQ(ReadAs(c.text, v, c.form, expected), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(v, c.value) << c.text;
    else {
      EXPECT_EQ(v, 42) << c.text;
      EXPECT_EQ(expected, c.wanted) << c.text;
    }
  }
  uint32_t u = 0;
  std::string expected;
  EXPECT_TRUE(ReadAs("4294967295", u, JsonForm::Save, expected));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(ReadAs("-1", u, JsonForm::Save, expected));
  int64_t big = 0;
  EXPECT_TRUE(ReadAs("-9223372036854775808", big, JsonForm::Save, expected));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
  // 2^63 is one more than int64_t holds, but nlohmann parses it as an unsigned integer, so the
  // check must cover that type too.
  EXPECT_FALSE(ReadAs("9223372036854775808", big, JsonForm::Save, expected));
  // The same number as a double. The largest int64_t rounds up to 2^63 when converted to double,
  // so a plain "not greater than max" comparison would let this through to an overflowing cast.
  EXPECT_FALSE(ReadAs("9223372036854775808.0", big, JsonForm::Template, expected));
}

TEST(ValueCodec, EnumsReadNamesInTemplatesAndNumbersInSaves) {
  struct Case {
    const char* text;
    JsonForm form;
    bool ok;
    int value;
    const char* wanted;
  };
  // In templates a number must match a named value, so 2 is refused with two names. 0.5 is refused
  // as well and not cut to 0, which would silently mean Calm.
  const Case cases[] = {
      {"\"Angry\"", JsonForm::Template, true, 1, ""},
      {"1", JsonForm::Template, true, 1, ""},
      {"2", JsonForm::Template, false, 0, "a known value"},
      {"-1", JsonForm::Template, false, 0, "a known value"},
      {"\"Happy\"", JsonForm::Template, false, 0, "one of Calm, Angry"},
      {"0.5", JsonForm::Template, false, 0, "one of Calm, Angry"},
      {"\"Angry\"", JsonForm::Save, false, 0, "a number"},
      {"7", JsonForm::Save, true, 7, ""},  // saves keep the number as it is
  };
  for (const Case& c : cases) {
    Mood m = Mood::Calm;
    std::string expected;
    EXPECT_EQ(ReadAs(c.text, m, c.form, expected), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(static_cast<int>(m), c.value) << c.text;
    else
      EXPECT_EQ(expected, c.wanted) << c.text;
  }
  Plain p = Plain::A;  // no names: a number in both forms
  std::string expected;
  EXPECT_TRUE(ReadAs("1", p, JsonForm::Template, expected));
  EXPECT_EQ(p, Plain::B);
  EXPECT_FALSE(ReadAs("\"B\"", p, JsonForm::Template, expected));
}

TEST(ValueCodec, VectorsAndColoursTakeEachSidesForm) {
  std::string expected;
  // `v` is carried from read to read: the list sets 1, 2, 3, then the object replaces x and z, and
  // the null y leaves the 2 in place.
  Vector3 v{9, 9, 9};
  EXPECT_TRUE(ReadAs("[1, 2, 3]", v, JsonForm::Template, expected));
  EXPECT_EQ(v, Vector3(1, 2, 3));
  EXPECT_TRUE(ReadAs(R"({"x": 4, "z": 6, "y": null})", v, JsonForm::Save, expected));
  EXPECT_EQ(v, Vector3(4, 2, 6));  // a member not given keeps its value
  EXPECT_FALSE(ReadAs(R"({"x": 1})", v, JsonForm::Template, expected));
  EXPECT_EQ(expected, "[x, y, z]");
  EXPECT_FALSE(ReadAs("[1, 2, 3]", v, JsonForm::Save, expected));
  EXPECT_FALSE(ReadAs(R"({"x": "1"})", v, JsonForm::Save, expected));
  EXPECT_EQ(v, Vector3(4, 2, 6));

  Vector2 v2{0, 0};
  EXPECT_FALSE(ReadAs("[1, \"2\"]", v2, JsonForm::Template, expected));
  EXPECT_EQ(expected, "[x, y]");

  Color c;
  EXPECT_TRUE(ReadAs("\"#FF000080\"", c, JsonForm::Template, expected));
  EXPECT_FLOAT_EQ(c.r, 1);
  // 0x80 is 128 of 255, about 0.502, hence the tolerance.
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
  // Three components set alpha to 1; the 0.5 left by the read before must not survive.
  EXPECT_TRUE(ReadAs("[0.5, 0.25, 0]", c, JsonForm::Template, expected));
  EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 1));
  EXPECT_FALSE(ReadAs("\"#XYZ\"", c, JsonForm::Template, expected));
  EXPECT_EQ(expected, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  EXPECT_FALSE(ReadAs("[1, \"g\", 0]", c, JsonForm::Template, expected));
  EXPECT_EQ(expected, "a colour");

  // The saved forms read back what they write.
  std::string text;
  JsonWriter w(text);
  // The array is needed because a JSON document has one top-level value and two are written here.
  w.BeginArray();
  Codec<Vector2>::Write(w, {0.8f, -2});
  Codec<Color>::Write(w, {0.1f, 0.2f, 0.3f, 0.4f});
  w.EndArray();
  EXPECT_EQ(text, R"([{"x":0.8,"y":-2.0},{"r":0.1,"g":0.2,"b":0.3,"a":0.4}])");
  const auto doc = ordered_json::parse(text);
  Vector2 backV;
  Color backC;
  EXPECT_TRUE(Codec<Vector2>::Read(doc[0], backV, JsonForm::Save, expected));
  EXPECT_TRUE(Codec<Color>::Read(doc[1], backC, JsonForm::Save, expected));
  // Exact comparison is intended: the shortest text of 0.8f reads back as the same float.
  EXPECT_EQ(backV, Vector2(0.8f, -2));
  EXPECT_EQ(backC, Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(ValueCodec, ListsAndOptionalsRefuseABadElementWhole) {
  std::string expected;
  // The 5 must outlast the three refused reads below. In the first one the 1 is fine by itself,
  // yet it must not reach the list.
  std::vector<int> list{5};
  EXPECT_FALSE(ReadAs("[1, \"a\"]", list, JsonForm::Template, expected));
  EXPECT_EQ(expected, "a list of numbers");
  EXPECT_FALSE(ReadAs("[1, 1e20]", list, JsonForm::Template, expected));
  EXPECT_EQ(expected, "a whole number in range");
  EXPECT_FALSE(ReadAs("{}", list, JsonForm::Save, expected));
  EXPECT_EQ(list, std::vector<int>{5});
  // An accepted list replaces the old content and is not appended to it: {5} becomes {1, 2}, with
  // 2.7 cut as for a single integer.
  EXPECT_TRUE(ReadAs("[1, 2.7]", list, JsonForm::Template, expected));
  EXPECT_EQ(list, (std::vector<int>{1, 2}));

  std::vector<std::string> texts;
  EXPECT_FALSE(ReadAs("[\"a\", 1]", texts, JsonForm::Template, expected));
  EXPECT_EQ(expected, "a list of texts");

  std::optional<int> maybe = 3;
  EXPECT_TRUE(ReadAs("null", maybe, JsonForm::Save, expected));
  EXPECT_FALSE(maybe.has_value());
  EXPECT_TRUE(ReadAs("8", maybe, JsonForm::Save, expected));
  EXPECT_EQ(maybe, 8);
  // A refused value differs from null: null empties the optional, a bad value leaves the 8 there.
  EXPECT_FALSE(ReadAs("\"8\"", maybe, JsonForm::Save, expected));
  EXPECT_EQ(maybe, 8);

  std::string text;
  JsonWriter w(text);
  // An empty optional is written as null and not skipped, so the 3 keeps its position.
  Codec<std::vector<std::optional<int>>>::Write(w, {1, std::nullopt, 3});
  EXPECT_EQ(text, "[1,null,3]");
}

}  // namespace
