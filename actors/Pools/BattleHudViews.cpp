/*
 * Draws a fighter's life as a filled bar with text, and a hit as a number that flies off in an
 * arc. A bar is set directly by its owner through SetType and UpdateValue. A number runs by itself
 * once UpdateByHurt is called: it picks one coloured text, starts the flight and the scaling, and
 * calls OnActionComplete when the last shrink ends, which is where its owner takes it back.
 * SetPosition and OnActionComplete must therefore be set before UpdateByHurt.
 */
#include "actors/Pools/BattleHudViews.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Utilities/Utility.h"

namespace {

// "{prefix}{a}" or "{a}/{b}" written into `buf`; answers the text's length.
size_t FormatInto(char (&buf)[40], const char* prefix, int a, const int* b = nullptr) {
  // The margins make the longest case fit 40 characters: the prefix stops at 16, an int takes at
  // most 11 with its sign, which leaves p at 27, below the limit of 28, and the slash with a
  // second int ends at 39. The text has no closing zero, so callers must use the returned length:
  // 35 and 100 give "35/100" and 6.
  char* const end = buf + sizeof(buf);
  char* p = buf;
  for (const char* c = prefix; *c && p < end - 24; ++c) *p++ = *c;
  p = std::to_chars(p, end, a).ptr;
  if (b && p < end - 12) {
    *p = '/';
    p = std::to_chars(p + 1, end, *b).ptr;
  }
  return static_cast<size_t>(p - buf);
}

void Show(engine::Text* t, bool on) {
  if (t) t->SetEnabled(on);
}

template <class C>
C* PartOf(engine::GameObject* root, std::string_view path) {
  // `root` must not be null; a missing part or component gives null.
  engine::GameObject* part = root->Find(path);
  return part ? part->GetComponent<C>() : nullptr;
}

}  // namespace

namespace Game::Scripts::Game::UIViews::HpBar {

const engine::FieldTable& UIHpBarView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<UIHpBarView>()
                                              .Field("Lead", &UIHpBarView::Lead)
                                              .Field("Enemy", &UIHpBarView::Enemy)
                                              .Field("LeadBarWhiteImage", &UIHpBarView::LeadBarWhiteImage)
                                              .Field("LeadBarImage", &UIHpBarView::LeadBarImage)
                                              .Field("EnemyBarWhiteImage", &UIHpBarView::EnemyBarWhiteImage)
                                              .Field("EnemyBarImage", &UIHpBarView::EnemyBarImage)
                                              .Field("Hp_Text", &UIHpBarView::Hp_Text);
  return table;
}

void UIHpBarView::Awake() { _thisRT = gameObject()->rectTransform(); }

UIHpBarView* UIHpBarView::On(engine::GameObject* bar) {
  if (!bar) return nullptr;
  // An object that already has a view keeps it untouched, so a pooled bar is tied up only once.
  // Parts not found by name stay empty references, which the methods below skip.
  if (auto* view = bar->GetComponent<UIHpBarView>()) return view;
  auto* view = bar->AddComponent<UIHpBarView>();
  view->Lead = engine::Ref<engine::GameObject>(bar->Find("Lead"));
  view->Enemy = engine::Ref<engine::GameObject>(bar->Find("Enemy"));
  view->LeadBarWhiteImage = engine::Ref<engine::Image>(PartOf<engine::Image>(bar, "Lead/LeadBarWhiteImage"));
  view->LeadBarImage = engine::Ref<engine::Image>(PartOf<engine::Image>(bar, "Lead/LeadBarImage"));
  view->EnemyBarWhiteImage = engine::Ref<engine::Image>(PartOf<engine::Image>(bar, "Enemy/EnemyBarWhiteImage"));
  view->EnemyBarImage = engine::Ref<engine::Image>(PartOf<engine::Image>(bar, "Enemy/EnemyBarImage"));
  view->Hp_Text = engine::Ref<engine::Text>(PartOf<engine::Text>(bar, "Hp_Text"));
  return view;
}

void UIHpBarView::OnDisable() {
  if (auto* t = Hp_Text.get()) t->SetText(std::string());
}

void UIHpBarView::Reset() {
  // Both the lead's and the enemy's images are filled, because the bar's type is chosen separately
  // by SetType.
  for (auto* img : {LeadBarWhiteImage.get(), LeadBarImage.get(), EnemyBarWhiteImage.get(), EnemyBarImage.get()})
    if (img) img->SetFillAmount(1.0f);
}

void UIHpBarView::SetPosition(engine::Vector2 position) {
  if (_thisRT) _thisRT->SetLocalPosition(engine::Vector3(position.x, position.y, 0.0f));
}

void UIHpBarView::SetType(bool isLead) {
  if (auto* l = Lead.get()) l->SetActive(isLead);
  if (auto* e = Enemy.get()) e->SetActive(!isLead);
}

void UIHpBarView::UpdateValue(int value, int maxValue) {
  // A zero maximum gives an empty bar instead of a division by zero. 30 of 120 fills 0.25 and
  // reads "30/120"; the ratio is not clamped here.
  const float fill = maxValue != 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0f;
  for (auto* img : {LeadBarWhiteImage.get(), LeadBarImage.get(), EnemyBarWhiteImage.get(), EnemyBarImage.get()})
    if (img) img->SetFillAmount(fill);
  if (auto* t = Hp_Text.get()) {
    char buf[40];
    const std::string_view text(buf, FormatInto(buf, "", value, &maxValue));
    t->AssignText(text);  // unchanged text keeps its layout
  }
}

}  // namespace Game::Scripts::Game::UIViews::HpBar

