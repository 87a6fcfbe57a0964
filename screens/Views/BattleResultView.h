#pragma once
// The base of the battle's three result screens (victory, defeat, pause): the coordinator's record
// they list (the battle coordinator GameModule, module 1 of the application root), the showing
// that pauses the battle and arms the screen's one way out, the rewarded video a screen may ask
// for, and the exit back to the lobby. With it, the player records they read, the bus calls and
// sounds they make and the sizes their reward lists give their panels.
#include <memory>
#include <string>
#include <vector>

#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"

namespace engine {
class GameObject;
class TemplateAsset;
}  // namespace engine
namespace Framework::DataConfig {
class CsvItem;
class CsvTower;
}  // namespace Framework::DataConfig
namespace Game::Scripts::Entity {
class PlayerEntity;
class MainQuestEntity;
class MainSundryEntity;
class FunctionOpenEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game::Manager {
class GameModule;
}  // namespace Game::Scripts::Game::Manager

namespace Game::Scripts::Game::UIViews {

class BattleResultView : public BaseView {
 public:
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  // Each showing: drawn in front of its layer, its way out armed, no video pending.
  void Init() override;
  // Closed, the screen hears no video outcome any more.
  void UnSubscribeEvents() override;

  // The screen's rewarded video; its PlacementId is the purpose tag while a video is pending.
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

 protected:
  // `view`: the screen's own key; `purposeTag`: what its rewarded video is for (none: no video).
  explicit BattleResultView(const Framework::Manager::ViewKey& view, std::string purposeTag = {});

  // The battle coordinator whose record the screen lists; null (logged) when module 1 is missing.
  Manager::GameModule* Coordinator() const;
  // The coordinator's record: the level row stored for the result (null when none), the goods
  // picked up in the level and the seconds of battle time; nothing without a coordinator.
  const Framework::DataConfig::CsvTower* ResultTower() const;
  const std::vector<const Framework::DataConfig::CsvItem*>& PickedItems() const;
  float UseTime() const;

  // "OnPauseGame": the battle stands still while the screen shows.
  void PauseBattle();
  // Asks for the screen's video, unless the screen has already been left; `grant` runs once, when
  // the video's outcome arrives, whether it was watched or failed to load or play.
  void RequestVideo(Framework::Manager::RewardedVideoRequest::Grant grant);
  // Back to the lobby, in this order: the lobby refreshes ("UpRedTips_WarView", "MyTargetUp",
  // "BaoXiang_Time"), the screen's close, "OnExitGame" and "Main_ShowTopAndBottom".
  void LeaveBattle();
  void CloseSelf();
  // The battle's low-life warning, closed with the screen.
  static void CloseHealthWarning();

  // One way out per showing: the close a way out asks for is only queued, so later presses and
  // video outcomes do nothing until the screen is shown again.
  Framework::Common::ConfirmLatch latch_;

 private:
  Framework::Manager::ViewKey key_;
  Framework::Manager::RewardedVideoRequest video_;
  bool shown_ = false;
};

namespace BattleResult {

// The victory screen's added panel height for n cells: 164 per further row of five, 394 once the
// list scrolls (16 cells and more).
int VictoryExtra(int n);
// The pause screen's: 156 per further row of five up to 15 cells, 372 from 16.
int PauseExtra(int n);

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

// The effect template of module "main" named `name`, read straight from the asset store; null
// (logged) when it is missing.
std::shared_ptr<engine::TemplateAsset> LoadEffect(const std::string& name);

}  // namespace BattleResult

}  // namespace Game::Scripts::Game::UIViews
