/*
 * Turns the lead's animation events into effects, hit bursts and the choice of the next skill, and
 * holds typed attacks and projectile launches for direct calls. InitData puts five slot receivers
 * on one holder and binds each to the skill of its clip; a receiver filters events by clip name,
 * then spawns effects or strikes. The receivers' work is separate from NowWizardSkillEntity,
 * AttackTarget and DirectionPoint, which the typed attacks and launches read. PlayCompleteAction
 * reports the finished skill before picking the next. Init has to make the typed shapes before
 * StartAttack can use them, and TearDown drops them.
 */
#include "actors/Lead/LeadAttackHandler.h"

#include <array>
#include <stdexcept>
#include <charconv>
#include <string_view>
#include <vector>

#include "actors/Bullet/Bullet.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Lead/AttackTypeHandler/AttackTypeHandlers.h"
#include "actors/Lead/LeadAttackTypeHandler.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "actors/Tags/VFXTags.h"
#include "battle/Define/AnimationNameConst.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Transform.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/Utility.h"
#include "framework/Utilities/StringExtension.h"

namespace Game::Scripts::Game::Lead {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using Framework::Utilities::StringExtension;
using Framework::Utilities::Utility;
using A = Entity::AnimationNameState;

namespace {

// Calls `each` with the parts of a '|'-separated parameter in order, empty parts dropped, until
// it returns false.
template <class Fn>
void ForEachPart(std::string_view text, Fn&& each) {
  // For "a||b" the empty middle part has end equal to start and is skipped, so `each` sees "a" and
  // then "b". The views point into `text`, so they are valid only as long as its characters are.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start && !each(text.substr(start, end - start))) return;
    // At the last part `end` is the text's size, so this moves `start` one past it and ends the
    // loop; the `<=` above still lets in a `start` equal to the size, which yields no part.
    start = end + 1;
  }
}

// One of the handler's kept buffers, taken empty for the length of one call and given back with
// its capacity when the call ends: a call started from inside this one (through the hit reports)
// finds the buffer empty and uses its own.
template <class T>
class Borrowed {
 public:
  // The explicit clear matters because a moved-from container or string is only promised to be
  // valid, not empty, and the new value may still hold the last call's contents.
  explicit Borrowed(T& kept) : kept_(kept), value_(std::move(kept)) { value_.clear(); }
  // Nested calls unwind inside out: the inner one gives back its own buffer first, then the outer
  // one overwrites it, so the outermost buffer is the one that stays.
  ~Borrowed() { kept_ = std::move(value_); }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  T& operator*() { return value_; }

