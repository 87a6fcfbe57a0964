// Behaviour of the markers of a multi-area map: the landing that starts an area, its entrance and
// exit doors, the walls the lead jumps over, the jump into the next area and the interaction point
// that scans the navigation graph again before the exit.
#include <charconv>
#include <string>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/EventArgs/PayloadJson.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Tags {

using engine::FieldTable;
using Framework::Manager::EventManager;
using Framework::Utilities::Logger;

namespace {

// The lead is recognised by its layer alone; a null component, or one without an object, counts as
// something else.
bool IsLead(const engine::Component* other) {
  const engine::GameObject* go = other ? other->gameObject() : nullptr;
  return go && go->layer() == NextTowerPointTag::kLeadLayer;
}

// The touching collider may sit on a child of the lead; the lead is the object with its animator
// and follower, found from the touching object down.
engine::GameObject* LeadOf(engine::Component* other) { return other ? other->gameObject() : nullptr; }

// The markers reach the enemies and the lead through these hooks. The service is looked up and not
// created, so it may be null, and each hook is tested before its call.
AreaRoutes* Routes(const engine::Component& c) {
  engine::Engine* eng = c.engine();
  return eng ? eng->Get<AreaRoutes>() : nullptr;
}

void PlayOnLead(engine::GameObject* lead, const char* state) {
  if (!lead) return;
  if (auto* animator = lead->GetComponentInChildren<engine::Animator>(true)) animator->Play(state);
}

// The search starts at the parent, so an area marker on the object itself is not considered, and
// it ends with null at the root.
MapInfoTag* AreaAbove(const engine::GameObject* go) {
  for (engine::GameObject* p = go ? go->parent() : nullptr; p; p = p->parent())
    if (auto* info = p->GetComponent<MapInfoTag>()) return info;
  return nullptr;
}

}  // namespace

// ---- walls and doors ----

const FieldTable& WallAllTag::Schema() {
  static const FieldTable table =
      FieldTable::Of<WallAllTag>().Field("EnterWall", &WallAllTag::EnterWall).Field("ExitWall", &WallAllTag::ExitWall);
  return table;
}

void WallAllTag::Enable() {
  if (auto* wall = EnterWall.get()) wall->SetActive(true);
  if (auto* wall = ExitWall.get()) wall->SetActive(true);
}

// The exit wall is switched off through its own reference; the entrance wall is touched only if it
// hangs under this object.
void WallAllTag::Disable() {
  if (auto* wall = ExitWall.get()) wall->SetActive(false);
  gameObject()->SetActive(false);
}

const FieldTable& NextDoorTag::Schema() {
  static const FieldTable table = FieldTable::Of<NextDoorTag>();
  return table;
}

void NextDoorTag::Awake() { _collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>()); }

// As a trigger the collider no longer blocks, and the object is then taken out of the scene as
// well.
void NextDoorTag::OpenDoor() {
  if (auto* c = _collider.get()) c->SetTrigger(true);
  gameObject()->SetActive(false);
}

// Makes the collider solid again; whether the object is active is left alone.
void NextDoorTag::CloseDoor() {
  if (auto* c = _collider.get()) c->SetTrigger(false);
}

const FieldTable& EnterDoorTag::Schema() {
  // The field is registered as NextDoorTag although the member is NextDoor, so renaming one does
  // not rename the other.
  static const FieldTable table = FieldTable::Of<EnterDoorTag>().Field("NextDoorTag", &EnterDoorTag::NextDoor);
  return table;
}

void EnterDoorTag::Awake() { _collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>()); }

void EnterDoorTag::OnTriggerEnter(engine::Component* other) {
  // Entering only writes a log line. The door acts when the lead leaves the trigger, because only
  // then can its side be told.
  if (!IsLead(other) || shut_) return;
  Logger::Info("开始战斗");
}

