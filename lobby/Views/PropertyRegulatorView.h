#pragma once
// The developer console ("PropertyRegulatorView", Load layer): a command word and a number, run
// by its button (DevConsole), and the rows of labelled actions its template carries
// (PropertyRegulatorItem). Offered only by builds with the developer tools; the top bar's
// entrance opens it.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}

class PropertyRegulatorView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PropertyRegulatorView", "main",
                                                   Framework::Manager::UIRootLayer::Load};

  engine::Ref<engine::InputField> m_input_1;  // the command word
  engine::Ref<engine::InputField> m_input_2;  // the number
  engine::Ref<engine::Button> m_clickBtn;
  engine::Ref<engine::Button> m_btnClose;

  // Both inputs emptied at each show.
  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void Start() override;
  void OnDestroy() override;

  void OnClickBtn();
  void OnClickClose();

  static const engine::FieldTable& Schema();

 private:
  bool shown_ = false;
  engine::UiConnection run_;
  engine::UiConnection close_;
};

// One labelled row of the console: its title names the action, its number input (hidden for the
// actions that take none) the amount.
class PropertyRegulatorItem : public engine::Component {
 public:
  engine::Ref<engine::Text> m_titleText;
  engine::Ref<engine::InputField> m_inputField;  // its child "Placeholder" holds the hint
  engine::Ref<engine::Button> m_clickBtn;
  std::string _title;  // as the template gives it

  // The row's action and look: title, hint, the number input emptied, hidden or shown.
  void InitItem(const std::string& str);
  void OnClickBtn();
  // Whether the row's action takes a number.
  static bool TakesNumber(const std::string& title);
  static std::string PlaceholderOf(const std::string& title);

  void Start() override;
  void OnDestroy() override { press_.Disconnect(); }

  static const engine::FieldTable& Schema();

 private:
  engine::UiConnection press_;
};
