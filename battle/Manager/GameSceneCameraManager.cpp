/*
 * Keeps a table of attack cameras by name and moves the view between them and the main rig. The
 * first Init fills the table and subscribes to the lead's move event; later Init calls and each of
 * those events end in ResetCameraTags, which hides the attack cameras. StartAttack and
 * StartEnemyDie look a camera up, aim it at the shared target and pass the showing length to its
 * tag. SetTarget may run before or after Init: whichever comes second attaches the main rig to the
 * target.
 */
#include "battle/Manager/GameSceneCameraManager.h"

#include <mutex>
#include <vector>

#include "battle/Events.h"
#include "battle/Tags/AttackCameraTag.h"
#include "battle/Tags/SceneTags.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Tags::AttackCameraTag;
namespace Events = Framework::Events;

namespace {

// The scene's camera list; made from the rigs' template when the scene has none, so a battle is
// always seen through the main rig.
Tags::AttackCameraListTag* FindOrMakeCameraList(engine::Engine& eng) {
  if (auto* list = eng.scene().FindFirst<Tags::AttackCameraListTag>(true)) return list;
  auto* store = engine::AssetStore::Current();
  auto tmpl = store ? store->Load<engine::TemplateAsset>(GameSceneCameraManager::kCameraRigsPath) : nullptr;
  if (!tmpl || !tmpl->doc) {
    Logger::Warning(std::string("GameSceneCameraManager: no attack cameras in the scene and no ") +
                    GameSceneCameraManager::kCameraRigsPath + "; the battle has only the main camera");
    return nullptr;
  }
  // A template that fails to build leaves the root null. The list is searched from the root down,
  // since it need not sit on the root object itself.
  auto made = engine::Templates::Instantiate(tmpl->doc, GameSceneCameraManager::kCameraRigsPath);
  return made.root ? made.root->GetComponentInChildren<Tags::AttackCameraListTag>(true) : nullptr;
}

}  // namespace

void GameSceneCameraManager::Init() {
  std::lock_guard lock(mLock());
  if (_isInit) {
    ResetCameraTags();
    return;
  }
  Collect();
  if (auto* bus = EventManager::Instance()) bus->AddListener(Events::OnLeadMoveSuccess, this, &GameSceneCameraManager::EnemyStart);
  // The flag is set whatever Collect found, so the table is filled and the listener added on one
  // call only.
  _isInit = true;
}

void GameSceneCameraManager::Collect() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  _attackCameraTags.clear();
  _attackCameraTags.reserve(16);
  if (auto* list = FindOrMakeCameraList(*eng)) {
    std::vector<AttackCameraTag*> tags;
    list->gameObject()->GetComponentsInChildren(tags, true);
    for (AttackCameraTag* tag : tags) {
      // The object's name is the key, so it has to equal the attack clip's name for StartAttack to
      // find it. Of two objects with one name the later replaces the earlier in the table, though
      // both are hidden here.
      _attackCameraTags[tag->gameObject()->name()] = engine::Ref<AttackCameraTag>(tag);
      tag->gameObject()->SetActive(false);
      if (auto* rig = tag->VirtualCamera.get()) rig->SetEnabled(false);
    }
  }
  if (auto* mainTag = eng->scene().FindFirst<Tags::MainCameraAttackTag>(true))
    _mainRig = engine::Ref<engine::VirtualCamera>(mainTag->gameObject()->GetComponent<engine::VirtualCamera>());
  // The world is drawn through the main camera; the brain on it places it where the live rig says.
  engine::CameraBrain::MainOf(*eng);
  // Covers a target that was set before the main rig was known; SetTarget could not attach it
  // then.
  if (auto* rig = _mainRig.get(); rig && _target) rig->SetFollow(_target.get());
}

void GameSceneCameraManager::ResetCameraTags() {
  // StartEnemyDie slows the whole game, and this is the line here that brings it back to normal
  // speed.
  engine::Time::SetTimeScale(1.0f);
  for (auto& [name, ref] : _attackCameraTags)
    if (auto* tag = ref.get()) tag->Hide();
}

void GameSceneCameraManager::EnemyStart() { ResetCameraTags(); }

void GameSceneCameraManager::SetTarget(engine::GameObject* target) {
  _target = engine::Ref<engine::GameObject>(target);
  if (auto* rig = _mainRig.get()) rig->SetFollow(target);
}

AttackCameraTag* GameSceneCameraManager::Find(const std::string& name) const {
  // Null means either that no camera has this name or that the stored reference no longer
  // resolves; callers treat both as having no camera.
  auto it = _attackCameraTags.find(name);
  return it == _attackCameraTags.end() ? nullptr : it->second.get();
}

void GameSceneCameraManager::StartAttack(const std::string& attackName, const engine::Vector3& position,
                                         float clipLength) {
  std::lock_guard lock(mLock());
  AttackCameraTag* tag = Find(attackName);
  if (!tag) return;
  engine::CameraRig* rig = tag->VirtualCamera.get();
  // Two kinds of camera are set up differently. One with a dolly path has the path moved to the
  // attack's position and only turns towards the target; one without follows the target, and the
  // position is not used.
  if (auto* path = tag->DollyPath.get()) {
    path->transform()->SetPosition(position);
    tag->RewindCart();
    if (rig) rig->SetLookAt(_target.get());
  } else if (rig) {
    rig->SetFollow(_target.get());
  }
  tag->BeginShowing(clipLength);
}

void GameSceneCameraManager::StartEnemyDie(engine::GameObject* /*target: the cameras stay on the lead*/) {
  // Hiding comes first, so an attack camera still showing does not stay on beside the death
  // camera, even when there is no death camera to show.
  for (auto& [name, ref] : _attackCameraTags)
    if (auto* tag = ref.get()) tag->Hide();
  AttackCameraTag* die = Find(kEnemyDieName);
  if (!die) return;
  engine::Time::SetTimeScale(AttackCameraTag::kSlowScale);
  if (auto* rig = die->VirtualCamera.get()) rig->SetFollow(_target.get());
  // Set before BeginShowing, so the tag already knows it is the death camera when the showing
  // starts.
  die->isDie = true;
  die->BeginShowing(1.0f);
}

}  // namespace Game::Scripts::Game::Manager
