/*
 * Fills, pays out and closes two dungeon result screens: the loss screen and the sweep result.
 * Both build their cells in Init from pools emptied beforehand, the loss screen from the tally
 * held by the coordinator, the sweep screen from its own copy of the award in ItemManager. The
 * credits wait for a button press; the sweep's doubled claim is instead handed to RewardPopUp once
 * the video returns. A claim or return takes the base view's latch before it pays, so one showing
 * pays once.
 */
#include "lobby/Dungeon/EctypeResultViews.h"

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Image.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "lobby/Events.h"
#include "screens/Items/DropItem.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Game::UIViews {

namespace {
namespace R = BattleResult;
using Framework::Manager::EventManager;
}  // namespace

// ---- EctypeGameLostView ----

const engine::FieldTable& EctypeGameLostView::Schema() {
  // Built at the first call and kept for the rest of the program. m_bgVector and m_itemVector are
  // left out because Init reads them from the two containers.
  static const engine::FieldTable table = engine::FieldTable::Of<EctypeGameLostView>()
                                              .Field("m_objectPool", &EctypeGameLostView::m_objectPool)
                                              .Field("m_poolTransform", &EctypeGameLostView::m_poolTransform)
                                              .Field("m_useTimeTxt", &EctypeGameLostView::m_useTimeTxt)
                                              .Field("m_lianZhangTxt", &EctypeGameLostView::m_lianZhangTxt)
                                              .Field("m_returnBtn", &EctypeGameLostView::m_returnBtn)
                                              .Field("m_bgContainer", &EctypeGameLostView::m_bgContainer)
                                              .Field("m_itemContainer", &EctypeGameLostView::m_itemContainer)
                                              .Field("audio", &EctypeGameLostView::audio);
  return table;
}

EctypeWarInfo* EctypeGameLostView::Tally() const {
  auto* module = Coordinator();
  // Null when there is no coordinator, when it holds no war info, or when the info is of another
  // type than EctypeWarInfo, so callers have to test the result. The pointer is borrowed from the
  // module.
  return module ? dynamic_cast<EctypeWarInfo*>(module->mEctypeWarInfo.get()) : nullptr;
}

void EctypeGameLostView::Init() {
  BattleResultView::Init();
  // The sizes are read before RetSetItem, which replaces only the y of each vector.
  if (auto* rt = m_bgContainer.get() ? m_bgContainer->rectTransform() : nullptr) m_bgVector = rt->sizeDelta();
  if (auto* rt = m_itemContainer.get() ? m_itemContainer->rectTransform() : nullptr) m_itemVector = rt->sizeDelta();
  RetSetItem();
}

void EctypeGameLostView::RetSetItem() {
  Manager::ItemManager::ClearPoolChildCount(m_objectPool.get(), m_poolTransform.get());
  R::PlaySound("game", "gamelost");
  cells_ = 0;
  scrolls_ = false;
  EctypeWarInfo* tally = Tally();
  // Tower type 4 lists no rewards: it gets no cells and both containers keep their height, while
  // the streak and the time below are still written.
  if (tally && tally->mCsvTower && tally->mCsvTower->towerType != 4) {
    // Two statements rather than one sum: C++ leaves the order of calls within an addition open,
    // and here the reward cells must be placed before those of the picked up items.
    const int a = tally->AddRewardItem(m_objectPool.get(), m_poolTransform.get());
    const int b = tally->AddDropItem(PickedItems(), m_objectPool.get(), m_poolTransform.get());
    cells_ = a + b;
    // The limit is inclusive: 2 reward cells and 13 drops make 15 and stay fixed, one more drop
    // makes 16 and scrolls.
    scrolls_ = cells_ >= 16;
    const int extra = R::VictoryExtra(cells_);
    R::SetScroll(gameObject(), "ItemContainer/itemBg/Scroll View", scrolls_);
    // Heights start from the fixed minimum, not from the present height, so a repeated call cannot
    // add the extra twice. An extra of 100 gives 1300 for the background and 290 for the item box.
    m_bgVector.y = static_cast<float>(extra + m_minBgHeight);
    m_itemVector.y = static_cast<float>(extra + m_minItemHeight);
    R::SetHeight(m_bgContainer.get(), m_bgVector.y);
    R::SetHeight(m_itemContainer.get(), m_itemVector.y);
  }
  if (auto* t = m_lianZhangTxt.get()) t->SetText(R::ComboText());
  if (auto* t = m_useTimeTxt.get()) t->SetText(R::UseTimeText(UseTime()));
}

