/*
 * Scales a node between its pressed and released sizes on pointer events. Both handlers go through
 * ScaleTo, which keeps a single running tween.
 */
#include "framework/Widgets/ButtonHandler.h"

#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"

const engine::FieldTable& ButtonHandler::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ButtonHandler>()
                                              .Field("m_btnTransform", &ButtonHandler::m_btnTransform)
                                              .Field("_vScal", &ButtonHandler::_vScal)
                                              .Field("_dScal", &ButtonHandler::_dScal)
                                              .Field("_duration", &ButtonHandler::_duration);
  return table;
}

void ButtonHandler::ScaleTo(const engine::Vector3& scale) {
  engine::GameObject* target = m_btnTransform.get() ? m_btnTransform.get() : gameObject();
  // A press during the release (or the other way round) takes over from where the scale is.
  tween_.Kill();
  // A reversal still takes the full duration: let go at 1.05, the node needs the whole 0.1 seconds
  // to return to 1.0. The handle is stored so the next call can stop this tween.
  tween_ = engine::tw::Scale(target->transform(), scale, _duration);
}

void ButtonHandler::OnPointerDown(engine::PointerEventData&) { ScaleTo(_vScal); }
void ButtonHandler::OnPointerUp(engine::PointerEventData&) { ScaleTo(_dScal); }
