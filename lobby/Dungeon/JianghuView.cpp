/*
 * Shows the dungeon lines as a column of pooled cards and opens the floor panel of the one tapped.
 * JianghuView::Init hands each card its line and a growing delay; the card works out its lock,
 * remaining runs and pictures, and on a permitted tap dispatches Jianghu_ClickItem with the line.
 * The view listens for that event and shows one of two panels, by tower type. Cards and view share
 * no other state than the line's pointer, so the event must be subscribed before a tap can open
 * anything.
 */
#include "lobby/Dungeon/JianghuView.h"

#include <fmt/format.h>

#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EctypeWarInfoEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Dungeon/TowerView.h"
#include "lobby/Dungeon/ZhenMoDialogeView.h"
#include "lobby/Events.h"

namespace Game::Scripts::Game::UIViews {

namespace {
using Framework::Manager::EventManager;
using Entity::FunctionOpenKey;

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }

// The feature flag that opens a dungeon type whatever the progress.
bool OpenedByKey(int towerType) {
  auto* ds = Ds();
  auto* open = ds ? ds->functionOpenEntity() : nullptr;
  if (!open) return false;
  // The flag numbers do not follow the tower types: type 3 reads FuBen1 and type 5 reads FuBen3,
  // while 2 and 4 match. Other types have no flag and depend on progress alone.
  switch (towerType) {
    case 2:
      return open->GetIsOpenByKey(FunctionOpenKey::Function_FuBen2);
    case 3:
      return open->GetIsOpenByKey(FunctionOpenKey::Function_FuBen1);
    case 4:
      return open->GetIsOpenByKey(FunctionOpenKey::Function_FuBen4);
    case 5:
      return open->GetIsOpenByKey(FunctionOpenKey::Function_FuBen3);
    default:
      return false;
  }
}

// Grows an object from nothing to its full size after `delay`.
void GrowIn(engine::GameObject* go, float delay) {
  if (!go) return;
  engine::Transform* t = go->transform();
  // A pooled card may still be growing from its last use; without this the old tween would go on
  // scaling it beside the new one.
  engine::tw::KillTweensOf(t);
  // Set at once, not after the delay, so the object stays invisible until its turn comes.
  t->SetLocalScale(engine::Vector3(0.0f));
  engine::tw::Scale(t, engine::Vector3(1.0f), JiangHuItem::kGrowSeconds).SetDelay(delay);
}

void SetSprite(engine::Image* img, const std::string& sprite, bool nativeSize) {
  if (!img) return;
  img->SetSprite(sprite);
  if (nativeSize) img->SetNativeSize();
}
}  // namespace

// ---- JiangHuItem ----

const engine::FieldTable& JiangHuItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<JiangHuItem>()
                                              .Field("m_clickBtn", &JiangHuItem::m_clickBtn)
                                              .Field("m_BtnNo", &JiangHuItem::m_BtnNo)
                                              .Field("m_bgImg", &JiangHuItem::m_bgImg)
                                              .Field("m_titleImg", &JiangHuItem::m_titleImg)
                                              .Field("m_canUseTxt", &JiangHuItem::m_canUseTxt);
  return table;
}

void JiangHuItem::Awake() {
  if (auto* b = m_clickBtn.get()) enter_ = b->onClick.AddListener(this, [this] { onClickEnter(); });
  if (auto* b = m_BtnNo.get()) lockedTap_ = b->onClick.AddListener(this, [this] { OnBtnNo(); });
}

void JiangHuItem::OnDestroy() {
  enter_.Disconnect();
  lockedTap_.Disconnect();
}

engine::GameObject* JiangHuItem::ItemRoot() {
  // Looked up once and kept; a failed search leaves _rtf empty and is tried again at the next
  // call.
  if (!_rtf.get()) _rtf = engine::Ref<engine::GameObject>(gameObject()->Find("itemRoot"));
  return _rtf.get();
}

std::string JiangHuItem::LevelTip(int level) { return "角色等级需要　" + std::to_string(level) + "级　才能进入"; }

