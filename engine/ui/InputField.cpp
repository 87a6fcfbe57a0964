/*
 * Keeps the text of a one-line entry and shows it through a Text and a placeholder. Typed text and
 * Backspace both go through SetText into Set, which applies the limit, stores, refreshes the
 * display and then notifies. Focus itself is held by UiSystem; the field only asks for it or gives
 * it up.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
size_t CountCodepoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    NextCodepoint(s, i);
    ++n;
  }
  return n;
}
}  // namespace

bool InputField::isFocused() const {
  UiSystem* ui = UiSystem::Find();
  return ui && ui->focused() == this;
}

void InputField::ActivateInputField() {
  if (UiSystem* ui = UiSystem::Require(); ui && IsInteractable()) ui->SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (UiSystem* ui = UiSystem::Require(); ui && isFocused()) ui->SetFocus(nullptr);
}

void InputField::Set(std::string t, bool notify) {
  if (characterLimit > 0 && CountCodepoints(t) > static_cast<size_t>(characterLimit)) {
    size_t i = 0;
    // Cuts between code points, never inside one: with a limit of 3, "añbc" stops at byte 4 and
    // keeps "añb". The count above guarantees that enough code points exist.
    for (int k = 0; k < characterLimit; ++k) NextCodepoint(t, i);
    t.resize(i);
  }
  // A listener that sets the same text again ends here instead of looping.
  if (t == text_) return;
  text_ = std::move(t);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
  std::string clean;
  // Control characters never enter a one-line field.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
  if (!clean.empty()) SetText(text_ + clean);
}

void InputField::HandleKey(Key key) {
  if (key == Key::Backspace && !text_.empty()) {
    // Steps back over UTF-8 continuation bytes, so both bytes of "é" go together.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
  } else if (key == Key::Return || key == Key::Escape) {
    DeactivateInputField();
  }
}

void InputField::OnFocusLost() { onEndEdit.Invoke(text_); }

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == 0) ActivateInputField();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->SetText(text_);
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // The schema binds text_ directly, bypassing Set, so the display catches up here.
  Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }

const FieldTable& InputField::Schema() {
  static const FieldTable table = FieldTable::Of<InputField>()
                                      .Include(Selectable::Schema())
                                      .Field("text", &InputField::text_)
                                      .Field("characterLimit", &InputField::characterLimit)
                                      .Field("textComponent", &InputField::textComponent)
                                      .Field("placeholder", &InputField::placeholder);
  return table;
}

}  // namespace engine
