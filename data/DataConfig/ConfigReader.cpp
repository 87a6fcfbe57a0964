#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/FieldReader.h"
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

using detail::JsonType;
using detail::NlohmannModel;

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
    if (!detail::FitsInt(i)) return false;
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
    if (!detail::ReadField<Model>(*desc, v, type, row)) bad.push_back({desc->name, type});
  });
  if (bad.size() > 1)
    std::sort(bad.begin(), bad.end(), [](const BadField& a, const BadField& b) { return a.name < b.name; });
}

template <class Model, class Row>
void ReadTable(typename Model::Value doc, std::vector<Row>& out, std::vector<ConfigProblem>& problems) {
  const char* name = RowSchema<Row>::kTable;
  // A key given twice names its last table. A missing table, or one given as null, stays empty.
  std::optional<typename Model::Value> table;
  Model::Fields(doc, [&](std::string_view key, typename Model::Value v) {
    if (key == name) table = v;
  });
  if (!table) return;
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

template <class Model>
bool ReadDocument(typename Model::Value doc, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  const JsonType type = Model::Type(doc);
  if (type != JsonType::Object) {
    problems.push_back({"", "", "", std::string("must be a JSON object of tables, found ") + TypeName(type)});
    return false;
  }
  const std::size_t before = problems.size();
  ConfigTables result;
  ForEachTable([&](auto& list) { ReadTable<Model>(doc, list, problems); }, result);
  tables = std::move(result);
  return problems.size() == before;
}

// Finds where nlohmann stops reading a text it refuses: its DOM parser reports a number beyond
// a double's range without a place, so a parse that keeps nothing is run again for the offset.
class ErrorOffset final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t offset = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    offset = position;
    return false;
  }
};

// " at line L, column C" of the byte where parsing stopped, as nlohmann words its own places.
std::string PlaceOfError(std::string_view text) {
  ErrorOffset sax;
  nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
  const std::size_t end = std::min(sax.offset, text.size());
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return " at line " + std::to_string(line) + ", column " + std::to_string(column);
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
  } catch (const nlohmann::json::parse_error& e) {
    problems.push_back({"", "", "", std::string("not valid JSON: ") + e.what()});
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double's range ("1e400"), which nlohmann reports as out of range.
    problems.push_back({"", "", "", std::string("not valid JSON: ") + e.what() + PlaceOfError(text)});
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
