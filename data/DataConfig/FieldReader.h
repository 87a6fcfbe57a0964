#pragma once
// Internal to the configuration readers: one row field read from a JSON value by its descriptor,
// the same for every document model (the configuration reader's simdjson one, and nlohmann, which
// the reader falls back on and saved rows are read with), so a field accepts the same values
// wherever it is read.
//
// A model gives: Value, Type(v), Int(v, out) (a 32-bit integer, else false), Text(v), Bool(v),
// Size(array), Fields(object, fn(key, value)) and Elements(array, fn(value)).
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/RowSchema.h"

namespace Framework::DataConfig::detail {

// JSON types by the names the messages use (nlohmann's type names).
enum class JsonType { Null, Object, Array, String, Boolean, Number };

inline bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

struct NlohmannModel {
  using Value = const nlohmann::json*;

  static JsonType Type(Value v) {
    switch (v->type()) {
      case nlohmann::json::value_t::array: return JsonType::Array;
      case nlohmann::json::value_t::object: return JsonType::Object;
      case nlohmann::json::value_t::string: return JsonType::String;
      case nlohmann::json::value_t::boolean: return JsonType::Boolean;
      case nlohmann::json::value_t::null: return JsonType::Null;
      default: return JsonType::Number;
    }
  }
  static bool Int(Value v, int& out) {
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(u);
      return true;
    }
    if (!v->is_number_integer()) return false;
    const auto i = v->get<std::int64_t>();
    if (!FitsInt(i)) return false;
    out = static_cast<int>(i);
    return true;
  }
  static std::string_view Text(Value v) { return v->get_ref<const std::string&>(); }
  static bool Bool(Value v) { return v->get<bool>(); }
  static std::size_t Size(Value array) { return array->size(); }
  template <class Fn>
  static void Fields(Value object, Fn&& fn) {
    for (auto it = object->begin(); it != object->end(); ++it) fn(std::string_view(it.key()), &*it);
  }
  template <class Fn>
  static void Elements(Value array, Fn&& fn) {
    for (const auto& e : *array) fn(&e);
  }
};

// Sets the field from `v`, whose type is `type`; false, leaving the field as it was, when the
// value is not of the field's kind.
template <class Model, class Row>
bool ReadField(const FieldDesc<Row>& desc, typename Model::Value v, JsonType type, Row& row) {
  switch (desc.Kind()) {
    case FieldKind::Int: {
      int value = 0;
      if (type != JsonType::Number || !Model::Int(v, value)) return false;
      row.*std::get<int Row::*>(desc.member) = value;
      return true;
    }
    case FieldKind::Text:
      if (type != JsonType::String) return false;
      row.*std::get<std::string Row::*>(desc.member) = Model::Text(v);
      return true;
    case FieldKind::List: {
      if (type != JsonType::Array) return false;
      std::vector<int> list;
      list.reserve(Model::Size(v));
      bool ok = true;
      Model::Elements(v, [&](typename Model::Value e) {
        int value = 0;
        if (ok && Model::Type(e) == JsonType::Number && Model::Int(e, value))
          list.push_back(value);
        else
          ok = false;
      });
      if (!ok) return false;
      row.*std::get<std::vector<int> Row::*>(desc.member) = std::move(list);
      return true;
    }
    case FieldKind::Bool:
      if (type != JsonType::Boolean) return false;
      row.*std::get<bool Row::*>(desc.member) = Model::Bool(v);
      return true;
  }
  return false;
}

}  // namespace Framework::DataConfig::detail
