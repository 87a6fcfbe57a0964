#pragma once
// A one-line text entry: a tap focuses it, typed text (the window's text input, or scripted text
// events) is appended, Backspace deletes the last character, Return or a tap elsewhere ends it.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/input/InputQueue.h"

namespace engine {

class Text;

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;   // code points; 0: no limit

  const std::string& text() const { return text_; }
  void SetText(std::string t) { Set(std::move(t), true); }
  void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // Called by the event system.
  void AppendText(const std::string& utf8);
  void HandleKey(Key key);
  void OnFocusGained() {}
  void OnFocusLost();

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  static const FieldTable& Schema();

 private:
  void Set(std::string t, bool notify);
  void Refresh();
  std::string text_;
};

}  // namespace engine
