/*
 * Runs the floor picker of one dungeon line, from the list of opened floors to the battle and back
 * to the award kept for sweeping. UpdateTowerInfo stores the line, InitTower counts the floors the
 * player's level opens and fills the strip, and a finished drag moves the selection, which redraws
 * the panel through ShowTowerInfo. The challenge and sweep buttons act on the selected floor with
 * the entry count that ShowTowerInfo last cached. Battle results come back as bus events; a
 * handler records one when its row matches the floor still selected, and Record then marks that
 * floor passed and opens its sweep.
 */
#include "lobby/Dungeon/TowerView.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/TombRun.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EctypeWarInfoEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Widgets/ListFadeIn.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "framework/Widgets/UIHorizontal.h"
#include "lobby/Dungeon/DungeonEntry.h"
#include "lobby/Events.h"
#include "screens/Items/DropItem.h"
#include "screens/Items/DropItemInfo.h"

namespace Game::Scripts::Game::UIViews {

namespace {
using Framework::Manager::EventManager;
namespace Events = Framework::Events;

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }

// Without a data source or a player the level is 0, so a floor that asks for level 1 or more stays
// closed.
int PlayerLevel() {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? player->lvPlayer : 0;
}

// The result is a reference, so the case without a running module needs a list that outlives the
// call; the static empty one serves for that.
const std::vector<const Framework::DataConfig::CsvItem*>& FightItems() {
  static const std::vector<const Framework::DataConfig::CsvItem*> none;
  auto* module = Manager::GameModule::Current();
  return module ? module->GetFightItemList() : none;
}
}  // namespace

// ---- TowerItem ----

const engine::FieldTable& TowerItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<TowerItem>().Field("m_image", &TowerItem::m_image);
  return table;
}

// Pages count from 0 and maxID is the number of pages, not the last index. With 13 pages of type
// 2, page 12 gives "tower_item_2", page 9 gives "tower_10" and page 10 starts over at "tower_1".
std::string TowerItem::PictureOf(int towerType, int id, int maxID) {
  if (id == maxID - 1) return "tower_item_" + std::to_string(towerType);
  return "tower_" + std::to_string(id % 10 + 1);
}

void TowerItem::InitItem(const Framework::DataConfig::CsvTower& item, int id, int maxID) {
  auto* img = m_image.get();
  if (!img) return;
  const std::string sprite = PictureOf(item.towerType, id, maxID);
  auto* icons = Framework::Manager::IconSourceManager::Instance();
  // A picture the icon manager does not know leaves the image's present sprite in place; the
  // native size is applied in both cases.
  if (icons && icons->GetIconSprite(sprite)) img->SetSprite(sprite);
  img->SetNativeSize();
}

// ---- TowerIcon ----

const engine::FieldTable& TowerIcon::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<TowerIcon>().Include(ItemIcon::Schema()).Field("m_itemName", &TowerIcon::m_itemName);
  return table;
}

// The name is written after the base update because SetItemName reads m_csvItem and not the
// argument.
void TowerIcon::UpdateItem(const CsvItem* csvItem) {
  ItemIcon::UpdateItem(csvItem);
  SetItemName();
}

// The colour comes from the item's quality and is put around the name as a rich text tag, so the
// text's own colour setting is left alone.
void TowerIcon::SetItemName() {
  if (!m_csvItem || !m_itemName.get()) return;
  m_itemName->SetText("<color=" + Manager::ItemManager::GetItemQualityColor(m_csvItem->itemQuality) + ">" +
                      m_csvItem->itemName + "</color>");
}

// ---- TowerView ----

const engine::FieldTable& TowerView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<TowerView>()
                                              .Field("m_objectItemPool", &TowerView::m_objectItemPool)
                                              .Field("m_poolItemTransform", &TowerView::m_poolItemTransform)
                                              .Field("m_scrollRect", &TowerView::m_scrollRect)
                                              .Field("m_uiHorizontal", &TowerView::m_uiHorizontal)
                                              .Field("m_tiaoZhanBtn", &TowerView::m_tiaoZhanBtn)
                                              .Field("m_saoDangBtn", &TowerView::m_saoDangBtn)
                                              .Field("m_titleTxt", &TowerView::m_titleTxt)
                                              .Field("m_canUseTxt", &TowerView::m_canUseTxt)
                                              .Field("m_infoTxt", &TowerView::m_infoTxt);
  return table;
}

