/*
 * Simulates rewarded videos as a queue of timed callbacks. Load, Show and CloseVideo turn the
 * current settings into queue entries, each with a due time, an optional change to the service's
 * state and a call on the listener. OnFrame wakes the worker when the front entry is due and waits
 * for it; Run then takes the due entries in order, making the state change under m_ and the
 * listener call with m_ released. Functions ending in Locked expect the caller to hold m_, which
 * is not recursive. The settings parsers stand apart from this: they fill a copy and commit it
 * only when every item was accepted.
 */
#include "engine/services/LocalAdvertisingService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

namespace {

// Indexed by the enum's value, so the names must stay in the order of Outcome; the loop bound in
// ParseOutcome must match their number. The same holds for kOrderNames and ParseOrder.
constexpr const char* kOutcomeNames[] = {"reward", "loadfail", "playfail", "close", "silent"};
constexpr const char* kOrderNames[] = {"rewardfirst", "closefirst"};
// Longer than any hand-over takes; only a wedged worker makes the frame wait this long.
constexpr auto kCatchUpLimit = std::chrono::seconds(2);

// Accepts 0 to 86400 inclusive and leaves `out` alone on failure. The whole text must be used up,
// so "1.5" passes while "1.5s" and an empty text fail. from_chars also reads "nan", which would
// slip past both range comparisons, hence the isfinite test.
bool ParseSeconds(std::string_view text, double& out) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > 86400) return false;
  out = v;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

const char* LocalAdSettings::OutcomeName(Outcome o) { return kOutcomeNames[static_cast<int>(o)]; }

// The match is exact and case-sensitive: "close" gives Outcome::Close (index 3), "Close" gives
// nothing.
std::optional<LocalAdSettings::Outcome> LocalAdSettings::ParseOutcome(std::string_view name) {
  for (int i = 0; i < 5; ++i)
    if (name == kOutcomeNames[i]) return static_cast<Outcome>(i);
  return std::nullopt;
}

const char* LocalAdSettings::OrderName(Order o) { return kOrderNames[static_cast<int>(o)]; }

std::optional<LocalAdSettings::Order> LocalAdSettings::ParseOrder(std::string_view name) {
  for (int i = 0; i < 2; ++i)
    if (name == kOrderNames[i]) return static_cast<Order>(i);
  return std::nullopt;
}

// Works on a copy, so a bad item late in the list also discards the good ones before it. With
// "outcome=close, play=3" the first pass takes "outcome=close" and leaves " play=3", whose space
// Trim removes. A key given twice keeps its last value.
bool LocalAdSettings::ApplyOptions(std::string_view options, std::string& error) {
  LocalAdSettings next = *this;
  while (!options.empty()) {
    size_t comma = options.find(',');
    std::string_view item = Trim(options.substr(0, comma));
    // Without a further comma the rest becomes empty, which ends the loop; computing comma + 1
    // from npos would wrap to 0 and read the same item again.
    options = comma == std::string_view::npos ? std::string_view{} : options.substr(comma + 1);
    // Skips what doubled or trailing commas leave behind, as in "load=1,,play=2,".
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = "advertising setting \"" + std::string(item) + "\" wants key=value";
      return false;
    }
    std::string_view key = Trim(item.substr(0, eq)), value = Trim(item.substr(eq + 1));
    bool ok = true;
    if (key == "outcome") {
      auto o = ParseOutcome(value);
      ok = o.has_value();
      if (ok) next.outcome = *o;
    } else if (key == "order") {
      auto o = ParseOrder(value);
      ok = o.has_value();
      if (ok) next.order = *o;
    } else if (key == "load") {
      ok = ParseSeconds(value, next.loadSeconds);
    } else if (key == "play") {
      ok = ParseSeconds(value, next.playSeconds);
    } else if (key == "timeout") {
      ok = ParseSeconds(value, next.timeoutSeconds);
    } else if (key == "ready") {
      ok = value == "1" || value == "0" || value == "true" || value == "false";
      if (ok) next.ready = value == "1" || value == "true";
    } else {
      error = "unknown advertising setting \"" + std::string(key) + "\" (outcome, load, play, ready, timeout, order)";
      return false;
    }
    if (!ok) {
      error = "advertising setting " + std::string(key) + " has a bad value \"" + std::string(value) + "\"";
      return false;
    }
  }
  *this = next;
  return true;
}

