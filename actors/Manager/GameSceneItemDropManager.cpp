/*
 * Scatters goods where an enemy dies and keeps track of them until they are picked up or recalled.
 * A death event is turned into a tally of item ids and counts, and each single item gets a pooled
 * object, a hop to a random spot nearby and a GoodsDataTag. The tags learn where and for whom to
 * be collected through a collector shared via the engine, which this manager fills while it
 * exists. Init has to run before deaths are heard, and Deinit or an exit recalls whatever is still
 * lying out.
 */
#include "actors/Manager/GameSceneItemDropManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/BodyMask.h"
#include "battle/Events.h"
#include "battle/Manager/GameDropDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameItemDataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Manager {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Tags::GoodsDataTag;

namespace {

constexpr float kDegToRad = 0.017453292f;

// Without a running engine there is no random source, and the lower bound is returned.
float RandomFloat(float min, float max) {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().Range(min, max) : min;
}

}  // namespace

GameSceneItemDropManager::GameSceneItemDropManager() {
  if (auto* eng = engine::Engine::Current()) {
    auto& collector = eng->GetOrAdd<GoodsDataTag::Collector>();
    // Both callbacks capture this object, so the destructor has to empty the collector before they
    // could dangle.
    collector.pickupPoint = [this] { return PickupPoint(); };
    collector.leadUnitId = [this] { return LeadUnitId(); };
  }
}

GameSceneItemDropManager::~GameSceneItemDropManager() {
  if (auto* eng = engine::Engine::Current())
    if (auto* collector = eng->Get<GoodsDataTag::Collector>()) *collector = {};
}

void GameSceneItemDropManager::Init() {
  auto* bus = EventManager::Instance();
  // Keeps a repeated call from subscribing twice, which would drop every item double.
  if (!bus || listening_) return;
  bus->AddListener(Framework::Events::OnEnemyDead, this, &GameSceneItemDropManager::OnEnemyDead);
  // Also heard directly, so goods are recalled at an exit even before the launcher's release.
  bus->AddListener(Framework::Events::OnExitGame, this, &GameSceneItemDropManager::OnExitGame);
  listening_ = true;
}

void GameSceneItemDropManager::Deinit() {
  if (listening_)
    if (auto* bus = EventManager::Instance()) {
      bus->RemoveListener(Framework::Events::OnEnemyDead, this, &GameSceneItemDropManager::OnEnemyDead);
      bus->RemoveListener(Framework::Events::OnExitGame, this, &GameSceneItemDropManager::OnExitGame);
    }
  listening_ = false;
  paused_ = false;
  // Runs even if nothing was subscribed, so goods placed by a direct GeneratorItem call are
  // recalled too.
  Recall();
}

void GameSceneItemDropManager::OnExitGame() { Recall(); }

void GameSceneItemDropManager::OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e) {
  auto* enemies = GameEnemyDataManager::Instance();
  const auto* row = enemies ? enemies->GetDataById(e.Id) : nullptr;
  // An enemy id without a row drops nothing.
  if (!row) return;
  DropTally dropList;
  const int counted = GameDropDataManager::Instance()->Calculate(dropList, row->dorpId);
  GeneratorItem(dropList, counted, e.Position);
}