// The door shuts once the lead has gone through it into the arena. A lead that steps back out to
// the landing's side leaves it open, or it would be shut out of the fight.
void EnterDoorTag::OnTriggerExit(engine::Component* other) {
  if (!IsLead(other) || shut_) return;
  // The side is judged by distance from the landing. With the door 10 units from it, a lead
  // leaving the trigger at 8 is still on the landing's side and the door stays open; at 12 it is
  // in the arena and the door shuts. This needs an arena that lies farther from the landing than
  // the door does. Without an area or a landing to measure from, any exit shuts the door.
  if (const MapInfoTag* area = AreaAbove(gameObject()))
    if (const JumpDownPointTag* landing = area->DownPointTag.get()) {
      const engine::Vector3 from = landing->transform()->position();
      const float door = engine::math::Distance(transform()->position(), from);
      if (engine::math::Distance(other->transform()->position(), from) < door) return;
    }
  // From here on both trigger handlers return early, so the enemies are resumed once and the door
  // is not shut again.
  shut_ = true;
  if (auto* c = _collider.get()) c->SetTrigger(false);
  // The counterpart of stopEnemies, which the landing calls when the lead steps off it: the
  // enemies wait while the lead walks from the landing to the arena.
  if (auto* routes = Routes(*this); routes && routes->resumeEnemies) routes->resumeEnemies();
  // The exit is made solid as well, which keeps the lead in the arena from both ends.
  if (auto* exit = NextDoor.get()) exit->CloseDoor();
}

// ---- the landing ----

const FieldTable& JumpDownPointTag::Schema() {
  static const FieldTable table = FieldTable::Of<JumpDownPointTag>();
  return table;
}

void JumpDownPointTag::Awake() {
  _collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>());
  // The jump is looked for from the parent down, so it is found as a neighbour of this marker or
  // deeper in the same branch.
  if (engine::GameObject* parent = gameObject()->parent())
    if (auto* jump = parent->GetComponentInChildren<JumpToNextPointTag>(true)) {
      NextJump = engine::Ref<JumpToNextPointTag>(jump);
      NextPoint = engine::Ref<engine::GameObject>(jump->gameObject());
    }
}

void JumpDownPointTag::OnEnable() {
  auto* bus = EventManager::Instance();
  // The flag keeps a repeated enable from listening twice. Without a bus it stays false, so the
  // next enable tries again.
  if (!bus || listening_) return;
  bus->AddListener(Framework::Events::OnGameStart, this, &JumpDownPointTag::OnGameStart);
  listening_ = true;
}

void JumpDownPointTag::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (auto* bus = EventManager::Instance()) bus->RemoveListener(Framework::Events::OnGameStart, this, &JumpDownPointTag::OnGameStart);
}

// The area's object is two levels up, and its name is the level id. "12" gives 12; "12_a", an
// empty name or a missing ancestor gives 0, which Land rejects as no id.
int JumpDownPointTag::AreaId() const {
  const engine::GameObject* parent = gameObject()->parent();
  const engine::GameObject* area = parent ? parent->parent() : nullptr;
  if (!area) return 0;
  const std::string& name = area->name();
  int id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  return error == std::errc() && end == name.data() + name.size() ? id : 0;
}

void JumpDownPointTag::OnGameStart(const EventArgs::GameStartEventArgs&) {
  started_ = true;
  if (engine::GameObject* lead = waiting_.get()) {
    // Cleared before landing, so the waiting lead is used once.
    waiting_ = {};
    Land(lead);
  }
}

void JumpDownPointTag::OnTriggerEnter(engine::Component* other) {
  if (!IsLead(other) || landed_) return;
  // A lead that already stands here before the game starts is remembered, and OnGameStart lands
  // it; afterwards a touch lands it at once.
  if (!started_) {
    waiting_ = engine::Ref<engine::GameObject>(LeadOf(other));
    return;
  }
  Land(LeadOf(other));
}

void JumpDownPointTag::OnTriggerExit(engine::Component* other) {
  if (!IsLead(other)) return;
  // A lead that leaves before it has landed withdraws its wait, otherwise the start of the game
  // would land it from somewhere else.
  if (!landed_) {
    if (waiting_.get() == LeadOf(other)) waiting_ = {};
    return;
  }
  if (left_) return;
  // Only the first step off the landing stops the enemies. Coming back and leaving again must not
  // stop them once the door has resumed them.
  left_ = true;
  if (auto* routes = Routes(*this); routes && routes->stopEnemies) routes->stopEnemies();
}

