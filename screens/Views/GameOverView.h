#pragma once
// The victory screen ("GameOverView", module "game", Load layer): pauses the battle, lists the
// level row's rewards and the goods picked up, shows the best combo and the battle's duration, and
// leaves the battle by a plain claim (credited here) or, outside the main line, by a claim doubled
// by a rewarded video (handed to the reward pop-up, which credits it). Each showing claims once:
// the close a claim asks for is only queued, so later presses and video outcomes do nothing.
// The coordinator opens it, by the key it declares. The plain claim lands in one player action
// with what the won level waited for (Ledger.h).
#include <string>

#include "battle/Manager/GameModule.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Views/BattleResultView.h"

namespace engine {
class TemplateAsset;
}
namespace Framework::DataConfig {
class CsvTower;
}
namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::UIViews {

class GameOverView : public BattleResultView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Manager::GameModule::kGameOverView;
  // The purpose tag of this screen's video (a configuration value like every ad identifier): the
  // doubled claim of a won level, "通关双倍收益".
  static constexpr const char* kPlacementTag = "b6e0c4a8d2f359";
  static constexpr int m_minBgHeight = 1200;
  static constexpr int m_minItemHeight = 190;

  engine::Ref<Framework::Pool::ObjectPool> m_objectPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::Text> m_useTimeTxt;
  engine::Ref<engine::Text> m_lianZhangTxt;
  engine::Ref<engine::Button> m_getBtn;
  engine::Ref<engine::Button> m_towerBtn;
  engine::Ref<engine::Button> m_getDoubleBtn;
  engine::Ref<engine::GameObject> m_bgContainer;
  engine::Ref<engine::GameObject> m_itemContainer;
  engine::Vector2 m_bgVector{0.0f};
  engine::Vector2 m_itemVector{0.0f};
  DropItemInfo dropInfo;
  // A sound the template may give the screen; stopped on the way out when it still plays.
  engine::Ref<engine::AudioSource> audio;

  GameOverView() : BattleResultView(Key, kPlacementTag) {}
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  // Builds the reward list of the row (none: only the goods picked up). Answers the cells made.
  int RetSetItem(const Framework::DataConfig::CsvTower* tower);
  void OnClickGetItem();
  void OnClickGetDouble();
  // The video's outcome: a watched video, or one that failed to load or play, grants the doubled
  // claim alike.
  void OnPlayerReturn();
  void GameExit();
  // The plain claim of the coordinator's result when the screen cannot serve it (it cannot open,
  // or the game quits while it waits); `leave` also leaves the battle as the claim does.
  static void ClaimWithoutScreen(bool leave);

  bool scrolls() const { return scrolls_; }
  bool mainLine() const { return mainLine_; }

  static const engine::FieldTable& Schema();

 private:
  void SlideIn();
  void ShowEffect();
  // Credits a plain claim and moves the tutorial on, in one action that also releases the won
  // level's wait; answers the tutorial step found before.
  static int CreditPlainClaim(DropItemInfo& info);
  // What follows a plain claim: the opening's next part at the tutorial steps that have one, the
  // new-feature notice otherwise.
  static void AfterPlainClaim(int step);
  // The end of every way out after the lobby's return: the tutorial's step past the victory, the
  // low-life warning closed, the win sound stopped.
  static void LeaveTutorialStep();

  bool scrolls_ = false;
  bool mainLine_ = true;
  std::vector<int> rewardItems_;
  engine::UiConnection get_, tower_, double_;
  // The slide-in's resting places, read once from the template.
  bool restRead_ = false;
  engine::Vector3 _tfV[5]{};
  float _v3x = 0.0f;
  std::shared_ptr<engine::TemplateAsset> _defaultTx;
  engine::Ref<engine::GameObject> _cgtxGO;
};

}  // namespace Game::Scripts::Game::UIViews
