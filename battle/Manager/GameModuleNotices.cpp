// The coordinator's notices outside a battle: newly opened features and the outcome of rewarded
// videos.
#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::DataSource::LobbyDS;
using Framework::Utilities::Logger;

// A feature announced once: its unlock test and the preference flag that records the notice.
struct FeatureNotice {
  const char* flag;
  bool (*unlocked)(LobbyDS& ds);
};

template <class E, class F>
bool Ask(E* entity, F test) {
  return entity && test(*entity);
}

// A dungeon is open once its entry is no longer locked.
template <int kTowerId>
bool DungeonOpen(LobbyDS& ds) {
  return Ask(ds.mainSundry(), [](auto& s) { return !s.GetIsCanUse_fb(kTowerId); });
}

// In the order of announcement.
const FeatureNotice kNotices[] = {
    {"usebx", [](LobbyDS& ds) { return Ask(ds.mainSundry(), [](auto& s) { return s.GetIsCanUse_bx(); }); }},
    {"usejs", [](LobbyDS& ds) { return Ask(ds.mainPlayer(), [](auto& p) { return p.GetIsCanUse_js(); }); }},
    {"usesf", [](LobbyDS& ds) { return Ask(ds.skillData(), [](auto& s) { return s.GetIsCanUse_sf(); }); }},
    {"usejh", [](LobbyDS& ds) { return Ask(ds.mainSundry(), [](auto& s) { return s.GetIsCanUse_JH(); }); }},
    {"usefb1", &DungeonOpen<30005>},
    {"usefb2", &DungeonOpen<30056>},
    {"usefb3", &DungeonOpen<30108>},
    {"usefb4", &DungeonOpen<40001>},
    {"useqd", [](LobbyDS& ds) { return Ask(ds.SignInData(), [](auto& s) { return s.GetIsCanUse_signIn(); }); }},
    {"userw", [](LobbyDS& ds) { return Ask(ds.mainQuest(), [](auto& q) { return q.GetIsCanUse_quest(); }); }},
    {"useqh", [](LobbyDS& ds) { return Ask(ds.MainEquipment(), [](auto& e) { return e.GetIsCanUse_qh(); }); }},
    {"usejl", [](LobbyDS& ds) { return Ask(ds.MainEquipment(), [](auto& e) { return e.GetIsCanUse_jl(); }); }},
    {"usexl", [](LobbyDS& ds) { return Ask(ds.MainEquipment(), [](auto& e) { return e.GetIsCanUse_xl(); }); }},
};
}  // namespace

const std::vector<std::string>& GameModule::NewFunctionFlagKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const FeatureNotice& notice : kNotices) out.emplace_back(notice.flag);
    return out;
  }();
  return keys;
}

bool GameModule::NewFunctionUnlocked(std::string_view flag) {
  auto* ds = LobbyDS::Existing();
  if (!ds) return false;
  for (const FeatureNotice& notice : kNotices)
    if (flag == notice.flag) return notice.unlocked(*ds);
  return false;
}

// One feature per request: the first open one not yet announced is marked pending (1) and its
// notice view requested; the view moves the flag on when it shows and closes.
void GameModule::ShowNewFunction() {
  auto* ds = LobbyDS::Existing();
  if (!ds) {
    Logger::Error("没有玩家数据, 无法检查新功能");
    return;
  }
  if (auto* unlocks = ds->functionOpenEntity()) {
    if (auto opened = unlocks->InitFunction()) Logger::Info("新功能开放了" + opened->coefId);
  }
  auto* settings = Framework::DataSource::SettingManager::Instance();
  if (!settings) return;
  for (const FeatureNotice& notice : kNotices) {
    // The flag first: an announced feature needs no unlock test.
    if (settings->GetInt(notice.flag, 0) != 0 || !notice.unlocked(*ds)) continue;
    settings->SetInt(notice.flag, 1);
    Framework::Manager::ShowView(kNewFunctionView);
    return;
  }
}

// Every rewarded video watched to its reward is counted under the purpose its view asked for it
// (every view shows the one common placement) and sent.
void GameModule::OnAdvertisementReward(const Framework::Manager::AdvertisementRewardEventArgs& e) {
  auto* ads = Framework::Manager::AdvertisementManager::Instance();
  const std::string purpose = ads ? ads->PurposeOf(e) : e.PlacementId;
  auto* ds = LobbyDS::Existing();
  auto* counters = ds ? ds->umInfoEntity() : nullptr;
  if (!counters) {
    Logger::Error("没有广告统计数据, 奖励未计入 " + purpose);
    return;
  }
  counters->OnAdvertisementReward(purpose);
  if (auto* statistics = Framework::Manager::GameStatisticsManager::Instance()) statistics->UpdateUMInfo();
}

// The views grant their rewards on a failed video too; the player is told it failed.
void GameModule::OnAdvertisementRewardLoadFail(const Framework::Manager::AdvertisementRewardLoadFailEventArgs&) {
  Framework::Manager::TipsManager::ShowSystemTips("广告加载失败");
}

void GameModule::OnAdvertisementRewardPlayFail(const Framework::Manager::AdvertisementRewardPlayFailEventArgs&) {
  Framework::Manager::TipsManager::ShowSystemTips("广告播放失败");
}

}  // namespace Game::Scripts::Game::Manager
