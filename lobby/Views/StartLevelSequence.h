#pragma once
// The one routine through which the lobby starts a battle: the lobby's character model and bars
// go, the lead's life is restored, the entry mode is chosen, "OnStartGame" is dispatched and the
// level's stamina is charged. Its inputs are in the player data: PlayerEntity::leveId (the row to
// start), PlayerEntity::needVitality (its cost) and MainSundryEntity::isFuBenGame (a dungeon
// start, which costs no stamina).
#include <optional>

#include "battle/Define/EnterGameMode.h"

namespace Game::Scripts::Game::UIViews {

inline constexpr int kMainLineBagLimit = 120;
inline constexpr int kDungeonBagLimit = 180;
inline constexpr const char* kFullBagText = "背包空间太小了，分解一下装备吧！";
inline constexpr const char* kStaminaShortText = "体力不足提示";

// The mode a start of the current inputs takes, and whether it is charged; none without player
// data. The dungeon flag is read first: a dungeon floor is never the main-line progress.
struct StartEntry {
  Scripts::Define::EnterGameMode mode = Scripts::Define::EnterGameMode::Normal;
  bool charged = false;
};
std::optional<StartEntry> ChooseEntry();

// What a charged start does when the balance cannot pay the level's cost. The chapter screen
// refuses it; the opening and the school choice start whatever the balance, and charge only a
// cost the balance covers.
enum class StaminaRule {
  RefuseWhenShort,
  StartAnyway,
};

// Runs the routine. Under RefuseWhenShort a charged start that the player's stamina cannot pay is
// refused with the tip "体力不足提示" before anything is torn down; answers whether the level was
// started.
bool StartLevelSequence(StaminaRule rule);

// Number of entries in the player's bag.
int BagCount();
// The confirm-only dialog "CommonHintView" whose confirm opens the decomposition page.
void ShowFullBagDialog();
// Starts the stamina refill countdown when stamina is below its cap and none is running.
void StartStaminaRefill();

}  // namespace Game::Scripts::Game::UIViews
