#pragma once
// The ledger of player actions. One player action (a claim, a chest, an exchange, a sign-in, an
// upgrade, a level's end) applies its debits, credits, stamps, plain preference values and
// counters while an action is open here, and all of it lands in the store in one transaction
// together with every entity the action changed: all or nothing, also across a kill.
//
// An action is a scope (Ledger::Action). While one is open:
//  - writes through SettingManager are staged here instead of reaching the store, and reads
//    through SettingManager see them;
//  - an entity's saveToLocal writes nothing: the commit writes every entity whose text changed;
//  - change events announced through Announce (the currency and bag events) wait, and go out in
//    their order, each once, when the outermost scope ends, after its commit.
// Scopes nest: an inner one joins the outer, and only the end of the outermost commits.
//
// A hold keeps the action open after its scopes have ended, for an action whose parts come in
// different frames: a level group's end stages the new progress under the "victory" hold and the
// claim of its rewards releases it, so progress and rewards land together. While a hold is open
// the periodic and focus saves wait, since they would split the action; writes and scopes of that
// time join it. A hold names the view that will release it: when that view cannot open, the hold
// is settled at once. At quit every hold is settled. Settling runs the settler registered for the
// hold (for a victory, the plain claim) inside an action, then commits.
//
// A commit that fails leaves the store whole (nothing of its transaction landed) and is logged.
// The action stays applied in memory: its entities keep their unsaved texts and its staged values
// stay here, still seen by reads, and the next save writes both, again in one transaction. Memory
// and store differ only until that save; the failure is not reported as success (Action::Close
// answers false).
//
// Stamps are stored moments: a stamp earlier than the moment already held keeps the later one,
// so a clock set back never moves a stored moment backwards.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/Common/SingletonManager.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventKey.h"
#include "framework/Manager/EventManager.h"

namespace engine {
class PreferenceStore;
}

namespace Framework::DataSource {

class Ledger final : public Common::SingletonManager<Ledger> {
 public:
  // A won level's progress and counters, waiting for the claim of its rewards.
  static constexpr const char* kVictoryHold = "victory";
  // A claim whose rewards the reward pop-up credits when it is closed.
  static constexpr const char* kRewardPopUpHold = "reward pop-up";

  // A value as staged: deleted (monostate), a text, an integer or a float.
  using Value = std::variant<std::monostate, std::string, int32_t, float>;

  enum class SettleReason { ViewCannotOpen, Quit };
  using Settler = std::function<void(SettleReason)>;

  // One player action, or a part that joins the action already open.
  class Action {
   public:
    explicit Action(std::string_view name);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    // Ends the scope now. False only when this ended the action and its commit failed; a scope
    // that joined another action, or one a hold keeps open, answers true.
    bool Close();

   private:
    Ledger* ledger_;
    bool closed_ = false;
  };

  // The current engine's ledger, made on first use; null without an engine.
  static Ledger* Current() { return Instance(); }
  // The ledger when one exists already (reads and saves never make one).
  static Ledger* Existing();

  // An action open: a scope, or a hold.
  bool IsOpen() const { return depth_ > 0 || !holds_.empty(); }
  // A scope open: events wait for its end.
  bool InScope() const { return depth_ > 0; }
  // The open action's name (its outermost scope or first hold), for logs.
  const std::string& ActionName() const { return name_; }

  // Staging. Outside an action these write through at once, each durably on its own.
  bool Set(const std::string& key, Value value);
  // The key's value as staged or still to be saved; null when the store holds the answer.
  const Value* Pending(const std::string& key) const;
  bool HasPending() const { return !pending_.empty(); }
  // Drops what is pending under the key (a write that went straight to the store replaced it).
  void Forget(const std::string& key) { pending_.erase(key); }
  // A value in the store's text form: texts as they are, numbers in decimal, "" when deleted.
  static std::string Text(const Value& value);
  // A stored moment under `key`, as decimal text (UTC milliseconds, a day key, ...): the later of
  // `moment` and the one held (staged or stored; a text that is no number counts as none).
  bool Stamp(const std::string& key, int64_t moment);
  // The same rule for a moment kept in an entity's field; answers the moment kept.
  static int64_t Stamp(int64_t& field, int64_t moment);
  // A counter under `key` raised (or lowered) by `delta`, stopping at the 32-bit bounds.
  bool Count(const std::string& key, int32_t delta);

  // A change event: waits for the end of the open scope, or goes out at once outside one.
  template <class P, class... A>
  static void Announce(const Manager::EventKey<P>& key, A&&... payload) {
    if (Ledger* ledger = Existing(); ledger && ledger->InScope()) {
      ledger->announcements_.emplace_back(key, std::forward<A>(payload)...);
      return;
    }
    if (auto* bus = Manager::EventManager::Instance()) bus->DispatchEvent(key, std::forward<A>(payload)...);
  }

  // Holds. A hold is named once: holding it again only updates the view it waits for. Releasing
  // the last hold outside a scope commits the action.
  void Hold(const std::string& name, std::string awaitedView = {});
  void Release(std::string_view name);
  bool Holds(std::string_view name) const;
  // Who settles a hold left open; an empty function removes it. A hold without one is dropped at
  // settling: what it staged still lands with its action.
  void SetSettler(const std::string& name, Settler settler);
  void Settle(std::string_view name, SettleReason why);
  void SettleAll(SettleReason why);
  // A view could not open: the holds that wait for it are settled.
  void ViewCannotOpen(const std::string& viewName);

  // The one transaction of everything not yet stored: every changed entity, the staged and
  // left-over values and the savers' extras. Inside an open action it does nothing (the action's
  // commit will) and answers true. False when the transaction failed (logged).
  bool SaveNow();
  // Ends of commits so far, and how many failed (for diagnostics and tests).
  int Commits() const { return commits_; }
  int FailedCommits() const { return failedCommits_; }

  // For the savers: writes the pending values into a transaction that is being built; and the
  // note that it landed.
  bool WritePending(engine::PreferenceStore& store) const;
  void PendingLanded() { pending_.clear(); }

 private:
  void Open(std::string_view name);
  bool CloseScope();
  bool Commit();
  bool SaveEverything();
  void FlushAnnouncements();

  struct HoldEntry {
    std::string name;
    std::string awaitedView;
  };

  int depth_ = 0;
  std::string name_;
  std::vector<HoldEntry> holds_;
  std::map<std::string, Settler, std::less<>> settlers_;
  std::map<std::string, Value, std::less<>> pending_;
  std::vector<Manager::EventBase> announcements_;
  int commits_ = 0;
  int failedCommits_ = 0;
};

}  // namespace Framework::DataSource