bool LocalAdSettings::ApplyJson(std::string_view json, std::string& error) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // either, so both cases end in the error below.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) {
    error = "advertising settings are not a JSON object";
    return false;
  }
  LocalAdSettings next = *this;
  for (auto& [key, value] : doc.items()) {
    bool ok = true;
    if (key == "outcome") {
      auto o = value.is_string() ? ParseOutcome(value.get<std::string>()) : std::nullopt;
      ok = o.has_value();
      if (ok) next.outcome = *o;
    } else if (key == "order") {
      auto o = value.is_string() ? ParseOrder(value.get<std::string>()) : std::nullopt;
      ok = o.has_value();
      if (ok) next.order = *o;
    } else if (key == "loadSeconds" || key == "playSeconds" || key == "timeoutSeconds") {
      // Anything but a number becomes -1, which the range check rejects; a quoted "1.5" is
      // therefore a bad value here, unlike in ApplyOptions.
      double v = value.is_number() ? value.get<double>() : -1;
      ok = std::isfinite(v) && v >= 0 && v <= 86400;
      if (ok) (key == "loadSeconds" ? next.loadSeconds : key == "playSeconds" ? next.playSeconds : next.timeoutSeconds) = v;
    } else if (key == "ready") {
      ok = value.is_boolean();
      if (ok) next.ready = value.get<bool>();
    } else {
      error = "unknown advertising setting \"" + key + "\"";
      return false;
    }
    if (!ok) {
      error = "advertising setting \"" + key + "\" has a bad value " + value.dump();
      return false;
    }
  }
  *this = next;
  return true;
}

LocalAdvertisingService::LocalAdvertisingService(Engine& engine, LocalAdSettings settings)
    : engine_(engine), settings_(settings), worker_([this] { Run(); }) {
  hook_ = engine_.AddFrameHook(FramePhase::Input, [this] { OnFrame(); }, HookOrder::kAdvertisingService);
}

// The frame hook goes first, so that no frame can publish a time to a worker that is ending. stop_
// is set under the lock because the worker could otherwise miss the wake-up between testing it and
// going to sleep. The join waits for a listener call in progress; entries still queued are
// dropped.
LocalAdvertisingService::~LocalAdvertisingService() {
  engine_.RemoveFrameHook(hook_);
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

double LocalAdvertisingService::Now() const { return engine_.time().unscaledTime; }

void LocalAdvertisingService::Init(const std::string& appId, const std::string& appKey) {
  if (appId.empty() || appKey.empty()) Log::Warning("advertising service started without an application id or key");
  std::lock_guard lock(m_);
  initialised_ = true;
}

bool LocalAdvertisingService::initialised() const {
  std::lock_guard lock(m_);
  return initialised_;
}

void LocalAdvertisingService::SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) {
  std::lock_guard lock(m_);
  listener_ = std::move(listener);
}

void LocalAdvertisingService::SetSettings(const LocalAdSettings& settings) {
  std::lock_guard lock(m_);
  settings_ = settings;
}

// Run takes an entry off the queue before calling the listener, so a call in progress is no longer
// counted.
size_t LocalAdvertisingService::PendingCount() const {
  std::lock_guard lock(m_);
  return queue_.size();
}

// Silent wins over the `ready` setting: a service that never answers is never ready.
bool LocalAdvertisingService::ReadyLocked(const std::string& placementId) const {
  if (settings_.outcome == LocalAdSettings::Outcome::Silent) return false;
  return settings_.ready || ready_.count(placementId) > 0;
}

bool LocalAdvertisingService::IsReady(const std::string& placementId) {
  std::lock_guard lock(m_);
  return ReadyLocked(placementId);
}

