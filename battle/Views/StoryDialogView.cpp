/*
 * Plays one story as a queue of lines with a countdown beside them. Show builds the queue from the
 * story table through InitTalk, and Present types a line into the text of its speaker's side. Taps
 * and the Timer routine both advance through UpdateTalk, which runs into Finish when no line is
 * left; the skip button goes there directly. The flag ended_ keeps the end from being reported
 * twice, and Hide sets it too, so that a story cut short stays silent.
 */
#include "battle/Views/StoryDialogView.h"

#include <memory>

#include "battle/Events.h"
#include "battle/Views/IBattleViewSource.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews::StoryDialog {

using Framework::DataConfig::CsvStory;
using Framework::Utilities::Logger;

namespace {

// Characters as the player sees them: UTF-8 code points.
int CharCount(const std::string& s) {
  int n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so "你a", four bytes long, counts as
  // 2.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void SetShown(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

void Enable(engine::Component* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

// The row of the level being played; outside a battle the level the player plays next.
const Framework::DataConfig::CsvTower* CurrentLevel() {
  // May still return null, with no manager or no row from either call; InitTalk then leaves the
  // story without lines.
  auto* levels = Manager::GameLevelDataManager::Instance();
  if (!levels) return nullptr;
  const auto* row = levels->GetCurrentUseData();
  return row ? row : levels->GetCurrentData();
}

}  // namespace

const engine::FieldTable& StoryDialogView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<StoryDialogView>()
                                              .Field("m_talkBg", &StoryDialogView::m_talkBg)
                                              .Field("m_playerImg", &StoryDialogView::m_playerImg)
                                              .Field("m_npcImg", &StoryDialogView::m_npcImg)
                                              .Field("m_playerName", &StoryDialogView::m_playerName)
                                              .Field("m_npcName", &StoryDialogView::m_npcName)
                                              .Field("m_playerTalk", &StoryDialogView::m_playerTalk)
                                              .Field("m_npcTalk", &StoryDialogView::m_npcTalk)
                                              .Field("m_entTalk", &StoryDialogView::m_entTalk)
                                              .Field("timeTxt", &StoryDialogView::timeTxt);
  return table;
}

// Reads the two name texts, so they must be bound before this runs. A missing text, parent or
// image leaves the plate null, which Enable tolerates.
void StoryDialogView::Awake() {
  // The name plates are the images the names sit on.
  auto plateOf = [](engine::Text* name) -> engine::Image* {
    engine::GameObject* parent = name ? name->gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<engine::Image>() : nullptr;
  };
  playerName_img = engine::Ref<engine::Image>(plateOf(m_playerName.get()));
  npcName_img = engine::Ref<engine::Image>(plateOf(m_npcName.get()));
}

void StoryDialogView::Init() {
  BaseView::Init();
  gameModule = FindBattleViewSource();
  // Not fatal: without the coordinator the list stays empty, and Finish reports false as the talk
  // type.
  if (!gameModule) Logger::Error("StoryDialogView: no battle coordinator; the story has no lines");
}

void StoryDialogView::Show() {
  BaseView::Show();
  shown_ = true;
  InitTalk();
}

void StoryDialogView::Hide() {
  BaseView::Hide();
  shown_ = false;
  // Set before the view is gone, so a late tap gets no further than the click sound and cannot
  // dispatch the end event.
  ended_ = true;
  StopTimer();
  typing_.Kill();
}

void StoryDialogView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // The view manager subscribes at every showing; a connection replaced drops the earlier one.
  if (auto* btn = m_talkBg.get()) talkTap_ = btn->onClick.Connect([this] { UpdateTalk(); });
  if (auto* btn = m_entTalk.get()) skipTap_ = btn->onClick.Connect([this] { EntTalk(); });
}

void StoryDialogView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  talkTap_.Disconnect();
  skipTap_.Disconnect();
}

// Starts afresh at every showing, dropping lines and typing left from the last one. With no
// matching line the view still opens, and the countdown or a tap then leads to Finish, so the end
// is announced even for an empty story.
void StoryDialogView::InitTalk() {
  list.clear();
  typing_.Kill();
  ended_ = false;
  SetText(m_playerTalk.get(), "");
  SetText(m_npcTalk.get(), "");
  const int groupId = gameModule ? gameModule->GetGroupId() : 0;
  const auto* level = CurrentLevel();
  if (!level) Logger::Error("StoryDialogView: no current level; the story has no lines");
  auto* data = Framework::DataConfig::DataManager::Instance();
  // A line must match both the group and the section of the level. Table order is kept and becomes
  // the speaking order.
  if (data && level && gameModule)
    for (const CsvStory& row : data->storyList())
      if (row.groupID == groupId && row.section == level->section) list.push_back(row);
  if (list.empty())
    Logger::Warning("StoryDialogView: story " + std::to_string(groupId) + " has no lines in this chapter");
  else
    Present(list[0]);
  time = kLineSeconds;
  SetText(timeTxt.get(), "(" + std::to_string(kLineSeconds) + ")");
  StartTimer();
}

