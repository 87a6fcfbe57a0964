#pragma once
// Payloads of the rewarded-video events ("OnAdvertisement..."). Each names the placement the
// service answered for; `RequestId` names the request the answer belongs to (0 when no request
// was waiting), so a view can tell its own video's outcome from another view's
// (AdvertisementManager::AnswersRequestOf).
#include <cstdint>
#include <string>

#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

class AdvertisementEventArgs : public BaseEventArgs {
 public:
  AdvertisementEventArgs(std::string placementId, uint64_t requestId)
      : PlacementId(std::move(placementId)), RequestId(requestId) {}
  const std::string PlacementId;
  const uint64_t RequestId;
  nlohmann::ordered_json ToJson() const override { return {{"PlacementId", PlacementId}, {"RequestId", RequestId}}; }
};

#define GAME_ADVERTISEMENT_ARGS(Name)                                                          \
  class Name final : public AdvertisementEventArgs {                                          \
   public:                                                                                     \
    explicit Name(std::string placementId, uint64_t requestId = 0)                             \
        : AdvertisementEventArgs(std::move(placementId), requestId) {}                         \
  };

GAME_ADVERTISEMENT_ARGS(AdvertisementRewardLoadSuccessEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardPlayStartEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardPlayEndEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardPlayFailEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardPlayClosedEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardPlayClickEventArgs)
GAME_ADVERTISEMENT_ARGS(AdvertisementRewardEventArgs)
#undef GAME_ADVERTISEMENT_ARGS

// A load failure also passes on the service's code and message.
class AdvertisementRewardLoadFailEventArgs final : public AdvertisementEventArgs {
 public:
  AdvertisementRewardLoadFailEventArgs(std::string placementId, std::string code, std::string message,
                                       uint64_t requestId = 0)
      : AdvertisementEventArgs(std::move(placementId), requestId), Code(std::move(code)), Message(std::move(message)) {}
  const std::string Code;
  const std::string Message;
  nlohmann::ordered_json ToJson() const override {
    auto j = AdvertisementEventArgs::ToJson();
    j["Code"] = Code;
    j["Message"] = Message;
    return j;
  }
};

}  // namespace Framework::Manager
