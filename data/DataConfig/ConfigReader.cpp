#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/RowSchema.h"

namespace Framework::DataConfig {

std::string ConfigProblem::ToLine() const {
  std::string line = table.empty() ? std::string("document") : table;
  if (!rowId.empty()) line += "[" + rowId + "]";
  if (!field.empty()) line += "." + field;
  line += ": ";
  line += message;
  return line;
}

namespace {

// The document is read by simdjson. One walk over the tables serves two document models: a
// document simdjson refuses is parsed again by nlohmann, which either gives the error with its
// line and column or, for the valid JSON simdjson does not take (integers beyond 64 bits, which
// nlohmann reads as floats; a leading byte-order mark; nesting deeper than 1024), is walked the
// same way, so every document reads as it always has.

// JSON types by the names the messages use (nlohmann's type names).
enum class JsonType { Null, Object, Array, String, Boolean, Number };

const char* TypeName(JsonType type) {
  switch (type) {
    case JsonType::Null: return "null";
    case JsonType::Object: return "object";
    case JsonType::Array: return "array";
    case JsonType::String: return "string";
    case JsonType::Boolean: return "boolean";
    case JsonType::Number: return "number";
  }
  return "?";
}

bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

struct SimdModel {
  using Value = simdjson::dom::element;

  static JsonType Type(Value v) {
    switch (v.type()) {
      case simdjson::dom::element_type::ARRAY: return JsonType::Array;
      case simdjson::dom::element_type::OBJECT: return JsonType::Object;
      case simdjson::dom::element_type::STRING: return JsonType::String;
      case simdjson::dom::element_type::BOOL: return JsonType::Boolean;
      case simdjson::dom::element_type::NULL_VALUE: return JsonType::Null;
      default: return JsonType::Number;
    }
  }
  // Only a literal without fraction or exponent is an integer ("1.0" is refused): an unsigned
  // 64-bit value is out of range anyway, a double is never taken.
  static bool Int(Value v, int& out) {
    if (v.type() != simdjson::dom::element_type::INT64) return false;
    const std::int64_t i = v.get_int64().value_unsafe();
    if (!FitsInt(i)) return false;
    out = static_cast<int>(i);
    return true;
  }
  static std::string_view Text(Value v) { return v.get_string().value_unsafe(); }
  static bool Bool(Value v) { return v.get_bool().value_unsafe(); }
  // The callers have checked the type; the object and array views are copied out of their
  // results before use, since value_unsafe() answers a reference into the result.
  static std::size_t Size(Value array) {
    const simdjson::dom::array a = array.get_array().value_unsafe();
    return a.size();
  }
  template <class Fn>
  static void Fields(Value object, Fn&& fn) {
    const simdjson::dom::object o = object.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair field : o) fn(field.key, field.value);
  }
  template <class Fn>
  static void Elements(Value array, Fn&& fn) {
    const simdjson::dom::array a = array.get_array().value_unsafe();
    for (simdjson::dom::element e : a) fn(e);
  }
};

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

std::string KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int: return "a 32-bit integer";
    case FieldKind::Text: return "a string";
    case FieldKind::List: return "an array of 32-bit integers";
    case FieldKind::Bool: return "true or false";
  }
  return "?";
}

struct BadField {
  std::string_view name;
  JsonType found;
};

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

// Rows list their fields in declaration order, most of them leaving some out, so the search
// goes forward from the field after the last one matched; the name index serves the rest.
template <class Row>
class FieldLookup {
 public:
  const FieldDesc<Row>* Find(std::string_view name) {
    for (std::size_t i = next_; i < fields_.size(); ++i) {
      if (fields_[i].name == name) {
        next_ = i + 1;
        return &fields_[i];
      }
    }
    const FieldDesc<Row>* desc = RowSchema<Row>::Find(name);
    if (desc != nullptr) next_ = static_cast<std::size_t>(desc - fields_.data()) + 1;
    return desc;
  }
  void NewRow() { next_ = 0; }

 private:
  std::span<const FieldDesc<Row>> fields_ = RowSchema<Row>::Fields();
  std::size_t next_ = 0;
};

// Fills the fields the object names. A field given twice takes its last value, as a JSON object
// model keeps it; null counts as absent; unknown names are ignored. Fields of the wrong type are
// collected in name order, the order the reader has always reported them in.
template <class Model, class Row>
void ReadRow(typename Model::Value object, Row& row, FieldLookup<Row>& lookup, std::vector<BadField>& bad) {
  lookup.NewRow();
  Model::Fields(object, [&](std::string_view key, typename Model::Value v) {
    const FieldDesc<Row>* desc = lookup.Find(key);
    if (desc == nullptr) return;
    if (!bad.empty()) std::erase_if(bad, [&](const BadField& b) { return b.name == desc->name; });
    const JsonType type = Model::Type(v);
    if (type == JsonType::Null) {
      static const Row defaults{};
      std::visit([&](auto member) { row.*member = defaults.*member; }, desc->member);
      return;
    }
    if (!ReadField<Model>(*desc, v, type, row)) bad.push_back({desc->name, type});
  });
  if (bad.size() > 1)
    std::sort(bad.begin(), bad.end(), [](const BadField& a, const BadField& b) { return a.name < b.name; });
}

