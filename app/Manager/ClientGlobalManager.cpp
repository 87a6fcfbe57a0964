#include "app/Manager/ClientGlobalManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <limits>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "data/Events.h"
#include "economy/Views/LiXianShouYiView.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIRootLayer.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Module/ModuleRegistry.h"
#include "framework/Module/SkillModule.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Framework::Utilities::Logger;
using Game::Scripts::Entity::MainSundryEntity;
using Game::Scripts::Entity::PlayerEntity;
using Game::Scripts::Entity::SkillEntity;
using Game::Scripts::Entity::TiaoXiEntity;

namespace {

DataSource::LobbyDS* Lobby() { return DataSource::LobbyDS::Existing(); }
PlayerEntity* Player() { return Lobby() ? Lobby()->mainPlayer() : nullptr; }
SkillEntity* Skills() { return Lobby() ? Lobby()->skillData() : nullptr; }
MainSundryEntity* Sundry() { return Lobby() ? Lobby()->mainSundry() : nullptr; }
TiaoXiEntity* Tiaoxi() { return Lobby() ? Lobby()->tiaoxiEntity() : nullptr; }

int32_t ClampMs(int64_t ms) {
  return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

void PaySlot(SkillEntity* skill, int slot) {
  if (!skill) return;
  switch (slot) {
    case 1: skill->GetTimeEarnings_sk1(); break;
    case 2: skill->GetTimeEarnings_sk2(); break;
    case 3: skill->GetTimeEarnings_sk3(); break;
    case 4: skill->GetTimeEarnings_sk4(); break;
    default: break;
  }
}

// Calls `step` on each entry of `list` (modules or components); a failure is logged with the
// entry's id and index, and the others still run.
template <class List>
void EachLogged(const List& list, const char* kind, const char* failure, void (IInterface::ICom::*step)()) {
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      ((*list[i]).*step)();
    } catch (const std::exception& e) {
      Logger::Error(kind + std::to_string(list[i]->GetID()) + failure + std::to_string(i) + e.what());
    }
  }
}

}  // namespace

int64_t ClientGlobalManager::NowMs() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->clock().NowUtcMs() : 0;
}

void ClientGlobalManager::RegisterModules() {
  m_listComs.clear();
  m_dicComs.clear();
  m_listModules.clear();
  // The makers are installed by the libraries (the battle installs module 1); module 0 is the
  // skill module unless one was installed in its place.
  using IInterface::ModuleRegistry;
  auto* registry = ModuleRegistry::Current();
  if (registry) registry->ClearLive();
  for (uint32_t id : {ModuleRegistry::kSkillModuleId, ModuleRegistry::kGameModuleId}) {
    ModuleRegistry::Factory factory;
    if (const auto* installed = registry ? registry->FactoryOf(id) : nullptr) factory = *installed;
    if (!factory && id == ModuleRegistry::kSkillModuleId)
      factory = [] { return std::make_unique<Game::Scripts::Game::Manager::SkillModule>(); };
    if (!factory) {
      Logger::Warning("ClientGlobalManager: no module installed under id " + std::to_string(id));
      continue;
    }
    std::unique_ptr<IInterface::IModule> module = factory();
    if (!module) continue;
    module->Create(this, id);
    if (registry) registry->SetLive(id, module.get());
    m_listModules.push_back(std::move(module));
  }
  isUpdate = false;
}

bool ClientGlobalManager::Create(IInterface::ICom* /*context*/, uint32_t /*id*/) { return true; }

void ClientGlobalManager::ActivateAll() {
  for (IInterface::ICom* com : m_listComs) com->Activate();
  for (auto& module : m_listModules) module->Activate();
}

void ClientGlobalManager::Stop() {
  EachLogged(m_listModules, "模块 ", " Stop 时出错！ i= ", &IInterface::ICom::Stop);
  EachLogged(m_listComs, "组件 ", " Stop 时出错！ i= ", &IInterface::ICom::Stop);
}

