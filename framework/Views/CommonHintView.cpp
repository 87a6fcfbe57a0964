/*
 * Fills a shared dialog from the current hint model and runs the model's action when a button is
 * pressed. Each showing arms the latch, fills the texts and buttons, and stores the two actions. A
 * press on either button spends that one latch, runs its action if there is one, and then asks for
 * the dialog to close.
 */
#include "framework/Views/CommonHintView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"

using Framework::Manager::EventManager;
namespace Events = Framework::Events;

const engine::FieldTable& CommonHintView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<CommonHintView>()
                                              .Field("m_hintTitleTxt", &CommonHintView::m_hintTitleTxt)
                                              .Field("m_hintInfoTxt", &CommonHintView::m_hintInfoTxt)
                                              .Field("m_confirmBtn", &CommonHintView::m_confirmBtn)
                                              .Field("m_cancelBtn", &CommonHintView::m_cancelBtn);
  return table;
}

namespace {
}  // namespace

void CommonHintView::Show() {
  shown_ = true;
  gameObject()->SetAsLastSibling();
  latch_.Arm();
  auto* tips = Framework::Manager::TipsManager::Instance();
  ShowInfo(tips ? tips->mHintInfo : nullptr);
}

void CommonHintView::SubscribeEvents() {
  // A show of a visible view subscribes again: bound once all the same.
  UnSubscribeEvents();
  if (auto* btn = m_confirmBtn.get()) confirmConn_ = btn->onClick.AddListener(this, &CommonHintView::OnClickConfirm);
  if (auto* btn = m_cancelBtn.get()) cancelConn_ = btn->onClick.AddListener(this, &CommonHintView::OnClickCancel);
}

void CommonHintView::UnSubscribeEvents() {
  // Also runs at the head of SubscribeEvents, so it must cope with connections that were never
  // made.
  confirmConn_.Disconnect();
  cancelConn_.Disconnect();
}

void CommonHintView::ShowInfo(const std::shared_ptr<Framework::Manager::HintInfo>& hint) {
  Framework::Manager::SoundManager::Click();
  if (!hint) {
    // Drops the actions of an earlier showing, so that a press now just closes the dialog instead
    // of running a stale action.
    m_confirmAction = nullptr;
    m_cancelAction = nullptr;
    return;
  }
  if (auto* t = m_hintTitleTxt.get()) t->SetText(hint->sTitle);
  if (auto* t = m_hintInfoTxt.get()) t->SetText(hint->sInfo);
  if (auto* b = m_confirmBtn.get()) b->gameObject()->SetActive(hint->isShowConfirm);
  if (auto* b = m_cancelBtn.get()) b->gameObject()->SetActive(hint->isShowCanconel);
  // Gets the same two flags that switched the buttons on or off, so position and visibility agree.
  PlaceButtons(hint->isShowConfirm, hint->isShowCanconel);
  m_confirmAction = hint->confirmAction;
  m_cancelAction = hint->cancelAction;
}

void CommonHintView::PlaceButtons(bool confirm, bool cancel) {
  auto place = [](engine::Button* b, std::optional<float>& templateX, bool alone) {
    if (!b) return;
    engine::RectTransform* rt = b->gameObject()->rectTransform();
    if (!rt) return;
    engine::Vector2 p = rt->anchoredPosition();
    // The template's x is recorded once, before the first move. Read again later, it could be the
    // 0 of a lone button. With a template x of -120, a lone showing puts the button at 0 and the
    // next showing with two buttons returns it to -120.
    if (!templateX) templateX = p.x;
    p.x = alone ? 0.0f : *templateX;
    rt->SetAnchoredPosition(p);
  };
  // Each button is centred when the other is hidden, hence the crossed flags.
  place(m_confirmBtn.get(), confirmX_, !cancel);
  place(m_cancelBtn.get(), cancelX_, !confirm);
}

void CommonHintView::OnClickConfirm() {
  // Shared with OnClickCancel: after one button has acted, the other does nothing until the next
  // Show.
  if (!latch_.Take()) return;
  Framework::Manager::SoundManager::Click();
  // Copied: the action may store a new model and show this dialog again.
  if (auto action = m_confirmAction) action();
  Framework::Manager::CloseView(Key);
  Framework::Manager::CloseView(kHealthWarningView);
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Events::UpRedTips_WarView);
}

void CommonHintView::OnClickCancel() {
  if (!latch_.Take()) return;
  if (auto action = m_cancelAction) action();
  Framework::Manager::CloseView(Key);
}
