/*
 * Shows the front entry of the player's goal list and pays it out once. TargetInfo reads the goal
 * and stores its fill and reward in members; the two claim paths, LQ directly and DoubleLQ by way
 * of the video callback, test that stored fill and meet in Claim, which pays from the stored
 * reward. TargetInfo therefore has to run before a claim, as Show makes it do. The latch armed in
 * Init is shared by both paths, so just one of them gets through.
 */
#include "economy/Views/MyTargetView.h"

#include <algorithm>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"
#include "screens/Events.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Economy {

using Framework::Utilities::Logger;

namespace {

constexpr const char* kNotReachedTip = "当前目标未完成";

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }
// Null while there is no lobby data source, so callers test the result before use.
Entity::MainQuestEntity* Quests() { return Ds() ? Ds()->mainQuest() : nullptr; }
Entity::PlayerEntity* Player() { return Ds() ? Ds()->mainPlayer() : nullptr; }

// Prints a progress value without padding: 3.0 gives "3", while 2.5 becomes "2.500000" and is cut
// back to "2.5".
std::string Number(float v) {
  if (v == static_cast<float>(static_cast<int64_t>(v))) return std::to_string(static_cast<int64_t>(v));
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // A tiny fraction such as 0.0000001 prints as "0.000000" and is stripped to "0.", so the dot has
  // to go as well.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

MyTargetView::MyTargetView() : video_(Entity::PurposeTagFor(kPurposeLabel)) {}

const engine::FieldTable& MyTargetView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MyTargetView>()
                                              .Field("targetName", &MyTargetView::targetName)
                                              .Field("targetJinduTxt", &MyTargetView::targetJinduTxt)
                                              .Field("jindutiaoImg", &MyTargetView::jindutiaoImg)
                                              .Field("rewardPrent", &MyTargetView::rewardPrent)
                                              .Field("rewardIcon", &MyTargetView::rewardIcon)
                                              .Field("rewardTxt", &MyTargetView::rewardTxt)
                                              .Field("doubleLQ", &MyTargetView::doubleLQ)
                                              .Field("doubleLQ_img", &MyTargetView::doubleLQ_img)
                                              .Field("lQ", &MyTargetView::lQ)
                                              .Field("closeBtn", &MyTargetView::closeBtn);
  return table;
}

void MyTargetView::Init() { latch_.Arm(); }

void MyTargetView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* b = doubleLQ.get()) double_ = b->onClick.AddListener(this, &MyTargetView::DoubleLQ);
  if (auto* b = lQ.get()) claim_ = b->onClick.AddListener(this, [this] { LQ(); });
  if (auto* b = closeBtn.get()) close_ = b->onClick.AddListener(this, [this] {
    Framework::Manager::SoundManager::Click();
    CloseView();
  });
}

void MyTargetView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  double_.Disconnect();
  claim_.Disconnect();
  close_.Disconnect();
}

void MyTargetView::Show() {
  shown_ = true;
  TargetInfo();
  auto* player = Player();
  // The comparison is strict: step 35 still hides the button and step 36 shows it. Without a
  // player it stays hidden.
  if (auto* b = closeBtn.get()) b->gameObject()->SetActive(player && player->YinDaoNum > kCloseAfterStep);
}