void ClientGlobalManager::Dispose() {
  EachLogged(m_listComs, "组件 ", " Dispose 时出错！ i= ", &IInterface::ICom::Dispose);
  EachLogged(m_listModules, "模块 ", " Dispose 时出错！ i= ", &IInterface::ICom::Dispose);
  m_dicComs.clear();
  m_listComs.clear();
  m_listModules.clear();
  if (auto* registry = IInterface::ModuleRegistry::Current()) registry->ClearLive();
}

void ClientGlobalManager::OnDestroyed() {
  isUpdate = false;
  // The modules go with the root.
  if (auto* registry = IInterface::ModuleRegistry::Current()) registry->ClearLive();
  MonoSingleton<ClientGlobalManager>::OnDestroyed();
}

IInterface::ICom* ClientGlobalManager::GetICom(uint32_t id) const {
  auto it = m_dicComs.find(id);
  return it == m_dicComs.end() ? nullptr : it->second;
}

IInterface::IModule* ClientGlobalManager::GetModule(uint32_t id) const {
  auto* registry = IInterface::ModuleRegistry::Current();
  return registry ? registry->GetModule(id) : nullptr;
}

float ClientGlobalManager::SlotInterval(int slot) const {
  switch (slot) {
    case 1: return mSkillTimeInterval_1;
    case 2: return mSkillTimeInterval_2;
    case 3: return mSkillTimeInterval_3;
    case 4: return mSkillTimeInterval_4;
    default: return 0;
  }
}

int32_t ClientGlobalManager::SettleAway(int64_t spanMs) {
  // A clock set back gives a negative span: it must never lengthen a countdown.
  MainSundryEntity* sundry = Sundry();
  const int32_t ms = sundry ? sundry->CutOfflineTime(spanMs) : ClampMs(spanMs);
  if (SkillEntity* skill = Skills()) skill->CutOfflineTime(ms);
  return ms;
}

void ClientGlobalManager::ShowCountDownTimer() {
  const auto& dm = *DataConfig::DataManager::Instance();
  if (const auto* row = dm.GetSkillById(11001)) {
    mSkillTimeInterval = static_cast<float>(std::max(row->intervalTime, kMinSlotInterval));
  } else {
    Logger::Error("ClientGlobalManager: skill row 11001 is missing; the idle interval stays " +
                  std::to_string(static_cast<int64_t>(mSkillTimeInterval)) + " ms");
  }
  m_coef = dm.GetCoefById("Role_Strength");
  if (!m_coef) Logger::Error("ClientGlobalManager: tuning row \"Role_Strength\" is missing; no stamina regeneration");

  PlayerEntity* player = Player();
  MainSundryEntity* sundry = Sundry();
  SkillEntity* skill = Skills();
  if (player && sundry && m_coef && player->coinPower < m_coef->param4)
    sundry->addPlayerPowerTime = static_cast<uint32_t>(std::max(m_coef->param2, 0));
  m_powerTime = 0;
  m_skillTime = 0;

  // Two parts of the time away, paid once each: the countdowns and stamina here, from where the
  // last settlement ended; the idle income by the offline income view, from the last-online
  // stamp, which stays for it.
  const int64_t now = NowMs();
  const int64_t stamp = skill ? skill->mOfflineStartTime : now;
  const int32_t awayMs = ClampMs(now - stamp);
  {
    // What the settlement pays and where it ends land in one action: a restart after a crash
    // pays the same span either fully again (nothing landed) or not at all.
    DataSource::Ledger::Action settle("start-up settlement");
    const std::string before = SettledTexts();
    // A record ahead of the clock (the clock was set back since) keeps its moment: the time up to
    // it is paid already, and nothing is paid until the clock has passed it.
    const int64_t stored = StoredSettlement();
    const int32_t ms = SettleAway(now - std::max(stamp, stored));
    if (player && m_coef && ms >= m_coef->param2 && player->coinPower < m_coef->param4) player->AddOfflinePower(ms);
    settledUntil_ = std::max(now, stored);
    // Nothing paid, nothing to guard: a new player's first start writes nothing more.
    if (SettledTexts() != before) RecordSettlement();
  }

  const auto tower = Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentGameTower();
  auto* bus = EventManager::Instance();
  if (static_cast<float>(awayMs) > mSkillTimeInterval) {
    const bool pastTutorial = (tower.TowerConfig && tower.TowerConfig->section == 1 &&
                               tower.TowerConfig->groupTower > 4) ||
                              (player && player->YinDaoNum > 34);
    if (pastTutorial && bus) Framework::Manager::ShowView(LiXianShouYiView::Key);
  } else if (tower.TowerConfig && tower.CurrentNode > 1) {
    // The player left a group of levels unfinished.
    if (tower.TowerConfig->groupTower < 4) {
      if (bus) bus->DispatchEvent(Events::ResetTowerLevel);
    } else {
      AskToContinueUnfinishedBattle();
    }
  }

  OnCloseTiaoxi();
  isUpdate = true;
  RebaseTimer();
  if (!listeningTiaoxi_ && bus) {
    bus->AddListener(Events::Skill_CloseTiaoxi, this, &ClientGlobalManager::OnCloseTiaoxi);
    listeningTiaoxi_ = true;
  }
}

