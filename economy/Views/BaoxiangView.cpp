/*
 * Drives the chest page: it hands the chest rows of the player's band to the card component and
 * runs four video exchanges, numbered 0 to 3 in every list here. Init must pick the band before
 * the cards are filled; Show then writes the exchange texts. A tap goes from OnClick through the
 * exchange's own video request to OnPlayerReturn, which credits the reward and starts the wait.
 * The remaining uses live in the sundries, while the wait exists only as the enabled state of the
 * page's icons and labels.
 */
#include "economy/Views/BaoxiangView.h"

#include <algorithm>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "economy/Events.h"
#include "economy/Views/BaoXiangItem.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Economy {

using Framework::Utilities::Logger;

namespace {

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }

// Gives 0 when there is no player, which BandOf turns into the lowest band.
int Level() {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? player->lvPlayer : 0;
}

// Returns a pointer into the sundries so that the caller can lower the count in place. Despite the
// field names, the values are the uses still left. Null means no sundries or an index outside 0 to
// 3.
int32_t* Uses(int n) {
  auto* ds = Ds();
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  if (!sundry) return nullptr;
  int32_t* uses[] = {&sundry->maxDH_1, &sundry->maxDH_2, &sundry->maxDH_3, &sundry->maxDH_4};
  return n >= 0 && n < BaoxiangView::kExchanges ? uses[n] : nullptr;
}

// Makes a list that is shorter than expected, or an empty reference in it, come out as null, so
// each widget can be skipped on its own.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int n) {
  return n >= 0 && static_cast<size_t>(n) < list.size() ? list[n].get() : nullptr;
}

}  // namespace

// One request per exchange, in label order, so videos_[n] belongs to exchange n. They are held by
// pointer, which keeps each request at a fixed address while the vector grows.
BaoxiangView::BaoxiangView() {
  for (const char* label : kPurposeLabels)
    videos_.push_back(std::make_unique<Framework::Manager::RewardedVideoRequest>(Entity::PurposeTagFor(label)));
}

const engine::FieldTable& BaoxiangView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<BaoxiangView>()
                                              .Field("m_btnList", &BaoxiangView::m_btnList)
                                              .Field("m_itemContainer", &BaoxiangView::m_itemContainer)
                                              .Field("m_videoList", &BaoxiangView::m_videoList)
                                              .Field("m_ImageList", &BaoxiangView::m_ImageList)
                                              .Field("m_timeList", &BaoxiangView::m_timeList)
                                              .Field("m_cishuList", &BaoxiangView::m_cishuList)
                                              .Field("m_rewardList", &BaoxiangView::m_rewardList);
  return table;
}

// Level 37 gives 37 - 7 = 30; level 7 gives 0, which is raised to 10 because the bands start
// there.
int BaoxiangView::BandOf(int level) {
  const int tens = level - level % 10;
  return tens < 10 ? 10 : tens;
}

// Only the first two rewards grow with the level. At level 25 exchange 0 pays 25 * 900 + 5000 =
// 27500 and exchange 1 pays 30000, while the others stay at 50 and 1.
int BaoxiangView::Amount(int n, int level) {
  switch (n) {
    case 0: return level * 900 + 5000;
    case 1: return level * 1000 + 5000;
    case 2: return 50;
    case 3: return 1;
    default: return 0;
  }
}

std::string BaoxiangView::RewardText(int n, int level) {
  if (n <= 1) return "x" + Framework::Utilities::Utilities::FormatMoneyCount(Amount(n, level));
  return "x" + std::to_string(Amount(n, level));
}

// Shows uses left over the full count, such as "1/2" for the last exchange with one use remaining.
// The clamp keeps an index out of range from reading past kFullUses.
std::string BaoxiangView::UsesText(int n, int usesLeft) {
  return std::to_string(usesLeft) + "/" + std::to_string(kFullUses[std::clamp(n, 0, kExchanges - 1)]);
}

// Pads by hand below ten: 9 gives "00:09" and anything under zero gives "00:00". Duihuan_time
// compares against that last text, so the format and the comparison must change together.
std::string BaoxiangView::CountdownText(int secondsLeft) {
  return secondsLeft > 9 ? "00:" + std::to_string(secondsLeft) : "00:0" + std::to_string(std::max(secondsLeft, 0));
}

int BaoxiangView::UsesLeft(int n) const {
  const int32_t* uses = Uses(n);
  return uses ? *uses : 0;
}

// The band is fixed here for this opening, whereas the exchange rewards read the current level
// each time they are drawn or paid.
void BaoxiangView::Init() {
  m_wizardDictionary = Framework::DataConfig::DataManager::Instance()->GetBaoXiangWizard();
  band_ = BandOf(Level());
  ShowClickBtn();
}

void BaoxiangView::ShowClickBtn() {
  auto it = m_wizardDictionary.find(band_);
  // A band without rows is logged and the cards keep whatever they showed before.
  if (it == m_wizardDictionary.end()) {
    Logger::Info("无此等级宝箱数据\u3000lv=" + std::to_string(band_));
    return;
  }
  if (auto* cards = m_itemContainer.get()) cards->ShowBoxByCsvWizard(it->second);
}

