#pragma once
// The lobby's feature locks and red-dot tests, in one place: a tab is open when its entity's
// unlock test passes or its feature flag is set; a closed tab's tip text is the one its test
// wrote. The red dots count the entity tests only (a feature opened by its flag alone gets none).
#include <string>

namespace Game::Scripts::Game::UIViews::LobbyFeatures {

enum class Feature { ShenFa, Role, JiangHu, Shop, LoginGame, Missions };

// Whether the feature is open now; when closed, `tip` receives its lock text.
bool IsOpen(Feature feature, std::string* tip = nullptr);

// The red dots of the skill, character and chest tabs.
bool SkillDot();
bool PlayerDot();
bool ChestDot();

}  // namespace Game::Scripts::Game::UIViews::LobbyFeatures
