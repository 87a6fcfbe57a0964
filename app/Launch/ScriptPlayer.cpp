#include "app/Launch/ScriptPlayer.h"

#include <typeindex>
#include <typeinfo>
#include <utility>

#include "app/Launch/ScriptedPress.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework {

namespace {

using Utilities::Logger;

// The script's own finger for drags, apart from the mouse and the scripted player's thumb (0).
constexpr int kDragPointer = 1001;
// Sums of frame steps fall a hair short of a whole wait.
constexpr double kTimeSlack = 1e-6;

// Shown: active in the hierarchy with no enclosing object at scale 0 (how the view manager hides
// a closed view), so a finger could reach it.
bool Shown(const engine::GameObject* o) {
  if (!o || !o->activeInHierarchy() || o->IsDestroying()) return false;
  for (const engine::GameObject* p = o; p; p = p->parent()) {
    const engine::Vector3& s = p->transform()->localScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
  }
  return true;
}

bool Shown(const engine::Component* c) { return c && !c->IsDestroying() && c->isActiveAndEnabled() && Shown(c->gameObject()); }

// Components of exactly `type`, shown, in hierarchy order (parents before children, siblings in
// order, an object's components in order).
void CollectShown(engine::GameObject* o, std::type_index type, std::vector<engine::Component*>& out) {
  if (!Shown(o)) return;
  for (const auto& c : o->components()) {
    engine::Component& component = *c;
    if (std::type_index(typeid(component)) == type && Shown(&component)) out.push_back(&component);
  }
  for (size_t i = 0; i < o->childCount(); ++i) CollectShown(o->GetChild(i), type, out);
}

}  // namespace

struct ScriptPlayer::State {
  engine::Engine* engine = nullptr;
  std::vector<ScriptStep> steps;
  size_t next = 0;
  bool started = false;  // the step at `next` has begun
  double startedAt = 0;  // ... at this time of the frame loop's clock
  bool failed = false;
  std::string failure;
  // The drag under way: its pointer is down.
  bool dragging = false;
  engine::Vector2 dragFrom{0.0f}, dragAt{0.0f};

  enum class Outcome { Pending, Done, DoneInput, Failed };

  double Now() const { return engine->time().unscaledTime; }
  engine::InputQueue& Input() { return engine->GetOrAdd<engine::InputQueue>(); }

  static std::string Label(const ScriptStep& s) { return "line " + std::to_string(s.line) + " (" + s.text + ")"; }

  // The component TARGET names; null with `why` when there is none (yet).
  engine::Component* Owner(const ScriptStep& s, std::string& why) const {
    auto& registry = engine::ComponentRegistry::Of(*engine);
    int ordinal = s.ordinal;
    if (ordinal == 0) {
      auto* views = Manager::UIManager::Existing();
      const Manager::UIManagerModel* model = views ? views->Find(s.target) : nullptr;
      // A view that another view keeps (a tab of a page) is not the view manager's: a name it
      // never opened that is a registered class names its first shown component.
      if (!model && registry.Find(s.target)) ordinal = 1;
    }
    if (ordinal == 0) {
      auto* views = Manager::UIManager::Existing();
      const Manager::UIManagerModel* model = views ? views->Find(s.target) : nullptr;
      engine::GameObject* root = model && !model->IsLoading ? model->UI.get() : nullptr;
      if (!root) {
        why = !model             ? "no view " + s.target + " has been opened"
              : model->IsLoading ? "the view " + s.target + " is still loading"
                                 : "the view " + s.target + " was destroyed";
        return nullptr;
      }
      // The view's own component: the first on its root whose field table has the field ("."
      // is the root itself, whatever describes it).
      engine::Component* first = nullptr;
      for (const auto& c : root->components()) {
        engine::Component& component = *c;
        if (component.IsDestroying()) continue;
        if (s.field == ".") return &component;
        const auto* entry = registry.FindType(typeid(component));
        if (!entry || !entry->fields) continue;
        if (!first) first = &component;
        if (entry->fields->Lookup(component, s.field).kind != engine::FieldTable::Reference::Kind::Missing)
          return &component;
      }
      why = first ? "the view " + s.target + " has no field " + s.field : "the view " + s.target + " has no described component";
      return nullptr;
    }
    const auto* entry = registry.Find(s.target);
    if (!entry) {
      why = "no registered class " + s.target;
      return nullptr;
    }
    std::vector<engine::Component*> shown;
    for (const auto& root : engine->scene().roots()) CollectShown(root.get(), entry->type, shown);
    if (shown.size() < static_cast<size_t>(ordinal)) {
      why = std::to_string(shown.size()) + " shown " + s.target + ", none #" + std::to_string(ordinal);
      return nullptr;
    }
    return shown[static_cast<size_t>(ordinal) - 1];
  }