void EctypeGameLostView::SubscribeEvents() {
  BattleResultView::SubscribeEvents();
  // The callback captures this view, so the connection is kept in return_ for UnSubscribeEvents to
  // cut.
  if (auto* b = m_returnBtn.get()) return_ = b->onClick.AddListener(this, [this] { OnClickReturn(); });
}

void EctypeGameLostView::UnSubscribeEvents() {
  BattleResultView::UnSubscribeEvents();
  return_.Disconnect();
}

void EctypeGameLostView::OnClickReturn() {
  if (!latch_.Take()) return;  // the close is queued: a second press would credit again
  if (auto* a = audio.get(); a && a->isPlaying()) a->Stop();
  R::PlayClick();
  {
    // The sums of the tally; the equipment and props picked up go into the bag with them.
    Framework::DataSource::Ledger::Action back("dungeon loss return");
    EctypeWarInfo* tally = Tally();
    if (auto* player = R::Player(); player && tally) {
      // The coins need both the player and the tally, and a sum of zero or less is not passed on.
      // The waiting goods below depend on the coordinator alone. Tower type is not asked here,
      // unlike in RetSetItem.
      if (tally->allMagicValue > 0) player->AddCoinMagic(tally->allMagicValue);
      if (tally->allJadeValue > 0) player->AddCoinJade(tally->allJadeValue);
    }
    if (auto* module = Coordinator()) module->CreditWaitingGoods();
  }
  CloseHealthWarning();
  CloseSelf();
  // Dispatched after the credits, so listeners that read the player's coins find the new sums.
  if (auto* bus = EventManager::Instance()) {
    bus->DispatchEvent(Framework::Events::Jianghu_CloseEctypeGame);
    bus->DispatchEvent(Framework::Events::OnExitGame);
    bus->DispatchEvent(Framework::Events::Main_ShowTopAndBottom);
  }
}

// ---- EctypeSaoDangView ----

const engine::FieldTable& EctypeSaoDangView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EctypeSaoDangView>()
                                              .Field("m_getBtn", &EctypeSaoDangView::m_getBtn)
                                              .Field("m_doubleBtn", &EctypeSaoDangView::m_doubleBtn)
                                              .Field("m_itemPool", &EctypeSaoDangView::m_itemPool)
                                              .Field("m_poolTransform", &EctypeSaoDangView::m_poolTransform)
                                              .Field("m_bgGo", &EctypeSaoDangView::m_bgGo)
                                              .Field("m_gamePool", &EctypeSaoDangView::m_gamePool)
                                              .Field("m_gamePoolTf", &EctypeSaoDangView::m_gamePoolTf)
                                              .Field("m_gameGo", &EctypeSaoDangView::m_gameGo);
  return table;
}

void EctypeSaoDangView::AmountCell(const std::string& sprite, int amount) {
  engine::GameObject* cell = m_itemPool.get() ? m_itemPool->GetObject(m_poolTransform.get()) : nullptr;
  if (!cell) return;
  cell->SetAsLastSibling();
  if (auto* go = cell->Find("itemImg"))
    if (auto* img = go->GetComponent<engine::Image>()) img->SetSprite(sprite);
  if (auto* go = cell->Find("itemText"))
    if (auto* t = go->GetComponent<engine::Text>()) t->SetText(std::to_string(amount));
}

void EctypeSaoDangView::RewardCell(int itemId, const std::string& amount) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetItemById(itemId) : nullptr;
  // The item row is looked up first, so an unknown id takes no cell out of the pool.
  engine::GameObject* cell = row && m_gamePool.get() ? m_gamePool->GetObject(m_gamePoolTf.get()) : nullptr;
  auto* drop = cell ? cell->GetComponent<DropItem>() : nullptr;
  if (!drop) return;
  cell->SetAsLastSibling();
  drop->UpdateItem(row);
  // Written after UpdateItem so that the given amount has the last word; an empty amount leaves
  // the text as UpdateItem left it.
  if (auto* t = drop->m_valueTxt.get(); t && !amount.empty()) t->SetText(amount);
}

