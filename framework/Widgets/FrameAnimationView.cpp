/*
 * Steps an image through a list of sprites by game time. Update advances the index and ShowCurrent
 * puts that sprite on the image; disabling rewinds the index, and enabling restarts the clock.
 */
#include "framework/Widgets/FrameAnimationView.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"

const engine::FieldTable& FrameAnimationView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<FrameAnimationView>()
                                              .Field("spriteArray", &FrameAnimationView::spriteArray)
                                              .Field("durationTime", &FrameAnimationView::durationTime)
                                              .Field("isLoop", &FrameAnimationView::isLoop)
                                              .Field("isStop", &FrameAnimationView::isStop)
                                              .Field("isSetNativeSize", &FrameAnimationView::isSetNativeSize);
  return table;
}

void FrameAnimationView::ShowCurrent() {
  auto* img = _fishImage.get();
  if (!img || _count < 0 || _count >= static_cast<int>(spriteArray.size())) return;
  img->SetSprite(spriteArray[static_cast<size_t>(_count)]);
  if (isSetNativeSize) img->SetNativeSize();
}

void FrameAnimationView::Start() {
  _fishImage = gameObject()->GetComponent<engine::Image>();
  _currentTime = engine::Time::time();
  // Until this is set, OnEnable does nothing, because the image has not been looked up yet.
  started_ = true;
  ShowCurrent();
}

void FrameAnimationView::OnEnable() {
  // Shown again: the first sprite is on screen at once, not only after the first change.
  if (!started_) return;
  _currentTime = engine::Time::time();
  ShowCurrent();
}

void FrameAnimationView::OnDisable() {
  // Clears the finished mark too, so a sequence that had ended plays again when shown.
  _isBreakFlag = false;
  _count = 0;
}

void FrameAnimationView::Update() {
  if (isStop || _isBreakFlag || spriteArray.empty()) return;
  const float now = engine::Time::time();
  if (now - _currentTime < durationTime) return;
  ++_count;
  // With three sprites the index runs 0, 1, 2; at 3 it returns to 0 when looping, or goes back to
  // 2 and finishes.
  if (_count >= static_cast<int>(spriteArray.size())) {
    if (!isLoop) {
      // The last sprite stays.
      _count = static_cast<int>(spriteArray.size()) - 1;
      _isBreakFlag = true;
    } else {
      _count = 0;
    }
  }
  ShowCurrent();
  // Counts from now, so overshoot is dropped and a long frame advances just one sprite. At 0.1
  // seconds a sprite and an update every 0.04, changes come every 0.12.
  _currentTime = now;
}
