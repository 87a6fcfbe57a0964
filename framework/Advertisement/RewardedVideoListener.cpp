/*
 * Turns each call of the advertising service into a task that hands the answer to
 * AdvertisementManager on the main thread. Deliver builds the task, and the shared queue holds it
 * until the dispatcher runs it. The queue keeps posting order, so a close posted before a reward
 * also reaches the manager first.
 */
#include "framework/Advertisement/RewardedVideoListener.h"

#include "framework/Advertisement/AdvertisementManager.h"

namespace Framework::Manager {

namespace {

using Callback = AdvertisementManager::Callback;

// The task run on the main thread: the wrapper of the engine running then takes the answer.
PostedTaskQueue::Task Deliver(Callback callback, std::string placementId, std::string code = {},
                              std::string message = {}) {
  // The strings are held by value because the service's references may be gone when the task runs.
  // The manager is looked up at that time too, and without one the answer is dropped.
  return [callback, placementId = std::move(placementId), code = std::move(code), message = std::move(message)] {
    if (auto* ads = AdvertisementManager::Instance()) ads->OnServiceCallback(callback, placementId, code, message);
  };
}

}  // namespace

void RewardedVideoListener::onRewardedVideoLoadSuccess(const std::string& placementId) {
  queue_->PostTask(Deliver(Callback::Loaded, placementId));
}
void RewardedVideoListener::onRewardedVideoLoadFail(const std::string& placementId, const std::string& code,
                                                    const std::string& message) {
  queue_->PostTask(Deliver(Callback::LoadFailed, placementId, code, message));
}
void RewardedVideoListener::onRewardedVideoPlayStart(const std::string& placementId, const std::string&) {
  queue_->PostTask(Deliver(Callback::PlayStarted, placementId));
}
void RewardedVideoListener::onRewardedVideoPlayEnd(const std::string& placementId, const std::string&) {
  queue_->PostTask(Deliver(Callback::PlayEnded, placementId));
}
// The code and message of a play failure are not passed on.
void RewardedVideoListener::onRewardedVideoPlayFail(const std::string& placementId, const std::string&,
                                                    const std::string&) {
  queue_->PostTask(Deliver(Callback::PlayFailed, placementId));
}
// The rewarded flag is not passed on: the manager takes a close as unrewarded when the request is
// still pending, since a reward would have finished it.
void RewardedVideoListener::onRewardedVideoClosed(const std::string& placementId, bool, const std::string&) {
  queue_->PostTask(Deliver(Callback::Closed, placementId));
}
void RewardedVideoListener::onRewardedVideoClick(const std::string& placementId, const std::string&) {
  queue_->PostTask(Deliver(Callback::Clicked, placementId));
}
void RewardedVideoListener::onReward(const std::string& placementId, const std::string&) {
  queue_->PostTask(Deliver(Callback::Reward, placementId));
}

}  // namespace Framework::Manager
