#pragma once
// The marker components that authored templates carry: map markers (birth points, the portal, the
// guarded point, the areas of a multi-area map and their doors), the warning fill of an attack
// area, the goods tag and the camera markers. They hold what the templates set; the battle flow
// reads them (and adds their behaviour) when it builds a level.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Engine;
class FieldTable;
class Renderer;
class VirtualCamera;
}  // namespace engine

namespace Game::Scripts::Game::Tags {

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

// The guarded point of a guard map.
class GuardPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  int HpTop = 20;
  int Hp = 20;
};

// The portal of a main-line map; its trigger collider sits on the same object.
class NextTowerPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

class JumpToNextPointTag;
class JumpDownPointTag;
class WallAllTag;
class JumpToNextLevelInteractionTag;
class EnterDoorTag;
class NextDoorTag;

class WallAllTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> EnterWall;
  engine::Ref<engine::GameObject> ExitWall;
};

class JumpToNextPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<engine::GameObject> Target;  // the landing point of the next area; empty in the last
  engine::Ref<WallAllTag> WallAll;         // template field "WallAllTag"
};

class JumpDownPointTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

class NextDoorTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

class EnterDoorTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  engine::Ref<NextDoorTag> NextDoor;  // template field "NextDoorTag"
};

class JumpToNextLevelInteractionTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
};

class SupplyStationTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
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

// A dropped goods object; ItemRenderer shows the item's icon.
class GoodsDataTag : public engine::Component {
 public:
  static const engine::FieldTable& Schema();
  int ItemId = 0;
  engine::Ref<engine::Renderer> ItemRenderer;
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
