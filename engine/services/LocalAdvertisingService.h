#pragma once
// The advertising service this machine runs: a local simulation whose outcome, delays and ready
// state are settings, so every rewarded-video path can be played by a person and by tests.
//
// Callbacks come from a worker thread of the service. Their times are read from the engine's own
// frame clock (unscaled time): once per frame, when a callback has come due, the main thread tells
// the worker the time and waits until the worker has made every call due by then. Each run is
// therefore deterministic, while the calls still arrive from another thread.
//
// Per outcome, for a request made at time t (load L, play P seconds):
//   reward    load: "loaded" at t+L.   show: "play start" at t; "play end", "reward", "closed
//             (rewarded)" at t+P, unless the person closes the video first ("closed", no reward).
//             With the order closefirst the reward comes last: "play end", "closed (rewarded)",
//             "reward", as some services send them
//   loadfail  load: "load failed" (code 1001) at t+L. A video that is ready still plays as reward.
//   playfail  load as reward; show: "play failed" (code 2002) at t
//   close     load as reward; show: "play start" at t, "closed" without reward at t+P
//   silent    nothing ever answers
// Showing a placement that is not ready answers "play failed" (code 2001).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/services/AdvertisingService.h"

namespace engine {

class Engine;

struct LocalAdSettings {
  enum class Outcome { Reward, LoadFail, PlayFail, Close, Silent };
  // The order of a watched video's reward and close.
  enum class Order { RewardFirst, CloseFirst };
  Outcome outcome = Outcome::Reward;
  Order order = Order::RewardFirst;
  double loadSeconds = 1.0;
  double playSeconds = 5.0;
  // True: a video is always ready, so a show plays at once. False: each video must be loaded,
  // and showing it uses it up.
  bool ready = false;
  // How long the caller waits for any answer to a request before it counts as a load failure.
  // The service does not use it; it travels with the service's other settings.
  double timeoutSeconds = 30.0;

  // "outcome=reward,load=1.5,play=5,ready=0,timeout=30,order=closefirst": any subset, in any
  // order. On a bad key or value answers false with the reason, and leaves the settings as they
  // were.
  bool ApplyOptions(std::string_view options, std::string& error);
  // The same settings as a JSON object text: {"outcome": "reward", "loadSeconds": 1.5,
  // "playSeconds": 5, "ready": false, "timeoutSeconds": 30, "order": "rewardfirst"}.
  bool ApplyJson(std::string_view json, std::string& error);

  static const char* OutcomeName(Outcome o);
  static std::optional<Outcome> ParseOutcome(std::string_view name);
  static const char* OrderName(Order o);
  static std::optional<Order> ParseOrder(std::string_view name);
};

class LocalAdvertisingService final : public AdvertisingService {
 public:
  static constexpr const char* kLoadFailCode = "1001";
  static constexpr const char* kNotReadyCode = "2001";
  static constexpr const char* kPlayFailCode = "2002";

  LocalAdvertisingService(Engine& engine, LocalAdSettings settings);
  ~LocalAdvertisingService() override;
  LocalAdvertisingService(const LocalAdvertisingService&) = delete;
  LocalAdvertisingService& operator=(const LocalAdvertisingService&) = delete;

  void Init(const std::string& appId, const std::string& appKey) override;
  void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) override;
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId) override;
  void Load(const std::string& placementId, const std::map<std::string, std::string>& extras) override;
  bool Playing(AdvertisingPlayState& out) const override;
  void CloseVideo() override;

  const LocalAdSettings& settings() const { return settings_; }
  // Changes the behaviour from the next request on (tests, the developer tools).
  void SetSettings(const LocalAdSettings& settings);
  bool initialised() const;
  // Callbacks scheduled and not yet made.
  size_t PendingCount() const;
  // The worker's thread id (tests check the callbacks really come from it).
  std::thread::id workerId() const { return worker_.get_id(); }

 private:
  using Call = std::function<void(IRewardedVideoListener&)>;
  struct Pending {
    double at;
    uint64_t seq;
    uint64_t play;              // the play it belongs to, 0 for none
    std::function<void()> effect;  // the service's own state change, made under the lock
    Call call;
  };
  struct PlayingVideo {
    std::string placementId;
    double start = 0, end = 0;
    uint64_t id = 0;
  };

  double Now() const;
  bool ReadyLocked(const std::string& placementId) const;
  void ScheduleLocked(double at, uint64_t play, std::function<void()> effect, Call call);
  void OnFrame();
  void Run();

  Engine& engine_;
  uint64_t hook_ = 0;
  LocalAdSettings settings_;

  mutable std::mutex m_;
  std::condition_variable wake_, caughtUp_;
  std::vector<Pending> queue_;  // by time, then by order of scheduling
  uint64_t nextSeq_ = 1;
  uint64_t nextPlay_ = 1;
  double published_ = 0;
  uint64_t publishedGen_ = 0, handledGen_ = 0;
  bool stop_ = false;
  std::shared_ptr<IRewardedVideoListener> listener_;
  bool initialised_ = false;
  std::set<std::string> ready_;
  std::set<std::string> loading_;
  std::optional<PlayingVideo> playing_;
  std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace engine
