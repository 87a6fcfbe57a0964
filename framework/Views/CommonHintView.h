#pragma once
// The shared confirm dialog ("CommonHintView", Load layer): a title, a message and up to two
// buttons, filled from TipsManager's model each time it is shown. A press acts once per showing:
// the close it asks for is only queued, and the buttons stay bound until it lands.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"

namespace Framework::Manager {
class HintInfo;
}

class CommonHintView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"CommonHintView", "main", Framework::Manager::UIRootLayer::Load};
  // The battle's low-life warning, which a confirm closes along with the dialog.
  static constexpr Framework::Manager::ViewKey kHealthWarningView{"HealthWarning", "game",
                                                                  Framework::Manager::UIRootLayer::Game};

  engine::Ref<engine::Text> m_hintTitleTxt;
  engine::Ref<engine::Text> m_hintInfoTxt;
  engine::Ref<engine::Button> m_confirmBtn;
  engine::Ref<engine::Button> m_cancelBtn;
  std::function<void()> m_confirmAction;
  std::function<void()> m_cancelAction;

  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  // Title, message, buttons and actions from the model; without one the template's texts stay
  // and no action runs.
  void ShowInfo(const std::shared_ptr<Framework::Manager::HintInfo>& hint);
  void OnClickConfirm();
  void OnClickCancel();

  static const engine::FieldTable& Schema();

 private:
  // A lone button stands in the middle; two keep the template's places.
  void PlaceButtons(bool confirm, bool cancel);

  bool shown_ = false;
  std::optional<float> confirmX_, cancelX_;
  Framework::Common::ConfirmLatch latch_;
  engine::UiConnection confirmConn_;
  engine::UiConnection cancelConn_;
};
