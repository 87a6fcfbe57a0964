/*
 * Shows a reward record as cells and settles what is still owed when the player confirms. Init
 * picks a layout from the record's flags: ShowDouble lists plain amounts, while ShowList gathers
 * cells and bag items through the Add methods, sizes the panel by the number of cells and writes
 * the summed cultivation and jade back into the record. Redraw turns the gathered cells into
 * objects. OnClose then hands over the bag items and credits the record in one ledger action,
 * guarded by a latch that Init arms for each showing.
 */
#include "economy/Views/GongXiHuoDeiView.h"

#include <algorithm>
#include <string>

#include "battle/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "economy/Views/MoveEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Events.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Views/ViewKeys.h"

using Framework::DataConfig::CsvItem;
using Game::Scripts::Game::UIViews::RewardPopUp;
using Game::Scripts::Game::UIViews::VictoryRewards;
namespace Keys = Game::Scripts::Game::UIViews::Keys;
using Game::Scripts::Entity::SkillEarnings;
using Framework::Utilities::Logger;

namespace {
constexpr int kMagicId = 1003;
constexpr int kJadeId = 1001;

// The sums are kept in 64 bits and narrowed here: 3000000000 becomes 2147483647, and a negative
// sum becomes 0.
int32_t ClampAmount(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); }

void PlaySound(const char* name) {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", name));
}

Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}
}  // namespace

const engine::FieldTable& GongXiHuoDeiView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GongXiHuoDeiView>()
                                              .Field("m_confirmBtn", &GongXiHuoDeiView::m_confirmBtn)
                                              .Field("m_poolTransform", &GongXiHuoDeiView::m_poolTransform)
                                              .Field("m_itemCell", &GongXiHuoDeiView::m_itemCell)
                                              .Field("m_defauftGo", &GongXiHuoDeiView::m_defauftGo)
                                              .Field("m_bgGo", &GongXiHuoDeiView::m_bgGo)
                                              .Field("m_gameGo", &GongXiHuoDeiView::m_gameGo)
                                              .Field("m_gamePoolTf", &GongXiHuoDeiView::m_gamePoolTf)
                                              .Field("m_gameCell", &GongXiHuoDeiView::m_gameCell)
                                              .Field("m_effectTf", &GongXiHuoDeiView::m_effectTf);
  return table;
}

// Integer division counts the rows after the first: 5 cells give 0, 6 give 165, and 11 to 15 give
// 330. From 16 cells the height stays at 395 however many follow.
int GongXiHuoDeiView::ListExtra(int n) {
  if (n >= kScrollFrom) return 395;
  return n > 0 ? ((n - 1) / 5) * 165 : 0;
}

void GongXiHuoDeiView::Init() {
  gameObject()->SetAsLastSibling();
  latch_.Arm();
  PlaySound("congratulations");
  // The same view can be shown again, and the Add methods only append, so whatever an earlier
  // record left must go first.
  cells_.clear();
  bagItems_.clear();
  listed_ = false;
  scrolls_ = false;
  SkillEarnings* record = RewardPopUp::Record();
  static const SkillEarnings kNothing;
  if (!record) {
    Logger::Warning("GongXiHuoDeiView: shown without a reward record; nothing to list");
    ShowDouble(kNothing);
  } else if (record->isGameOver) {
    // The flags are tested in this order, so a record with several of them set takes the first
    // match.
    ShowList(*record, Layout::GameOver);
  } else if (record->isBaoXiang) {
    // The chest flag is used up here, so showing the same record again does not list the chest a
    // second time. The other two flags are left as they are.
    record->isBaoXiang = false;
    ShowList(*record, Layout::BaoXiang);
  } else if (record->isEctypeSaoDang) {
    ShowList(*record, Layout::Sweep);
  } else {
    ShowDouble(*record);
  }
  // Owed from now on, also when the pop-up is never closed (a quit settles what it waits for); a
  // record its payer credited owes nothing more.
  owesItems_ = record && !RewardPopUp::Credited();
  // Must come after the layout has run, since that is what fills bagItems_. A plain layout hands
  // over an empty list.
  if (owesItems_) RewardPopUp::SetListedItems(bagItems_);
  if (auto* fx = m_effectTf.get()) {
    // Starting from zero makes the effect grow to full size on each showing, not just the first.
    fx->transform()->SetLocalScale(engine::Vector3(0.0f));
    engine::tw::Scale(fx->transform(), engine::Vector3(1.0f), 0.1f);
  }
  PlaySound("congratulations");
}

