#pragma once
// Two lifetime damage totals of the player, summed from every hit of every battle: the damage the
// lead has taken (hits on the lead) and the damage everyone else has taken (the lead's blows and
// any other hit). Nothing shows them yet; they are kept for the player's record.
//
// Each total is stored as a signed 64-bit integer in decimal text under its key, written with the
// player data's periodic save (every 10 s, on focus loss and at quit, in the same transaction)
// rather than on every blow. Saves from before kept the totals as floats under the same keys; such
// a value is read once, truncated to an integer, and replaced by its text at the next save.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/EventArgs/BattleEventArgs.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataSource {
class ISetting;
}

namespace Game::Scripts::Game::Manager {

class GameAppStatisticsManager : public Framework::Common::SingletonManager<GameAppStatisticsManager> {
 public:
  static constexpr const char* kEnemyTotalKey = "enemytotalhithurtvaluesavekey";
  static constexpr const char* kLeadTotalKey = "leadtotalhithurtvaluesavekey";

  // Reads the totals, listens to "OnWizardHurt" and joins the periodic save; runs once.
  void Init();
  bool IsInit() const { return _isInit; }

  // Damage dealt to the lead, and damage dealt to everyone else.
  int64_t EnemyTotalHitHurtValue() const { return totals_->current.enemy; }
  void SetEnemyTotalHitHurtValue(int64_t value) { totals_->current.enemy = value; }
  int64_t LeadTotalHitHurtValue() const { return totals_->current.lead; }
  void SetLeadTotalHitHurtValue(int64_t value) { totals_->current.lead = value; }

  // A total as stored under `key`: decimal text, or a float of an older save (truncated); 0 when
  // absent. `isText` tells whether the stored value already has the text form. Damaged text is
  // logged and reads as 0 (`damaged` set), so the caller can keep the old text aside.
  static int64_t ReadTotal(const Framework::DataSource::ISetting& store, const std::string& key, bool& isText,
                           bool& damaged);

 private:
  void OnWizardHurt(const EventArgs::WizardHurtEventArgs& e);

  struct Pair {
    int64_t enemy = 0;
    int64_t lead = 0;
    bool operator==(const Pair&) const = default;
  };
  // Shared with the save hook, which may outlive this manager at teardown.
  struct Totals {
    Pair current;
    std::optional<Pair> stored;  // as last written in text form; none when the store holds another form
    Pair writing;                // what the save in progress writes
  };

  bool _isInit = false;
  std::shared_ptr<Totals> totals_ = std::make_shared<Totals>();
};

}  // namespace Game::Scripts::Game::Manager
