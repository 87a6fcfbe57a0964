#pragma once
// The marker components that authored templates carry: map markers (birth points, the portal, the
// guarded point, the areas of a multi-area map and their doors), the warning fill of an attack
// area, the goods tag and the camera markers. They hold what the templates set; the battle flow
// reads them (and adds their behaviour) when it builds a level.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Engine;
class FieldTable;
class Renderer;
class VirtualCamera;
}  // namespace engine

namespace Framework::DataConfig {
class CsvTower;
}
namespace Game::Scripts::Game::EventArgs {
class EnemyDeadCompleteEventArgs;
class GameStartEventArgs;
}

namespace Game::Scripts::Game::Tags {

class VFXTag;

// Where the lead is spawned.
class LeadBirthPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

// One enemy spawn point; used once per level.
class EnemyBirthPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  bool IsUsed = false;
};

// The guarded point of a guard map: a floating life bar over it, one life lost per enemy that
// reaches it; at 0 the guard has failed and the battle pauses.
class GuardPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::Component> _uiHpBarView;
  int HpTop = 20;
  int Hp = 20;

  void SetValue(int val);
  // One hit on the guarded point; nothing once its life is gone, so the failure is sent once.
  void UpdateValue();
  void Start() override;   // takes its life bar
  void Update() override;  // keeps the bar over the point

  // Where the guarded point's bar comes from (the battle's life-bar pool), an engine service.
  struct BarSource {
    std::function<engine::Component*()> getHpBar;
  };
};

// The portal of a main-line map; its trigger collider sits on the same object. It rises once the
// last enemy is dead and every goods picked up, and only in a level that has a next level; its
// trigger opens when the rising effect has played, and only the lead (layer "Master") enters.
class NextTowerPointTag : public engine::Component {
 public:
  static constexpr const char* kEffectName = "NextTowerPoint";
  static constexpr const char* kLeadLayer = "Master";
  static const engine::FieldTable& Schema();

  void InstanceNextTowerPoint();  // raises it unless raised already
  void Generate();                // raises it
  void OnPlayComplete(const std::string& path, VFXTag* vfxTag);
  void OnPickupJackRewardComplete();
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  bool IsRaised() const { return _isCreatedNextTowerPoint; }
  bool IsOpen() const;  // its trigger takes contacts

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Component* other) override;

  engine::Ref<engine::Collider> _collider;
  bool _isCreatedNextTowerPoint = false;
  bool _pickupUpJackRewardComplete = false;
  bool _isEnemyDeadComplete = false;

 private:
  void RaiseWhenCleared();
  bool listening_ = false;
};

class JumpToNextPointTag;
class JumpDownPointTag;
class WallAllTag;
class JumpToNextLevelInteractionTag;
class EnterDoorTag;
class NextDoorTag;
class MapInfoTag;

// What the markers of a multi-area map ask of the fighters' managers (the lead and the enemies),
// which stand above this library: an engine service the fighters' library fills in. A route left
// empty does nothing.
struct AreaRoutes {
  // Prepares the area's enemy kinds for its row and enters its area (fresh counts and points).
  std::function<void(const Framework::DataConfig::CsvTower&)> loadEnemies;
  // Points the spawner at the area's birth points and releases its first batch.
  std::function<void(int areaId)> releaseArea;
  std::function<void()> stopEnemies;
  std::function<void()> resumeEnemies;
  std::function<void()> stopLead;
  std::function<void()> resumeLead;
};

// The walls the lead jumps over into the next area.
class WallAllTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> EnterWall;
  engine::Ref<engine::GameObject> ExitWall;

  void Enable();   // shows both walls
  void Disable();  // hides the exit wall, then the marker's own object
};

// The exit of an area: the lead entering it jumps in a 3 s arc onto the next area's landing.
class JumpToNextPointTag : public engine::Component {
 public:
  static constexpr int kArcPoints = 30;
  static constexpr float kArcHeight = 20.0f;
  static constexpr float kJumpSeconds = 3.0f;
  static constexpr int kPathResolution = 10;
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> Target;  // the landing point of the next area; empty in the last
  engine::Ref<WallAllTag> WallAll;         // template field "WallAllTag"

  // The jump's points: the quadratic Bezier curve from `from` to `to` over a control point 20
  // above `from`, at t = k / 30 for k = 1..30 (the last one is `to`).
  static void JumpArc(const engine::Vector3& from, const engine::Vector3& to,
                      std::array<engine::Vector3, kArcPoints>& out);
  void OnTriggerEnter(engine::Component* other) override;

 private:
  std::array<engine::Vector3, kArcPoints> arc_{};
};