 private:
  T& kept_;
  T value_;
};

// Strict whole-text parse: blanks at both ends are dropped, then the rest must be one int. " 12 "
// gives 12, while "12a", an empty part and a value too large for int all return false. `out` is
// meaningful only on true.
bool ParseInt(std::string_view text, int& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no leading plus, so a "+5" would fail without this.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Comparing `end` with the end of the text is what rejects trailing characters; from_chars
  // itself reports success for the 12 in "12a".
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Gives null when there is no resource manager, no asset under the path, or an asset that is not a
// template; the callers log the path and go on without the effect.
engine::GameObject* NewEffect(const std::string& path, engine::GameObject* parent) {
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  auto asset = resources ? std::dynamic_pointer_cast<engine::TemplateAsset>(resources->GetAsset(path)) : nullptr;
  if (!asset) return nullptr;
  return engine::Instantiate(*asset, parent).root;
}

}  // namespace

// ---- BaseLeadAttackHandler ----

void BaseLeadAttackHandler::Awake() {
  // The body points are searched from the parent down, since they may sit on a sibling branch of
  // this object. If none is found here, BindSlot supplies the lead's own mask later.
  if (auto* parent = gameObject()->parent())
    MBodyMask = engine::Ref<BodyMask>(parent->GetComponentInChildren<BodyMask>(true));
  // The names are the ones the clips call, so they must match the clip data exactly. A message
  // that carries no animation event is dropped in each of these callbacks.
  RegisterMessage("PlayActionSkill", [this](const engine::MessageArg& a) {
    if (a.event) PlayActionSkill(*a.event);
  });
  RegisterMessage("PlayAttackBoom", [this](const engine::MessageArg& a) {
    if (a.event) PlayAttackBoom(*a.event);
  });
  RegisterMessage("PlaySelfVFX", [this](const engine::MessageArg& a) {
    if (a.event) PlaySelfVFX(*a.event);
  });
  RegisterMessage("PlayAudio", [this](const engine::MessageArg& a) {
    if (a.event) PlayAudio(*a.event);
  });
  RegisterMessage("PlayComplete", [this](const engine::MessageArg& a) {
    if (a.event) PlayComplete(*a.event);
  });
}

void BaseLeadAttackHandler::OnDestroy() {
  // Entries can hold an empty reference, so each is tested before it is disposed; the map is
  // cleared afterwards so that no disposed tag can be found by path.
  for (auto& [path, ref] : VFXTags)
    if (auto* tag = ref.get()) tag->Dispose();
  VFXTags.clear();
}

// All five receivers are put on the same holder and register the same message names, so the clip's
// name is what tells them apart. Without this test one event could set off several slots. An event
// without a clip belongs to no slot.
bool BaseLeadAttackHandler::IsOwnClip(const engine::AnimationEvent& e) const {
  return e.clip && e.clip->name == ClipName();
}

void BaseLeadAttackHandler::PlayActionSkill(const engine::AnimationEvent& e) {
  if (IsOwnClip(e)) PlayActionSkillHandler(e.stringParameter);
}
void BaseLeadAttackHandler::PlayAttackBoom(const engine::AnimationEvent& e) {
  if (IsOwnClip(e)) PlayAttackBoomHandler(e.stringParameter);
}
void BaseLeadAttackHandler::PlaySelfVFX(const engine::AnimationEvent& e) {
  if (IsOwnClip(e)) PlaySelfVFXHandler(e.stringParameter);
}
// The clip's sounds are played by the actor's sound layer.
void BaseLeadAttackHandler::PlayAudio(const engine::AnimationEvent&) {}
// Unlike PlayActionSkill, PlayAttackBoom and PlaySelfVFX, this does not test the clip: the slot's
// effects are reset whichever clip has ended.
void BaseLeadAttackHandler::PlayComplete(const engine::AnimationEvent&) { ResetVFX(); }

// The tags stay in the map after the reset, so the next event with the same path restarts the
// effect instead of instantiating another.
void BaseLeadAttackHandler::ResetVFX() {
  for (auto& [path, ref] : VFXTags)
    if (auto* tag = ref.get()) tag->ResetVFX();
}

// Registers a freshly made effect under its path and starts it. Both callers look the path up
// first, so an entry replaced here is one whose reference was already empty.
void BaseLeadAttackHandler::Keep(const std::string& path, Tags::ActionVFXTag* tag) {
  tag->SetPath(path);
  tag->ResetStart();
  VFXTags[path] = engine::Ref<Tags::ActionVFXTag>(tag);
}

// Shows a clip's effect from a "name|bone" parameter. "slash|hand" puts the effect slash on the
// bone hand; "slash" alone places it at the model. The first use of a path instantiates the
// effect, later uses restart the kept one.
void BaseLeadAttackHandler::PlayActionSkillHandler(const std::string& parameter) {
  if (StringExtension::IsNullOrWhiteSpace(parameter)) {
    Logger::Error("当前特效未配置");
    return;
  }
  std::array<std::string_view, 2> parts;
  size_t count = 0;
  ForEachPart(parameter, [&](std::string_view part) {
    if (count < parts.size()) parts[count] = part;
    // Returning false at the second part ends the split, so anything after a second '|' is
    // ignored.
    return ++count < parts.size();
  });
  // A parameter made only of separators passes the blank test above but yields no part, so it is
  // caught here.
  if (count == 0) {
    Logger::Error("当前特效未配置");
    return;
  }
  const std::string_view name = count >= 2 ? parts[0] : std::string_view(parameter);
  const std::string_view bone = count >= 2 ? parts[1] : std::string_view();
  // The path is built in the receiver's kept string to spare an allocation per event; it must not
  // be used after this call returns, because the buffer then goes back to `path_`.
  Borrowed<std::string> kept(path_);
  std::string& path = *kept;
  AssetUtility::AssignVFXPath(path, "game", name);
  engine::GameObject* model = WizardBase ? WizardBase->WizardGo.get() : nullptr;
  BodyMask* mask = MBodyMask.get();

  if (auto it = VFXTags.find(path); it != VFXTags.end() && it->second) {
    Tags::ActionVFXTag* tag = it->second.get();
    tag->ResetStart();
    auto* t = tag->transform();
    // An effect without a bone does not follow the model, so a restart has to move it to where the
    // lead stands now. Otherwise it would play at the place of its earlier use.
    if (bone.empty()) {
      if (model) {
        t->SetPosition(model->transform()->position());
        t->SetRotation(model->transform()->rotation());
      }
    } else {
      // Here the kept effect is still under the parent it was created with, so zeroing the local
      // offset puts it back on that parent.
      t->SetLocalRotation(engine::math::Identity());
      t->SetLocalPosition(engine::Vector3(0.0f));
    }
    t->SetLocalScale(engine::Vector3(1.0f));
    return;
  }

  engine::GameObject* parent = nullptr;
  if (!bone.empty()) {
    // "this" is a reserved bone name for the foot point; any other name is searched for below the
    // animation root.
    if (bone == "this")
      parent = mask ? mask->FootMask.get() : nullptr;
    else if (mask && mask->AnimationMask)
      parent = Framework::Utilities::SceneObjectExtension::GetChildByName(mask->AnimationMask.get(), bone);
    // Checked before the effect is instantiated, so a misspelt bone leaves no stray object in the
    // scene.
    if (!parent) {
      Logger::Error(std::string("没有找到骨骼点==>").append(bone));
      return;
    }
  }
  // `parent` is null here only when no bone was asked for, and the effect is then posed in world
  // space from the model below.
  engine::GameObject* go = NewEffect(path, parent);
  if (!go) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  auto* t = go->transform();
  if (parent) {
    t->SetLocalRotation(engine::math::Identity());
    t->SetLocalPosition(engine::Vector3(0.0f));
  } else if (model) {
    t->SetPosition(model->transform()->position());
    t->SetRotation(model->transform()->rotation());
  }
  t->SetLocalScale(engine::Vector3(1.0f));
  Keep(path, go->GetOrAddComponent<Tags::ActionVFXTag>());
}

// Shows an effect on the lead's effect point. The whole parameter is the effect's name, with no
// bone part. It shares VFXTags with PlayActionSkillHandler, so one path has a single kept effect
// across both.
void BaseLeadAttackHandler::PlaySelfVFXHandler(const std::string& parameter) {
  if (StringExtension::IsNullOrWhiteSpace(parameter)) {
    Logger::Error("当前特效未配置");
    return;
  }
  Borrowed<std::string> kept(path_);
  std::string& path = *kept;
  AssetUtility::AssignVFXPath(path, "game", parameter);
  if (auto it = VFXTags.find(path); it != VFXTags.end() && it->second) {
    it->second->ResetStart();
    return;
  }
  engine::GameObject* parent = MBodyMask ? MBodyMask->EffectMask.get() : nullptr;
  engine::GameObject* go = NewEffect(path, parent);
  if (!go) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  go->transform()->SetLocalRotation(engine::math::Identity());
  go->transform()->SetLocalPosition(engine::Vector3(0.0f));
  go->transform()->SetLocalScale(engine::Vector3(1.0f));
  Keep(path, go->GetOrAddComponent<Tags::ActionVFXTag>());
}

// Strikes with the shape a clip parameter describes, then applies a hit reaction. The parts are
// shape, two shape values, reaction, one unread value and the blow-up value. "5|300|90|2|0|150"
// calls the fan with 3.0 and 90.0, then PlayBlowUp(150) on the enemies hit; with only the first
// three parts there is no reaction.
void BaseLeadAttackHandler::PlayAttackBoomHandler(const std::string& parameter) {
  if (StringExtension::IsNullOrWhiteSpace(parameter)) {
    Logger::Error(std::string("当前参数未配置==> ") + ClipName());
    return;
  }
  // The burst reads its first six numbers; every part must still be one.
  std::array<int, 6> values{};
  size_t count = 0;
  bool broken = false;
  ForEachPart(parameter, [&](std::string_view part) {
    int v = 0;
    // The assignment marks the parameter as broken and its negation returns false, which stops the
    // split at the first bad part.
    if (!ParseInt(part, v)) return !(broken = true);
    if (count < values.size()) values[count] = v;
    ++count;
    return true;
  });
  // A broken clip parameter must not escape through the clip event: logged, the burst skipped.
  if (broken) {
    Logger::Error(std::string("当前参数配置错误==> ") + ClipName() + " " + parameter);
    return;
  }
  // Shape and both shape values are required, even for a shape that uses only one of them as a
  // size.
  if (count < 3) {
    Logger::Error(std::string("当前参数配置错误==> ") + ClipName());
    return;
  }
  Game::WizardBase* lead = WizardBase.get();
  if (!lead) return;
  if (!SkillEntity) {
    // No skill of this clip: the slot is locked for this player.
    Logger::Warning(std::string("当前动作没有对应的技能==> ") + ClipName());
    return;
  }
  const int s = values[0], a = values[1], b = values[2];
  using Shapes = LeadAttackTypeHandler;
  // The strike can lead back into this method through its hit reports; borrowing gives such an
  // inner call its own list, so the loop over `hit` below is not disturbed.
  Borrowed<Shapes::EnemyList> kept(hit_);
  Shapes::EnemyList& hit = *kept;
  // Sizes are written in hundredths, so 250 becomes 2.5, but the fan's second value is passed
  // unscaled. For shape 3 the second value is no size: zero or non-zero picks between the two
  // around strikes. An unknown shape leaves `hit` empty, so no reaction follows.
  switch (s) {
    case 2: Shapes::RectAttack(*lead, *SkillEntity, static_cast<float>(a) / 100.0f, static_cast<float>(b) / 100.0f, hit); break;
    case 3:
      if (b == 0)
        Shapes::AroundAttack(*lead, *SkillEntity, static_cast<float>(a) / 100.0f, hit);
      else
        Shapes::GetAroundAttackList(*lead, *SkillEntity, static_cast<float>(a) / 100.0f, hit);
      break;
    case 4: {
      engine::Vector3 at = lead->WizardGo ? lead->WizardGo->transform()->position() : engine::Vector3(0.0f);
      Shapes::ScopeAroundAttack(*lead, at, *SkillEntity, static_cast<float>(a) / 100.0f,
                                static_cast<float>(b) / 100.0f, hit);
      break;
    }
    case 5: Shapes::FanAttack(*lead, *SkillEntity, static_cast<float>(a) / 100.0f, static_cast<float>(b), hit); break;
    default: break;
  }
  // The strike has already happened by this point; from here on only the reaction is decided, and
  // leaving early does not undo the blow.
  if (count < 4) return;
  const int r = values[3];
  // Reactions 2 to 5 are the ones handled below, so other values skip the loop altogether.
  if (r < 2 || r > 5) return;
  const engine::Vector3 source = lead->WizardGo ? lead->WizardGo->transform()->position() : engine::Vector3(0.0f);
  for (Enemy::EnemyBaseController* enemy : hit) {
    if (!enemy) continue;
    // Enemies of types 5 and 6 are still struck by the shape but get no reaction. An enemy without
    // an entity is not excluded.
    if (enemy->Entity && (enemy->Entity->type == 5 || enemy->Entity->type == 6)) continue;
    engine::GameObject* model = enemy->WizardGo.get();
    switch (r) {
      // The blow-up value is the sixth part, so it is read only when all six are present; with
      // four or five parts 200 is used.
      case 2: enemy->PlayBlowUp(count >= 6 ? static_cast<float>(values[5]) : 200.0f); break;
      case 3:
        if (model) model->GetOrAddComponent<Tags::EnemyHitBackTag>()->OnStart(source, 0.068f);
        break;
      case 4: enemy->PlayEnemyHitBlowUpAndBack(source); break;
      case 5:
        if (model) model->GetOrAddComponent<Tags::EnemyHitSuckingTag>()->OnStart(source, 3.0f, nullptr);
        break;
      default: break;
    }
  }
}

// ---- LeadAttackHandler ----

bool LeadAttackHandler::AutoMakeOn() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* skills = ds ? ds->skillData() : nullptr;
  return skills ? skills->AutoMake : true;
}