namespace Game::Scripts::Game::UIViews::HurtText {

using Define::HurtType;

const engine::FieldTable& UIHurtTextView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<UIHurtTextView>()
                                              .Field("mBaiText", &UIHurtTextView::mBaiText)
                                              .Field("mHuangText", &UIHurtTextView::mHuangText)
                                              .Field("mLanText", &UIHurtTextView::mLanText)
                                              .Field("mZiText", &UIHurtTextView::mZiText)
                                              .Field("mLvText", &UIHurtTextView::mLvText)
                                              .Field("mHongText", &UIHurtTextView::mHongText);
  return table;
}

void UIHurtTextView::Awake() { _thisRT = gameObject()->rectTransform(); }

void UIHurtTextView::HideTexts() {
  for (auto* t : {mBaiText.get(), mHuangText.get(), mLanText.get(), mZiText.get(), mLvText.get(), mHongText.get()})
    Show(t, false);
}

// UpdateByHurt only turns a text on, so a reused number relies on this to lose the colour of its
// last hit.
void UIHurtTextView::OnEnable() { HideTexts(); }

void UIHurtTextView::OnDisable() {
  // Once disabled, a number still in motion no longer reports to its former owner.
  OnActionComplete = nullptr;
  HideTexts();
}

void UIHurtTextView::Reset() {
  KillMotion();
  HideTexts();
  _shown = nullptr;
}

void UIHurtTextView::SetPosition(engine::Vector2 position) {
  if (_thisRT) _thisRT->SetLocalPosition(engine::Vector3(position.x, position.y, 0.0f));
}

void UIHurtTextView::KillMotion() {
  _path.Kill();
  _scale.Kill();
}

void UIHurtTextView::UpdateByHurt(const EventArgs::WizardHurtEventArgs& eventArgs) {
  _shown = nullptr;
  const auto* hurt = eventArgs.HurtEventArgs.get();
  if (hurt) {
    const int n = hurt->Number;
    const char* prefix = "";
    engine::Text* text = nullptr;
    switch (hurt->HurtType) {
      // One text is chosen per kind of hit, with a letter before the number for some: an Attack2
      // of 120 shows "b120" in mHuangText. A plain Attack is red on the lead and white on others.
      case HurtType::Attack: text = eventArgs.IsLead ? mHongText.get() : mBaiText.get(); break;
      case HurtType::Attack2: text = mHuangText.get(), prefix = "b"; break;
      case HurtType::Attack3: text = mLanText.get(), prefix = "z"; break;
      case HurtType::BuffHurt: text = mZiText.get(); break;
      case HurtType::BuffAbsorb: break;
      case HurtType::SuckBlood:
      case HurtType::HpRestore: text = mLvText.get(); break;
      case HurtType::AttackIgnore: text = mBaiText.get(), prefix = "m"; break;
    }
    if (text) {
      Show(text, true);
      char buf[40];
      text->AssignText(std::string_view(buf, FormatInto(buf, prefix, n)));
      _shown = text;
    }
  }
  // Runs even when no text was chosen, as for BuffAbsorb: the completion at its end is what lets
  // the owner take the empty number back.
  StartMotion(eventArgs.IsLeft);
}

void UIHurtTextView::StartMotion(bool isLeft) {
  auto* t = transform();
  // The old tweens stop before the start is read, so they cannot pull a restarted number along
  // their former path.
  KillMotion();
  _startPosition = t->localPosition();
  const engine::Vector3 dir = isLeft ? engine::Vector3(-1, 0, 0) : engine::Vector3(1, 0, 0);
  const engine::Vector3 end = _startPosition + dir * static_cast<float>(Framework::Utilities::Utility::Random(50, 200));
  // The control point sits halfway along and 200 above the start, which bends the path upward.
  // From (0, 0) with a random 100 to the right, the end is (100, 0) and the control (50, 200).
  const engine::Vector3 control((_startPosition.x + end.x) * 0.5f, _startPosition.y + 200.0f,
                                (_startPosition.z + end.z) * 0.5f);
  _points.clear();
  _points.reserve(10);
  // Samples run from 0.1 to 1.0: the start is left out, as the number already stands there, and
  // the last one is the end itself.
  for (int i = 1; i <= 10; ++i)
    _points.push_back(Framework::Utilities::Utility::GetBezierPoint(static_cast<float>(i) / 10.0f, _startPosition,
                                                                   control, end));
  _path = engine::tw::PathThrough(t, _points, kFlyTime, engine::PathType::CatmullRom, 10, true);
  t->SetLocalScale(engine::Vector3(0.1f));
  engine::Ref<UIHurtTextView> self(this);
  // Growing takes 0.25 s, the wait 0.2 s and the shrink about 0.17 s, some 0.62 s in all. That
  // outlasts the 0.5 s flight, so completion hangs on the shrink and not on the path. The
  // callbacks hold a Ref, not `this`, as the view may be destroyed meanwhile.
  _scale = engine::tw::Scale(t, 1.0f, kFlyTime * 0.5f).SetEase(engine::Ease::OutElastic).OnComplete([self] {
    auto* me = self.get();
    if (!me) return;
    // Stored in _scale again, so KillMotion reaches the shrink as well.
    me->_scale = engine::tw::Scale(me->transform(), 0.1f, kFlyTime / 3.0f).SetDelay(0.2f).OnComplete([self] {
      auto* view = self.get();
      if (!view) return;
      // Called through a copy: a handler that disables the view makes OnDisable clear
      // OnActionComplete, which would destroy the function while it runs.
      auto done = view->OnActionComplete;
      if (done) done(view);
    });
  });
}

}  // namespace Game::Scripts::Game::UIViews::HurtText