void LocalAdvertisingService::ScheduleLocked(double at, uint64_t play, std::function<void()> effect, Call call) {
  Pending p{at, nextSeq_++, play, std::move(effect), std::move(call)};
  // upper_bound places the new entry behind those with the same time, so equal times keep their
  // order of scheduling. With playSeconds 0 a play's start and end share one time, and the start
  // still goes out first.
  auto pos = std::upper_bound(queue_.begin(), queue_.end(), p,
                              [](const Pending& a, const Pending& b) { return a.at < b.at; });
  queue_.insert(pos, std::move(p));
}

void LocalAdvertisingService::Load(const std::string& placementId, const std::map<std::string, std::string>&) {
  using Outcome = LocalAdSettings::Outcome;
  std::lock_guard lock(m_);
  if (settings_.outcome == Outcome::Silent) return;
  const double now = Now();
  // A video that is already there answers at the current time without the load delay, even under
  // LoadFail. The call still goes through the queue, so the listener never runs inside Load.
  if (ReadyLocked(placementId)) {
    ScheduleLocked(now, 0, nullptr, [placementId](IRewardedVideoListener& l) { l.onRewardedVideoLoadSuccess(placementId); });
    return;
  }
  // One load at a time per placement; a second request waits for the first one's answer.
  if (!loading_.insert(placementId).second) return;
  // Delay and outcome are fixed when the request is made; a later SetSettings does not change
  // them. A load at 10.0 with loadSeconds 1.0 is due at 11.0, so with frames at 10.98 and 11.02 it
  // is answered in the second.
  const double at = now + settings_.loadSeconds;
  if (settings_.outcome == Outcome::LoadFail) {
    ScheduleLocked(at, 0, [this, placementId] { loading_.erase(placementId); },
                   [placementId](IRewardedVideoListener& l) {
                     l.onRewardedVideoLoadFail(placementId, kLoadFailCode, "no video to fill the placement");
                   });
  } else {
    ScheduleLocked(at, 0,
                   [this, placementId] {
                     loading_.erase(placementId);
                     ready_.insert(placementId);
                   },
                   [placementId](IRewardedVideoListener& l) { l.onRewardedVideoLoadSuccess(placementId); });
  }
}

void LocalAdvertisingService::Show(const std::string& placementId) {
  using Outcome = LocalAdSettings::Outcome;
  std::lock_guard lock(m_);
  if (settings_.outcome == Outcome::Silent) return;
  const double now = Now();
  // A second show during a play gets the not-ready answer too, and leaves its own loaded video
  // unused.
  if (!ReadyLocked(placementId) || playing_) {
    ScheduleLocked(now, 0, nullptr, [placementId](IRewardedVideoListener& l) {
      l.onRewardedVideoPlayFail(placementId, kNotReadyCode, "no video is ready to play");
    });
    return;
  }
  // Done before the PlayFail branch, so a play that fails uses up its video as well and the
  // placement needs a new load.
  if (!settings_.ready) ready_.erase(placementId);
  if (settings_.outcome == Outcome::PlayFail) {
    ScheduleLocked(now, 0, nullptr, [placementId](IRewardedVideoListener& l) {
      l.onRewardedVideoPlayFail(placementId, kPlayFailCode, "the video could not be played");
    });
    return;
  }
  const uint64_t id = nextPlay_++;
  playing_ = PlayingVideo{placementId, now, now + settings_.playSeconds, id};
  const std::string info = "{\"play\":" + std::to_string(id) + "}";
  ScheduleLocked(now, id, nullptr, [placementId, info](IRewardedVideoListener& l) { l.onRewardedVideoPlayStart(placementId, info); });
  // The id check lets an end clear only its own play, not one started since.
  auto ended = [this, id] {
    if (playing_ && playing_->id == id) playing_.reset();
  };
  if (settings_.outcome == Outcome::Close) {
    ScheduleLocked(now + settings_.playSeconds, id, ended,
                   [placementId, info](IRewardedVideoListener& l) { l.onRewardedVideoClosed(placementId, false, info); });
  } else if (settings_.order == LocalAdSettings::Order::CloseFirst) {
    // The three calls share one entry, so no other callback can come between them and CloseVideo
    // removes them together.
    ScheduleLocked(now + settings_.playSeconds, id, ended, [placementId, info](IRewardedVideoListener& l) {
      l.onRewardedVideoPlayEnd(placementId, info);
      l.onRewardedVideoClosed(placementId, true, info);
      l.onReward(placementId, info);
    });
  } else {
    ScheduleLocked(now + settings_.playSeconds, id, ended, [placementId, info](IRewardedVideoListener& l) {
      l.onRewardedVideoPlayEnd(placementId, info);
      l.onReward(placementId, info);
      l.onRewardedVideoClosed(placementId, true, info);
    });
  }
}