void LeadAttackHandler::Init() {
  WizardMove::Init();
  AddAttackType();
  if (auto* tag = KeyFrameTag.get())
    tag->PlayCompleteAction = [self = engine::Ref<LeadAttackHandler>(this)](int ownerId,
                                                                           const engine::AnimationEvent& e) {
      if (auto* me = self.get()) me->PlayCompleteAction(ownerId, e);
    };
}

void LeadAttackHandler::DeInit() { WizardMove::DeInit(); }

// The shapes have the lead as their source and the key-frame tag calls back into it, so both links
// are cut before the base class tears down its own part.
void LeadAttackHandler::TearDown() {
  NowWizardSkillEntity.reset();
  RemoveAttackType();
  if (auto* tag = KeyFrameTag.get()) tag->PlayCompleteAction = nullptr;
  AttackTarget = {};
  WizardMove::TearDown();
}

// Attaches or reuses one slot receiver and gives it its owner, a body mask if it found none
// itself, and its skill. The first skill whose `actionSkill` equals the clip name wins.
template <class H>
void LeadAttackHandler::BindSlot(engine::Ref<H>& slot, engine::GameObject* holder) {
  slot = engine::Ref<H>(Framework::Utilities::SceneObjectExtension::AddOrGetComponent<H>(holder));
  H* handler = slot.get();
  if (!handler) return;
  handler->SetWizardBase(this);
  if (!handler->MBodyMask) handler->MBodyMask = MBodyMask;
  SkillPtr bound;
  if (Entity)
    for (const auto& skill : Entity->listWizardSkill)
      if (skill && skill->actionSkill == handler->ClipName()) {
        bound = skill;
        break;
      }
  // Set even when nothing matched: a null skill marks the slot as locked, makes
  // PlayAttackBoomHandler skip its strike, and clears a skill bound by an earlier InitData.
  handler->SetSkill(std::move(bound));
}

