/*
 * Plays each part of the opening as a chain: Init fades the veil, StartPianTou hides it and starts
 * the first strip, and Update starts the second once the first has slid away. The first part puts
 * the typed line and a wait for the press between the fade and the start. Fades and typing are
 * tweens whose callbacks hold handles and test them, since the view or its objects may be gone by
 * then. A missing veil or text skips its own step without stopping the chain.
 */
#include "lobby/Tutorial/PianTouView.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Tutorial/PianTouItem.h"
#include "lobby/Tutorial/ShouShiTip.h"

namespace {
using Framework::Utilities::Logger;

PianTouStrip* StripOf(engine::GameObject* go) { return go ? go->GetComponent<PianTouStrip>() : nullptr; }

void PlaySound(const char* name) {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", name));
}
}  // namespace

// ---- the shared part ----

void PianTouViewBase::StartStrip(engine::GameObject* go) {
  PianTouStrip* strip = StripOf(go);
  if (!strip) {
    Logger::Error(gameObject()->name() + ": 漫画条缺失");
    return;
  }
  // This direct advance shows the first panel at once; with the timer alone the strip would stay
  // without one until the countdown ran out.
  strip->UpBtn();
  StartRoutine(strip->Timer());
}

void PianTouViewBase::StartPianTou() { StartStrip(FirstStrip()); }

// The view learns that the first strip has left by watching its position. The flag is cleared
// before the second strip starts, so that happens once, and a missing second strip is logged once
// and not on every frame.
void PianTouViewBase::Update() {
  engine::GameObject* first = FirstStrip();
  if (!first || !SecondPending()) return;
  // The first strip stands at y 0 and z 0: it has left once its slide has reached x -1500.
  const engine::Vector3 at = first->transform()->localPosition();
  // All three axes must match within 0.001: x -1500.0004 passes, while -1499.9 waits for a later
  // frame. A first strip placed at y 5 would never match, and the second would not start.
  if (std::fabs(at.x - kSlideOutX) > 1e-3f || std::fabs(at.y) > 1e-3f || std::fabs(at.z) > 1e-3f) return;
  SecondPending() = false;
  StartStrip(SecondStrip());
}

// The target is transparent black, so the tint moves to black while the alpha falls. With no veil,
// `then` runs inside this call, before Init returns.
void PianTouViewBase::FadeVeil(float seconds, std::function<void()> then) {
  engine::Image* veil = xuhuaBg.get();
  if (!veil) {
    Logger::Error(gameObject()->name() + ": 没有 xuhuaBg");
    then();
    return;
  }
  engine::Ref<engine::Image> ref(veil);
  engine::tw::ColorTo([ref] { return ref ? ref->GetColor() : engine::Color{0, 0, 0, 0}; },
                      [ref](engine::Color c) {
                        if (ref) ref->SetColor(c);
                      },
                      engine::Color{0, 0, 0, 0}, seconds)
      .SetTarget(veil->gameObject())
      .OnComplete(std::move(then));
}

// ---- the first part ----

const engine::FieldTable& PianTouView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTouView>()
                                              .Field("xuhuaBg", &PianTouViewBase::xuhuaBg)
                                              .Field("text", &PianTouView::text)
                                              .Field("piantouItem1", &PianTouView::piantouItem1)
                                              .Field("piantouItem6", &PianTouView::piantouItem6)
                                              .Field("xuhuanBtn", &PianTouView::xuhuanBtn);
  return table;
}

// The press stays off until PointAtLine turns it on, so a touch during the fade or the typing
// cannot start the strips early.
void PianTouView::Init() {
  if (auto* b = xuhuanBtn.get()) b->SetInteractable(false);
  FadeVeil(kVeilSeconds, &PianTouView::TypeLine);
}

void PianTouView::TypeLine() {
  PlaySound("typing");
  engine::Text* line = text.get();
  // Stopping here without a text object would leave the press disabled and the part stuck.
  if (!line) {
    PointAtLine();
    return;
  }
  engine::Ref<engine::Text> ref(line);
  engine::Ref<PianTouView> self(this);
  engine::tw::Text(
      [ref](const std::string& s) {
        if (ref) ref->SetText(s);
      },
      kLine, kTypingSeconds, true)
      .SetEase(engine::Ease::Linear)
      .SetTarget(line->gameObject())
      .OnComplete([self] {
        if (self) self->PointAtLine();
      });
}

// No button and a zero size ask the overlay for the hand alone, with no dimming or bubble. The
// position is then used as given: a line at (100, 50) sends the hand to (420, -150).
void PianTouView::PointAtLine() {
  if (auto* tip = ShouShiTip::Instance()) {
    const engine::Vector3 at = text ? text->gameObject()->transform()->localPosition() : engine::Vector3(0.0f);
    tip->ShowShouShi({0, 0}, {0, 0, 0}, {0, 0, 0}, "", nullptr, at + engine::Vector3(320, -200, 0), 0);
  }
  if (auto* b = xuhuanBtn.get()) b->SetInteractable(!started_);
}

void PianTouView::SubscribeEvents() {
  if (auto* b = xuhuanBtn.get()) press_ = b->onClick.AddListener(this, [this] { StartPianTou(); });
}

void PianTouView::UnSubscribeEvents() { press_.Disconnect(); }

void PianTouView::StartPianTou() {
  if (started_) return;
  started_ = true;
  if (auto* b = xuhuanBtn.get()) b->SetInteractable(false);
  if (auto* tip = ShouShiTip::Instance()) tip->CloseView();
  if (auto* veil = xuhuaBg.get()) veil->gameObject()->SetActive(false);
  if (auto* line = text.get()) line->gameObject()->SetActive(false);
  PianTouViewBase::StartPianTou();
}

// ---- the second and third parts ----

const engine::FieldTable& PianTou2View::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTou2View>()
                                              .Field("xuhuaBg", &PianTouViewBase::xuhuaBg)
                                              .Field("piantouItem2", &PianTou2View::piantouItem2)
                                              .Field("piantouItem3", &PianTou2View::piantouItem3);
  return table;
}

// The pointer names the base's method, but StartPianTou is virtual, so the call lands in this
// class's override, which hides the veil first.
void PianTou2View::Init() { FadeVeil(kVeilSeconds, &PianTouViewBase::StartPianTou); }

void PianTou2View::StartPianTou() {
  if (auto* veil = xuhuaBg.get()) veil->gameObject()->SetActive(false);
  PianTouViewBase::StartPianTou();
}

const engine::FieldTable& PianTou3View::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTou3View>()
                                              .Field("xuhuaBg", &PianTouViewBase::xuhuaBg)
                                              .Field("piantouItem4", &PianTou3View::piantouItem4)
                                              .Field("piantouItem5", &PianTou3View::piantouItem5);
  return table;
}

void PianTou3View::Init() {
  gameObject()->SetAsLastSibling();
  FadeVeil(kVeilSeconds, &PianTouViewBase::StartPianTou);
}

void PianTou3View::StartPianTou() {
  // After the fade the veil is transparent but still an active object, so it is switched off
  // before the strip starts.
  if (auto* veil = xuhuaBg.get()) veil->gameObject()->SetActive(false);
  PianTouViewBase::StartPianTou();
}
