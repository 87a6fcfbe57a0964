#pragma once
// Loads assets by path through a cache keyed by path. Asynchronous requests queue up with at most
// five loads in flight; finished loads are handed to their callbacks once per frame, strictly in
// the order the loads were started. A cached path answers at once, inside the request.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "framework/Common/MonoSingleton.h"

namespace Game::Scripts::Game::Tags {
class VFXTag;
}

namespace Framework::Manager {

class ResourceRequestManager final : public Common::MonoSingleton<ResourceRequestManager> {
 public:
  using Data = std::shared_ptr<void>;
  using FinishCallBack = std::function<void(const std::string& path, std::shared_ptr<engine::Asset> asset, Data data)>;

  class ResourceRequestModel {
   public:
    std::string Name;  // last component of the path (asynchronous) or the name given (synchronous)
    std::string Path;
    // The requester's callback, then those of later requests for the same path while in flight.
    std::vector<FinishCallBack> FinishCallBacks;
    std::shared_ptr<engine::AssetRequest> Request;
    std::shared_ptr<engine::Asset> Asset;
    std::vector<Data> Datas;  // one per callback
  };

  static constexpr int MaxConcurrentCount = 5;

  // The cached asset of a path; null when not cached (also while waiting or loading).
  std::shared_ptr<engine::Asset> GetAsset(const std::string& path);
  // Forgets the cache entry; the next request loads again.
  void UnLoad(const std::string& path);
  // Synchronous load of type + "/" + modelName through the cache; null while that path is in flight.
  std::shared_ptr<engine::Asset> Load(const std::string& type, const std::string& modelName);
  void LoadAsync(const std::string& path, FinishCallBack callback, Data data = nullptr);
  void LoadAsync(const std::string& type, const std::string& modelName, FinishCallBack callback, Data data = nullptr);
  // Hands over finished loads and starts waiting ones; runs every frame after the asset store.
  void PumpQueue();

  // Plays the button-press effect under `parent`; it destroys itself when done.
  void LoadAnniuTx(engine::GameObject* parent);
  // The press effect's completion: destroys the effect's object.
  static void DestroyTx(const std::string& path, Game::Scripts::Game::Tags::VFXTag* marker);

  int TotalCount = 0;
  int loadedCount = 0;  // reserved
  size_t WaitingCount() const { return _mResourceRequestListWaiting.size(); }
  size_t LoadingCount() const { return _mResourceRequestListLoading.size(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void LoadAsyncObject(FinishCallBack callback, Data data, const std::string& path);
  static void Call(const FinishCallBack& cb, const std::string& path, const std::shared_ptr<engine::Asset>& asset,
                   const Data& data);
  ResourceRequestModel* FindInFlight(const std::string& path);

  std::list<std::shared_ptr<ResourceRequestModel>> _mResourceRequestListWaiting;
  std::list<std::shared_ptr<ResourceRequestModel>> _mResourceRequestListLoading;
  std::unordered_map<std::string, std::shared_ptr<ResourceRequestModel>> _mResourceRequestListLoaded;
  uint64_t pumpHook_ = 0;
};

}  // namespace Framework::Manager
