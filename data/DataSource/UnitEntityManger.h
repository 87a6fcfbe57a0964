#pragma once
// Keeps every loaded entity and saves them all: every 10 s of scaled frame time (so the save waits
// while the time scale is 0), when the application loses focus and at quit. A save of many
// entities is one transaction: after a kill the store holds either all old or all new texts. The
// 10-second save only serialises what changed and hands it to the store's writer, which commits
// it off the frame, in order with every other write; the others commit before they return. The
// periodic and focus saves wait while a player action is open in the ledger (Ledger.h): its
// commit saves everything, and a save halfway would land half the action.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/Common/MonoSingleton.h"

namespace engine {
class PreferenceStore;
}

namespace Framework::DataSource {

class UnitEntity;

class UnitEntityManger final : public Common::MonoSingleton<UnitEntityManger> {
 public:
  static constexpr float kAutoSaveSeconds = 10.0f;

  // How a save reaches the store: committed before the call returns, or handed to the store's
  // writer (reads see it at once; a failed commit there is logged and goes again with the next).
  enum class Commit { Now, Behind };

  // Appends unless an entity with the same key is registered already.
  void AddUnit(UnitEntity* entity);
  UnitEntity* GetUnitEntity(const std::string& key) const;
  void DeleteUnit(const std::string& key);
  // Drops this very entity (it is going away).
  void Forget(const UnitEntity* entity);
  const std::vector<UnitEntity*>& Units() const { return _mUnitEntityList; }

  // Saves every registered entity whose text changed, with the savers' extras and the ledger's
  // values still to be stored, in one transaction; answers the number of entities written (0
  // when nothing changed, the transaction failed (logged), or a player action is open).
  size_t SaveAll(Commit how = Commit::Now);
  // The same for a given list, in its order.
  static size_t SaveUnits(const std::vector<UnitEntity*>& units);

  struct SaveResult {
    size_t written = 0;
    bool ok = true;  // false when the transaction failed (logged); nothing of it landed
  };
  // The changed entities of `units` and whatever `alsoWrite` writes, in one transaction, so a
  // record of what the entities' new state settled lands exactly when that state does. Not for
  // use inside another batch: the entities take their texts as stored when this one commits.
  static SaveResult Save(const std::vector<UnitEntity*>& units,
                         const std::function<bool(engine::PreferenceStore&)>& alsoWrite = {},
                         Commit how = Commit::Now);
  // Everything not yet stored, in one transaction: the changed entities, the due extras and the
  // ledger's pending values. Nothing is written when nothing is due. The ledger's commit.
  SaveResult SaveEverything(Commit how = Commit::Now);

  // While a hold lives, entities loading first-run defaults (or replacing a damaged text) do not
  // write themselves: the holder saves them afterwards, all in one transaction.
  class FirstWriteHold {
   public:
    FirstWriteHold();
    ~FirstWriteHold();
    FirstWriteHold(const FirstWriteHold&) = delete;
    FirstWriteHold& operator=(const FirstWriteHold&) = delete;
  };
  bool HoldsFirstWrites() const { return firstWriteHolds_ > 0; }

  // A record that is no entity but is saved with them (same moments, same transaction): `due`
  // answers whether it has anything to write, `write` writes it inside the save's transaction and
  // `landed` hears that the transaction committed. The functions may outlive their owner only if
  // they check for it (e.g. through a weak pointer); `due` answering false then makes them inert.
  struct ExtraSave {
    std::function<bool()> due;
    std::function<bool(engine::PreferenceStore&)> write;
    std::function<void()> landed;
  };
  void AddExtraSave(ExtraSave save);

  void AutoSaveTick(float deltaTime);
  void SaveOnFocusLoss(bool focus);
  float elapseTime() const { return _elapseTime; }

  // Engine hooks: the frame tick, focus changes and the quit notice.
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 protected:
  void OnCreated() override;

 private:
  std::vector<UnitEntity*> _mUnitEntityList;
  std::vector<ExtraSave> extraSaves_;
  std::vector<const ExtraSave*> due_;  // the extras of the save being made, its storage reused
  float _elapseTime = 0;
  int firstWriteHolds_ = 0;
};

}  // namespace Framework::DataSource
