#pragma once
// The tutorial's one-shot help bubbles: the qi-gathering, refining and re-roll screens each pop
// their bubble up while its preference is 0 and set it to 1 once the player has done what the
// bubble explains, so it never shows again on that installation. They sit apart from the tutorial
// step, on the screens' floor, because the three screens live in different screen libraries.
#include <string_view>

namespace Game::Scripts::Game::UIViews {

struct OneShotHint {
  std::string_view key;   // the int preference, 0 (or missing) until the deed is done
  std::string_view text;  // the bubble's text
};

// Qi gathering: set once the player upgrades a qi track there.
inline constexpr OneShotHint kJuQiHint{"yindao_juqi", "等级越高，技能产出资源所需时间越短。聚气丹可从签到、宝箱、Boss怪物等途径获得"};
// Equipment refining: set once the player refines (once or ten times).
inline constexpr OneShotHint kJingLianHint{"yindao_jinglian", "精炼对部位的附加属性进行升级，需要消耗灵玉"};
// Equipment re-roll: set once the player asks for a re-roll.
inline constexpr OneShotHint kXiLianHint{"yindao_xilian", "洗练是对部位的附加属性进行更换，满附加属性才是最终的追求"};

// Whether the screen should pop the bubble up now (its preference still 0). Without a preference
// store the bubble shows: a help text shown twice is the harmless side.
bool HintPending(const OneShotHint& hint);
// Records that the deed was done: the bubble stays away from now on. Inside an open player action
// the write lands with the action's commit.
void HintDone(const OneShotHint& hint);
// Reads and sets in one: true the first time (the bubble should show), false ever after. For a
// screen whose bubble is spent by being seen.
bool TakeHint(const OneShotHint& hint);

}  // namespace Game::Scripts::Game::UIViews