std::string ClientGlobalManager::SettledTexts() {
  std::string texts;
  for (DataSource::UnitEntity* e : std::initializer_list<DataSource::UnitEntity*>{Player(), Skills(), Sundry()})
    if (e) texts += e->getJsonS();
  return texts;
}

int64_t ClientGlobalManager::StoredSettlement() {
  const std::string text = DataSource::SettingManager::Instance()->GetString(kSettledKey, "");
  int64_t value = 0;
  if (text.empty()) return 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    Logger::Warning("ClientGlobalManager: \"" + std::string(kSettledKey) + "\" holds \"" + text +
                    "\", not a time; the time away counts from the last-online stamp");
    return 0;
  }
  return value;
}

void ClientGlobalManager::RecordSettlement() {
  if (auto* ledger = DataSource::Ledger::Current()) ledger->Stamp(kSettledKey, settledUntil_);
}

void ClientGlobalManager::AskToContinueUnfinishedBattle() {
  if (auto* tips = TipsManager::Instance())
    tips->ShowHint(std::make_shared<HintInfo>("您有未完成战斗，是否继续", &TipsManager::WarConfirmDelayCall,
                                              &TipsManager::WarCancelDelayCall));
}

void ClientGlobalManager::OnCloseTiaoxi() {
  TiaoXiEntity* tracks = Tiaoxi();
  if (!tracks) return;
  float* slots[4] = {&mSkillTimeInterval_1, &mSkillTimeInterval_2, &mSkillTimeInterval_3, &mSkillTimeInterval_4};
  for (size_t k = 0; k < 4 && k < tracks->tiaoxiList.size(); ++k) {
    const auto& row = tracks->tiaoxiList[k].mCsvTiaoxi;
    // Each term converted first: two large configured seconds must not overflow their int sum.
    float value = mSkillTimeInterval -
                  (static_cast<float>(row.trainingTimeXw) + static_cast<float>(row.trainingTimeLy)) * 1000.0f;
    // A track that takes off the whole interval would pay every frame; one second is the floor.
    if (value < static_cast<float>(kMinSlotInterval)) {
      Logger::Warning("ClientGlobalManager: idle slot " + std::to_string(k + 1) +
                      " would have no interval left; using one second");
      value = static_cast<float>(kMinSlotInterval);
    }
    *slots[k] = value;
  }
}

void ClientGlobalManager::CutPowerUpdateTime() {
  if (!m_coef) m_coef = DataConfig::DataManager::Instance()->GetCoefById("Role_Strength");
  PlayerEntity* player = Player();
  MainSundryEntity* sundry = Sundry();
  if (!m_coef || !player || !sundry) return;
  if (player->coinPower < m_coef->param4 && sundry->addPlayerPowerTime == 0)
    sundry->addPlayerPowerTime = static_cast<uint32_t>(std::max(m_coef->param2, 0));
}

