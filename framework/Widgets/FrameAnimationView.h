#pragma once
// A flip-book on an image: shows its sprites one after another, `durationTime` seconds of game
// time each, looping or stopping on the last one. Hidden and shown again, it starts over from the
// first sprite.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class FrameAnimationView : public engine::Component {
 public:
  std::vector<std::string> spriteArray;  // sprite names
  engine::Ref<engine::Image> _fishImage;
  float durationTime = 0.1f;
  bool isLoop = true;
  bool isStop = false;
  bool isSetNativeSize = false;
  int _count = 0;
  float _currentTime = 0;
  bool _isBreakFlag = false;  // finished

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static const engine::FieldTable& Schema();

 private:
  void ShowCurrent();
  bool started_ = false;
};
