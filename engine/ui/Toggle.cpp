/*
 * Keeps a toggle's state, its check graphic and its group in step. Changes go through Toggle::Set,
 * which applies the group's rule, stores the state, shows the graphic, has the group switch the
 * others off and then raises the event. The group lists toggles that registered while enabled, and
 * leaving happens on disable, destroy or a change of group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = g;
  // A disabled toggle only remembers its group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    if (isOn_) g->NotifyOn(this, false);
  }
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The only toggle that is on in a group that must keep one stays on.
    if (!on && !g->allowSwitchOff) {
      bool otherOn = false;
      for (auto& r : g->toggles_)
        if (Toggle* t = r.get(); t && t != this && t->isOn_) otherOn = true;
      if (!otherOn && isOn_) return;
    }
  }
  if (isOn_ == on) {
    ShowGraphic();  // the check graphic may have been set after the state
    return;
  }
  // Stored before anyone is told, so handlers of the toggles being switched off already see this
  // one on.
  isOn_ = on;
  ShowGraphic();
  if (on && g && isActiveAndEnabled()) g->NotifyOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* gr = graphic.get()) gr->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->Register(this);
    if (isOn_) g->NotifyOn(this, false);
  }
  ShowGraphic();
}

// isOn_ is kept, so a toggle that comes back on switches the others off silently in OnEnable.
void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

const FieldTable& Toggle::Schema() {
  static const FieldTable table = FieldTable::Of<Toggle>()
                                      .Include(Selectable::Schema())
                                      .Field("isOn", &Toggle::isOn_)
                                      .Field("graphic", &Toggle::graphic)
                                      .Field("group", &Toggle::group_);
  return table;
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveOn() != nullptr; }

Toggle* ToggleGroup::FirstActiveOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn_) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, since Set would otherwise refuse to switch off the last one.
  allowSwitchOff = true;
  for (size_t i = 0; i < toggles_.size(); ++i)
    if (Toggle* t = toggles_[i].get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Writes the state directly instead of calling Set, so the keep-one rule cannot block it. With A
// on and B switched on, A's handlers hear false before B's hear true. Indexing tolerates handlers
// that change the list.
void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].get();
    if (!t || t == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::EnsureValid() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isActiveAndEnabled()) {
      t->SetIsOn(true);
      // Leaves at once, as a handler run by SetIsOn may have changed the list being iterated.
      return;
    }
}

void ToggleGroup::Start() { EnsureValid(); }

const FieldTable& ToggleGroup::Schema() {
  static const FieldTable table = FieldTable::Of<ToggleGroup>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  return table;
}

}  // namespace engine
