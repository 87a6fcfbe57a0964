#pragma once
// The advertising wrapper. A view asks for a rewarded video with Show; the wrapper covers the wait
// with the loading view "AdvertLodView", shows the video when the service has one ready and else
// loads one and shows it once loaded. The service's answers come back through
// RewardedVideoListener and the main-thread dispatcher and become the "OnAdvertisement..." events.
//
// One request is pending at a time, remembered with who made it and what for. An outcome's payload
// names the request it answers, and AnswersRequestOf tells a view whether that request was its
// own, so a view whose earlier request is still remembered does not grant again on another view's
// video. A request that the service never answers counts as a load failure after the timeout
// setting. A service may report a video closed before its reward: the reward still answers the
// request that was closed. Views ask through RewardedVideoRequest, which does all of this for them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/services/LocalAdvertisingService.h"
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Common/SingletonManager.h"

namespace engine {
class Engine;
}  // namespace engine

namespace Framework::Manager {

class AdvertisementManager final : public Common::SingletonManager<AdvertisementManager> {
 public:
  // The one placement every rewarded video is shown for, unless the settings name another.
  static constexpr const char* kCommonPlacementId = "b2e4d9c1a08f73";
  // The code of the load failure a request gets when the service has not answered in time.
  static constexpr const char* kTimeoutCode = "timeout";

  // The service's answers, in the order its listener declares them.
  enum class Callback { Loaded, LoadFailed, PlayStarted, PlayEnded, PlayFailed, Closed, Clicked, Reward };

  AdvertisementManager() = default;
  ~AdvertisementManager() override;

  // Once, at start-up, on the main thread: creates the dispatcher, starts the service (the local
  // stand-in from the settings asset's "advertisementService" and the --ads text, unless the
  // engine has another), sets the listener and hears load successes.
  void Init(const std::string& appId, const std::string& appKey);
  bool initialised() const { return initialised_; }

  // A view's request for a video of the placement; `requester` is the view that will grant the
  // reward and `purpose` its purpose tag (what the video is counted and recorded under; the
  // placement when empty). Answers the request's id (0 when the wrapper was not initialised). A
  // new request replaces one still pending.
  uint64_t Show(const std::string& placementId, const engine::Lifetime* requester = nullptr,
                const std::string& purpose = {});
  void LoadVideoAd(const std::string& placementId);
  bool HasAdReady(const std::string& placementId);
  void OnAdvertisementRewardLoadSuccess(const AdvertisementRewardLoadSuccessEventArgs& args);

  // Whether the outcome answers a request that `requester` made.
  bool AnswersRequestOf(const AdvertisementEventArgs& outcome, const engine::Lifetime* requester) const;
  // The purpose tag of the request the outcome answers; the outcome's placement when the request
  // named none or is no longer remembered.
  std::string PurposeOf(const AdvertisementEventArgs& outcome) const;
  bool HasPendingRequest() const { return pending_.has_value(); }
  uint64_t PendingRequestId() const { return pending_ ? pending_->id : 0; }

  // An answer of the service, on the main thread (the tasks the listener posts call this).
  void OnServiceCallback(Callback callback, const std::string& placementId, const std::string& code = {},
                         const std::string& message = {});

  const std::string& CommonPlacementId() const { return placementId_; }
  double timeoutSeconds() const { return timeoutSeconds_; }
  void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }
  // The --ads text, applied over the settings asset when Init starts the local service.
  void SetServiceOptions(std::string options) { serviceOptions_ = std::move(options); }
  // Where each shown placement is recorded for the usage statistics.
  void SetPlacementRecorder(std::function<void(const std::string&)> recorder) { recorder_ = std::move(recorder); }
  engine::AdvertisingService* service() const;
  // The placement, the timeout and the local service's settings, from the settings asset and the
  // --ads text; what cannot be used is logged and left at its built-in value.
  engine::LocalAdSettings ReadSettings();

 private:
  struct Request {
    uint64_t id = 0;
    std::string placementId;
    std::string purpose;
    engine::WeakLife requester;
    bool hadRequester = false;
    double deadline = 0;
    bool playing = false;
    // Finished by "closed" with no reward yet: a reward that follows still answers it.
    bool closedUnrewarded = false;
  };
  const Request* FindRequest(uint64_t id) const;
  // The request a reward answers: the pending one, else the latest one closed before its reward.
  Request* RewardedRequest();
  void ShowVideo(const std::string& placementId);
  void CloseLoadingView();
  void Finish();
  void CheckTimeout();
  void StartService(engine::Engine& engine, const engine::LocalAdSettings& settings);
  double Now() const;

  bool initialised_ = false;
  engine::Engine* engine_ = nullptr;
  uint64_t hook_ = 0;
  std::string placementId_ = kCommonPlacementId;
  std::string serviceOptions_;
  double timeoutSeconds_ = 30.0;
  std::function<void(const std::string&)> recorder_;
  uint64_t nextRequest_ = 1;
  std::optional<Request> pending_;
  std::vector<Request> answered_;  // the latest finished requests, newest last
};

}  // namespace Framework::Manager
