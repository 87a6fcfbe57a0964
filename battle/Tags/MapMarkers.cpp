// Behaviour of the single-area map markers: the portal to the next level, the guarded point and
// the supply station. Birth points only mark places.
#include <memory>
#include <string>

#include "battle/Events.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Define/LevelKind.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Tags {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;

namespace {

// Null when there is no level manager; HasNextLevel takes that as no next level.
const Framework::DataConfig::CsvTower* CurrentRow() {
  auto* levels = Manager::GameLevelDataManager::Instance();
  return levels ? levels->GetCurrentUseData() : nullptr;
}

const Scripts::Define::LevelKind* CurrentKind() {
  auto* levels = Manager::GameLevelDataManager::Instance();
  return levels ? levels->CurrentKind() : nullptr;
}

bool IsLead(const engine::Component* other) {
  const engine::GameObject* go = other ? other->gameObject() : nullptr;
  return go && go->layer() == NextTowerPointTag::kLeadLayer;
}

// A portal leads somewhere only in a level of a kind with portals that has a next level: a
// group's last level ends without one, so it cannot be finished a second time through the portal.
bool HasNextLevel(const Framework::DataConfig::CsvTower* row) {
  return row && Scripts::Define::LevelKind::Of(*row).HasPortal() && row->nextTower > 0;
}

}  // namespace

// ---- the portal ----

void NextTowerPointTag::Awake() {
  // The trigger is shut from the start and in this class only OnPlayComplete enables it, so
  // touching the marker before the portal stands does nothing.
  _collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>());
  if (auto* c = _collider.get()) c->SetEnabled(false);
}

void NextTowerPointTag::Start() {
  _isEnemyDeadComplete = false;
  if (!_collider) {  // a trigger added after the marker
    _collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>());
    if (auto* c = _collider.get()) c->SetEnabled(false);
  }
}

void NextTowerPointTag::OnEnable() {
  // Clearing the mark here and in OnDisable lets a marker that is switched on again raise its
  // portal anew.
  _isCreatedNextTowerPoint = false;
  auto* bus = EventManager::Instance();
  // A repeated enable must not subscribe twice. With no bus the flag stays false, so a later
  // enable tries again.
  if (!bus || listening_) return;
  bus->AddListener(Framework::Events::OnEnemyDeadComplete, this, &NextTowerPointTag::OnEnemyDeadComplete);
  bus->AddListener(Framework::Events::OnPickupJackRewardComplete, this, &NextTowerPointTag::OnPickupJackRewardComplete);
  listening_ = true;
}

void NextTowerPointTag::OnDisable() {
  _isCreatedNextTowerPoint = false;
  if (!listening_) return;
  listening_ = false;
  if (auto* bus = EventManager::Instance()) {
    bus->RemoveListener(Framework::Events::OnEnemyDeadComplete, this, &NextTowerPointTag::OnEnemyDeadComplete);
    bus->RemoveListener(Framework::Events::OnPickupJackRewardComplete, this,
                        &NextTowerPointTag::OnPickupJackRewardComplete);
  }
}

bool NextTowerPointTag::IsOpen() const {
  const engine::Collider* c = _collider.get();
  return c && c->enabled();
}

void NextTowerPointTag::OnPickupJackRewardComplete() {
  // Only a kind known to have no portal drops the report; with no kind known it still counts.
  if (const auto* kind = CurrentKind(); kind && !kind->HasPortal()) return;
  _pickupUpJackRewardComplete = true;
  RaiseWhenCleared();
}

void NextTowerPointTag::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs&) {
  _isEnemyDeadComplete = true;
  RaiseWhenCleared();
}

// Both reports end here and may come in either order: the first finds the other flag unset and
// returns, the second raises the portal. The mark is set before Generate, so a repeated report
// cannot build a second effect.
void NextTowerPointTag::RaiseWhenCleared() {
  if (!_isEnemyDeadComplete || !_pickupUpJackRewardComplete || _isCreatedNextTowerPoint) return;
  if (!HasNextLevel(CurrentRow())) return;
  _isCreatedNextTowerPoint = true;
  Generate();
}

// Raises without asking for the two reports or a next level. OnTriggerEnter tests them again, so a
// portal raised this way still holds the lead back until the level is cleared.
void NextTowerPointTag::InstanceNextTowerPoint() {
  if (_isCreatedNextTowerPoint) return;
  _isCreatedNextTowerPoint = true;
  Generate();
}

