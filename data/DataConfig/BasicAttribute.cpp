#include "data/DataConfig/BasicAttribute.h"

#include "data/DataConfig/RowSchema.h"

namespace Framework::DataConfig {

// A bare attribute block: the twenty fields under their own names.
namespace {
template <class Row>
std::string Text(const Row& row) {
  std::string text;
  engine::JsonWriter w(text);
  WriteJson(w, row);
  return text;
}
}  // namespace

std::string BasicAttribute::ToString() const {
  CsvBuff block;
  static_cast<BasicAttribute&>(block) = *this;
  std::string text;
  engine::JsonWriter w(text);
  w.BeginObject();
  WriteFields(w, block, 20);  // every row lists the twenty attributes first
  w.EndObject();
  return text;
}

std::string CsvItem::ToString() const { return Text(*this); }
std::string CsvWizard::ToString() const { return Text(*this); }
std::string CsvSkill::ToString() const { return Text(*this); }
std::string CsvEquipUp::ToString() const { return Text(*this); }
std::string CsvBuff::ToString() const { return Text(*this); }

CsvItem CsvItem::Clone() const { return *this; }

}  // namespace Framework::DataConfig
