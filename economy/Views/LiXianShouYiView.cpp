/*
 * Quotes the offline income when shown and pays that stored quote once, plain from the close
 * button or doubled when the video request calls back. Both ways take the latch and end in Claim,
 * which closes the view, claims through the skill record and passes the paid amounts on to the
 * reward pop-up. Init has to run before either button is used, as it sets the quote and arms the
 * latch.
 */
#include "economy/Views/LiXianShouYiView.h"

#include <fmt/format.h>

#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Views/RewardPopUp.h"

using Framework::Utilities::Logger;

const engine::FieldTable& LiXianShouYiView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<LiXianShouYiView>()
                                              .Field("m_closeBtn", &LiXianShouYiView::m_closeBtn)
                                              .Field("m_playBtn", &LiXianShouYiView::m_playBtn)
                                              .Field("m_timeTxt", &LiXianShouYiView::m_timeTxt)
                                              .Field("m_xiuweiTxt", &LiXianShouYiView::m_xiuweiTxt)
                                              .Field("m_linyuTxt", &LiXianShouYiView::m_linyuTxt);
  return table;
}

namespace {
Game::Scripts::Entity::SkillEntity* Skills() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->skillData() : nullptr;
}
}  // namespace

// A negative span reads as zero and part seconds are dropped: 3725999 ms gives "01:02:05". Hours
// do not wrap at 24, so a span of 25 hours starts with "25".
std::string LiXianShouYiView::FormatSpan(int64_t ms) {
  const int64_t s = std::max<int64_t>(ms, 0) / 1000;
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

void LiXianShouYiView::Awake() {
  // The buttons are heard while the view lives, hidden or not; so is the outcome of a video the
  // view asked for, which its request alone hears.
  if (auto* btn = m_closeBtn.get()) btn->onClick.AddListener(this, &LiXianShouYiView::OnClickClose);
  if (auto* btn = m_playBtn.get()) btn->onClick.AddListener(this, &LiXianShouYiView::OnClickPlay);
}

void LiXianShouYiView::Init() {
  gameObject()->SetAsLastSibling();
  latch_.Arm();
  const int64_t now = gameObject()->engine().clock().NowUtcMs();
  auto* skill = Skills();
  if (!skill) {
    Logger::Error("LiXianShouYiView: no skill record; nothing to quote");
    // Clearing the quote keeps the amounts of an earlier showing from appearing again.
    quote_ = {};
    quote_.quotedAtMs = now;
  } else {
    quote_ = skill->QuoteOfflineIncome(now);
  }
  // The quote is capped at eight hours, which reads "08:00:00".
  if (auto* t = m_timeTxt.get()) t->SetText("离线时间：" + FormatSpan(quote_.spanMs));
  if (auto* t = m_xiuweiTxt.get()) t->SetText(Framework::Utilities::Utilities::FormatMoneyCount(quote_.earnings.magicNum));
  if (auto* t = m_linyuTxt.get()) t->SetText(Framework::Utilities::Utilities::FormatMoneyCount(quote_.earnings.jadeNum));
}

void LiXianShouYiView::OnClickClose() {
  // Taking the latch first makes a second press, or a video callback that arrives later, do
  // nothing.
  if (!latch_.Take()) return;
  Framework::Manager::SoundManager::Click();
  Claim(false);
}

void LiXianShouYiView::OnClickPlay() {
  // The latch is only looked at here, not taken. While the video is pending the close button can
  // still claim the plain amount.
  if (!latch_.armed()) return;  // already claimed this showing
  Framework::Manager::SoundManager::Click();
  video_.Show([this] { OnPlayerReturn(); });
}

void LiXianShouYiView::OnPlayerReturn() {
  // The first claim wins: if the player closed the view while the video was pending, the callback
  // ends here without a doubled payment.
  if (!latch_.Take()) return;
  Logger::Info("得到奖励");
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* quests = ds ? ds->mainQuest() : nullptr) quests->AddWatchPlayTime();
  Claim(true);
}

void LiXianShouYiView::Claim(bool doubled) {
  Framework::Manager::CloseView(Key);
  Game::Scripts::Entity::SkillEarnings paid = quote_.earnings;
  if (auto* skill = Skills()) {
    // Paid, double time lowered and stamp moved in one save: a restart neither pays this span
    // again nor loses it.
    bool saved = false;
    // The result replaces the quoted amounts, so the pop-up shows what the claim paid and not what
    // was quoted.
    paid = skill->ClaimOfflineIncome(quote_, doubled, &saved);
    if (!saved) Logger::Error("LiXianShouYiView: the claim was not saved yet; the next save keeps it");
  } else {
    // Nothing can be credited without a skill record, so the cultivation and jade shown are set to
    // zero.
    paid.magicNum = paid.jadeNum = 0;
  }
  ShowEnterWar();
  Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(paid);
}

void LiXianShouYiView::ShowEnterWar() {
  const auto tower = Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentGameTower();
  using Framework::Manager::HintInfo;
  using Framework::Manager::TipsManager;
  // Nodes 0 and 1 bring no question; from node 2 on the player is asked whether to go on with the
  // battle.
  if (tower.CurrentNode <= 1) return;
  if (auto* tips = TipsManager::Instance())
    tips->ShowHint(std::make_shared<HintInfo>("是否继续上场战斗？", &TipsManager::WarConfirmDelayCall,
                                              &TipsManager::WarCancelDelayCall));
}
