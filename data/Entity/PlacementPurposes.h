#pragma once
// What each rewarded-video placement is for: the label the player snapshot shows and the counter
// of the rewarded-video statistics it raises. A view that passes its own placement is counted
// under its own purpose; the common placement counts as offline income.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Game::Scripts::Entity {

class PlacementUMInfoEntity;

struct PlacementPurpose {
  std::string_view placementId;
  std::string_view label;
  // The counter raised besides `allTime`; null when there is none, or when it depends on the
  // chest just opened (`byChest`).
  int32_t PlacementUMInfoEntity::*counter = nullptr;
  bool byChest = false;
};

// The placement every rewarded-video view shows unless it passes its own.
inline constexpr std::string_view kCommonPlacementId = "b2e4d9c1a08f73";

std::span<const PlacementPurpose> PlacementPurposes();
// The purpose of a placement; null for an unlisted one.
const PlacementPurpose* FindPlacementPurpose(std::string_view placementId);
// The placement of a purpose label ("签到双倍", ...); the common placement for an unknown label.
std::string_view PlacementIdFor(std::string_view label);
// The purpose tag a rewarding view uses for a label: the settings' tag for it, else the built-in
// placement of the label.
std::string PurposeTagFor(std::string_view label);

}  // namespace Game::Scripts::Entity
