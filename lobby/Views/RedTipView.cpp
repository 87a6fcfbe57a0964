/*
 * Shows or hides three image dots from conditions computed in LobbyFeatures. The start, the bus
 * events and a one-second timer all end in Decide, which turns a fresh condition and the
 * remembered tab selection into the image's active flag. Hide is the opposite path, taken when a
 * tab is selected. Awake records the newest instance in a slot of its engine, so callers reach it
 * through Instance without holding a reference.
 */
#include "lobby/Views/RedTipView.h"

#include "data/Events.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "lobby/Events.h"
#include "lobby/Views/LobbyFeatures.h"

namespace {
// The engine's current dots; an engine service, so separate engines never share one.
struct RedTipSlot {
  engine::Ref<RedTipView> current;
};
}  // namespace

namespace LobbyFeatures = Game::Scripts::Game::UIViews::LobbyFeatures;

const engine::FieldTable& RedTipView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<RedTipView>()
                                              .Field("redTip_skill", &RedTipView::redTip_skill)
                                              .Field("redTip_player", &RedTipView::redTip_player)
                                              .Field("redTip_bx", &RedTipView::redTip_bx);
  return table;
}

RedTipView* RedTipView::Instance() {
  auto* e = engine::Engine::Current();
  auto* slot = e ? e->Get<RedTipSlot>() : nullptr;
  return slot ? slot->current.get() : nullptr;
}

void RedTipView::Awake() {
  gameObject()->engine().GetOrAdd<RedTipSlot>().current = engine::Ref<RedTipView>(this);
  if (auto* bus = Framework::Manager::EventManager::Instance()) {
    bus->AddListener(Framework::Events::SyncMainPlayer, this, &RedTipView::RedTipInfo);
    bus->AddListener(Framework::Events::UpJhAndBxCanUse, this, &RedTipView::RedTipInfo);
    bus->AddListener(Framework::Events::Main_ShowTopAndBottom, this, &RedTipView::RedTipInfo);
  }
}

void RedTipView::Start() { RedTipInfo(); }

void RedTipView::OnDestroy() {
  if (auto* bus = Framework::Manager::EventManager::Instance()) {
    bus->RemoveListener(Framework::Events::SyncMainPlayer, this, &RedTipView::RedTipInfo);
    bus->RemoveListener(Framework::Events::UpJhAndBxCanUse, this, &RedTipView::RedTipInfo);
    bus->RemoveListener(Framework::Events::Main_ShowTopAndBottom, this, &RedTipView::RedTipInfo);
  }
}

void RedTipView::Update() {
  sinceCheck_ += engine::Time::deltaTime();
  if (sinceCheck_ < 1.0f) return;
  // Set to zero instead of reduced by 1, so one long frame causes a single check and not several
  // in a row.
  sinceCheck_ = 0;
  Decide(bx_, LobbyFeatures::ChestDot());
}

void RedTipView::RedTipInfo() {
  Decide(skill_, LobbyFeatures::SkillDot());
  Decide(player_, LobbyFeatures::PlayerDot());
  Decide(bx_, LobbyFeatures::ChestDot());
}

// Suppose a dot is due and its tab is selected: seen becomes true, and later checks that are still
// due keep the image off. The first check with due false clears seen, so the next true one lights
// the dot again.
void RedTipView::Decide(Dot& dot, bool due) {
  if (!due) dot.seen = false;
  dot.due = due;
  if (auto* img = dot.image->get()) img->gameObject()->SetActive(due && !dot.seen);
}

void RedTipView::Hide(Dot& dot) {
  // A selection while nothing is due leaves seen false, so a cause that arises later still shows.
  if (dot.due) dot.seen = true;
  if (auto* img = dot.image->get()) img->gameObject()->SetActive(false);
}
