#pragma once
// The enemies of one level: the row's kinds and counts divided into batches, spawned one at a time
// on the level's birth points, the next batch released as enemies die, kills counted and the last
// kill signalled; and the questions the lead, the hit shapes and the bullets ask about enemies.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Entity {
class WizardEntity;
}
namespace Game::Scripts::Game::EventArgs {
class EnemyDeadEventArgs;
class EnemyDeadDisappearCompleteEventArgs;
class IsGenerateEnemyEventArgs;
}  // namespace Game::Scripts::Game::EventArgs
namespace Game::Scripts::Game::Tags {
class EnemyBirthPointTag;
}
namespace Game::Scripts::Game::Enemy {
class EnemyBaseController;
}

namespace Game::Scripts::Game::Manager {

class GameSceneEnemyDataManager final : public Framework::Common::SingletonManager<GameSceneEnemyDataManager> {
 public:
  using Completion = std::function<void(std::shared_ptr<void>)>;
  using EnemyList = std::vector<Enemy::EnemyBaseController*>;

  class EnemyModel {
   public:
    int Id = 0;
    int TotalCount = 0;
    int CurrentCount = 0;
    const Framework::DataConfig::CsvWizard* EnemyConfig = nullptr;
    int AnimationClipsCount = 0;
    std::vector<engine::AnimationClip> AnimationClips;
    std::vector<engine::Ref<Enemy::EnemyBaseController>> Gos;
    std::shared_ptr<engine::Asset> Asset;
    bool IsLoadComplete = false;
    std::string FullPath;
  };

  class GenerateEnemyModel {
   public:
    engine::Vector3 Position;
    EnemyModel* Model = nullptr;
  };

  void Init();
  void Deinit();
  // Prepares the level's enemy kinds; calls onComplete(data) once they are ready.
  void Load(const Framework::DataConfig::CsvTower& csvTower, Completion onComplete, std::shared_ptr<void> data);
  void UnLoad();
  void GenerateEnemy();
  void UpdateEnemyBirthPointTags(int levelId, bool isUpdate);
  // Spawn points given directly (tools, tests); the next batches take them in this order.
  void SetEnemyBirthPointTags(const std::vector<Tags::EnemyBirthPointTag*>& points);
  void GeneratorLineShouWei();
  void TickEnemies();
  void StopGame();
  void ResumeGame();

  std::shared_ptr<Scripts::Entity::WizardEntity> GetWizardEntity(int wizardEntityId) const;
  engine::GameObject* FindAttackLatestTarget(const engine::Vector3& position) const;
  engine::GameObject* GetLatestEnemyByPosition(const engine::Vector3& position) const;
  EnemyList GetEnemyList() const;
  EnemyList GetEnemyList(const engine::Vector3& position, float distance) const;
  // The same into `out` (cleared first), whose capacity is kept for the next call.
  void GetEnemyList(const engine::Vector3& position, float distance, EnemyList& out) const;
  int GetActiveEnemyLiveList() const;
  int GetEnemyLiveList() const;
  int GetTotalCount() const { return _totalCount; }
  bool IsKillAll() const { return mDeadedCount >= _totalCount; }
  void DestroyObj(int id, int number);

  // The state a level's flow and its checks read.
  int DeadedCount() const { return mDeadedCount; }
  int CurrentBatchValue() const { return _currentBatchValue; }
  const std::vector<int>& BatchList() const { return _batchList; }
  float IntervalTime() const { return _intervalTime; }
  size_t QueuedCount() const { return _generateEnemies.size(); }
  bool IsGenerating() const { return _isGenerateEnemy; }
  bool IsDelayGenerating() const { return _isDelayGenerateEnemy; }
  const std::vector<std::unique_ptr<EnemyModel>>& Models() const { return _idsToModels; }

 private:
  int TowerKind() const { return _csvTower.towerType; }
  void CalculateBatchListAndTotalCount();
  void OnCompleteAction(const std::string& path, std::shared_ptr<engine::Asset> asset);
  void FinishLoad();
  void GeneratorEnemy(int count);
  int UnqueuedCount() const;
  engine::Vector3 NextBirthPosition();
  // Spawns one enemy of the model at the position; false when none could be made.
  bool GenerateEnemy(const engine::Vector3& position, EnemyModel& enemyModel);
  // An enemy that could not be made leaves the level's total, so the level can still be cleared.
  void LoseEnemy(const EnemyModel& enemyModel);
  // The kill count reached the total: the level's last enemy is gone (once per level).
  void CheckAllDead(engine::Ref<engine::GameObject> target);
  void ReleaseAfterLoss();
  void OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e);
  void OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs& e);
  void OnGenerateNextBatchEnemy();
  void OnIsGenerateEnemy(const EventArgs::IsGenerateEnemyEventArgs& e);

  Completion m_onComplete;
  std::shared_ptr<void> m_data;
  int mDeadedCount = 0;
  std::vector<std::unique_ptr<EnemyModel>> _idsToModels;
  std::vector<int> _batchList;
  int _totalCount = 0;
  int _currentBatchValue = 0;
  std::vector<engine::Ref<Tags::EnemyBirthPointTag>> _enemyBirthPointTags;
  std::deque<GenerateEnemyModel> _generateEnemies;
  bool _isGenerateEnemy = true;
  float _elapseTime = 0;
  float _intervalTime = 0.5f;
  bool _isDelayGenerateEnemy = false;
  Framework::DataConfig::CsvTower _csvTower;
  // Deaths already counted this level, by unit id: a death reported twice counts once.
  std::unordered_set<int> _countedDeaths;
  bool _allDeadSent = false;
  size_t _reusePoint = 0;
  bool _listening = false;
};

}  // namespace Game::Scripts::Game::Manager
