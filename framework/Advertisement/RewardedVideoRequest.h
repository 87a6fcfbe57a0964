#pragma once
// A view's rewarded video, owned by the view as a member and gone with it. Show stores the view's
// purpose tag in PlacementId and asks the advertising wrapper for the common placement; while that
// video is pending the request listens to "OnAdvertisementReward", "OnAdvertisementRewardLoadFail"
// and "OnAdvertisementRewardPlayFail", and on the first of them that answers its own request it
// stops listening, empties PlacementId and grants, exactly once. A failed load or play grants as a
// watched video does. Several views may wait at once: each grants only on its own video's outcome,
// and a reward that the service reports after the video's close still grants.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Common/ListenerOwner.h"

namespace Framework::Manager {

class AdvertisementEventArgs;

class RewardedVideoRequest final : public Common::ListenerOwner {
 public:
  using Grant = std::function<void()>;

  // `purposeTag`: what the video is for (a placement identifier of the purpose table), which the
  // video is counted and recorded under.
  explicit RewardedVideoRequest(std::string purposeTag);
  ~RewardedVideoRequest() override;
  RewardedVideoRequest(const RewardedVideoRequest&) = delete;
  RewardedVideoRequest& operator=(const RewardedVideoRequest&) = delete;

  // Asks for a video; `grant` runs once when its outcome arrives. A video still pending is
  // forgotten first. Answers false, and grants nothing, when the wrapper could not ask.
  bool Show(Grant grant);
  // Forgets the pending video: its outcome grants nothing.
  void Cancel();

  bool pending() const { return !placementId_.empty(); }
  // The purpose tag while a video is pending; empty otherwise.
  const std::string& PlacementId() const { return placementId_; }
  const std::string& purposeTag() const { return tag_; }
  uint64_t requestId() const { return request_; }

 private:
  void Listen();
  void StopListening();
  void OnOutcome(const AdvertisementEventArgs& outcome);

  std::string tag_;
  std::string placementId_;
  Grant grant_;
  uint64_t request_ = 0;
  bool listening_ = false;
};

}  // namespace Framework::Manager
