#pragma once
// The two screens that close a dungeon run outside the level result screen: the loss screen of a
// fallen guarded point or a tower floor out of time ("EctypeGameLostView"), which lists half of the
// floor's reward currencies and the jack amounts picked up and credits the sums on return; and the
// sweep result ("EctypeSaoDangView"), which shows a passed floor's recorded award and credits it,
// plainly or doubled for a rewarded video through the reward pop-up. Each showing acts once.
#include <optional>

#include "data/Entity/EctypeTowerInfoEntity.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Views/BattleResultView.h"
#include "screens/Views/GameOverView.h"

namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::UIViews {

class EctypeGameLostView : public BattleResultView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"EctypeGameLostView", "game", Framework::Manager::UIRootLayer::Load};
  static constexpr int m_minBgHeight = 1200;
  static constexpr int m_minItemHeight = 190;

  engine::Ref<Framework::Pool::ObjectPool> m_objectPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::Text> m_useTimeTxt, m_lianZhangTxt;
  engine::Ref<engine::Button> m_returnBtn;
  engine::Ref<engine::GameObject> m_bgContainer, m_itemContainer;
  engine::Ref<engine::AudioSource> audio;
  engine::Vector2 m_bgVector{0.0f}, m_itemVector{0.0f};

  EctypeGameLostView() : BattleResultView(Key) {}
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void RetSetItem();
  void OnClickReturn();

  int cells() const { return cells_; }
  bool scrolls() const { return scrolls_; }
  static const engine::FieldTable& Schema();

 private:
  EctypeWarInfo* Tally() const;
  int cells_ = 0;
  bool scrolls_ = false;
  engine::UiConnection return_;
};

class EctypeSaoDangView : public BattleResultView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"EctypeSaoDangView", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr int kMagicId = 1003;
  static constexpr int kJadeId = 1001;

  engine::Ref<engine::Button> m_getBtn, m_doubleBtn;
  engine::Ref<Framework::Pool::ObjectPool> m_itemPool;
  engine::Ref<engine::GameObject> m_poolTransform, m_bgGo;
  engine::Ref<Framework::Pool::ObjectPool> m_gamePool;
  engine::Ref<engine::GameObject> m_gamePoolTf, m_gameGo;

  // The doubled claim's video carries the won level's doubled-claim purpose.
  EctypeSaoDangView() : BattleResultView(Key, GameOverView::kPlacementTag) {}
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void OnClickGetItem();
  void OnClickGetDouble();
  void OnPlayerReturn();

  const std::optional<Entity::EctypeTowerInfoEntity>& floor() const { return _mTowerInfoEntity; }
  static const engine::FieldTable& Schema();

 private:
  void AmountCell(const std::string& sprite, int amount);
  void RewardCell(int itemId, const std::string& amount);
  std::optional<Entity::EctypeTowerInfoEntity> _mTowerInfoEntity;
  engine::UiConnection get_, double_;
};

}  // namespace Game::Scripts::Game::UIViews
