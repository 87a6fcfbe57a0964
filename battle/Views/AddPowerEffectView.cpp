/*
 * Plays one celebration of a power gain for each Init. Init ends a run that is still going, starts
 * the particles through ShowEffect and reads the gain from the battle source; IncreaseAnim then
 * builds a single sequence that counts, fades the banner and finally closes the view. The
 * particles end on their own timer, StopEffect, which does not wait for that sequence. _isShow
 * stays true from Init until the sequence completes.
 */
#include "battle/Views/AddPowerEffectView.h"

#include <cmath>
#include <string>

#include "battle/Events.h"
#include "battle/Views/IBattleViewSource.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;

const engine::FieldTable& AddPowerEffectView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<AddPowerEffectView>()
                                              .Field("m_powerTxt", &AddPowerEffectView::m_powerTxt)
                                              .Field("m_bg", &AddPowerEffectView::m_bg);
  return table;
}

void AddPowerEffectView::Init() {
  BaseView::Init();
  shown_ = true;
  // The banner's own colour is taken until one with a blue part is held (the template's is).
  if (_color.b < 0.5f)
    if (auto* bg = m_bg.get()) _color = bg->GetColor();
  // The celebration this one replaces still reports its rise.
  if (_isShow) SendAddPower();
  ShowEffect();
  _color.a = 1.0f;
  _isShow = true;
  if (auto* bg = m_bg.get()) bg->SetColor(_color);
  // The old sequence must go before IncreaseAnim builds another, or two counts would write to the
  // same text and the older one would close the view early.
  _sequence.Kill();
  const auto* coordinator = Game::Scripts::Game::UIViews::FindBattleViewSource();
  if (!coordinator) Logger::Error("AddPowerEffect: no battle coordinator; the gain shows as 0");
  const int gain = coordinator ? coordinator->GetAddPower() : 0;
  // A gain of 250 counts from 150 to 250, while a gain of 80 counts from 0 to 80.
  IncreaseAnim(gain > kCountSpan ? gain - kCountSpan : 0, gain);
}

void AddPowerEffectView::ShowEffect() {
  // A stop still waiting from the previous run would switch off the burst started here.
  if (stopRoutine_) StopRoutine(stopRoutine_);
  stopRoutine_ = {};
  if (!_defaultTx) {
    const std::string path = AssetUtility::GetVFXPath("main", kEffectName);
    auto* store = engine::AssetStore::Current();
    _defaultTx = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
    if (!_defaultTx) Logger::Error("AddPowerEffect: no effect " + path);
  }
  // One effect instance serves every run; it is built again only when the reference no longer
  // resolves.
  if (!_cgtxGO.get()) {
    if (!_defaultTx || !_defaultTx->doc) return;
    auto made = engine::Templates::Instantiate(_defaultTx->doc, kEffectName, gameObject());
    if (!made.root) return;
    _cgtxGO = engine::Ref<engine::GameObject>(made.root);
    if (auto* rt = made.root->rectTransform())
      rt->SetAnchoredPosition({kEffectX, kEffectY});
    else
      made.root->transform()->SetLocalPosition({kEffectX, kEffectY, 0.0f});
    _system = engine::Ref<engine::ParticleSystem>(made.root->GetComponentInChildren<engine::ParticleSystem>(true));
  } else if (auto* ps = _system.get()) {
    // StopEffect left this object inactive, so it is activated before Play.
    ps->gameObject()->SetActive(true);
  }
  if (auto* ps = _system.get()) ps->Play();
}

void AddPowerEffectView::IncreaseAnim(int startValue, int targetValue) {
  // With alpha 0, _color becomes the end value of the fade; Init sets it back to 1 for the next
  // run.
  _color.a = 0.0f;
  engine::Ref<engine::Text> txt = m_powerTxt;
  engine::Ref<engine::Image> bg = m_bg;
  _sequence = engine::tw::Sequence();
  _sequence.Append(engine::tw::To(static_cast<float>(startValue), static_cast<float>(targetValue), kCountSeconds,
                                  [txt](float v) {
                                    // Rounding down keeps the final number back until the count
                                    // arrives: 249.9 still shows 249.
                                    if (auto* t = txt.get()) t->SetText(std::to_string(static_cast<int>(std::floor(v))));
                                  }));
  _sequence.Append(engine::tw::ColorTo([bg] { return bg.get() ? bg.get()->GetColor() : engine::Color(); },
                                       [bg](engine::Color c) { if (auto* i = bg.get()) i->SetColor(c); }, _color,
                                       kFadeSeconds));
  _sequence.SetTarget(gameObject());
  // The view may be gone by the time this runs, hence the Ref. _isShow is cleared first so that
  // the next Init does not report this rise again.
  _sequence.OnComplete([self = engine::Ref<AddPowerEffectView>(this)] {
    auto* view = self.get();
    if (!view) return;
    view->_isShow = false;
    view->SendAddPower();
    Framework::Manager::CloseView(Key);
  });
  stopRoutine_ = StartRoutine(StopEffect());
}

engine::Routine AddPowerEffectView::StopEffect() {
  // The 0.5 s wait is shorter than the 0.8 s of count and fade, so the particles end before the
  // banner does.
  co_await engine::WaitSeconds{_waitForSeconds};
  if (auto* ps = _system.get()) {
    ps->Stop();
    ps->gameObject()->SetActive(false);
  }
  stopRoutine_ = {};
}

void AddPowerEffectView::SendAddPower() {
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Player_AddPower);
}
