#pragma once
// One descriptor table per saved class: field name -> member. Both the writer and the reader walk
// the same table, so a field is named in exactly one place and the saved order is the table order.
// Values go through the engine's value codec (engine/template/ValueCodec.h) in its saved form;
// writing streams the text (JsonWriter), reading takes a parsed document.
//
// Reading is all-or-nothing: every named field is first checked against its type, and only when
// the whole object fits are the values applied. A field the text does not name (or names as null)
// keeps its value; unknown names are ignored.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/RowSchema.h"
#include "engine/template/JsonWriter.h"
#include "engine/template/ValueCodec.h"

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

}  // namespace Framework::DataSource

namespace engine {

// Configuration rows are saved whole, every field, by their own row schema.
template <class Row>
  requires Framework::DataSource::IsConfigRow<Row>
struct Codec<Row> {
  static void Write(JsonWriter& w, const Row& row) { Framework::DataConfig::WriteJson(w, row); }
  template <class J>
  static bool Read(const J& j, Row& out, JsonForm, std::string&) {
    if (!j.is_object()) return false;
    Row row = out;
    std::vector<std::string_view> bad;
    bool ok = false;
    if constexpr (std::is_same_v<J, nlohmann::json>) {
      ok = Framework::DataConfig::FromJson(j, row, &bad);
    } else {
      // The row reader takes plain json; the value converts directly, without printing and parsing.
      const nlohmann::json plain(j);
      ok = Framework::DataConfig::FromJson(plain, row, &bad);
    }
    if (!ok || !bad.empty()) return false;
    out = std::move(row);
    return true;
  }
};

// A record with its own table, saved as an object.
template <class R>
  requires Framework::DataSource::HasSchema<R>
struct Codec<R> {
  static void Write(JsonWriter& w, const R& r) {
    w.BeginObject();
    R::Schema().Write(r, w);
    w.EndObject();
  }
  template <class J>
  static bool Read(const J& j, R& out, JsonForm, std::string&) {
    if (!j.is_object()) return false;
    std::string error;
    return R::Schema().Read(out, j, error);
  }
};

}  // namespace engine

namespace Framework::DataSource {

// One value in its saved form: the engine's codec, refusing a value of the wrong type or range.
template <class V>
struct Codec {
  static bool Read(const Json& j, V& out) {
    std::string expected;
    return engine::Codec<V>::Read(j, out, engine::JsonForm::Save, expected);
  }
  static void Write(engine::JsonWriter& w, const V& v) { engine::Codec<V>::Write(w, v); }
};

template <class T>
class Persist {
 public:
  template <class M>
  Persist& Add(const char* name, M T::*member) {
    Field f;
    f.name = name;
    f.nullable = engine::IsOptional<M>::value;
    f.write = [member](const T& obj, engine::JsonWriter& w) { Codec<M>::Write(w, obj.*member); };
    f.read = [member](T& obj, const Json& j, bool apply) {
      M value = obj.*member;
      if (!Codec<M>::Read(j, value)) return false;
      if (apply) obj.*member = std::move(value);
      return true;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // Writes every field, in table order, as members of the object the writer has open.
  void Write(const T& obj, engine::JsonWriter& w) const {
    for (const auto& f : fields_) {
      w.Key(f.name);
      f.write(obj, w);
    }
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
    std::function<void(const T&, engine::JsonWriter&)> write;
    std::function<bool(T&, const Json&, bool)> read;
  };
  std::vector<Field> fields_;
};

}  // namespace Framework::DataSource

// A field saved under its member's own name.
#define GAME_FIELD(T, member) .Add(#member, &T::member)
