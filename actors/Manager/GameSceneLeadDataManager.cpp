/*
 * Spawns the lead's model, binds it to the player's battle unit and keeps a ring of trace points
 * around it. Load comes first: the binding, camera, start, stop and tick calls act on the
 * references it stores and do nothing while these are empty. TickLead also waits for the entity
 * that SetEntity binds. The ring's flags are shared between GetTracePoint, which takes a point,
 * and UpdateUsedPoint, which gives it back. UnLoad drops all of this state again.
 */
#include "actors/Manager/GameSceneLeadDataManager.h"

#include <cmath>

#include "actors/Lead/LeadBaseController.h"
#include "battle/BodyMask.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;

namespace {

constexpr int kTracePointCount = 12;
constexpr float kTraceRadius = 0.85f;
constexpr float kTraceHeight = 0.02f;

// Each index turns 30 degrees, so twelve points close the circle: point 0 lies 0.85 along +x,
// point 1 at about +0.74 in x and -0.43 in z, point 3 at -0.85 in z. The height is a fixed world
// value, whatever the centre's y is.
engine::Vector3 RingPoint(const engine::Vector3& centre, int i) {
  const float angle = glm::radians(-30.0f * static_cast<float>(i));
  return {centre.x + kTraceRadius * std::cos(angle), kTraceHeight, centre.z + kTraceRadius * std::sin(angle)};
}

}  // namespace

void GameSceneLeadDataManager::Load(int id, Completion onComplete, std::shared_ptr<void> data) {
  m_onComplete = std::move(onComplete);
  m_data = std::move(data);
  // Called on each way out of Load: a new early return must call it too, or the caller waits for a
  // completion that never comes. The callback and its data stay stored until UnLoad.
  auto finish = [this] {
    if (m_onComplete) m_onComplete(m_data);
  };
  auto* leads = GameLeadDataManager::Instance();
  _configModel = leads ? leads->GetDataById(id) : nullptr;
  if (!_configModel) {
    // The battle still finishes loading; it runs without a lead rather than hanging.
    Logger::Error("主角配置不存在=>" + std::to_string(id));
    finish();
    return;
  }
  const std::string path = AssetUtility::GetWizardPath("game", _configModel->resName);
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  // The cast turns an asset of another kind into null, so it takes the same error path as a
  // missing one.
  auto asset = resources ? std::dynamic_pointer_cast<engine::TemplateAsset>(resources->GetAsset(path)) : nullptr;
  if (!asset) {
    Logger::Error("主角模型不存在=>" + path);
    finish();
    return;
  }
  engine::Vector3 birth(0.0f);
  auto* terrain = GameSceneTerrainDataManager::Instance();
  if (auto* point = terrain ? terrain->GetLeadBirthPointTag() : nullptr)
    birth = point->transform()->position();
  else
    Logger::Warning("地图没有主角出生点, 主角出生在原点");
  engine::GameObject* lead = engine::Instantiate(*asset, nullptr, birth, engine::math::Identity()).root;
  if (!lead) {
    Logger::Error("主角模型创建失败=>" + path);
    finish();
    return;
  }
  // Stored before the animator check, so that UnLoad can still destroy a model that fails it.
  m_lead = engine::Ref<engine::GameObject>(lead);
  auto* controller = Framework::Utilities::SceneObjectExtension::AddOrGetComponent<Lead::LeadBaseController>(lead);
  _leadBaseController = engine::Ref<Lead::LeadBaseController>(controller);
  controller->Init(lead);

  lead->SetName("Lead_" + std::to_string(_configModel->wizardId));
  auto* animator = lead->GetComponentInChildren<engine::Animator>(true);
  if (!animator || !animator->clipSet()) {
    // A template without its animator cannot fight; the level still loads, without a lead to act.
    Logger::Error("主角模型没有动画=>" + path);
    finish();
    return;
  }
  _animationClips = animator->clipSet()->clips();
  // The controller keeps pointers to the clips: it gets the clip set's own, which live with the model.
  controller->AddAnimationClips(animator->clipSet()->clips());
  controller->PlayDefaultAnimation();
  // Clearing the list drops only the references; without this an earlier ring's objects would stay
  // in the scene.
  for (auto& p : _points)
    if (auto* go = p.Go.get()) engine::Destroy(go);
  _points.clear();
  const engine::Vector3 centre = controller->WizardGo ? controller->WizardGo->transform()->position() : birth;
  for (int i = 0; i < kTracePointCount; ++i) {
    auto* go = engine::GameObject::Create("LeadPoint_" + std::to_string(i));
    go->transform()->SetPosition(RingPoint(centre, i));
    _points.push_back(TracePoint{false, engine::Ref<engine::GameObject>(go)});
  }
  finish();
}

void GameSceneLeadDataManager::SetEntity(bool isRestoreHealth) {
  auto* controller = _leadBaseController.get();
  if (!controller) return;
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!player) {
    Logger::Error("玩家数据未加载, 主角无法绑定战斗数据");
    return;
  }
  if (isRestoreHealth) player->wizardEntity.ResetHpValue();
  // The player's own unit, not owned here: it outlives every battle. Held until the lead goes, so
  // a refresh meanwhile (a piece worn by the new-equipment hint) does not replace it under the lead.
  ds->HoldFightUnit(true);
  // The aliasing constructor with an empty owner gives a non-null pointer that counts no
  // references and deletes nothing. Copies of it do not keep the unit alive.
  controller->SetEntity(std::shared_ptr<Scripts::Entity::WizardEntity>(std::shared_ptr<void>(), &player->wizardEntity));
}

