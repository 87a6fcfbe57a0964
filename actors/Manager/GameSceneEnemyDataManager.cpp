/*
 * Turns a level row into waves of enemies and keeps score until the last one has fallen. Load
 * makes one model per id and count pair and resets the area's totals, GenerateEnemy moves a batch
 * of those counts into a queue of positions and models, and TickEnemies takes one entry off the
 * queue per interval and builds the enemy. Deaths come back over the event bus, are counted in the
 * shared GameSceneArea, and release the next batch once few enough enemies are left. Load has to
 * run before GenerateEnemy, because the batch list, the spawn policy and the models all come from
 * the row it stores.
 */
#include "actors/Manager/GameSceneEnemyDataManager.h"

#include <algorithm>
#include <mutex>
#include <numeric>

#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Enemy/EnemyLeadLink.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneArea.h"
#include "battle/Manager/GameSceneManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Game::Manager {

using Enemy::EnemyBaseController;
using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
namespace Events = Framework::Events;
namespace GE = ::Game::Scripts::Game::Entity;
using Scripts::Define::BatchPolicy;
using Scripts::Define::LevelKind;

namespace {

EventManager* Bus() { return EventManager::Instance(); }

// An enemy without a state entity counts as not alive, so callers can pass a controller that is
// not fully set up.
bool Alive(const EnemyBaseController* c) {
  return c && c->WizardStateEntity && c->WizardStateEntity->IsAliveForQueries();
}

// Every enemy still standing in the scene, model by model in spawn order, walked in place.
template <class Models, class Fn>
void ForEachEnemy(const Models& models, Fn&& each) {
  // These loops hold iterators into each Gos, so the callback must not spawn or remove enemies.
  // Destroyed ones show up as null refs and are skipped.
  for (const auto& model : models)
    for (const auto& ref : model->Gos)
      if (auto* enemy = ref.get()) each(enemy);
}

}  // namespace

// ---- lifecycle ----

GameSceneArea& GameSceneEnemyDataManager::Area() { return GameSceneManager::Instance()->Area(); }

// A second call resets the models and the queue but adds no second set of listeners. If there was
// no bus the flag stays false, so a later call can still subscribe.
void GameSceneEnemyDataManager::Init() {
  _idsToModels.clear();
  _idsToModels.reserve(50);
  _areaFirstModel = 0;
  _generateEnemies.clear();
  _stopped = false;
  auto* bus = Bus();
  if (!bus || _listening) return;
  _listening = true;
  bus->AddListener(Events::OnEnemyDead, this, &GameSceneEnemyDataManager::OnEnemyDead);
  bus->AddListener(Events::OnEnemyDeadDisappearComplete, this, &GameSceneEnemyDataManager::OnEnemyDeadDisappearComplete);
  bus->AddListener(Events::OnGenerateNextBatchEnemy, this, &GameSceneEnemyDataManager::OnGenerateNextBatchEnemy);
  bus->AddListener(Events::OnIsGenerateEnemy, this, &GameSceneEnemyDataManager::OnIsGenerateEnemy);
}

// Listeners are removed only if Init added them, which makes a repeated call harmless to the bus.
void GameSceneEnemyDataManager::Deinit() {
  if (auto* bus = Bus(); bus && _listening) {
    bus->RemoveListener(Events::OnEnemyDead, this, &GameSceneEnemyDataManager::OnEnemyDead);
    bus->RemoveListener(Events::OnEnemyDeadDisappearComplete, this,
                        &GameSceneEnemyDataManager::OnEnemyDeadDisappearComplete);
    bus->RemoveListener(Events::OnGenerateNextBatchEnemy, this, &GameSceneEnemyDataManager::OnGenerateNextBatchEnemy);
    bus->RemoveListener(Events::OnIsGenerateEnemy, this, &GameSceneEnemyDataManager::OnIsGenerateEnemy);
  }
  _listening = false;
  _idsToModels.clear();
  _areaFirstModel = 0;
}

