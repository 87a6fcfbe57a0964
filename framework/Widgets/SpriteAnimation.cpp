/*
 * Steps an image through a list of sprite names on a timer. Update gathers frame time, and when a
 * step is due NextFrame moves mCurFrame one place in the direction of Foward and SetSprite shows
 * it. Awake has to find the image first; without one the frame counter still moves but nothing is
 * drawn.
 */
#include "framework/Widgets/SpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"

const engine::FieldTable& SpriteAnimation::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SpriteAnimation>()
                                              .Field("FPS", &SpriteAnimation::FPS)
                                              .Field("SpriteFrames", &SpriteAnimation::SpriteFrames)
                                              .Field("Foward", &SpriteAnimation::Foward)
                                              .Field("AutoPlay", &SpriteAnimation::AutoPlay)
                                              .Field("Loop", &SpriteAnimation::Loop);
  return table;
}

void SpriteAnimation::Awake() { ImageSource = gameObject()->GetComponent<engine::Image>(); }

void SpriteAnimation::Start() {
  if (AutoPlay) Play();
}

void SpriteAnimation::Play() {
  IsPlaying = true;
  Foward = true;
}

void SpriteAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void SpriteAnimation::Stop() {
  mCurFrame = 0;
  SetSprite(0);
  IsPlaying = false;
}

void SpriteAnimation::Rewind() {
  mCurFrame = 0;
  SetSprite(0);
  Play();
}

void SpriteAnimation::SetSprite(int index) {
  auto* img = ImageSource.get();
  // An index outside the list leaves the current sprite on screen, so Stop and Rewind can ask for
  // frame 0 of an empty list.
  if (!img || index < 0 || index >= FrameCount()) return;
  img->SetSprite(SpriteFrames[static_cast<size_t>(index)]);
  img->SetNativeSize();
}

void SpriteAnimation::Update() {
  if (!IsPlaying || FrameCount() == 0 || FPS <= 0) return;
  mDelta += engine::Time::deltaTime();
  // At FPS 5 a step needs more than 0.2 s; the surplus is dropped, so an update moves one frame at
  // most.
  if (mDelta > 1.0f / FPS) {
    mDelta = 0;
    NextFrame();
  }
}

void SpriteAnimation::NextFrame() {
  // With 4 looping frames, 3 steps forward to 0 and 0 steps back to 3.
  int next = mCurFrame + (Foward ? 1 : -1);
  if (next >= FrameCount()) {
    if (!Loop) {
      IsPlaying = false;  // the last frame stays
      return;
    }
    next = 0;
  } else if (next < 0) {
    if (!Loop) {
      IsPlaying = false;
      return;
    }
    next = FrameCount() - 1;
  }
  mCurFrame = next;
  SetSprite(mCurFrame);
}