void TowerView::Awake() {
  if (auto* b = m_tiaoZhanBtn.get()) challenge_ = b->onClick.AddListener(this, [this] { OnClickTiaozhang(); });
  if (auto* b = m_saoDangBtn.get()) sweep_ = b->onClick.AddListener(this, [this] { OnClickSaodang(); });
  if (auto* scroll = m_scrollRect.get()) {
    scroll->EndDragItem = [this](int id) { EndDragItem(id); };
    // The pager drives the scrolling: the list follows its position to recycle its cells.
    engine::Ref<UIHorizontal> strip(m_uiHorizontal.get());
    // The strip is looked up through the reference on each scroll, so a strip that no longer
    // exists is passed over.
    scroll->ValueChanged = [strip](engine::Vector2 p) {
      if (auto* s = strip.get()) s->OnValueChange(p);
    };
  }
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::OnLeadSection, this, &TowerView::OnLeadSection);
    bus->AddListener(Events::OnGuardSuccess, this, &TowerView::OnGuardSuccess);
    bus->AddListener(Events::Jianghu_CloseEctypeGame, this, &TowerView::OnCloseGameLostView);
    // Remembers that the listeners were really added, so that OnDestroy removes them only in that
    // case.
    listening_ = true;
  }
}

void TowerView::OnDestroy() {
  challenge_.Disconnect();
  sweep_.Disconnect();
  // The fade is stopped here because it could otherwise outlive the view whose list it works on.
  fadeIn_.Kill();
  if (!listening_) return;
  if (auto* bus = EventManager::Existing()) {
    bus->RemoveListener(Events::OnLeadSection, this, &TowerView::OnLeadSection);
    bus->RemoveListener(Events::OnGuardSuccess, this, &TowerView::OnGuardSuccess);
    bus->RemoveListener(Events::Jianghu_CloseEctypeGame, this, &TowerView::OnCloseGameLostView);
  }
}

// The index is held against two limits: pages_ keeps it among the opened floors, and the list size
// keeps the access in range. The pointer leads into the line's own vector, so it must not be kept
// across a change of that list.
Entity::EctypeTowerInfoEntity* TowerView::selected() const {
  auto* line = _mWarInfoEntity;
  if (!line || selected_ < 0 || selected_ >= pages_ || selected_ >= static_cast<int>(line->mEctypeInfoList.size()))
    return nullptr;
  return &line->mEctypeInfoList[static_cast<size_t>(selected_)];
}

// The line is stored first because InitTower and the strip's callback read it from the member. A
// null line is accepted: it gives no pages, type 0 and no ShowOpenUI call.
void TowerView::UpdateTowerInfo(Entity::EctypeWarInfoEntity* warInfoEntity) {
  _mWarInfoEntity = warInfoEntity;
  InitTower();
  const int type = warInfoEntity ? warInfoEntity->towerType : 0;
  // Types 2, 3 and 5 have a name to report; for another type the pointer stays null and nothing is
  // reported.
  const char* ui = type == 2 ? "OpenShouWei" : type == 3 ? "OpenShiLian" : type == 5 ? "OpenGuMu" : nullptr;
  auto* ds = Ds();
  if (auto* um = ds ? ds->umInfoEntity() : nullptr; um && ui) um->ShowOpenUI(ui);
}