bool LocalAdvertisingService::Playing(AdvertisingPlayState& out) const {
  std::lock_guard lock(m_);
  if (!playing_) return false;
  out.placementId = playing_->placementId;
  out.totalSeconds = playing_->end - playing_->start;
  // playing_ is cleared only when the worker handles the end entry, so the clock can already be
  // past `end` here; the clamp keeps the answer from going negative.
  out.remainingSeconds = std::max(0.0, playing_->end - Now());
  return true;
}

void LocalAdvertisingService::CloseVideo() {
  std::lock_guard lock(m_);
  if (!playing_) return;
  const uint64_t id = playing_->id;
  const std::string placementId = playing_->placementId;
  playing_.reset();
  // The end of this play will not come; the play's start, if still waiting, still does.
  std::erase_if(queue_, [id](const Pending& p) { return p.play == id && p.effect; });
  const std::string info = "{\"play\":" + std::to_string(id) + "}";
  // Queued at the current time, behind a start that is still waiting, so the listener hears of the
  // start before the close.
  ScheduleLocked(Now(), id, nullptr,
                 [placementId, info](IRewardedVideoListener& l) { l.onRewardedVideoClosed(placementId, false, info); });
}

void LocalAdvertisingService::OnFrame() {
  std::unique_lock lock(m_);
  const double now = Now();
  // The queue is sorted by time, so the front entry alone tells whether anything is due; other
  // frames do not wake the worker.
  if (queue_.empty() || queue_.front().at > now) return;
  published_ = now;
  const uint64_t gen = ++publishedGen_;
  wake_.notify_one();
  // Waiting releases m_, which the worker needs to get on. Comparing generation numbers keeps a
  // late answer to an earlier frame from passing for this one's. A listener that itself waits for
  // the main thread holds the frame here until the limit.
  if (!caughtUp_.wait_for(lock, kCatchUpLimit, [&] { return handledGen_ >= gen; })) {
    lock.unlock();
    Log::Error("advertising service: the worker did not answer in time; its callbacks come later");
  }
}

void LocalAdvertisingService::Run() {
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || publishedGen_ > handledGen_; });
    if (stop_) return;
    const uint64_t gen = publishedGen_;
    const double now = published_;
    // Looks at stop_ and the queue afresh each time round, since both can change while the lock is
    // released for a call.
    while (!stop_ && !queue_.empty() && queue_.front().at <= now) {
      Pending p = std::move(queue_.front());
      queue_.erase(queue_.begin());
      if (p.effect) p.effect();
      // The copy keeps the listener alive through the unlocked call even if
      // SetRewardedVideoListener replaces it meanwhile. It is read now, not at scheduling, so
      // waiting callbacks go to the newest listener.
      std::shared_ptr<IRewardedVideoListener> listener = listener_;
      lock.unlock();
      // A listener only hands the call on; whatever it throws must not end the service's thread.
      try {
        if (listener && p.call) p.call(*listener);
      } catch (...) {
      }
      lock.lock();
    }
    handledGen_ = gen;
    caughtUp_.notify_all();
  }
}

}  // namespace engine
