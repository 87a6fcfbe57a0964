/*
 * Ties one video request to one grant callback for the view that owns it. Show drops any earlier
 * request, starts listening and asks AdvertisementManager for a video; OnOutcome then checks that
 * an event belongs to this request and runs the grant. A reward, a failed load and a failed play
 * are all treated alike there, while a close is not listened to and leaves the request waiting.
 */
#include "framework/Advertisement/RewardedVideoRequest.h"

#include <utility>

#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"

namespace Framework::Manager {

namespace {
// Must be the same when adding and removing: the callback built for removal has an empty body and
// shares only its owner and this name with the added one.
constexpr const char* kListener = "RewardedVideoRequest::OnOutcome";
}  // namespace

RewardedVideoRequest::RewardedVideoRequest(std::string purposeTag) : tag_(std::move(purposeTag)) {}

RewardedVideoRequest::~RewardedVideoRequest() { StopListening(); }

bool RewardedVideoRequest::Show(Grant grant) {
  // An earlier request's grant is discarded here without being run.
  Cancel();
  auto* ads = AdvertisementManager::Instance();
  if (!ads) return false;
  // Listening first: the answer of a video that is ready may come in the same frame.
  placementId_ = tag_;
  grant_ = std::move(grant);
  Listen();
  request_ = ads->Show(ads->CommonPlacementId(), this, tag_);
  if (request_ == 0) Cancel();
  return request_ != 0;
}

void RewardedVideoRequest::Cancel() {
  StopListening();
  placementId_.clear();
  grant_ = nullptr;
  request_ = 0;
}

void RewardedVideoRequest::Listen() {
  if (listening_) return;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->AddListener(Events::OnAdvertisementReward, this, kListener,
                   [this](const AdvertisementRewardEventArgs& a) { OnOutcome(a); });
  bus->AddListener(Events::OnAdvertisementRewardLoadFail, this, kListener,
                   [this](const AdvertisementRewardLoadFailEventArgs& a) { OnOutcome(a); });
  bus->AddListener(Events::OnAdvertisementRewardPlayFail, this, kListener,
                   [this](const AdvertisementRewardPlayFailEventArgs& a) { OnOutcome(a); });
  listening_ = true;
}

void RewardedVideoRequest::StopListening() {
  if (!listening_) return;
  listening_ = false;
  auto* bus = EventManager::Existing();
  if (!bus) return;
  for (auto name : {Events::OnAdvertisementReward.Name(), Events::OnAdvertisementRewardLoadFail.Name(),
                    Events::OnAdvertisementRewardPlayFail.Name()})
    bus->RemoveListener(name, EventCallback::Make(this, kListener, [](const EventBase&) {}));
}

void RewardedVideoRequest::OnOutcome(const AdvertisementEventArgs& outcome) {
  if (!pending()) return;
  auto* ads = AdvertisementManager::Instance();
  // Only the outcome of this request pays: a stale one, or another view's, does not.
  if (!ads || !ads->AnswersRequestOf(outcome, this)) return;
  // Taken out before Cancel clears it, and run last: a grant that calls Show again would otherwise
  // have its new request wiped by Cancel.
  Grant grant = std::exchange(grant_, nullptr);
  Cancel();
  if (grant) grant();
}

}  // namespace Framework::Manager
