#pragma once
// What the battle's three result screens (victory, defeat, pause) share: the bus calls they make,
// the player records they read and the sizes their reward lists give their panels.
#include <string>

#include "framework/Manager/ViewEventArgs.h"

namespace engine {
class GameObject;
class Component;
class TemplateAsset;
class Lifetime;
}  // namespace engine
namespace Framework::Manager {
class AdvertisementEventArgs;
}
namespace Game::Scripts::Entity {
class PlayerEntity;
class MainQuestEntity;
class MainSundryEntity;
class FunctionOpenEntity;
}  // namespace Game::Scripts::Entity

namespace Game::Scripts::Game::UIViews::BattleResult {

// The victory screen's added panel height for n cells: 164 per further row of five, 394 once the
// list scrolls (16 cells and more).
int VictoryExtra(int n);
// The pause screen's: 156 per further row of five up to 15 cells, 372 from 16.
int PauseExtra(int n);

void ShowView(Framework::Manager::UIRootLayer layer, const std::string& view, const std::string& module);
void CloseView(Framework::Manager::UIRootLayer layer, const std::string& view);
void PlayClick();
void PlaySound(const std::string& module, const std::string& name);
void StopSound(const std::string& module, const std::string& name);

Entity::PlayerEntity* Player();
Entity::MainQuestEntity* Quests();
Entity::MainSundryEntity* Sundry();
Entity::FunctionOpenEntity* Features();

// "最高连斩：{best combo}" and "游戏耗时：" with the whole seconds of `seconds`.
std::string ComboText();
std::string UseTimeText(float seconds);

// Sets the height of a rectangle, its width kept.
void SetHeight(engine::GameObject* go, float height);
// The scroll view of `path` under `root`: scrolled to the top, vertical scrolling on or off.
void SetScroll(engine::GameObject* root, const char* path, bool vertical);
// A rewarded video asked for by a screen: `placementId` takes the screen's purpose tag until the
// screen's own answer arrives. TakeOwnVideo is true, and clears the tag, only for an outcome of
// this screen's request while the tag is still set.
void RequestVideo(std::string& placementId, const char* tag, const engine::Lifetime* screen);
bool TakeOwnVideo(std::string& placementId, const char* tag, const Framework::Manager::AdvertisementEventArgs& outcome,
                  const engine::Lifetime* screen);

// The effect template of module "main" named `name`, read straight from the asset store; null
// (logged) when it is missing.
std::shared_ptr<engine::TemplateAsset> LoadEffect(const std::string& name);

}  // namespace Game::Scripts::Game::UIViews::BattleResult
