/*
 * Runs the seven-day sign-in: fills the day cells from the quest table, marks claimed days and
 * pays the current one. Show rebuilds list_, which LqReward then indexes by day, so the view must
 * have been shown before a claim can succeed. The stored counter serves twice, as the number of
 * days claimed and as the index of the day to claim next, while the entity's isAward flag says
 * whether a claim is open. The plain button calls LqReward directly; the double button reaches it
 * through the video callback with the multiplier raised.
 */
#include "economy/Views/SignInView.h"

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Economy {

using Framework::DataSource::SettingManager;
using Framework::Utilities::Logger;

namespace {

constexpr const char* kNoClaimTip = "已达今日最大次数限制";

Entity::SignInEntity* SignIn() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->SignInData() : nullptr;
}

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int n) {
  // An index past the bound cells gives null, as does an empty reference, so callers need a single
  // null check even if the template binds fewer than seven cells.
  return n >= 0 && static_cast<size_t>(n) < list.size() ? list[n].get() : nullptr;
}

}  // namespace

SignInView::SignInView() : video_(Entity::PurposeTagFor(kPurposeLabel)) {}

const engine::FieldTable& SignInView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SignInView>()
                                              .Field("closeSignInBtn", &SignInView::closeSignInBtn)
                                              .Field("LqRewardBtn", &SignInView::LqRewardBtn)
                                              .Field("DoubleRewardBtn", &SignInView::DoubleRewardBtn)
                                              .Field("signIn_img", &SignInView::signIn_img)
                                              .Field("signIn_num", &SignInView::signIn_num)
                                              .Field("zhezhao", &SignInView::zhezhao);
  return table;
}

int SignInView::ClaimedDays() {
  const int d = SettingManager::Instance()->GetInt(kSignInKey, 0);
  // The range stops at 6 because the seventh claim stores 0; the result can therefore index a
  // seven-cell list directly.
  if (d >= 0 && d < kDays) return d;
  Logger::Error("\"signIn\" holds " + std::to_string(d) + ", outside 0 to 6; the cycle is read from its first day");
  return 0;
}

void SignInView::Init() {}

void SignInView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* b = closeSignInBtn.get()) close_ = b->onClick.AddListener(this, &SignInView::CloseSignIn);
  // LqReward returns a bool that a click has no use for, so a lambda drops it.
  if (auto* b = LqRewardBtn.get()) claim_ = b->onClick.AddListener(this, [this] { LqReward(); });
  if (auto* b = DoubleRewardBtn.get()) double_ = b->onClick.AddListener(this, &SignInView::DoubleReward);
}

void SignInView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  close_.Disconnect();
  claim_.Disconnect();
  double_.Disconnect();
}

void SignInView::Show() {
  shown_ = true;
  UpSignInInfo();
}

void SignInView::UpSignInInfo() {
  // Cleared first because the view can be shown repeatedly; without this the rows of an earlier
  // show would fill the seven places.
  list_.clear();
  auto* data = Framework::DataConfig::DataManager::Instance();
  for (const auto& row : data->questList())
    if (row.Type == static_cast<int>(Entity::QuestType::Sign) && list_.size() < kDays) list_.push_back(row);
  if (list_.size() < kDays) Logger::Error("sign-in: " + std::to_string(list_.size()) + " day rows of type 2, not 7");
  for (int day = 0; day < static_cast<int>(list_.size()); ++day) {
    const auto& reward = list_[day].Reward;
    // A row without an item and count pair keeps its place in the list, so later days do not
    // shift; LqReward refuses such a day.
    if (reward.size() < 2) continue;
    const auto* item = data->GetItemById(reward[0]);
    auto* img = At(signIn_img, day);
    auto* num = At(signIn_num, day);
    // Days one to six show the icon and a count such as "x50"; the wide seventh cell spells out
    // the count and item name instead.
    if (day < kDays - 1) {
      if (img && item) img->SetSprite(item->iconName);
      if (num) num->SetText("x" + std::to_string(reward[1]));
    } else {
      // The seventh day keeps its own picture for jade.
      if (img && item && item->itemType != 3) img->SetSprite(item->iconName);
      if (num) num->SetText("可获得" + std::to_string(reward[1]) + (item ? item->itemName : std::string()));
    }
  }
  const int claimed = ClaimedDays();
  auto* signIn = SignIn();
  // With three days claimed and a claim open, the effect goes to index 3, the fourth cell, while
  // the masks below cover cells 0 to 2.
  if (signIn && signIn->isAward) PlaceEffect(claimed);
  for (int day = 0; day < kDays; ++day)
    if (auto* mask = At(zhezhao, day)) mask->SetActive(day < claimed);
}

