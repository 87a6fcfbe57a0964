#pragma once
// The advertising service behind rewarded videos: initialise with an application id and key, set
// one listener, load a placement, ask whether it is ready, show it. The listener's callbacks run on
// a thread of the service's own, never on the caller's: whoever receives them hands them to the
// main thread itself.
//
// The engine installs one as a service (engine.Get<AdvertisingService>()); LocalAdvertisingService
// is the stand-in this machine runs, whose outcomes and delays come from LocalAdSettings.
#include <map>
#include <memory>
#include <string>

namespace engine {

// The callbacks of a rewarded video, in the order the service declares them. Every one runs on the
// service's thread; `info` is the service's own description of the play and may be empty.
class IRewardedVideoListener {
 public:
  virtual ~IRewardedVideoListener() = default;
  virtual void onRewardedVideoLoadSuccess(const std::string& placementId) = 0;
  virtual void onRewardedVideoLoadFail(const std::string& placementId, const std::string& code,
                                       const std::string& message) = 0;
  virtual void onRewardedVideoPlayStart(const std::string& placementId, const std::string& info) = 0;
  virtual void onRewardedVideoPlayEnd(const std::string& placementId, const std::string& info) = 0;
  virtual void onRewardedVideoPlayFail(const std::string& placementId, const std::string& code,
                                       const std::string& message) = 0;
  virtual void onRewardedVideoClosed(const std::string& placementId, bool rewarded, const std::string& info) = 0;
  virtual void onRewardedVideoClick(const std::string& placementId, const std::string& info) = 0;
  virtual void onReward(const std::string& placementId, const std::string& info) = 0;
};

// What a video on screen shows: the placement and the seconds left of it. Read by the view that
// stands for the video in the window.
struct AdvertisingPlayState {
  std::string placementId;
  double remainingSeconds = 0;
  double totalSeconds = 0;
};

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  // All five on the main thread.
  virtual void Init(const std::string& appId, const std::string& appKey) = 0;
  virtual void SetRewardedVideoListener(std::shared_ptr<IRewardedVideoListener> listener) = 0;
  virtual bool IsReady(const std::string& placementId) = 0;
  virtual void Show(const std::string& placementId) = 0;
  virtual void Load(const std::string& placementId, const std::map<std::string, std::string>& extras) = 0;

  // The video on screen, if any (main thread). A service whose videos draw themselves answers none.
  virtual bool Playing(AdvertisingPlayState& out) const {
    (void)out;
    return false;
  }
  // The person closes the video on screen before it has ended: closed without reward.
  virtual void CloseVideo() {}
};

}  // namespace engine