void TowerView::InitTower() {
  auto* strip = m_uiHorizontal.get();
  auto* scroll = m_scrollRect.get();
  // InitData runs once in the view's life, while InitList below runs again for each line shown.
  if (strip && !_isinit) {
    strip->InitData();
    _isinit = true;
  }
  auto* line = _mWarInfoEntity;
  const int level = PlayerLevel();
  int n = 0;
  if (line)
    for (const auto& floor : line->mEctypeInfoList) {
      // Counting stops at the first floor above the player's level, so the list has to be in
      // rising order of towerLv. At level 25, floors of level 10, 20 and 30 give two pages; in the
      // order 10, 30, 20 they would give one.
      if (floor.mCsvItem.towerLv > level) break;
      ++n;
    }
  pages_ = n;
  // The pager's step has to equal the strip's cell pitch, or pages would stop between pictures. An
  // itemWidth of 300 with an offsetX of 20 gives 320. Without a usable strip the scroll's own step
  // is taken, and 1 as the last resort keeps the step above zero.
  const float page = strip && strip->itemWidth > 0 ? static_cast<float>(strip->itemWidth + strip->offsetX)
                     : scroll && scroll->Whole_PerOne > 0 ? scroll->Whole_PerOne : 1.0f;
  if (scroll && n > 0) scroll->SetWhole(page, n);
  // The callback reads the line and pages_ when a cell is filled, not when the list is set up, so
  // pages_ must be assigned before this call. Since pages_ is passed as maxID, the highest opened
  // floor gets the type's picture even when the line has further closed floors.
  if (strip)
    strip->InitList(n, [this](engine::GameObject* cell, int i) {
      auto* item = cell ? cell->GetComponent<TowerItem>() : nullptr;
      auto* l = _mWarInfoEntity;
      if (item && l && i >= 0 && i < static_cast<int>(l->mEctypeInfoList.size()))
        item->InitItem(l->mEctypeInfoList[static_cast<size_t>(i)].mCsvItem, i, pages_);
    });
  // The view opens on the highest opened floor. With none open, n - 1 is -1, which SelectFloor
  // turns into no selection.
  if (scroll && n > 0) scroll->SetPage(n - 1, true);
  SelectFloor(n - 1);
  SetScrollRectShow();
}

// An index outside the pages becomes -1, so selected() answers null and the panel is drawn in its
// empty state.
void TowerView::SelectFloor(int index) {
  selected_ = index >= 0 && index < pages_ ? index : -1;
  ShowTowerInfo();
}

void TowerView::EndDragItem(int id) { SelectFloor(id); }

void TowerView::SetScrollRectShow() {
  // The tween is kept in fadeIn_ so that OnDestroy can stop it.
  engine::GameObject* target = m_scrollRect.get() ? m_scrollRect->gameObject() : nullptr;
  if (!target) return;
  Framework::Widgets::FadeListIn(target, scrollGroup_, fadeIn_, 0.2f);
}

