#pragma once
// The re-roll tab of the character screen ("EquiptXiLianView"): a slot's set of additional
// attributes (its re-roll flags, which its refining rows raise) is drawn anew from the slot's pool
// after a rewarded video. The slot's current rows stand beside the rows the drawn set would give;
// the set is stored only by the save button. The roll waits in memory for that save, for the slot
// it was drawn for: another slot shown, or the tab shown again, discards it.
#include <optional>
#include <vector>

#include "character/Events.h"
#include "character/Views/PlayerEquipment.h"
#include "data/DataConfig/CsvRows.h"
#include "data/Entity/CsvEquiptComp.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"

class EquiptXiLianView : public BaseView {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  static constexpr Framework::Manager::ViewKey Key{"EquiptXiLianView", "main", Framework::Manager::UIRootLayer::Content};
  // The purpose the re-roll's video is counted under.
  static constexpr const char* kPurpose = "洗炼装备";
  static constexpr const char* kSaveEffect = "fx_tupolg_01";
  static constexpr float kEffectSeconds = 0.8f;

  EquiptXiLianView();

  std::vector<engine::Ref<engine::Button>> m_btnList;  // [0] re-roll by video, [1] save
  engine::Ref<engine::Text> m_leaveTxt;
  engine::Ref<engine::Text> m_patTxt;
  engine::Ref<engine::GameObject> tips;
  engine::Ref<engine::Text> tips_txt;
  engine::Ref<engine::GameObject> m_xilianPoolTransform;
  engine::Ref<engine::GameObject> m_propertyItem;
  engine::Ref<Game::Scripts::Game::UIViews::PlayerEquipment> m_playerEquipment;

  void Init() override;
  void ShowCompItem(const CsvItem* item);
  void OnClickEquiptCompItem(const Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs& e);
  void OnClickXiLian_1();
  void OnClickBaoCuen();
  // The video's outcome answering this view's own request: one player action.
  void OnPlayerReturn();
  void PlayReturn();
  void StopEffect();
  void ResetTransformSize();

  const CsvItem* selected() const { return m_csvItem; }
  const std::optional<Game::Scripts::Entity::CsvEquiptComp>& pendingRoll() const { return m_csvEquiptComp; }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }
  engine::GameObject* saveEffect() const { return _upgradeTx.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Bound while the tab shows, once however often a showing asks.
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  static const engine::FieldTable& Schema();

 private:
  void ShowRows(const Game::Scripts::Entity::CsvEquiptComp* drawn);

  const CsvItem* m_csvItem = nullptr;
  const Framework::DataConfig::CsvEquipUp* m_csvEquipt = nullptr;
  std::optional<Game::Scripts::Entity::CsvEquiptComp> m_csvEquiptComp;
  engine::Ref<Framework::Pool::ObjectPool> m_xilianObjectPool;
  engine::Ref<engine::GameObject> _upgradeTx;
  uint64_t stopInvoke_ = 0;
  bool _isReset = false;
  bool listening_ = false;
  std::vector<engine::UiConnection> buttons_;
  Framework::Manager::RewardedVideoRequest video_;
};
