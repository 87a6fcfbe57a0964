#pragma once
// The area of the map the lead fights in: where its enemies are born and how many of them have
// fallen. Today's maps are one area, the whole map. A multi-area map is entered one area at a time,
// and each area starts with fresh birth points and counts; its doors (the `MapInfoTag`'s entrance
// and exit) and its navigation bounds are the part of an area such maps add here.
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Game::Scripts::Game::Tags {
class EnemyBirthPointTag;
}

namespace Game::Scripts::Game::Manager {

class GameSceneArea {
 public:
  GameSceneArea() = default;
  explicit GameSceneArea(int id) : id_(id) {}

  // The level id of the area (the level's own id for a one-area map); 0 before any.
  int Id() const { return id_; }

  // ---- birth points ----

  // The points the area's enemies are born on, in the order they are taken.
  void SetBirthPoints(const std::vector<Tags::EnemyBirthPointTag*>& points);
  size_t BirthPointCount() const { return birthPoints_.size(); }
  // The first point not used yet (it is marked used). With every point used, one is used again in
  // turn rather than an enemy left out, or the area could never be cleared (logged); with no point
  // at all, the origin (logged).
  engine::Vector3 TakeBirthPosition();

  // ---- the enemies' tally ----

  // The area holds `total` enemies; none has fallen yet.
  void SetTotal(int total) { total_ = total; }
  int Total() const { return total_; }
  int Fallen() const { return fallen_; }
  bool AllFallen() const { return fallen_ >= total_; }
  // Notes the death of the unit `wizardEntityId`; false when it was noted already (a death
  // reported twice is handled once).
  bool NoteDeath(int wizardEntityId) { return countedDeaths_.insert(wizardEntityId).second; }
  // One more enemy fallen towards the total.
  void AddFallen() { ++fallen_; }
  // An enemy that could not be made leaves the total, so the area can still be cleared.
  void LoseOne();
  // Whether the area's last death has been announced ("OnEnemyDeadComplete"), which it is once.
  bool AllFallenAnnounced() const { return allFallenAnnounced_; }
  void SetAllFallenAnnounced() { allFallenAnnounced_ = true; }

  // ---- what the scene heard ----

  // The deaths reported, each unit once, counted or not towards the total: the running kill count
  // the battle screens show.
  int ReportedKills() const { return static_cast<int>(reportedDeaths_.size()); }
  // Notes the reported death of the unit `wizardEntityId`; false when it was reported already.
  bool ReportKill(int wizardEntityId) { return reportedDeaths_.insert(wizardEntityId).second; }
  // "OnEnemyDeadComplete" was heard: the area's last enemy is dead.
  bool LastEnemyDead() const { return lastEnemyDead_; }
  void SetLastEnemyDead() { lastEnemyDead_ = true; }

 private:
  int id_ = 0;
  std::vector<engine::Ref<Tags::EnemyBirthPointTag>> birthPoints_;
  size_t reusePoint_ = 0;
  int total_ = 0;
  int fallen_ = 0;
  std::unordered_set<int> countedDeaths_;
  bool allFallenAnnounced_ = false;
  std::unordered_set<int> reportedDeaths_;
  bool lastEnemyDead_ = false;
};

}  // namespace Game::Scripts::Game::Manager
