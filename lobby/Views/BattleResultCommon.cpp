/*
 * Helpers shared by the battle result screens: layout amounts, view and sound requests, player
 * data, result texts and the video request. They hold no state of their own; what must last
 * between calls, such as the pending video tag, lives with the caller. Most of them do nothing or
 * return null or a default when a manager or object is absent, so a screen can call them without
 * testing first, but must test returned pointers. RequestVideo and TakeOwnVideo form a pair and
 * need the same tag, placementId and screen.
 */
#include "lobby/Views/BattleResultCommon.h"

#include <cmath>
#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Game::UIViews::BattleResult {

using Framework::Manager::EventManager;
using Framework::Utilities::AssetUtility;

// Grows by 164 for each started group of five after the first: 5 gives 0, 6 gives 164, 15 gives
// 328. From 16 on it is fixed at 394, not 492. Zero and negative counts give 0.
int VictoryExtra(int n) {
  if (n >= 16) return 394;
  return n > 0 ? ((n - 1) / 5) * 164 : 0;
}

// Same steps as VictoryExtra with 156: 6 gives 156, 11 gives 312, and 16 or more gives 372.
int PauseExtra(int n) {
  if (n - 1 >= 15) return 372;
  return n > 0 ? ((n - 1) / 5) * 156 : 0;
}

void ShowView(Framework::Manager::UIRootLayer layer, const std::string& view, const std::string& module) {
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_ShowGo,
                       std::make_shared<Framework::Manager::ShowViewEventArgs>(layer, view, module, ""));
}

void CloseView(Framework::Manager::UIRootLayer layer, const std::string& view) {
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                       std::make_shared<Framework::Manager::CloseViewEventArgs>(layer, view, false));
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

// Null while there is no LobbyDS, as with the three getters below.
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
  // NaN, infinite, zero and negative times count as 0, which also keeps non-finite values out of
  // the integer cast. Fractions are cut off, so 59.9 becomes 59.
  const int64_t whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
  return "游戏耗时：" + Framework::Utilities::Utilities::FormatSecondsToHours(whole);
}

void SetHeight(engine::GameObject* go, float height) {
  // The width is read back and written unchanged, because size is set as a pair.
  if (auto* rt = go ? go->rectTransform() : nullptr) rt->SetSizeDelta({rt->sizeDelta().x, height});
}

void SetScroll(engine::GameObject* root, const char* path, bool vertical) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  auto* scroll = go ? go->GetComponent<engine::ScrollRect>() : nullptr;
  // Covers a null root, a wrong path and an object without a ScrollRect alike; the screen goes on
  // with its scrolling unchanged.
  if (!scroll) {
    Framework::Utilities::Logger::Warning(std::string("result screen: no scroll view at ") + path);
    return;
  }
  scroll->vertical = vertical;
  // The position is reset even when vertical scrolling has just been switched off.
  scroll->SetVerticalNormalizedPosition(1.0f);
}

// Returns null after logging when there is no store or the load fails, so test the result before
// using it.
std::shared_ptr<engine::TemplateAsset> LoadEffect(const std::string& name) {
  const std::string path = AssetUtility::GetVFXPath("main", name);
  auto* store = engine::AssetStore::Current();
  auto effect = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!effect) Framework::Utilities::Logger::Error("result screen: no effect " + path);
  return effect;
}

void RequestVideo(std::string& placementId, const char* tag, const engine::Lifetime* screen) {
  // Written before the request goes out, so an outcome that arrives while Show is still running
  // already finds its tag. The tag is set even when there is no advertisement manager.
  placementId = tag;
  auto* ads = Framework::Manager::AdvertisementManager::Instance();
  if (ads) ads->Show(ads->CommonPlacementId(), screen);
}

// True means that the outcome answers this screen's pending request under this tag. A refused
// outcome leaves placementId as it was, so the request keeps waiting.
bool TakeOwnVideo(std::string& placementId, const char* tag, const Framework::Manager::AdvertisementEventArgs& outcome,
                  const engine::Lifetime* screen) {
  if (placementId != tag) return false;
  auto* ads = Framework::Manager::AdvertisementManager::Instance();
  // Only the outcome of this screen's own request counts: a stale one of another view does not.
  if (!ads || !ads->AnswersRequestOf(outcome, screen)) return false;
  // Clearing the tag makes the claim single: a repeat of the same outcome fails the comparison
  // above, so a reward is not granted twice through it.
  placementId.clear();
  return true;
}

}  // namespace Game::Scripts::Game::UIViews::BattleResult
