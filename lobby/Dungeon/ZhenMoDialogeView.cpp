/*
 * Runs a tower that is climbed one floor at a time. The stored nMaxZhonMoLevel links the parts: it
 * is the list index of the floor to enter next, and compared with a floor's section it decides how
 * that floor's card looks. UpdateTowerInfo stores the line, InitTower fills the column of cards,
 * and ShowTowerInfo shows the next floor's rewards and the entries left. The enter button and the
 * cards both start battles through DungeonEntry. When the next floor is passed, OnLeadSection
 * raises the climb by one and has both parts drawn again.
 */
#include "lobby/Dungeon/ZhenMoDialogeView.h"

#include <fmt/format.h>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EctypeWarInfoEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Widgets/UIVertical.h"
#include "framework/Utilities/UiEffect.h"
#include "lobby/Dungeon/DungeonEntry.h"
#include "screens/Items/DropItem.h"

namespace Game::Scripts::Game::UIViews {

namespace {
using Framework::Manager::EventManager;
namespace Events = Framework::Events;

Entity::MainSundryEntity* Sundry() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainSundry() : nullptr;
}

// Missing data counts as a climb of 0, the same as a player who has passed nothing. The value
// serves as a list index in current() and is compared with section numbers on the cards; the two
// agree when index i holds section i + 1.
int Climb() {
  auto* sundry = Sundry();
  return sundry ? sundry->nMaxZhonMoLevel : 0;
}

void Place(engine::GameObject* go, engine::Vector2 at) {
  if (auto* rt = go ? go->rectTransform() : nullptr) rt->SetAnchoredPosition(at);
}

// The reference is emptied along with the object, so the checks in InitItem see that the effect is
// gone and can build a new one. An empty reference makes this a no-op.
void Drop(engine::Ref<engine::GameObject>& fx) {
  if (auto* go = fx.get()) engine::Destroy(go);
  fx = {};
}
}  // namespace

// The entry is checked before the start, and Start receives the count left afterwards: 2 entries
// become 1.
void StartTowerFloor(const Entity::EctypeTowerInfoEntity& floor, int entries) {
  if (DungeonEntry::Refuse(DungeonEntry::Check(true, entries))) return;
  DungeonEntry::Start(floor.towerId, floor.mCsvItem.towerType, entries - 1, 4);
}

// ---- ZhenMoItem ----

const engine::FieldTable& ZhenMoItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ZhenMoItem>()
                                              .Field("titleTxt", &ZhenMoItem::titleTxt)
                                              .Field("backImg", &ZhenMoItem::backImg)
                                              .Field("m_rectTf", &ZhenMoItem::m_rectTf)
                                              .Field("m_lockImg", &ZhenMoItem::m_lockImg)
                                              .Field("m_topImg", &ZhenMoItem::m_topImg)
                                              .Field("m_clickBtn", &ZhenMoItem::m_clickBtn)
                                              .Field("m_sprList", &ZhenMoItem::m_sprList);
  return table;
}

void ZhenMoItem::Awake() {
  if (auto* b = m_clickBtn.get()) click_ = b->onClick.AddListener(this, [this] { OnClickBtn(); });
}

void ZhenMoItem::OnDestroy() { click_.Disconnect(); }

// Sets up a card that may have shown another floor before, so state left from that floor has to be
// overwritten or removed. With a climb of 5, section 5 is passed, section 6 is the next to enter
// and section 7 is locked.
void ZhenMoItem::InitItem(Entity::EctypeTowerInfoEntity* infoEntity, const std::string& spr, int index) {
  _towerInfoEntity = infoEntity;
  // The null is stored before leaving, so a tap on such a card does nothing; its old look stays.
  if (!infoEntity) return;
  const int L = Climb();
  const int s = infoEntity->mCsvItem.section;
  m_defaultV.y = kRowY;
  if (auto* t = titleTxt.get()) t->SetText(fmt::format("第{0}层", s));
  const bool lockedFloor = s > L + 1;
  if (auto* b = m_clickBtn.get()) b->SetInteractable(!lockedFloor);
  // m_sprList must be ordered passed, next, locked. With a climb of 5, section 5 takes sprite 0,
  // section 6 sprite 1 and section 7 sprite 2.
  const size_t badge = lockedFloor ? 2 : s == L + 1 ? 1 : 0;
  if (auto* img = m_lockImg.get(); img && badge < m_sprList.size()) img->SetSprite(m_sprList[badge]);
  // At the start of the climb this image begins one floor later than the lock. With a climb of 5
  // it shows from section 7, the first locked one; with 0 it shows from section 3, though section
  // 2 is locked too.
  if (auto* img = m_topImg.get()) img->gameObject()->SetActive(s > L + 1 + (L <= 0 ? 1 : 0));
  if (auto* img = backImg.get()) img->SetSprite(spr);
  // index is 0 or 1, from the card's place in the column, and sets the cards alternately to the
  // left and right. The effect positions below follow the same choice.
  m_defaultV.x = index == 0 ? -156.0f : -88.0f;
  Place(m_rectTf.get(), {m_defaultV.x, m_defaultV.y});
  // A reused card may still carry the effects of an open floor, so a locked one removes both.
  if (lockedFloor) {
    Drop(_tx);
    Drop(_txHuo);
    return;
  }
  // Passed and next floors share this effect. An existing one is kept and only moved, so repeated
  // calls do not pile up copies.
  if (!_txHuo.get()) _txHuo = engine::Ref<engine::GameObject>(Framework::Utilities::MakeUiEffect("xidong_huo", gameObject()));
  Place(_txHuo.get(), {index == 0 ? -158.0f : -92.0f, -32.0f});
  // The second effect marks the next floor alone; once that floor is passed, the else branch takes
  // it off the card.
  if (s == L + 1) {
    if (!_tx.get()) _tx = engine::Ref<engine::GameObject>(Framework::Utilities::MakeUiEffect("xidong", gameObject()));
    Place(_tx.get(), {index == 0 ? -155.0f : -88.0f, 0.0f});
  } else {
    Drop(_tx);
  }
}

