/*
 * Runs a pop-up that trades rewarded videos for double-income time. Init draws the day's count and
 * the bonus through the shared panel, and Update rewrites the remaining time. A press on play
 * passes the limit check and starts the video request, whose callback goes through OnPlayerReturn
 * to PlayReturn, where the results are booked in one ledger action before the view closes. The
 * skill record is fetched anew at each step and may be null.
 */
#include "economy/Views/DoubleShouYiView.h"

#include <string>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/SkillEntity.h"
#include "economy/Events.h"
#include "economy/Views/RewardGrant.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/EventManager.h"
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

std::string PurposeTag() { return Game::Scripts::Entity::PurposeTagFor("双倍收益"); }

}  // namespace

const engine::FieldTable& DoubleShouYiView::Schema() {
  using V = DoubleShouYiView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_closeBtn", &V::m_closeBtn)
                                              .Field("m_playBtn", &V::m_playBtn)
                                              .Field("m_LeaveTimeTxt", &V::m_LeaveTimeTxt)
                                              .Field("m_sliderImg", &V::m_sliderImg)
                                              .Field("m_iconImg", &V::m_iconImg)
                                              .Field("m_getGifTxt", &V::m_getGifTxt)
                                              .Field("m_timeTxt", &V::m_timeTxt);
  return table;
}

DoubleShouYiView::DoubleShouYiView() : video_(PurposeTag()) {}

void DoubleShouYiView::Awake() {
  if (auto* btn = m_closeBtn.get()) btn->onClick.AddListener(this, &DoubleShouYiView::OnClickClose);
  if (auto* btn = m_playBtn.get()) btn->onClick.AddListener(this, &DoubleShouYiView::OnClickPlay);
}

void DoubleShouYiView::Init() {
  gameObject()->SetActive(true);
  auto* skill = Skills();
  // Without a skill record the day counts as unused, so the button is drawn open.
  const int used = skill ? skill->mPlayerDoubleTime : 0;
  panel_.Fill({m_playBtn.get(), m_sliderImg.get(), m_LeaveTimeTxt.get(), m_iconImg.get(), m_getGifTxt.get()}, used,
              kMaxTime, kBonusQuest);
  // Writes the time text at once, so the view does not open with an old or empty value.
  Update();
}

void DoubleShouYiView::Update() {
  // The idle timer counts the time down; the view only shows it.
  auto* skill = Skills();
  // The stored time is in milliseconds and the formatter takes seconds: 3600000 is passed on as
  // 3600.
  if (auto* t = m_timeTxt.get())
    t->SetText(Framework::Utilities::Utilities::FormatSecondsToString(skill ? skill->mDoubleEarningsTime / 1000 : 0));
}

void DoubleShouYiView::Hide() {
  shown_ = false;
  gameObject()->SetActive(false);
}

void DoubleShouYiView::OnClickPlay() {
  Framework::Manager::SoundManager::Click();
  auto* skill = Skills();
  // The button's look dates from Init, so the current count is checked again. A count of 4 still
  // passes, while 5 is refused with a tip.
  if (skill && skill->mPlayerDoubleTime > kMaxTime - 1) {
    Framework::Manager::TipsManager::ShowSystemTips("已达今日最大次数限制");
    return;
  }
  video_.Show([this] { OnPlayerReturn(); });
}

void DoubleShouYiView::OnClickClose() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::CloseView(Key);
}

void DoubleShouYiView::OnPlayerReturn() {
  Logger::Info("得到闭关收益奖励");
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Skill_UpAllSkill);
  PlayReturn();
}

void DoubleShouYiView::PlayReturn() {
  auto* skill = Skills();
  // Declared outside the block because the pop-up shows the bonus after the action has closed.
  Game::Scripts::Entity::SkillEarnings bonus;
  bool fifth = false;
  {
    // The day's count, the hour, the fifth video's bonus and the watched video land together.
    Framework::DataSource::Ledger::Action grant("double income video");
    if (skill) skill->AddPlayDoubleTime();
    // Compared after the count is raised, so the step from 4 to 5 pays the bonus. Testing for
    // equality keeps a higher count from paying it again.
    fifth = skill && skill->mPlayerDoubleTime == Game::Scripts::Economy::DailyVideoPanel::kBonusVideo;
    if (fifth) {
      Game::Scripts::Economy::AddQuestBonus(bonus, kBonusQuest);
      Game::Scripts::Economy::CreditGrant(bonus);
    }
    Game::Scripts::Economy::CountWatchedVideo();
    // Closed by hand to learn whether the save worked; a failure is logged and the view still
    // closes as usual.
    if (!grant.Close()) Logger::Error("DoubleShouYiView: the hour was not saved yet; the next save keeps it");
  }
  Framework::Manager::CloseView(Key);
  // The bonus was credited inside the action, so the pop-up is opened in the form that only shows
  // it.
  if (fifth) Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(bonus);
}
