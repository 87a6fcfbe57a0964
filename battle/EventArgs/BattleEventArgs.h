/*
 * Carries what happened in a battle from the sender to the listeners and turns it into JSON for
 * the run's trace. A sender builds a payload, a typed key in battle/Events.h ties the event to its
 * payload class, and listeners read the public fields. Const fields rule out assignment, so no
 * listener can overwrite a value others still read; PayloadPool reuses an object by destroying and
 * constructing it again. Numbers, flags and vectors are fixed at construction, while skills,
 * nodes, components and level rows are referred to, so their text shows their state when ToJson
 * runs.
 */
#pragma once
// The payloads of the battle's events: plain values set once by their constructor, in the order
// each constructor lists. The ones a battle unit sends itself (hurt, buff added, buff removed) are
// in data/EventArgs/WizardEventArgs.h; the loading ones in framework/EventArgs.
#include <map>
#include <memory>
#include <string>

#include "battle/EventArgs/PayloadJson.h"
#include "battle/Define/EnterGameMode.h"
#include "data/EventArgs/WizardEventArgs.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::EventArgs {

using Framework::Manager::BaseEventArgs;
using SkillRef = std::shared_ptr<::Game::Scripts::Entity::WizardSkillEntity>;
using NodeRef = engine::Ref<engine::GameObject>;

// Shares ownership of the skill, so the entity stays alive while a listener keeps this payload.
// Only the pointer is const: a change made to the entity through it is seen by everyone who holds
// the same skill.
class ActiveUseSkillCompleteEventArgs : public BaseEventArgs {
 public:
  explicit ActiveUseSkillCompleteEventArgs(SkillRef skill) : WizardSkillEntity(std::move(skill)) {}
  const SkillRef WizardSkillEntity;
  // A null skill is written as null; otherwise json::Skill reads skillId and actionSkill at the
  // moment of the call.
  json::Json ToJson() const override { return {{"WizardSkillEntity", json::Skill(WizardSkillEntity)}}; }
};

// Holds the same data as ActiveUseSkillCompleteEventArgs but is a type of its own:
// OnActiveUseSkill and OnActiveUseSkillComplete are each keyed to their own class.
class ActiveUseSkillEventArgs : public BaseEventArgs {
 public:
  explicit ActiveUseSkillEventArgs(SkillRef skill) : WizardSkillEntity(std::move(skill)) {}
  const SkillRef WizardSkillEntity;
  json::Json ToJson() const override { return {{"WizardSkillEntity", json::Skill(WizardSkillEntity)}}; }
};

class AttackReleaseBigSkillEventArgs : public BaseEventArgs {
 public:
  AttackReleaseBigSkillEventArgs(SkillRef skill, std::string animationName)
      : WizardSkillEntity(std::move(skill)), AnimationName(std::move(animationName)) {}
  const SkillRef WizardSkillEntity;
  const std::string AnimationName;
  json::Json ToJson() const override {
    // Json is an ordered_json, which keeps insertion order, so the order of these pairs is the
    // order in the trace text.
    return {{"WizardSkillEntity", json::Skill(WizardSkillEntity)}, {"AnimationName", AnimationName}};
  }
};

class CurrentContinuousHurtEventArgs : public BaseEventArgs {
 public:
  explicit CurrentContinuousHurtEventArgs(int value) : Value(value) {}
  const int Value;
  json::Json ToJson() const override { return {{"Value", Value}}; }
};

class CurrentEnemyDeadCountChangedEventArgs : public BaseEventArgs {
 public:
  explicit CurrentEnemyDeadCountChangedEventArgs(int count) : Count(count) {}
  const int Count;
  json::Json ToJson() const override { return {{"Count", Count}}; }
};

class EnemyBatchUpdateEventArgs : public BaseEventArgs {
 public:
  // The batch comes first, then the total. As the batch number starts at 1, the last of five
  // batches is (5, 5), not (4, 5).
  EnemyBatchUpdateEventArgs(int currentBatchValue, int totalBatchCount)
      : CurrentBatchValue(currentBatchValue), TotalBatchCount(totalBatchCount) {}
  const int CurrentBatchValue;  // 1-based
  const int TotalBatchCount;
  json::Json ToJson() const override { return {{"CurrentBatchValue", CurrentBatchValue}, {"TotalBatchCount", TotalBatchCount}}; }
};

