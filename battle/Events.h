#pragma once
// The battle's events, each declared once with its payload. The loading progress and completion
// keys are in framework/Events.h (start-up uses them too); the keys a battle unit sends itself
// ("Wizard_Hurt", "OnWizardAddBuff", "OnWizardRemoveBuff") are in data/Events.h.
#include <string>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/EventArgs/DecomposeItemEventArgs.h"
#include "data/Events.h"
#include "framework/Events.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Events {

namespace BattleArgs = Game::Scripts::Game::EventArgs;

// Entering, loading and starting a level.
inline constexpr EventKey<BattleArgs::StartGameEventArgs> OnStartGame{"OnStartGame"};
inline constexpr EventKey<BattleArgs::MoppingUpOperationEventArgs> MoppingUpOperationComplete{"MoppingUpOperationComplete"};
inline constexpr EventKey<void> OnGameLoadComplete{"OnGameLoadComplete"};
inline constexpr EventKey<BattleArgs::GameStoryDialogEnterEventArgs> OnGameStoryDialogEnter{"OnGameStoryDialogEnter"};
inline constexpr EventKey<BattleArgs::JuQingTalkTypeDialogEnterEventArgs> JuQing_TalkType{"JuQing_TalkType"};
inline constexpr EventKey<BattleArgs::GameStartEventArgs> OnGameStart{"OnGameStart"};

// The joystick and the lead's moves.
inline constexpr EventKey<BattleArgs::GameJoystickReadyEventArgs> GameJoystickReady{"GameJoystickReady"};
inline constexpr EventKey<BattleArgs::GameJoystickDownEventArgs> OnGameJoystickDown{"OnGameJoystickDown"};
inline constexpr EventKey<BattleArgs::GameJoystickMovingEventArgs> OnGameJoystickMoving{"OnGameJoystickMoving"};
inline constexpr EventKey<BattleArgs::GameJoystickUpEventArgs> OnGameJoystickUp{"OnGameJoystickUp"};
inline constexpr EventKey<void> OnLeadMoveSuccess{"OnLeadMoveSuccess"};
inline constexpr EventKey<void> OnLeadRushSuccess{"OnLeadRushSuccess"};
inline constexpr EventKey<BattleArgs::LeadIsCanMovingEventArgs> OnLeadIsCanMoving{"OnLeadIsCanMoving"};

// Skills.
inline constexpr EventKey<BattleArgs::ActiveUseSkillEventArgs> OnActiveUseSkill{"OnActiveUseSkill"};
inline constexpr EventKey<BattleArgs::ActiveUseSkillCompleteEventArgs> OnActiveUseSkillComplete{"OnActiveUseSkillComplete"};
inline constexpr EventKey<BattleArgs::AttackReleaseBigSkillEventArgs> OnAttackReleaseBigSkill{"OnAttackReleaseBigSkill"};

// Enemy waves.
inline constexpr EventKey<BattleArgs::EnemyBatchUpdateEventArgs> OnEnemyBatchUpdate{"OnEnemyBatchUpdate"};
inline constexpr EventKey<void> OnBossGenerator{"OnBossGenerator"};
inline constexpr EventKey<void> OnGenerateNextBatchEnemy{"OnGenerateNextBatchEnemy"};
inline constexpr EventKey<BattleArgs::IsGenerateEnemyEventArgs> OnIsGenerateEnemy{"OnIsGenerateEnemy"};
inline constexpr EventKey<void> OnWarningShow{"OnWarningShow"};

// Hits, life and combos.
inline constexpr EventKey<BattleArgs::WizardHurtEventArgs> OnWizardHurt{"OnWizardHurt"};
inline constexpr EventKey<BattleArgs::LiveSliderChangedValueEventArgs> OnLiveSliderChangedValue{"OnLiveSliderChangedValue"};
inline constexpr EventKey<BattleArgs::CurrentContinuousHurtEventArgs> OnContinuousHurtChanged{"OnContinuousHurtChanged"};
inline constexpr EventKey<BattleArgs::MaxContinuousHurtEventArgs> OnMaxContinuousHurtChanged{"OnMaxContinuousHurtChanged"};
inline constexpr EventKey<BattleArgs::HpWarningEventArgs> OnLeadHpWarning{"OnLeadHpWarning"};
// The lead's WizardEntityId in decimal: a listener that needs the id parses it.
inline constexpr EventKey<std::string> OnLeadDead{"OnLeadDead"};
inline constexpr EventKey<void> OnLeadRebirth{"OnLeadRebirth"};