void GongXiHuoDeiView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // The connection is kept so that UnSubscribeEvents can cut it; otherwise another subscription
  // would add a second listener to the same button.
  if (auto* btn = m_confirmBtn.get()) confirm_ = btn->onClick.AddListener(this, &GongXiHuoDeiView::OnClose);
}

void GongXiHuoDeiView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  confirm_.Disconnect();
}

// Lists the record's six amounts just as they are; despite the name, nothing is doubled here and
// nothing is collected for the bag.
void GongXiHuoDeiView::ShowDouble(const SkillEarnings& record) {
  layout_ = Layout::Plain;
  if (auto* go = m_gameGo.get()) go->SetActive(false);
  if (auto* go = m_bgGo.get()) go->SetActive(true);
  if (auto* go = m_defauftGo.get()) go->SetActive(true);
  // Each amount is paired by position with kAmountIcons, so a change to the order of the icons has
  // to be matched here.
  const std::pair<int, const char*> amounts[] = {
      {record.magicNum, kAmountIcons[0]}, {record.jadeNum, kAmountIcons[1]},   {record.powerNum, kAmountIcons[2]},
      {record.keyNum, kAmountIcons[3]},   {record.ticketNum, kAmountIcons[4]}, {record.lingqidanNum, kAmountIcons[5]}};
  for (const auto& [amount, icon] : amounts)
    if (amount > 0) cells_.push_back({icon, std::to_string(amount)});
  Redraw(m_poolTransform.get(), m_itemCell.get());
  panelHeight_ = 850.0f;
  if (auto* panel = gameObject()->Find("Image"))
    if (auto* rt = panel->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, panelHeight_});
}

// Builds the list layouts. Init must have emptied cells_ and bagItems_ beforehand, because the Add
// methods append to them and the cell indices below point into cells_. The number of cells made
// decides both the panel height and whether the list scrolls.
void GongXiHuoDeiView::ShowList(SkillEarnings& record, Layout layout) {
  layout_ = layout;
  listed_ = true;
  allMagic_ = allJade_ = 0;
  // -1 marks a currency without a cell yet; an index kept from an earlier showing would point into
  // the wrong list.
  magicCell_ = jadeCell_ = -1;
  if (auto* go = m_gameGo.get()) go->SetActive(true);
  if (auto* go = m_bgGo.get()) go->SetActive(false);
  if (auto* go = m_defauftGo.get()) go->SetActive(false);
  int n = 0;
  switch (layout) {
    case Layout::GameOver: {
      // A won level is listed from VictoryRewards and not from the record, whose cultivation and
      // jade are replaced at the end of this method.
      const auto& won = VictoryRewards::Of(gameObject()->engine());
      n += AddRewardPairs(won.rewardItems);
      n += AddDropItems(won.dropItems);
      break;
    }
    case Layout::BaoXiang: {
      n += AddChestRoll();
      break;
    }
    case Layout::Sweep: {
      // The record's amounts are turned into id and count pairs so that they take the same
      // doubling path as the drops: a magicNum of 100 adds 200, and cultivation among the drops
      // joins the same sum.
      std::vector<int> pairs;
      if (record.magicNum > 0) pairs.insert(pairs.end(), {kMagicId, record.magicNum});
      if (record.jadeNum > 0) pairs.insert(pairs.end(), {kJadeId, record.jadeNum});
      n += AddRewardPairs(pairs);
      if (record.mCsvItemList) n += AddDropItems(*record.mCsvItemList);
      break;
    }
    case Layout::Plain: break;
  }
  Redraw(m_gamePoolTf.get(), m_gameCell.get());
  scrolls_ = n >= kScrollFrom;
  const int extra = ListExtra(n);
  // Seven cells give an extra of 165, so the panel is 831 high and the list inside it 350.
  panelHeight_ = static_cast<float>(extra + 666);
  if (auto* panel = gameObject()->Find("Image"))
    if (auto* rt = panel->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, panelHeight_});
  if (auto* go = m_gameGo.get())
    if (auto* rt = go->rectTransform()) rt->SetSizeDelta({944.0f, static_cast<float>(extra + 185)});
  // The record now holds the totals the cells show, in place of the amounts it came with; a
  // currency that was not listed becomes 0.
  record.magicNum = ClampAmount(allMagic_);
  record.jadeNum = ClampAmount(allJade_);
}

