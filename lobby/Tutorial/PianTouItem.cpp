/*
 * Plays the opening comic strip by strip. A press or the strip's timer calls UpBtn, which reveals
 * the next child panel through fades and up to two motions, and a finished reveal calls Ready to
 * let the strip go on. After its last panel a strip slides aside, except the closing one, which
 * ends its part of the tutorial. The three strip classes share this logic and differ in a constant
 * StripKind holding the panel effects, the closing strip's name and the function that ends the
 * part.
 */
#include "lobby/Tutorial/PianTouItem.h"

#include <memory>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Events.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/StartLevelSequence.h"

namespace {

using Framework::Utilities::Logger;
using Kind = PanelMotion::Kind;

// The strips each kind created last: weak handles, an engine service, so separate engines
// never share one.
struct StripSlots {
  engine::Ref<PianTouItem> first;
  engine::Ref<PianTou2Item> second;
  engine::Ref<PianTou3Item> third;
};

// Null without a current engine, or before the first strip of any kind has woken in it.
StripSlots* Slots() {
  auto* e = engine::Engine::Current();
  return e ? e->Get<StripSlots>() : nullptr;
}

Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainPlayer() : nullptr;
}

// Without a player the step is dropped, while the callers still close their views and go on.
void SetStep(int step) {
  if (auto* player = Player()) player->YinDaoNum = step;
}

void Dispatch(const Framework::Manager::EventKey<void>& key) {
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(key);
}

// The first part ends with the first battle: the step moves to the battle's, the pointer and the
// comic go, and the level the chapter page selected starts, whatever the stamina (a new player
// can always play the opening's battle; only a cost the balance covers is charged).
void EndFirstPart() {
  // Lives to the end of the function, so starting the level falls within the same ledger action as
  // the step change.
  Framework::DataSource::Ledger::Action action("opening, first part");
  SetStep(2);
  if (auto* tip = ShouShiTip::Instance()) tip->CloseView();
  Framework::Manager::CloseView(PianTouView::Key);
  Game::Scripts::Game::UIViews::StartLevelSequence(Game::Scripts::Game::UIViews::StaminaRule::StartAnyway);
}

// The second part leads to the personal goal card's hint.
void EndSecondPart() {
  {
    // The inner braces end this action before the event goes out, so the listeners' work is not
    // part of it. The step is already 8 by then, for a listener that reads it.
    Framework::DataSource::Ledger::Action action("opening, second part");
    Framework::Manager::CloseView(PianTou2View::Key);
    SetStep(8);
  }
  Dispatch(Framework::Events::YinDao);
}

// The third part lets the battle coordinator announce a newly opened feature.
void EndThirdPart() {
  {
    Framework::DataSource::Ledger::Action action("opening, third part");
    Framework::Manager::CloseView(PianTou3View::Key);
    SetStep(12);
  }
  // Sent after the step has become 12 and the action has ended, in the same order as in the second
  // part.
  Dispatch(Framework::Events::GetNewFuction);
}

constexpr engine::Vector3 kOne{1.0f, 1.0f, 1.0f};

// The reveals are matched by panel name, so their order here is free: panels appear in child
// order, and one that is not listed simply fades in. The closing strip's name must equal the
// object's name letter for letter.
const StripKind kFirstKind{
    "PianTouItem",
    10,
    "pinatouItem6",
    {
        {"Image_d1", {"Image"}, {{Kind::Scale, "Image", {1.2f, 1.2f, 1.2f}, 0.7f, true, true}}},
        {"Image_d6_1", {"Image"}, {{Kind::Scale, "Image", kOne, 0.7f, true, true}}},
        {"Image_d6_2", {"Image"}, {{Kind::Scale, "Image", kOne, 0.7f, true, true}}},
    },
    &EndFirstPart,
};