void GameSceneLeadDataManager::SetCamera() {
  engine::GameObject* lead = m_lead.get();
  if (!lead) return;
  auto* current = engine::Engine::Current();
  if (!current) return;
  if (auto* tag = current->scene().FindFirst<Tags::MainCameraAttackTag>(true))
    if (auto* rig = tag->gameObject()->GetComponent<engine::CameraRig>()) rig->SetFollow(lead);
  if (auto* cameras = GameSceneCameraManager::Instance()) cameras->SetTarget(lead);
}

void GameSceneLeadDataManager::GameStart() {
  if (auto* c = _leadBaseController.get()) c->OnStart();
}
// Same call as GameStart: the controller is not told which of the two it was.
void GameSceneLeadDataManager::GameResume() {
  if (auto* c = _leadBaseController.get()) c->OnStart();
}
void GameSceneLeadDataManager::GameStop() {
  if (auto* c = _leadBaseController.get()) c->OnStop();
}
void GameSceneLeadDataManager::Rebirth() {
  if (auto* c = _leadBaseController.get()) c->Rebirth();
}

void GameSceneLeadDataManager::TickLead() {
  auto* controller = _leadBaseController.get();
  if (!controller || !controller->Entity) return;
  // Runs before the ring is placed, so the points surround where the model stands after this
  // frame's update, not where it stood before.
  controller->Updater();
  engine::GameObject* model = controller->WizardGo.get();
  if (!model) return;
  const engine::Vector3 centre = model->transform()->position();
  // Only positions change. IsUsed stays as it is, so a reserved point keeps its holder while the
  // ring travels with the lead.
  for (size_t i = 0; i < _points.size(); ++i)
    if (auto* go = _points[i].Go.get()) go->transform()->SetPosition(RingPoint(centre, static_cast<int>(i)));
}

void GameSceneLeadDataManager::UnLoad() {
  // Must run before the controller reference is cleared below: the hold is released only with a
  // controller present, just as SetEntity takes it only with one.
  if (auto* ds = Framework::DataSource::LobbyDS::Existing(); ds && _leadBaseController.get()) ds->HoldFightUnit(false);
  // The path is rebuilt from _configModel with the same arguments as in Load, so this has to come
  // before that pointer is reset.
  if (_configModel)
    if (auto* resources = Framework::Manager::ResourceRequestManager::Instance())
      resources->UnLoad(AssetUtility::GetWizardPath("game", _configModel->resName));
  // The controller shuts down while its object still exists; the IsDestroying test then avoids
  // destroying a lead that is already going.
  if (auto* c = _leadBaseController.get()) c->DeInit();
  if (auto* lead = m_lead.get(); lead && !lead->IsDestroying()) engine::Destroy(lead);
  for (auto& p : _points)
    if (auto* go = p.Go.get()) engine::Destroy(go, 0.1f);
  _points.clear();
  _leadBaseController = {};
  m_lead = {};
  m_onComplete = nullptr;
  m_data.reset();
  _configModel = nullptr;
  _animationClips.clear();
}

// The point is marked before it is handed out, so two callers in a row get different ones: with
// points 0 and 1 taken, the next call answers point 2. It stays taken until UpdateUsedPoint(node,
// false) or a new ring.
engine::GameObject* GameSceneLeadDataManager::GetTracePoint() {
  for (auto& p : _points)
    if (!p.IsUsed) {
      p.IsUsed = true;
      return p.Go.get();
    }
  return nullptr;
}

// Matches by object, so a node from outside the current ring, such as one kept from before UnLoad,
// changes nothing.
void GameSceneLeadDataManager::UpdateUsedPoint(const engine::GameObject* node, bool isUsed) {
  if (!node) return;
  for (auto& p : _points)
    if (p.Go.get() == node) {
      p.IsUsed = isUsed;
      return;
    }
}

engine::GameObject* GameSceneLeadDataManager::GetTarget() const { return m_lead.get(); }
WizardBase* GameSceneLeadDataManager::GetWizardBase() const { return _leadBaseController.get(); }
BodyMask* GameSceneLeadDataManager::GetWizardBodyMask() const {
  auto* c = _leadBaseController.get();
  return c ? c->Mask() : nullptr;
}
std::shared_ptr<Scripts::Entity::WizardEntity> GameSceneLeadDataManager::GetWizardEntity() const {
  auto* c = _leadBaseController.get();
  return c ? c->Entity : nullptr;
}

bool GameSceneLeadDataManager::GetTargetDistance(const engine::Vector3& position, float distance) const {
  auto* c = _leadBaseController.get();
  if (!c) return false;
  const BodyMask* mask = c->Mask();
  // Without a HitEffectMask point the model's own position is measured. Height counts too: a point
  // 3 away in x and 4 in y is 5 away, so it passes for a distance of 5 and fails for 4.9.
  engine::GameObject* point = mask && mask->HitEffectMask ? mask->HitEffectMask.get() : c->WizardGo.get();
  if (!point) return false;
  return glm::length(point->transform()->position() - position) <= distance;
}

}  // namespace Game::Scripts::Game::Manager
