#pragma once
// The enemies of one level: the row's kinds and counts divided into batches, spawned one at a time
// on the level's birth points, the next batch released as enemies die, kills counted and the last
// kill signalled; and the questions the lead, the hit shapes and the bullets ask about enemies.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Define/LevelKind.h"
#include "engine/assets/AnimationClip.h"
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

class GameSceneArea;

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
  // Prepares the level's (or the next area's) enemy kinds, entering its area; calls
  // onComplete(data) once they are ready.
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
  int GetTotalCount() const;
  bool IsKillAll() const;
  void DestroyObj(int id, int number);

  // The state a level's flow and its checks read.
  int DeadedCount() const;
  int CurrentBatchValue() const { return _currentBatchValue; }
  const std::vector<int>& BatchList() const { return _batchList; }
  float IntervalTime() const { return _intervalTime; }
  size_t QueuedCount() const { return _generateEnemies.size(); }
  bool IsGenerating() const { return _isGenerateEnemy; }
  bool IsDelayGenerating() const { return _isDelayGenerateEnemy; }
  const std::vector<std::unique_ptr<EnemyModel>>& Models() const { return _idsToModels; }
  // Where the current area's kinds begin in Models().
  size_t AreaFirstModel() const { return _areaFirstModel; }

 private:
  Scripts::Define::BatchPolicy Policy() const { return _kind->Batches(); }
  // The area the enemies are counted in and born on (the scene state's).
  static GameSceneArea& Area();
  void CalculateBatchListAndTotalCount(GameSceneArea& area);
  void OnCompleteAction(const std::string& path, std::shared_ptr<engine::Asset> asset);
  void FinishLoad();
  void GeneratorEnemy(int count);
  int UnqueuedCount() const;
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
  std::vector<std::unique_ptr<EnemyModel>> _idsToModels;
  size_t _areaFirstModel = 0;  // the current area's kinds are _idsToModels[_areaFirstModel..]
  std::vector<int> _batchList;
  int _currentBatchValue = 0;
  std::deque<GenerateEnemyModel> _generateEnemies;
  bool _isGenerateEnemy = true;
  float _elapseTime = 0;
  float _intervalTime = 0.5f;
  bool _isDelayGenerateEnemy = false;
  bool _stopped = false;  // between StopGame and ResumeGame: what is born then stands
  Framework::DataConfig::CsvTower _csvTower;
  const Scripts::Define::LevelKind* _kind = &Scripts::Define::LevelKind::Of(0);
  bool _listening = false;
};

}  // namespace Game::Scripts::Game::Manager
