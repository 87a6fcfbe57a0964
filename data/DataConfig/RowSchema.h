#pragma once
// One descriptor table per row class: field name -> member. The reader, the JSON writer and
// the validator all walk these tables, so a field is named in exactly one place.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/CsvRows.h"
#include "engine/template/JsonWriter.h"

namespace Framework::DataConfig {

enum class FieldKind { Int, Text, List, Bool };

template <class Row>
struct FieldDesc {
  using Member = std::variant<int Row::*, std::string Row::*, std::vector<int> Row::*, bool Row::*>;
  std::string_view name;
  Member member;

  FieldKind Kind() const { return static_cast<FieldKind>(member.index()); }
};

// Specialised for each row class: the document key of its table, the name of its key field
// and its fields in declaration order.
template <class Row>
struct RowSchema;

#define GAME_DECLARE_ROW_SCHEMA(Row)                          \
  template <>                                                 \
  struct RowSchema<Row> {                                     \
    static const char* const kTable;                          \
    static const char* const kKey;                            \
    static std::span<const FieldDesc<Row>> Fields();          \
    static const FieldDesc<Row>* Find(std::string_view name); \
  };

GAME_DECLARE_ROW_SCHEMA(CsvStory)
GAME_DECLARE_ROW_SCHEMA(CsvDrop)
GAME_DECLARE_ROW_SCHEMA(CsvLevel)
GAME_DECLARE_ROW_SCHEMA(CsvCoef)
GAME_DECLARE_ROW_SCHEMA(CsvItem)
GAME_DECLARE_ROW_SCHEMA(CsvQuest)
GAME_DECLARE_ROW_SCHEMA(CsvWizard)
GAME_DECLARE_ROW_SCHEMA(CsvTower)
GAME_DECLARE_ROW_SCHEMA(CsvSkill)
GAME_DECLARE_ROW_SCHEMA(CsvEquipUp)
GAME_DECLARE_ROW_SCHEMA(CsvTiaoXi)
GAME_DECLARE_ROW_SCHEMA(CsvBuff)

#undef GAME_DECLARE_ROW_SCHEMA

// Writes the row as one object, every field in declaration order (the form rows are saved in).
template <class Row>
void WriteJson(engine::JsonWriter& w, const Row& row);
// Writes the first `count` fields as members of the object the writer has open.
template <class Row>
void WriteFields(engine::JsonWriter& w, const Row& row, std::size_t count);

// Fills the fields the object names, leaves absent (or null) ones as they are and ignores unknown
// names; a value of the wrong JSON type is refused: the field keeps its value and the field's
// name is appended to `badFields`.
template <class Row>
bool FromJson(const nlohmann::json& object, Row& row, std::vector<std::string_view>* badFields = nullptr);

// The key of a row as text ("1001", "Role_Strength"), for messages.
template <class Row>
std::string KeyText(const Row& row);

}  // namespace Framework::DataConfig