// The order matters: the row is stored first since the policy and interval are read from it, and
// the area is entered before its total is written. A finished load queues nothing; the first batch
// waits for GenerateEnemy or GeneratorLineShouWei.
void GameSceneEnemyDataManager::Load(const Framework::DataConfig::CsvTower& csvTower, Completion onComplete,
                                     std::shared_ptr<void> data) {
  _csvTower = csvTower;
  _kind = &LevelKind::Of(_csvTower);
  _isDelayGenerateEnemy = false;
  _isGenerateEnemy = true;
  _intervalTime = _kind->SpawnInterval(_csvTower);
  // Fresh counts and birth points: for today's maps the level's one area, for a multi-area map
  // the area the lead has just dropped into.
  GameSceneArea& area = GameSceneManager::Instance()->EnterArea(_csvTower.towerId);
  CalculateBatchListAndTotalCount(area);
  _currentBatchValue = 0;
  m_onComplete = std::move(onComplete);
  m_data = std::move(data);

  auto* enemies = GameEnemyDataManager::Instance();
  if (enemies && !enemies->IsInitialize()) enemies->Init();
  std::vector<int> pairs = _csvTower.mosterList;
  pairs.insert(pairs.end(), _csvTower.bossList.begin(), _csvTower.bossList.end());
  // A multi-area map loads each area's kinds beside the earlier ones; the area's batches come
  // from its own kinds only, never from copies an earlier load left unspawned.
  const size_t first = _idsToModels.size();
  _areaFirstModel = first;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    // Clamped just as CalculateBatchListAndTotalCount clamps it, so an unknown kind takes exactly
    // its own share back off the total.
    const int count = std::max(0, pairs[i + 1]);
    const auto* row = enemies ? enemies->GetDataById(pairs[i]) : nullptr;
    if (!row) {
      // Enemies that can never spawn would keep the level from being cleared: they leave the total.
      Logger::Error("怪物配置不存在=>" + std::to_string(pairs[i]));
      area.SetTotal(area.Total() - count);
      continue;
    }
    auto model = std::make_unique<EnemyModel>();
    model->EnemyConfig = row;
    model->Id = row->wizardId;
    model->TotalCount = count;
    model->FullPath = Framework::Utilities::AssetUtility::GetWizardPath("game", row->resName);
    _idsToModels.push_back(std::move(model));
  }
  if (_idsToModels.size() == first) {
    // A row without enemies still finishes loading; its clear is signalled with the first batch.
    FinishLoad();
    return;
  }
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  for (size_t i = 0; i < _idsToModels.size(); ++i) {
    // A local copy, because finishing the load runs the caller's completion, which may change the
    // model list.
    const std::string path = _idsToModels[i]->FullPath;
    // A missing asset still counts as a completed load. The failure surfaces at spawn time, where
    // GenerateEnemy returns false and LoseEnemy corrects the total.
    OnCompleteAction(path, resources ? resources->GetAsset(path) : nullptr);
  }
}

// Both lists are flat pairs of id and count. A mosterList of 101, 3, 102, 2 with a bossList of
// 201, 1 gives a total of 3 + 2 + 1 = 6, and the batch sizes should add up to 6 too. A mismatch is
// only logged: batches that run over queue whatever is left, and batches that fall short are made
// up by the last wave in GenerateEnemy. An unpaired last number is ignored.
void GameSceneEnemyDataManager::CalculateBatchListAndTotalCount(GameSceneArea& area) {
  int total = 0;
  for (const auto* list : {&_csvTower.mosterList, &_csvTower.bossList})
    for (size_t i = 0; i + 1 < list->size(); i += 2) total += std::max(0, (*list)[i + 1]);
  area.SetTotal(total);
  _batchList.clear();
  _batchList.reserve(static_cast<size_t>(std::max(0, total)));
  _batchList.assign(_csvTower.batchList.begin(), _csvTower.batchList.end());
  if (std::accumulate(_batchList.begin(), _batchList.end(), 0) != total) Logger::Error("关卡数据批次配置错误");
}

// Matches by path rather than by model, so two kinds sharing one asset both complete on the first
// call. The load is finished only when no model is still waiting, including those of earlier
// areas.
void GameSceneEnemyDataManager::OnCompleteAction(const std::string& path, std::shared_ptr<engine::Asset> asset) {
  for (auto& model : _idsToModels)
    if (model->FullPath == path) {
      model->Asset = asset;
      model->IsLoadComplete = true;
    }
  for (const auto& model : _idsToModels)
    if (!model->IsLoadComplete) return;
  FinishLoad();
}