void LeadAttackHandler::InitData() {
  WizardMove::InitData();
  // The receivers belong on the animator's object, where the clip events are raised; the mask's
  // animation node stands in when there is no animator. With neither, the slots stay unbound and
  // SlotHandler finds none.
  engine::GameObject* holder = MAnimation() ? MAnimation()->gameObject() : nullptr;
  if (!holder && Mask()) holder = Mask()->AnimationMask.get();
  if (!holder) return;
  BindSlot(_attack1Handler, holder);
  BindSlot(_attack4Handler, holder);
  BindSlot(_attack5Handler, holder);
  BindSlot(_attack6Handler, holder);
  BindSlot(_attack7Handler, holder);
}

// The casts give the list one common pointer type, which the five different handler classes need.
// Slots not bound yet are null and skipped.
BaseLeadAttackHandler* LeadAttackHandler::SlotHandler(std::string_view clipName) const {
  for (BaseLeadAttackHandler* h : {static_cast<BaseLeadAttackHandler*>(_attack1Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack4Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack5Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack6Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack7Handler.get())})
    if (h && clipName == h->ClipName()) return h;
  return nullptr;
}

void LeadAttackHandler::ResetVFX() {
  for (BaseLeadAttackHandler* h : {static_cast<BaseLeadAttackHandler*>(_attack1Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack4Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack5Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack6Handler.get()),
                                   static_cast<BaseLeadAttackHandler*>(_attack7Handler.get())})
    if (h) h->ResetVFX();
}