int GongXiHuoDeiView::AddRewardPairs(const std::vector<int>& pairs) {
  int made = 0;
  // The bound drops a last id that has no count: five entries are read as two pairs.
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
    const size_t before = cells_.size();
    AddItem(pairs[k], pairs[k + 1]);
    // Measured by the growth of cells_, since AddItem may add no cell: a further amount of
    // cultivation or jade joins its existing cell, and an unknown id or a count of 0 is left out.
    made += static_cast<int>(cells_.size() - before);
  }
  return made;
}

int GongXiHuoDeiView::AddDropItems(const std::vector<CsvItem>& items) {
  int made = 0;
  using Game::Scripts::Game::UIViews::DropItemInfo;
  for (const auto& item : items) {
    const size_t before = cells_.size();
    if (DropItemInfo::IsJack(item)) {
      // A picked-up pack is its currency, doubled into the sum like the level's own; never a bag item.
      const auto [currency, amount] = DropItemInfo::JackCurrency(item);
      // A currency id of 0 means the pack yields nothing to list.
      if (currency != 0) AddItem(currency, amount);
    } else {
      // A drop whose count is 0 or less is taken as one item; AddItem would skip it otherwise.
      AddItem(item.itemId, std::max(item.currentItemNum, 1));
    }
    made += static_cast<int>(cells_.size() - before);
  }
  return made;
}

// Goes around AddItem on purpose: the sums arrive doubled, and AddItem would double them once
// more.
int GongXiHuoDeiView::AddChestRoll() {
  // The doubled chest's record, listed as the reward lists list it: cultivation and jade doubled
  // into one cell each, qi pills in one cell, every other item at its (already doubled) count.
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  const auto* sundry = ds ? ds->mainSundry() : nullptr;
  // Without the lobby's record there is no roll to read, so the list stays empty.
  if (!sundry) return 0;
  Game::Scripts::Game::UIViews::DropItemInfo info;
  info.ShowDoubleRewardItem_bx(sundry->rewardList_bx, nullptr, nullptr);
  auto* data = Framework::DataConfig::DataManager::Instance();
  const size_t before = cells_.size();
  const std::pair<int32_t, int> sums[] = {{info.allMagicValue, kMagicId}, {info.allJadeValue, kJadeId}};
  for (const auto& [sum, id] : sums) {
    if (sum <= 0) continue;
    (id == kMagicId ? allMagic_ : allJade_) += sum;
    const CsvItem* row = data->GetItemById(id);
    // A currency missing from the item table still gets its cell, with the fixed icon, because its
    // sum has already been added to the total.
    cells_.push_back({row ? row->iconName : std::string(id == kMagicId ? kAmountIcons[0] : kAmountIcons[1]), std::to_string(sum)});
  }
  // One cell per item with its count, in the order the roll gave them.
  std::vector<std::pair<const CsvItem*, int>> counted;
  for (const CsvItem* row : info.m_csvItemList) {
    // Entries are matched by the address of their table row. A roll of A, B, A gives A with 2 and
    // then B with 1, in first-seen order.
    auto it = std::find_if(counted.begin(), counted.end(), [row](const auto& e) { return e.first == row; });
    if (it == counted.end())
      counted.emplace_back(row, 1);
    else
      ++it->second;
  }
  for (const auto& [row, count] : counted) {
    // The count is set on a copy, so the shared table row stays unchanged.
    CsvItem copy = row->Clone();
    copy.currentItemNum = count;
    bagItems_.push_back(std::move(copy));
    cells_.push_back({row->iconName, std::to_string(count)});
  }
  return static_cast<int>(cells_.size() - before);
}