void GameSceneEnemyDataManager::FinishLoad() {
  UpdateEnemyBirthPointTags(_csvTower.towerId, false);
  // The completion is moved out and the member emptied before it runs. That way it fires once even
  // if FinishLoad is reached again, and a completion set by a new Load inside the call is not
  // wiped afterwards.
  if (auto done = std::move(m_onComplete)) {
    m_onComplete = nullptr;
    done(m_data);
  }
}

// The queue is emptied before the models because its entries hold raw pointers to them. Enemies
// are shut down before their assets are released, and a completion still pending is dropped
// without being called.
void GameSceneEnemyDataManager::UnLoad() {
  std::lock_guard lock(mLock());
  _elapseTime = 0;
  _generateEnemies.clear();
  for (auto& model : _idsToModels)
    for (auto& ref : model->Gos)
      if (auto* enemy = ref.get()) enemy->DeInit();
  if (auto* resources = Framework::Manager::ResourceRequestManager::Instance())
    for (auto& model : _idsToModels) resources->UnLoad(model->FullPath);
  _idsToModels.clear();
  _areaFirstModel = 0;
  _batchList.clear();
  m_onComplete = nullptr;
  GameSceneManager::Instance()->LeaveArea();
}

// With isUpdate the points are looked up for levelId; otherwise levelId is ignored and the
// terrain's present points are used, which is what FinishLoad asks for. Without terrain data the
// area keeps the points it has.
void GameSceneEnemyDataManager::UpdateEnemyBirthPointTags(int levelId, bool isUpdate) {
  auto* terrain = GameSceneTerrainDataManager::Instance();
  if (!terrain) return;
  SetEnemyBirthPointTags(isUpdate ? terrain->GetEnemyBirthPointTags(levelId) : terrain->GetEnemyBirthPointTags());
}

void GameSceneEnemyDataManager::SetEnemyBirthPointTags(const std::vector<Tags::EnemyBirthPointTag*>& points) {
  Area().SetBirthPoints(points);
}

// ---- batches ----

int GameSceneEnemyDataManager::UnqueuedCount() const {
  // Counts what has not yet entered the queue, not what has not yet been born. Only the current
  // area's kinds are looked at, and each is clamped so that one cannot cancel out another.
  int left = 0;
  for (size_t m = _areaFirstModel; m < _idsToModels.size(); ++m)
    left += std::max(0, _idsToModels[m]->TotalCount - _idsToModels[m]->CurrentCount);
  return left;
}

// Queues the next wave; nothing is built here. TickEnemies reaches this with the lock already held
// when a spawn fails, so the lock has to be one the same thread can take again.
void GameSceneEnemyDataManager::GenerateEnemy() {
  std::lock_guard lock(mLock());
  const int total = Area().Total();
  // Endless levels ignore the batch list and queue the whole total at once; OnEnemyDead then puts
  // each fallen enemy back.
  if (Policy() == BatchPolicy::Endless) {
    GeneratorEnemy(total);
    return;
  }
  // With nothing to kill no death will ever arrive, so the all-dead check has to be made here.
  if (total <= 0) {
    CheckAllDead({});
    return;
  }
  const int batches = static_cast<int>(_batchList.size());
  // Batch numbers are announced counting from 1, empty batches included. For sizes 0 and 4, batch
  // 1 of 2 is announced and skipped, then batch 2 of 2 is announced and four enemies are queued.
  // GeneratorEnemy moves the index on itself, so only the empty case does it here.
  while (_currentBatchValue < batches) {
    if (auto* bus = Bus())
      bus->DispatchEvent(Events::OnEnemyBatchUpdate,
                         EventArgs::EnemyBatchUpdateEventArgs(_currentBatchValue + 1, batches));
    const int size = _batchList[static_cast<size_t>(_currentBatchValue)];
    if (size > 0) {
      GeneratorEnemy(size);
      return;
    }
    // An empty batch would hold the index for ever and no later batch would come.
    Logger::Warning("空批次=>" + std::to_string(_currentBatchValue + 1));
    ++_currentBatchValue;
  }
  // The batches are spent but enemies are left (they add up to fewer than the level holds):
  // the rest come as one more wave, or the level could never be cleared.
  if (const int left = UnqueuedCount(); left > 0) {
    Logger::Warning("批次之外的怪物=>" + std::to_string(left));
    GeneratorEnemy(left);
  }
}

