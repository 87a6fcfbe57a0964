#pragma once
// The advertising service's listener. Its callbacks run on the service's thread: each captures the
// placement (and a load failure's code and message) and posts one task to the main-thread
// dispatcher's queue, nothing else. On the main thread the task hands the answer to
// AdvertisementManager, which turns it into its bus event.
#include <memory>
#include <string>

#include "engine/services/AdvertisingService.h"
#include "framework/Advertisement/MainThreadDispatcher.h"

namespace Framework::Manager {

class RewardedVideoListener final : public engine::IRewardedVideoListener {
 public:
  explicit RewardedVideoListener(std::shared_ptr<PostedTaskQueue> queue) : queue_(std::move(queue)) {}

  void onRewardedVideoLoadSuccess(const std::string& placementId) override;
  void onRewardedVideoLoadFail(const std::string& placementId, const std::string& code,
                               const std::string& message) override;
  void onRewardedVideoPlayStart(const std::string& placementId, const std::string& info) override;
  void onRewardedVideoPlayEnd(const std::string& placementId, const std::string& info) override;
  void onRewardedVideoPlayFail(const std::string& placementId, const std::string& code,
                               const std::string& message) override;
  void onRewardedVideoClosed(const std::string& placementId, bool rewarded, const std::string& info) override;
  void onRewardedVideoClick(const std::string& placementId, const std::string& info) override;
  void onReward(const std::string& placementId, const std::string& info) override;

 private:
  std::shared_ptr<PostedTaskQueue> queue_;
};

}  // namespace Framework::Manager
