#include "data/Manager/ItemDisplay.h"

#include <array>

#include <fmt/format.h>

#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Items {

namespace {
struct Row {
  std::string_view name;
  const char* code;
  uint8_t r, g, b;
  bool percent;
};
constexpr std::array<Row, 12> kLooks{{
    {"生命上限", "#0DC900FF", 13, 201, 0, false},
    {"杀怪修为", "#0DC900FF", 13, 201, 0, true},
    {"无视防御", "#1B61DBFF", 27, 97, 219, true},
    {"无视攻击", "#1B61DBFF", 27, 97, 219, true},
    {"会心一击", "#1B61DBFF", 27, 97, 219, true},
    {"防御成功率", "#1B61DBFF", 27, 97, 219, true},
    {"攻击增加", "#dd21f9FF", 221, 33, 249, true},
    {"攻击速度", "#dd21f9FF", 221, 33, 249, true},
    {"伤害附加", "#dd21f9FF", 221, 33, 249, false},
    {"伤害吸收", "#dd21f9FF", 221, 33, 249, false},
    {"生命吸取", "#ff6c00FF", 255, 108, 0, true},
    {"卓越攻击", "#ff6c00FF", 255, 108, 0, true},
}};
}  // namespace

PropertyLook LookOfProperty(std::string_view name) {
  for (const Row& row : kLooks)
    if (row.name == name) return {row.code, row.r, row.g, row.b, row.percent};
  return {"#1C3F74FF", 28, 63, 116, false};
}

std::string PropertyValueText(int32_t value, bool isPercent) {
  if (isPercent) return fmt::format("{:.2f}%", static_cast<float>(value) / 100.0f);
  return Framework::Utilities::Utilities::FormatMoneyCount(value);
}

}  // namespace Game::Scripts::Items