// The count is read at the moment of the tap because a card keeps none of its own. Passed floors
// stay tappable, and replaying one does not raise the climb, since OnLeadSection accepts the next
// floor only.
void ZhenMoItem::OnClickBtn() {
  if (!_towerInfoEntity) return;
  StartTowerFloor(*_towerInfoEntity, DungeonEntry::EntriesLeft(_towerInfoEntity->mCsvItem.towerType));
}

// ---- ZhenMoDialogeView ----

const engine::FieldTable& ZhenMoDialogeView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ZhenMoDialogeView>()
                                              .Field("m_enterBtn", &ZhenMoDialogeView::m_enterBtn)
                                              .Field("_uiVertical", &ZhenMoDialogeView::_uiVertical)
                                              .Field("m_itemPool", &ZhenMoDialogeView::m_itemPool)
                                              .Field("m_itemTransform", &ZhenMoDialogeView::m_itemTransform)
                                              .Field("m_canUseTxt", &ZhenMoDialogeView::m_canUseTxt)
                                              .Field("m_sprites", &ZhenMoDialogeView::m_sprites);
  return table;
}

void ZhenMoDialogeView::Awake() {
  if (auto* b = m_enterBtn.get()) enter_ = b->onClick.AddListener(this, [this] { OnClickEnter(); });
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::OnLeadSection, this, &ZhenMoDialogeView::OnLeadSection);
    bus->AddListener(Events::OnExitGame, this, &ZhenMoDialogeView::OnExitGame);
    listening_ = true;
  }
}

void ZhenMoDialogeView::OnDestroy() {
  enter_.Disconnect();
  if (!listening_) return;
  if (auto* bus = EventManager::Existing()) {
    bus->RemoveListener(Events::OnLeadSection, this, &ZhenMoDialogeView::OnLeadSection);
    bus->RemoveListener(Events::OnExitGame, this, &ZhenMoDialogeView::OnExitGame);
  }
}

// A climb equal to the number of floors means a finished tower and gives null: with 100 floors, 99
// is the last valid index. Null also stands for a missing line, so callers that must tell the two
// apart test the line itself.
Entity::EctypeTowerInfoEntity* ZhenMoDialogeView::current() const {
  auto* line = _mWarInfoEntity;
  const int L = Climb();
  if (!line || L < 0 || L >= static_cast<int>(line->mEctypeInfoList.size())) return nullptr;
  return &line->mEctypeInfoList[static_cast<size_t>(L)];
}

// InitTower comes after the line is stored, as it builds list_ from the member.
void ZhenMoDialogeView::UpdateTowerInfo(Entity::EctypeWarInfoEntity* warInfoEntity) {
  _mWarInfoEntity = warInfoEntity;
  InitTower();
  ShowTowerInfo();
}

