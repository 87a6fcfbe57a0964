/*
 * Carries a rewarded-video request from a view's Show to the event that answers it. Show stores
 * the request and enters ShowVideo, which plays a ready video or starts a load; a successful load
 * comes back over the event bus and enters ShowVideo again. Service answers reach
 * OnServiceCallback, which dispatches the matching event and, for outcomes that end the request,
 * calls Finish to move it from pending_ to answered_. CheckTimeout ends a request the same way
 * when no answer comes. Init has to run first, because Show refuses requests before it.
 */
#include "framework/Advertisement/AdvertisementManager.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/UpdateOrder.h"
#include "engine/services/LocalAdvertisingService.h"
#include "framework/Advertisement/AdvertisementVideoScreen.h"
#include "framework/Advertisement/MainThreadDispatcher.h"
#include "framework/Advertisement/RewardedVideoListener.h"
#include "framework/Events.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/AdverLoadView.h"

namespace Framework::Manager {

using Utilities::Logger;

namespace {

// How many finished requests stay findable by id. When a ninth is added the oldest drops out; from
// then on AnswersRequestOf is false for it and PurposeOf falls back to the placement.
constexpr size_t kAnsweredKept = 8;

template <class P, class... A>
void Dispatch(const EventKey<P>& key, A&&... payload) {
  // With no bus the event is dropped without a log line, and the caller still goes on to its own
  // clean-up, such as Finish.
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(key, std::forward<A>(payload)...);
}

}  // namespace

AdvertisementManager::~AdvertisementManager() {
  // The hook's lambda captures this object, so it has to be removed before the object goes. hook_
  // is 0 until Init has registered it.
  if (engine_ && hook_) engine_->RemoveFrameHook(hook_);
}

// Looked up in the engine on each call rather than kept, so a service set later is picked up. Null
// until Init has stored the engine.
engine::AdvertisingService* AdvertisementManager::service() const {
  return engine_ ? engine_->Get<engine::AdvertisingService>() : nullptr;
}

// The deadline set in ShowVideo and the test in CheckTimeout must read the same clock, which is
// this one.
double AdvertisementManager::Now() const { return engine_ ? engine_->time().unscaledTime : 0.0; }

// Besides returning the service's settings, this writes timeoutSeconds_ and, when the asset names
// one, placementId_, so a call on a running wrapper changes what later requests use.
engine::LocalAdSettings AdvertisementManager::ReadSettings() {
  // The settings asset's "advertisementService" object, then the command line's text over it.
  engine::LocalAdSettings settings;
  std::string error;
  auto* store = engine::AssetStore::Current();
  auto text = store ? store->Load<engine::TextAsset>(AppSettings::kPath) : nullptr;
  if (text) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so both lookups are skipped and the built-in values stay.
    nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
    if (doc.is_object()) {
      if (auto it = doc.find("advertisementPlacementId"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
          placementId_ = it->get<std::string>();
        else
          Logger::Error(std::string("settings ") + AppSettings::kPath +
                        ": \"advertisementPlacementId\" is not a text; the built-in placement is used");
      }
      if (auto it = doc.find("advertisementService"); it != doc.end() && !settings.ApplyJson(it->dump(), error))
        Logger::Error(std::string("settings ") + AppSettings::kPath + ": " + error + "; built-in advertising settings used");
    }
  }
  if (!serviceOptions_.empty() && !settings.ApplyOptions(serviceOptions_, error))
    Logger::Error("--ads: " + error + "; the settings asset's advertising settings are used");
  // Overwrites whatever SetTimeoutSeconds stored earlier, so a timeout set by hand lasts only if
  // it is set after Init.
  timeoutSeconds_ = settings.timeoutSeconds;
  return settings;
}

void AdvertisementManager::StartService(engine::Engine& engine, const engine::LocalAdSettings& settings) {
  engine.Set<engine::AdvertisingService>(std::make_shared<engine::LocalAdvertisingService>(engine, settings));
  Logger::Info(std::string("advertising: local service, outcome ") + engine::LocalAdSettings::OutcomeName(settings.outcome) +
               ", load " + std::to_string(settings.loadSeconds) + " s, play " + std::to_string(settings.playSeconds) +
               " s, " + (settings.ready ? "always ready" : "loaded on request") + ", " +
               engine::LocalAdSettings::OrderName(settings.order));
}

void AdvertisementManager::Init(const std::string& appId, const std::string& appKey) {
  engine::Engine* eng = engine::Engine::Current();
  // Leaving here, or below for want of a dispatcher, keeps initialised_ false, so Init can be
  // called again later.
  if (!eng) return;
  if (initialised_) {
    Logger::Warning("advertising wrapper initialised twice; the second time is ignored");
    return;
  }
  // Made here, on the main thread, before the service can call back.
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
  if (!dispatcher) return;
  engine_ = eng;
  // Read even when the engine already has a service, because the placement and the timeout come
  // from here too.
  const engine::LocalAdSettings settings = ReadSettings();
  if (!eng->Get<engine::AdvertisingService>()) StartService(*eng, settings);
  engine::AdvertisingService* ads = service();
  ads->Init(appId, appKey);
  ads->SetRewardedVideoListener(std::make_shared<RewardedVideoListener>(dispatcher->Poster()));
  // This listener is what gets a loaded video shown: OnServiceCallback only dispatches the load
  // event, and the handler calls ShowVideo again.
  if (auto* bus = EventManager::Instance())
    bus->RecordListener(Events::OnAdvertisementRewardLoadSuccess, this, &AdvertisementManager::OnAdvertisementRewardLoadSuccess);
  // After the frame's updates, so answers taken this frame count before the clock runs out.
  hook_ = eng->AddFrameHook(engine::FramePhase::Animate, [this] { CheckTimeout(); },
                         engine::HookOrder::kAdvertisementTimeout);
  AdvertisementVideoScreen::Create();
  initialised_ = true;
}

uint64_t AdvertisementManager::Show(const std::string& placementId, const engine::Lifetime* requester,
                                    const std::string& purpose) {
  // Real ids start at 1, which leaves 0 free to mean "refused" here and "no request" in event
  // payloads and FindRequest.
  if (!initialised_ || !service()) {
    Logger::Error("rewarded video asked for before the advertising wrapper was initialised");
    return 0;
  }
  // The replaced request gets no outcome event and does not enter answered_, so its id can no
  // longer be found.
  if (pending_) Logger::Warning("a new rewarded-video request replaces request " + std::to_string(pending_->id));
  Request r;
  r.id = nextRequest_++;
  r.placementId = placementId;
  r.purpose = purpose;
  r.requester = engine::WeakLife(requester);
  // Kept beside the weak handle so that a request whose view has died is not taken for one made
  // without a view.
  r.hadRequester = requester != nullptr;
  // Stored before ShowVideo, which reads the purpose and writes the deadline through pending_.
  pending_ = r;
  ShowVideo(placementId);
  return r.id;
}

void AdvertisementManager::ShowVideo(const std::string& placementId) {
  // The snapshot names what the video is for: the purpose, when the request gave one.
  if (recorder_) recorder_(pending_ && !pending_->purpose.empty() ? pending_->purpose : placementId);
  ShowView(AdverLoadView::Key);
  // Restarted on each entry, from Show and again after a load. With a 30 s timeout, a load that
  // answers after 20 s leaves the service another 30 s to start playing, 50 s in all.
  if (pending_) pending_->deadline = Now() + timeoutSeconds_;
  if (HasAdReady(placementId)) {
    service()->Show(placementId);
  } else {
    LoadVideoAd(placementId);
  }
}

void AdvertisementManager::LoadVideoAd(const std::string& placementId) {
  if (auto* ads = service()) ads->Load(placementId, {});
}

bool AdvertisementManager::HasAdReady(const std::string& placementId) {
  auto* ads = service();
  return ads && ads->IsReady(placementId);
}

void AdvertisementManager::OnAdvertisementRewardLoadSuccess(const AdvertisementRewardLoadSuccessEventArgs& args) {
  // A load that answers after its request timed out or was answered shows nothing nobody waits for.
  if (!pending_ || args.RequestId != pending_->id) {
    Logger::Info("rewarded video loaded for no waiting request; kept for the next one");
    return;
  }
  ShowVideo(args.PlacementId);
}

void AdvertisementManager::CloseLoadingView() { CloseView(AdverLoadView::Key); }

// Does nothing when no request is pending, so callbacks that answer no request can still call it.
void AdvertisementManager::Finish() {
  if (!pending_) return;
  answered_.push_back(std::move(*pending_));
  // Moving the value out leaves the optional engaged with an emptied Request; only the reset makes
  // pending_ read as none.
  pending_.reset();
  if (answered_.size() > kAnsweredKept) answered_.erase(answered_.begin());
}

// The pointer leads into pending_ or answered_, so it must not be kept across a Show or a Finish,
// which change both.
const AdvertisementManager::Request* AdvertisementManager::FindRequest(uint64_t id) const {
  if (id == 0) return nullptr;
  if (pending_ && pending_->id == id) return &*pending_;
  for (const auto& a : answered_)
    if (a.id == id) return &a;
  return nullptr;
}

AdvertisementManager::Request* AdvertisementManager::RewardedRequest() {
  if (pending_) return &*pending_;
  // Only the latest finished request can still be waiting for its reward: a new request would
  // have replaced it.
  if (!answered_.empty() && answered_.back().closedUnrewarded) return &answered_.back();
  return nullptr;
}

// A null requester matches only requests made without one, and a request whose view has died
// matches nobody. If view A made request 5 and view B request 6, an outcome with id 6 is true for
// B and false for A.
bool AdvertisementManager::AnswersRequestOf(const AdvertisementEventArgs& outcome, const engine::Lifetime* requester) const {
  const Request* r = FindRequest(outcome.RequestId);
  if (!r) return false;
  if (!requester) return !r->hadRequester;
  return r->hadRequester && r->requester.Alive() && r->requester == requester->Watch();
}

std::string AdvertisementManager::PurposeOf(const AdvertisementEventArgs& outcome) const {
  const Request* r = FindRequest(outcome.RequestId);
  return r && !r->purpose.empty() ? r->purpose : outcome.PlacementId;
}

void AdvertisementManager::OnServiceCallback(Callback callback, const std::string& placementId, const std::string& code,
                                             const std::string& message) {
  // The service names a placement but no request, so an answer is put down to whichever request is
  // pending now, or to 0 when there is none. Only a reward is matched differently, below.
  const uint64_t id = pending_ ? pending_->id : 0;
  switch (callback) {
    case Callback::Loaded:
      Dispatch(Events::OnAdvertisementRewardLoadSuccess, std::make_shared<AdvertisementRewardLoadSuccessEventArgs>(placementId, id));
      break;
    case Callback::LoadFailed:
      CloseLoadingView();
      Dispatch(Events::OnAdvertisementRewardLoadFail,
               std::make_shared<AdvertisementRewardLoadFailEventArgs>(placementId, code, message, id));
      Finish();
      break;
    case Callback::PlayStarted:
      // The video holds the screen now; its length is the service's business, not the timeout's.
      if (pending_) pending_->playing = true;
      Dispatch(Events::OnAdvertisementRewardPlayStart, std::make_shared<AdvertisementRewardPlayStartEventArgs>(placementId, id));
      break;
    // The end of play does not finish the request. As playing stays true the timeout does not
    // either, so it waits for a reward, a close or a failure.
    case Callback::PlayEnded:
      Dispatch(Events::OnAdvertisementRewardPlayEnd, std::make_shared<AdvertisementRewardPlayEndEventArgs>(placementId, id));
      break;
    case Callback::PlayFailed:
      CloseLoadingView();
      Dispatch(Events::OnAdvertisementRewardPlayFail, std::make_shared<AdvertisementRewardPlayFailEventArgs>(placementId, id));
      Finish();
      break;
    case Callback::Closed:
      // Closed without a reward: the loading view would otherwise stay up for good. The request
      // ends here, but a reward that comes after the close still answers it.
      if (pending_) {
        CloseLoadingView();
        // Set before Finish so that the flag travels into answered_, where RewardedRequest looks
        // for it.
        pending_->closedUnrewarded = true;
      }
      Dispatch(Events::OnAdvertisementRewardPlayClosed, std::make_shared<AdvertisementRewardPlayClosedEventArgs>(placementId, id));
      Finish();
      break;
    case Callback::Clicked:
      Dispatch(Events::OnAdvertisementRewardPlayClick, std::make_shared<AdvertisementRewardPlayClickEventArgs>(placementId, id));
      break;
    case Callback::Reward: {
      // If request 7 is closed first, it sits last in answered_ with its flag up, and a reward
      // arriving with nothing pending is sent with id 7. If the reward comes first, request 7 is
      // finished by it, and the close that follows carries id 0.
      Request* rewarded = RewardedRequest();
      // After a close the loading view is gone already.
      if (pending_ || !rewarded) CloseLoadingView();
      const uint64_t answered = rewarded ? rewarded->id : 0;
      // Cleared so that a second reward after the same close finds no request and goes out with id
      // 0.
      if (rewarded) rewarded->closedUnrewarded = false;
      Dispatch(Events::OnAdvertisementReward, std::make_shared<AdvertisementRewardEventArgs>(placementId, answered));
      Finish();
      break;
    }
  }
}

void AdvertisementManager::CheckTimeout() {
  // For a request shown at 100 s with a 30 s timeout, the first frame at 130 s or later fails it,
  // unless play has started.
  if (!pending_ || pending_->playing || Now() < pending_->deadline) return;
  // A copy, so the payload built below does not depend on pending_ staying as it is while the
  // loading view closes.
  const Request r = *pending_;
  Logger::Warning("rewarded video: no answer from the advertising service in " + std::to_string(timeoutSeconds_) +
                  " s; counted as a load failure");
  CloseLoadingView();
  Dispatch(Events::OnAdvertisementRewardLoadFail,
           std::make_shared<AdvertisementRewardLoadFailEventArgs>(r.placementId, kTimeoutCode,
                                                                  "the advertising service did not answer", r.id));
  Finish();
}

}  // namespace Framework::Manager
