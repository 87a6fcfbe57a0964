/*
 * Runs the re-roll tab from picking a worn item to storing its new attribute set. Init and taps on
 * the paper doll both lead to ShowCompItem, which sets the selection, drops a pending roll and has
 * ShowRows fill the list. The roll button goes through the video request to OnPlayerReturn and
 * PlayReturn, which keep the drawn set in memory and show it beside the current rows;
 * OnClickBaoCuen writes it to the slot data. Awake must have made the row pool before rows can
 * appear.
 */
#include "character/Views/EquiptXiLianView.h"

#include <algorithm>

#include "screens/Items/PropertyItem.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/ItemSlots.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "screens/Tutorial/OneShotHint.h"

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Game::Scripts::Entity::CsvEquiptComp;
using Game::Scripts::Game::Manager::ItemManager;
using Game::Scripts::Game::UIViews::EquiptType;
using Game::Scripts::Game::UIViews::PropertyCompItem;
namespace ui = Game::Scripts::Game::UIViews;

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }
Game::Scripts::Entity::EquipmentComponentEntity* Slots() { return Ds() ? Ds()->MainEquipmentComponent() : nullptr; }
}  // namespace

EquiptXiLianView::EquiptXiLianView() : video_(Game::Scripts::Entity::PurposeTagFor(kPurpose)) {}

const engine::FieldTable& EquiptXiLianView::Schema() {
  using V = EquiptXiLianView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_btnList", &V::m_btnList)
                                              .Field("m_leaveTxt", &V::m_leaveTxt)
                                              .Field("m_patTxt", &V::m_patTxt)
                                              .Field("tips", &V::tips)
                                              .Field("tips_txt", &V::tips_txt)
                                              .Field("m_xilianPoolTransform", &V::m_xilianPoolTransform)
                                              .Field("m_propertyItem", &V::m_propertyItem)
                                              .Field("m_playerEquipment", &V::m_playerEquipment);
  return table;
}

void EquiptXiLianView::Awake() {
  if (auto* row = m_propertyItem.get()) {
    // The row is only a pattern for the pool, so it stays hidden itself.
    row->SetActive(false);
    auto* holder = engine::GameObject::Create("RowPool", gameObject(), false);
    auto* pool = holder->AddComponent<Framework::Pool::ObjectPool>();
    pool->prefab = engine::Ref<engine::GameObject>(row);
    m_xilianObjectPool = engine::Ref<Framework::Pool::ObjectPool>(pool);
  }
  if (auto* t = tips.get()) t->SetActive(false);
  // Each index is checked, so a shorter button list just leaves that action unbound. These
  // connections last from Awake to OnDestroy, while the event listener follows OnEnable and
  // OnDisable.
  if (m_btnList.size() > 0 && m_btnList[0]) buttons_.push_back(m_btnList[0]->onClick.AddListener(this, [this] { OnClickXiLian_1(); }));
  if (m_btnList.size() > 1 && m_btnList[1]) buttons_.push_back(m_btnList[1]->onClick.AddListener(this, [this] { OnClickBaoCuen(); }));
}

void EquiptXiLianView::OnDestroy() {
  for (auto& c : buttons_) c.Disconnect();
  buttons_.clear();
  UnSubscribeEvents();
}

void EquiptXiLianView::OnEnable() {
  StopEffect();
  SubscribeEvents();
}

void EquiptXiLianView::OnDisable() { UnSubscribeEvents(); }

void EquiptXiLianView::SubscribeEvents() {
  if (listening_) return;
  if (auto* bus = EventManager::Instance())
    listening_ = bus->AddListener(Framework::Events::Player_ClickEquiptCompItem, this, &EquiptXiLianView::OnClickEquiptCompItem);
}

void EquiptXiLianView::UnSubscribeEvents() {
  if (!listening_) return;
  // Cleared first, so the call from OnDestroy after OnDisable does nothing.
  listening_ = false;
  if (auto* bus = EventManager::Existing())
    bus->RemoveListener(Framework::Events::Player_ClickEquiptCompItem, this, &EquiptXiLianView::OnClickEquiptCompItem);
}

