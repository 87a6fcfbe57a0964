/*
 * Draws one track cell and reports taps on it. InitItem ties the cell to a position in the track
 * list; a tap then sends that position over the event bus, and SetSelectImg shows or hides the
 * frame by comparing it with the selected one. The click connection lasts from Awake to OnDestroy.
 */
#include "economy/Views/TiaoXiItem.h"

#include <string>

#include "economy/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"

const engine::FieldTable& TiaoXiItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<TiaoXiItem>()
                                              .Field("m_selectImg", &TiaoXiItem::m_selectImg)
                                              .Field("m_itemSpr", &TiaoXiItem::m_itemSpr)
                                              .Field("m_levelTxt", &TiaoXiItem::m_levelTxt)
                                              .Field("m_selectBtn", &TiaoXiItem::m_selectBtn);
  return table;
}

void TiaoXiItem::Awake() {
  if (auto* btn = m_selectBtn.get()) click_ = btn->onClick.AddListener(this, &TiaoXiItem::OnClickBtn);
}

void TiaoXiItem::OnDestroy() { click_.Disconnect(); }

const std::string& TiaoXiItem::itemSpr() const {
  // Static because the function returns a reference, which must outlive the call when there is no
  // image.
  static const std::string kNone;
  const auto* img = m_itemSpr.get();
  return img ? img->sprite() : kNone;
}

void TiaoXiItem::InitItem(const Game::Scripts::Entity::TiaoXiInfo& info, int index) {
  _track = index;
  // A finished track shows its highest level on both sides, for example "30/30", whatever level
  // its row holds.
  const int level = info.isMaxLevel ? info.maxCount : info.mCsvTiaoxi.lv;
  if (auto* t = m_levelTxt.get()) t->SetText(std::to_string(level) + "/" + std::to_string(info.maxCount));
  if (auto* go = m_selectImg.get()) go->SetActive(false);
}

void TiaoXiItem::OnClickBtn() {
  // The track is -1 until InitItem has run, so an unfilled cell sends no event.
  if (_track < 0) return;
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Skill_ClickTiaoxiItem, Game::Scripts::Economy::TiaoXiEventArgs(_track));
  if (auto* go = m_selectImg.get()) go->SetActive(true);
}

void TiaoXiItem::SetSelectImg(int index) {
  if (auto* go = m_selectImg.get()) go->SetActive(index == _track);
}