void StoryDialogView::Present(const CsvStory& row) {
  engine::Text* target = nullptr;
  // Narration borrows the player's text: the player image's object stays active while the images
  // and name plates are switched off. The other branches must therefore enable their own image and
  // plate again, or they would stay invisible after a narrated line.
  if (row.npcName == kNarrator) {
    Enable(m_playerImg.get(), false);
    Enable(m_npcImg.get(), false);
    Enable(playerName_img.get(), false);
    Enable(npcName_img.get(), false);
    SetShown(m_playerImg.get(), true);
    SetShown(m_npcImg.get(), false);
    SetText(m_playerName.get(), "");
    SetText(m_npcName.get(), "");
    target = m_playerTalk.get();
  } else if (row.npcName == kPlayer) {
    Enable(m_playerImg.get(), true);
    Enable(playerName_img.get(), true);
    SetShown(m_playerImg.get(), true);
    SetShown(m_npcImg.get(), false);
    SetText(m_playerName.get(), kPlayerName);
    target = m_playerTalk.get();
  } else {
    Enable(m_npcImg.get(), true);
    Enable(npcName_img.get(), true);
    SetShown(m_npcImg.get(), true);
    SetShown(m_playerImg.get(), false);
    // A row without a portrait falls back to kDefaultPortrait. An icon that is not found is only
    // logged; the line is shown all the same.
    const std::string portrait = row.resName.empty() ? kDefaultPortrait : row.resName;
    auto* icons = Framework::Manager::IconSourceManager::Existing();
    if (icons && !icons->GetIconSprite(portrait)) Logger::Warning("StoryDialogView: no portrait icon " + portrait);
    if (auto* img = m_npcImg.get()) img->SetSprite(portrait);
    SetText(m_npcName.get(), row.npcName);
    target = m_npcTalk.get();
  }
  // The line typed into one text must not go on writing once another line is shown.
  typing_.Kill();
  if (!target) return;
  target->SetText(" ");
  engine::Ref<engine::Text> text(target);
  // The duration grows with the text, so each line is typed at the same pace: 40 characters take
  // 40 * 0.05 = 2 seconds, and linear easing keeps the pace even. The callback holds a Ref and
  // checks it at every step instead of keeping the raw pointer.
  typing_ = engine::tw::Text([text](const std::string& s) { if (auto* t = text.get()) t->SetText(s); }, row.Talk,
                             static_cast<float>(CharCount(row.Talk)) * kTypeSecondsPerChar, true)
                .SetEase(engine::Ease::Linear)
                .SetTarget(target->gameObject());
}

void StoryDialogView::UpdateTalk() {
  Framework::Manager::SoundManager::Click();
  if (ended_) return;  // the end is reported once, however many taps reach the closing view
  // The first row stays at index 0 for the whole story and the next line is always at index 1.
  // With A, B, C the first call shows B and leaves A, C; the second shows C and leaves A; the
  // third finds one row and finishes.
  if (list.size() < 2) {
    Finish();
    return;
  }
  // Present takes the row by reference, so it has to run before the erase moves the later rows
  // down.
  Present(list[1]);
  list.erase(list.begin() + 1);
  // The running countdown is not restarted. Its next tick takes the extra second off, so the
  // display goes on from "(10)".
  time = kLineSeconds + 1;
}

void StoryDialogView::EntTalk() {
  Framework::Manager::SoundManager::Click();
  if (ended_) return;
  Finish();
}

void StoryDialogView::Finish() {
  // Set before the event goes out, so a listener or tap that comes back into UpdateTalk or EntTalk
  // during the dispatch cannot finish the story again.
  ended_ = true;
  StopTimer();
  time = kLineSeconds;
  const bool talkType = gameModule ? gameModule->GetTalkType() : false;
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::JuQing_TalkType,
                       std::make_shared<EventArgs::JuQingTalkTypeDialogEnterEventArgs>(talkType));
  Framework::Manager::CloseView(Key);
}

void StoryDialogView::StartTimer() {
  // Two routines at once would both decrement time and halve the seconds of a line.
  StopTimer();
  timer_ = StartRoutine(Timer());
}

// Clearing the handle makes repeated calls harmless; Finish and Hide may both stop the same
// countdown.
void StoryDialogView::StopTimer() {
  if (timer_) StopRoutine(timer_);
  timer_ = {};
}

engine::Routine StoryDialogView::Timer() {
  while (time > 0) {
    co_await engine::WaitSeconds{1.0f};
    --time;
    const std::string shown = "(" + std::to_string(time) + ")";
    SetText(timeTxt.get(), shown);
    // From 10 this is reached after ten ticks. UpdateTalk then either sets time for the next line,
    // which keeps the loop going, or stops this routine through Finish.
    if (shown == "(0)") {
      time = kLineSeconds + 1;
      UpdateTalk();
    }
  }
}

}  // namespace Game::Scripts::Game::UIViews::StoryDialog