// The overlay's active state is the lock itself; there is no separate flag. Whatever switches
// m_BtnNo therefore also decides what onClickEnter does, and a card without that button counts as
// unlocked.
bool JiangHuItem::locked() const { return m_BtnNo.get() && m_BtnNo->gameObject()->activeSelf(); }

void JiangHuItem::InitItem(Entity::EctypeWarInfoEntity* line, float delayTime) {
  GrowIn(ItemRoot(), delayTime);
  // Cleared before the checks, so a reused card that gets an invalid line cannot open the one it
  // showed before.
  _mEctypeWarInfoEntity = nullptr;
  if (!line || line->maxCount <= 0 || line->mEctypeInfoList.empty()) {
    Framework::Utilities::Logger::Error("数据无效");
    if (auto* b = m_BtnNo.get()) b->gameObject()->SetActive(false);
    if (auto* t = m_canUseTxt.get()) t->SetText("");
    return;
  }
  _mEctypeWarInfoEntity = line;
  auto* ds = Ds();
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  // The first floor stands for the whole line in the progress check; the test above guarantees
  // that there is one.
  const int firstId = line->mEctypeInfoList.front().towerId;
  // Mind the sense: a true answer from GetIsCanUse_fb counts as locked here, whatever its name
  // suggests. The lock then holds only if OpenedByKey is false too. Without the sundry data the
  // card is unlocked but shows 0 runs left.
  const bool byProgress = sundry && sundry->GetIsCanUse_fb(firstId);
  const bool lockedNow = byProgress && !OpenedByKey(line->towerType);
  if (auto* b = m_BtnNo.get()) {
    b->gameObject()->SetActive(lockedNow);
    if (engine::GameObject* hint = b->gameObject()->Find("di/Text"))
      if (auto* t = hint->GetComponent<engine::Text>()) t->SetText(sundry ? sundry->GetNotUseTip_fb(firstId) : std::string());
  }
  const int left = sundry ? sundry->GetCanUseTimeByTowerType(line->towerType) : 0;
  if (auto* t = m_canUseTxt.get()) t->SetText(fmt::format("可用次数：{0}/{1}", left, line->maxDailyNum));
  // Type 3 gives "section_3" for the card and its lock overlay, and "section_3_title" for the
  // title. Only the title takes the picture's own size; the other two keep the size of the layout.
  const std::string picture = "section_" + std::to_string(line->towerType);
  SetSprite(m_bgImg.get(), picture, false);
  if (auto* b = m_BtnNo.get()) SetSprite(dynamic_cast<engine::Image*>(b->targetGraphic.get()), picture, false);
  SetSprite(m_titleImg.get(), picture + "_title", true);
}

void JiangHuItem::onClickEnter() {
  Entity::EctypeWarInfoEntity* line = _mEctypeWarInfoEntity;
  if (!line) return;  // a line without floors opens nothing
  if (locked()) {  // a tap beside the lock overlay is the overlay's
    OnBtnNo();
    return;
  }
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  // The required level itself is enough: for towerLv 20 a player of level 20 enters and one of
  // level 19 gets the tip. With no player data the tip is shown as well.
  if (player && player->lvPlayer >= line->towerLv) {
    // No click sound on this path, since JianghuView::onClickItem plays it; a second one here
    // would double it.
    if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::Jianghu_ClickItem, JiangHuLineEventArgs(line));
    return;
  }
  Framework::Manager::SoundManager::Click();
  Framework::Manager::TipsManager::ShowSystemTips(LevelTip(line->towerLv));
}

void JiangHuItem::OnBtnNo() {
  Framework::Manager::SoundManager::Click();
  std::string hint;
  if (auto* b = m_BtnNo.get())
    if (engine::GameObject* go = b->gameObject()->Find("di/Text"))
      if (auto* t = go->GetComponent<engine::Text>()) hint = t->text();
  // The overlay's text is repeated only if it is exactly kComingSoonText; a progress hint set by
  // InitItem is replaced by the general locked text.
  Framework::Manager::TipsManager::ShowSystemTips(hint == kComingSoonText ? hint : std::string(kLockedText));
}

