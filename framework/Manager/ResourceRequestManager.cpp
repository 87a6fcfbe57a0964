/*
 * Moves each asynchronous request as one shared record from the waiting list to the loading list
 * and then into the loaded map. PumpQueue makes both moves, run by a frame hook that OnCreated
 * adds and OnDestroyed removes. Load bypasses the lists and writes its record straight into the
 * map. The public methods that touch these containers take the lock, apart from the two count
 * getters, and callbacks run while it is held, so a callback that calls back in relies on the lock
 * admitting the same thread again.
 */
#include "framework/Manager/ResourceRequestManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/UpdateOrder.h"
#include "engine/template/Template.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

void ResourceRequestManager::OnCreated() {
  std::lock_guard lock(_lock());
  _mResourceRequestListWaiting.clear();
  _mResourceRequestListLoading.clear();
  _mResourceRequestListLoaded.clear();
  // After the store's own pump, so a load is handed over in the frame it completes.
  if (auto* eng = engine())
    pumpHook_ = eng->AddFrameHook(engine::FramePhase::Assets, [this] { PumpQueue(); }, engine::HookOrder::kAssetRequests);
}

// The hook's lambda captures this, so it has to go before the base class tears the instance down.
// Zero means no hook is registered, which makes a repeated call skip the removal.
void ResourceRequestManager::OnDestroyed() {
  if (pumpHook_ != 0) {
    if (auto* eng = engine()) eng->RemoveFrameHook(pumpHook_);
    pumpHook_ = 0;
  }
  MonoSingleton::OnDestroyed();
}

// Null is also the answer for a cached path whose load produced no asset, so null alone does not
// tell "not requested" from "failed".
std::shared_ptr<engine::Asset> ResourceRequestManager::GetAsset(const std::string& path) {
  std::lock_guard lock(_lock());
  auto it = _mResourceRequestListLoaded.find(path);
  return it == _mResourceRequestListLoaded.end() ? nullptr : it->second->Asset;
}

// Touches the loaded map alone: a request still waiting or loading carries on and enters the cache
// when it finishes.
void ResourceRequestManager::UnLoad(const std::string& path) {
  std::lock_guard lock(_lock());
  _mResourceRequestListLoaded.erase(path);
}

// Expects the caller to hold the lock. The returned pointer is owned by its list, so use it before
// the record can be popped.
ResourceRequestManager::ResourceRequestModel* ResourceRequestManager::FindInFlight(const std::string& path) {
  for (auto* list : {&_mResourceRequestListWaiting, &_mResourceRequestListLoading})
    for (auto& r : *list)
      if (r->Path == path) return r.get();
  return nullptr;
}

std::shared_ptr<engine::Asset> ResourceRequestManager::Load(const std::string& type, const std::string& modelName) {
  std::lock_guard lock(_lock());
  // The same key the asynchronous overloads use: type "a" with name "b" shares the entry "a/b"
  // with LoadAsync("a/b").
  const std::string path = type + "/" + modelName;
  try {
    Logger::Info(path);
    if (auto it = _mResourceRequestListLoaded.find(path); it != _mResourceRequestListLoaded.end()) return it->second->Asset;
    if (FindInFlight(path)) return nullptr;  // the pending load is left alone
    ++TotalCount;
    auto* store = engine::AssetStore::Current();
    auto record = std::make_shared<ResourceRequestModel>();
    record->Name = modelName;
    record->Path = path;
    record->Asset = store ? store->Load(path) : nullptr;
    // Stored even when the asset is null, so later requests for this path get null from the cache
    // without another attempt until UnLoad erases the entry.
    _mResourceRequestListLoaded[path] = record;
    return record->Asset;
  } catch (const std::exception& e) {
    Logger::Error(path + "  callback error " + e.what());
    return nullptr;
  }
}

void ResourceRequestManager::LoadAsync(const std::string& path, FinishCallBack callback, Data data) {
  std::lock_guard lock(_lock());
  LoadAsyncObject(std::move(callback), std::move(data), path);
}

void ResourceRequestManager::LoadAsync(const std::string& type, const std::string& modelName, FinishCallBack callback,
                                       Data data) {
  std::lock_guard lock(_lock());
  LoadAsyncObject(std::move(callback), std::move(data), type + "/" + modelName);
}