// Fills the batch kind by kind in row order. With kinds of 3 and 2 enemies, a batch of 4 takes all
// 3 of the first and 1 of the second, and the next batch starts with the 1 remaining.
void GameSceneEnemyDataManager::GeneratorEnemy(int count) {
  if (count <= 0) return;
  GameSceneArea& area = Area();
  int queued = 0;
  for (size_t m = _areaFirstModel; m < _idsToModels.size(); ++m) {
    auto& model = _idsToModels[m];
    while (model->CurrentCount < model->TotalCount && queued < count) {
      // The birth point is taken at queueing time, not at spawning. The raw model pointer stays
      // good while the list grows, because each model sits in its own unique_ptr.
      _generateEnemies.push_back({area.TakeBirthPosition(), model.get()});
      // Counts enemies handed to the queue and is not lowered by deaths or failed spawns, so no
      // enemy of the row is queued twice.
      ++model->CurrentCount;
      ++queued;
    }
    if (queued >= count) break;
  }
  ++_currentBatchValue;
}

void GameSceneEnemyDataManager::GeneratorLineShouWei() {
  // Set until the wave has left the queue, so kills made while it is still spawning do not pull in
  // the next one.
  if (_isDelayGenerateEnemy) return;
  if (_csvTower.batchList.size() != _csvTower.birthType.size()) Logger::Error("怪物批次或怪物方式配置错误");
  Logger::Info("更新怪物生成");
  // Enemies the batches leave over keep this from stopping, so they still come as a last wave. A
  // level with a total of zero also passes, since GenerateEnemy is where its clear gets signalled.
  if (_currentBatchValue >= static_cast<int>(_csvTower.birthType.size()) && UnqueuedCount() <= 0 && Area().Total() > 0) {
    Logger::Info("已经没有怪物了");
    return;
  }
  _isDelayGenerateEnemy = true;
  GenerateEnemy();
}

// ---- the frame ----

void GameSceneEnemyDataManager::TickEnemies() {
  for (size_t m = 0; m < _idsToModels.size(); ++m) {
    auto& gos = _idsToModels[m]->Gos;
    // Walked by index with the size read anew each step, since an Updater may lead to enemies
    // being added to or erased from this list. The updates run before the lock is taken and go on
    // even while spawning is switched off.
    for (size_t i = 0; i < gos.size(); ++i)
      if (auto* enemy = gos[i].get()) enemy->Updater();
  }
  std::lock_guard lock(mLock());
  if (!_isGenerateEnemy) return;
  _elapseTime += engine::Time::deltaTime();
  if (_elapseTime < _intervalTime) return;
  // Reset to zero rather than reduced by the interval, so a long frame never spawns several at
  // once. At 0.5 seconds a wave of three appears at about 0.5, 1.0 and 1.5, and the wave flag
  // clears at about 2.0, when the queue is found empty.
  _elapseTime = 0;
  if (_generateEnemies.empty()) {
    _isDelayGenerateEnemy = false;  // the wave is fully spawned
    return;
  }
  // Copied and removed before the spawn, because a failure goes on to LoseEnemy, which tests the
  // queue for emptiness and may append the next batch to it.
  GenerateEnemyModel next = _generateEnemies.front();
  _generateEnemies.pop_front();
  if (next.Model && !GenerateEnemy(next.Position, *next.Model)) LoseEnemy(*next.Model);
}

