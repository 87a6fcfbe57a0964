/*
 * Supplies the enhancement side of the shared level tab: its wording and effects, its template
 * fields, and the attribute rows and level text of the selected slot. Awake hands the fields to
 * the base, which from then on drives selection and purchases and calls back here to fill in the
 * details. The tutorial runs alongside: the first Init either points at the several-levels button
 * or passes the step, and a several-levels purchase completes it.
 */
#include "character/Views/EquiptQianHuaView.h"

#include "screens/Items/PropertyItem.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/LayoutGroup.h"
#include "screens/Events.h"
#include "screens/Tutorial/TutorialPointer.h"

using Game::Scripts::Game::Manager::ItemManager;
using Game::Scripts::Game::UIViews::EquiptType;
using Game::Scripts::Game::UIViews::PropertyItem;
using Game::Scripts::Game::UIViews::TutorialPointer;

namespace {
// Null when there is no lobby data or no player; the tutorial code then does nothing.
Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}
}  // namespace

// The leading false is Kind::refine, which makes the base read, quote and raise the enhancement
// level instead of the refining one.
EquiptQianHuaView::EquiptQianHuaView()
    : EquiptLevelTab({false, EquiptType::QiangHua, "强化", "装备等级不可超过人物等级", "强化等级不可超过人物等级", "zhangbeiqianghua",
                      "fx_qianghuacg"}) {}

// Ties the template's field names to the members that Awake reads. The table is built on the first
// call and shared by later ones.
const engine::FieldTable& EquiptQianHuaView::Schema() {
  using V = EquiptQianHuaView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_btnList", &V::m_btnList)
                                              .Field("m_leaveTxt", &V::m_leaveTxt)
                                              .Field("m_patTxt", &V::m_patTxt)
                                              .Field("m_qianghua_1", &V::m_qianghua_1)
                                              .Field("m_qianghua_10", &V::m_qianghua_10)
                                              .Field("m_qianghuaTxt", &V::m_qianghuaTxt)
                                              .Field("m_qianghuaMaxLevelTxt_1", &V::m_qianghuaMaxLevelTxt_1)
                                              .Field("m_qianghuaMaxLevelTxt_10", &V::m_qianghuaMaxLevelTxt_10)
                                              .Field("m_poolTransform", &V::m_poolTransform)
                                              .Field("m_propertyItem", &V::m_propertyItem)
                                              .Field("m_playerEquipment", &V::m_playerEquipment);
  return table;
}

// Bind has to come before the base Awake, which connects the buttons and prepares the rows from
// these parts. No pool is handed over, so the base builds one from m_propertyItem. A button list
// that is too short gives null, and the base skips that button.
void EquiptQianHuaView::Awake() {
  Parts p;
  p.one = m_btnList.size() > 0 ? m_btnList[0].get() : nullptr;
  p.many = m_btnList.size() > 1 ? m_btnList[1].get() : nullptr;
  p.onePrice = m_qianghua_1.get();
  p.manyPrice = m_qianghua_10.get();
  p.oneMax = m_qianghuaMaxLevelTxt_1.get();
  p.manyMax = m_qianghuaMaxLevelTxt_10.get();
  p.manyLabel = m_qianghuaTxt.get();
  p.poolParent = m_poolTransform.get();
  p.rowTemplate = m_propertyItem.get();
  p.doll = m_playerEquipment.get();
  Bind(p);
  EquiptLevelTab::Awake();
}

// Adds rows without removing old ones; ShowCompItem has cleared the list before this runs. A row
// that the pool cannot give, or that lacks a PropertyItem, is passed over.
void EquiptQianHuaView::FillRows() {
  auto* items = ItemManager::Instance();
  if (!items || !m_selected) return;
  for (const auto& info : items->GetQiangHuaDefaultPropertys(m_selected, nullptr)) {
    engine::GameObject* row = NewRow();
    if (auto* item = row ? row->GetComponent<PropertyItem>() : nullptr)
      item->SetPropertyInfo(info.Name, info.Value, info.NextValue, ::Game::Scripts::Items::LookOfProperty(info.Name).isPercent);
  }
}

void EquiptQianHuaView::SetItemInfo() {
  if (!m_selected) return;
  if (auto* t = m_patTxt.get()) t->SetText("装备名称：" + m_selected->itemName);
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  const unsigned level = slots ? slots->GetQiangHuaLevel(m_selected->itemType) : 0;
  // The "+1" shows only while there is a next row: level 5 reads "强化等级：5+1", or "强化等级：5" at the
  // maximum.
  if (auto* t = m_leaveTxt.get()) t->SetText("强化等级：" + std::to_string(level) + (next_ ? "+1" : ""));
}

// Runs inside Buy's open action, so the tutorial step is recorded together with the purchase. A
// one-level purchase leaves the step waiting.
void EquiptQianHuaView::OnBought(bool many) {
  auto* player = Player();
  if (many && player && player->YinDaoNum == kTutorialStep) AdvanceTutorial();
}

// Moves YinDaoNum from 33 to 34 and saves it before announcing, so listeners find the new step.
// Both callers have a Ledger action open around it.
void EquiptQianHuaView::AdvanceTutorial() {
  auto* player = Player();
  if (!player) return;
  player->YinDaoNum = kTutorialStep + 1;
  player->saveToLocal();
  TutorialPointer::Close();
  Framework::DataSource::Ledger::Announce(Framework::Events::YinDao);
}

// Acts on the first Init only, since started_ is set before any test. It relies on the selection
// made just before, which filled quote_ for the slot shown.
void EquiptQianHuaView::AfterInit() {
  if (started_) return;
  started_ = true;
  auto* player = Player();
  if (!player || player->YinDaoNum != kTutorialStep) return;
  // Nothing to buy (no level affordable, or none at all) would point at a grey button and stall
  // the tutorial: the step passes.
  if (quote_.maxLevel == 0 || player->coinJade < quote_.needMagic) {
    // No purchase surrounds this path, so it opens an action of its own.
    Framework::DataSource::Ledger::Action action("tutorial step");
    AdvanceTutorial();
    action.Close();
    return;
  }
  engine::Button* many = m_btnList.size() > 1 ? m_btnList[1].get() : nullptr;
  // Without the button there is nothing to point at, and the step stays as it is.
  if (!many) return;
  TutorialPointer::Show({{450, 180}, {0, -29.9f, 0}, {0, 210, 0}, kTutorialText, many, {100, -60, 0}, 0, kTutorialDelay});
}

// Reached only when the property area is tall enough for the larger rows; without a grid on the
// content the spacing stays as it was.
void EquiptQianHuaView::AdjustList(engine::GameObject* content) {
  if (auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr) grid->spacing = {65, 22};
}