// Redraws the panel from the present selection and refreshes m_canUsetTime. The click handlers
// work with that cached count, so a step that uses up an entry has to be followed by this call.
void TowerView::ShowTowerInfo() {
  Manager::ItemManager::ClearPoolChildCount(m_objectItemPool.get(), m_poolItemTransform.get());
  auto* line = _mWarInfoEntity;
  const int type = line ? line->towerType : 0;
  m_canUsetTime = DungeonEntry::EntriesLeft(type);
  if (auto* t = m_canUseTxt.get()) t->SetText(fmt::format("可用次数：{0}/{1}", m_canUsetTime, line ? line->maxDailyNum : 0));
  Entity::EctypeTowerInfoEntity* floor = selected();
  // Without an opened floor the panel shows no page and offers nothing.
  if (auto* t = m_infoTxt.get()) t->SetText(floor ? std::to_string(floor->mCsvItem.towerLv) + "级 普通" : std::string());
  if (auto* t = m_titleTxt.get()) t->SetText(floor ? floor->mCsvItem.sectionName : std::string());
  if (floor) {
    auto* data = Framework::DataConfig::DataManager::Instance();
    const auto& pairs = floor->mCsvItem.rewardItems;
    // rewardItems is a flat list of item id and amount in turn, and the bound i + 1 drops a last
    // id that has no amount. The values 101, 5, 102, 1 give two cells: 101 with the amount 5, and
    // 102 without a number, since an amount is written only above 1.
    for (size_t i = 0; data && m_objectItemPool.get() && i + 1 < pairs.size(); i += 2) {
      const auto* row = data->GetItemById(pairs[i]);
      if (!row) continue;
      engine::GameObject* cell = m_objectItemPool->GetObject(m_poolItemTransform.get());
      auto* icon = cell ? cell->GetComponent<ItemIcon>() : nullptr;
      if (!icon) continue;
      cell->SetAsLastSibling();  // in the pairs' order, whatever order the pool hands cells back in
      icon->UpdateItem(row);
      if (auto* drop = dynamic_cast<DropItem*>(icon); drop && pairs[i + 1] > 1) drop->SetItemValue(pairs[i + 1]);
    }
  }
  const bool passed = floor && floor->isPort;
  auto* btn = m_saoDangBtn.get();
  if (!btn) return;
  btn->SetInteractable(passed);
  // The parts of the sweep button are looked up when first needed. The text colours must be read
  // here, before the code below can grey the texts, as they are what a passed floor gets back.
  if (!m_btnImg.get()) {
    m_btnImg = engine::Ref<engine::Image>(dynamic_cast<engine::Image*>(btn->targetGraphic.get()));
    engine::GameObject* go = btn->gameObject();
    if (auto* c = go->Find("Image")) m_iconImg = engine::Ref<engine::Image>(c->GetComponent<engine::Image>());
    if (auto* c = go->Find("titleTxt")) m_btnTxt = engine::Ref<engine::Text>(c->GetComponent<engine::Text>());
    if (auto* c = go->Find("needTxt")) m_numTxt = engine::Ref<engine::Text>(c->GetComponent<engine::Text>());
    for (auto* txt : {m_btnTxt.get(), m_numTxt.get()})
      if (txt) textColors_.push_back(txt->color);
  }
  for (auto* img : {m_btnImg.get(), m_iconImg.get()})
    if (img) img->grey = !passed;
  // Texts have no material: a locked sweep draws them in the grey material's tone.
  size_t k = 0;
  // Missing texts are skipped here just as they were when the colours were stored, so k stays in
  // step. If only m_numTxt exists, its colour is entry 0 and it is also the first to be painted.
  for (auto* txt : {m_btnTxt.get(), m_numTxt.get()})
    if (txt && k < textColors_.size()) txt->SetColor(passed ? textColors_[k++] : engine::Color{0.6f, 0.6f, 0.6f, 1.0f});
  // A challenge needs a selected floor but not a passed one, unlike the sweep.
  if (auto* b = m_tiaoZhanBtn.get()) b->SetInteractable(floor != nullptr);
}

void TowerView::OnClickTiaozhang() {
  Entity::EctypeTowerInfoEntity* floor = selected();
  auto* line = _mWarInfoEntity;
  if (!floor || !line) return;
  // Refuse returning true ends the click before an entry is used or a battle starts.
  if (DungeonEntry::Refuse(DungeonEntry::Check(floor->mCsvItem.towerType == 2, m_canUsetTime))) return;
  const int type = line->towerType;
  // The tomb starts at one fixed level whatever floor is chosen, so the floor goes to the run
  // separately, and before Start. Other lines pass the floor's own id as the level.
  const int level = type == 5 ? DungeonEntry::kTombLevel : floor->towerId;
  // The tomb is played from its first room up to the floor chosen here.
  if (type == 5)
    if (auto* run = Manager::TombRun::Current()) run->SelectFloor(floor->towerId);
  // Start is given the count that remains after this entry: with 3 left it receives 2. The panel
  // is then redrawn from the stored count.
  DungeonEntry::Start(level, type, m_canUsetTime - 1, type);
  ShowTowerInfo();
}