bool GameSceneEnemyDataManager::GenerateEnemy(const engine::Vector3& position, EnemyModel& enemyModel) {
  // Also null when the asset never loaded, so both a missing asset and one of the wrong type end
  // here.
  auto tmpl = std::dynamic_pointer_cast<engine::TemplateAsset>(enemyModel.Asset);
  if (!tmpl) {
    Logger::Error("怪物加载失败=>" + enemyModel.FullPath);
    return false;
  }
  const auto* row = enemyModel.EnemyConfig;
  if (row && (row->type == 5 || row->type == 6))
    if (auto* bus = Bus()) bus->DispatchEvent(Events::OnBossGenerator);
  // Facing: from the enemy's own birth point towards the lead (or the lead's birth point).
  engine::Vector3 leadAt(0.0f);
  bool hasLead = false;
  if (const engine::GameObject* lead = Enemy::EnemyLeadLink::Current().Node()) {
    leadAt = lead->transform()->position();
    hasLead = true;
  } else if (auto* terrain = GameSceneTerrainDataManager::Instance()) {
    if (auto* birth = terrain->GetLeadBirthPointTag()) {
      leadAt = birth->gameObject()->transform()->position();
      hasLead = true;
    }
  }
  engine::Vector3 facing = leadAt - position;
  // Height is dropped so that the enemy turns but does not tilt. From the origin towards a lead at
  // (3, 2, 4) this leaves (3, 0, 4) with length 5, hence a facing of (0.6, 0, 0.8). The length
  // test below keeps a zero vector out of Normalize.
  facing.y = 0;
  const engine::Quaternion rotation = hasLead && glm::length(facing) > 1e-6f
                                          ? engine::math::LookRotation(engine::math::Normalize(facing))
                                          : engine::math::Identity();
  engine::GameObject* go = engine::Instantiate(*tmpl, nullptr, position, rotation).root;
  if (!go) {
    Logger::Error("怪物加载失败=>" + enemyModel.FullPath);
    return false;
  }
  auto* animator = go->GetComponentInChildren<engine::Animator>(true);
  if (!animator) {
    // A body without clips would stand in the scene uncounted; it is not placed at all.
    Logger::Error("怪物没有动画=>" + enemyModel.FullPath);
    engine::Destroy(go);
    return false;
  }
  static const std::vector<engine::AnimationClip> kNoClips;
  const engine::ClipSetAsset* clips = animator->clipSet();
  const auto& list = clips ? clips->clips() : kNoClips;
  enemyModel.AnimationClipsCount = static_cast<int>(list.size());
  // This copy is overwritten by the model's next spawn, so the controller is given the clip set's
  // own list further down instead.
  enemyModel.AnimationClips = list;
  auto* controller = Framework::Utilities::SceneObjectExtension::AddOrGetComponent<EnemyBaseController>(go);
  enemyModel.Gos.emplace_back(controller);
  controller->SetBirthPosition(position);
  controller->Init(go);
  // The id is shared by all enemies of the kind; the random number is what lets DestroyObj pick
  // out this one.
  controller->SetIDAndNumber(enemyModel.Id, Framework::Utilities::Utilities::GenerateRandomCode(8),
                             row ? row->skillList : std::vector<int>{});
  // The clip records point into the clip set the animator holds, which outlives every spawn.
  controller->AddAnimationClips(list);
  auto unit = std::make_shared<Scripts::Entity::WizardEntity>();
  unit->InitFromCsv(row);
  controller->SetEntity(std::move(unit));
  controller->PlayDefaultAnimation();
  // Must come before OnBirth, so that an enemy born between StopGame and ResumeGame already knows
  // it has to stand.
  controller->HoldAfterBirth(_stopped);
  controller->OnBirth();
  return true;
}

// A spawn that failed sends no death event, so the checks OnEnemyDead makes are repeated here. If
// four of five have fallen and the fifth cannot be made, this is the last chance to signal the
// clear. Endless levels keep no kill count and need none of it.
void GameSceneEnemyDataManager::LoseEnemy(const EnemyModel& enemyModel) {
  if (Policy() == BatchPolicy::Endless) return;
  Logger::Error("怪物无法生成, 不计入关卡总数=>" + enemyModel.FullPath);
  Area().LoseOne();
  CheckAllDead({});
  ReleaseAfterLoss();
}