// Lists one item. Cultivation and jade go at twice the count into one running cell per currency
// and stay out of the bag list. Another item gets its own cell and bag copy at its plain count, so
// the same id passed twice makes two cells.
void GongXiHuoDeiView::AddItem(int id, int count) {
  if (count <= 0) return;
  const CsvItem* row = Framework::DataConfig::DataManager::Instance()->GetItemById(id);
  if (!row) {
    Logger::Error("GongXiHuoDeiView: item " + std::to_string(id) + " is not in the item table; left out");
    return;
  }
  if (id == kMagicId || id == kJadeId) {
    int64_t& sum = id == kMagicId ? allMagic_ : allJade_;
    int& cell = id == kMagicId ? magicCell_ : jadeCell_;
    // The 2LL widens the product before it is formed: a count of 1500000000 adds 3000000000, which
    // an int could not hold.
    sum += 2LL * count;
    if (cell < 0) {
      // An index is kept rather than a pointer, since later additions to the vector can move its
      // elements.
      cell = static_cast<int>(cells_.size());
      cells_.push_back({row->iconName, ""});
    }
    cells_[static_cast<size_t>(cell)].text = Framework::Utilities::Utilities::FormatMoneyCount(sum);
    return;
  }
  CsvItem copy = row->Clone();
  copy.currentItemNum = count;
  bagItems_.push_back(std::move(copy));
  cells_.push_back({row->iconName, std::to_string(count)});
}

void GongXiHuoDeiView::Redraw(engine::GameObject* parent, engine::GameObject* cellTemplate) {
  if (!parent || !cellTemplate) return;
  // The template serves only as a source for clones, so it is hidden and each clone is switched on
  // by itself.
  cellTemplate->SetActive(false);
  // The old children are gathered first and destroyed afterwards, so the walk by index does not
  // depend on when a destroyed child leaves its parent. The template is skipped because the next
  // redraw needs it.
  std::vector<engine::GameObject*> old;
  for (size_t k = 0; k < parent->childCount(); ++k) {
    engine::GameObject* child = parent->GetChild(k);
    if (child != cellTemplate) old.push_back(child);
  }
  for (auto* child : old) engine::Destroy(child);
  for (const Cell& cell : cells_) {
    engine::GameObject* go = engine::Templates::Clone(cellTemplate, parent);
    if (!go) continue;
    go->SetActive(true);
    if (auto* img = go->Find("itemImg"))
      if (auto* image = img->GetComponent<engine::Image>()) image->SetSprite(cell.icon);
    if (auto* txt = go->Find("itemText"))
      if (auto* text = txt->GetComponent<engine::Text>()) text->SetText(cell.text);
  }
}

void GongXiHuoDeiView::OnClose() {
  // The close below is only queued: a second press before it lands must not hand over again.
  if (!latch_.Take()) return;
  auto* bus = Framework::Manager::EventManager::Instance();
  auto* player = Player();
  {
    // The listed items and the record land in one action, with a claim that waited for them.
    Framework::DataSource::Ledger::Action close("reward pop-up");
    if (auto* ledger = Framework::DataSource::Ledger::Current()) ledger->Release(Framework::DataSource::Ledger::kRewardPopUpHold);
    // A plain layout or an already credited record passes an empty list, so its items are not kept
    // a second time.
    RewardPopUp::SetListedItems(listed_ && owesItems_ ? bagItems_ : std::vector<CsvItem>{});
    RewardPopUp::CreditOwed();
  }
  // Tested before the switch below changes YinDaoNum: at 11 the event is held back, and the switch
  // opens a view instead.
  if (listed_ && bus && !(player && player->YinDaoNum == 11)) bus->DispatchEvent(Framework::Events::GetNewFuction);
  Framework::Manager::ShowView(MoveEffect::Key);
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  Framework::Manager::CloseView(Key);
  if (!player) return;
  // Steps 7 and 11 move the number on and open a view; the grouped steps only send an event and
  // leave the number as it is.
  switch (player->YinDaoNum) {
    case 7:
      player->YinDaoNum = 8;
      Framework::Manager::ShowView(Keys::PianTou2View);
      break;
    case 11:
      player->YinDaoNum = 12;
      Framework::Manager::ShowView(Keys::PianTou3View);
      break;
    case 10: case 13: case 17: case 21: case 23: case 27: case 29: case 32:
      if (bus) bus->DispatchEvent(Framework::Events::YinDao);
      break;
    default: break;
  }
}