// Collects the passed floors and a few above them, highest first, then fills the column. list_
// points into the line's own list, so it has to be rebuilt if that list changes.
void ZhenMoDialogeView::InitTower() {
  list_.clear();
  auto* line = _mWarInfoEntity;
  const int L = Climb();
  int extra = 2;
  if (engine::GameObject* scroll = gameObject()->Find("itemScroll View"))
    if (auto* rt = scroll->rectTransform(); rt && rt->sizeDelta().y > kTallColumn) extra = 3;
  // One more floor is shown before the first is passed. On a column of normal height a climb of 0
  // shows sections up to 3, and a climb of 5 shows sections up to 7.
  if (L < 1) ++extra;
  // The index is tested before it is lowered, so the unsigned count ends after index 0 and an
  // empty list runs no step.
  if (line)
    for (size_t i = line->mEctypeInfoList.size(); i-- > 0;)
      if (line->mEctypeInfoList[i].mCsvItem.section <= L + extra) list_.push_back(&line->mEctypeInfoList[i]);
  auto* column = _uiVertical.get();
  if (!column) return;
  if (!_isInit) {
    column->InitData(true);
    _isInit = true;
  }
  // The callback reads list_ when it fills a cell, hence the range check on id. Pictures repeat in
  // turn: with 3 sprites, card 4 takes sprite 1. The remainder by 2 chooses the card's side.
  column->InitList(static_cast<int>(list_.size()), [this](engine::GameObject* cell, int id) {
    if (!cell || id < 0 || id >= static_cast<int>(list_.size())) return;
    cell->SetName("Item_" + std::to_string(id));
    const std::string spr = m_sprites.empty() ? std::string() : m_sprites[static_cast<size_t>(id) % m_sprites.size()];
    if (auto* item = cell->GetComponent<ZhenMoItem>()) item->InitItem(list_[static_cast<size_t>(id)], spr, id % 2);
  });
}

void ZhenMoDialogeView::ShowTowerInfo() {
  Manager::ItemManager::ClearPoolChildCount(m_itemPool.get(), m_itemTransform.get());
  auto* line = _mWarInfoEntity;
  const Entity::EctypeTowerInfoEntity* floor = current();
  auto* data = Framework::DataConfig::DataManager::Instance();
  if (floor && data && m_itemPool.get()) {
    const auto& pairs = floor->mCsvItem.rewardItems;
    // Ids and amounts alternate, so the step is 2 and a last id without an amount is left out.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto* row = data->GetItemById(pairs[i]);
      if (!row) continue;
      engine::GameObject* cell = m_itemPool->GetObject(m_itemTransform.get());
      auto* icon = cell ? cell->GetComponent<ItemIcon>() : nullptr;
      if (!icon) continue;
      cell->SetAsLastSibling();  // in the pairs' order, whatever order the pool hands cells back in
      icon->UpdateItem(row);
      if (auto* drop = dynamic_cast<DropItem*>(icon); drop && pairs[i + 1] > 1) drop->SetItemValue(pairs[i + 1]);
    }
  }
  // Type 4 is used for the count while no line is set.
  m_canUsetTime = DungeonEntry::EntriesLeft(line ? line->towerType : 4);
  if (auto* t = m_canUseTxt.get()) t->SetText(fmt::format("可用次数：{0}/{1}", m_canUsetTime, line ? line->maxDailyNum : 0));
  // A finished tower has no floor to enter: the button greys and answers with the tip.
  if (auto* b = m_enterBtn.get())
    if (auto* img = dynamic_cast<engine::Image*>(b->targetGraphic.get())) img->grey = line && !floor;
}

void ZhenMoDialogeView::OnClickEnter() {
  const Entity::EctypeTowerInfoEntity* floor = current();
  // Without a line the tap is ignored; with a line, a null floor can only mean that the climb is
  // past the end of the list.
  if (!_mWarInfoEntity) return;
  if (!floor) {
    Framework::Manager::SoundManager::Click();
    Framework::Manager::TipsManager::ShowSystemTips(kFinishedText);
    return;
  }
  if (DungeonEntry::Refuse(DungeonEntry::Check(true, m_canUsetTime))) return;
  DungeonEntry::Start(floor->towerId, _mWarInfoEntity->towerType, m_canUsetTime - 1, 4);
  // The count is read again after the start, so the next tap is checked against the new number.
  // The label follows at the next ShowTowerInfo.
  m_canUsetTime = DungeonEntry::EntriesLeft(_mWarInfoEntity->towerType);
}

void ZhenMoDialogeView::OnLeadSection(const EventArgs::TowerRowEventArgs& e) {
  Entity::EctypeTowerInfoEntity* floor = current();
  auto* sundry = Sundry();
  // Only the floor the climb stands at may raise it, so a replayed lower floor or a battle of
  // another line ends here.
  if (!floor || !sundry || !e.CsvTower || e.CsvTower->towerId != floor->towerId) return;
  {
    // The passed flag and the climb change within one action. floor was fetched before the
    // increase; afterwards current() answers the next floor.
    Framework::DataSource::Ledger::Action climb("tower floor passed");
    floor->isPort = true;
    ++sundry->nMaxZhonMoLevel;
  }
  // Both redraws need the raised climb: the cards move their lock and effects up one floor, and
  // the rewards become those of the next floor.
  InitTower();
  ShowTowerInfo();
}

// The event can arrive before a line has been shown, and then there is nothing to redraw.
void ZhenMoDialogeView::OnExitGame() {
  if (_mWarInfoEntity) ShowTowerInfo();
}

}  // namespace Game::Scripts::Game::UIViews
