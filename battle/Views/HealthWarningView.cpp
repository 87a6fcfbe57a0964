/*
 * Pulses a full-screen image between transparent and opaque while the lead's life is low. Showing
 * the view starts a fade out, whose completion starts the fade in, whose completion starts the
 * fade out again, so the loop lives in the tween callbacks and pulse_ holds the half now running.
 * Life reports change the sprite and the shared speed without touching the running half. The
 * lead's death or rebirth closes the view.
 */
#include "battle/Views/HealthWarningView.h"

#include "battle/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"

namespace Game::Scripts::Game::UIViews::HealthWarning {

namespace Events = Framework::Events;
using Framework::Manager::EventManager;

const engine::FieldTable& HealthWarningView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<HealthWarningView>()
                                              .Field("bg", &HealthWarningView::bg)
                                              .Field("xue1", &HealthWarningView::xue1)
                                              .Field("xue2", &HealthWarningView::xue2)
                                              .Field("touming", &HealthWarningView::touming)
                                              .Field("speed", &HealthWarningView::speed);
  return table;
}

void HealthWarningView::Init() {
  BaseView::Init();
  // May run while the view is already showing; NotBloodTime kills the running half first, so
  // pulses do not pile up.
  shown_ = true;
  NotBloodTime();
}

void HealthWarningView::Hide() {
  BaseView::Hide();
  shown_ = false;
  // Killing the current half ends the whole loop, since the next half is started only by its
  // completion.
  pulse_.Kill();
}

void HealthWarningView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // Shown again while it shows (at every low-life report), it already listens.
  if (listening_) return;
  if (auto* bus = EventManager::Instance()) {
    // Set only once a bus is found, so a showing without one leaves the next showing free to
    // register.
    listening_ = true;
    bus->AddListener(Events::OnLeadRebirth, this, &HealthWarningView::OnLeadRebirth);
    bus->AddListener(Events::OnLeadDead, this, &HealthWarningView::OnLeadDead);
    bus->AddListener(Events::OnLeadHpWarning, this, &HealthWarningView::ShowNotBlood);
  }
}

void HealthWarningView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  if (!listening_) return;
  // Cleared even when the bus is gone; otherwise the next showing would think it still listens and
  // register nothing.
  listening_ = false;
  if (auto* bus = EventManager::Instance()) {
    bus->RemoveListener(Events::OnLeadRebirth, this, &HealthWarningView::OnLeadRebirth);
    bus->RemoveListener(Events::OnLeadDead, this, &HealthWarningView::OnLeadDead);
    bus->RemoveListener(Events::OnLeadHpWarning, this, &HealthWarningView::ShowNotBlood);
  }
}

void HealthWarningView::NotBloodTime() {
  engine::Image* img = bg.get();
  if (!img) return;
  pulse_.Kill();
  engine::tw::KillTweensOf(img->gameObject());
  engine::Ref<engine::Image> ref(img);
  // Each half is made when it starts, so a new speed applies from the next half.
  pulse_ = engine::tw::ColorTo([ref] { return ref.get() ? ref.get()->GetColor() : engine::Color(); },
                               [ref](engine::Color c) { if (auto* i = ref.get()) i->SetColor(c); },
                               engine::Color(0, 0, 0, 0), speed)
               .SetTarget(img->gameObject())
               .OnComplete([self = engine::Ref<HealthWarningView>(this)] {
                 // The view is looked up again at completion; if it no longer exists the loop ends
                 // here.
                 if (auto* view = self.get()) view->FadeIn();
               });
}

void HealthWarningView::FadeIn() {
  engine::Image* img = bg.get();
  if (!img) return;
  engine::Ref<engine::Image> ref(img);
  // Needs no kill beforehand: it is reached from the completion of the fade out, when that tween
  // is done.
  pulse_ = engine::tw::ColorTo([ref] { return ref.get() ? ref.get()->GetColor() : engine::Color(); },
                               [ref](engine::Color c) { if (auto* i = ref.get()) i->SetColor(c); },
                               engine::Color(1, 1, 1, 1), speed)
               .SetTarget(img->gameObject())
               .OnComplete([self = engine::Ref<HealthWarningView>(this)] {
                 if (auto* view = self.get()) view->NotBloodTime();
               });
}

void HealthWarningView::ShowNotBlood(const EventArgs::HpWarningEventArgs& args) {
  // A unit without a maximum has no ratio to warn about.
  if (args.TotalValue <= 0) return;
  // The casts keep the fraction. With a maximum of 1000, 80 gives 0.08: xue1 and 1 s per half. 40
  // gives 0.04: xue2 and 0.5 s per half.
  const float ratio = static_cast<float>(args.CurrentValue) / static_cast<float>(args.TotalValue);
  // The bounds leave no gap: exactly 0.05 belongs to the very low case and exactly 0.1 to the low
  // one. Above 0.1 neither branch runs, and the sprite and speed stay as they were.
  if (ratio > kVeryLowRatio && ratio <= kLowRatio) {
    if (auto* img = bg.get()) img->SetSprite(xue1);
    speed = kLowSpeed;
  } else if (ratio <= kVeryLowRatio) {
    if (auto* img = bg.get()) img->SetSprite(xue2);
    speed = kVeryLowSpeed;
  }
}

// Closes for whichever id is reported; the argument is not looked at.
void HealthWarningView::OnLeadDead(const std::string&) { Close(); }

void HealthWarningView::OnLeadRebirth() { Close(); }

void HealthWarningView::Close() { Framework::Manager::CloseView(Key); }

}  // namespace Game::Scripts::Game::UIViews::HealthWarning