// Contains whatever a callback throws, so one failing requester cannot stop the remaining
// callbacks or the pump loop. An empty callback is skipped, which lets LoadAsync be used purely to
// fill the cache.
void ResourceRequestManager::Call(const FinishCallBack& cb, const std::string& path,
                                  const std::shared_ptr<engine::Asset>& asset, const Data& data) {
  if (!cb) return;
  try {
    cb(path, asset, data);
  } catch (const std::exception& e) {
    Logger::Error(path + "  callback error  => Message:" + e.what());
  } catch (...) {
    Logger::Error(path + "  callback error  => Message: non-standard exception");
  }
}

void ResourceRequestManager::LoadAsyncObject(FinishCallBack callback, Data data, const std::string& path) {
  if (auto it = _mResourceRequestListLoaded.find(path); it != _mResourceRequestListLoaded.end()) {
    // Hold the record: the callback may forget the path.
    std::shared_ptr<ResourceRequestModel> record = it->second;
    Call(callback, record->Path, record->Asset, data);
    return;
  }
  // A path already waiting or loading: the request joins it and is answered with it, so every
  // requester hears back.
  if (ResourceRequestModel* inFlight = FindInFlight(path)) {
    // Callback and data are pushed as a pair, because PumpQueue matches them by index.
    inFlight->FinishCallBacks.push_back(std::move(callback));
    inFlight->Datas.push_back(std::move(data));
    return;
  }
  // Counts new loads; cache hits and joined requests have returned by now.
  ++TotalCount;
  auto record = std::make_shared<ResourceRequestModel>();
  record->Name = Utilities::AssetUtility::FileName(path);
  record->Path = path;
  record->FinishCallBacks.push_back(std::move(callback));
  record->Datas.push_back(std::move(data));
  _mResourceRequestListWaiting.push_back(std::move(record));
}

// Finishes before it starts, so slots freed in a frame are refilled in the same frame. With seven
// requests the first pump starts five and leaves two waiting; once the first two are done, the
// next pump hands them over, drops to three in flight and starts the last two.
void ResourceRequestManager::PumpQueue() {
  std::lock_guard lock(_lock());
  // Hand-over: only the head is examined, so loads finish in the order they started.
  while (!_mResourceRequestListLoading.empty()) {
    std::shared_ptr<ResourceRequestModel> head = _mResourceRequestListLoading.front();
    // A record without a request, made when there was no store, counts as finished and is answered
    // with a null asset.
    if (head->Request && !head->Request->isDone()) break;
    _mResourceRequestListLoading.pop_front();
    head->Asset = head->Request ? head->Request->asset() : nullptr;
    // Cached before its callbacks run, so a callback asking for the same path again is answered
    // from the map.
    _mResourceRequestListLoaded[head->Path] = head;
    // Callbacks may join the record while it is handed over; those are answered too.
    for (size_t i = 0; i < head->FinishCallBacks.size(); ++i) {
      // Copied out of the vectors, since growth during the call would move the elements.
      FinishCallBack cb = head->FinishCallBacks[i];
      Data data = head->Datas[i];
      Call(cb, head->Path, head->Asset, data);
    }
  }
  // Start.
  auto* store = engine::AssetStore::Current();
  while (!_mResourceRequestListWaiting.empty() &&
         _mResourceRequestListLoading.size() < static_cast<size_t>(MaxConcurrentCount)) {
    std::shared_ptr<ResourceRequestModel> next = _mResourceRequestListWaiting.front();
    _mResourceRequestListWaiting.pop_front();
    next->Request = store ? store->LoadAsync(next->Path) : nullptr;
    _mResourceRequestListLoading.push_back(std::move(next));
  }
}

// Loads the template directly from the store, outside this class's cache and TotalCount. A missing
// store, template or root ends it silently. The completion handler captures nothing and calls a
// static method, so it does not depend on this manager still existing.
void ResourceRequestManager::LoadAnniuTx(engine::GameObject* parent) {
  auto* store = engine::AssetStore::Current();
  const std::string path = Utilities::AssetUtility::GetVFXPath("main", "fx_anniu");
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (!made.root) return;
  auto* marker = made.root->GetOrAddComponent<Game::Scripts::Game::Tags::VFXTag>();
  marker->SetOnPlayComplete([](const std::string& p, Game::Scripts::Game::Tags::VFXTag* tag) { DestroyTx(p, tag); });
}

void ResourceRequestManager::DestroyTx(const std::string& /*path*/, Game::Scripts::Game::Tags::VFXTag* marker) {
  if (marker && marker->gameObject()) engine::Destroy(marker->gameObject());
}

}  // namespace Framework::Manager