// Puts the highlight into the cell of the day to claim. The cell is found as the parent of that
// day's mask, so the mask has to be a direct child of its cell.
void SignInView::PlaceEffect(int claimed) {
  engine::GameObject* mask = At(zhezhao, claimed);
  engine::GameObject* cell = mask ? mask->parent() : nullptr;
  if (!cell) return;
  const std::string clone = std::string(kEffect) + "(Clone)";
  // Showing the view again before the claim finds the earlier effect by its name and leaves it, so
  // a cell does not collect copies.
  for (size_t k = 0; k < cell->childCount(); ++k)
    if (cell->GetChild(k)->name() == clone) return;
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", kEffect);
  auto* store = engine::AssetStore::Current();
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, cell);
  if (!made.root) return;
  // The name must match the one searched for above, or the next show would add a second effect.
  made.root->SetName(clone);
  txs_ = engine::Ref<engine::GameObject>(made.root);
  if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
  // Only the last cell is wider, so the effect is shifted and its inner frame stretched there
  // alone.
  if (claimed == kDays - 1) {
    made.root->transform()->SetLocalPosition(engine::Vector3(20.0f, -6.0f, 0.0f));
    if (auto* frame = made.root->Find(kEffectFrame))
      if (auto* rt = frame->rectTransform()) rt->SetSizeDelta({1075.0f, 386.0f});
  }
}

bool SignInView::LqReward() {
  Framework::Manager::SoundManager::Click();
  auto* signIn = SignIn();
  // Read once, before the counter moves on: the reward, the new counter value and the mask below
  // all refer to this same day.
  const int d = ClaimedDays();
  // A second press before the pop-up covers the view finds the day claimed (isAward false).
  if (!signIn || !signIn->isAward || d >= static_cast<int>(list_.size()) || list_[d].Reward.size() < 2) {
    Framework::Manager::TipsManager::ShowSystemTips(kNoClaimTip);
    return false;
  }
  const auto& reward = list_[d].Reward;
  Entity::SkillEarnings record;
  // The multiplier applies to the count only; a row giving 50 pays 50 plainly and 100 after a
  // video.
  record.AddQuestAward(reward[0], rewardBS * reward[1]);
  {
    // The day, the claimed flag and the reward land together: a kill leaves the day either
    // unclaimed or claimed and paid.
    Framework::DataSource::Ledger::Action claim("sign-in claim");
    // Index 6 is the seventh day, so claiming it stores 0 and the next claim begins a new cycle;
    // claiming index 2 stores 3.
    SettingManager::Instance()->SetInt(kSignInKey, d == kDays - 1 ? 0 : d + 1);
    signIn->isAward = false;
    // The multiplier is above 1 only on the way back from a video, so a plain claim does not count
    // as a watched one.
    if (rewardBS > 1)
      if (auto* ds = Framework::DataSource::LobbyDS::Existing(); ds && ds->mainQuest()) ds->mainQuest()->AddWatchPlayTime();
    if (auto* items = Game::Manager::ItemManager::Instance()) items->CreditEarnings(record);
    if (record.mCsvItemList && !record.mCsvItemList->empty())
      if (auto* ds = Framework::DataSource::LobbyDS::Existing(); ds && ds->mainBag()) ds->mainBag()->AddItemList(*record.mCsvItemList);
    // Closed explicitly to learn the result. A failed save is only logged, since the day and
    // reward have already changed in memory.
    if (!claim.Close()) Logger::Error("sign-in: saving the claim failed; the next save writes it");
  }
  if (auto* mask = At(zhezhao, d)) mask->SetActive(true);
  if (auto* fx = txs_.get()) engine::Destroy(fx);
  txs_ = {};
  ::Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
  return true;
}

void SignInView::DoubleReward() {
  Framework::Manager::SoundManager::Click();
  auto* signIn = SignIn();
  // Checked before the video starts, so nobody watches one for a day already claimed; LqReward
  // checks again when it ends.
  if (!signIn || !signIn->isAward) {
    Framework::Manager::TipsManager::ShowSystemTips(kNoClaimTip);
    return;
  }
  video_.Show([this] { OnPlayerReturn(); });
}

void SignInView::OnPlayerReturn() {
  // Raised for this one call and put back at once, otherwise a later plain claim would also be
  // doubled.
  rewardBS = 2;
  LqReward();
  rewardBS = 1;
}

void SignInView::CloseSignIn() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::CloseView(Key);
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::UpRedTips_WarView);
}

}  // namespace Game::Scripts::Economy
