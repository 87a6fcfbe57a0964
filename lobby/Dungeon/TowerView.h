#pragma once
// The floor picker of the guard, trial and tomb lines: the floors the player's level has opened as
// a paged strip, the selected floor's rewards, level, entries and title, its challenge and, once
// the floor is passed, its sweep. It records each floor's passed flag and sweep award from the end
// of the battles it started; its bus listeners stay while the hub is hidden for the battle.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Items/ItemIcon.h"

class UIHorizontal;
class ScrollRectBase;

namespace Framework::Pool {
class ObjectPool;
}
namespace Framework::DataConfig {
class CsvTower;
}
namespace Game::Scripts::Entity {
class EctypeWarInfoEntity;
class EctypeTowerInfoEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game::EventArgs {
class TowerRowEventArgs;
class GuardSuccessEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game::UIViews {

class DropItemInfo;

// One page of the strip: the floor's picture.
class TowerItem : public engine::Component {
 public:
  engine::Ref<engine::Image> m_image;
  void InitItem(const Framework::DataConfig::CsvTower& item, int id, int maxID);
  // "tower_item_<type>" for the last page, "tower_1" to "tower_10" in turn for the others.
  static std::string PictureOf(int towerType, int id, int maxID);
  static const engine::FieldTable& Schema();
};

// An item cell with its coloured name.
class TowerIcon : public ItemIcon {
 public:
  engine::Ref<engine::Text> m_itemName;
  void UpdateItem(const CsvItem* csvItem) override;
  void SetItemName();
  static const engine::FieldTable& Schema();
};

class TowerView : public BaseView {
 public:
  // The sweep's result screen.
  static constexpr Framework::Manager::ViewKey kSaoDangView{"EctypeSaoDangView", "main",
                                                            Framework::Manager::UIRootLayer::Load};

  engine::Ref<Framework::Pool::ObjectPool> m_objectItemPool;
  engine::Ref<engine::GameObject> m_poolItemTransform;
  engine::Ref<ScrollRectBase> m_scrollRect;
  engine::Ref<UIHorizontal> m_uiHorizontal;
  engine::Ref<engine::Button> m_tiaoZhanBtn;
  engine::Ref<engine::Button> m_saoDangBtn;
  engine::Ref<engine::Text> m_titleTxt;
  engine::Ref<engine::Text> m_canUseTxt;
  engine::Ref<engine::Text> m_infoTxt;

  void UpdateTowerInfo(Entity::EctypeWarInfoEntity* warInfoEntity);
  void InitTower();
  void ShowTowerInfo();
  void EndDragItem(int id);
  void SetScrollRectShow();
  void OnClickTiaozhang();
  void OnClickSaodang();

  void OnLeadSection(const EventArgs::TowerRowEventArgs& e);
  void OnGuardSuccess(const EventArgs::GuardSuccessEventArgs& e);
  void OnCloseGameLostView();

  // The floor selected; null while the line shows no opened floor.
  Entity::EctypeTowerInfoEntity* selected() const;
  int pages() const { return pages_; }
  int canUseTime() const { return m_canUsetTime; }
  Entity::EctypeWarInfoEntity* line() const { return _mWarInfoEntity; }

  void Awake() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  void SelectFloor(int index);
  // Records the sweep award of the selected floor from a run's tally, in one player action.
  void Record(const DropItemInfo& tally);
  bool Matches(const Framework::DataConfig::CsvTower* row) const;

  Entity::EctypeWarInfoEntity* _mWarInfoEntity = nullptr;
  int selected_ = -1;
  int pages_ = 0;
  int m_canUsetTime = 0;
  bool _isinit = false;
  bool listening_ = false;
  engine::Ref<engine::Image> m_btnImg, m_iconImg;
  engine::Ref<engine::Text> m_btnTxt, m_numTxt;
  std::vector<engine::Color> textColors_;  // the sweep texts' own colours
  engine::Ref<engine::CanvasGroup> scrollGroup_;
  engine::Tween fadeIn_;
  uint64_t showCall_ = 0;
  engine::UiConnection challenge_, sweep_;
};

}  // namespace Game::Scripts::Game::UIViews