// A counter set through SetTargets replaces the enemy manager entirely; without either the count
// is 0.
int LeadAttackHandler::LiveEnemyCount() const {
  if (_targets.liveCount) return _targets.liveCount();
  auto* enemies = Manager::GameSceneEnemyDataManager::Instance();
  return enemies ? enemies->GetActiveEnemyLiveList() : 0;
}

// Searches from the model's position and only returns the result; storing it in AttackTarget is
// left to GetAttackTarget.
engine::GameObject* LeadAttackHandler::FindAttackTarget() {
  engine::GameObject* model = WizardGo.get();
  if (!model) return nullptr;
  const engine::Vector3 at = model->transform()->position();
  if (_targets.nearest) return _targets.nearest(at);
  auto* enemies = Manager::GameSceneEnemyDataManager::Instance();
  return enemies ? enemies->FindAttackLatestTarget(at) : nullptr;
}

engine::GameObject* LeadAttackHandler::GetAttackTarget() {
  engine::GameObject* current = AttackTarget.get();
  bool find = current == nullptr;
  if (current)
    if (auto* enemy = current->GetComponent<Enemy::EnemyBaseController>())
      if (enemy->Entity && enemy->WizardStateEntity)
        find = enemy->Entity->HpNow() >= 1 && !enemy->WizardStateEntity->IsLive;
  if (find) AttackTarget = engine::Ref<engine::GameObject>(FindAttackTarget());
  // Reached with no target when the search came back empty. The mask's point is stored in
  // AttackTarget too, so the launches that read that field directly aim at it as well.
  if (!AttackTarget && Mask()) AttackTarget = Mask()->AttackTarget;
  return AttackTarget.get();
}

void LeadAttackHandler::Scan() {
  // With automatic battle off the current skill is left as it was, not cleared.
  if (!AutoMakeOn() || !Entity) return;
  // The entity answers with a bare pointer, so the loop below finds the shared pointer that owns
  // it. That way the current skill is kept alive by shared ownership; with none ready it ends up
  // null.
  Scripts::Entity::WizardSkillEntity* ready = Entity->GetLastSkillCanUseNow();
  NowWizardSkillEntity.reset();
  for (const auto& skill : Entity->listWizardSkill)
    if (skill.get() == ready) NowWizardSkillEntity = skill;
}

// Each shape needs the lead as its attack source before it is used; the skill is set later, per
// attack, by StartAttack.
void LeadAttackHandler::AddAttackType() {
  namespace T = AttackTypeHandler;
  _typedHandlers.single = std::make_unique<T::SingleAttackHandler>();
  _typedHandlers.linear = std::make_unique<T::LinearAttackHandler>();
  _typedHandlers.around = std::make_unique<T::AroundAttackHandler>();
  _typedHandlers.scope = std::make_unique<T::ScopeAttackHandler>();
  _typedHandlers.fan = std::make_unique<T::FanAttackHandler>();
  _typedHandlers.self = std::make_unique<T::SelfAttackHandler>();
  _typedHandlers.aroundContinuity = std::make_unique<T::AroundContinuityAttackHandler>();
  _typedHandlers.scopeContinuity = std::make_unique<T::ScopeContinuityAttackHandler>();
  _typedHandlers.ForEach([this](T::BaseAttackHandler& h) { h.SetAttackSource(this); });
}

// Only the two continuity shapes work over several frames, and each is ticked only while it says
// it is running. Before AddAttackType or after RemoveAttackType both are null and nothing happens.
void LeadAttackHandler::AttackUpdate() {
  if (auto* h = _typedHandlers.aroundContinuity.get(); h && h->IsRun) h->Tick();
  if (auto* h = _typedHandlers.scopeContinuity.get(); h && h->IsRun) h->Tick();
}

// Destroy runs on each shape while all of them still exist, and only then are they freed.
// Afterwards StartAttack strikes nothing until AddAttackType is called again.
void LeadAttackHandler::RemoveAttackType() {
  _typedHandlers.ForEach([](AttackTypeHandler::BaseAttackHandler& h) { h.Destroy(); });
  _typedHandlers = {};
}