class EnemyDeadCompleteEventArgs : public BaseEventArgs {
 public:
  explicit EnemyDeadCompleteEventArgs(NodeRef target) : Target(target) {}
  const NodeRef Target;  // the enemy killed last
  // Gives null when the reference yields no object, because the name and instance id are read from
  // the object itself and not stored here.
  json::Json ToJson() const override { return {{"Target", json::Node(Target)}}; }
};

class EnemyDeadCountChangedEventArgs : public BaseEventArgs {
 public:
  explicit EnemyDeadCountChangedEventArgs(int count) : Count(count) {}
  const int Count;  // enemies still to kill
  json::Json ToJson() const override { return {{"Count", Count}}; }
};

class EnemyDeadDisappearCompleteEventArgs : public BaseEventArgs {
 public:
  // Three ints stand side by side, so the compiler accepts them in the wrong order. The id is the
  // third argument although Id is the last field: (3, 41, 1002, p) gives Number 3, WizardEntityId
  // 41 and Id 1002.
  EnemyDeadDisappearCompleteEventArgs(int number, int wizardEntityId, int id, engine::Vector3 position)
      : Number(number), WizardEntityId(wizardEntityId), Position(position), Id(id) {}
  const int Number;  // spawn code
  const int WizardEntityId;
  const engine::Vector3 Position;
  const int Id;  // CsvWizard id
  json::Json ToJson() const override {
    return {{"Number", Number}, {"WizardEntityId", WizardEntityId}, {"Position", json::Vec(Position)}, {"Id", Id}};
  }
};

// Both positions are copied as values and stay readable whatever becomes of the enemy's node; only
// Target depends on that node still being there.
class EnemyDeadEventArgs : public BaseEventArgs {
 public:
  // The two vectors have the same type, so their order matters: Position first, BirthPosition
  // second.
  EnemyDeadEventArgs(int number, int wizardEntityId, int id, engine::Vector3 position, engine::Vector3 birthPosition,
                     NodeRef target)
      : Number(number), WizardEntityId(wizardEntityId), Position(position), BirthPosition(birthPosition),
        Target(target), Id(id) {}
  const int Number;
  const int WizardEntityId;
  const engine::Vector3 Position;
  const engine::Vector3 BirthPosition;
  const NodeRef Target;
  const int Id;
  json::Json ToJson() const override {
    return {{"Number", Number},
            {"WizardEntityId", WizardEntityId},
            {"Position", json::Vec(Position)},
            {"BirthPosition", json::Vec(BirthPosition)},
            {"Target", json::Node(Target)},
            {"Id", Id}};
  }
};

class GameItemGoodsDropEventArgs : public BaseEventArgs {
 public:
  // The arguments follow the item id, count order of DropTally::Entry.
  GameItemGoodsDropEventArgs(int itemId, int count) : ItemId(itemId), Count(count) {}
  const int ItemId;
  const int Count;
  json::Json ToJson() const override { return {{"ItemId", ItemId}, {"Count", Count}}; }
};

class GameJoystickDownEventArgs : public BaseEventArgs {
 public:
  explicit GameJoystickDownEventArgs(engine::Vector2 position) : Position(position) {}
  const engine::Vector2 Position;
  json::Json ToJson() const override { return {{"Position", json::Vec(Position)}}; }
};

// The length of the vector is passed on as it is: a knob at (3, 4) arrives with length 5. A
// listener that wants only the heading has to normalise it and allow for (0, 0), which has none.
class GameJoystickMovingEventArgs : public BaseEventArgs {
 public:
  explicit GameJoystickMovingEventArgs(engine::Vector2 direction) : Direction(direction) {}
  const engine::Vector2 Direction;  // the knob's local position, not a unit direction
  json::Json ToJson() const override { return {{"Direction", json::Vec(Direction)}}; }
};

class GameJoystickUpEventArgs : public BaseEventArgs {
 public:
  // The release point comes first and the press point second, the reverse of the order in which
  // they happen.
  GameJoystickUpEventArgs(engine::Vector2 upPosition, engine::Vector2 downPosition)
      : UpPosition(upPosition), DownPosition(downPosition) {}
  const engine::Vector2 UpPosition;
  const engine::Vector2 DownPosition;
  json::Json ToJson() const override { return {{"UpPosition", json::Vec(UpPosition)}, {"DownPosition", json::Vec(DownPosition)}}; }
};

