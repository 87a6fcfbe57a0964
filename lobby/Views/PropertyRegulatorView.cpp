/*
 * Turns button presses into console commands, each a word and a number passed on as text. The view
 * takes both from its input fields; a row derives the word from its title and takes a number if
 * its input is visible. Both end in RunCommand, the one place where builds with and without the
 * console differ. A row needs InitItem before its first press, since that sets the title and the
 * input's visibility.
 */
#include "lobby/Views/PropertyRegulatorView.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Common/DevTools.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Views/DevConsole.h"

namespace {
namespace Console = Game::Scripts::Game::UIViews::DevConsole;

// Runs a console command where this build has the console; a player's build only logs.
void RunCommand(std::string_view word, std::string_view number) {
#if GAME_DEV_TOOLS
  Console::Run(word, number);
#else
  // The command is logged as typed, word then number with a space between, so an empty number
  // leaves a space before the closing quote.
  Framework::Utilities::Logger::Error("developer console: not in this build; \"" + std::string(word) + " " +
                                        std::string(number) + "\" does nothing");
#endif
}

// A field the template did not set reads as empty text, so the command still runs without it.
std::string TextOf(const engine::Ref<engine::InputField>& input) { return input.get() ? input->text() : std::string(); }
}  // namespace

// ---- PropertyRegulatorView ----

const engine::FieldTable& PropertyRegulatorView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PropertyRegulatorView>()
                                              .Field("m_input_1", &PropertyRegulatorView::m_input_1)
                                              .Field("m_input_2", &PropertyRegulatorView::m_input_2)
                                              .Field("m_clickBtn", &PropertyRegulatorView::m_clickBtn)
                                              .Field("m_btnClose", &PropertyRegulatorView::m_btnClose);
  return table;
}

void PropertyRegulatorView::Init() {
  if (auto* in = m_input_1.get()) in->SetTextWithoutNotify("");
  if (auto* in = m_input_2.get()) in->SetTextWithoutNotify("");
}

// Connected once for the object's life and dropped in OnDestroy, so hiding and showing the console
// again keeps both buttons working.
void PropertyRegulatorView::Start() {
  if (auto* b = m_clickBtn.get()) run_ = b->onClick.AddListener(this, [this] { OnClickBtn(); });
  if (auto* b = m_btnClose.get()) close_ = b->onClick.AddListener(this, [this] { OnClickClose(); });
}

void PropertyRegulatorView::OnDestroy() {
  run_.Disconnect();
  close_.Disconnect();
}

// The two strings are temporaries that last until RunCommand returns, so the views it receives
// must not be kept beyond the call.
void PropertyRegulatorView::OnClickBtn() { RunCommand(TextOf(m_input_1), TextOf(m_input_2)); }

void PropertyRegulatorView::OnClickClose() { Framework::Manager::CloseView(Key); }

// ---- PropertyRegulatorItem ----

const engine::FieldTable& PropertyRegulatorItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PropertyRegulatorItem>()
                                              .Field("m_titleText", &PropertyRegulatorItem::m_titleText)
                                              .Field("m_inputField", &PropertyRegulatorItem::m_inputField)
                                              .Field("m_clickBtn", &PropertyRegulatorItem::m_clickBtn)
                                              .Field("_title", &PropertyRegulatorItem::_title);
  return table;
}

// Titles are compared whole, so a renamed row must be renamed here too or its input would appear.
// "开放所有功能" gives false; "修改章节ID" is not listed and gives true.
bool PropertyRegulatorItem::TakesNumber(const std::string& title) {
  for (std::string_view none : {"添加同等级白装", "添加同等级绿装", "添加同等级蓝装", "添加同等级紫装", "添加同等级橙装",
                                "开放所有功能", "无限刷副本"})
    if (title == none) return false;
  return true;
}

// Two titles have their own hint and the rest share the general one for an amount. Rows without a
// number get it as well, but their input is hidden.
std::string PropertyRegulatorItem::PlaceholderOf(const std::string& title) {
  if (title == "修改通关章节") return Console::kChapterRangeTip;
  if (title == "修改章节ID") return "输入章节ID";
  return "输入数量";
}

void PropertyRegulatorItem::Start() {
  if (auto* b = m_clickBtn.get()) press_ = b->onClick.AddListener(this, [this] { OnClickBtn(); });
  // Nothing else names the rows: each takes its title from its template.
  if (!_title.empty()) InitItem(_title);
}

// The title is stored before the input test because OnClickBtn derives the command from it, even
// in a row with no input field.
void PropertyRegulatorItem::InitItem(const std::string& str) {
  _title = str;
  if (auto* t = m_titleText.get()) t->SetText(str);
  auto* input = m_inputField.get();
  if (!input) return;
  input->SetTextWithoutNotify("");
  if (auto* holder = input->gameObject()->Find("Placeholder"))
    if (auto* hint = holder->GetComponent<engine::Text>()) hint->SetText(PlaceholderOf(str));
  // This visibility is also what OnClickBtn reads to decide whether a number is sent.
  input->gameObject()->SetActive(TakesNumber(str));
}

void PropertyRegulatorItem::OnClickBtn() {
  auto* input = m_inputField.get();
  // Tests the input's own active flag, so a row whose input InitItem hid sends an empty number
  // whatever the field holds.
  const bool shown = input && input->gameObject()->activeSelf();
  RunCommand(Console::WordOfTitle(_title), shown ? input->text() : std::string());
}
