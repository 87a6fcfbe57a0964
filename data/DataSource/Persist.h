#pragma once
// One descriptor table per saved class: field name -> member. Both the writer and the reader walk
// the same table, so a field is named in exactly one place and the saved order is the table order.
// Values go through the engine's value codec (engine/template/ValueCodec.h) in its saved form;
// writing streams the text (JsonWriter), reading takes a parsed document.
//
// Reading is all-or-nothing: every named field is first checked against its type, and only when
// the whole object fits are the values applied. A field the text does not name (or names as null)
// keeps its value; unknown names are ignored.
//
// The same table keeps copies of the saved fields (FieldCopies) and tells whether a record still
// matches them without printing it (SavedSame): how the periodic save skips unchanged entities.
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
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

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Whether two values are saved as the same text, decided without printing them. Exact one way:
// true means the two texts are equal byte for byte. Floating-point values compare bit for bit
// (0.0 and -0.0 print differently); a false answer for equal texts (two equal NaNs) only costs a
// print. A type none of the cases knows is printed and its texts compared, so a new field type is
// never taken for unchanged.
// Texts compared in line: most saved texts are short or empty, where a library call costs more
// than the comparison.
inline bool SameText(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 32) return std::memcmp(a.data(), b.data(), n) == 0;
  const char* p = a.data();
  const char* q = b.data();
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

template <class V>
bool SavedSame(const V& a, const V& b) {
  if constexpr (std::is_floating_point_v<V>) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  } else if constexpr (std::is_same_v<V, std::string>) {
    return SameText(a, b);
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    return a == b;
  } else if constexpr (std::is_same_v<V, engine::Vector2>) {
    return SavedSame(a.x, b.x) && SavedSame(a.y, b.y);
  } else if constexpr (std::is_same_v<V, engine::Vector3>) {
    return SavedSame(a.x, b.x) && SavedSame(a.y, b.y) && SavedSame(a.z, b.z);
  } else if constexpr (std::is_same_v<V, engine::Color>) {
    return SavedSame(a.r, b.r) && SavedSame(a.g, b.g) && SavedSame(a.b, b.b) && SavedSame(a.a, b.a);
  } else if constexpr (IsVector<V>::value) {
    using E = typename V::value_type;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SavedSame<E>(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (engine::IsOptional<V>::value) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || SavedSame(*a, *b);
  } else if constexpr (HasSchema<V>) {
    return V::Schema().Same(a, b);
  } else if constexpr (IsConfigRow<V>) {
    for (const auto& desc : DataConfig::RowSchema<V>::Fields()) {
      if (auto m = std::get_if<int V::*>(&desc.member)) {
        if (a.**m != b.**m) return false;
      } else if (auto t = std::get_if<std::string V::*>(&desc.member)) {
        if (!SameText(a.**t, b.**t)) return false;
      } else if (auto l = std::get_if<std::vector<int> V::*>(&desc.member)) {
        if (!SavedSame(a.**l, b.**l)) return false;
      } else if (auto f = std::get_if<bool V::*>(&desc.member)) {
        if (a.**f != b.**f) return false;
      } else {
        return false;
      }
    }
    return true;
  } else {
    thread_local std::string textA, textB;
    textA.clear();
    textB.clear();
    engine::JsonWriter writeA(textA), writeB(textB);
    engine::Codec<V>::Write(writeA, a);
    engine::Codec<V>::Write(writeB, b);
    return textA == textB;
  }
}

// Copies of one record's saved fields, one per table entry, kept by its owner between saves.
struct FieldCopies {
  std::vector<std::shared_ptr<void>> values;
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
    f.same = [member](const T& a, const T& b) { return SavedSame<M>(a.*member, b.*member); };
    f.copy = [member](const T& obj, std::shared_ptr<void>& copy) {
      if (copy)
        *static_cast<M*>(copy.get()) = obj.*member;  // the copy's storage is reused
      else
        copy = std::make_shared<M>(obj.*member);
    };
    f.matches = [member](const T& obj, const void* copy) {
      return SavedSame<M>(obj.*member, *static_cast<const M*>(copy));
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

  // Every field of `a` would be saved as the same text as `b`'s (SavedSame).
  bool Same(const T& a, const T& b) const {
    for (const auto& f : fields_) {
      if (!f.same(a, b)) return false;
    }
    return true;
  }
  // Takes copies of every field, reusing the storage of copies taken before.
  void Copy(const T& obj, FieldCopies& copies) const {
    copies.values.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i].copy(obj, copies.values[i]);
  }
  // Every field would be saved as the same text as its copy; false without copies of them all.
  bool Matches(const T& obj, const FieldCopies& copies) const {
    if (copies.values.size() != fields_.size()) return false;
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (!copies.values[i] || !fields_[i].matches(obj, copies.values[i].get())) return false;
    }
    return true;
  }

  size_t size() const { return fields_.size(); }

 private:
  struct Field {
    const char* name = "";
    bool nullable = false;  // null means "none" rather than "not given"
    std::function<void(const T&, engine::JsonWriter&)> write;
    std::function<bool(T&, const Json&, bool)> read;
    std::function<bool(const T&, const T&)> same;
    std::function<void(const T&, std::shared_ptr<void>&)> copy;
    std::function<bool(const T&, const void*)> matches;
  };
  std::vector<Field> fields_;
};

}  // namespace Framework::DataSource

// A field saved under its member's own name.
#define GAME_FIELD(T, member) .Add(#member, &T::member)