void BaoxiangView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  for (int n = 0; n < kExchanges; ++n)
    if (auto* btn = At(m_btnList, n)) clicks_.push_back(btn->onClick.AddListener(this, [this, n] { OnClick(n); }));
  if (auto* bus = Framework::Manager::EventManager::Instance()) {
    bus->AddListener(Framework::Events::BaoXiang_Upduihuan, this, &BaoxiangView::Upduihuan);
    bus->AddListener(Framework::Events::BaoXiang_Time, this, &BaoxiangView::UpduihuanTime);
    bus->AddListener(Framework::Events::OnExitGame, this, &BaoxiangView::UpduihuanTime);
  }
}

void BaoxiangView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  for (auto& c : clicks_) c.Disconnect();
  // Emptied so that the next SubscribeEvents starts from a clean list and doesn't pile new
  // connections onto dead ones.
  clicks_.clear();
  if (auto* bus = Framework::Manager::EventManager::Existing()) {
    bus->RemoveListener(Framework::Events::BaoXiang_Upduihuan, this, &BaoxiangView::Upduihuan);
    bus->RemoveListener(Framework::Events::BaoXiang_Time, this, &BaoxiangView::UpduihuanTime);
    bus->RemoveListener(Framework::Events::OnExitGame, this, &BaoxiangView::UpduihuanTime);
  }
}

void BaoxiangView::Show() {
  shown_ = true;
  for (int n = 0; n < kExchanges; ++n) DuihuanInfo(n);
}

void BaoxiangView::DuihuanInfo(int n) {
  if (auto* t = At(m_cishuList, n)) t->SetText(UsesText(n, UsesLeft(n)));
  if (auto* t = At(m_rewardList, n)) t->SetText(RewardText(n, Level()));
}

// The video icon doubles as the lock: it is disabled during the wait, so a tap then does nothing.
// An exchange without an icon, or with no uses left, ignores taps too.
void BaoxiangView::OnClick(int n) {
  auto* icon = At(m_videoList, n);
  if (!icon || !icon->enabled() || UsesLeft(n) <= 0) return;
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  videos_[n]->Show([this, n] { OnPlayerReturn(n); });
}

// The amount is worked out at the outcome, not at the tap, so a level gained in between counts.
// The record carries only the one field that matches the exchange.
void BaoxiangView::OnPlayerReturn(int n) {
  Entity::SkillEarnings record;
  const int amount = Amount(n, Level());
  switch (n) {
    case 0: record.magicNum = amount; break;
    case 1: record.jadeNum = amount; break;
    case 2: record.lingqidanNum = amount; break;
    default: record.ticketNum = amount; break;
  }
  {
    // The use, the watched video and the reward land together.
    Framework::DataSource::Ledger::Action grant("chest page exchange");
    if (int32_t* uses = Uses(n)) *uses = std::max(*uses - 1, 0);
    auto* ds = Ds();
    if (auto* quests = ds ? ds->mainQuest() : nullptr) quests->AddWatchPlayTime();
    if (auto* items = Game::Manager::ItemManager::Instance()) items->CreditEarnings(record);
    // A failed save is only logged; the reward already credited in memory is not taken back, and
    // the page carries on as after a success.
    if (!grant.Close()) Logger::Error("chest page: saving the exchange failed; the next save writes it");
  }
  ::Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
  if (auto* icon = At(m_videoList, n)) icon->SetEnabled(false);
  if (auto* overlay = At(m_ImageList, n)) overlay->SetActive(true);
  // The label has to be enabled before the routine starts, because Duihuan_time gives up at once
  // on a disabled one.
  if (auto* label = At(m_timeList, n)) label->SetEnabled(true);
  DuihuanInfo(n);
  StartRoutine(Duihuan_time(n));
}

// Counts the wait down once a second: the first tick writes "00:59" and the sixtieth writes
// "00:00", which hides the overlay and label and enables the icon again.
engine::Routine BaoxiangView::Duihuan_time(int n) {
  if (auto* label = At(m_timeList, n); !label || !label->enabled()) co_return;
  int s = kWaitSeconds;
  while (s > 0) {
    co_await engine::WaitSeconds(1.0f);
    s -= 1;
    // Looked up again after each wait, since the widget may have gone while the routine was
    // suspended.
    auto* label = At(m_timeList, n);
    if (!label) co_return;
    label->SetText(CountdownText(s));
    if (label->text() == "00:00") {
      if (auto* overlay = At(m_ImageList, n)) overlay->SetActive(false);
      label->SetEnabled(false);
      if (auto* icon = At(m_videoList, n)) icon->SetEnabled(true);
    }
  }
}

// Only exchanges 0 and 1 are redrawn, because they are the ones whose reward depends on the level.
void BaoxiangView::Upduihuan() {
  DuihuanInfo(0);
  DuihuanInfo(1);
}

void BaoxiangView::UpduihuanTime() {
  for (int n = 0; n < kExchanges; ++n) {
    if (auto* label = At(m_timeList, n)) label->SetText("00:60");
    if (auto* icon = At(m_videoList, n)) icon->SetEnabled(true);
  }
}

}  // namespace Game::Scripts::Economy