void EquiptXiLianView::Init() {
  StopEffect();
  if (auto* d = m_playerEquipment.get()) {
    d->ShowPlayerLevel();
    d->InitEquipt(EquiptType::JingLian);
    d->PlayShowEffect();
  }
  auto* worn = Ds() ? Ds()->MainEquipment() : nullptr;
  const CsvItem* item = nullptr;
  if (auto* quests = Ds() ? Ds()->mainQuest() : nullptr; quests && quests->mUIXiLianItem) {
    // Only the type of the requested item is used: the selection is whatever is worn in that slot
    // now.
    if (worn) item = worn->WornItem(quests->mUIXiLianItem->itemType);
    // The request is used up, so a later Init does not jump back to this slot.
    quests->mUIXiLianItem.reset();
  }
  using Game::Scripts::Entity::kFirstSlotType;
  using Game::Scripts::Entity::kSlotCount;
  // Without a usable request the first filled slot is chosen. If nothing is worn, item stays null
  // and ShowCompItem empties the list and the label.
  for (int t = kFirstSlotType; worn && !item && t < kFirstSlotType + kSlotCount; ++t) item = worn->WornItem(t);
  // Must precede ShowCompItem: it may enlarge the fonts of the row pattern, and rows made before
  // that would keep the old size.
  ResetTransformSize();
  ShowCompItem(item);
  if (ui::HintPending(ui::kXiLianHint)) {
    if (auto* t = tips_txt.get()) t->SetText(std::string(ui::kXiLianHint.text));
    if (auto* go = tips.get()) {
      go->SetActive(true);
      // A tween left from an earlier showing would compete with the new one for the scale. The tip
      // then grows from 0 to 1 in 0.2 s after a 0.2 s wait.
      engine::tw::KillTweensOf(go->transform());
      go->transform()->SetLocalScale(engine::Vector3(0.0f));
      engine::tw::Scale(go->transform(), engine::Vector3(1.0f), 0.2f).SetDelay(0.2f);
    }
  }
}

void EquiptXiLianView::OnClickEquiptCompItem(const Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs& e) {
  // An event without an item leaves the current selection and any pending roll alone.
  if (e.mCsvItem) ShowCompItem(e.mCsvItem);
}

void EquiptXiLianView::ShowCompItem(const CsvItem* item) {
  m_csvItem = item;
  if (auto* d = m_playerEquipment.get()) d->SetSelectBg(item);
  // A roll belongs to the slot it was drawn for.
  m_csvEquiptComp.reset();
  auto* slots = Slots();
  // Null without an item or slot data, in which case ShowRows clears the list and adds nothing.
  m_csvEquipt = item && slots ? slots->GetJingLianCsvEquiptUp(item->itemType, false) : nullptr;
  // ShowRows reads m_csvItem and m_csvEquipt, so both must be set by now.
  ShowRows(nullptr);
  if (auto* t = m_leaveTxt.get()) t->SetText(item ? "洗炼位置：" + item->itemName + " 插槽" : "");
  if (auto* t = m_patTxt.get()) t->SetText("");
}

void EquiptXiLianView::ShowRows(const CsvEquiptComp* drawn) {
  // Clearing comes before the checks, so an early return leaves an empty list and not the rows of
  // the previous item.
  ItemManager::ClearPoolChildCount(m_xilianObjectPool.get(), m_xilianPoolTransform.get());
  auto* items = ItemManager::Instance();
  auto* slots = Slots();
  if (!items || !slots || !m_csvItem || !m_csvEquipt) return;
  const CsvEquiptComp* flags = slots->GetEquiptComp(m_csvItem->itemType);
  if (!flags) return;
  const auto old = items->GetCompPropertyInfoList(*flags, *m_csvEquipt, m_csvItem);
  // Both lists are built with the same refining row and item, so they differ only through the
  // attribute set.
  const auto now = drawn ? items->GetCompPropertyInfoList(*drawn, *m_csvEquipt, m_csvItem) : decltype(old)();
  // The longer list decides: with 3 old and 5 new rows, five cells are filled and the last two get
  // null for the old side. Without a drawn set, each cell gets null for the new side.
  const size_t rows = drawn ? std::max(old.size(), now.size()) : old.size();
  for (size_t i = 0; i < rows; ++i) {
    engine::GameObject* row = m_xilianObjectPool ? m_xilianObjectPool->GetObject(m_xilianPoolTransform.get()) : nullptr;
    if (auto* cell = row ? row->GetComponent<PropertyCompItem>() : nullptr)
      cell->SetPropertyInfo(i < old.size() ? &old[i] : nullptr, i < now.size() ? &now[i] : nullptr);
  }
}

void EquiptXiLianView::OnClickXiLian_1() {
  Framework::Manager::SoundManager::Click();
  ui::HintDone(ui::kXiLianHint);
  if (auto* t = tips.get()) t->SetActive(false);
  // Only this view's own request draws: another view's video outcome, or a request forgotten
  // by a newer one, draws nothing.
  video_.Show([this] { OnPlayerReturn(); });
}