template <class Model, class Row>
void ReadTable(const typename Model::Value* table, std::vector<Row>& out, std::vector<ConfigProblem>& problems) {
  const char* name = RowSchema<Row>::kTable;
  // A missing table, or one given as null, stays empty.
  if (table == nullptr) return;
  const JsonType type = Model::Type(*table);
  if (type == JsonType::Null) return;
  if (type != JsonType::Array) {
    problems.push_back({name, "", "", std::string("table must be an array of row objects, found ") + TypeName(type)});
    return;
  }
  out.reserve(Model::Size(*table));
  FieldLookup<Row> lookup;
  std::vector<BadField> bad;
  std::size_t index = 0;
  Model::Elements(*table, [&](typename Model::Value element) {
    const JsonType rowType = Model::Type(element);
    if (rowType != JsonType::Object) {
      problems.push_back({name, "#" + std::to_string(index), "", std::string("row must be an object, found ") + TypeName(rowType)});
      ++index;
      return;
    }
    Row& row = out.emplace_back();
    bad.clear();
    ReadRow<Model>(element, row, lookup, bad);
    if (!bad.empty()) {
      std::string key = KeyText(row);
      if (key.empty() || key == "0") key = "#" + std::to_string(index);
      for (const BadField& b : bad)
        problems.push_back({name, key, std::string(b.name),
                            "must be " + KindName(RowSchema<Row>::Find(b.name)->Kind()) + ", found " + TypeName(b.found)});
    }
    ++index;
  });
}

// The twelve tables in the order they are read (and their problems reported).
constexpr std::size_t kTableCount = 12;
const std::array<std::string_view, kTableCount> kTables = {
    RowSchema<CsvStory>::kTable,  RowSchema<CsvDrop>::kTable,    RowSchema<CsvLevel>::kTable,
    RowSchema<CsvCoef>::kTable,   RowSchema<CsvItem>::kTable,    RowSchema<CsvQuest>::kTable,
    RowSchema<CsvWizard>::kTable, RowSchema<CsvTower>::kTable,   RowSchema<CsvSkill>::kTable,
    RowSchema<CsvEquipUp>::kTable, RowSchema<CsvTiaoXi>::kTable, RowSchema<CsvBuff>::kTable};

template <class Model>
bool ReadDocument(typename Model::Value doc, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  const JsonType type = Model::Type(doc);
  if (type != JsonType::Object) {
    problems.push_back({"", "", "", std::string("must be a JSON object of tables, found ") + TypeName(type)});
    return false;
  }
  // A key given twice names its last table.
  std::array<typename Model::Value, kTableCount> found{};
  std::array<bool, kTableCount> present{};
  Model::Fields(doc, [&](std::string_view key, typename Model::Value v) {
    for (std::size_t i = 0; i < kTableCount; ++i) {
      if (key == kTables[i]) {
        found[i] = v;
        present[i] = true;
        break;
      }
    }
  });
  auto at = [&](std::size_t i) { return present[i] ? &found[i] : nullptr; };
  const std::size_t before = problems.size();
  ConfigTables result;
  ReadTable<Model>(at(0), result.storyList, problems);
  ReadTable<Model>(at(1), result.dropList, problems);
  ReadTable<Model>(at(2), result.levelList, problems);
  ReadTable<Model>(at(3), result.coefList, problems);
  ReadTable<Model>(at(4), result.itemList, problems);
  ReadTable<Model>(at(5), result.questList, problems);
  ReadTable<Model>(at(6), result.wizardList, problems);
  ReadTable<Model>(at(7), result.towerList, problems);
  ReadTable<Model>(at(8), result.skillList, problems);
  ReadTable<Model>(at(9), result.equipupList, problems);
  ReadTable<Model>(at(10), result.tiaoxiList, problems);
  ReadTable<Model>(at(11), result.buffList, problems);
  tables = std::move(result);
  return problems.size() == before;
}

}  // namespace

namespace {

// `padded`: the bytes after the text are readable, as simdjson needs.
bool ReadText(std::string_view text, bool padded, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  if (!text.empty()) {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(text.data(), text.size(), !padded).get(doc) == simdjson::SUCCESS)
      return ReadDocument<SimdModel>(doc, tables, problems);
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // Also a number beyond a double's range ("1e400"), which nlohmann reports as out of range.
    problems.push_back({"", "", "", std::string("not valid JSON: ") + e.what()});
    return false;
  }
  return ReadDocument<NlohmannModel>(&doc, tables, problems);
}

}  // namespace

static_assert(ConfigReader::kSpareBytes >= simdjson::SIMDJSON_PADDING);

bool ConfigReader::Read(std::string_view text, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  return ReadText(text, false, tables, problems);
}

bool ConfigReader::Read(const std::string& text, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  return ReadText(text, text.capacity() - text.size() >= kSpareBytes, tables, problems);
}

}  // namespace Framework::DataConfig
