/*
 * Shows the boss warning, flashes its image in a loop and closes itself after a fixed time. Awake
 * records the two colours that the flash moves between, so it has to run before Init. Init plays
 * the sound, builds or wakes the particle effect, starts the flash and schedules CloseView.
 * PlayEffect restarts itself on completion, so the flash has no end of its own and runs until
 * CloseView kills it.
 */
#include "battle/Views/BossPlayEffectView.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews::BossPlayEffect {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;

const engine::FieldTable& BossPlayEffectView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<BossPlayEffectView>()
                                              .Field("m_effectGo", &BossPlayEffectView::m_effectGo)
                                              .Field("_effectImg", &BossPlayEffectView::_effectImg);
  return table;
}

void BossPlayEffectView::Awake() {
  if (auto* img = _effectImg.get()) _defaultColor = img->GetColor();
  // Only alpha differs between the two colours, so the flash changes opacity and not hue.
  _effectColor = _defaultColor;
  _effectColor.a = 0.0f;
}

void BossPlayEffectView::Init() {
  BaseView::Init();
  shown_ = true;
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(AssetUtility::GetSoundPath("game", kSoundName));

  // The effect is read straight from the asset store, past the request cache.
  if (!_defaultTx) {
    const std::string path = AssetUtility::GetVFXPath("main", kEffectName);
    auto* store = engine::AssetStore::Current();
    _defaultTx = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
    if (!_defaultTx) Logger::Error("BossPlayEffect: no effect " + path);
  }
  if (!_effectSystem.get()) {
    // Without a placement object the effect hangs under the view itself.
    engine::GameObject* parent = m_effectGo.get() ? m_effectGo.get() : gameObject();
    if (_defaultTx && _defaultTx->doc) {
      auto made = engine::Templates::Instantiate(_defaultTx->doc, kEffectName, parent);
      if (made.root) {
        _effectTx = engine::Ref<engine::GameObject>(made.root);
        _effectSystem = engine::Ref<engine::ParticleSystem>(made.root->GetComponentInChildren<engine::ParticleSystem>(true));
      }
    }
    if (auto* ps = _effectSystem.get()) ps->Play();
  } else {
    // CloseView deactivated the effect's root, so a repeated showing activates it before playing.
    if (auto* go = _effectTx.get()) go->SetActive(true);
    _effectSystem.get()->Play();
  }

  PlayEffect();
  // Each showing gets its full two seconds: a banner shown again replaces the pending close.
  if (closeCall_) CancelInvoke(closeCall_);
  // Two seconds hold two full flashes of 0.9 s (0.4 out, 0.1 hold, 0.4 back) and 0.2 s of a third,
  // so the close usually lands in the middle of a fade.
  closeCall_ = Invoke([this] { CloseView(); }, kShowSeconds);
}

void BossPlayEffectView::PlayEffect() {
  engine::Image* img = _effectImg.get();
  if (!img) return;
  flash_.Kill();
  // The last close may have left the image half transparent, so each flash starts from the
  // recorded colour.
  img->SetColor(_defaultColor);
  engine::Ref<engine::Image> ref(img);
  auto get = [ref] { return ref.get() ? ref.get()->GetColor() : engine::Color(); };
  auto set = [ref](engine::Color c) { if (auto* i = ref.get()) i->SetColor(c); };
  flash_ = engine::tw::Sequence();
  flash_.Append(engine::tw::ColorTo(get, set, _effectColor, kFadeSeconds).SetTarget(img->gameObject()))
      .AppendInterval(kHoldSeconds)
      .Append(engine::tw::ColorTo(get, set, _defaultColor, kFadeSeconds).SetTarget(img->gameObject()));
  flash_.SetTarget(img->gameObject());
  // The Ref keeps the loop from calling into a view that no longer exists.
  flash_.OnComplete([self = engine::Ref<BossPlayEffectView>(this)] {
    if (auto* view = self.get()) view->PlayEffect();
  });
}

void BossPlayEffectView::CloseView() {
  // CloseView can run before the timer does; a call left pending would close a later showing too
  // soon. Zero means that no close is pending.
  if (closeCall_) CancelInvoke(closeCall_);
  closeCall_ = 0;
  if (auto* ps = _effectSystem.get()) ps->Stop();
  if (auto* go = _effectTx.get()) go->SetActive(false);
  flash_.Kill();
  // The fades carry the image's object as their target, which lets them be found and ended here.
  if (auto* img = _effectImg.get()) engine::tw::KillTweensOf(img->gameObject());
  Framework::Manager::CloseView(Key);
}

}  // namespace Game::Scripts::Game::UIViews::BossPlayEffect
