#pragma once
// What the dungeon screens share around a start or a sweep: the entries of a dungeon type, the
// quest counters a start or a sweep raises, the refusals in the order the screens check them, and
// the level start itself as one player action with its bookkeeping.
#include <string>

namespace Game::Scripts::Game::UIViews::DungeonEntry {

inline constexpr const char* kNoEntriesText = "今日次数已用完，明天再来吧";
inline constexpr const char* kNoTicketText = "扫荡卷不够，无法扫荡";
inline constexpr int kSweepTicketId = 1007;
// The tomb is always entered at its first room, whatever floor is selected.
inline constexpr int kTombLevel = 30101;

// Entries left today for a dungeon type; 0 without player data.
int EntriesLeft(int towerType);
// The quest counters of one start or sweep of a dungeon type.
void CountEntry(int towerType);

// Why a start or sweep is refused, checked in this order; None lets it go on.
enum class Refusal { None, FullBag, NoEntries };
// `bagChecked`: whether the bag limit applies to this start (guard floors from the picker, every
// tower start). `entries`: the entries the caller holds for the type.
Refusal Check(bool bagChecked, int entries);
// Shows the refusal (the full-bag dialog, or the click and the no-entries tip); false for None.
bool Refuse(Refusal refusal);

// Starts `levelId` as a dungeon floor in one player action: the level start sequence, the entry
// spent (`entriesAfter` saved for `entryType`), the quest counters of `counterType`, the lobby bars
// hidden again and the start sound.
void Start(int levelId, int entryType, int entriesAfter, int counterType);

}  // namespace Game::Scripts::Game::UIViews::DungeonEntry
