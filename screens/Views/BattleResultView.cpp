/*
 * Supplies what the battle's result screens share: reading the coordinator's record, pausing and
 * leaving the battle through bus events, and small helpers for sounds, texts and panel sizes. Init
 * arms the latch and drops a pending video, so every showing starts afresh. The latch guards the
 * way out: a derived screen takes it before leaving, and RequestVideo merely tests it. The
 * coordinator, bus and player records are looked up on each call rather than kept, and each lookup
 * copes with a null result.
 */
#include "screens/Views/BattleResultView.h"

#include <cmath>
#include <memory>
#include <utility>

#include "battle/Manager/GameModule.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "framework/Views/CommonHintView.h"
#include "screens/Events.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::EventManager;
using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;

BattleResultView::BattleResultView(const Framework::Manager::ViewKey& view, std::string purposeTag)
    : key_(view), video_(std::move(purposeTag)) {}

void BattleResultView::Init() {
  BaseView::Init();
  gameObject()->SetAsLastSibling();
  latch_.Arm();
  // A video still pending from an earlier showing must not deliver its outcome into this one.
  video_.Cancel();
}

void BattleResultView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  // The grant may hold a pointer to the screen, so it is dropped as soon as the screen stops
  // listening.
  video_.Cancel();
}

// The one lookup that logs a missing coordinator; the record getters below fall back quietly, so a
// screen calls this once to get the message.
Manager::GameModule* BattleResultView::Coordinator() const {
  Manager::GameModule* coordinator = Manager::GameModule::Current();
  if (!coordinator) Logger::Error(std::string(key_.name) + ": no battle coordinator; nothing to list");
  return coordinator;
}

const Framework::DataConfig::CsvTower* BattleResultView::ResultTower() const {
  const Manager::GameModule* coordinator = Manager::GameModule::Current();
  return coordinator ? coordinator->GetWarCsvTower() : nullptr;
}

const std::vector<const Framework::DataConfig::CsvItem*>& BattleResultView::PickedItems() const {
  // Static because the function returns a reference: a local vector would be gone by the time the
  // caller reads it.
  static const std::vector<const Framework::DataConfig::CsvItem*> kNone;
  const Manager::GameModule* coordinator = Manager::GameModule::Current();
  return coordinator ? coordinator->GetFightItemList() : kNone;
}

float BattleResultView::UseTime() const {
  const Manager::GameModule* coordinator = Manager::GameModule::Current();
  return coordinator ? coordinator->GetGameUseTime() : 0.0f;
}

void BattleResultView::PauseBattle() {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::OnPauseGame);
}

void BattleResultView::RequestVideo(Framework::Manager::RewardedVideoRequest::Grant grant) {
  // Tests the latch without taking it, so the screen's other ways out still work while the video
  // is pending. The grant has to take the latch itself.
  if (!latch_.armed()) return;  // already left this showing
  video_.Show(std::move(grant));
}

void BattleResultView::LeaveBattle() {
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->DispatchEvent(Framework::Events::UpRedTips_WarView);
  bus->DispatchEvent(Framework::Events::MyTargetUp);
  bus->DispatchEvent(Framework::Events::BaoXiang_Time);
  // The close is only queued, so the screen still exists for the two dispatches that follow.
  CloseSelf();
  bus->DispatchEvent(Framework::Events::OnExitGame);
  bus->DispatchEvent(Framework::Events::Main_ShowTopAndBottom);
}

void BattleResultView::CloseSelf() { Framework::Manager::CloseView(key_); }

void BattleResultView::CloseHealthWarning() { Framework::Manager::CloseView(CommonHintView::kHealthWarningView); }

namespace BattleResult {

// Integer division counts the rows after the first: 5 cells give 4 / 5 = 0 and no extra, 6 give
// 164, 11 to 15 give 328. From 16 on the height is fixed at 394 instead of the 492 a fourth row
// would need. Zero or negative counts give 0.
int VictoryExtra(int n) {
  if (n >= 16) return 394;
  return n > 0 ? ((n - 1) / 5) * 164 : 0;
}

// Same steps as VictoryExtra with other sizes: 10 cells give 156, 15 give 312, 16 and more give
// 372.
int PauseExtra(int n) {
  if (n - 1 >= 15) return 372;
  return n > 0 ? ((n - 1) / 5) * 156 : 0;
}

void PlayClick() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
}

void PlaySound(const std::string& module, const std::string& name) {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(AssetUtility::GetSoundPath(module, name));
}

void StopSound(const std::string& module, const std::string& name) {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->StopSound(AssetUtility::GetSoundPath(module, name));
}

// This and the three getters below return null while there is no lobby data source, so callers
// test the result on every use.
Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}
Entity::MainQuestEntity* Quests() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainQuest() : nullptr;
}
Entity::MainSundryEntity* Sundry() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainSundry() : nullptr;
}
Entity::FunctionOpenEntity* Features() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->functionOpenEntity() : nullptr;
}

std::string ComboText() {
  auto* sundry = Sundry();
  return "最高连斩：" + std::to_string(sundry ? sundry->maxContinuousHurt : 0);
}

std::string UseTimeText(float seconds) {
  // NaN, infinity and negative times become 0, since casting a non-finite float to an integer is
  // undefined. The cast drops the fraction: 75.9 seconds show as 75.
  const int64_t whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
  return "游戏耗时：" + Framework::Utilities::Utilities::FormatSecondsToHours(whole);
}

void SetHeight(engine::GameObject* go, float height) {
  if (auto* rt = go ? go->rectTransform() : nullptr) rt->SetSizeDelta({rt->sizeDelta().x, height});
}

void SetScroll(engine::GameObject* root, const char* path, bool vertical) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  auto* scroll = go ? go->GetComponent<engine::ScrollRect>() : nullptr;
  // A wrong path costs only the scroll setup; the screen carries on with a warning.
  if (!scroll) {
    Logger::Warning(std::string("result screen: no scroll view at ") + path);
    return;
  }
  scroll->vertical = vertical;
  // Normalised position 1 is the top, so a list left scrolled down at the last showing starts from
  // its first row again.
  scroll->SetVerticalNormalizedPosition(1.0f);
}

std::shared_ptr<engine::TemplateAsset> LoadEffect(const std::string& name) {
  const std::string path = AssetUtility::GetVFXPath("main", name);
  auto* store = engine::AssetStore::Current();
  // A missing store and a missing asset both end in null and the same error, so the caller must
  // test the result.
  auto effect = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!effect) Logger::Error("result screen: no effect " + path);
  return effect;
}

}  // namespace BattleResult

}  // namespace Game::Scripts::Game::UIViews
