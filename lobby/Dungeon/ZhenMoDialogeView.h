#pragma once
// The tower of floors' panel in the dungeon hub: a column of floor cells, the highest first (the
// floors passed, the current one marked with effects, a few locked ones above it), the current
// floor's rewards and the entries left, and the enter button. Winning the current floor climbs one
// floor. Its bus listeners stay while the hub is hidden for the battle.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Widgets/ItemBase.h"

class UIVertical;

namespace Framework::Pool {
class ObjectPool;
}
namespace Game::Scripts::Entity {
class EctypeWarInfoEntity;
class EctypeTowerInfoEntity;
}  // namespace Game::Scripts::Entity
namespace Game::Scripts::Game::EventArgs {
class TowerRowEventArgs;
}

namespace Game::Scripts::Game::UIViews {

// One floor of the column.
class ZhenMoItem : public VerticalItemBase {
 public:
  static constexpr float kRowY = -134.4f;

  engine::Ref<engine::Text> titleTxt;
  engine::Ref<engine::Image> backImg;
  engine::Ref<engine::GameObject> m_rectTf;
  engine::Ref<engine::Image> m_lockImg;
  engine::Ref<engine::Image> m_topImg;
  engine::Ref<engine::Button> m_clickBtn;
  std::vector<std::string> m_sprList;  // badges: passed, current, locked

  void InitItem(Entity::EctypeTowerInfoEntity* infoEntity, const std::string& spr, int index);
  void OnClickBtn();

  const Entity::EctypeTowerInfoEntity* floor() const { return _towerInfoEntity; }
  engine::GameObject* fire() const { return _txHuo.get(); }
  engine::GameObject* mark() const { return _tx.get(); }

  void Awake() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  engine::Vector3 m_defaultV{0.0f};
  Entity::EctypeTowerInfoEntity* _towerInfoEntity = nullptr;
  engine::Ref<engine::GameObject> _tx, _txHuo;
  engine::UiConnection click_;
};

class ZhenMoDialogeView : public engine::Component {
 public:
  static constexpr const char* kFinishedText = "镇魔塔已全部通关";
  static constexpr float kTallColumn = 1632.0f;

  engine::Ref<engine::Button> m_enterBtn;
  engine::Ref<UIVertical> _uiVertical;
  engine::Ref<Framework::Pool::ObjectPool> m_itemPool;
  engine::Ref<engine::GameObject> m_itemTransform;
  engine::Ref<engine::Text> m_canUseTxt;
  std::vector<std::string> m_sprites;  // cell backgrounds in turn

  void UpdateTowerInfo(Entity::EctypeWarInfoEntity* warInfoEntity);
  void InitTower();
  void ShowTowerInfo();
  void OnClickEnter();
  void OnLeadSection(const EventArgs::TowerRowEventArgs& e);
  void OnExitGame();

  // The current floor: the first not passed; null for a finished tower.
  Entity::EctypeTowerInfoEntity* current() const;
  // The floors of the column, highest first.
  const std::vector<Entity::EctypeTowerInfoEntity*>& column() const { return list_; }
  int canUseTime() const { return m_canUsetTime; }

  void Awake() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  Entity::EctypeWarInfoEntity* _mWarInfoEntity = nullptr;
  std::vector<Entity::EctypeTowerInfoEntity*> list_;
  int m_canUsetTime = 0;
  bool _isInit = false;
  bool listening_ = false;
  engine::UiConnection enter_;
};

// Starts a tower floor as the tower's enter button and its cells do; `entries` the entries held.
void StartTowerFloor(const Entity::EctypeTowerInfoEntity& floor, int entries);

}  // namespace Game::Scripts::Game::UIViews
