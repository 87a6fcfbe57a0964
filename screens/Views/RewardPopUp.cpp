/*
 * Carries a reward from the screen that pays it to the moment it is credited. The record lives in
 * the tips broker, the items meant for the bag in a list kept per engine, and the doubled rewards
 * of a victory in VictoryRewards. The Open functions store the record first and show the pop-up
 * last, and CreditOwed later empties list and record into the player's goods. OpenVictory also
 * places a ledger hold whose settler is CreditOwed, so the claim is paid even if the pop-up never
 * gets to it.
 */
#include "screens/Views/RewardPopUp.h"

#include <string>
#include <utility>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/Engine.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::TipsManager;

namespace {

using Framework::DataConfig::CsvItem;

// What the pop-up listed for the bag, per engine.
struct Listed {
  std::vector<CsvItem> items;
};
std::vector<CsvItem>* ListedOfEngine() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? &eng->GetOrAdd<Listed>().items : nullptr;
}

void Store(const Entity::SkillEarnings& record, bool credited) {
  // Items listed for an earlier record are dropped here, or they would be credited along with the
  // new one. For the same reason SetListedItems has to come after Store.
  if (auto* listed = ListedOfEngine()) listed->clear();
  if (auto* tips = TipsManager::Instance())
    tips->SetSkillEarnings(std::make_shared<Entity::SkillEarnings>(record), credited);
  else
    Framework::Utilities::Logger::Error("reward pop-up: no tips broker; the reward record is lost");
}

// The items of a reward pair list other than cultivation and jade, one entry per pair with its
// count, as a plain claim puts them into the bag.
std::vector<CsvItem> PlainRewardItems(const std::vector<int>& pairs) {
  std::vector<CsvItem> items;
  auto* data = Framework::DataConfig::DataManager::Instance();
  // Testing k + 1 against the size leaves out an id without a count: {5, 3, 9} gives only item 5
  // with count 3. An empty list or a missing data manager gives no items.
  for (size_t k = 0; data && k + 1 < pairs.size(); k += 2) {
    const auto* row = data->GetItemById(pairs[k]);
    // Types 2 and 3 are skipped because the record already carries them as sums; listing them here
    // too would pay them twice.
    if (!row || pairs[k + 1] <= 0 || row->itemType == 2 || row->itemType == 3) continue;
    CsvItem copy = row->Clone();
    copy.currentItemNum = pairs[k + 1];
    items.push_back(std::move(copy));
  }
  return items;
}

}  // namespace

void RewardPopUp::Open(const Entity::SkillEarnings& record) {
  Store(record, false);
  Framework::Manager::ShowView(Key);
}

void RewardPopUp::OpenCredited(const Entity::SkillEarnings& record) {
  Store(record, true);
  Framework::Manager::ShowView(Key);
}

void RewardPopUp::OpenVictory(const Entity::SkillEarnings& record, const std::vector<int>& rewardItems,
                              const std::vector<const Framework::DataConfig::CsvItem*>& picked,
                              const std::vector<const Framework::DataConfig::CsvItem*>& waitingGoods) {
  if (engine::Engine* eng = engine::Engine::Current()) {
    auto& won = VictoryRewards::Of(*eng);
    won.rewardItems = rewardItems;
    // Picked goods come first, then the waiting ones again: picked A and B with A waiting gives A,
    // B, A. The copies spare the pop-up from relying on the caller's pointers.
    won.dropItems.clear();
    for (const auto* item : picked)
      if (item) won.dropItems.push_back(item->Clone());
    for (const auto* item : waitingGoods)
      if (item) won.dropItems.push_back(item->Clone());
  }
  Store(record, false);
  // Until the pop-up lists the doubled claim, what is owed is the plain one.
  std::vector<CsvItem> owed = PlainRewardItems(rewardItems);
  // Here the waiting goods count once, so in that example A is owed a single time.
  for (const auto* item : waitingGoods)
    if (item) owed.push_back(item->Clone());
  SetListedItems(std::move(owed));
  using Framework::DataSource::Ledger;
  if (auto* ledger = Ledger::Current()) {
    // The settler is set before the hold is placed, so the hold never stands without a way to pay
    // it.
    ledger->SetSettler(Ledger::kRewardPopUpHold, [](Ledger::SettleReason) { CreditOwed(); });
    ledger->Hold(Ledger::kRewardPopUpHold, std::string(Key.name));
  }
  Framework::Manager::ShowView(Key);
}

Entity::SkillEarnings* RewardPopUp::Record() {
  auto* tips = TipsManager::Instance();
  return tips ? tips->skillEarnings() : nullptr;
}

bool RewardPopUp::Credited() {
  auto* tips = TipsManager::Instance();
  return tips && tips->skillEarningsCredited();
}

std::shared_ptr<Entity::SkillEarnings> RewardPopUp::TakeForCredit() {
  auto* tips = TipsManager::Instance();
  return tips ? tips->TakeSkillEarningsForCredit() : nullptr;
}

void RewardPopUp::SetListedItems(std::vector<CsvItem> items) {
  if (auto* listed = ListedOfEngine()) *listed = std::move(items);
}

const std::vector<CsvItem>& RewardPopUp::ListedItems() {
  // The static empty list lets the function return a reference even when no engine is current.
  static const std::vector<CsvItem> kNone;
  const auto* listed = ListedOfEngine();
  return listed ? *listed : kNone;
}

void RewardPopUp::CreditOwed() {
  Framework::DataSource::Ledger::Action credit("reward pop-up");
  std::vector<CsvItem> items;
  // The list is emptied as it is read, and TakeForCredit marks the record credited, so a second
  // call finds nothing left to pay.
  if (auto* listed = ListedOfEngine()) items = std::exchange(*listed, {});
  if (!items.empty()) {
    auto* ds = Framework::DataSource::LobbyDS::Existing();
    if (auto* bag = ds ? ds->mainBag() : nullptr)
      bag->AddItemList(items);
    else
      Framework::Utilities::Logger::Error("reward pop-up: no bag; the listed items are not kept");
  }
  if (auto record = TakeForCredit())
    if (auto* manager = Manager::ItemManager::Instance()) manager->CreditEarnings(*record);
}

// The entry belongs to the engine and is created empty on first use, so a caller always gets a
// valid reference.
VictoryRewards& VictoryRewards::Of(engine::Engine& engine) { return engine.GetOrAdd<VictoryRewards>(); }

}  // namespace Game::Scripts::Game::UIViews
