#pragma once
// What a level's type (its row's `towerType`) decides, kept in one table: how its enemy batches
// come and end, what the asset census loads for it, how the player's progress moves when the level
// and its group end, which screens show and end it, and which markers its map must carry. The
// battle asks the kind of a level instead of comparing type numbers.
//
// A type the table does not know (a broken configuration) gets the default kind: a single level
// that is fought in batches, ends by itself with its result screen and moves no progress, so it can
// neither stall nor write the main line's progress from a row that is not on it.
#include "data/Define/TowerType.h"
#include "framework/Manager/ViewKey.h"

namespace Framework::DataConfig {
class CsvTower;
}

namespace Game::Scripts::Define {

// How a level's enemies are released, and whether their deaths end it.
enum class BatchPolicy {
  // The next batch once the live enemies are down to the row's birthType[0]; the last kill clears.
  ByLiveCount,
  // The next wave once none is alive, or when the dungeon screen asks; one wave per birthType entry.
  GuardWaves,
  // Everything at once, and each enemy killed comes again at its birth point: kills never clear.
  Endless,
};

// What the asset census gathers before a level loads.
enum class CensusScope {
  Level,  // the level's own map and enemies
  Group,  // every row of the level's group: one map whose areas are entered one after another
};

// How the player's progress moves at the end of a level and of its group.
enum class ProgressMove {
  // A portal leads to the row's next level; the group's last level ends the group. In the normal
  // mode each step makes the next level the player's current one; finished levels are counted.
  AlongGroup,
  // The level ends by itself ("OnLeadSection" with its row) and the progress stays; the dungeon
  // screens keep their own records.
  None,
};

// The signal that a level is cleared once its last enemy is dead and its goods are picked up.
enum class ClearSignal {
  GoodsCollected,  // "OnPickupJackRewardComplete"
  GuardSuccess,    // "OnGuardSuccess", with the row
};

class LevelKind {
 public:
  // The screens a level is shown and ended by, declared here because the kinds choose them; the
  // views themselves and the battle code that opens them use these keys.
  static constexpr Framework::Manager::ViewKey kMainGameView{"MainGameView", "game",
                                                             Framework::Manager::UIRootLayer::Root};
  static constexpr Framework::Manager::ViewKey kEctypeGameView{"EctypeGameView", "game",
                                                               Framework::Manager::UIRootLayer::Root};
  static constexpr Framework::Manager::ViewKey kGameOverView{"GameOverView", "game",
                                                             Framework::Manager::UIRootLayer::Load};

  // Seconds between two spawns unless the kind reads them from its row.
  static constexpr float kDefaultSpawnInterval = 0.5f;

  static const LevelKind& Of(int towerType);
  static const LevelKind& Of(const Framework::DataConfig::CsvTower& row);

  // None for the default kind.
  TowerType Type() const { return type_; }
  bool IsKnown() const { return type_ != TowerType::None; }
  // For logs.
  const char* Name() const { return name_; }

  BatchPolicy Batches() const { return batches_; }
  // Seconds between two spawns of a row of this kind: the row's birthType[1] (milliseconds) on the
  // main line, the default interval otherwise.
  float SpawnInterval(const Framework::DataConfig::CsvTower& row) const;
  CensusScope Census() const { return census_; }
  ProgressMove Progress() const { return progress_; }
  ClearSignal Clear() const { return clear_; }

  // Its map is one area per row of the group, and each area releases its enemies when the lead
  // drops into it, not when the fight starts.
  bool MultiArea() const { return census_ == CensusScope::Group; }
  // A portal marker leads on to the next level of the group.
  bool HasPortal() const { return progress_ == ProgressMove::AlongGroup; }
  // Its map has a guarded point that the enemies attack.
  bool HasGuardPoint() const { return clear_ == ClearSignal::GuardSuccess; }

  // The battle screen the level is fought under.
  const Framework::Manager::ViewKey& BattleScreen() const { return *battleScreen_; }
  // The result screen the battle coordinator opens at the level's end; null where the dungeon
  // screen decides.
  const Framework::Manager::ViewKey* ResultScreen() const { return resultScreen_; }
  // The result screen offers the plain and the doubled claim (dungeons) rather than the way on.
  bool DoubleClaim() const { return doubleClaim_; }
  // The defeat screen opens at the lead's death, not 2.5 s later.
  bool DefeatAtOnce() const { return defeatAtOnce_; }
  // A boss or elite enemy that spawns is announced by the boss banner.
  bool BossBanner() const { return bossBanner_; }

  struct Traits {
    TowerType type;
    const char* name;
    BatchPolicy batches;
    bool rowInterval;
    CensusScope census;
    ProgressMove progress;
    ClearSignal clear;
    const Framework::Manager::ViewKey* battleScreen;
    const Framework::Manager::ViewKey* resultScreen;
    bool doubleClaim;
    bool defeatAtOnce;
    bool bossBanner;
  };
  explicit constexpr LevelKind(const Traits& t)
      : type_(t.type), name_(t.name), batches_(t.batches), rowInterval_(t.rowInterval), census_(t.census),
        progress_(t.progress), clear_(t.clear), battleScreen_(t.battleScreen), resultScreen_(t.resultScreen),
        doubleClaim_(t.doubleClaim), defeatAtOnce_(t.defeatAtOnce), bossBanner_(t.bossBanner) {}

 private:
  TowerType type_;
  const char* name_;
  BatchPolicy batches_;
  bool rowInterval_;
  CensusScope census_;
  ProgressMove progress_;
  ClearSignal clear_;
  const Framework::Manager::ViewKey* battleScreen_;
  const Framework::Manager::ViewKey* resultScreen_;
  bool doubleClaim_;
  bool defeatAtOnce_;
  bool bossBanner_;
};

}  // namespace Game::Scripts::Define
