/*
 * Advances tweens and sequences each frame and recycles what they used. The frame hook calls Tick,
 * which hands each free-standing tween its time through Advance; that runs down the delay, starts
 * the driver, crosses loops and applies the eased value, while a sequence passes its time on to
 * its entries. Tweens that end go through KillRecord into a pending list, and Sweep returns their
 * slots once the outermost Scope closes, so a Record pointer stays usable while callbacks run. The
 * Tween and TweenSequence methods at the end look up the record behind a handle and change it
 * directly or call the manager.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

namespace {
// Durations arrive as floats and frame times as sums of doubles: a tween due "now" must not wait
// a frame for their rounding.
constexpr double kEps = 1e-5;
// Time fed to jump to the end (finite loops only).
constexpr double kHuge = 1e12;
}  // namespace

// State of one slot, used for plain tweens and sequences alike: a sequence has children and no
// driver. Acquire resets the plain fields, while Sweep has already emptied the callbacks,
// children, driver and references.
struct TweenManager::Record {
  TweenManager* owner = nullptr;
  WeakLife life;      // what handles, entries of sequences and checks across callbacks watch
  uint32_t self = 0;  // this record's slot; records never move
  // Goes false at the kill, well before the slot is free again, so loops over records_ must test
  // it.
  bool alive = false;
  bool playing = true;
  bool started = false;
  bool finished = false;  // completed inside a sequence; kept until the sequence goes
  bool realtime = false;
  bool hasTarget = false;
  bool hasGuard = false;
  bool targetIsGuard = false;  // one object: one read tells both
  bool isSequence = false;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int loopsDone = 0;
  // Kept beside delayLeft so that Rewind can restore the full delay for the next loop of a
  // sequence.
  double delay = 0;
  double delayLeft = 0;
  double duration = 0;
  double elapsed = 0;  // within the current loop
  double fed = 0;      // time handed over by the owning sequence, delay included
  uint32_t parent = kNone;
  Ref<Object> target;  // for kills by target; destroying it kills the tween
  Ref<Object> guard;   // what the driver touches: kept when the target is changed
  std::unique_ptr<TweenDriver> driver;

  // The has-flags tell a tween that was given no object from one whose object is gone, since the
  // reference reads empty in both cases.
  bool Orphaned() const { return (hasGuard && !guard) || (hasTarget && !targetIsGuard && !target); }
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::function<void()> onKill;
  struct Child {
    WeakLife life;
    double at;
  };
  std::vector<Child> children;  // sorted by start time
  // Start time of the entry added last, which is where Join places the next one.
  double lastStart = 0;
};

// Tween code on the stack; the outermost scope recycles what was killed meanwhile.
struct TweenManager::Scope {
  // Scopes nest when a callback calls back into tween code. Only the closing of the outermost one
  // sweeps, so the callers further up the stack still find their records in place.
  explicit Scope(TweenManager& m) : m_(m) { ++m_.depth_; }
  ~Scope() {
    if (--m_.depth_ == 0) m_.Sweep();
  }
  TweenManager& m_;
};

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  records_.reserve(256);
  free_.reserve(256);
  pendingFree_.reserve(256);
  active_.reserve(256);
}

TweenManager::~TweenManager() {
  // The hook's lambda holds a bare pointer to this manager, so it has to go before the manager
  // does.
  if (hookId_) engine_.RemoveFrameHook(hookId_);
  // Handles go inert with the records. No callbacks while the world goes away: the objects they
  // would touch may be gone already.
  for (auto& r : records_) engine_.lives().End(r->life);
}

TweenManager::Record* TweenManager::RecordOf(const WeakLife& life) { return static_cast<Record*>(life.Target()); }
TweenManager::Record* TweenManager::RecordOf(const Tween& t) { return RecordOf(t.record_); }

// RecordOf accepts a tween of any manager; this narrows it to records owned by this one, whose
// slot numbers mean something here.
TweenManager::Record* TweenManager::Resolve(const Tween& t) const {
  Record* r = RecordOf(t);
  return r && r->owner == this ? r : nullptr;
}

// Takes the slot freed last, or adds a record if none is free, and gives it a new life. Handles to
// the slot's former tween watch the old life and so do not see the new tween.
uint32_t TweenManager::Acquire() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.push_back(std::make_unique<Record>());
    records_.back()->self = slot;
    records_.back()->owner = this;
    // Every record can be pending or free at once: recycling never has to grow these.
    if (free_.capacity() < records_.size()) free_.reserve(records_.capacity());
    if (pendingFree_.capacity() < records_.size()) pendingFree_.reserve(records_.capacity());
  }
  Record* r = records_[slot].get();
  r->life = engine_.lives().Begin(r);
  r->alive = true;
  r->playing = true;
  r->started = false;
  r->finished = false;
  r->realtime = false;
  r->hasTarget = false;
  r->hasGuard = false;
  r->targetIsGuard = false;
  r->isSequence = false;
  r->ease = Ease::OutQuad;
  r->loopType = LoopType::Restart;
  r->loops = 1;
  r->loopsDone = 0;
  r->delay = r->delayLeft = 0;
  r->duration = 0;
  r->elapsed = 0;
  r->fed = 0;
  r->parent = kNone;
  r->lastStart = 0;
  return slot;
}

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration, Object* target) {
  uint32_t slot = Acquire();
  Record* r = records_[slot].get();
  r->driver = std::move(driver);
  // The order of the arguments matters: a negative duration becomes 0, and so does NaN, because
  // the comparison with it fails and the first argument is returned.
  r->duration = std::max(0.0f, duration);
  if (target) {
    r->hasTarget = r->hasGuard = r->targetIsGuard = true;
    r->target.Reset(target);
    r->guard.Reset(target);
  }
  active_.push_back(slot);
  return Tween(r->life);
}

// Starts as a driverless tween of zero length; AddChild and AppendInterval extend its duration
// while it is being built.
TweenSequence TweenManager::CreateSequence() {
  Tween t = Create(nullptr, 0.0f, nullptr);
  Record* r = Resolve(t);
  r->isSequence = true;
  r->ease = Ease::Linear;
  return TweenSequence(t);
}

// Logs whatever the callback throws and goes on, so one failing callback does not stop the other
// tweens of the frame.
void TweenManager::Call(std::function<void()>& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("tween ") + what + " callback failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("tween ") + what + " callback failed");
  }
}

void TweenManager::Tick() {
  const TimeState& t = engine_.time();
  Tick(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Tick(double scaledDelta, double realDelta) {
  // Holds back Sweep, which would otherwise compact active_ while the loop below is indexing it.
  Scope scope(*this);
  // Tweens created during this tick (by callbacks) start with the next one.
  const size_t n = active_.size();
  // By index, because a callback that creates a tween appends to active_ and may reallocate it.
  for (size_t i = 0; i < n; ++i) {
    Record* r = records_[active_[i]].get();
    // Killed tweens and those taken into a sequence stay in the list until the next sweep. A
    // sequence's entries get their time from DriveChildren, so running them here would advance
    // them twice.
    if (!r->alive || r->parent != kNone) continue;
    // Tested before the pause, so a paused tween is also killed when its object is destroyed.
    if (r->Orphaned()) {
      KillRecord(r);
      continue;
    }
    if (!r->playing) continue;
    Advance(r, r->realtime ? realDelta : scaledDelta);
  }
}

void TweenManager::ApplyAt(Record* r, double local) {
  if (!r->driver) return;
  // Odd loops of a Yoyo run from 1 to 0. The flip comes before the easing, so the way back
  // retraces the same curve: local 0.25 is eased as 0.75.
  const bool backwards = r->loopType == LoopType::Yoyo && (r->loopsDone % 2) == 1;
  const double t = backwards ? 1.0 - local : local;
  const float p = EaseValue(r->ease, static_cast<float>(t));
  try {
    r->driver->Apply(p);
  } catch (const std::exception& e) {
    Log::Error(std::string("tween step failed: ") + e.what());
  }
}

// Moves one tween on by dt, which may cover the delay, the start and several loops at once. Any
// callback or driver call in here may kill the tween, hence the checks of its life afterwards.
void TweenManager::Advance(Record* r, double dt) {
  if (!r->alive || r->finished) return;
  if (r->Orphaned()) {
    KillRecord(r);
    return;
  }
  if (r->delayLeft > 0) {
    r->delayLeft -= dt;
    if (r->delayLeft > kEps) return;
    // Time beyond the delay goes to the tween: with 0.010 left and a step of 0.016 it starts 0.006
    // in. The max covers a remainder just above zero that kEps let through.
    dt = std::max(0.0, -r->delayLeft);
    r->delayLeft = 0;
  }
  const WeakLife life = r->life;
  if (!r->started) {
    // Stays set when a sequence rewinds, so the driver captures its start value once and not again
    // for each loop.
    r->started = true;
    if (r->driver) {
      try {
        r->driver->Start();
      } catch (const std::exception& e) {
        Log::Error(std::string("tween start failed: ") + e.what());
      }
    }
  }
  r->elapsed += dt;
  if (r->isSequence) {
    AdvanceSequence(r);
    return;
  }
  // Each pass crosses one loop. With a duration of 0.5, five loops and 1.2 elapsed, two passes
  // leave loopsDone at 2 and elapsed at 0.2, and the value is applied at 0.4.
  for (;;) {
    if (r->elapsed + kEps < r->duration) break;
    // Negative loops are endless and have no last one. On the last loop loopsDone stays one below
    // loops, which keeps the Yoyo direction right and lets Elapsed add the full final loop.
    const bool last = r->loops >= 0 && r->loopsDone + 1 >= r->loops;
    if (last) {
      r->elapsed = r->duration;
      ApplyAt(r, 1.0);  // lands exactly: drivers assign the end value at 1
      Call(r->onUpdate, "update");
      if (life.Alive()) Finish(r);
      return;
    }
    // The tolerance can end a loop slightly early, and the difference would then be a tiny
    // negative number.
    r->elapsed = std::max(0.0, r->elapsed - r->duration);
    ++r->loopsDone;
    // Called for each loop crossed, so a long frame that skips loops still adds up all their
    // changes.
    if (r->loopType == LoopType::Incremental && r->driver) r->driver->Increment();
    if (r->duration <= 0) break;  // an endless zero-length tween: one loop per frame
  }
  ApplyAt(r, r->duration > 0 ? r->elapsed / r->duration : 1.0);
  // Applying the value may itself have led to a kill, and a killed tween gets no more updates.
  if (life.Alive()) Call(r->onUpdate, "update");
}

// The same loop scheme as in Advance, but entries are driven to their place before the end is
// tested, so they complete before the sequence does.
void TweenManager::AdvanceSequence(Record* seq) {
  const WeakLife life = seq->life;
  for (;;) {
    const bool reachesEnd = seq->elapsed + kEps >= seq->duration;
    DriveChildren(seq, std::min(seq->elapsed, seq->duration), reachesEnd);
    if (!life.Alive()) return;
    if (!reachesEnd) break;
    const bool last = seq->loops >= 0 && seq->loopsDone + 1 >= seq->loops;
    if (last) {
      seq->elapsed = seq->duration;
      Call(seq->onUpdate, "update");
      if (life.Alive()) Finish(seq);
      return;
    }
    seq->elapsed = std::max(0.0, seq->elapsed - seq->duration);
    ++seq->loopsDone;
    // Entries go back to their start before the remaining time is played. With a duration of 2 and
    // 2.5 elapsed, they first run to their end, then rewind and are driven to 0.5.
    Rewind(seq);
    if (seq->duration <= 0) break;
  }
  Call(seq->onUpdate, "update");
}

// Gives each entry the difference between the time it should have reached and what it was already
// fed. An entry at 0.5 with 0.15 fed gets 0.05 when the sequence stands at 0.7.
void TweenManager::DriveChildren(Record* seq, double local, bool toEnd) {
  const WeakLife life = seq->life;
  // By index: a callback may add entries to another sequence, never reallocate this list (a running
  // sequence takes no more entries), but stay safe either way.
  for (size_t i = 0; i < seq->children.size(); ++i) {
    const Record::Child ch = seq->children[i];
    Record* c = RecordOf(ch.life);
    if (!c || c->finished) continue;
    // At the end of a loop each entry gets more time than it can use, so rounding cannot leave one
    // unfinished.
    double want = toEnd ? kHuge : local - ch.at;
    // Exactly 0 passes, so an entry starts, and a zero-length callback entry fires, at its very
    // start time.
    if (want < 0) continue;
    double feed = std::max(0.0, want - c->fed);
    c->fed = want;
    Advance(c, feed);
    if (!life.Alive()) return;
  }
}

void TweenManager::Rewind(Record* seq) {
  // Backwards, so the earliest entry's start value is the one left standing.
  for (size_t i = seq->children.size(); i-- > 0;) {
    // An entry killed on its own leaves a dead life in the list, and it is passed over.
    Record* c = RecordOf(seq->children[i].life);
    if (!c) continue;
    c->finished = false;
    c->elapsed = 0;
    c->loopsDone = 0;
    c->delayLeft = c->delay;
    c->fed = 0;
    if (c->isSequence) {
      Rewind(c);
    } else if (c->started) {
      // Only a started entry has a start value to go back to. loopsDone must be 0 by now, or a
      // Yoyo entry could be applied backwards. For moves 0 to 10 and 10 to 20 of one object, 10 is
      // applied first and 0 stands.
      ApplyAt(c, 0.0);
    }
  }
}

void TweenManager::Finish(Record* r) {
  // Set before the callback: if that completes the same tween again, Advance sees the flag and
  // returns.
  r->finished = true;
  const WeakLife life = r->life;
  Call(r->onComplete, "completion");
  // A sequence's entry stays alive for the next loop. A free-standing tween goes now, which runs
  // its kill callback after its completion, unless the completion already killed it.
  if (r->parent == kNone && life.Alive()) KillRecord(r);
}

void TweenManager::KillRecord(Record* r) {
  if (!r->alive) return;
  // Cleared first, so a nested kill of the same record from a callback returns at once and the
  // slot is queued only once.
  r->alive = false;
  engine_.lives().End(r->life);  // handles go inert at once
  // Entries go before the sequence's own kill callback runs, each with its own.
  for (auto& ch : r->children)
    if (Record* c = RecordOf(ch.life)) KillRecord(c);
  {
    Scope scope(*this);
    Call(r->onKill, "kill");
    pendingFree_.push_back(r->self);
  }
}

// Ignores entries of a sequence, whose time belongs to the sequence.
void TweenManager::CompleteRecord(Record* r) {
  if (!r->alive || r->parent != kNone) return;
  // Makes the current loop of an endless tween the last; otherwise the jump would have no end to
  // reach.
  if (r->loops < 0) r->loops = r->loopsDone + 1;
  Scope scope(*this);
  r->playing = true;
  // The large step also uses up the delay, so a tween that has not begun still captures its start
  // value before it lands on the end.
  Advance(r, kHuge);
}

size_t TweenManager::ParkedCount() const {
  size_t n = 0;
  for (const auto& shelf : parked_) n += shelf.drivers.size();
  return n;
}

void TweenManager::Reserve(size_t tweens) {
  // Only grows. The new size is also the limit and the initial room of shelves made later.
  if (tweens <= parkedPerKind_) return;
  parkedPerKind_ = tweens;
  for (auto& shelf : parked_) shelf.drivers.reserve(tweens);
  records_.reserve(tweens);
  free_.reserve(tweens);
  pendingFree_.reserve(tweens);
  active_.reserve(tweens);
}

void TweenManager::Park(std::unique_ptr<TweenDriver> driver) {
  // A driver that declines is destroyed here with the parameter that owns it.
  if (!driver || !driver->Park()) return;
  const TweenDriver& parked = *driver;
  // typeid of a polymorphic reference gives the actual type. TakeParked relies on it, since it
  // compares the type and then downcasts without a further check.
  const std::type_info& type = typeid(parked);
  for (auto& shelf : parked_) {
    if (*shelf.type != type) continue;
    // When the shelf is full the driver is not moved and is destroyed on return.
    if (shelf.drivers.size() < parkedPerKind_) shelf.drivers.push_back(std::move(driver));
    return;
  }
  Shelf& shelf = parked_.emplace_back();
  shelf.type = &type;
  shelf.drivers.reserve(parkedPerKind_);
  shelf.drivers.push_back(std::move(driver));
}

void TweenManager::Sweep() {
  // Releasing callbacks may run destructors that kill more tweens: take those in the same pass.
  ++depth_;
  // By index with the size read anew, because a destructor run below may kill more tweens and
  // lengthen the list. The raised depth_ keeps those kills from starting a sweep inside this one.
  for (size_t i = 0; i < pendingFree_.size(); ++i) {
    Record* r = records_[pendingFree_[i]].get();
    Park(std::move(r->driver));
    r->onComplete = nullptr;
    r->onUpdate = nullptr;
    r->onKill = nullptr;
    r->children.clear();
    r->target.Reset();
    r->guard.Reset();
    r->hasTarget = r->hasGuard = r->targetIsGuard = false;
  }
  // Slots become free only after all are emptied, so a tween created by one of those destructors
  // cannot land in a record that is still being cleared.
  for (uint32_t slot : pendingFree_) free_.push_back(slot);
  pendingFree_.clear();
  // remove_if keeps the order of what remains, so tweens go on being ticked in the order of their
  // creation.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [this](uint32_t s) {
                                 const Record* r = records_[s].get();
                                 return !r->alive || r->parent != kNone;
                               }),
                active_.end());
  --depth_;
}

// Hands a tween over to a sequence. A refused tween is logged and left as it was, still running on
// its own; the callback makers below depend on being able to detect that.
void TweenManager::AddChild(Record* seq, const Tween& child, double at, const char* what) {
  Record* c = Resolve(child);
  if (!c) {
    Log::Error(std::string("sequence ") + what + ": the tween is not active");
    return;
  }
  if (c == seq || c->parent != kNone) {
    Log::Error(std::string("sequence ") + what + ": the tween already belongs to a sequence");
    return;
  }
  if (seq->started || c->started) {
    Log::Error(std::string("sequence ") + what + ": tweens already running cannot be sequenced");
    return;
  }
  // An endless entry would have no length to add to the sequence's duration.
  if (c->loops < 0) {
    Log::Error(std::string("sequence ") + what + ": endless loops inside a sequence run once");
    c->loops = 1;
  }
  c->parent = seq->self;
  c->playing = true;
  c->delayLeft = c->delay;
  c->fed = 0;
  at = std::max(0.0, at);
  // The entry's whole span. With a delay of 0.25 and two loops of 0.5 it is 1.25, so an entry
  // inserted at 0.25 ends at 1.5.
  const double total = c->delay + c->duration * c->loops;
  Record::Child entry{c->life, at};
  // Inserts behind entries with the same start time, so those run in the order they were added.
  auto pos = std::upper_bound(seq->children.begin(), seq->children.end(), at,
                              [](double a, const Record::Child& e) { return a < e.at; });
  seq->children.insert(pos, entry);
  // An entry that ends within the present length leaves it unchanged.
  seq->duration = std::max(seq->duration, at + total);
  seq->lastStart = at;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto& r : records_)
    if (r->alive) ++n;
  return n;
}

int TweenManager::CountTweensOf(const Object* target) const {
  int n = 0;
  for (auto& r : records_)
    if (r->alive && r->hasTarget && r->target.Is(target)) ++n;
  return n;
}

// Climbs to the outermost sequence and looks only at that one's target. A sequence of three
// entries that targets the object counts as 4, the sequence included.
int TweenManager::CountTweensUnder(const Object* target) const {
  int n = 0;
  for (auto& r : records_) {
    if (!r->alive) continue;
    const Record* top = r.get();
    while (top->parent != kNone && top->parent < records_.size()) top = records_[top->parent].get();
    if (top->hasTarget && top->target.Is(target)) ++n;
  }
  return n;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  Scope scope(*this);
  int n = 0;
  // Fixed beforehand, so tweens that callbacks put into newly added records are not visited.
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    Record* r = records_[i].get();
    if (!r->alive || !r->hasTarget || !r->target.Is(target)) continue;
    ++n;
    if (complete && r->parent == kNone) CompleteRecord(r);
    // After a completion the record is usually dead already and this does nothing; the open scope
    // guarantees that the slot has not been given to another tween.
    KillRecord(r);
  }
  return n;
}

// Visits only free-standing tweens and sequences. Entries die with their sequence and are not
// counted in the result.
int TweenManager::KillAll(bool complete) {
  Scope scope(*this);
  int n = 0;
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    Record* r = records_[i].get();
    if (!r->alive || r->parent != kNone) continue;
    ++n;
    if (complete) CompleteRecord(r);
    KillRecord(r);
  }
  return n;
}

// ---- handles ----
// Every handle call resolves its record first: a handle of a finished or killed tween, or of a
// manager that is gone, finds nothing and does nothing.

#define TWEEN_RECORD(ret)                                     \
  TweenManager::Record* r = TweenManager::RecordOf(*this);    \
  if (!r) return ret;                                         \
  TweenManager* m = r->owner;                                 \
  (void)m

Tween& Tween::SetEase(Ease ease) {
  TWEEN_RECORD(*this);
  if (!r->isSequence) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TWEEN_RECORD(*this);
  if (r->started) return *this;
  // Sets both the countdown and the full value, which AddChild and Rewind read later.
  r->delay = r->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  TWEEN_RECORD(*this);
  if (count == 0 || count < -1) count = 1;
  // AddChild makes the same correction, but a handle to an entry still works afterwards and could
  // ask for endless loops here.
  if (count < 0 && r->parent != TweenManager::kNone) {
    Log::Error("tween: endless loops inside a sequence run once");
    count = 1;
  }
  r->loops = count;
  r->loopType = type;
  return *this;
}

Tween& Tween::SetRealtime(bool realtime) {
  TWEEN_RECORD(*this);
  r->realtime = realtime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TWEEN_RECORD(*this);
  if (r->driver && !r->started) r->driver->SetRelative(relative);
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  TWEEN_RECORD(*this);
  r->hasTarget = target != nullptr;
  // Only the target changes and the guard stays, so destroying the object given at creation still
  // kills the tween. Worked out again here because Orphaned skips the target when both are one
  // object.
  r->targetIsGuard = r->hasTarget && r->hasGuard && r->guard.Is(target);
  r->target.Reset(target);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  TWEEN_RECORD(*this);
  r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  TWEEN_RECORD(*this);
  r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  TWEEN_RECORD(*this);
  r->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  TWEEN_RECORD();
  // Keeps r valid between the two calls: completing may already kill the tween, and the second
  // call then returns at once.
  TweenManager::Scope scope(*m);
  if (complete) m->CompleteRecord(r);
  m->KillRecord(r);
}

void Tween::Complete() {
  TWEEN_RECORD();
  TweenManager::Scope scope(*m);
  m->CompleteRecord(r);
}

void Tween::Pause() {
  TWEEN_RECORD();
  r->playing = false;
}

void Tween::Play() {
  TWEEN_RECORD();
  r->playing = true;
}

bool Tween::IsActive() const {
  TWEEN_RECORD(false);
  return true;
}

bool Tween::IsPlaying() const {
  TWEEN_RECORD(false);
  // An entry's own flag has no effect while a sequence drives it, so the owning sequence answers
  // for it.
  if (r->parent != TweenManager::kNone) {
    const TweenManager::Record* p = m->records_[r->parent].get();
    return p->alive && p->playing;
  }
  return r->playing;
}

float Tween::Elapsed() const {
  TWEEN_RECORD(0.0f);
  // The current loop is capped because elapsed can lie beyond the duration while a sequence's
  // entries run their callbacks.
  return static_cast<float>(r->loopsDone * r->duration + std::min(r->elapsed, r->duration));
}

float Tween::Duration(bool includeLoops) const {
  TWEEN_RECORD(0.0f);
  if (!includeLoops) return static_cast<float>(r->duration);
  if (r->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(r->duration * r->loops);
}

int Tween::CompletedLoops() const {
  TWEEN_RECORD(0);
  return r->loopsDone;
}

TweenSequence& TweenSequence::Append(Tween tween) {
  TWEEN_RECORD(*this);
  // The current end includes gaps from AppendInterval, so an entry added after one starts when the
  // gap is over.
  m->AddChild(r, tween, r->duration, "append");
  return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
  TWEEN_RECORD(*this);
  // Intervals do not move lastStart: after a one-second entry at 0 and an interval, a joined tween
  // still starts at 0.
  m->AddChild(r, tween, r->lastStart, "join");
  return *this;
}

TweenSequence& TweenSequence::Insert(float at, Tween tween) {
  TWEEN_RECORD(*this);
  m->AddChild(r, tween, at, "insert");
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  TWEEN_RECORD(*this);
  if (r->started) {
    Log::Error("sequence append: a running sequence takes no more entries");
    return *this;
  }
  // No record is made; the end just moves, so an interval at the tail holds back the completion.
  r->duration += std::max(0.0f, seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  TWEEN_RECORD(*this);
  // The callback is a zero-length tween without a driver, whose completion runs fn when the
  // sequence reaches it.
  Tween call = m->Create(nullptr, 0.0f, nullptr);
  call.OnComplete(std::move(fn));
  m->AddChild(r, call, r->duration, "append");
  // If the sequence refused it, the tween would run by itself and call fn on a coming tick.
  // Killing it drops fn without calling it.
  if (m->Resolve(call) && m->Resolve(call)->parent == TweenManager::kNone) call.Kill();
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> fn) {
  TWEEN_RECORD(*this);
  Tween call = m->Create(nullptr, 0.0f, nullptr);
  call.OnComplete(std::move(fn));
  m->AddChild(r, call, at, "insert");
  if (m->Resolve(call) && m->Resolve(call)->parent == TweenManager::kNone) call.Kill();
  return *this;
}

#undef TWEEN_RECORD

TweenManager* InstallTweens(Engine& engine) {
  // A second install would tick through a second hook, so the present manager is returned instead.
  if (auto* existing = engine.Get<TweenManager>()) return existing;
  auto* m = engine.Set(std::make_shared<TweenManager>(engine));
  // The id is stored so that the manager's destructor can remove the hook that captures m.
  m->SetHook(engine.AddFrameHook(FramePhase::Animate, [m] { m->Tick(); }, HookOrder::kTweens));
  return m;
}

}  // namespace engine