void GameSceneItemDropManager::GeneratorItem(const DropTally& dropList, int dropTotalCount,
                                             const engine::Vector3& transformPosition) {
  if (dropTotalCount < 1) return;
  auto* items = GameItemDataManager::Instance();
  auto* pools = GameSceneVFXDataManager::Instance();
  auto* bus = EventManager::Instance();
  // The bus is not required here: without it goods are still placed, just not announced.
  if (!items || !pools) return;
  for (const auto& [itemId, count] : dropList) {
    for (int i = 0; i < count; ++i) {
      const auto* item = items->GetItemByID(itemId);
      if (!item) {
        Logger::Error("掉落物品不存在=>" + std::to_string(itemId));
        continue;
      }
      auto* vfx = pools->GetObject(Framework::Utilities::AssetUtility::GetVFXPath("game", item->modelName));
      // Goods that could not be made are not announced: nothing could ever pick them up, and
      // the level would wait for them for ever.
      if (!vfx) continue;
      engine::GameObject* go = vfx->gameObject();
      char name[24] = "Item_";
      // Writes the digits straight after the five letters of the prefix, so item 1203 becomes
      // Item_1203. There is room for 18 characters and a 32-bit number needs at most 11. No
      // terminator is written, hence the string is built from the two pointers.
      auto end = std::to_chars(name + 5, name + sizeof(name) - 1, itemId).ptr;
      go->SetName(std::string(name, end));
      engine::Transform* t = go->transform();
      // A pooled object can come back with the scale its last use left.
      t->SetLocalScale(engine::Vector3(1.0f));
      t->SetPosition(engine::Vector3(transformPosition.x, 1.5f, transformPosition.z));
      const float r = RandomFloat(0.5f, 1.5f);
      // Together with r this is a polar offset around the body. With r = 1, i = 0 and a draw of 90
      // the angle is -90 degrees, which lands the item one unit away along negative z.
      const float a = -static_cast<float>((i + 1) * Framework::Utilities::Utility::Random(0, 360)) * kDegToRad;
      engine::tw::Jump(t, engine::Vector3(transformPosition.x + r * std::cos(a), 0.05f, transformPosition.z + r * std::sin(a)),
                       0.2f, 3, 1.0f);
      auto* goods = go->GetOrAddComponent<GoodsDataTag>();
      goods->SetItemID(itemId);
      goods->SetPaused(paused_);
      // A reused object brings the same tag again; listing it twice would make OutCount and Recall
      // count it twice.
      if (std::none_of(goods_.begin(), goods_.end(), [goods](const auto& g) { return g.get() == goods; }))
        goods_.emplace_back(goods);
      if (bus) bus->DispatchEvent(Framework::Events::OnGameItemDrop, EventArgs::GameItemGoodsDropEventArgs(itemId, 1));
    }
  }
}

// Goods no longer out are skipped but leave the list as well, so a second call returns 0 until
// something new drops.
int GameSceneItemDropManager::Recall() {
  int recalled = 0;
  for (auto& ref : goods_)
    if (GoodsDataTag* goods = ref.get(); goods && goods->IsOut()) {
      goods->Recall();
      ++recalled;
    }
  goods_.clear();
  return recalled;
}

int GameSceneItemDropManager::OutCount() const {
  // The list also keeps goods that were already collected, so its size alone would be too high.
  return static_cast<int>(std::count_if(goods_.begin(), goods_.end(), [](const auto& g) {
    return g.get() && g.get()->IsOut();
  }));
}

void GameSceneItemDropManager::SetPaused(bool paused) {
  // Remembered as well as applied, so goods dropped during a pause start out paused.
  paused_ = paused;
  for (auto& ref : goods_)
    if (GoodsDataTag* goods = ref.get(); goods && goods->IsOut()) goods->SetPaused(paused);
}

void GameSceneItemDropManager::SetPickupTarget(engine::GameObject* node, int leadUnitId) {
  overrideTarget_ = engine::Ref<engine::GameObject>(node);
  // A null node ends the override, and the id goes back to 0 with it.
  overrideUnitId_ = node ? leadUnitId : 0;
}

engine::GameObject* GameSceneItemDropManager::PickupPoint() const {
  // The override comes first, then the lead's body point, then the lead's own node. Null means
  // there is nobody to collect for.
  if (overrideTarget_) return overrideTarget_.get();
  auto* leads = GameSceneLeadDataManager::Instance();
  if (!leads || !leads->GetController()) return nullptr;
  if (BodyMask* mask = leads->GetWizardBodyMask(); mask && mask->Body) return mask->Body.get();
  return leads->GetTarget();
}

int GameSceneItemDropManager::LeadUnitId() const {
  // Tests the same condition as PickupPoint, so the point and the id describe the same collector.
  if (overrideTarget_) return overrideUnitId_;
  auto* leads = GameSceneLeadDataManager::Instance();
  auto unit = leads ? leads->GetWizardEntity() : nullptr;
  return unit ? unit->WizardEntityId : 0;
}

}  // namespace Game::Scripts::Game::Manager
