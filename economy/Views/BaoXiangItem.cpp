/*
 * Runs the band of three chest cards: their row numbers, cooldowns and golden key count, and the
 * taps that open a chest or shorten the waiting. ShowBoxByCsvWizard supplies the rows, and until
 * it has run a tap on a chest finds no row. The cooldowns live in the lobby's sundries, not here,
 * so Update simply reads them again and redraws. Opening goes through ChestClaim, which stores the
 * roll before the award view is shown; the two shortcuts, by key and by video, are refused while
 * IsAllGetTime is false.
 */
#include "economy/Views/BaoXiangItem.h"

#include <fmt/format.h>

#include <memory>

#include "battle/Manager/GameModule.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Manager/ItemManager.h"
#include "economy/Chests/ChestClaim.h"
#include "economy/Views/BaoxiangAwardView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Events.h"

namespace Game::Scripts::Economy {

using Entity::MainSundryEntity;
using Entity::TreasureBoxType;
using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;

namespace {

constexpr int kGoldenKey = 1005;
constexpr const char* kCutTip = "所有时间已减去２小时";
constexpr const char* kOneReadyTip = "还有宝箱未开启，请先开启";

MainSundryEntity* Sundry() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainSundry() : nullptr;
}

// Reads 0 without an item manager, so the key shortcut is then refused like an empty balance.
int Keys() {
  auto* items = Game::Manager::ItemManager::Instance();
  return items ? items->GetPlayerCoinByItemId(kGoldenKey) : 0;
}

}  // namespace

BaoXiangItem::BaoXiangItem() : video_(Entity::PurposeTagFor(kPurposeLabel)) {}

const engine::FieldTable& BaoXiangItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<BaoXiangItem>()
                                              .Field("m_btnList", &BaoXiangItem::m_btnList)
                                              .Field("m_txtList", &BaoXiangItem::m_txtList)
                                              .Field("m_haveTxt", &BaoXiangItem::m_haveTxt)
                                              .Field("m_boxImgs", &BaoXiangItem::m_boxImgs);
  return table;
}

// A button's place in m_btnList decides what it does: place 3 is the cut by key and place 4 the
// cut by video. Reordering the list in the template therefore swaps actions. Empty places are
// skipped and buttons past the fifth get no listener.
void BaoXiangItem::Awake() {
  void (BaoXiangItem::*handlers[5])() = {&BaoXiangItem::OnClick_0, &BaoXiangItem::OnClick_1, &BaoXiangItem::OnClick_2,
                                         &BaoXiangItem::OnClick_3, &BaoXiangItem::OnClick_4};
  for (size_t k = 0; k < m_btnList.size() && k < 5; ++k)
    if (auto* btn = m_btnList[k].get()) clicks_.push_back(btn->onClick.AddListener(this, handlers[k]));
}

// The listeners hold this object, so they are cut off before it goes; a button that outlives it
// would otherwise call into a destroyed cell.
void BaoXiangItem::OnDestroy() {
  for (auto& c : clicks_) c.Disconnect();
  clicks_.clear();
}

// Whole seconds, rounded down: 59999 ms is formatted as 59 s. The ready label waits for 0 ms, so
// the last 999 ms still show as zero seconds.
std::string BaoXiangItem::CooldownText(int32_t ms) {
  if (ms <= 0) return "点击开启";
  return Framework::Utilities::Utilities::FormatSecondsToString(ms / 1000);
}

std::string BaoXiangItem::KeyText(int keys) {
  return keys < 1 ? fmt::format("(拥有<color=red>{}</color>)", keys) : fmt::format("(拥有{})", keys);
}

void BaoXiangItem::ShowBoxByCsvWizard(const std::vector<const Framework::DataConfig::CsvWizard*>& list) {
  if (list.size() < 3)
    Logger::Error("chest band holds " + std::to_string(list.size()) + " chest rows, not 3; the cards without a row ignore taps");
  // Text places 0 to 2 hold the number from each chest's row, places 3 to 5 the cooldowns drawn by
  // RedrawCooldowns. A missing row blanks its text, so nothing remains from the band shown before.
  for (size_t k = 0; k < 3; ++k) {
    auto* text = k < m_txtList.size() ? m_txtList[k].get() : nullptr;
    if (text) text->SetText(k < list.size() && list[k] ? std::to_string(list[k]->moveSpeed) + m_strs[k] : "");
  }
  // Only the pointers are kept, so the rows must outlive this cell or its next band.
  m_csvWizardList = list;
  SetTicketNum();
  RedrawCooldowns();
}

void BaoXiangItem::SetTicketNum() {
  if (auto* text = m_haveTxt.get()) text->SetText(KeyText(Keys()));
}

void BaoXiangItem::Update() { RedrawCooldowns(); }