// In Image_d2_2 both children fade in together with the panel while Image slides to local x 540 in
// half a second, since its motion does not wait for the fade.
const StripKind kSecondKind{
    "PianTou2Item",
    11,
    "pinatouItem3",
    {
        {"Image_d2_1", {"Image"}, {{Kind::Shake, "Image", {0.4f, 0.4f, 0.4f}, 0.8f, false, false}}},
        {"Image_d2_2", {"Imageno", "Image"}, {{Kind::MoveX, "Image", {540.0f, 0, 0}, 0.5f, false, false}}},
        {"Image_d3_1", {"Image"}, {{Kind::MoveX, "Image", {-540.0f, 0, 0}, 0.3f, false, false}}},
        {"Image_d3_2", {"Image"}, {{Kind::Scale, "Image", kOne, 0.8f, true, true}}},
    },
    &EndSecondPart,
};

// Image_d5_2 is the one panel with two motions; Image2 starts to grow only when Image1 has
// finished.
const StripKind kThirdKind{
    "PianTou3Item",
    8,
    "pinatouItem5",
    {
        {"Image_d4_1", {"Image"}, {{Kind::Scale, "Image", kOne, 0.6f, false, false}}},
        {"Image_d4_2", {"Imageno", "Image"}, {{Kind::Scale, "Image", kOne, 0.8f, false, false}}},
        {"Image_d5_1", {"Image"}, {{Kind::Rotate, "Image", {0, 0, 0}, 0.8f, false, false}}},
        {"Image_d5_2",
         {"Image2", "Image1"},
         {{Kind::Scale, "Image1", kOne, 0.5f, true, true}, {Kind::Scale, "Image2", kOne, 0.8f, true, false}}},
    },
    &EndThirdPart,
};

// Tweens an image's colour to opaque white.
engine::Tween Whiten(engine::Image* image, float seconds) {
  // The tween can outlast the image. Through the handle, the getter then gives the end colour and
  // the setter does nothing.
  engine::Ref<engine::Image> ref(image);
  engine::Tween t = engine::tw::ColorTo([ref] { return ref ? ref->GetColor() : engine::Color{1, 1, 1, 1}; },
                                        [ref](engine::Color c) {
                                          if (ref) ref->SetColor(c);
                                        },
                                        engine::Color{1, 1, 1, 1}, seconds);
  t.SetTarget(image->gameObject());
  return t;
}

// A panel's caption (a text child named "Caption") comes up with its panel, in its own colour.
void ShowCaption(engine::GameObject* panel, float seconds) {
  // Captions are optional, so a panel without one passes silently. Only the alpha is driven to 1.
  engine::GameObject* child = panel->Find("Caption");
  auto* caption = child ? child->GetComponent<engine::Text>() : nullptr;
  if (!caption) return;
  engine::Ref<engine::Text> ref(caption);
  engine::tw::FadeTo([ref] { return ref ? ref->GetColor() : engine::Color{1, 1, 1, 1}; },
                     [ref](engine::Color c) {
                       if (ref) ref->SetColor(c);
                     },
                     1.0f, seconds)
      .SetTarget(child);
}

