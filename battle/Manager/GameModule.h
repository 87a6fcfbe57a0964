#pragma once
// The battle coordinator, module 1 of the application root: it turns battle happenings on the bus
// into views and records. It opens the story dialogue, the boss banner, the low-life warning and
// the result screens, starts the slow motion of the last kill, and keeps the record of the current
// battle (its start time and the goods picked up). Between battles it puts picked-up goods and
// equipment changes into the bag, queues better equipment for the equipment hint, decomposes
// equipment, announces newly opened features, counts watched rewarded videos under their purpose
// and reports failed ones. The result screens, which live above the battle, read its record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Manager/CombatPower.h"
#include "data/DataConfig/CsvRows.h"
#include "battle/Views/IBattleViewSource.h"
#include "engine/core/GameObject.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/IInterface/IAwardTally.h"
#include "data/Define/LevelKind.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Module/IModule.h"
#include "framework/Module/ModuleRegistry.h"

namespace Framework::DataConfig {
class CsvItem;
class CsvTower;
class CsvWizard;
}  // namespace Framework::DataConfig
namespace Framework::Manager {
class AdvertisementRewardEventArgs;
class AdvertisementRewardLoadFailEventArgs;
class AdvertisementRewardPlayFailEventArgs;
}  // namespace Framework::Manager
namespace Game::Scripts::Entity {
class ItemEventArgs;
}
namespace Game::Scripts::Game::EventArgs {
class DecomposeItemEventArgs;
class GameStoryDialogEnterEventArgs;
class StartGameEventArgs;
class PickupJackRewardEventArgs;
class HpWarningEventArgs;
class EnemyDeadCompleteEventArgs;
class TowerRowEventArgs;
class GuardSuccessEventArgs;
class MaxContinuousHurtEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game::Manager {

class GameModule : public Framework::Common::ListenerOwner,
                   public Framework::IInterface::IModule,
                   public UIViews::IBattleViewSource {
 public:
  static constexpr uint32_t kModuleId = Framework::IInterface::ModuleRegistry::kGameModuleId;
  // The views above the battle that the coordinator opens; each uses its key from here.
  static constexpr Framework::Manager::ViewKey kGameOverView = Scripts::Define::LevelKind::kGameOverView;
  static constexpr Framework::Manager::ViewKey kRewardPopUpView{"GongXiHuodeView", "main",
                                                                Framework::Manager::UIRootLayer::Load};
  static constexpr Framework::Manager::ViewKey kEquiptHintView{"EquiptHintView", "main",
                                                               Framework::Manager::UIRootLayer::Load};
  static constexpr Framework::Manager::ViewKey kNewFunctionView{"NewFunction", "main", Framework::Manager::UIRootLayer::Load};

  // The live coordinator of the current engine (module 1 of the application root); null when
  // there is none.
  static GameModule* Current();
  // What the slow motion of the last kill runs, handed the node of the enemy killed last; unset,
  // the attack cameras' "EnemyDie" showing.
  using EnemyDieCamera = std::function<void(engine::GameObject* target)>;

  bool Create(Framework::IInterface::ICom* context, uint32_t id) override;
  void Dispose() override { UnSubscribeEvents(); }
  uint32_t GetID() const override { return m_nModuleID; }
  void Activate() override;
  void Stop() override {}
  void SubscribeEvents();
  void UnSubscribeEvents();

  // Takes the combat-power baseline once the configuration and the player data are loaded.
  void InitPower();
  bool IsActivated() const { return activated_; }
  bool IsPowerInitialised() const { return _isInitPower; }

  // The story requested last (read by the story dialogue).
  bool GetTalkType() const override { return talkType; }
  int GetGroupId() const override { return groupId; }
  // The last rise of the combat power (read by the power-up effect).
  int GetAddPower() const override { return power_.GetAddPower(); }
  // What the result screens read. The goods picked up in this level, one entry per pickup in
  // pickup order; a level reached through its group's portal keeps those of the group's earlier
  // levels.
  const std::vector<const Framework::DataConfig::CsvItem*>& GetFightItemList() const { return m_itemList; }
  // The equipment and props of the record that wait for the level's claim, as the currencies do:
  // the bag gets them only with the claim (the victory's, the defeat screen's return, the pause's
  // leave), in the claim's own action, so a battle that ends any other way (a kill, a quit, a
  // shortcut) leaves bag and currencies as they were and a replay yields the same goods once.
  // Taking them empties the list, so a second claim of the same record adds nothing.
  const std::vector<const Framework::DataConfig::CsvItem*>& WaitingGoods() const { return waitingGoods_; }
  std::vector<const Framework::DataConfig::CsvItem*> TakeWaitingGoods();
  // Puts the record's waiting goods into the bag (`copies` of each), emptying the list; answers
  // how many entries went in. Call it inside the claim's ledger action.
  int CreditWaitingGoods(int copies = 1);
  // The level row stored before a result screen is shown; null when none is stored.
  const Framework::DataConfig::CsvTower* GetWarCsvTower() const { return m_csvTower; }
  // Game time since the last start request, in seconds.
  float GetGameUseTime() const;
  bool IsPlayBoss() const { return _isPlayBoss; }
  float Percentage() const { return percentage; }

  void SetEnemyDieCamera(EnemyDieCamera camera) { enemyDieCamera_ = std::move(camera); }
  // Whether the battle launcher takes a start request, an engine service the launcher sets: a
  // start it refuses (a level still loading or loaded) leaves the running battle's record alone.
  // Without one every request is taken.
  struct StartGate {
    std::function<bool(const EventArgs::StartGameEventArgs& start)> takes;
  };

  // The equipment hint's queue: takes the first better item waiting; none when the queue is empty.
  std::optional<Framework::DataConfig::CsvItem> GetEquipmentItem();
  const std::vector<Framework::DataConfig::CsvItem>& QueuedEquipment() const { return m_addEquiptList; }
  // Puts on the bag entry matching `item`, then takes that entry out of the bag. An item that is
  // not in the bag (already worn, decomposed or sold) is not put on: that would copy it.
  bool AutoEquipmentItem(const Framework::DataConfig::CsvItem& item);
  // The highest stage group whose exit wears the queued suggestions at once.
  static constexpr int kLastEarlyGroup = 4;
  // The chest row the chest views set for their roll; kept here between those views, not read.
  const Framework::DataConfig::CsvWizard* BaoxiangDropList() const { return m_dropList; }
  void SetBaoxiangDropList(const Framework::DataConfig::CsvWizard* row) { m_dropList = row; }
  // The new-feature notices in the order they are announced: the preference flag of each (0 not
  // yet announced, 1 pending, then the notice view moves it on).
  static const std::vector<std::string>& NewFunctionFlagKeys();
  // Whether the feature of a new-feature flag is open now (false for a name that is no flag).
  static bool NewFunctionUnlocked(std::string_view flag);

  // The tally of a dungeon run that was lost (a fallen guarded point, a tower floor out of time),
  // made by the dungeon screen for the loss screen and read by the floor picker when the loss
  // screen is left. The screens own its type; the battle only keeps it and forgets it at every
  // start request. Null when the current run has lost nothing.
  std::shared_ptr<Framework::IInterface::IAwardTally> mEctypeWarInfo;

 private:
  void ShowTalk(const EventArgs::GameStoryDialogEnterEventArgs& e);
  void OnGameStart(const EventArgs::StartGameEventArgs& e);
  void OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e);
  void OnChangedGameLevelValue(const EventArgs::TowerRowEventArgs& e);
  void OnMaxContinuousHurtChanged(const EventArgs::MaxContinuousHurtEventArgs& e);
  void OnEquiptItem(const Entity::ItemEventArgs& e);
  void OnBagAddItem(const Entity::ItemEventArgs& e);
  void OnDecomposeItem(const EventArgs::DecomposeItemEventArgs& e);
  // Leaving a battle of stage group 4 or below wears every suggestion still queued.
  void WearQueuedOnEarlyExit();
  void ShowNewFunction();
  void OnPlayerBagAddItem(const Entity::ItemEventArgs& e);
  void OnAdvertisementReward(const Framework::Manager::AdvertisementRewardEventArgs& e);
  void OnAdvertisementRewardLoadFail(const Framework::Manager::AdvertisementRewardLoadFailEventArgs& e);
  void OnAdvertisementRewardPlayFail(const Framework::Manager::AdvertisementRewardPlayFailEventArgs& e);
  void ShowNotBlood(const EventArgs::HpWarningEventArgs& e);
  void OnOnBossGenerator();
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void OnPlayerDataChange();
  void OnLeadSection(const EventArgs::TowerRowEventArgs& e);
  void OnGuardSuccess(const EventArgs::GuardSuccessEventArgs& e);
  void ShowResult(const Framework::DataConfig::CsvTower* row);
  void OnLeadDead(const std::string& wizardEntityId);
  void CancelDefeat();
  void OnClickReturn2();
  engine::GameObject* DelayObject();
  template <class F>
  void ForEachListener(F&& each);

  uint32_t m_nModuleID = 0;
  const Framework::DataConfig::CsvTower* m_csvTower = nullptr;
  float m_useTime = 0;
  std::vector<const Framework::DataConfig::CsvItem*> m_itemList;
  std::vector<const Framework::DataConfig::CsvItem*> waitingGoods_;
  std::vector<Framework::DataConfig::CsvItem> m_addEquiptList;
  const Framework::DataConfig::CsvWizard* m_dropList = nullptr;
  // The level the portal of a group's level leads to: its start request continues the group, so
  // the goods picked up so far stay in the record. 0 when no portal was taken.
  int chainedLevel_ = 0;
  engine::Ref<engine::GameObject> _delayCallGO;
  bool _isPlayBoss = false;
  float percentage = 0;
  bool _isInitPower = false;
  bool talkType = false;
  int groupId = 0;
  CombatPower power_;
  bool activated_ = false;
  bool subscribed_ = false;
  EnemyDieCamera enemyDieCamera_;
};

}  // namespace Game::Scripts::Game::Manager
