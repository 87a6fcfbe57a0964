#include <utility>

#include <nlohmann/json.hpp>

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

std::string KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int: return "a 32-bit integer";
    case FieldKind::Text: return "a string";
    case FieldKind::List: return "an array of 32-bit integers";
    case FieldKind::Bool: return "true or false";
  }
  return "?";
}

template <class Row>
void ReadTable(const nlohmann::json& doc, std::vector<Row>& out, std::vector<ConfigProblem>& problems) {
  const char* table = RowSchema<Row>::kTable;
  auto it = doc.find(table);
  if (it == doc.end() || it->is_null()) return;
  if (!it->is_array()) {
    problems.push_back({table, "", "", std::string("table must be an array of row objects, found ") + it->type_name()});
    return;
  }
  out.reserve(it->size());
  std::vector<std::string_view> bad;
  std::size_t index = 0;
  for (const auto& element : *it) {
    if (!element.is_object()) {
      problems.push_back({table, "#" + std::to_string(index), "",
                          std::string("row must be an object, found ") + element.type_name()});
      ++index;
      continue;
    }
    Row row;
    bad.clear();
    if (!FromJson(element, row, &bad)) {
      std::string key = KeyText(row);
      if (key.empty() || key == "0") key = "#" + std::to_string(index);
      for (std::string_view name : bad) {
        const auto* desc = RowSchema<Row>::Find(name);
        problems.push_back({table, key, std::string(name),
                            "must be " + KindName(desc->Kind()) + ", found " +
                                std::string(element.at(std::string(name)).type_name())});
      }
    }
    out.push_back(std::move(row));
    ++index;
  }
}

}  // namespace

bool ConfigReader::Read(std::string_view text, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  const std::size_t before = problems.size();
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    problems.push_back({"", "", "", std::string("not valid JSON: ") + e.what()});
    return false;
  }
  if (!doc.is_object()) {
    problems.push_back({"", "", "", std::string("must be a JSON object of tables, found ") + doc.type_name()});
    return false;
  }
  ConfigTables result;
  ReadTable(doc, result.storyList, problems);
  ReadTable(doc, result.dropList, problems);
  ReadTable(doc, result.levelList, problems);
  ReadTable(doc, result.coefList, problems);
  ReadTable(doc, result.itemList, problems);
  ReadTable(doc, result.questList, problems);
  ReadTable(doc, result.wizardList, problems);
  ReadTable(doc, result.towerList, problems);
  ReadTable(doc, result.skillList, problems);
  ReadTable(doc, result.equipupList, problems);
  ReadTable(doc, result.tiaoxiList, problems);
  ReadTable(doc, result.buffList, problems);
  tables = std::move(result);
  return problems.size() == before;
}

}  // namespace Framework::DataConfig
