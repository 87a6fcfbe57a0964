#include "character/Views/PlayerRewImage.h"

#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiGeometry.h"

const engine::FieldTable& PlayerRewImage::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerRewImage>();
  return table;
}

void PlayerRewImage::Awake() { canvasRec = gameObject()->rectTransform(); }

bool PlayerRewImage::ToLocal(const engine::Vector2& screen, engine::Vector2& local) const {
  // The picture lies on a screen-space canvas: its points need no camera.
  return canvasRec && engine::ui::ScreenPointToLocalPointInRectangle(canvasRec, screen, nullptr, local);
}

void PlayerRewImage::OnBeginDrag(engine::PointerEventData& e) {
  if (canvasRec) pos = engine::Vector3(canvasRec->anchoredPosition(), 0.0f);
  engine::Vector2 local;
  if (ToLocal(e.position, local)) mousePos = local;
}

void PlayerRewImage::OnDrag(engine::PointerEventData& e) {
  engine::Vector2 p;
  if (!ToLocal(e.position, p)) return;
  const float dx = p.x - mousePos.x;
  mousePos = p;
  auto* items = engine()->Get<Game::Scripts::Game::Manager::ItemManager>();
  engine::GameObject* model = items ? items->movePlayerModule.get() : nullptr;
  // No lobby model (a battle has taken it away): the drag turns nothing.
  if (!model || dx == 0.0f) return;
  model->transform()->Rotate(engine::Vector3(0.0f, dx, 0.0f));  // about its own vertical axis
}

void PlayerRewImage::OnEndDrag(engine::PointerEventData&) {}
