#pragma once
// The application root: the registry of modules, the one-second idle timer of the lobby economy,
// the settlement of time spent away, and the save at quit.
//
// The idle timer ticks at most once per frame against the engine's 64-bit millisecond tick
// counter, so seconds lost to a long frame are caught up one per frame. Time away of more than
// five minutes is settled in one go instead, and the ticks it covers are not caught up as well.
// No tick runs while the application is in the background, so no second is both ticked and
// settled.
//
// Time away is paid in two parts, each once. The start-up pays the countdowns and stamina from
// where the last settlement ended and stores that payment together with its end (kSettledKey, a
// stored moment: it never moves back) in one player action of the ledger. The idle income
// belongs to the offline income view, which measures from the last-online stamp (left untouched
// here) and pays and moves it in an action of its own (SkillEntity::ClaimOfflineIncome). A
// restart after a crash therefore finds each part either stored as paid or not paid at all.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Common/MonoSingleton.h"
#include "framework/Module/ICom.h"
#include "framework/Module/IModule.h"

namespace Framework::Manager {

class ClientGlobalManager final : public Common::MonoSingleton<ClientGlobalManager>, public IInterface::ICom {
 public:
  static constexpr int32_t kDefaultInterval = 1200000;     // ms, until the configuration is read
  static constexpr int64_t kResumeThresholdMs = 5 * 60 * 1000;
  static constexpr int32_t kMinSlotInterval = 1000;
  // UTC ms (decimal text) up to which the start-up has settled time away on the countdowns and
  // stamina; stored in the same transaction as what that settlement paid.
  static constexpr const char* kSettledKey = "offlineSettledTime";

  // ICom
  bool Create(IInterface::ICom* context, uint32_t id) override;
  void Dispose() override;
  uint32_t GetID() const override { return 0; }
  void Activate() override { ActivateAll(); }
  void Stop() override;

  void ActivateAll();
  IInterface::ICom* GetICom(uint32_t id) const;
  IInterface::IModule* GetModule(uint32_t id) const;
  // The module as T; null when none is registered under the id or it is of another type.
  template <class T>
  T* GetModule(uint32_t id) const {
    return dynamic_cast<T*>(GetModule(id));
  }

  // Start-up: settles the time away on the countdowns and stamina, offers the offline income or
  // the unfinished battle, and arms the idle timer. Called once, after the configuration and the
  // player data are loaded.
  void ShowCountDownTimer();
  // Recomputes the four idle slots' intervals from the breathing tracks ("Skill_CloseTiaoxi").
  void OnCloseTiaoxi();
  // After stamina was spent: starts the regeneration countdown when it is not running.
  void CutPowerUpdateTime();
  // Pause and resume notices (the engine's and the view root's forwarding of the same one).
  void SettleOnResume(bool pause);
  // Quit notices: stamps the last-online time and saves the player data.
  void SaveOnQuit();
  // The root's own quit notice, once per quit: the view root takes it first when the notice
  // reaches the view root first, so the root's pass always precedes the view root's.
  void TakeQuitNotice();
  // Every frame: at most one tick of the idle timer.
  void PollTimer();
  // One tick of the idle timer.
  void UpdateTimer();
  void Update() override { PollTimer(); }

  bool IsTimerArmed() const { return isUpdate; }
  // Ticks run since the root was created.
  int64_t TicksRun() const { return ticksRun_; }
  float SkillTimeInterval() const { return mSkillTimeInterval; }
  float SlotInterval(int slot) const;  // slot 1 to 4

 protected:
  void OnCreated() override { RegisterModules(); }
  void OnFirstFrame() override { ActivateAll(); }
  void OnDestroyed() override;
  void OnApplicationPause(bool paused) override { SettleOnResume(paused); }
  void OnApplicationQuit() override { TakeQuitNotice(); }

 private:
  void RegisterModules();
  // Settles `spanMs` of time away on the countdowns, skills and stamina; answers the milliseconds
  // used (the span clamped to 0 .. the 32-bit maximum).
  int32_t SettleAway(int64_t spanMs);
  void AskToContinueUnfinishedBattle();
  // The saved texts of the entities a settlement pays into.
  static std::string SettledTexts();
  static int64_t StoredSettlement();
  // Stamps settledUntil_ into the open action, which lands it with what the settlement paid.
  void RecordSettlement();
  // The next tick falls one interval from now; ticks missed so far are dropped.
  void RebaseTimer();
  static int64_t NowMs();

  std::vector<IInterface::ICom*> m_listComs;
  std::map<uint32_t, IInterface::ICom*> m_dicComs;
  std::vector<std::unique_ptr<IInterface::IModule>> m_listModules;
  float mSkillTimeInterval = kDefaultInterval;
  float mSkillTimeInterval_1 = kDefaultInterval;
  float mSkillTimeInterval_2 = kDefaultInterval;
  float mSkillTimeInterval_3 = kDefaultInterval;
  float mSkillTimeInterval_4 = kDefaultInterval;
  const DataConfig::CsvCoef* m_coef = nullptr;
  int32_t m_skillTime = 0;
  int32_t m_skillTime1 = 0;
  int32_t m_skillTime2 = 0;
  int32_t m_skillTime3 = 0;
  int32_t m_skillTime4 = 0;
  int32_t m_powerTime = 0;
  bool isUpdate = false;
  int64_t TickCount = 0;  // ms of the engine tick counter; 64-bit, so it never wraps
  int32_t interval = 1000;
  bool listeningTiaoxi_ = false;
  bool quitNoticed_ = false;
  bool paused_ = false;  // in the background: the time is settled on resume, not ticked
  int64_t settledUntil_ = 0;  // UTC ms up to which time away is settled on the countdowns
  int64_t ticksRun_ = 0;
};

}  // namespace Framework::Manager
