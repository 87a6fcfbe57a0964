#pragma once
// The three parts of the opening, each a view of two comic strips (PianTouItem.h). The first part
// ("PianTouView", a new player's first screen) types its line on a veil, points the hand beside
// it and waits for the start press; the second and third ("PianTou2View" after the first battle,
// "PianTou3View" after the second) fade their veil in 0.1 s and start at once. In each, the view
// starts the first strip and its timer, and when the first strip has slid out to x -1500 it
// starts the second one. The strips' timers run on the view and keep running, ignored, after the
// part has ended.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

namespace engine {
class FieldTable;
}

class PianTouStrip;

class PianTouViewBase : public BaseView {
 public:
  static constexpr float kSlideOutX = -1500.0f;

  engine::Ref<engine::Image> xuhuaBg;  // the veil

  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void Update() override;

  // Advances the first strip once and starts its timer on the view.
  virtual void StartPianTou();

 protected:
  // The view's two strips and the flag that the second has not been started yet.
  virtual engine::GameObject* FirstStrip() const = 0;
  virtual engine::GameObject* SecondStrip() const = 0;
  virtual bool& SecondPending() = 0;
  // Advances a strip once and runs its timer on this view.
  void StartStrip(engine::GameObject* strip);
  // The veil fades out in `seconds`, then `then` runs on this view (not after it has gone).
  template <class V>
  void FadeVeil(float seconds, void (V::*then)()) {
    engine::Ref<V> self(static_cast<V*>(this));
    FadeVeil(seconds, std::function<void()>([self, then] {
               if (V* view = self.get()) (view->*then)();
             }));
  }
  void FadeVeil(float seconds, std::function<void()> then);

 private:
  bool shown_ = false;
};

// The first part, shown at start-up to a new player (step 0).
class PianTouView : public PianTouViewBase {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PianTouView", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr const char* kLine = "故事是这样开始的....";
  static constexpr float kVeilSeconds = 1.0f;
  static constexpr float kTypingSeconds = 1.5f;

  engine::Ref<engine::Text> text;                  // the opening line
  engine::Ref<engine::GameObject> piantouItem1;    // the first strip
  engine::Ref<engine::GameObject> piantouItem6;    // the second strip, named "pinatouItem6"
  engine::Ref<engine::Button> xuhuanBtn;           // the start press
  bool show1 = true;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  // The start press: the pointer goes, the veil and the line hide, the first strip starts. It
  // acts once: a second press would start a second timer and run the comic at double speed.
  void StartPianTou() override;
  // After the veil: the sound "typing" and the line typed in 1.5 s.
  void TypeLine();

  bool started() const { return started_; }
  static const engine::FieldTable& Schema();

 protected:
  engine::GameObject* FirstStrip() const override { return piantouItem1.get(); }
  engine::GameObject* SecondStrip() const override { return piantouItem6.get(); }
  bool& SecondPending() override { return show1; }

 private:
  void PointAtLine();

  bool started_ = false;
  engine::UiConnection press_;
};

// The second part, after the first battle's claim (step 7 to 8).
class PianTou2View : public PianTouViewBase {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::PianTou2View;
  static constexpr float kVeilSeconds = 0.1f;

  engine::Ref<engine::GameObject> piantouItem2;
  engine::Ref<engine::GameObject> piantouItem3;  // named "pinatouItem3"
  bool show2 = true;

  void Init() override;
  void StartPianTou() override;
  static const engine::FieldTable& Schema();

 protected:
  engine::GameObject* FirstStrip() const override { return piantouItem2.get(); }
  engine::GameObject* SecondStrip() const override { return piantouItem3.get(); }
  bool& SecondPending() override { return show2; }
};

// The third part, after the second battle's claim (step 11 to 12); brought to the front of its
// layer, over the result screens that are still closing.
class PianTou3View : public PianTouViewBase {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::PianTou3View;
  static constexpr float kVeilSeconds = 0.1f;

  engine::Ref<engine::GameObject> piantouItem4;
  engine::Ref<engine::GameObject> piantouItem5;  // named "pinatouItem5"
  bool show4 = true;

  void Init() override;
  void StartPianTou() override;
  static const engine::FieldTable& Schema();

 protected:
  engine::GameObject* FirstStrip() const override { return piantouItem4.get(); }
  engine::GameObject* SecondStrip() const override { return piantouItem5.get(); }
  bool& SecondPending() override { return show4; }
};