// Deaths and drops.
inline constexpr EventKey<BattleArgs::EnemyDeadEventArgs> OnEnemyDead{"OnEnemyDead"};
inline constexpr EventKey<BattleArgs::EnemyDeadCountChangedEventArgs> OnEnemyDeadCountChanged{"OnEnemyDeadCountChanged"};
inline constexpr EventKey<BattleArgs::CurrentEnemyDeadCountChangedEventArgs> OnCurrentEnemyDeadCountChanged{
    "OnCurrentEnemyDeadCountChanged"};
inline constexpr EventKey<BattleArgs::EnemyDeadCompleteEventArgs> OnEnemyDeadComplete{"OnEnemyDeadComplete"};
inline constexpr EventKey<BattleArgs::EnemyDeadDisappearCompleteEventArgs> OnEnemyDeadDisappearComplete{
    "OnEnemyDeadDisappearComplete"};
inline constexpr EventKey<BattleArgs::GameItemGoodsDropEventArgs> OnGameItemDrop{"OnGameItemDrop"};
inline constexpr EventKey<BattleArgs::PickupJackRewardEventArgs> OnPickupEnemyJackReward{"OnPickupEnemyJackReward"};
inline constexpr EventKey<void> OnPickupJackRewardComplete{"OnPickupJackRewardComplete"};

// Levels of a group, the portal and the result (the level's row itself travels).
inline constexpr EventKey<BattleArgs::TowerRowEventArgs> OnChangedGameLevelValue{"OnChangedGameLevelValue"};
inline constexpr EventKey<void> OnEnterNextLevel{"OnEnterNextLevel"};
inline constexpr EventKey<BattleArgs::TowerRowEventArgs> OnLeadSection{"OnLeadSection"};

// Guard mode.
inline constexpr EventKey<BattleArgs::GuardHpUpdateEventArgs> OnGuardHpUpdate{"OnGuardHpUpdate"};
inline constexpr EventKey<BattleArgs::GuardFailureEventArgs> OnGuardFailure{"OnGuardFailure"};
inline constexpr EventKey<BattleArgs::GuardSuccessEventArgs> OnGuardSuccess{"OnGuardSuccess"};

// Pause, resume and exit. The last three are sent by nobody; the launcher's handlers do nothing.
inline constexpr EventKey<void> OnPauseGame{"OnPauseGame"};
inline constexpr EventKey<void> OnResumeGame{"OnResumeGame"};
// Back from a page opened over a lobby tab; the coordinator re-takes its combat-power baseline.
inline constexpr EventKey<void> Skill_Return{"Skill_Return"};
inline constexpr EventKey<void> OnExitGame{"OnExitGame"};
inline constexpr EventKey<void> OnGamePause{"OnGamePause"};
inline constexpr EventKey<void> OnGameResume{"OnGameResume"};
inline constexpr EventKey<void> OnGameOver{"OnGameOver"};

// The battle's views. The power-up effect has shown a rise of the combat power: the top bar
// shows the power again.
inline constexpr EventKey<void> Player_AddPower{"Player_AddPower"};

// Heard by the battle coordinator from the lobby's screens. The decomposition screen's chosen
// items; a feature may just have opened (after a claim or a progress step): the new-feature notice.
inline constexpr EventKey<BattleArgs::DecomposeItemEventArgs> Player_DecomposeItem{"Player_DecomposeItem"};
inline constexpr EventKey<void> GetNewFuction{"GetNewFuction"};

}  // namespace Framework::Events
