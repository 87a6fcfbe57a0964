#pragma once
// The defeat screen ("GameFailedView", module "game", Load layer): pauses the battle, lists the
// goods picked up in the level, and offers the return to the lobby (keeping the picked-up
// cultivation and jade), four shortcuts to the development screens (without that credit) and a
// revive by rewarded video. One way out per showing: the close it asks for is only queued, so
// later presses and video outcomes do nothing until the screen is shown again.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"
#include "lobby/Items/DropItemInfo.h"

namespace engine {
class TemplateAsset;
}
namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::UIViews {

class GameFailedView : public BaseView {
 public:
  static constexpr const char* kViewName = "GameFailedView";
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
  std::string PlacementId;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  int RetSetItem(const Framework::DataConfig::CsvTower* tower);
  void OnClickReturn();
  void OnClickRevive();
  void OnClickUpgrade() { Shortcut(0); }
  void OnClickSkill() { Shortcut(1); }
  void OnClickQiangha() { Shortcut(2); }
  void OnClickJinLian() { Shortcut(3); }
  void OnAdvertisementReward(const Framework::Manager::AdvertisementRewardEventArgs& e) { OnPlayerReturn(e); }
  void OnAdvertisementRewardLoadFail(const Framework::Manager::AdvertisementRewardLoadFailEventArgs& e) {
    OnPlayerReturn(e);
  }
  void OnAdvertisementRewardPlayFail(const Framework::Manager::AdvertisementRewardPlayFailEventArgs& e) {
    OnPlayerReturn(e);
  }
  void OnPlayerReturn(const Framework::Manager::AdvertisementEventArgs& outcome);
  void GameExit();

  bool scrolls() const { return scrolls_; }

  static const engine::FieldTable& Schema();

 private:
  void Shortcut(int index);
  void ShowEffect();

  bool shown_ = false;
  bool scrolls_ = false;
  Framework::Common::ConfirmLatch latch_;
  engine::UiConnection return_, revive_;
  std::vector<engine::UiConnection> shortcuts_;
  std::shared_ptr<engine::TemplateAsset> _defaultTx;
  engine::Ref<engine::GameObject> _cgtxGO;
  uint64_t effectCall_ = 0;
};

}  // namespace Game::Scripts::Game::UIViews
