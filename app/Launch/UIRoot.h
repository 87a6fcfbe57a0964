#pragma once
// The view root: the containers of the five view layers, the floating system tips, the lead's
// model in the lobby, the lobby start-up sequence once loading is complete, and the open-view
// reports on pause and quit.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/UIRootLayer.h"

class UIRoot : public engine::Component {
 public:
  // The lobby model faces the viewer.
  static constexpr engine::Vector3 kModelTurn{0.0f, 180.0f, 0.0f};
  static constexpr const char* kModelIdle = "idle";

  // The one view root; null when none exists.
  static UIRoot* Instance();

  engine::Ref<engine::Camera> UICamera;
  engine::Ref<engine::GameObject> UIViewport;  // Content layer
  engine::Ref<engine::GameObject> Game;        // Game layer
  engine::RectTransform* GameRT = nullptr;
  engine::Ref<engine::GameObject> HUD;  // HUD layer
  engine::RectTransform* HUDRT = nullptr;
  engine::Ref<engine::GameObject> Root;  // Root layer: the lobby bars
  engine::Ref<engine::GameObject> Load;  // Load layer: dialogs, loading view, tips
  engine::Ref<engine::GameObject> sysTipsText;  // the floating tip template (inactive)
  // The tips' offsets and rise are in units of a 1080x1920 screen; this scales them to the
  // canvases' own reference size, so a tip stays on a smaller portrait screen.
  float sysTipsScale = 1.0f;
  std::unordered_map<std::string, engine::Ref<engine::GameObject>> sysTextDty;
  std::string sMoveStr;  // the tip in flight; empty when none
  engine::Ref<engine::GameObject> _Player;
  int32_t _id = 1;  // the next attack clip of the lobby model, 1 to 7 in turn

  static const engine::FieldTable& Schema();
  void Awake() override { RegisterRoot(); }
  void Start() override { ShowLoadDialog(); }
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override { ReportOpenViewsOnPause(paused); }
  void OnApplicationQuit() override { ReportOnQuit(); }

  void RegisterRoot();
  // The container of a view layer; null when the root has none.
  engine::GameObject* ContainerOf(Framework::Manager::UIRootLayer layer) const;
  void ShowLoadDialog();
  void OnLoadingCSVComplete();
  void OnHideTopAndBottom();
  void OnShowTopAndBottom();
  void OnSystemTips(const Framework::Manager::SysTipsData& data);
  void OnAddPlayerModule();
  void OnRemovePlayerModule();
  void Update() override;
  // The player's snapshot for the usage statistics, 5 s after the lobby start-up.
  void SaveInfo();
  void ReportOpenViewsOnPause(bool paused);
  void ReportOnQuit();
  void ShowExitGame();

  // The two texts of the open-view report: each view below the root adds "name:scaleX,", to the
  // first text while it is shorter than 230 characters, else to the second.
  std::pair<std::string, std::string> BuildOpenViewReport(const std::string& playerId) const;
  // The open-view report of the player, to the usage statistics.
  void SendOpenViewReport() const;
  engine::Vector3 GetSysTipsPos(const std::string& tipsPos) const;

  static std::string GetUIName(const std::string& name);
  static float ClampAngle(float angle, float min, float max);

 private:
  void PlayModelClip(engine::GameObject* model, const std::string& clip);
  void MoveSysTips(engine::GameObject* tip, const std::string& key);

  engine::Ref<engine::Animator> modelAnimator_;  // the lobby model while a clip of the handler plays
};
