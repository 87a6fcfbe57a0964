#pragma once
// A particle-effect preview: a button places the effect template on a body, the preview measures
// how long the effect lasts (-1 for a looping one, which never ends) and tells its listeners when
// it is over, destroying the copy unless told to keep it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class FieldTable;
class GameObject;
}  // namespace engine

namespace GameApp::Tags {

class VFXShow : public engine::Component {
 public:
  using PlayComplete = std::function<void(const std::string& path, VFXShow* show)>;

  engine::AssetRef<engine::TemplateAsset> preVFX;  // the effect template
  engine::Ref<engine::GameObject> bodyMain;         // carries the placed effect
  engine::Ref<engine::GameObject> goVFX;            // the placed effect
  engine::Ref<engine::Button> playButton;           // the scene's button that plays it
  float MaxTimeLength = 0;                          // 0: nothing runs; -1: a looping effect
  bool isAutoDestroy = true;
  float _elapseTime = 0;
  bool m_isDispose = false;

  static const engine::FieldTable& Schema();

  // For the scene's button: places a fresh copy of the effect on the body.
  void btnPlay();
  // The seconds the effect under `root` lasts; -1 when any of its running systems loops.
  static float particleSystemLength(const engine::GameObject* root);
  void SetMaxTimeLength(float value) { MaxTimeLength = value; }
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Path() const { return path_; }
  // End listeners; the id removes one again.
  uint64_t AddOnPlayComplete(PlayComplete listener);
  void RemoveOnPlayComplete(uint64_t id);
  size_t OnPlayCompleteCount() const { return listeners_.size(); }
  void Dispose();

  void Awake() override;
  void Start() override;
  void OnEnable() override { _elapseTime = 0; }
  void Update() override;
  void OnDestroy() override { m_isDispose = true; }

 private:
  std::string path_;
  std::vector<std::pair<uint64_t, PlayComplete>> listeners_;
  uint64_t nextId_ = 0;
};

}  // namespace GameApp::Tags
