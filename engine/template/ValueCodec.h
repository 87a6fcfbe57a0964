#pragma once
// One value codec for the two JSON forms the game reads and writes: template fields and saved
// records. `Codec<V>` reads a value from nlohmann JSON (json or ordered_json) and writes it through
// the streaming JsonWriter.
//
//   static bool Read(const J& j, V& out, JsonForm form, std::string& expected);
//   static void Write(JsonWriter& w, const V& v);        (the saved form)
//
// Read answers false and leaves `out` as it was (lists and records may be partly filled) on a
// value of the wrong type or range, with `expected` naming the form it wanted as a template's
// message says it ("a number", "[x, y]", "one of A, B").
//
// The forms differ where each side always differed:
//   integer      Template: any number, a fraction cut towards zero. Save: integers only. Both in range.
//   enum         Template: one of its names (EnumNames) or its index. Save: the underlying number.
//   Vector2/3    Template: [x, y(, z)]. Save: {"x": .., "y": .., "z": ..}, a missing member kept.
//   Color        Template: "#RRGGBB[AA]" or [r, g, b(, a)]. Save: {"r", "g", "b", "a"}.
//   optional     null is "none" in both.
// A float is saved as the double its shortest text reads as ("0.8", not 0.800000011920929).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"
#include "engine/template/JsonWriter.h"

namespace engine {

enum class JsonForm { Template, Save };

template <class V, class = void>
struct Codec;

namespace codec {

inline bool Refuse(std::string& expected, const char* what) {
  expected = what;
  return false;
}
inline constexpr const char* kInRange = "a whole number in range";

// How a list of V is named in messages.
template <class V>
constexpr const char* ListOf() {
  if constexpr (std::is_same_v<V, std::string>)
    return "a list of texts";
  else if constexpr (std::is_arithmetic_v<V>)
    return "a list of numbers";
  else
    return "a list";
}

// Reads the named members of an object ({"x": 1, "y": 2}) into floats; absent or null ones keep
// their value.
template <class J, size_t N>
bool ReadMembers(const J& j, const char* const (&names)[N], float* const (&members)[N]) {
  if (!j.is_object()) return false;
  float values[N];
  for (size_t i = 0; i < N; ++i) {
    values[i] = *members[i];
    auto it = j.find(names[i]);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_number()) return false;
    values[i] = it->template get<float>();
  }
  for (size_t i = 0; i < N; ++i) *members[i] = values[i];
  return true;
}

// An array of exactly N numbers.
template <class J>
bool NumberArray(const J& j, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const auto& e : j)
    if (!e.is_number()) return false;
  return true;
}

}  // namespace codec

template <>
struct Codec<bool> {
  template <class J>
  static bool Read(const J& j, bool& out, JsonForm, std::string& expected) {
    if (!j.is_boolean()) return codec::Refuse(expected, "true or false");
    out = j.template get<bool>();
    return true;
  }
  static void Write(JsonWriter& w, bool v) { w.Bool(v); }
};

template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct Codec<V> {
  template <class J>
  static bool Read(const J& j, V& out, JsonForm form, std::string& expected) {
    using L = std::numeric_limits<V>;
    if (j.is_number_unsigned()) {
      const auto u = j.template get<uint64_t>();
      if (u > static_cast<uint64_t>(L::max())) return codec::Refuse(expected, codec::kInRange);
      out = static_cast<V>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const auto s = j.template get<int64_t>();
      if constexpr (std::is_signed_v<V>) {
        if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max()))
          return codec::Refuse(expected, codec::kInRange);
      } else {
        if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max()))
          return codec::Refuse(expected, codec::kInRange);
      }
      out = static_cast<V>(s);
      return true;
    }
    if (form == JsonForm::Template && j.is_number_float()) {
      const double d = std::trunc(j.template get<double>());
      // 2^63 is exact as a double while INT64_MAX is not: compare against the bound that is.
      if (!(d >= static_cast<double>(L::min())) || !(d < static_cast<double>(L::max()) + 1.0))
        return codec::Refuse(expected, codec::kInRange);
      out = static_cast<V>(d);
      return true;
    }
    return codec::Refuse(expected, "a number");
  }
  static void Write(JsonWriter& w, V v) {
    if constexpr (std::is_signed_v<V>)
      w.Int(v);
    else
      w.Uint(v);
  }
};

template <class V>
  requires std::is_enum_v<V>
struct Codec<V> {
  using U = std::underlying_type_t<V>;
  template <class J>
  static bool Read(const J& j, V& out, JsonForm form, std::string& expected) {
    if constexpr (NamedEnum<V>) {
      if (form == JsonForm::Template) return ReadNamed(j, out, expected);
    }
    U u{};
    if (!Codec<U>::Read(j, u, JsonForm::Save, expected)) return false;
    out = static_cast<V>(u);
    return true;
  }
  static void Write(JsonWriter& w, V v) { Codec<U>::Write(w, static_cast<U>(v)); }

 private:
  template <class J>
  static bool ReadNamed(const J& j, V& out, std::string& expected) {
    const auto& names = EnumNames<V>::names;
    const auto count = static_cast<int64_t>(std::size(names));
    if (j.is_number_integer()) {
      const auto i = j.template get<int64_t>();  // an unsigned value beyond int64 reads back negative
      if (i < 0 || i >= count) return codec::Refuse(expected, "a known value");
      out = static_cast<V>(i);
      return true;
    }
    if (j.is_string()) {
      const auto& text = j.template get_ref<const typename J::string_t&>();
      for (int64_t i = 0; i < count; ++i) {
        if (text == names[i]) {
          out = static_cast<V>(i);
          return true;
        }
      }
    }
    expected = "one of ";
    for (int64_t i = 0; i < count; ++i) expected += (i ? ", " : "") + std::string(names[i]);
    return false;
  }
};

