/*
 * Plays a banner: background and picture slide in from the right, pause, and leave to the left,
 * with an effect attached to the picture. Init restarts everything at each showing, and each slide
 * out is created by the completion of its slide in. The picture's track is the longer one and its
 * end closes the view. The effect object is made once, then switched off when the view
 * unsubscribes and on again at the next showing.
 */
#include "battle/Views/KillAllEffectView.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Utilities::Logger;

const engine::FieldTable& KillAllEffectView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<KillAllEffectView>()
                                              .Field("m_skillBg", &KillAllEffectView::m_skillBg)
                                              .Field("m_skillIcon", &KillAllEffectView::m_skillIcon);
  return table;
}

void KillAllEffectView::Init() {
  BaseView::Init();
  // Tweens left from an earlier showing must stop before the start positions are set, or they
  // would go on moving the same nodes.
  _Tweener1.Kill();
  _Tweener2.Kill();
  engine::Ref<KillAllEffectView> self(this);

  if (auto* bg = m_skillBg.get()) {
    engine::tw::KillTweensOf(bg);
    bg->transform()->SetLocalPosition({1200.0f, 0.0f, 0.0f});
    engine::Ref<engine::GameObject> node(bg);
    // In for 0.3 s, a wait of 0.7 s, out in 0.1 s: the background is gone at about 1.1 s, shortly
    // before the picture.
    _Tweener1 = engine::tw::MoveLocalX(bg->transform(), 98.0f, 0.3f)
                    .SetEase(engine::Ease::OutElastic)
                    .SetTarget(bg)
                    .OnComplete([self, node] {
                      auto* view = self.get();
                      auto* go = node.get();
                      // View or node may have been destroyed during the slide in; then no second
                      // tween is made.
                      if (!view || !go) return;
                      view->_Tweener1 =
                          engine::tw::MoveLocalX(go->transform(), -1200.0f, 0.1f).SetDelay(0.7f).SetTarget(go);
                    });
  }

  PlayerEffect();

  if (auto* icon = m_skillIcon.get()) {
    engine::GameObject* go = icon->gameObject();
    engine::tw::KillTweensOf(go);
    // Only x is animated, so the picture keeps the height its layout gave it.
    go->transform()->SetLocalPosition({1300.0f, go->transform()->localPosition().y, 0.0f});
    engine::Ref<engine::GameObject> node(go);
    _Tweener2 = engine::tw::MoveLocalX(go->transform(), 0.0f, 0.3f)
                    .SetEase(engine::Ease::OutElastic)
                    .SetTarget(go)
                    .OnComplete([self, node] {
                      auto* view = self.get();
                      auto* n = node.get();
                      if (!view || !n) return;
                      // 0.3 s in, 0.8 s of waiting and 0.1 s out add up to the 1.2 s that the
                      // branch without a picture uses. The close hangs on this last tween, so
                      // changing these times also changes how long the view stays.
                      view->_Tweener2 = engine::tw::MoveLocalX(n->transform(), -1200.0f, 0.1f)
                                            .SetDelay(0.8f)
                                            .SetTarget(n)
                                            .OnComplete([] { Framework::Manager::CloseView(Key); });
                    });
  } else {
    // Without its picture the banner still closes itself on time.
    Invoke([] { Framework::Manager::CloseView(Key); }, 1.2f);
  }
}

void KillAllEffectView::PlayerEffect() {
  if (auto* fx = _effect.get()) {
    fx->SetActive(true);
    return;
  }
  // One failed attempt is remembered for this view's life, so later showings neither load again
  // nor repeat the error.
  if (effectMissing_) return;
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", kEffectName);
  auto* store = engine::AssetStore::Current();
  if (!effectAsset_) effectAsset_ = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  // Under the picture the effect travels with the slide; without a picture it hangs on the view's
  // own object.
  engine::GameObject* parent = m_skillIcon.get() ? m_skillIcon.get()->gameObject() : gameObject();
  if (effectAsset_ && effectAsset_->doc) {
    auto made = engine::Templates::Instantiate(effectAsset_->doc, kEffectName, parent);
    if (made.root) _effect = engine::Ref<engine::GameObject>(made.root);
  }
  // Covers all the ways to fail at once: no store, no asset, an asset without a document, or an
  // instance without a root.
  if (!_effect.get()) {
    effectMissing_ = true;
    Logger::Error("KillAllEffect: no effect " + path);
  }
}

void KillAllEffectView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  if (auto* fx = _effect.get()) fx->SetActive(false);
}

}  // namespace Game::Scripts::Game::UIViews