void EctypeSaoDangView::Init() {
  BattleResultView::Init();
  R::PlaySound("main", "congratulations");
  Manager::ItemManager::ClearPoolChildCount(m_itemPool.get(), m_poolTransform.get());
  Manager::ItemManager::ClearPoolChildCount(m_gamePool.get(), m_gamePoolTf.get());
  auto* items = Manager::ItemManager::Instance();
  // A copy, so the amounts shown here are the ones credited later, even if ItemManager moves on to
  // another floor meanwhile.
  _mTowerInfoEntity = items ? items->mTowerInfoEntity : std::nullopt;
  if (!_mTowerInfoEntity) {
    Framework::Utilities::Logger::Error("扫荡的关卡不存在");
    return;
  }
  const auto& award = *_mTowerInfoEntity;
  // The item list picks one of two layouts. With items, the coins become DropItem cells with
  // shortened amounts ahead of the items; without, they are plain picture and number cells. A coin
  // amount of zero gets no cell in either.
  const bool withItems = !award.mCsvItemList.empty();
  if (auto* go = m_gameGo.get()) go->SetActive(withItems);
  if (auto* go = m_bgGo.get()) go->SetActive(!withItems);
  using Framework::Utilities::Utilities;
  if (!withItems) {
    if (award.awardMagic > 0) AmountCell("xiuwei", award.awardMagic);
    if (award.awardJade > 0) AmountCell("lingyu", award.awardJade);
    return;
  }
  if (award.awardMagic > 0) RewardCell(kMagicId, Utilities::FormatMoneyCount(award.awardMagic));
  if (award.awardJade > 0) RewardCell(kJadeId, Utilities::FormatMoneyCount(award.awardJade));
  for (const auto& item : award.mCsvItemList) {
    engine::GameObject* cell = m_gamePool.get() ? m_gamePool->GetObject(m_gamePoolTf.get()) : nullptr;
    if (auto* drop = cell ? cell->GetComponent<DropItem>() : nullptr) {
      cell->SetAsLastSibling();
      drop->UpdateItem(&item);
    }
  }
}

void EctypeSaoDangView::SubscribeEvents() {
  BattleResultView::SubscribeEvents();
  if (auto* b = m_getBtn.get()) get_ = b->onClick.AddListener(this, [this] { OnClickGetItem(); });
  if (auto* b = m_doubleBtn.get()) double_ = b->onClick.AddListener(this, [this] { OnClickGetDouble(); });
}

void EctypeSaoDangView::UnSubscribeEvents() {
  BattleResultView::UnSubscribeEvents();
  get_.Disconnect();
  double_.Disconnect();
}

void EctypeSaoDangView::OnClickGetItem() {
  // The award is tested first, so a press without one leaves the latch untaken.
  if (!_mTowerInfoEntity || !latch_.Take()) return;
  R::PlayClick();
  const auto& award = *_mTowerInfoEntity;
  {
    // The Action lives for this block only: both coins and the items fall under the one label, and
    // it ends before the view closes.
    Framework::DataSource::Ledger::Action take("sweep award");
    auto* items = Manager::ItemManager::Instance();
    if (items && award.awardMagic > 0) items->AddPlayerCoinByID(kMagicId, award.awardMagic);
    if (items && award.awardJade > 0) items->AddPlayerCoinByID(kJadeId, award.awardJade);
    auto* ds = Framework::DataSource::LobbyDS::Instance();
    if (auto* bag = ds ? ds->mainBag() : nullptr; bag && !award.mCsvItemList.empty()) bag->AddItemList(award.mCsvItemList);
  }
  CloseSelf();
}

void EctypeSaoDangView::OnClickGetDouble() {
  // The latch is only looked at here, not taken: if the video never calls back, the plain claim is
  // still open to the player.
  if (!_mTowerInfoEntity || !latch_.armed()) return;
  R::PlayClick();
  RequestVideo([this] { OnPlayerReturn(); });
}

void EctypeSaoDangView::OnPlayerReturn() {
  // Taken now because the plain claim may have come first: press double, then get while the video
  // is pending, and this callback ends here without a second award or a counted view.
  if (!_mTowerInfoEntity || !latch_.Take()) return;
  Framework::Utilities::Logger::Info("得到双倍领取奖励");
  if (auto* quests = R::Quests()) quests->AddWatchPlayTime();
  CloseSelf();
  // The award is a member and is read after CloseSelf, so this order depends on the close being
  // queued rather than immediate.
  const auto& award = *_mTowerInfoEntity;
  Entity::SkillEarnings record;
  // The amounts go over undoubled: an award of 300 is recorded as 300, with isEctypeSaoDang
  // telling the pop-up where it comes from.
  record.magicNum = award.awardMagic;
  record.jadeNum = award.awardJade;
  record.mCsvItemList = award.mCsvItemList;
  record.isEctypeSaoDang = true;
  RewardPopUp::Open(record);
}

}  // namespace Game::Scripts::Game::UIViews
