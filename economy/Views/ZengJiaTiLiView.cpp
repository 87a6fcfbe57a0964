/*
 * Grants stamina for rewarded videos and hands the result to the reward pop-up. Init draws the
 * panel from the day's count in the skill data, a tap on the play button requests a video, and the
 * video's outcome runs PlayReturn. There the whole grant is made inside one ledger action, and
 * only afterwards does the view close and the pop-up open on the same record. Subscribing and
 * unsubscribing are a pair: the second drops the button connections and the pending video.
 */
#include "economy/Views/ZengJiaTiLiView.h"

#include <string>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/SkillEntity.h"
#include "economy/Views/RewardGrant.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/Logger.h"
#include "screens/Views/RewardPopUp.h"

using Framework::Utilities::Logger;

namespace {

// Null when the lobby data source is absent. Init then shows a count of 0, and a grant still
// credits the stamina but adds no count and no bonus.
Game::Scripts::Entity::SkillEntity* Skills() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->skillData() : nullptr;
}

std::string PurposeTag() { return Game::Scripts::Entity::PurposeTagFor("增加体力"); }

}  // namespace

const engine::FieldTable& ZengJiaTiLiView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ZengJiaTiLiView>()
                                              .Field("m_closeBtn", &ZengJiaTiLiView::m_closeBtn)
                                              .Field("m_playBtn", &ZengJiaTiLiView::m_playBtn)
                                              .Field("m_getGifTxt", &ZengJiaTiLiView::m_getGifTxt)
                                              .Field("m_iconImg", &ZengJiaTiLiView::m_iconImg)
                                              .Field("m_sliderImg", &ZengJiaTiLiView::m_sliderImg)
                                              .Field("m_LeaveTimeTxt", &ZengJiaTiLiView::m_LeaveTimeTxt)
                                              .Field("m_awardTxt", &ZengJiaTiLiView::m_awardTxt);
  return table;
}

ZengJiaTiLiView::ZengJiaTiLiView() : video_(PurposeTag()) {}

void ZengJiaTiLiView::Init() {
  gameObject()->SetAsLastSibling();
  auto* skill = Skills();
  const int used = skill ? skill->mPlayerPowerTime : 0;
  if (auto* t = m_awardTxt.get()) t->SetText("+" + std::to_string(kMaxAward));
  // The daily limit is the disabled button alone.
  panel_.Fill({m_playBtn.get(), m_sliderImg.get(), m_LeaveTimeTxt.get(), m_iconImg.get(), m_getGifTxt.get()}, used,
              kMaxTime, kBonusQuest);
}

void ZengJiaTiLiView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // The connections are kept because UnSubscribeEvents needs them to detach these same handlers.
  if (auto* btn = m_closeBtn.get()) close_ = btn->onClick.AddListener(this, &ZengJiaTiLiView::OnClickClose);
  if (auto* btn = m_playBtn.get()) play_ = btn->onClick.AddListener(this, &ZengJiaTiLiView::OnClickPlay);
}

void ZengJiaTiLiView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  close_.Disconnect();
  play_.Disconnect();
  // An outcome that arrives while the view is hidden grants nothing.
  video_.Cancel();
}

void ZengJiaTiLiView::OnClickPlay() {
  Framework::Manager::SoundManager::Click();
  // The callback captures this, so it relies on UnSubscribeEvents cancelling the request when the
  // view stops listening.
  video_.Show([this] { OnPlayerReturn(); });
}

void ZengJiaTiLiView::OnClickClose() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::CloseView(Key);
}

void ZengJiaTiLiView::OnPlayerReturn() {
  Logger::Info("得到增加体力奖励");
  PlayReturn();
}

void ZengJiaTiLiView::PlayReturn() {
  using Game::Scripts::Entity::SkillEarnings;
  auto* skill = Skills();
  SkillEarnings record;
  {
    // The day's count, the golden key, the stamina, the bonus and the watched video land together,
    // before anything is shown: a kill after this never loses the reward nor keeps a count without it.
    Framework::DataSource::Ledger::Action grant("stamina video");
    if (skill) skill->AddPlayPowerTime();
    record.powerNum = kMaxAward;
    record.titleName = "获得体力";
    // Tested after AddPlayPowerTime, so the count includes the present video. Equality, not a
    // minimum, keeps the bonus off the sixth and later videos.
    if (skill && skill->mPlayerPowerTime == 5) Game::Scripts::Economy::AddQuestBonus(record, kBonusQuest);
    Game::Scripts::Economy::CreditGrant(record);
    Game::Scripts::Economy::CountWatchedVideo();
    // A failed save is only logged: the grant stands in memory, and the pop-up still opens.
    if (!grant.Close()) Logger::Error("ZengJiaTiLiView: the stamina was not saved yet; the next save keeps it");
  }
  // Stored before the view closes; after CloseView only the local record is used, so nothing there
  // depends on the view's members.
  granted_ = record;
  Framework::Manager::CloseView(Key);
  Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
}