void GameSceneEnemyDataManager::CheckAllDead(engine::Ref<engine::GameObject> target) {
  GameSceneArea& area = Area();
  if (area.AllFallenAnnounced() || !area.AllFallen()) return;
  // Marked before the events go out, so a listener that leads back here cannot announce the clear
  // twice.
  area.SetAllFallenAnnounced();
  if (auto* bus = Bus()) {
    bus->DispatchEvent(Events::OnEnemyDeadComplete, EventArgs::EnemyDeadCompleteEventArgs(target));
    // With an empty level no kill will report the remaining count, so the zero is sent from here.
    if (area.Total() <= 0) bus->DispatchEvent(Events::OnEnemyDeadCountChanged, EventArgs::EnemyDeadCountChangedEventArgs(0));
  }
}

void GameSceneEnemyDataManager::ReleaseAfterLoss() {
  // Only spawned enemies are counted, not queued ones, which is why the guard branch also tests
  // the queue.
  const int live = GetEnemyLiveList();
  if (Policy() == BatchPolicy::GuardWaves) {
    if (live <= 0 && _generateEnemies.empty()) GeneratorLineShouWei();
  } else {
    const int keep = _csvTower.birthType.empty() ? 0 : _csvTower.birthType[0];
    if (live <= keep) GenerateEnemy();
  }
}

// ---- bus ----

void GameSceneEnemyDataManager::OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e) {
  GameSceneArea& area = Area();
  // Deaths are told apart by the unit's own id, so a repeated event for one enemy neither counts
  // twice nor queues a second replacement.
  if (!area.NoteDeath(e.WizardEntityId)) return;  // that death was handled already
  if (Policy() == BatchPolicy::Endless) {
    for (auto& model : _idsToModels)
      if (model->Id == e.Id) {
        // The replacement comes back at the fallen enemy's own birth point and waits its turn in
        // the queue. The model's counts stay untouched.
        _generateEnemies.push_back({e.BirthPosition, model.get()});
        break;
      }
    return;
  }
  // Counted before the check below, or the last kill would not be seen as the last.
  area.AddFallen();
  CheckAllDead(e.Target);
  const int live = GetEnemyLiveList();
  if (Policy() == BatchPolicy::GuardWaves) {
    if (live <= 0) GeneratorLineShouWei();
  } else {
    // The first birthType value is the number of enemies that may still stand when the next batch
    // is released: with 2, the batch comes once two or fewer are alive. An empty list means all
    // must be dead.
    const int keep = _csvTower.birthType.empty() ? 0 : _csvTower.birthType[0];
    if (live <= keep) GenerateEnemy();
  }
  // Sent last, after the clear signal and any new batch. With a total of 6 and 2 fallen it reports
  // 4.
  if (auto* bus = Bus())
    bus->DispatchEvent(Events::OnEnemyDeadCountChanged,
                       EventArgs::EnemyDeadCountChangedEventArgs(std::max(0, area.Total() - area.Fallen())));
}

void GameSceneEnemyDataManager::OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs& e) {
  DestroyObj(e.Id, e.Number);
}

void GameSceneEnemyDataManager::OnGenerateNextBatchEnemy() { GeneratorLineShouWei(); }

void GameSceneEnemyDataManager::OnIsGenerateEnemy(const EventArgs::IsGenerateEnemyEventArgs& e) {
  // While this is off TickEnemies returns before adding time, so both the queue and the partly
  // elapsed interval are kept for later.
  _isGenerateEnemy = e.IsGenerator;
}

// ---- queries ----

int GameSceneEnemyDataManager::GetTotalCount() const { return Area().Total(); }
bool GameSceneEnemyDataManager::IsKillAll() const { return Area().AllFallen(); }
int GameSceneEnemyDataManager::DeadedCount() const { return Area().Fallen(); }

// Searches the models' lists, so an enemy is no longer found once DestroyObj has removed it. The
// shared pointer keeps the entity itself usable for whoever holds it.
std::shared_ptr<Scripts::Entity::WizardEntity> GameSceneEnemyDataManager::GetWizardEntity(int id) const {
  for (const auto& model : _idsToModels)
    for (const auto& ref : model->Gos)
      if (auto* enemy = ref.get(); enemy && enemy->Entity && enemy->Entity->WizardEntityId == id) return enemy->Entity;
  return nullptr;
}

engine::GameObject* GameSceneEnemyDataManager::FindAttackLatestTarget(const engine::Vector3& p) const {
  return GetLatestEnemyByPosition(p);
}

