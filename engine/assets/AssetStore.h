#pragma once
// The asset store over one folder laid out like the game's asset paths ("Csv/csv",
// "AtlasIcon/<name>", "assets/<module>/ui/<name>" ...). A request path has no extension: the store
// probes, in order, .prefab .json .txt .atlas .png .mat .wav .anim (see Asset.h for what each becomes).
//
// Loading happens on the main thread. An asynchronous load completes in the Assets phase of the
// frame `latencyFrames` after the request, so runs are repeatable. A missing asset answers nothing
// with a warning; a path that would leave the folder (absolute, "..", ".", empty parts,
// backslashes, NUL) is refused with an error; a file that cannot be read or decoded answers
// nothing with an error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

class Engine;
class AssetStore;

class AssetRequest : public AsyncOperation {
 public:
  bool isDone() const override { return done_; }
  float progress() const override { return progress_; }
  std::shared_ptr<Asset> asset() const { return asset_; }  // null when missing (or not done)
  const std::string& path() const { return path_; }

 private:
  friend class AssetStore;
  explicit AssetRequest(std::string path) : path_(std::move(path)) {}
  std::string path_;
  std::shared_ptr<Asset> asset_;
  bool done_ = false;
  bool refused_ = false;
  float progress_ = 0;
  int64_t start_ = 0;
  int64_t due_ = 0;
};

class AssetStore {
 public:
  explicit AssetStore(std::string rootDir);
  // Requests still pending complete with nothing, so nobody waits on a store that is gone.
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  const std::string& root() const { return root_; }

  // Synchronous; cached by path; null when missing, refused or broken.
  std::shared_ptr<Asset> Load(const std::string& path);
  // The same, as a kind; an asset of another kind answers null with an error.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    std::shared_ptr<Asset> a = Load(path);
    if (!a) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(a);
    if (!t) ReportWrongKind(*a);
    return t;
  }

  // Every call answers its own request; all requests of one path complete.
  std::shared_ptr<AssetRequest> LoadAsync(const std::string& path);
  bool Exists(const std::string& path) const;
  // Drops the cache entry; holders keep their asset, the next load reads the file again.
  void Release(const std::string& path);
  // Drops the entries nobody outside the store holds.
  void UnloadUnused();
  // Completes due requests, in request order; run from the Assets frame hook.
  void Pump();
  void SetLatencyFrames(int frames);

  bool IsCached(const std::string& path) const { return cache_.count(path) != 0; }
  size_t CachedCount() const { return cache_.size(); }
  size_t PendingCount() const { return pending_.size(); }
  // Assets read from the folder so far (cache misses), so callers can see what a cache saved.
  size_t ReadCount() const { return reads_; }

  // The engine's asset store, or null.
  static AssetStore* Current();

 private:
  friend AssetStore* InstallAssetStore(Engine& engine, std::string rootDir);

  bool CheckPath(const std::string& path) const;  // logs the refusal
  std::filesystem::path FileFor(const std::string& path) const;
  std::shared_ptr<Asset> ReadAsset(const std::string& path);
  int64_t Now() const;
  static void ReportWrongKind(const Asset& asset);

  std::string root_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
  std::vector<std::shared_ptr<AssetRequest>> pending_;  // request order
  int latency_ = 1;
  size_t reads_ = 0;
  int64_t pumps_ = 0;
  Engine* engine_ = nullptr;  // the engine whose frames time the requests, once installed
  uint64_t hook_ = 0;
};

// Installs an AssetStore as the engine's service and pumps it in FramePhase::Assets; replaces (and
// unhooks) a store installed before.
AssetStore* InstallAssetStore(Engine& engine, std::string rootDir);

}  // namespace engine