template <>
struct Codec<float> {
  template <class J>
  static bool Read(const J& j, float& out, JsonForm, std::string& expected) {
    if (!j.is_number()) return codec::Refuse(expected, "a number");
    out = j.template get<float>();
    return true;
  }
  // The double that the float's shortest text reads as; a value that is not finite as 0.
  static double Widen(float v) {
    if (!std::isfinite(v)) return 0.0;
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
  }
  static void Write(JsonWriter& w, float v) { w.Double(Widen(v)); }
};

template <>
struct Codec<double> {
  template <class J>
  static bool Read(const J& j, double& out, JsonForm, std::string& expected) {
    if (!j.is_number()) return codec::Refuse(expected, "a number");
    out = j.template get<double>();
    return true;
  }
  // Saved like a float: a value that is not finite as 0, where a null would read back as "keep".
  static void Write(JsonWriter& w, double v) { w.Double(std::isfinite(v) ? v : 0.0); }
};

template <>
struct Codec<std::string> {
  template <class J>
  static bool Read(const J& j, std::string& out, JsonForm, std::string& expected) {
    if (!j.is_string()) return codec::Refuse(expected, "a text");
    out = j.template get_ref<const typename J::string_t&>();
    return true;
  }
  static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
};

namespace codec {
// Writes floats as the named members of an object, the saved form ReadMembers reads.
template <size_t N>
void WriteMembers(JsonWriter& w, const char* const (&names)[N], const float (&values)[N]) {
  w.BeginObject();
  for (size_t i = 0; i < N; ++i) {
    w.Key(names[i]);
    Codec<float>::Write(w, values[i]);
  }
  w.EndObject();
}
}  // namespace codec

template <>
struct Codec<Vector2> {
  template <class J>
  static bool Read(const J& j, Vector2& out, JsonForm form, std::string& expected) {
    if (form == JsonForm::Save) {
      Vector2 v = out;
      if (!codec::ReadMembers(j, {"x", "y"}, {&v.x, &v.y})) return codec::Refuse(expected, "{x, y}");
      out = v;
      return true;
    }
    if (!codec::NumberArray(j, 2)) return codec::Refuse(expected, "[x, y]");
    out = {j[0].template get<float>(), j[1].template get<float>()};
    return true;
  }
  static void Write(JsonWriter& w, const Vector2& v) { codec::WriteMembers(w, {"x", "y"}, {v.x, v.y}); }
};

template <>
struct Codec<Vector3> {
  template <class J>
  static bool Read(const J& j, Vector3& out, JsonForm form, std::string& expected) {
    if (form == JsonForm::Save) {
      Vector3 v = out;
      if (!codec::ReadMembers(j, {"x", "y", "z"}, {&v.x, &v.y, &v.z})) return codec::Refuse(expected, "{x, y, z}");
      out = v;
      return true;
    }
    if (!codec::NumberArray(j, 3)) return codec::Refuse(expected, "[x, y, z]");
    out = {j[0].template get<float>(), j[1].template get<float>(), j[2].template get<float>()};
    return true;
  }
  static void Write(JsonWriter& w, const Vector3& v) { codec::WriteMembers(w, {"x", "y", "z"}, {v.x, v.y, v.z}); }
};

template <>
struct Codec<Color> {
  template <class J>
  static bool Read(const J& j, Color& out, JsonForm form, std::string& expected) {
    if (form == JsonForm::Save) {
      Color c = out;
      if (!codec::ReadMembers(j, {"r", "g", "b", "a"}, {&c.r, &c.g, &c.b, &c.a}))
        return codec::Refuse(expected, "{r, g, b, a}");
      out = c;
      return true;
    }
    if (j.is_string()) {
      Color c;
      if (!ParseColor(j.template get_ref<const typename J::string_t&>().c_str(), c))
        return codec::Refuse(expected, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      out = c;
      return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      float c[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return codec::Refuse(expected, "a colour");
        c[i] = j[i].template get<float>();
      }
      out = Color(c[0], c[1], c[2], c[3]);
      return true;
    }
    return codec::Refuse(expected, "a colour");
  }
  static void Write(JsonWriter& w, const Color& c) {
    codec::WriteMembers(w, {"r", "g", "b", "a"}, {c.r, c.g, c.b, c.a});
  }
};

template <class E>
struct Codec<std::vector<E>> {
  template <class J>
  static bool Read(const J& j, std::vector<E>& out, JsonForm form, std::string& expected) {
    if (!j.is_array()) return codec::Refuse(expected, codec::ListOf<E>());
    std::vector<E> v;
    v.reserve(j.size());
    for (const auto& e : j) {
      E item{};
      if (!Codec<E>::Read(e, item, form, expected)) {
        // A number out of range says so; any other bad element is a bad list.
        if (expected != codec::kInRange) expected = codec::ListOf<E>();
        return false;
      }
      v.push_back(std::move(item));
    }
    out = std::move(v);
    return true;
  }
  static void Write(JsonWriter& w, const std::vector<E>& v) {
    w.BeginArray();
    for (const auto& e : v) Codec<E>::Write(w, e);
    w.EndArray();
  }
};

// "None" is null.
template <class E>
struct Codec<std::optional<E>> {
  template <class J>
  static bool Read(const J& j, std::optional<E>& out, JsonForm form, std::string& expected) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    E item = out.value_or(E{});
    if (!Codec<E>::Read(j, item, form, expected)) return false;
    out = std::move(item);
    return true;
  }
  static void Write(JsonWriter& w, const std::optional<E>& v) {
    if (v)
      Codec<E>::Write(w, *v);
    else
      w.Null();
  }
};

template <class M>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

}  // namespace engine
