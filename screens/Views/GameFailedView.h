#pragma once
// The defeat screen ("GameFailedView", module "game", Load layer): pauses the battle, lists the
// goods picked up in the level, and offers the return to the lobby (keeping the picked-up
// cultivation and jade), four shortcuts to the development screens (without that credit) and a
// revive by rewarded video. One way out per showing: the close it asks for is only queued, so
// later presses and video outcomes do nothing until the screen is shown again. The coordinator
// opens it, by the key its defeat delay declares.
#include <string>
#include <vector>

#include "battle/Views/DefeatScreenDelay.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Views/BattleResultView.h"

namespace engine {
class TemplateAsset;
}
namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::UIViews {

class GameFailedView : public BattleResultView {
 public:
  static constexpr Framework::Manager::ViewKey Key = DefeatScreenDelay::kGameFailedView;
  // The purpose tag of this screen's video: the lead's revive, "主角复活".
  static constexpr const char* kPlacementTag = "b9f5d1a7c3e046";
  // Goods beyond which the list scrolls.
  static constexpr int kNoScrollMax = 10;

  engine::Ref<Framework::Pool::ObjectPool> m_objectPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::Text> m_useTimeTxt;
  engine::Ref<engine::Text> m_lianZhangTxt;
  engine::Ref<engine::Button> m_returnBtn;
  engine::Ref<engine::Button> m_ReviveBtn;
  // [0] level-up, [1] skills, [2] enhance, [3] refine.
  std::vector<engine::Ref<engine::Button>> m_btnList;
  engine::Ref<engine::GameObject> m_effectImg;
  DropItemInfo dropInfo;

  GameFailedView() : BattleResultView(Key, kPlacementTag) {}
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  int RetSetItem(const Framework::DataConfig::CsvTower* tower);
  void OnClickReturn();
  void OnClickRevive();
  void OnClickUpgrade() { Shortcut(0); }
  void OnClickSkill() { Shortcut(1); }
  void OnClickQiangha() { Shortcut(2); }
  void OnClickJinLian() { Shortcut(3); }
  // The video's outcome: a watched video, or one that failed to load or play, revives alike.
  void OnPlayerReturn();
  void GameExit();

  bool scrolls() const { return scrolls_; }

  static const engine::FieldTable& Schema();

 private:
  void Shortcut(int index);
  void ShowEffect();

  bool scrolls_ = false;
  engine::UiConnection return_, revive_;
  std::vector<engine::UiConnection> shortcuts_;
  std::shared_ptr<engine::TemplateAsset> _defaultTx;
  engine::Ref<engine::GameObject> _cgtxGO;
  uint64_t effectCall_ = 0;
};

}  // namespace Game::Scripts::Game::UIViews