  // The shown object of the control FIELD names; null with `why` otherwise.
  engine::GameObject* Control(const ScriptStep& s, std::string& why) const {
    engine::Component* owner = Owner(s, why);
    if (!owner) return nullptr;
    engine::GameObject* control = nullptr;
    if (s.field == ".") {
      control = owner->gameObject();
    } else {
      const engine::Component& component = *owner;
      const auto* entry = engine::ComponentRegistry::Of(*engine).FindType(typeid(component));
      using Kind = engine::FieldTable::Reference::Kind;
      const auto ref = entry && entry->fields ? entry->fields->Lookup(component, s.field) : engine::FieldTable::Reference{};
      const std::string name = s.target + (s.ordinal ? "#" + std::to_string(s.ordinal) : "") + " " + s.field;
      if (ref.kind == Kind::Missing) {
        why = s.target + " has no field " + s.field;
        return nullptr;
      }
      if (ref.kind == Kind::Value) {
        why = name + " holds a value, not a control";
        return nullptr;
      }
      if (ref.kind == Kind::Single && s.index) {
        why = name + " is not a list";
        return nullptr;
      }
      if (ref.kind == Kind::List && !s.index) {
        why = name + " is a list: name an entry as " + s.field + "[i]";
        return nullptr;
      }
      const size_t at = s.index.value_or(0);
      if (at >= ref.targets.size()) {
        why = name + " has " + std::to_string(ref.targets.size()) + " entries, none [" + std::to_string(at) + "]";
        return nullptr;
      }
      engine::Object* target = ref.targets[at];
      if (auto* go = dynamic_cast<engine::GameObject*>(target))
        control = go;
      else if (auto* c = dynamic_cast<engine::Component*>(target))
        control = c->gameObject();
      if (!control) {
        why = name + " is empty";
        return nullptr;
      }
    }
    if (!control->rectTransform()) {
      why = control->name() + " is not on the user interface";
      return nullptr;
    }
    if (!Shown(control)) {
      why = control->name() + " is not shown (inactive or hidden)";
      return nullptr;
    }
    return control;
  }

  // The control, or Pending while the grace lasts, or Failed after it.
  Outcome Find(const ScriptStep& s, engine::GameObject*& control) {
    std::string why;
    control = Control(s, why);
    if (control) return Outcome::Done;
    if (Now() - startedAt + kTimeSlack < kGraceSeconds) return Outcome::Pending;
    failure = "script " + Label(s) + ": " + why;
    return Outcome::Failed;
  }

  Outcome Press(const ScriptStep& s) {
    engine::GameObject* control = nullptr;
    if (Outcome o = Find(s, control); o != Outcome::Done) return o;
    // A covered or disabled control takes nothing, as under a finger; the helper logs it.
    PressSceneObject(*engine, control, "script " + Label(s));
    return Outcome::DoneInput;
  }

