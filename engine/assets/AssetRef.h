#pragma once
// A template field that names an asset: the path in the template, the asset loaded through the
// engine's asset store (which caches it, so every instance of a template shares one copy).
//
//   AssetRef<ClipSetAsset> clips;        ->  { "type": "Animator", "clips": "assets/game/anim/lead" }
//
// A missing asset, or one of another kind, leaves the reference empty with the store's logged
// message; the object is still built, as a missing asset must not stop a scene. Saved and cloned
// references keep the path and share the asset.
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "engine/template/ValueCodec.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}

  const std::string& path() const { return path_; }
  // Points at another asset, its path copied into the text already held (no allocation when it fits).
  void Assign(const std::string& path, std::shared_ptr<T> asset) {
    path_.assign(path);
    asset_ = std::move(asset);
  }
  T* get() const { return asset_.get(); }
  const std::shared_ptr<T>& shared() const { return asset_; }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }

  // Loads `path` through the current engine's store; empty (logged) when it cannot.
  static AssetRef Load(const std::string& path) {
    AssetStore* store = AssetStore::Current();
    if (path.empty() || !store) return AssetRef(path, nullptr);
    return AssetRef(path, store->Load<T>(path));
  }

 private:
  std::string path_;
  std::shared_ptr<T> asset_;
};

template <class T>
struct Codec<AssetRef<T>> {
  template <class J>
  static bool Read(const J& j, AssetRef<T>& out, JsonForm, std::string& expected) {
    if (j.is_null()) {
      out = AssetRef<T>();
      return true;
    }
    if (!j.is_string()) return codec::Refuse(expected, "an asset path");
    out = AssetRef<T>::Load(j.template get<std::string>());
    return true;
  }
  static void Write(JsonWriter& w, const AssetRef<T>& v) {
    if (v.path().empty())
      w.Null();
    else
      w.String(v.path());
  }
};

// Builds a template asset's tree under `parent` (hooks run on the new tree only), optionally at a
// world position and rotation. This is how pools and spawners make objects: from the asset, never
// by copying a live object whose own hooks have run.
InstantiateResult Instantiate(const TemplateAsset& asset, GameObject* parent = nullptr);
InstantiateResult Instantiate(const TemplateAsset& asset, GameObject* parent, const Vector3& position,
                              const Quaternion& rotation);

}  // namespace engine