// Adds no fields and no ToJson of its own, so its text is whatever BaseEventArgs supplies.
class GameStartEventArgs : public BaseEventArgs {};

class GameStoryDialogEnterEventArgs : public BaseEventArgs {
 public:
  GameStoryDialogEnterEventArgs(bool isStart, int storyID) : IsStart(isStart), StoryID(storyID) {}
  const bool IsStart;  // the level's opening story; false for its closing story
  const int StoryID;   // CsvStory.groupID
  json::Json ToJson() const override { return {{"IsStart", IsStart}, {"StoryID", StoryID}}; }
};

// A level row in a payload: the configuration's own row (rows live as long as the tables).
class GuardFailureEventArgs : public BaseEventArgs {
 public:
  explicit GuardFailureEventArgs(const Framework::DataConfig::CsvTower* csvTower) : CsvTower(csvTower) {}
  // The payload does not own the row and never deletes it. The two consts mean that neither the
  // row nor the pointer can be changed through this field.
  const Framework::DataConfig::CsvTower* const CsvTower;
  // Only the id of the row is written, nested under the field's name: tower 12 gives {"CsvTower":
  // {"towerId": 12}}, and a null row gives {"CsvTower": null}.
  json::Json ToJson() const override { return {{"CsvTower", json::Row(CsvTower)}}; }
};

class GuardHpUpdateEventArgs : public BaseEventArgs {
 public:
  explicit GuardHpUpdateEventArgs(int hp) : Hp(hp) {}
  const int Hp;
  json::Json ToJson() const override { return {{"Hp", Hp}}; }
};

class GuardSuccessEventArgs : public BaseEventArgs {
 public:
  explicit GuardSuccessEventArgs(const Framework::DataConfig::CsvTower* csvTower) : CsvTower(csvTower) {}
  const Framework::DataConfig::CsvTower* const CsvTower;
  json::Json ToJson() const override { return {{"CsvTower", json::Row(CsvTower)}}; }
};

class HpWarningEventArgs : public BaseEventArgs {
 public:
  HpWarningEventArgs(int currentValue, int totalValue) : CurrentValue(currentValue), TotalValue(totalValue) {}
  const int CurrentValue;
  const int TotalValue;
  json::Json ToJson() const override { return {{"CurrentValue", CurrentValue}, {"TotalValue", TotalValue}}; }
};

class IsGenerateEnemyEventArgs final : public BaseEventArgs {
 public:
  explicit IsGenerateEnemyEventArgs(bool isGenerator) : IsGenerator(isGenerator) {}
  const bool IsGenerator;  // false pauses the spawn queue, true resumes it
  json::Json ToJson() const override { return {{"IsGenerator", IsGenerator}}; }
};

class JuQingTalkTypeDialogEnterEventArgs : public BaseEventArgs {
 public:
  explicit JuQingTalkTypeDialogEnterEventArgs(bool talkType) : TalkType(talkType) {}
  const bool TalkType;  // IsStart of the story that has just ended
  json::Json ToJson() const override { return {{"TalkType", TalkType}}; }
};

class LeadIsCanMovingEventArgs : public BaseEventArgs {
 public:
  explicit LeadIsCanMovingEventArgs(bool isCanMoving) : IsCanMoving(isCanMoving) {}
  const bool IsCanMoving;
  json::Json ToJson() const override { return {{"IsCanMoving", IsCanMoving}}; }
};

// The floating life bar travels as its component (the bar pools hand out).
class LiveSliderChangedValueEventArgs : public BaseEventArgs {
 public:
  // The current value comes before the maximum here, but the fields and the JSON list MaxValue
  // first: a bar at 30 of 100 is passed as (..., 30, 100, ...) and read as HpNow 30, MaxValue 100.
  LiveSliderChangedValueEventArgs(engine::Vector2 worldToUIPoint, engine::Ref<engine::Component> uiHpBarView, int value,
                                  int maxValue, bool isLead)
      : UIPoint(worldToUIPoint), UIHpBarView(uiHpBarView), IsLead(isLead), MaxValue(maxValue), HpNow(value) {}
  const engine::Vector2 UIPoint;
  // Typed as the engine's base component, so this header needs no view header; a listener that
  // wants the bar's own methods has to cast.
  const engine::Ref<engine::Component> UIHpBarView;
  const bool IsLead;
  const int MaxValue;
  const int HpNow;
  json::Json ToJson() const override {
    return {{"UIPoint", json::Vec(UIPoint)}, {"UIHpBarView", json::Node(UIHpBarView)}, {"IsLead", IsLead},
            {"MaxValue", MaxValue},          {"HpNow", HpNow}};
  }
};

