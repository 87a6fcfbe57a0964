/*
 * Quotes two hours of idle income when it opens and pays that same quote once the video request
 * reports its outcome. Init stores the quote in m_earings, OnClickPlay checks the daily limit, and
 * PlayReturn credits a copy of the quote, closes the view and opens the reward pop-up on what was
 * credited. The day's count lives in the skill data, so it outlasts the view.
 */
#include "economy/Views/BiGuanShouYiView.h"

#include <string>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/SkillEntity.h"
#include "economy/Views/RewardGrant.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Views/RewardPopUp.h"

using Framework::Utilities::Logger;

namespace {

Game::Scripts::Entity::SkillEntity* Skills() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->skillData() : nullptr;
}

std::string PurposeTag() { return Game::Scripts::Entity::PurposeTagFor("闭关收益"); }

// The LL suffix makes the product 64-bit, and so the whole duration passed on from Init.
constexpr int64_t kHourMs = 3600LL * 1000;

}  // namespace

const engine::FieldTable& BiGuanShouYiView::Schema() {
  using V = BiGuanShouYiView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_closeBtn", &V::m_closeBtn)
                                              .Field("m_playBtn", &V::m_playBtn)
                                              .Field("m_LeaveTimeTxt", &V::m_LeaveTimeTxt)
                                              .Field("m_sliderImg", &V::m_sliderImg)
                                              .Field("m_iconImg", &V::m_iconImg)
                                              .Field("m_getGifTxt", &V::m_getGifTxt)
                                              .Field("m_xiuweiTxt", &V::m_xiuweiTxt)
                                              .Field("m_linyuTxt", &V::m_linyuTxt)
                                              .Field("m_showTime", &V::m_showTime);
  return table;
}

BiGuanShouYiView::BiGuanShouYiView() : video_(PurposeTag()) {}

void BiGuanShouYiView::Awake() {
  // Heard while the view lives, hidden or not; the video's outcome only by its request.
  if (auto* btn = m_closeBtn.get()) btn->onClick.AddListener(this, &BiGuanShouYiView::OnClickClose);
  if (auto* btn = m_playBtn.get()) btn->onClick.AddListener(this, &BiGuanShouYiView::OnClickPlay);
}

void BiGuanShouYiView::Init() {
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
  auto* skill = Skills();
  // Without skill data the panel shows no videos used, and the quote below falls back to an empty
  // record.
  const int used = skill ? skill->mPlayerDaZuoTime : 0;
  panel_.Fill({m_playBtn.get(), m_sliderImg.get(), m_LeaveTimeTxt.get(), m_iconImg.get(), m_getGifTxt.get()}, used,
              kMaxTime, kBonusQuest);
  if (auto* t = m_showTime.get()) t->SetText(std::to_string(_showTime));
  // Quoted at every opening, so it follows the current idle rates.
  m_earings = skill ? skill->GetEanringsByTime(2 * _showTime * kHourMs) : Game::Scripts::Entity::SkillEarnings{};
  using Framework::Utilities::Utilities;
  // These texts and the later payment read the same stored quote, so the player gets the figures
  // shown here even if the idle rates change while the video plays.
  if (auto* t = m_xiuweiTxt.get()) t->SetText(Utilities::FormatMoneyCount(m_earings.magicNum));
  if (auto* t = m_linyuTxt.get()) t->SetText(Utilities::FormatMoneyCount(m_earings.jadeNum));
}

void BiGuanShouYiView::OnClickPlay() {
  Framework::Manager::SoundManager::Click();
  auto* skill = Skills();
  // Blocks once five videos are counted: 4 > 4 still passes, 5 > 4 doesn't. The check comes before
  // the video is requested, so nobody watches one that the limit would refuse.
  if (skill && skill->mPlayerDaZuoTime > kMaxTime - 1) {
    Framework::Manager::TipsManager::ShowSystemTips("已达今日最大次数限制");
    return;
  }
  video_.Show([this] { OnPlayerReturn(); });
}

void BiGuanShouYiView::OnClickClose() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::CloseView(Key);
}

void BiGuanShouYiView::OnPlayerReturn() {
  Logger::Info("得到闭关收益奖励");
  PlayReturn();
}

// Works on a copy of the quote, so the bonus and the zeroing below leave the figures in m_earings
// as they were quoted.
void BiGuanShouYiView::PlayReturn() {
  auto* skill = Skills();
  Game::Scripts::Entity::SkillEarnings record = m_earings;
  {
    // The day's count, the two hours' income, the bonus and the watched video land together.
    Framework::DataSource::Ledger::Action grant("seclusion video");
    // Counted first, because the bonus test below compares the total including this video.
    // Swapping the two would pay the bonus one video late.
    if (skill) skill->AddPlayDaZuoTime();
    record.titleName = "获得收益";
    if (skill && skill->mPlayerDaZuoTime == Game::Scripts::Economy::DailyVideoPanel::kBonusVideo)
      Game::Scripts::Economy::AddQuestBonus(record, kBonusQuest);
    // If the credit is refused, the cultivation and jade are zeroed so that the pop-up doesn't
    // list income the player never received.
    if (!Game::Scripts::Economy::CreditGrant(record)) record.magicNum = record.jadeNum = 0;
    Game::Scripts::Economy::CountWatchedVideo();
    // A save that fails is logged and nothing is rolled back; the view still closes and the pop-up
    // still opens.
    if (!grant.Close()) Logger::Error("BiGuanShouYiView: the income was not saved yet; the next save keeps it");
  }
  // Runs after the action's scope has ended, so the grant is settled before any view changes. The
  // record is a local, so the pop-up doesn't depend on this view's members.
  Framework::Manager::CloseView(Key);
  Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
}