void TowerView::OnClickSaodang() {
  Entity::EctypeTowerInfoEntity* floor = selected();
  auto* line = _mWarInfoEntity;
  // The passed flag is checked again here, so the rule does not depend on the button's
  // interactable state alone.
  if (!floor || !line || !floor->isPort) return;
  if (DungeonEntry::Refuse(DungeonEntry::Check(floor->mCsvItem.towerType == 2, m_canUsetTime))) return;
  auto* items = Manager::ItemManager::Instance();
  // A missing item manager is treated like a missing ticket. Past this test items is not null, and
  // the rest of the method relies on that.
  if (!items || items->GetPlayerCoinByItemId(DungeonEntry::kSweepTicketId) <= 0) {
    Framework::Manager::SoundManager::Click();
    Framework::Manager::TipsManager::ShowSystemTips(DungeonEntry::kNoTicketText);
    return;
  }
  {
    // The entry, the counters and the ticket go together; the award is the result screen's.
    Framework::DataSource::Ledger::Action sweep("dungeon sweep");
    // The ticket is taken first: if that fails, the method leaves before the entry counters
    // change.
    if (!items->CutPlayerCoinByItemID(DungeonEntry::kSweepTicketId, 1)) return;
    auto* ds = Ds();
    if (auto* sundry = ds ? ds->mainSundry() : nullptr) sundry->SetCanUseTimeByTowerType(line->towerType, m_canUsetTime - 1);
    DungeonEntry::CountEntry(line->towerType);
  }
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "gamestar"));
  // The floor, with the award stored by its last recorded run, is handed over before the view is
  // shown, so it is in place when the result screen opens.
  items->mTowerInfoEntity = *floor;
  Framework::Manager::ShowView(kSaoDangView);
  ShowTowerInfo();
}

// The bus also carries results of other floors, so a row counts only if its id is that of the
// selected floor. A null row gives false, which lets the handlers use the row without a further
// check.
bool TowerView::Matches(const Framework::DataConfig::CsvTower* row) const {
  const Entity::EctypeTowerInfoEntity* floor = selected();
  return row && floor && row->towerId == floor->towerId;
}

// The award replaces the one from an earlier run instead of adding to it. The items are copied
// into the floor because the callers' tallies can be local objects that end with the handler.
void TowerView::Record(const DropItemInfo& tally) {
  Entity::EctypeTowerInfoEntity* floor = selected();
  if (!floor) return;
  Framework::DataSource::Ledger::Action record("dungeon floor award");
  floor->isPort = true;
  floor->awardMagic = tally.allMagicValue;
  floor->awardJade = tally.allJadeValue;
  floor->mCsvItemList.clear();
  for (const auto* item : tally.m_csvItemList)
    if (item) floor->mCsvItemList.push_back(*item);
  // The redraw makes the new passed flag visible and enables the sweep.
  ShowTowerInfo();
}

void TowerView::OnLeadSection(const EventArgs::TowerRowEventArgs& e) {
  if (!Matches(e.CsvTower)) return;
  DropItemInfo tally;
  tally.ClearInfo();
  tally.AddRewardItem(e.CsvTower->rewardItems, nullptr, nullptr);
  tally.AddDropItem(FightItems(), nullptr, nullptr);
  // The reward items go to the sweep; the picked-up drops stay the battle's.
  Record(tally);
}

void TowerView::OnGuardSuccess(const EventArgs::GuardSuccessEventArgs& e) {
  if (!Matches(e.CsvTower)) return;
  EctypeWarInfo tally;
  // AddRewardItem gets no reward list here, so the tally must know its row before the call.
  tally.mCsvTower = e.CsvTower;
  tally.AddRewardItem(nullptr, nullptr);
  tally.AddDropItem(FightItems(), nullptr, nullptr);
  Record(tally);
}

// This event brings no row, so the result is read from the running module. Without a module, or
// with a result of another type, nothing is recorded; otherwise the tally is taken as it stands,
// with no items added here.
void TowerView::OnCloseGameLostView() {
  auto* module = Manager::GameModule::Current();
  auto* lost = module ? dynamic_cast<EctypeWarInfo*>(module->mEctypeWarInfo.get()) : nullptr;
  if (!lost || !Matches(lost->mCsvTower)) return;
  Record(*lost);
}

}  // namespace Game::Scripts::Game::UIViews
