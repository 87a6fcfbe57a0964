#pragma once
// The six equipment slots by item type (10 weapon to 15 boots) and their enumerator names, which
// key the slots' fight blocks.
#include <array>
#include <string>

namespace Game::Scripts::Entity {

enum class ItemType : int { WuQi = 10, TouKui = 11, XiongJia = 12, YaoDai = 13, HuShou = 14, XueZi = 15 };

inline constexpr int kFirstSlotType = 10;
inline constexpr int kSlotCount = 6;

inline bool IsSlotType(int itemType) { return itemType >= kFirstSlotType && itemType < kFirstSlotType + kSlotCount; }

// "WuQi" ... "XueZi"; "" for any other type.
inline std::string SlotName(int itemType) {
  static const std::array<const char*, kSlotCount> names{"WuQi", "TouKui", "XiongJia", "YaoDai", "HuShou", "XueZi"};
  return IsSlotType(itemType) ? names[static_cast<size_t>(itemType - kFirstSlotType)] : "";
}

}  // namespace Game::Scripts::Entity