// The landing point of an area. The lead's first landing starts the area: its row becomes the
// level's, its enemies are prepared and their first batch is released, the lead squats and goes
// on, and the navigation bounds become the area's. Its enemies wait frozen from the moment the lead
// steps off the landing until it passes the entrance door. The trigger stays on after the landing,
// so the step off is heard; the landing itself happens once. The lead is born on the first
// area's landing before the fight starts: that landing waits for "OnGameStart".
class JumpDownPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> NextPoint;
  engine::Ref<JumpToNextPointTag> NextJump;  // the exit beside it (the Part's `JumpToNextPointTag`)
  engine::Ref<engine::Collider> _collider;

  bool Landed() const { return landed_; }
  // The area's level id, read from the area object's name (the landing's parent's parent); 0 when
  // the name is not a number.
  int AreaId() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Component* other) override;
  void OnTriggerExit(engine::Component* other) override;
  void OnGameStart(const EventArgs::GameStartEventArgs& e);

 private:
  void Land(engine::GameObject* lead);
  bool listening_ = false;
  bool started_ = false;  // "OnGameStart" was heard
  bool landed_ = false;
  bool left_ = false;
  engine::Ref<engine::GameObject> waiting_;  // the lead on the landing before the fight started
};

// The exit door of an area: solid until the area is cleared.
class NextDoorTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::Collider> _collider;

  void OpenDoor();   // a trigger, its object hidden
  void CloseDoor();  // solid
  void Awake() override;
};

// The entrance door of an area: it shuts behind the lead, the enemies wake and the exit shuts.
class EnterDoorTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<NextDoorTag> NextDoor;  // template field "NextDoorTag"
  engine::Ref<engine::Collider> _collider;

  bool Shut() const { return shut_; }
  void Awake() override;
  void OnTriggerEnter(engine::Component* other) override;
  void OnTriggerExit(engine::Component* other) override;

 private:
  bool shut_ = false;
};

// Just before the exit: the graph is scanned again, the doors as they stand now.
class JumpToNextLevelInteractionTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  void OnTriggerEnter(engine::Component* other) override;
};

// A supply station: announces itself when the lead enters; it has no screen of its own.
class SupplyStationTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  void OnTriggerEnter(engine::Component* other) override;
};

// One area of a multi-area map; its object is named by the area's level id.
class MapInfoTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<JumpToNextPointTag> NextPointTag;
  engine::Ref<JumpDownPointTag> DownPointTag;
  engine::Ref<WallAllTag> WallAllMark;
  engine::Ref<JumpToNextLevelInteractionTag> JumpToNextLevelInteractionMark;
  engine::Ref<engine::GameObject> EnemyBirthPoint;  // holds the area's enemy birth points
  engine::Ref<EnterDoorTag> EnterDoorMark;
  engine::Ref<NextDoorTag> NextDoorMark;
  engine::Vector3 Center;  // navigation bounds
  engine::Vector3 Size;
};

// The fill of a ground warning: grows from the centre, or along its length for a line.
class WarningTipTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> Full;
  engine::Ref<engine::GameObject> Progress;
  bool IsLine = false;

  void Awake() override;  // hides the full mark
  void SetLine(bool isLine) { IsLine = isLine; }
  void SetScale(const engine::Vector3& scale);
  void UpdateProgress(float current, float total);

 private:
  engine::Vector3 _scale{1.0f};
};

// A dropped goods object; ItemRenderer shows the item's icon. Handed out by the effect pool, it
// waits 2 s, flies to the lead in 0.2 s and reports the pickup once, then goes back to the pool.
class GoodsDataTag : public engine::Component {
 public:
  static constexpr float kWaitSeconds = 2.0f;
  static constexpr float kFlySeconds = 0.2f;
  static const engine::FieldTable& Schema();
  int ItemId = 0;
  engine::Ref<engine::Renderer> ItemRenderer;
  std::string startAudioPath;
  std::string endAudioPath;
  engine::MaterialPropertyBlock _materialPropertyBlock;

  // Where goods fly and whose unit a buff goes to: set by the battle's drop manager, an engine
  // service. Without one the goods report at once, as with no lead.
  struct Collector {
    // The lead's body point at this moment; null without a lead.
    std::function<engine::GameObject*()> pickupPoint;
    // The lead's battle unit id; 0 without a lead.
    std::function<int()> leadUnitId;
  };

  void SetItemID(int kvpKey);
  engine::Routine Waiting();
  void DispatchEvent();
  // Out and not yet reported.
  bool IsOut() const { return out_; }
  // Stops goods that are still out and hands them back without a report (the battle's exit).
  void Recall();
  // Paused goods hold their wait and their flight where they are; resumed, they go on with what
  // was left of them.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;  // faces the main camera
  void OnDestroy() override;

 private:
  void BackToPool();
  bool out_ = false;
  bool paused_ = false;
  engine::Tween flight_;
  // The sprite the template's stand-in shows, for items without an icon of their own.
  std::string templateSprite_;
  bool templateSpriteRead_ = false;
};

// The virtual camera that follows the lead.
class MainCameraAttackTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

// The parent of the attack cameras; each camera object is named by the clip it shows ("attack1") or "EnemyDie".
class AttackCameraListTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

// Registers every tag above under its class name.
void RegisterSceneTags(engine::Engine& engine);

}  // namespace Game::Scripts::Game::Tags