// Returns the nearest enemy that can be targeted, or null. It is stricter than the range query:
// enemies being born, being hit, or below 1 HP are passed over.
engine::GameObject* GameSceneEnemyDataManager::GetLatestEnemyByPosition(const engine::Vector3& position) const {
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  // Walked in place, in GetEnemyList's order: the lead asks on every attack it aims.
  ForEachEnemy(_idsToModels, [&](EnemyBaseController* enemy) {
    if (!enemy->Entity || !enemy->WizardStateEntity || !enemy->WizardStateEntity->IsLive) return;
    if (enemy->Entity->HpNow() < 1) return;
    const GE::WizardState s = enemy->WizardStateEntity->WizardState;
    if (s == GE::WizardState::Birth || s == GE::WizardState::Hitted || s == GE::WizardState::Dead) return;
    const float d = glm::length(enemy->gameObject()->transform()->position() - position);
    // On equal distances the earlier enemy in spawn order wins, since only a strictly smaller
    // distance replaces it.
    if (!best || d < bestDistance) {
      best = enemy->gameObject();
      bestDistance = d;
    }
  });
  return best;
}

// Includes enemies that are dead but not yet removed, unlike the overloads with a distance. The
// pointers are plain ones and own nothing.
GameSceneEnemyDataManager::EnemyList GameSceneEnemyDataManager::GetEnemyList() const {
  EnemyList list;
  list.reserve(static_cast<size_t>(std::max(0, Area().Total())));
  ForEachEnemy(_idsToModels, [&](EnemyBaseController* enemy) { list.push_back(enemy); });
  return list;
}

GameSceneEnemyDataManager::EnemyList GameSceneEnemyDataManager::GetEnemyList(const engine::Vector3& position,
                                                                           float distance) const {
  EnemyList list;
  GetEnemyList(position, distance, list);
  return list;
}

void GameSceneEnemyDataManager::GetEnemyList(const engine::Vector3& position, float distance, EnemyList& out) const {
  out.clear();
  out.reserve(static_cast<size_t>(std::max(0, Area().Total())));
  ForEachEnemy(_idsToModels, [&](EnemyBaseController* enemy) {
    // The distance includes height, and an enemy exactly at the limit is still in range.
    if (Alive(enemy) && glm::length(enemy->gameObject()->transform()->position() - position) <= distance)
      out.push_back(enemy);
  });
}

int GameSceneEnemyDataManager::GetActiveEnemyLiveList() const { return GetEnemyLiveList(); }

int GameSceneEnemyDataManager::GetEnemyLiveList() const {
  int live = 0;
  ForEachEnemy(_idsToModels, [&](const EnemyBaseController* enemy) { live += Alive(enemy); });
  return live;
}

void GameSceneEnemyDataManager::DestroyObj(int id, int number) {
  for (auto& model : _idsToModels) {
    if (model->Id != id) continue;
    auto& gos = model->Gos;
    auto it = std::find_if(gos.begin(), gos.end(), [number](const auto& ref) { return ref && ref->Number == number; });
    if (it == gos.end()) continue;
    if (auto* enemy = it->get()) engine::Destroy(enemy->gameObject(), 0.1f);
    gos.erase(it);
  }
}

void GameSceneEnemyDataManager::StopGame() {
  // The queue goes on spawning: an enemy born from now on stands too (the lead walking from a
  // landing to its door while the first batch is still coming).
  _stopped = true;
  // Walks a copied list, so OnStop may change the models' lists without disturbing the loop.
  for (auto* enemy : GetEnemyList())
    if (enemy->WizardStateEntity && enemy->WizardStateEntity->IsLive) enemy->OnStop();
}

void GameSceneEnemyDataManager::ResumeGame() {
  _stopped = false;
  for (auto* enemy : GetEnemyList()) {
    // Lifted for every enemy, also those not live yet, which OnStart below skips; otherwise one
    // held during its birth would keep standing.
    enemy->HoldAfterBirth(false);
    if (enemy->WizardStateEntity && enemy->WizardStateEntity->IsLive) enemy->OnStart();
  }
}

}  // namespace Game::Scripts::Game::Manager
