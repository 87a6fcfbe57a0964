/*
 * Decides whether a control may be operated and shows its state as a tint. The checks walk from
 * the object up through its parents, while the control's own flags change in the setter and the
 * pointer handlers, each of which ends in ApplyTint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace ui {

namespace {
// Walks the enclosing canvas groups up to the first that ignores its parents.
bool GroupsAllow(const GameObject* o, bool needRaycasts) {
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
      // A group's own flags are tested before ignoreParentGroups, so a group that cuts off its
      // parents can still refuse. A disabled group is skipped entirely and does not end the walk.
      if (!g->interactable || (needRaycasts && !g->blocksRaycasts)) return false;
      if (g->ignoreParentGroups) break;
    }
  return true;
}
}  // namespace

bool GroupsAllowInteraction(const GameObject* o) { return GroupsAllow(o, false); }

bool CanReceivePress(const GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  // Separate from the group walk because that one may stop early, whereas a zero scale on any
  // ancestor flattens the object.
  for (const GameObject* p = o; p; p = p->parent()) {
    const Vector3& s = p->transform()->localScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
  }
  return GroupsAllow(o, true);
}

}  // namespace ui

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && ui::GroupsAllowInteraction(gameObject()); }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // Tested before pressed_, so a control disabled while held shows the disabled tint at once.
  if (!interactable_)
    g->SetTint({0.78f, 0.78f, 0.78f, 0.5f});
  else if (pressed_)
    g->SetTint({0.78f, 0.78f, 0.78f, 1.0f});
  else
    g->SetTint({1, 1, 1, 1});
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared without asking IsInteractable; otherwise a control disabled during a press would stay
  // pressed.
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnEnable() {
  pressed_ = false;
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  ApplyTint();
}

const FieldTable& Selectable::Schema() {
  static const FieldTable table = FieldTable::Of<Selectable>()
                                      .Field("interactable", &Selectable::interactable_)
                                      .Field("targetGraphic", &Selectable::targetGraphic);
  return table;
}

}  // namespace engine