// These are defined here because the header only declares the handler classes, and unique_ptr
// needs the complete type wherever it may delete one.
LeadAttackHandler::TypedHandlers::TypedHandlers() = default;
LeadAttackHandler::TypedHandlers::~TypedHandlers() = default;
LeadAttackHandler::TypedHandlers& LeadAttackHandler::TypedHandlers::operator=(TypedHandlers&&) noexcept = default;

void LeadAttackHandler::TypedHandlers::ForEach(const std::function<void(AttackTypeHandler::BaseAttackHandler&)>& fn) {
  // A shape added to the struct must be listed here too, or it would get no attack source and no
  // Destroy call.
  AttackTypeHandler::BaseAttackHandler* all[] = {single.get(), linear.get(), around.get(), scope.get(),
                                                 fan.get(), self.get(), aroundContinuity.get(), scopeContinuity.get()};
  for (auto* h : all)
    if (h) fn(*h);
}

// Effects of the previous clip are reset even when there is no current skill. For an attack state
// the target's position is then copied to DirectionPoint, so later straight shots go to where the
// target stood when the clip began.
void LeadAttackHandler::PlayAnimationByName(const std::string& animationName, float /*clipLength*/) {
  ResetVFX();
  if (!NowWizardSkillEntity) return;
  const auto state = Define::AnimationNameConst::TryGetState(animationName);
  // This relies on the order of the enum: states from Attack1 upwards count as attacks. Without a
  // target the earlier DirectionPoint stays.
  if (state && static_cast<int>(*state) >= static_cast<int>(A::Attack1))
    if (auto* target = AttackTarget.get()) DirectionPoint = target->transform()->position();
}

// Ends a cast: reports it, picks the next ready skill and sets the matching state or animation.
// Events of other owners are ignored.
void LeadAttackHandler::PlayCompleteAction(int ownerId, const engine::AnimationEvent& event) {
  if (!Entity || ownerId != Entity->WizardEntityId) return;
  IsMove = false;
  // Dispatched before NowWizardSkillEntity changes, because the payload must carry the skill that
  // has just finished.
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::OnActiveUseSkillComplete,
                       EventArgs::PooledPayload<EventArgs::ActiveUseSkillCompleteEventArgs>(NowWizardSkillEntity));
  const std::string clip = event.clip ? event.clip->name : std::string();
  if (clip == "attack5") mJoyMoveVec3 = engine::Vector3(0.0f);
  // The same choice as in Scan but without its automatic-battle test, so the next ready skill
  // becomes current in either mode.
  Scripts::Entity::WizardSkillEntity* ready = Entity->GetLastSkillCanUseNow();
  NowWizardSkillEntity.reset();
  for (const auto& skill : Entity->listWizardSkill)
    if (skill.get() == ready) NowWizardSkillEntity = skill;
  if (NowWizardSkillEntity) {
    if (WizardStateEntity) {
      WizardStateEntity->WizardState = Entity::WizardState::Idle;
      WizardStateEntity->StateWizard = A::Idle;
    }
    // The "start" clip leads into the looping flight state by name; after any other clip Scan
    // chooses again if automatic battle is on.
    if (clip == "start") {
      Logger::Info("播放飞");
      if (auto* animator = MAnimation()) animator->Play("fly", 0, 0.0f);
    } else {
      Scan();
    }
  } else {
    PlayAnimation("idle");
  }
}

// ---- launch points the lead carries without binding them ----

engine::Vector3 LeadAttackHandler::PointOr(const engine::GameObject* point) const {
  if (point) return point->transform()->position();
  const engine::GameObject* model = WizardGo.get();
  return model ? model->transform()->position() : engine::Vector3(0.0f);
}

// Flattens the direction and runs it to the skill's full reach, whether the aim is nearer or
// farther. From (0, 1, 0) towards (3, 5, 4) the direction becomes (0.6, 0, 0.8), and a reach of 10
// ends at (6, 1, 8).
engine::Vector3 LeadAttackHandler::ShotEnd(const engine::Vector3& start, const engine::Vector3& aim,
                                           const SkillPtr& skill) const {
  engine::Vector3 dir = aim - start;
  dir.y = 0.0f;
  // An aim straight above, below or on the start has no level direction to normalize. The model's
  // flattened forward is used then, and the z axis if that is vertical too.
  if (glm::length(dir) > 1e-6f) {
    dir = engine::math::Normalize(dir);
  } else if (const engine::GameObject* model = WizardGo.get()) {
    dir = model->transform()->forward();
    dir.y = 0.0f;
    dir = glm::length(dir) > 1e-6f ? engine::math::Normalize(dir) : engine::Vector3(0.0f, 0.0f, 1.0f);
  }
  // Without a skill or its first shape value the reach is 0 and the shot ends where it starts.
  const float reach = skill && !skill->typeSkillProp.empty() ? Utility::NormalizeDistance(skill->typeSkillProp[0]) : 0.0f;
  return start + dir * reach;
}