class MaxContinuousHurtEventArgs : public BaseEventArgs {
 public:
  explicit MaxContinuousHurtEventArgs(int maxValue) : MaxValue(maxValue) {}
  const int MaxValue;
  json::Json ToJson() const override { return {{"MaxValue", MaxValue}}; }
};

class MoppingUpOperationEventArgs : public BaseEventArgs {
 public:
  MoppingUpOperationEventArgs(std::map<int, int> goods, int levelId) : LevelId(levelId), Goods(std::move(goods)) {}
  const int LevelId;
  const std::map<int, int> Goods;  // item id -> count
  json::Json ToJson() const override {
    // Made an object explicitly, so an empty map is written as {} and not as null, the value of a
    // default Json.
    json::Json goods = json::Json::object();
    // JSON keys must be text, hence to_string. The map is walked in numeric order and the JSON
    // keeps it: items 10 and 7 come out as "7", "10", where sorting by text would put "10" first.
    for (const auto& [item, count] : Goods) goods[std::to_string(item)] = count;
    return {{"LevelId", LevelId}, {"Goods", goods}};
  }
};

class PickupJackRewardEventArgs : public BaseEventArgs {
 public:
  explicit PickupJackRewardEventArgs(int itemId) : ItemId(itemId) {}
  const int ItemId;
  json::Json ToJson() const override { return {{"ItemId", ItemId}}; }
};

class StartGameEventArgs : public BaseEventArgs {
 public:
  StartGameEventArgs(Scripts::Define::EnterGameMode mode, int levelId) : Mode(mode), LevelId(levelId) {}
  const Scripts::Define::EnterGameMode Mode;
  const int LevelId;  // CsvTower.towerId
  // The mode is traced as its number, so renumbering EnterGameMode changes what existing traces
  // mean.
  json::Json ToJson() const override { return {{"Mode", static_cast<int>(Mode)}, {"LevelId", LevelId}}; }
};

class WizardHurtEventArgs : public BaseEventArgs {
 public:
  WizardHurtEventArgs(engine::Vector2 uiPoint, bool isLead, std::shared_ptr<const HurtEventArgs> hurtEventArgs, bool isLeft)
      : UIPoint(uiPoint), IsLead(isLead), HurtEventArgs(std::move(hurtEventArgs)), IsLeft(isLeft) {}
  const engine::Vector2 UIPoint;
  const bool IsLead;
  // The field has the name of its type, so the type is written in full. The leading :: is needed
  // because a plain Game in this namespace finds Game::Scripts::Game first. While this pointer is
  // held, a pooled hurt report has a use count above 1 and is not rebuilt.
  const std::shared_ptr<const ::Game::Scripts::Game::EventArgs::HurtEventArgs> HurtEventArgs;
  const bool IsLeft;
  // The hurt report writes its own nested object. The null branch is spelled as a Json so that
  // both sides of the conditional have one type.
  json::Json ToJson() const override {
    return {{"UIPoint", json::Vec(UIPoint)},
            {"IsLead", IsLead},
            {"HurtEventArgs", HurtEventArgs ? HurtEventArgs->ToJson() : json::Json(nullptr)},
            {"IsLeft", IsLeft}};
  }
};

// The joystick view announcing itself on its first frame ("GameJoystickReady").
class GameJoystickReadyEventArgs : public BaseEventArgs {
 public:
  explicit GameJoystickReadyEventArgs(engine::Ref<engine::Component> view) : View(view) {}
  const engine::Ref<engine::Component> View;
  json::Json ToJson() const override { return {{"View", json::Node(View)}}; }
};

// A level row as the whole payload ("OnLeadSection", "OnChangedGameLevelValue").
class TowerRowEventArgs : public BaseEventArgs {
 public:
  explicit TowerRowEventArgs(const Framework::DataConfig::CsvTower* row) : CsvTower(row) {}
  const Framework::DataConfig::CsvTower* const CsvTower;
  // The row is the whole text, without a field name around it: tower 12 gives {"towerId": 12}, and
  // a null row makes the entire payload null.
  json::Json ToJson() const override { return json::Row(CsvTower); }
};

}  // namespace Game::Scripts::Game::EventArgs