void BaoXiangItem::RedrawCooldowns() {
  const MainSundryEntity* sundry = Sundry();
  for (int k = 0; k < 3; ++k) {
    auto* text = static_cast<size_t>(3 + k) < m_txtList.size() ? m_txtList[3 + k].get() : nullptr;
    if (!text) continue;
    // Chest k is box type k + 1 and text place 3 + k, so the silver chest, 1, is type 2 in place
    // 4. Without sundries the label reads as ready, though OpenChest still refuses the tap.
    const int32_t ms = sundry ? sundry->GetBaoXiangLeaveTime(static_cast<TreasureBoxType>(k + 1)) : 0;
    const std::string label = CooldownText(ms);
    // This runs on every update while the label changes about once a second, so an unchanged text
    // isn't set again.
    if (text->text() != label) text->SetText(label);
  }
}

// Checks the bag, then the cooldown, then the row, and changes nothing until all three pass, so a
// refused tap costs no cooldown. NoRow is also the answer when ChestClaim::Open itself refuses.
BaoXiangItem::OpenResult BaoXiangItem::OpenChest(int index) {
  Framework::Manager::SoundManager::Click();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* bag = ds ? ds->mainBag() : nullptr;
  // A bag holding exactly kBagRoomForChest items still opens the chest; one more brings up the
  // hint, whose confirm button asks for the dismantling view.
  if (bag && static_cast<int>(bag->GetAllItemList().size()) > kBagRoomForChest) {
    if (auto* tips = TipsManager::Instance())
      tips->ShowHint(std::make_shared<Framework::Manager::HintInfo>("背包空间太小了，分解一下装备吧！",
                                                                    [this] { OnConfirmDelayCall(); }));
    return OpenResult::BagFull;
  }
  MainSundryEntity* sundry = Sundry();
  // Missing sundries are reported as Cooling, since no cooldown can be read or started without
  // them.
  if (!sundry || sundry->GetBaoXiangLeaveTime(static_cast<TreasureBoxType>(index + 1)) > 0) return OpenResult::Cooling;
  const auto* row = index >= 0 && static_cast<size_t>(index) < m_csvWizardList.size() ? m_csvWizardList[index] : nullptr;
  if (!row) {
    Logger::Error("chest " + std::to_string(index) + " has no row in this band; the tap is ignored");
    return OpenResult::NoRow;
  }
  if (!ChestClaim::Open(index, *row)) return OpenResult::NoRow;
  // The module gets the row before the award view is shown, and only after the opening went
  // through.
  if (auto* module = Game::Manager::GameModule::Current()) module->SetBaoxiangDropList(row);
  GetDropItem();
  return OpenResult::Opened;
}

void BaoXiangItem::OnConfirmDelayCall() {
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Player_OpenFenjieView);
}

void BaoXiangItem::GetDropItem() { Framework::Manager::ShowView(BaoxiangAwardView::Key); }

void BaoXiangItem::OnClick_3() {
  Framework::Manager::SoundManager::Click();
  MainSundryEntity* sundry = Sundry();
  if (!sundry || !sundry->IsAllGetTime()) {
    TipsManager::ShowSystemTips(kOneReadyTip);
    return;
  }
  if (Keys() < 1) {
    TipsManager::ShowSystemTips("您没有金钥匙了");
    return;
  }
  // Without the cut's rule nothing is paid (logged by the sundries).
  if (!sundry->SetBaoXianLeaveTimeByTicket()) return;
  TipsManager::ShowSystemTips(kCutTip);
  // The key is not taken in this method but in the cut itself, so the count is read afresh once
  // the cut has succeeded.
  SetTicketNum();
}

void BaoXiangItem::OnClick_4() {
  Framework::Manager::SoundManager::Click();
  MainSundryEntity* sundry = Sundry();
  // Tested before the video starts, so that nobody watches one for a cut that would be refused.
  if (!sundry || !sundry->IsAllGetTime()) {
    TipsManager::ShowSystemTips(kOneReadyTip);
    return;
  }
  video_.Show([this] { OnPlayerReturn(); });
}

void BaoXiangItem::OnPlayerReturn() {
  // Fetched again rather than carried over from the tap, because the lobby's data may have gone
  // while the video played. The video counts for the quests only when the cut was made.
  MainSundryEntity* sundry = Sundry();
  if (!sundry) return;
  // The cut and the watched video land together.
  Framework::DataSource::Ledger::Action cut("chest video cut");
  if (!sundry->SetBaoXianLeaveTimeByPlay()) return;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* quests = ds ? ds->mainQuest() : nullptr) quests->AddWatchPlayTime();
  cut.Close();
  TipsManager::ShowSystemTips(kCutTip);
}

// Each picture jumps sideways by `from` and slides back to where it was in 0.1 s. With a picture
// at x 40 and from -100, it jumps to -60 and slides right to 40, so MoveLeftEffect brings the
// pictures in from the left.
void BaoXiangItem::Nudge(float from) {
  for (auto& ref : m_boxImgs) {
    auto* img = ref.get();
    if (!img) continue;
    engine::Transform* t = img->gameObject()->transform();
    const float x = t->localPosition().x;
    engine::Vector3 p = t->localPosition();
    p.x = x + from;
    t->SetLocalPosition(p);
    engine::tw::MoveLocalX(t, x, 0.1f);
  }
}

void BaoXiangItem::MoveLeftEffect() { Nudge(-100.0f); }
void BaoXiangItem::MoveRightEffect() { Nudge(100.0f); }

}  // namespace Game::Scripts::Economy
