#include "data/DataConfig/BasicAttribute.h"

#include "data/DataConfig/RowSchema.h"

namespace Framework::DataConfig {

// A bare attribute block: the twenty fields under their own names.
std::string BasicAttribute::ToString() const {
  CsvBuff block;
  static_cast<BasicAttribute&>(block) = *this;
  nlohmann::ordered_json all = ToJson(block);
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  std::size_t n = 0;
  for (auto it = all.begin(); it != all.end() && n < 20; ++it, ++n) out[it.key()] = *it;
  return out.dump();
}

std::string CsvItem::ToString() const { return ToJson(*this).dump(); }
std::string CsvWizard::ToString() const { return ToJson(*this).dump(); }
std::string CsvSkill::ToString() const { return ToJson(*this).dump(); }
std::string CsvEquipUp::ToString() const { return ToJson(*this).dump(); }
std::string CsvBuff::ToString() const { return ToJson(*this).dump(); }

CsvItem CsvItem::Clone() const { return *this; }

}  // namespace Framework::DataConfig