// ---- JianghuView ----

const engine::FieldTable& JianghuView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<JianghuView>()
                                              .Field("m_objectPool", &JianghuView::m_objectPool)
                                              .Field("m_poolTransform", &JianghuView::m_poolTransform)
                                              .Field("m_towerView", &JianghuView::m_towerView)
                                              .Field("m_zhenmoView", &JianghuView::m_zhenmoView)
                                              .Field("m_moreBtn", &JianghuView::m_moreBtn);
  return table;
}

void JianghuView::Init() {
  if (auto* v = m_towerView.get()) v->gameObject()->SetActive(false);
  if (auto* v = m_zhenmoView.get()) v->gameObject()->SetActive(false);
  Manager::ItemManager::ClearPoolChildCount(m_objectPool.get(), m_poolTransform.get());
  auto* ds = Ds();
  auto* war = ds ? ds->mainWar() : nullptr;
  float delay = kFirstDelay;
  if (war && m_objectPool.get())
    for (auto& line : war->GetEctypeWarInfos()) {
      engine::GameObject* card = m_objectPool->GetObject(m_poolTransform.get());
      if (!card) continue;
      // A card back from the pool keeps its old place among the others: the lines' order is the cards'.
      card->SetAsLastSibling();
      // The card keeps the address of the line, not a copy, so the element has to stay in place
      // for as long as the card can be tapped.
      if (auto* item = card->GetComponent<JiangHuItem>()) item->InitItem(&line, delay);
      // Raised only when a card was obtained, so a failed one leaves no gap. After three cards the
      // delay is kFirstDelay plus three steps, which makes the "more" item below grow in last.
      delay += kDelayStep;
    }
  if (!_rtf.get()) _rtf = engine::Ref<engine::GameObject>(gameObject()->Find("BgContainer/moreItem"));
  GrowIn(_rtf.get(), delay);
}

void JianghuView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* bus = EventManager::Instance()) bus->AddListener(Framework::Events::Jianghu_ClickItem, this, &JianghuView::onClickItem);
  if (auto* b = m_moreBtn.get()) more_ = b->onClick.AddListener(this, [this] { onClickMore(); });
}

void JianghuView::UnSubscribeEvents() {
  // Only this panel is hidden on leaving; m_towerView is switched off by the next Init.
  if (auto* v = m_zhenmoView.get()) v->gameObject()->SetActive(false);
  BaseView::UnSubscribeEvents();
  // Has to name the same event, object and method as the AddListener call in SubscribeEvents.
  if (auto* bus = EventManager::Instance()) bus->RemoveListener(Framework::Events::Jianghu_ClickItem, this, &JianghuView::onClickItem);
  more_.Disconnect();
}

void JianghuView::onClickItem(const JiangHuLineEventArgs& e) {
  Framework::Manager::SoundManager::Click();
  Entity::EctypeWarInfoEntity* line = e.Line;
  if (!line) return;
  // Type 4 has a panel of its own, and the other types share m_towerView. Each branch hides the
  // opposite panel first, so switching between lines never leaves both open.
  if (line->towerType == 4) {
    if (auto* v = m_towerView.get()) v->gameObject()->SetActive(false);
    if (auto* v = m_zhenmoView.get()) {
      v->gameObject()->SetActive(true);
      v->UpdateTowerInfo(line);
    }
    auto* ds = Ds();
    // Reported for type 4 only, and also when m_zhenmoView is not set.
    if (auto* um = ds ? ds->umInfoEntity() : nullptr) um->ShowOpenUI("OPenZhenMoTa");
    return;
  }
  if (auto* v = m_zhenmoView.get()) v->gameObject()->SetActive(false);
  if (auto* v = m_towerView.get()) {
    v->gameObject()->SetActive(true);
    v->UpdateTowerInfo(line);
  }
}

void JianghuView::onClickMore() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::TipsManager::ShowSystemTips(kMoreText);
}

}  // namespace Game::Scripts::Game::UIViews