// Prepares a bullet but does not launch it: the caller still has to set its target or end point
// and call Run. Callers must test for null.
template <class B>
B* LeadAttackHandler::TakeBullet(const std::string& path, const engine::Vector3& start, const SkillPtr& skill,
                                 bool keep) {
  auto* pools = Manager::GameSceneVFXDataManager::Instance();
  Tags::VFXTag* tag = pools ? pools->GetObject(path) : nullptr;
  if (!tag) {
    Logger::Warning("没有找到特效=>" + path);
    return nullptr;
  }
  engine::GameObject* effect = tag->gameObject();
  effect->SetName(AssetUtility::FileName(path));
  B* bullet = Framework::Utilities::SceneObjectExtension::AddOrGetComponent<B>(effect);
  if (!bullet) return nullptr;
  // Pooled effects are reused along with their bullet component, so the skill, source, rotation
  // and start are written anew on each take, before the effect is handed over and the bullet is
  // listed.
  bullet->SkillEntity = skill;
  bullet->SetAttackSourceEntity(Entity);
  effect->transform()->SetRotation(engine::math::Identity());
  bullet->SetStartPosition(start);
  if (keep) AddVFX(tag);
  bullet->SetObject(effect);
  AddBullet(bullet);
  return bullet;
}

// The template's body is in this source file, so bullet kinds used from other sources need an
// instantiation here. A new kind used elsewhere without such a line fails at link time.
template Bullet::Lead::LeadSingleTrackBullet* LeadAttackHandler::TakeBullet<Bullet::Lead::LeadSingleTrackBullet>(
    const std::string&, const engine::Vector3&, const SkillPtr&, bool);
template Bullet::Lead::LeadLineBullet* LeadAttackHandler::TakeBullet<Bullet::Lead::LeadLineBullet>(
    const std::string&, const engine::Vector3&, const SkillPtr&, bool);
template Bullet::Lead::LeadAroundBullet* LeadAttackHandler::TakeBullet<Bullet::Lead::LeadAroundBullet>(
    const std::string&, const engine::Vector3&, const SkillPtr&, bool);
template Bullet::Lead::LeadScopePointBullet* LeadAttackHandler::TakeBullet<Bullet::Lead::LeadScopePointBullet>(
    const std::string&, const engine::Vector3&, const SkillPtr&, bool);

// A target is required even for the shapes that do not take one, so nothing starts while
// AttackTarget is empty.
void LeadAttackHandler::PlayAttackAction(int ownerId, const engine::AnimationEvent&) {
  if (!Entity || ownerId != Entity->WizardEntityId) return;
  if (engine::GameObject* target = AttackTarget.get()) StartAttack(target, NowWizardSkillEntity);
}

void LeadAttackHandler::StartAttack(engine::GameObject* target, const SkillPtr& skill) {
  if (!skill) return;
  auto& h = _typedHandlers;
  // Each shape is the skill's, given the skill first; a shape not made yet (before Init) is none.
  auto set = [&skill](auto& handler) {
    if (handler) handler->SetSkill(skill);
    return handler.get();
  };
  const std::vector<int>& props = skill->typeSkillProp;
  try {
    switch (skill->typeSkill) {
      case 1:
        if (auto* shape = set(h.single)) shape->Attack(target, props);
        break;
      case 2:
        if (auto* shape = set(h.linear)) shape->Attack(props);
        break;
      case 3:
        if (auto* shape = set(h.around)) shape->Attack(props);
        break;
      case 4:
        if (auto* shape = set(h.scope)) shape->Attack(target, props);
        break;
      case 5:
        if (auto* shape = set(h.fan)) shape->Attack(props);
        break;
      case 7:
        // The buff effect does not depend on the shape: it is added even when the self shape has
        // not been made.
        AddSelfBuffVFX(skill->buffId);
        if (auto* shape = set(h.self)) shape->Attack();
        break;
      case 8:
        if (auto* shape = set(h.aroundContinuity)) shape->Attack();
        break;
      case 9:
        // This shape is fixed at the target's position at the moment of the call, so it needs a
        // target and does not follow it afterwards.
        if (auto* shape = set(h.scopeContinuity); shape && target) shape->Attack(target->transform()->position());
        break;
      default:
        break;
    }
  } catch (const std::out_of_range& e) {
    // A skill row short of its shape's values: the blow is lost, the clip plays on.
    Logger::Error(std::string("技能参数错误==> ") + e.what());
  }
}