void ClientGlobalManager::SettleOnResume(bool pause) {
  // In the background no tick runs: the time away is settled on resume instead, so no second is
  // paid both ways.
  paused_ = pause;
  SkillEntity* skill = Skills();
  if (!skill) return;
  const int64_t now = NowMs();
  if (pause) {
    // Away time counts from this moment: the seconds before it were paid by the running timer.
    // A clock set back never moves the stamp back, or the span up to it would be paid again.
    DataSource::Ledger::Stamp(skill->mOfflineStartTime, now);
    return;
  }
  // Time the start-up has settled is not settled again, even when the stamp still waits for the
  // offline income view.
  const int64_t span = now - std::max(skill->mOfflineStartTime, settledUntil_);
  if (span > kResumeThresholdMs) {
    {
      // The payment and the stamp that marks it paid land in one action.
      DataSource::Ledger::Action settle("resume settlement");
      const int32_t ms = SettleAway(span);
      if (PlayerEntity* player = Player()) player->AddOfflinePower(ms);
      DataSource::Ledger::Stamp(skill->mOfflineStartTime, now);
      settledUntil_ = now;
      if (mSkillTimeInterval < static_cast<float>(ms)) {
        skill->GetEanringsByPauseTime(ms);
        skill->mDoubleEarningsTime = std::max<int32_t>(0, skill->mDoubleEarningsTime - ms);
      }
    }
    // The span is paid; the timer must not also catch up its seconds one per frame.
    RebaseTimer();
  }
  Logger::Info("ClientGlobalManager: back after " + std::to_string(static_cast<double>(std::max<int64_t>(span, 0)) / 60000.0) +
               " minutes");
}

void ClientGlobalManager::SaveOnQuit() {
  // Never back: a run under a clock set back must not reopen a span already paid.
  if (SkillEntity* skill = Skills()) DataSource::Ledger::Stamp(skill->mOfflineStartTime, NowMs());
  // A quit is the last going offline, as a focus loss is.
  if (PlayerEntity* player = Player()) player->playerDownLine();
  if (DataSource::LobbyDS* lobby = Lobby()) lobby->SaveApplicationQuit();
}

void ClientGlobalManager::TakeQuitNotice() {
  if (quitNoticed_) return;
  quitNoticed_ = true;
  SaveOnQuit();
}

void ClientGlobalManager::RebaseTimer() { TickCount = engine::Time::TickCount64() + interval; }

void ClientGlobalManager::PollTimer() {
  if (!isUpdate || paused_) return;
  if (TickCount < engine::Time::TickCount64()) {
    TickCount += interval;
    UpdateTimer();
  }
}

void ClientGlobalManager::UpdateTimer() {
  SkillEntity* skill = Skills();
  PlayerEntity* player = Player();
  MainSundryEntity* sundry = Sundry();
  ++ticksRun_;

  if (static_cast<float>(m_skillTime) >= mSkillTimeInterval) {
    m_skillTime = 0;
    if (skill) DataSource::Ledger::Stamp(skill->mOfflineStartTime, NowMs());
  }
  m_skillTime += 1000;

  int32_t* counters[4] = {&m_skillTime1, &m_skillTime2, &m_skillTime3, &m_skillTime4};
  for (int k = 1; k <= 4; ++k) {
    int32_t& counter = *counters[k - 1];
    if (static_cast<float>(counter) >= SlotInterval(k)) {
      counter = 0;
      PaySlot(skill, k);
    }
    counter += 1000;
  }

  if (m_coef) {
    if (m_powerTime >= std::max(m_coef->param2, kMinSlotInterval)) {
      m_powerTime = 0;
      if (player && player->coinPower < m_coef->param4) {
        player->AddTimeEarnings(m_coef->param1);
        if (sundry) sundry->addPlayerPowerTime = static_cast<uint32_t>(std::max(m_coef->param2, 0));
      }
    }
    m_powerTime += 1000;
  }

  if (sundry) sundry->OnTimerCut1000();
  if (skill) skill->OnTimerCut1000();
  if (TiaoXiEntity* tracks = Tiaoxi()) tracks->OnTimerCut1000();
}

}  // namespace Framework::Manager