void NextTowerPointTag::Generate() {
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("game", kEffectName);
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  // The cast gives null for a missing asset and for one that is not a template; both end in the
  // branch without an effect.
  auto tmpl = std::dynamic_pointer_cast<engine::TemplateAsset>(resources ? resources->GetAsset(path) : nullptr);
  engine::GameObject* effect = nullptr;
  if (tmpl && tmpl->doc) effect = engine::Templates::Instantiate(tmpl->doc, path, gameObject()).root;
  if (!effect) {
    // Without its effect the portal still has to open, or the level could never be left.
    Logger::Error("传送门特效不存在=>" + path);
    OnPlayComplete(path, nullptr);
    return;
  }
  engine::Transform* t = effect->transform();
  // The effect starts 10 units above the marker and moves down to it within 0.5 s.
  t->SetLocalPosition(engine::Vector3(0, 10, 0));
  t->SetLocalRotation(engine::math::Identity());
  t->SetLocalScale(engine::Vector3(1.0f));
  engine::tw::MoveLocalY(t, 0.0f, 0.5f).SetEase(engine::Ease::InFlash);
  auto* vfx = effect->GetOrAddComponent<VFXTag>();
  vfx->SetOnPlayComplete([this](const std::string& p, VFXTag* tag) { OnPlayComplete(p, tag); });
}

void NextTowerPointTag::OnPlayComplete(const std::string&, VFXTag* vfxTag) {
  // The callback serves once: a replay of the effect must not enable the trigger again after
  // OnTriggerEnter has shut it.
  if (vfxTag) vfxTag->SetOnPlayComplete(nullptr);
  if (auto* c = _collider.get()) c->SetEnabled(true);
}

void NextTowerPointTag::OnTriggerEnter(engine::Component* other) {
  if (!IsLead(other)) return;  // enemies, bullets and effects never enter
  if (!_pickupUpJackRewardComplete || !_isEnemyDeadComplete) {
    Logger::Info("小怪未清理完成");
    return;
  }
  const auto* row = CurrentRow();
  if (!HasNextLevel(row)) return;
  // Shut before the events go out: the object lives on for 0.01 s, and another contact in that
  // time must not send the level change twice.
  if (auto* c = _collider.get()) c->SetEnabled(false);
  if (auto* bus = EventManager::Instance()) {
    // The event carries the row of the level being left; nextTower in it gives the one to come.
    // Listeners get it before OnEnterNextLevel.
    bus->DispatchEvent(Framework::Events::OnChangedGameLevelValue, EventArgs::TowerRowEventArgs(row));
    bus->DispatchEvent(Framework::Events::OnEnterNextLevel);
  }
  Logger::Info("下一关触发 =>" + std::to_string(row->nextTower));
  engine::Destroy(gameObject(), 0.01f);
}

// ---- the guarded point ----

void GuardPointTag::SetValue(int val) {
  // Both values are set, so the bar starts full whatever the template held.
  HpTop = val;
  Hp = val;
}

void GuardPointTag::Start() {
  // A bar already assigned is kept. Without a source the point has no bar and Update sends
  // nothing, yet UpdateValue still counts the lives.
  if (_uiHpBarView) return;
  engine::Engine* eng = engine();
  auto* source = eng ? eng->Get<BarSource>() : nullptr;
  if (source && source->getHpBar) _uiHpBarView = engine::Ref<engine::Component>(source->getHpBar());
}

void GuardPointTag::Update() {
  if (!_uiHpBarView) return;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  engine::Vector2 point(0.0f);
  if (engine::Camera::main(*engine())) Framework::Utilities::Utility::WorldToUIPoint(transform(), point);
  bus->DispatchEvent(Framework::Events::OnLiveSliderChangedValue,
                     EventArgs::LiveSliderChangedValueEventArgs(point, _uiHpBarView, Hp, HpTop, false));
}

void GuardPointTag::UpdateValue() {
  // With Hp at 1, a hit lowers it to 0 and sends the life update, then the failure with the
  // current row, then the pause. The next hit returns here, so hits never take Hp below 0.
  if (Hp <= 0) return;
  --Hp;
  auto* bus = EventManager::Instance();
  if (bus) bus->DispatchEvent(Framework::Events::OnGuardHpUpdate, EventArgs::GuardHpUpdateEventArgs(Hp));
  if (Hp != 0) return;
  Logger::Info("保护失败");
  if (bus) {
    bus->DispatchEvent(Framework::Events::OnGuardFailure, EventArgs::GuardFailureEventArgs(CurrentRow()));
    bus->DispatchEvent(Framework::Events::OnPauseGame);
  }
}

// ---- the supply station ----

void SupplyStationTag::OnTriggerEnter(engine::Component* other) {
  if (IsLead(other)) engine::Log::Info("弹出选择界面");
}

}  // namespace Game::Scripts::Game::Tags
