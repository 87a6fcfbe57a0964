#pragma once
// The enemies of one level: the row's kinds and counts divided into batches, spawned one at a time
// on the level's birth points, the next batch released as enemies die, kills counted and the last
// kill signalled; and the questions the lead, the hit shapes and the bullets ask about enemies.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {
class CsvTower;
class CsvWizard;
}  // namespace Framework::DataConfig
namespace Game::Scripts::Entity {
class WizardEntity;
}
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
    std::shared_ptr<const void> Asset;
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
  void GeneratorLineShouWei();
  void TickEnemies();
  void StopGame();
  void ResumeGame();

  std::shared_ptr<Scripts::Entity::WizardEntity> GetWizardEntity(int wizardEntityId) const;
  engine::GameObject* FindAttackLatestTarget(const engine::Vector3& position) const;
  engine::GameObject* GetLatestEnemyByPosition(const engine::Vector3& position) const;
  EnemyList GetEnemyList() const;
  EnemyList GetEnemyList(const engine::Vector3& position, float distance) const;
  int GetActiveEnemyLiveList() const;
  int GetEnemyLiveList() const;
  int GetTotalCount() const { return _totalCount; }
  bool IsKillAll() const { return mDeadedCount == _totalCount; }
  void DestroyObj(int id, int number);

 private:
  Completion m_onComplete;
  std::shared_ptr<void> m_data;
  int mDeadedCount = 0;
  std::vector<std::unique_ptr<EnemyModel>> _idsToModels;
  std::vector<int> _batchList;
  int _totalCount = 0;
  int _currentBatchValue = 0;
  std::vector<Tags::EnemyBirthPointTag*> _enemyBirthPointTags;
  std::deque<GenerateEnemyModel> _generateEnemies;
  bool _isGenerateEnemy = true;
  float _elapseTime = 0;
  float _intervalTime = 0.5f;
  bool _isDelayGenerateEnemy = false;
  const Framework::DataConfig::CsvTower* _csvTower = nullptr;
};

}  // namespace Game::Scripts::Game::Manager