void MyTargetView::TargetInfo() {
  auto* quests = Quests();
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto iconOf = [data](int id) {
    const auto* item = data->GetItemById(id);
    return item ? item->iconName : std::string();
  };
  // Cleared on each refresh, because both the empty list and an unreached goal set it again below.
  if (auto* img = doubleLQ_img.get()) img->grey = false;
  if (!quests || quests->myTargetList.empty()) {
    // A full bar makes Reached() true even with no goal left; what stops a claim here is the
    // disabled buttons and Claim's own check for an empty list.
    fill_ = 1.0f;
    if (auto* t = targetName.get()) t->SetText("目标全部完成");
    if (auto* t = targetJinduTxt.get()) t->SetText("1/1");
    if (auto* img = jindutiaoImg.get()) img->SetFillAmount(1.0f);
    if (auto* img = rewardIcon.get()) img->SetSprite(iconOf(1003));
    if (auto* t = rewardTxt.get()) t->SetText("");
    if (auto* img = doubleLQ_img.get()) img->grey = true;
    if (auto* b = doubleLQ.get()) b->SetInteractable(false);
    if (auto* b = lQ.get()) b->SetInteractable(false);
    return;
  }
  if (auto* b = doubleLQ.get()) b->SetInteractable(true);
  if (auto* b = lQ.get()) b->SetInteractable(true);
  const auto& goal = quests->myTargetList.front();
  if (auto* t = targetName.get()) t->SetText(goal.Name);
  const float p = quests->GetFinishNum(goal.Finish);
  const int target = goal.FinshNum;
  // Progress is capped in the text: 12 of 10 shows "10/10", while 2.5 of 10 shows "2.5/10".
  if (auto* t = targetJinduTxt.get())
    t->SetText((p >= static_cast<float>(target) ? std::to_string(target) : Number(p)) + "/" + std::to_string(target));
  // 3 of 12 gives 0.25. A target of zero or less counts as reached, which also keeps the division
  // away from zero.
  fill_ = target > 0 ? std::clamp(p / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
  if (auto* img = jindutiaoImg.get()) img->SetFillAmount(fill_);
  if (auto* img = rewardPrent.get()) img->SetSprite("pinzhibai");
  // Claim pays from these members, so they are reset first; a goal without an id and count pair
  // must not keep the previous goal's reward.
  rewardId = rewardNum = 0;
  rewardName.clear();
  if (goal.Reward.size() >= 2) {
    const auto* item = data->GetItemById(goal.Reward[0]);
    if (auto* img = rewardIcon.get()) img->SetSprite(item ? item->iconName : std::string());
    rewardName = item ? item->itemName : std::string();
    // An id the item table does not know is kept as it is, with an empty name, so the claim still
    // has an id to credit.
    rewardId = item ? item->itemId : goal.Reward[0];
    rewardNum = goal.Reward[1];
  }
  if (auto* t = rewardTxt.get())
    t->SetText("<color=#254979>" + rewardName + " </color><color=red>x" + std::to_string(rewardNum) + "</color>");
  // Only the picture turns grey. The button stays interactable, so a press on an unreached goal
  // still gets the tip from DoubleLQ.
  if (fill_ < 1.0f)
    if (auto* img = doubleLQ_img.get()) img->grey = true;
}

// Judges by the fill of the last TargetInfo call, not by fresh progress.
bool MyTargetView::Reached() const { return fill_ >= 1.0f; }

bool MyTargetView::LQ() {
  // Tested before the latch is taken, so a refused press does not use up the showing's one claim.
  if (!Reached()) {
    Framework::Manager::SoundManager::Click();
    Framework::Manager::TipsManager::ShowSystemTips(kNotReachedTip);
    return false;
  }
  // The close is only queued: a second press of this showing would claim the next goal.
  if (!latch_.Take()) return false;
  return Claim(1, false);
}

void MyTargetView::DoubleLQ() {
  if (!Reached()) {
    Framework::Manager::SoundManager::Click();
    Framework::Manager::TipsManager::ShowSystemTips(kNotReachedTip);
    return;
  }
  // Looks at the latch without taking it. If the video never calls back, the plain claim is still
  // open; if LQ claims in the meantime, OnPlayerReturn finds the latch taken and pays nothing.
  if (!latch_.armed()) return;
  video_.Show([this] { OnPlayerReturn(); });
}

void MyTargetView::OnPlayerReturn() {
  if (!latch_.Take()) return;
  Claim(2, true);
}

// Removes the front goal and pays its reward times the multiplier; watched also counts a video
// view. Answers false, with nothing changed, when there is no goal.
bool MyTargetView::Claim(int multiplier, bool watched) {
  auto* quests = Quests();
  if (!quests || quests->myTargetList.empty()) return false;
  Entity::SkillEarnings record;
  {
    // The goal's removal, its counter's reset, the tutorial step and the reward land together.
    Framework::DataSource::Ledger::Action claim("personal goal claim");
    if (watched) quests->AddWatchPlayTime();
    // Copied by value, so goal stays valid after the front entry is erased.
    const auto goal = quests->myTargetList.front();
    quests->ClearEntity(goal.Finish);
    quests->isClear = true;
    quests->myTargetList.erase(quests->myTargetList.begin());
    if (auto* player = Player(); player && player->YinDaoNum == 9) player->YinDaoNum = 10;
    // Multiplied in 64 bits and then capped: 1,500,000,000 doubled is 3,000,000,000, which is
    // stored as 2,147,483,647 instead of overflowing int.
    record.AddQuestAward(rewardId, static_cast<int>(std::min<int64_t>(int64_t{rewardNum} * multiplier, INT32_MAX)));
    if (auto* items = Game::Manager::ItemManager::Instance()) items->CreditEarnings(record);
    if (record.mCsvItemList && !record.mCsvItemList->empty())
      if (auto* ds = Ds(); ds && ds->mainBag()) ds->mainBag()->AddItemList(*record.mCsvItemList);
    // Closed by hand to learn whether the save worked. A failure is only logged, and the pop-up
    // goes on as after a good save.
    if (!claim.Close()) Logger::Error("personal goal: saving the claim failed; the next save writes it");
  }
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::MyTargetUp);
  // Closed before the reward pop-up opens. That one is opened as already credited, since the
  // action above has paid the record.
  CloseView();
  ::Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
  return true;
}

void MyTargetView::CloseView() { Framework::Manager::CloseView(Key); }

}  // namespace Game::Scripts::Economy
