#pragma once
// The loading view of a rewarded video ("AdvertLodView", Load layer): covers the wait for the
// advertising service with a spinner that turns 3 degrees clockwise each frame, in front of the
// other views of its layer.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class AdverLoadView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"AdvertLodView", "main", Framework::Manager::UIRootLayer::Load};

  engine::Ref<engine::Image> m_loadImg;  // the spinner
  bool m_isShow = false;                 // kept with the view; not read
  engine::Vector3 m_v3{0.0f};            // the spinner's angles in degrees

  void Init() override;
  // When no request waits any more (its answer came while this view was still being loaded, and
  // the close found nothing to close), the view closes itself rather than stay up for good.
  void Show() override;
  void SubscribeEvents() override { BaseView::SubscribeEvents(); }
  void UnSubscribeEvents() override { BaseView::UnSubscribeEvents(); }
  void Update() override { Spin(); }
  void Spin();

  static const engine::FieldTable& Schema();
};