void EquiptXiLianView::OnPlayerReturn() {
  // The slot is read when the outcome arrives, so the roll goes to the item selected at that
  // moment.
  if (!m_csvItem) return;
  Logger::Info("得到洗练奖励");
  // Opened before PlayReturn, so the draw, the counters and their saves all fall between here and
  // Close.
  Framework::DataSource::Ledger::Action action("re-roll");
  PlayReturn();
  auto* quests = Ds() ? Ds()->mainQuest() : nullptr;
  if (quests) {
    quests->AddWatchPlayTime();
    quests->AddEquipXiLianTime(m_csvItem->itemType);
    quests->saveToLocal();
  }
  action.Close();
}

void EquiptXiLianView::PlayReturn() {
  auto* slots = Slots();
  if (!slots || !m_csvItem) return;
  const CsvEquiptComp drawn = slots->GetRandomEquiptComp(m_csvItem->itemType);
  slots->saveToLocal();
  // A further draw before saving replaces this one.
  m_csvEquiptComp = drawn;
  ShowRows(&drawn);
  if (auto* worn = Ds() ? Ds()->MainEquipment() : nullptr) {
    // Counts draws, whether or not the set is stored later.
    ++worn->XiLianNum;
    worn->saveToLocal();
  }
}

void EquiptXiLianView::OnClickBaoCuen() {
  Framework::Manager::SoundManager::Click();
  auto* slots = Slots();
  // Without a pending roll there is nothing to store, and the slot data stays untouched.
  if (m_csvEquiptComp && m_csvItem && slots) {
    const CsvEquiptComp keep = *m_csvEquiptComp;
    {
      Framework::DataSource::Ledger::Action action("re-roll save");
      slots->SetEquiptComp(keep, m_csvItem->itemType);
      slots->saveToLocal();
      action.Close();
    }
    // Redraws the rows from the stored set and drops the pending roll, so a second tap does not
    // store it again.
    ShowCompItem(m_csvItem);
  }
  engine::GameObject* button = m_btnList.size() > 1 && m_btnList[1] ? m_btnList[1]->gameObject() : nullptr;
  // The effect is made once, as a child of the save button, and reused. After a failed load the
  // reference stays empty, so the next tap tries again.
  if (!_upgradeTx && button) {
    const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", kSaveEffect);
    auto* store = engine::AssetStore::Current();
    auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
    if (tmpl && tmpl->doc) {
      auto made = engine::Templates::Instantiate(tmpl->doc, path, button);
      if (made.root) made.root->transform()->SetLocalPosition({0, 0, 0});
      _upgradeTx = engine::Ref<engine::GameObject>(made.root);
    } else {
      Logger::Error("EquiptXiLianView: no effect " + path);
    }
  } else if (auto* fx = _upgradeTx.get()) {
    // Switched off and on so that an effect still showing starts over.
    fx->SetActive(false);
    fx->SetActive(true);
  }
  // Otherwise the older timer would cut the new effect short: with taps at 0 s and 0.5 s it would
  // hide it at 0.8 s, not at 1.3 s.
  if (stopInvoke_) CancelInvoke(stopInvoke_);
  stopInvoke_ = Invoke([this] { StopEffect(); }, kEffectSeconds);
}

void EquiptXiLianView::StopEffect() {
  // Zero makes the next OnClickBaoCuen skip CancelInvoke.
  stopInvoke_ = 0;
  if (auto* fx = _upgradeTx.get()) fx->SetActive(false);
}

void EquiptXiLianView::ResetTransformSize() {
  if (_isReset) return;
  engine::GameObject* info = gameObject()->Find("Conter/PropertyInfo");
  engine::RectTransform* rt = info ? info->rectTransform() : nullptr;
  // A panel without a height yet is not marked as done, so the next Init measures again.
  if (!rt || rt->rect().height <= 0) return;
  _isReset = true;
  // Only panels taller than 818 are adapted: 900 gives 282 and goes on, 800 gives 182 and stops.
  // Either way the decision is final, as _isReset is already set.
  if (rt->rect().height - 618.0f <= 200.0f) return;
  if (auto* list = gameObject()->Find("Conter/PropertyInfo/DevaultProperty"); list && list->rectTransform())
    list->rectTransform()->SetSizeDelta({list->rectTransform()->sizeDelta().x, 380.0f});
  // Changes the pattern row, so it reaches the rows the pool makes from it afterwards.
  if (auto* row = m_propertyItem.get())
    for (const char* name : {"Name", "Value", "NewName", "NewValue"})
      if (auto* o = row->Find(name))
        if (auto* t = o->GetComponent<engine::Text>()) t->SetFontSize(34);
  if (auto* content = gameObject()->Find("Conter/PropertyInfo/DevaultProperty/propertContainter"))
    if (auto* list = content->GetComponent<engine::VerticalLayoutGroup>()) list->spacing = 22;
}
