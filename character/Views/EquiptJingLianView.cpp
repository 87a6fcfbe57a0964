/*
 * Sets up the shared level tab for refining and supplies what is particular to it. The constructor
 * passes the fixed settings, Awake hands the template's objects over as one Parts bundle, and the
 * other methods fill in the attribute rows, the piece's name and level, and a one-time hint. The
 * level and the attribute flags are looked up in the lobby store's equipment record by the
 * selected piece's item type, so they belong to the slot rather than to the piece.
 */
#include "character/Views/EquiptJingLianView.h"

#include "screens/Items/PropertyItem.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Manager/AttributeNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "screens/Tutorial/OneShotHint.h"

using Game::Scripts::Game::UIViews::EquiptType;
using Game::Scripts::Game::UIViews::PropertyItem;
namespace ui = Game::Scripts::Game::UIViews;

EquiptJingLianView::EquiptJingLianView()
    : EquiptLevelTab({true, EquiptType::JingLian, "精炼", "精练等级不可超过人物等级", "精练等级不可超过人物等级", "zhangbeijinglian",
                      "fx_jingliancg"}) {}

const engine::FieldTable& EquiptJingLianView::Schema() {
  using V = EquiptJingLianView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_btnList", &V::m_btnList)
                                              .Field("m_leaveTxt", &V::m_leaveTxt)
                                              .Field("m_patTxt", &V::m_patTxt)
                                              .Field("m_jinglian", &V::m_jinglian)
                                              .Field("m_jinglian_10", &V::m_jinglian_10)
                                              .Field("m_jinglianMaxLevelTxt", &V::m_jinglianMaxLevelTxt)
                                              .Field("m_jinglianMaxLevelTxt_10", &V::m_jinglianMaxLevelTxt_10)
                                              .Field("tips", &V::tips)
                                              .Field("tips_txt", &V::tips_txt)
                                              .Field("m_poolTransform", &V::m_poolTransform)
                                              .Field("m_propertyItem", &V::m_propertyItem)
                                              .Field("m_playerEquipment", &V::m_playerEquipment);
  return table;
}

void EquiptJingLianView::Awake() {
  Parts p;
  // A button list shorter than two gives a null part here instead of an index past the end.
  p.one = m_btnList.size() > 0 ? m_btnList[0].get() : nullptr;
  p.many = m_btnList.size() > 1 ? m_btnList[1].get() : nullptr;
  p.onePrice = m_jinglian.get();
  p.manyPrice = m_jinglian_10.get();
  p.oneMax = m_jinglianMaxLevelTxt.get();
  p.manyMax = m_jinglianMaxLevelTxt_10.get();
  p.poolParent = m_poolTransform.get();
  p.rowTemplate = m_propertyItem.get();
  p.doll = m_playerEquipment.get();
  // Bound before the base class's Awake, so that it runs with the parts already in place.
  Bind(p);
  if (auto* t = tips.get()) t->SetActive(false);
  EquiptLevelTab::Awake();
}

void EquiptJingLianView::FillRows() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  const auto* flags = slots && m_selected ? slots->GetEquiptComp(m_selected->itemType) : nullptr;
  // Without a selected piece, a store or a record for the slot, no row is added.
  if (!flags) return;
  // In the order of the additional attributes' names, maximum life first.
  for (const auto& n : Game::Scripts::Items::kAdditionNames) {
    // n.flag is a pointer to member: it picks one flag of the slot's record, and an attribute
    // whose flag is unset gets no row.
    if (!(flags->*(n.flag))) continue;
    engine::GameObject* row = NewRow();
    if (auto* item = row ? row->GetComponent<PropertyItem>() : nullptr) item->ShowJingLian(std::string(n.name), *m_selected);
  }
}

void EquiptJingLianView::SetItemInfo() {
  if (!m_selected) return;
  if (auto* t = m_leaveTxt.get()) t->SetText("装备名称：" + m_selected->itemName);
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  const unsigned level = slots ? slots->GetJingLianLevel(m_selected->itemType) : 0;
  // With level 7 and next_ set the text reads "精练等级：7  +1"; without next_ it ends after the 7.
  if (auto* t = m_patTxt.get()) t->SetText("精练等级：" + std::to_string(level) + (next_ ? "  +1" : ""));
}

// The argument makes no difference: either way the hint is marked done and taken away.
void EquiptJingLianView::OnBought(bool) {
  ui::HintDone(ui::kJingLianHint);
  if (auto* t = tips.get()) t->SetActive(false);
}

void EquiptJingLianView::AfterInit() {
  if (!ui::HintPending(ui::kJingLianHint)) return;
  if (auto* t = tips_txt.get()) t->SetText(std::string(ui::kJingLianHint.text));
  if (auto* go = tips.get()) {
    go->SetActive(true);
    // Tweens left from an earlier showing would go on changing the scale, so they end before it is
    // set to 0. The tip then waits 0.2 s and grows for 0.2 s, reaching full size after 0.4 s.
    engine::tw::KillTweensOf(go->transform());
    go->transform()->SetLocalScale(engine::Vector3(0.0f));
    engine::tw::Scale(go->transform(), engine::Vector3(1.0f), 0.2f).SetDelay(0.2f);
  }
}

void EquiptJingLianView::AdjustList(engine::GameObject* content) {
  if (auto* list = content ? content->GetComponent<engine::VerticalLayoutGroup>() : nullptr) list->spacing = 22;
}
