#pragma once
// The developer console's commands: a command word with a number changes the player's data
// directly (currencies, level, progress, slot levels, equipment, skills, feature locks, dungeon
// uses, items). Each run is one player action; "SyncMainPlayer" follows every run, after any
// event of the command itself. A developer tool: currencies are set as typed, negative ones too.
// Only builds with the developer tools (GAME_DEV_TOOLS) define ParseNumber and Run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Scripts::Game::UIViews::DevConsole {

inline constexpr const char* kChapterRangeTip = "输入1-10章节";
inline constexpr const char* kLastChapterTip = "已是最高章节，无法再通关了";
inline constexpr const char* kBadLevelIdTip = "输入剧情id有误，请输入正确剧情id";

// The number field: empty (or blanks) is 0, else a whole number in 32 bits with an optional
// sign; anything else is none.
std::optional<int32_t> ParseNumber(std::string_view text);

// Runs `word` (any case) with the number text. False when the number does not read: then
// nothing changes and nothing is sent. A word the console does not know changes nothing but
// still sends "SyncMainPlayer".
bool Run(std::string_view word, std::string_view numberText);

// The console's words by the titles of its rows ("修改修为数量" -> "xw"); empty for a title the
// console does not know.
std::string WordOfTitle(std::string_view title);

}  // namespace Game::Scripts::Game::UIViews::DevConsole