  Outcome Drag(const ScriptStep& s) {
    const engine::Vector2 by{s.dx, s.dy};
    if (!dragging) {
      engine::GameObject* control = nullptr;
      if (Outcome o = Find(s, control); o != Outcome::Done) return o;
      dragFrom = dragAt = engine::ui::ScreenCenter(control->rectTransform());
      Input().PushPointerDown(dragFrom.x, dragFrom.y, kDragPointer);
      dragging = true;
      startedAt = Now();  // the drag's own clock starts with the press
      Logger::Info("script " + Label(s) + ": drag from (" + std::to_string(dragFrom.x) + ", " +
                   std::to_string(dragFrom.y) + ")");
      return Outcome::Pending;
    }
    const double held = Now() - startedAt + kTimeSlack;
    const float along = held >= kDragMove ? 1.0f : static_cast<float>(held / kDragMove);
    const engine::Vector2 to = dragFrom + by * along;
    if (to != dragAt) {
      dragAt = to;
      Input().PushPointerMove(to.x, to.y, kDragPointer);
    }
    if (held < kDragHold) return Outcome::Pending;
    Input().PushPointerUp(dragAt.x, dragAt.y, kDragPointer);
    dragging = false;
    return Outcome::DoneInput;
  }

  Outcome Type(const ScriptStep& s) {
    engine::GameObject* control = nullptr;
    if (Outcome o = Find(s, control); o != Outcome::Done) return o;
    auto* field = control->GetComponent<engine::InputField>();
    if (!field) {
      failure = "script " + Label(s) + ": " + control->name() + " is no input field";
      return Outcome::Failed;
    }
    // A tap focuses the field; then the keyboard's keys: the old text erased, the new typed,
    // Return to end the edit.
    PressSceneObject(*engine, control, "script " + Label(s));
    auto* ui = engine::UiSystem::Find();
    if (!ui || ui->focused() != field) {
      Logger::Error("script " + Label(s) + ": the input field was not focused; nothing typed");
      return Outcome::DoneInput;
    }
    engine::InputQueue& input = Input();
    const std::string& old = field->text();
    for (size_t i = 0; i < old.size();) {
      engine::NextCodepoint(old, i);
      input.PushKey(engine::Key::Backspace);
      input.PushKeyUp(engine::Key::Backspace);
    }
    if (!s.typed.empty()) input.PushText(s.typed);
    input.PushKey(engine::Key::Return);
    input.PushKeyUp(engine::Key::Return);
    return Outcome::DoneInput;
  }

  Outcome Run(const ScriptStep& s) {
    switch (s.verb) {
      case ScriptStep::Verb::Wait:
        return Now() - startedAt + kTimeSlack >= s.seconds ? Outcome::Done : Outcome::Pending;
      case ScriptStep::Verb::Press:
        return Press(s);
      case ScriptStep::Verb::Drag:
        return Drag(s);
      case ScriptStep::Verb::Type:
        return Type(s);
    }
    return Outcome::Done;
  }
};

ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptStep> steps) : state_(std::make_unique<State>()) {
  state_->engine = &engine;
  state_->steps = std::move(steps);
}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::Frame() {
  State& st = *state_;
  // Steps that take no input follow each other in one frame; after a tap, a drag or a text the
  // next step begins in the next frame, once that input has been handled.
  while (!st.failed && st.next < st.steps.size()) {
    const ScriptStep& step = st.steps[st.next];
    if (!st.started) {
      st.started = true;
      st.startedAt = st.Now();
    }
    const State::Outcome outcome = st.Run(step);
    if (outcome == State::Outcome::Pending) return;
    if (outcome == State::Outcome::Failed) {
      st.failed = true;
      Logger::Error(st.failure);
      st.engine->RequestQuit();
      return;
    }
    ++st.next;
    st.started = false;
    if (st.next == st.steps.size()) Logger::Info("script: every step done");
    if (outcome == State::Outcome::DoneInput) return;
  }
}

bool ScriptPlayer::done() const { return state_->next >= state_->steps.size(); }
bool ScriptPlayer::failed() const { return state_->failed; }
const std::string& ScriptPlayer::failure() const { return state_->failure; }
int ScriptPlayer::pendingLine() const { return done() ? 0 : state_->steps[state_->next].line; }

}  // namespace Framework
