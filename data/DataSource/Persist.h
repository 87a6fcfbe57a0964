#pragma once
// One descriptor table per saved class: field name -> member. Both the writer and the reader walk
// the same table, so a field is named in exactly one place and the saved order is the table order.
//
// Reading is all-or-nothing: every named field is first checked against its type, and only when
// the whole object fits are the values applied. A field the text does not name (or names as null)
// keeps its value; unknown names are ignored.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/RowSchema.h"
#include "engine/math/Math.h"

namespace Framework::DataSource {

using Json = nlohmann::ordered_json;

template <class T>
class Persist;

// A record with its own table: `static const Persist<T>& Schema();`.
template <class T>
concept HasSchema = requires { { T::Schema() } -> std::same_as<const Persist<T>&>; };

// A configuration row class with a row schema.
template <class T>
concept IsConfigRow = requires { DataConfig::RowSchema<T>::Fields(); };

template <class V, class = void>
struct Codec;

template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct Codec<V> {
  static Json Write(V v) { return Json(v); }
  static bool Read(const Json& j, V& out) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<V>::max())) return false;
      out = static_cast<V>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const auto s = j.get<int64_t>();
      if constexpr (std::is_signed_v<V>) {
        if (s < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<V>::max()))
          return false;
      } else {
        if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<V>::max())) return false;
      }
      out = static_cast<V>(s);
      return true;
    }
    return false;
  }
};

template <class V>
  requires std::is_enum_v<V>
struct Codec<V> {
  using U = std::underlying_type_t<V>;
  static Json Write(V v) { return Json(static_cast<U>(v)); }
  static bool Read(const Json& j, V& out) {
    U u{};
    if (!Codec<U>::Read(j, u)) return false;
    out = static_cast<V>(u);
    return true;
  }
};

template <>
struct Codec<bool> {
  static Json Write(bool v) { return Json(v); }
  static bool Read(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  }
};

template <>
struct Codec<float> {
  // The shortest text that reads back to the same float ("0.8", not 0.800000011920929).
  static Json Write(float v) {
    if (!std::isfinite(v)) return Json(0.0);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return Json(std::strtod(std::string(buf, res.ptr).c_str(), nullptr));
  }
  static bool Read(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
  }
};

template <>
struct Codec<std::string> {
  static Json Write(const std::string& v) { return Json(v); }
  static bool Read(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  }
};

template <>
struct Codec<engine::Vector3> {
  static Json Write(const engine::Vector3& v) {
    Json j = Json::object();
    j["x"] = v.x;
    j["y"] = v.y;
    j["z"] = v.z;
    return j;
  }
  static bool Read(const Json& j, engine::Vector3& out) {
    if (!j.is_object()) return false;
    engine::Vector3 v = out;
    for (auto [name, member] : {std::pair{"x", &v.x}, std::pair{"y", &v.y}, std::pair{"z", &v.z}}) {
      auto it = j.find(name);
      if (it == j.end() || it->is_null()) continue;
      if (!Codec<float>::Read(*it, *member)) return false;
    }
    out = v;
    return true;
  }
};

template <class E>
struct Codec<std::vector<E>> {
  static Json Write(const std::vector<E>& v) {
    Json j = Json::array();
    for (const auto& e : v) j.push_back(Codec<E>::Write(e));
    return j;
  }
  static bool Read(const Json& j, std::vector<E>& out) {
    if (!j.is_array()) return false;
    std::vector<E> v;
    v.reserve(j.size());
    for (const auto& e : j) {
      E item{};
      if (!Codec<E>::Read(e, item)) return false;
      v.push_back(std::move(item));
    }
    out = std::move(v);
    return true;
  }
};

// "None" is written as null and read back from null.
template <class E>
struct Codec<std::optional<E>> {
  static Json Write(const std::optional<E>& v) { return v ? Codec<E>::Write(*v) : Json(nullptr); }
  static bool Read(const Json& j, std::optional<E>& out) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    E item = out.value_or(E{});
    if (!Codec<E>::Read(j, item)) return false;
    out = std::move(item);
    return true;
  }
};

// Configuration rows are saved whole, every field, by their own row schema.
template <class Row>
  requires IsConfigRow<Row>
struct Codec<Row> {
  static Json Write(const Row& row) { return DataConfig::ToJson(row); }
  static bool Read(const Json& j, Row& out) {
    if (!j.is_object()) return false;
    Row row = out;
    std::vector<std::string_view> bad;
    // The row reader takes plain json; the value converts directly, without printing and parsing.
    const nlohmann::json plain(j);
    if (!DataConfig::FromJson(plain, row, &bad) || !bad.empty()) return false;
    out = std::move(row);
    return true;
  }
};

template <class R>
  requires HasSchema<R>
struct Codec<R> {
  static Json Write(const R& r) {
    Json j = Json::object();
    R::Schema().Write(r, j);
    return j;
  }
  static bool Read(const Json& j, R& out) {
    if (!j.is_object()) return false;
    std::string error;
    return R::Schema().Read(out, j, error);
  }
};

template <class M>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class T>
class Persist {
 public:
  template <class M>
  Persist& Add(const char* name, M T::*member) {
    Field f;
    f.name = name;
    f.nullable = IsOptional<M>::value;
    f.write = [member](const T& obj) { return Codec<M>::Write(obj.*member); };
    f.read = [member](T& obj, const Json& j, bool apply) {
      M value = obj.*member;
      if (!Codec<M>::Read(j, value)) return false;
      if (apply) obj.*member = std::move(value);
      return true;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // Appends every field, in table order, to the object `out`.
  void Write(const T& obj, Json& out) const {
    for (const auto& f : fields_) out[f.name] = f.write(obj);
  }

  // Fills `obj` from the object `in`; on a field of the wrong shape changes nothing, names the
  // field in `error` and answers false.
  bool Read(T& obj, const Json& in, std::string& error) const {
    if (!in.is_object()) {
      error = "not a JSON object";
      return false;
    }
    for (const bool apply : {false, true}) {
      for (const auto& f : fields_) {
        auto it = in.find(f.name);
        if (it == in.end() || (it->is_null() && !f.nullable)) continue;
        if (!f.read(obj, *it, apply)) {
          error = std::string("field \"") + f.name + "\" has the wrong type or range";
          return false;
        }
      }
    }
    return true;
  }

  // Field by field: a field of the wrong shape keeps its value and is named in `bad`; the others
  // are applied. For filling blocks from rows of other classes, which share only some names.
  void ReadLenient(T& obj, const Json& in, std::vector<std::string>* bad = nullptr) const {
    if (!in.is_object()) return;
    for (const auto& f : fields_) {
      auto it = in.find(f.name);
      if (it == in.end() || (it->is_null() && !f.nullable)) continue;
      if (!f.read(obj, *it, true) && bad) bad->push_back(f.name);
    }
  }

  size_t size() const { return fields_.size(); }

 private:
  struct Field {
    const char* name = "";
    bool nullable = false;  // null means "none" rather than "not given"
    std::function<Json(const T&)> write;
    std::function<bool(T&, const Json&, bool)> read;
  };
  std::vector<Field> fields_;
};

}  // namespace Framework::DataSource

// A field saved under its member's own name.
#define GAME_FIELD(T, member) .Add(#member, &T::member)