void LeadAttackHandler::PlayFixedPointVFXAction(int ownerId, const engine::AnimationEvent&) {
  if (!Entity || ownerId != Entity->WizardEntityId) return;
  const SkillPtr skill = NowWizardSkillEntity;
  engine::GameObject* target = AttackTarget.get();
  if (!skill || !target || StringExtension::IsNullOrWhiteSpace(skill->effectSkillName)) return;
  const std::string path = AssetUtility::GetVFXPath("game", skill->effectSkillName);
  // One effect per path at a time: while the earlier one is still listed, the event is ignored.
  if (HasVFX(path)) return;
  const BodyMask* mask = Mask();
  auto* bullet = TakeBullet<Bullet::Lead::LeadScopePointBullet>(
      path, PointOr(mask ? mask->LeftBullet.get() : nullptr), skill, true);
  if (!bullet) return;
  // Replaces the launch point given to TakeBullet, so the effect appears at the target and not at
  // the lead's hand.
  bullet->SetStartPosition(target->transform()->position());
  bullet->SetTarget(target);
  auto* tag = bullet->gameObject()->GetComponent<Tags::VFXTag>();
  // The duration comes from the effect itself and has to be set before Run; it is 0 when the
  // effect has no tag.
  bullet->TimeLength = tag ? tag->MaxTimeLength() : 0.0f;
  bullet->Run();
}

void LeadAttackHandler::PlayFlyVFXAction(int ownerId, const engine::AnimationEvent& event) {
  if (!Entity || ownerId != Entity->WizardEntityId) return;
  AttackEffectFly(AttackTarget.get(), event.intParameter);
}

// Launches the current skill's flying effect from the left launch point, or from the model without
// one. Nothing is launched without a skill, a model or an effect name. A null target is accepted
// here.
void LeadAttackHandler::AttackEffectFly(engine::GameObject* target, int bulletCount) {
  const SkillPtr skill = NowWizardSkillEntity;
  engine::GameObject* model = WizardGo.get();
  if (!skill || !model || StringExtension::IsNullOrWhiteSpace(skill->effectFly)) return;
  const std::string path = AssetUtility::GetVFXPath("game", skill->effectFly);
  const BodyMask* mask = Mask();
  const engine::Vector3 start = PointOr(mask ? mask->LeftBullet.get() : nullptr);
  const float flight = Utility::NormalizeDistance(skill->flyTime);
  if (bulletCount > 0) {
    // A fan over the skill's arc, all at once; the pooled-effect cache keeps one effect a path,
    // so the fan's bullets are kept only as projectiles.
    const auto& p = skill->typeSkillProp;
    // Both fan values come from the skill row: the second is the angle, the first the radius. A
    // short row gives 0 for what is absent instead of failing.
    const float angle = p.size() > 1 ? static_cast<float>(p[1]) : 0.0f;
    const float radius = p.empty() ? 0.0f : Utility::NormalizeDistance(p[0]);
    for (engine::Vector3 point : Utility::ToDrawSectorSolid(model->transform(), target ? target->transform() : nullptr,
                                                            angle, bulletCount, radius)) {
      auto* bullet = TakeBullet<Bullet::Lead::LeadSingleLineAroundBullet>(path, start, skill, false);
      // If the pool runs out midway the rest of the fan is dropped, while the bullets already
      // launched keep flying.
      if (!bullet) return;
      // Brought to the launch height so that each bullet of the fan flies level.
      point.y = start.y;
      bullet->IsAttackDestroy = false;
      bullet->SetTargetPosition(point);
      bullet->TimeLength = flight;
      bullet->Run();
    }
    return;
  }
  switch (skill->typeSkill) {
    case 1: {
      auto* bullet = TakeBullet<Bullet::Lead::LeadSingleTrackBullet>(path, start, skill, true);
      if (!bullet) return;
      // Homing on the target's body (its own node when it has no body point).
      engine::GameObject* aim = target;
      if (target)
        if (auto* body = target->GetComponentInChildren<BodyMask>(true); body && body->Body) aim = body->Body.get();
      bullet->SetTarget(aim);
      bullet->Run(flight);
      break;
    }
    case 10: {
      auto* bullet = TakeBullet<Bullet::Lead::LeadSingleLineAroundBullet>(path, start, skill, true);
      if (!bullet) return;
      // Aims at DirectionPoint, fixed by PlayAnimationByName, and not at the live target, so a
      // target that moves during the clip can be missed.
      bullet->SetTargetPosition(ShotEnd(start, DirectionPoint, skill));
      bullet->TimeLength = flight;
      bullet->Run();
      break;
    }
    default: {
      auto* bullet = TakeBullet<Bullet::Lead::LeadSingleLineBullet>(path, start, skill, true);
      if (!bullet) return;
      bullet->SetTargetPosition(ShotEnd(start, DirectionPoint, skill));
      bullet->Run(flight);
      break;
    }
  }
}

}  // namespace Game::Scripts::Game::Lead
