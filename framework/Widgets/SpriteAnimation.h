#pragma once
// A sprite animation on an image at `FPS` frames a second: forwards or backwards, looping or
// stopping at the end, with play, pause, resume, stop and rewind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class SpriteAnimation : public engine::Component {
 public:
  engine::Ref<engine::Image> ImageSource;
  int mCurFrame = 0;
  float mDelta = 0;
  float FPS = 5;
  std::vector<std::string> SpriteFrames;  // sprite names
  bool IsPlaying = false;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;

  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Play();
  void PlayReverse();
  void Pause() { IsPlaying = false; }
  void Resume() { IsPlaying = true; }
  void Stop();
  void Rewind();
  void SetSprite(int index);

  static const engine::FieldTable& Schema();

 private:
  void NextFrame();
};
