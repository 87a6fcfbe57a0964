/*
 * Places an actor's model in the scene from its statistics and takes it down again. Loading ends
 * with kBodyLoadComplete, dispatched through the actor's own dispenser, so the layers above pick
 * up from there. Destruction also empties mWizardEntity, which code holding the actor can read as
 * its end.
 */
#include "prototype/Wizard/WizardBody.h"

#include "data/Entity/WizardEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/template/Template.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Wizard {

using Framework::Utilities::Logger;

void WizardBody::loadWizardBody(std::shared_ptr<Entity::WizardEntity> entity, engine::Vector3 point) {
  mWizardEntity = std::move(entity);
  const std::string res = mWizardEntity ? mWizardEntity->resName : std::string();
  const std::string path = getResModelPathIsPlayer(res);
  auto* store = engine::AssetStore::Current();
  // An empty name never reaches the store: its path would be "assets/game/prefab//".
  auto asset = store && !res.empty() ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!asset || !asset->doc) {
    Logger::Error("prototype actor: model " + path + " not found; the unit has no body");
  } else {
    auto made = engine::Templates::Instantiate(asset->doc, path, nullptr, point, engine::Quaternion(1, 0, 0, 0));
    if (!made.root) Logger::Error("prototype actor: model " + path + " not made: " + made.error);
    mWizardBodyGo = engine::Ref<engine::GameObject>(made.root);
    mHPMask = engine::Ref<engine::GameObject>(made.root ? made.root->FindByName("HPMask") : nullptr);
  }
  // Goes out after a failed load too, so a listener must check mWizardBodyGo before using it.
  DispatchEventByType(kBodyLoadComplete);
}

void WizardBody::destroyWizardBody() {
  if (auto* body = mWizardBodyGo.get()) engine::Destroy(body);
  mWizardBodyGo = {};
  mHPMask = {};
  // The reset only gives up this actor's share, so the entity's own teardown is called first.
  if (mWizardEntity) mWizardEntity->DestroyWizardEntity();
  mWizardEntity.reset();
}

}  // namespace Game::Scripts::Wizard