engine::Image* ChildImage(engine::GameObject* panel, const char* name) {
  engine::GameObject* child = panel ? panel->Find(name) : nullptr;
  return child ? child->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// ---- the strip ----

size_t PianTouStrip::panelCount() {
  // Collects first, so the count is right even before Start has run.
  Collect();
  return Images.size();
}

void PianTouStrip::Collect() {
  if (collected_) return;
  // Set before the walk, and the walk is never repeated: children added later do not become
  // panels.
  collected_ = true;
  engine::GameObject* go = gameObject();
  for (size_t k = 0; k < go->childCount(); ++k) {
    engine::GameObject* child = go->GetChild(k);
    auto* image = child->GetComponent<engine::Image>();
    if (!image) {
      // A child without an image takes no index. Of four children with one such, three become
      // panels and the strip ends one advance earlier.
      Logger::Error(std::string(kind_->className) + ": 漫画格 " + child->name() + " 没有图片, 跳过");
      continue;
    }
    Images.emplace_back(image);
  }
}

void PianTouStrip::Start() {
  Collect();
  if (auto* b = upBtn.get()) press_ = b->onClick.AddListener(this, [this] { UpBtn(); });
}

void PianTouStrip::OnDestroy() { press_.Disconnect(); }

// One advance, by press or by timer. The isUp gate drops calls that come while a panel is still
// being revealed, so a fast double press cannot skip a panel.
void PianTouStrip::UpBtn() {
  if (!isUp) return;
  Collect();
  isUp = false;
  ++i;
  // i counts panels from 0 and the recorded number from 1. With the first kind's cap of 10, panel
  // index 9 records 10, and the advance to index 10 records nothing.
  if (i + 1 <= kind_->manHuaCap) {
    auto* ds = Framework::DataSource::LobbyDS::Instance();
    if (auto* stats = ds ? ds->lastUIEntity() : nullptr) stats->SetManHuaID(i + 1);
  }
  // Restarts the countdown, so the next panel gets its full time after a press as well.
  time = kAdvanceSeconds;
  const int count = static_cast<int>(Images.size());
  if (i < count) {
    engine::Image* panel = Images[static_cast<size_t>(i)].get();
    if (!panel) {
      // A panel destroyed under the strip: nothing to reveal, the strip goes on.
      Ready();
      return;
    }
    Reveal(panel);
    return;
  }
  // With four panels, i from 0 to 3 reveals them and i = 4 ends the strip; any higher value does
  // nothing.
  if (i != count) return;
  // The advance after the last panel: the strip never advances again.
  if (gameObject()->name() != kind_->closingStrip) {
    engine::tw::MoveLocalX(gameObject()->transform(), kSlideX, kSlideSeconds).SetEase(engine::Ease::InOutCirc);
    return;
  }
  // Reached only by the strip whose object bears the closing name, so the part ends once although
  // several strips share a kind.
  kind_->endPart();
}

// Brings up one panel. A plain panel is ready when its own fade ends; a listed one when RunMotion
// has no motion left, whether or not the panel's fade is over.
void PianTouStrip::Reveal(engine::Image* panel) {
  engine::GameObject* go = panel->gameObject();
  const PanelReveal* reveal = nullptr;
  for (const PanelReveal& r : kind_->reveals)
    if (r.panel == go->name()) reveal = &r;
  engine::Ref<PianTouStrip> self(this);
  ShowCaption(go, reveal ? kPanelFade : kPlainFade);
  if (!reveal) {
    // A plain panel's picture child comes up with it; nothing of it moves.
    if (engine::Image* picture = ChildImage(go, "Image")) Whiten(picture, kPlainFade);
    Whiten(panel, kPlainFade).OnComplete([self] {
      if (self) self->Ready();
    });
    return;
  }
  Whiten(panel, kPanelFade);
  // Reports missing children by name but does not stop: the rest of the panel still appears.
  for (const char* child : reveal->fades)
    if (child && !ChildImage(go, child)) Logger::Error(std::string(kind_->className) + ": " + go->name() + " 缺少 " + child);
  // The fades of the children the motions do not wait for; a motion's own child fades with it.
  for (const char* child : reveal->fades) {
    // Unused slots of the fade list are null.
    if (!child) continue;
    bool waited = false;
    for (const PanelMotion& m : reveal->motions)
      if (m.kind != Kind::None && m.afterFade && std::string_view(m.child) == child) waited = true;
    // In Image_d1 the motion waits for Image, so its fade is left to RunMotion; starting it here
    // too would put two colour tweens on one image.
    if (!waited)
      if (engine::Image* img = ChildImage(go, child)) Whiten(img, kPanelFade);
  }
  RunMotion(go, *reveal, 0);
}

// Plays motion number index and calls itself with the next one when the tween ends. Two is the
// limit, and an entry of kind None ends the chain earlier.
void PianTouStrip::RunMotion(engine::GameObject* panel, const PanelReveal& reveal, int index) {
  engine::Ref<PianTouStrip> self(this);
  engine::Ref<engine::GameObject> panelRef(panel);
  if (index >= 2 || reveal.motions[index].kind == Kind::None) {
    Ready();
    return;
  }
  const PanelMotion& m = reveal.motions[index];
  engine::GameObject* child = panel->Find(m.child);
  if (!child) {
    // A template without the moving child still lets the strip go on.
    Logger::Error(std::string(kind_->className) + ": " + panel->name() + " 缺少 " + m.child);
    Ready();
    return;
  }
  // A pointer to the reveal is kept across the tweens. That holds because the reveals belong to
  // the constant kinds above, which outlive the strips; a reveal built on the stack would not do.
  const PanelReveal* r = &reveal;
  auto next = [self, panelRef, r, index] {
    if (self && panelRef) self->RunMotion(panelRef.get(), *r, index + 1);
  };
  // Copies the motion but holds the child as a plain pointer, so it must run at once or after a
  // test that the child still exists, as the fade's callback does.
  auto move = [child, m, next] {
    engine::Transform* t = child->transform();
    engine::Tween tween;
    switch (m.kind) {
      case Kind::Scale: tween = engine::tw::Scale(t, m.to, m.seconds); break;
      case Kind::Shake: tween = engine::tw::ShakeScale(t, m.seconds, m.to, 10); break;
      // Of the vector only x is used; the child keeps its height.
      case Kind::MoveX: tween = engine::tw::MoveLocalX(t, m.to.x, m.seconds); break;
      case Kind::Rotate: tween = engine::tw::RotateLocal(t, m.to, m.seconds); break;
      case Kind::None: break;
    }
    if (m.elastic) tween.SetEase(engine::Ease::OutElastic);
    tween.OnComplete(next);
  };
  engine::Image* image = child->GetComponent<engine::Image>();
  if (m.afterFade && image) {
    engine::Ref<engine::GameObject> childRef(child);
    Whiten(image, kPanelFade).OnComplete([childRef, move] {
      if (childRef) move();
    });
    return;
  }
  move();
}

// Counts down in whole seconds and advances the strip at the end. From a time of 3, the third wait
// finds 1 and calls UpBtn.
engine::Routine PianTouStrip::Timer() {
  engine::Ref<PianTouStrip> self(this);
  while (true) {
    co_await engine::WaitSeconds{1.0f};
    // The strip may be destroyed during the wait, so it is fetched anew after each one.
    PianTouStrip* strip = self.get();
    if (!strip) co_return;
    const int was = strip->time--;
    if (was == 1) {
      // Reset here as well as in UpBtn, because UpBtn returns early while a reveal is running.
      // Time would then stay 0 and the check below would end the timer for good.
      strip->time = kAdvanceSeconds;
      strip->UpBtn();
    }
    // Setting the time to 0 or less from outside stops the timer at its next tick.
    if (strip->time <= 0) co_return;
  }
}

// ---- the three kinds ----

PianTouItem::PianTouItem() : PianTouStrip(kFirstKind) {}
PianTou2Item::PianTou2Item() : PianTouStrip(kSecondKind) {}
PianTou3Item::PianTou3Item() : PianTouStrip(kThirdKind) {}

const StripKind& PianTouItem::Kind() { return kFirstKind; }
const StripKind& PianTou2Item::Kind() { return kSecondKind; }
const StripKind& PianTou3Item::Kind() { return kThirdKind; }

// With several strips of a kind on one page, this is the one that woke last, not necessarily the
// one being played.
PianTouItem* PianTouItem::Instance() {
  auto* s = Slots();
  return s ? s->first.get() : nullptr;
}
PianTou2Item* PianTou2Item::Instance() {
  auto* s = Slots();
  return s ? s->second.get() : nullptr;
}
PianTou3Item* PianTou3Item::Instance() {
  auto* s = Slots();
  return s ? s->third.get() : nullptr;
}

// The first strip of any kind to wake creates the shared slots; each kind then writes its own slot
// alone.
void PianTouItem::Awake() { gameObject()->engine().GetOrAdd<StripSlots>().first = engine::Ref<PianTouItem>(this); }
void PianTou2Item::Awake() { gameObject()->engine().GetOrAdd<StripSlots>().second = engine::Ref<PianTou2Item>(this); }
void PianTou3Item::Awake() { gameObject()->engine().GetOrAdd<StripSlots>().third = engine::Ref<PianTou3Item>(this); }

// The button is a field of the shared base, but each class needs a table of its own type. It is
// built on the first call and kept.
const engine::FieldTable& PianTouItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTouItem>().Field("upBtn", &PianTouStrip::upBtn);
  return table;
}
const engine::FieldTable& PianTou2Item::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTou2Item>().Field("upBtn", &PianTouStrip::upBtn);
  return table;
}
const engine::FieldTable& PianTou3Item::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PianTou3Item>().Field("upBtn", &PianTouStrip::upBtn);
  return table;
}
