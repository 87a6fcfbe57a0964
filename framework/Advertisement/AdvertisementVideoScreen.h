#pragma once
// What stands for a rewarded video on screen while the local advertising service plays one: a
// full-screen placeholder over everything, with the seconds left and a close button that ends
// the video early (closed without reward). It reads the service every frame and shows while a
// video plays; a service that draws its own videos never shows it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Framework::Manager {

class AdvertisementVideoScreen final : public engine::Component {
 public:
  // Above every view layer, as the service's own screen would be.
  static constexpr int kSortOrder = 32000;
  static constexpr const char* kObjectName = "[advertisement video]";

  // The screen of the current engine, made hidden on first use.
  static AdvertisementVideoScreen* Create();

  engine::Ref<engine::GameObject> screen;  // everything shown, under the canvas
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Image> progress;
  engine::Ref<engine::Button> closeButton;

  bool showing() const;
  void Update() override;
  // The close button: the video ends now, without reward.
  void Close();

 private:
  void Build();
  int shownSeconds_ = -1;
};

}  // namespace Framework::Manager