void JumpDownPointTag::Land(engine::GameObject* lead) {
  // Set before the checks, so a landing with a bad name or no level row is reported once and not
  // tried again on the next touch.
  landed_ = true;
  const int id = AreaId();
  if (id <= 0) {
    Logger::Error("落地点所在区域的名字不是关卡ID");
    return;
  }
  auto* terrain = Manager::GameSceneTerrainDataManager::Instance();
  // A missing area marker does not stop the landing; only the navigation bounds at the end are
  // then left as they were.
  MapInfoTag* area = terrain ? terrain->GetCurrentLevelJump(id) : nullptr;
  auto* levels = Manager::GameLevelDataManager::Instance();
  const Framework::DataConfig::CsvTower* row = levels ? levels->GetDataById(id) : nullptr;
  if (!row) {
    Logger::Error("区域的关卡配置不存在=>" + std::to_string(id));
    return;
  }
  Logger::Info(EventArgs::json::Row(row).dump());
  // The current level is switched before the enemies are loaded, so code that asks for it during
  // the loading gets the new area's row. A row can only have come from the level manager, so the
  // pointer is not null here.
  levels->SetCurrentUseData(row);
  AreaRoutes* routes = Routes(*this);
  if (routes && routes->loadEnemies) routes->loadEnemies(*row);
  PlayOnLead(lead, "squat");
  if (terrain) terrain->SetId(id);
  Logger::Info("进入第" + std::to_string(id) + "关");
  // The counterpart of stopLead, which the jump towards this landing calls on take-off.
  if (routes && routes->resumeLead) routes->resumeLead();
  if (routes && routes->releaseArea) routes->releaseArea(id);
  // Moves the navigation bounds to the area just entered, using the centre and size its marker
  // carries.
  if (area)
    if (engine::Engine* eng = engine()) engine::Pathfinder::Of(*eng).SetBounds(area->Center, area->Size);
}

// ---- the jump ----

const FieldTable& JumpToNextPointTag::Schema() {
  static const FieldTable table = FieldTable::Of<JumpToNextPointTag>()
                                      .Field("Target", &JumpToNextPointTag::Target)
                                      .Field("WallAllTag", &JumpToNextPointTag::WallAll);
  return table;
}

void JumpToNextPointTag::JumpArc(const engine::Vector3& from, const engine::Vector3& to,
                                 std::array<engine::Vector3, kArcPoints>& out) {
  engine::Vector3 control = (from + to) * 0.5f;
  // The control point lies halfway along, with its height measured from the take-off point,
  // whatever the height of the target.
  control.y = from.y + kArcHeight;
  // Counting from 1 leaves out the start, where the lead already stands, and makes the last point
  // the target's end of the curve. Were there 10 points, they would lie at 0.1, 0.2 and so on up
  // to 1.0.
  for (int k = 1; k <= kArcPoints; ++k)
    out[static_cast<size_t>(k - 1)] = Framework::Utilities::Utility::GetBezierPoint(
        static_cast<float>(k) / static_cast<float>(kArcPoints), from, control, to);
}

void JumpToNextPointTag::OnTriggerEnter(engine::Component* other) {
  engine::GameObject* target = Target.get();
  // A jump without a target does nothing at all: the lead is not stopped and the walls stay up.
  if (!target || !IsLead(other)) return;
  Logger::Info("切换关卡");
  if (auto* routes = Routes(*this); routes && routes->stopLead) routes->stopLead();
  // The walls go before the flight begins, since the arc leads over the place where they stand.
  if (auto* walls = WallAll.get()) walls->Disable();
  engine::GameObject* lead = LeadOf(other);
  JumpArc(lead->transform()->position(), target->transform()->position(), arc_);
  // The follower would pull the lead along its own path while the tween moves the same transform,
  // so its destination is dropped and both searching and moving are turned off for the flight.
  if (auto* follower = lead->GetComponent<engine::PathFollower>()) {
    follower->ClearDestination();
    follower->canSearch = false;
    follower->canMove = false;
  }
  PlayOnLead(lead, "start");
  engine::tw::PathThrough(lead->transform(), arc_, kJumpSeconds, engine::PathType::CatmullRom, kPathResolution);
  const engine::GameObject* parent = gameObject()->parent();
  Logger::Info("===> " + (parent ? parent->name() : std::string()));
}

// ---- the interaction before the exit ----

const FieldTable& JumpToNextLevelInteractionTag::Schema() {
  static const FieldTable table = FieldTable::Of<JumpToNextLevelInteractionTag>();
  return table;
}

void JumpToNextLevelInteractionTag::OnTriggerEnter(engine::Component* other) {
  if (!IsLead(other)) return;
  engine::Log::Info("跳转到下一关之前的交互");
  // Switched off before the scan, so the graph is rebuilt with this object out of the way. It also
  // means that the lead sets off the scan once and not on each touch.
  gameObject()->SetActive(false);
  if (engine::Engine* eng = engine()) engine::Pathfinder::Of(*eng).Scan();
}

}  // namespace Game::Scripts::Game::Tags
