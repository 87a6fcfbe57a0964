#pragma once
// The story dialogue ("StoryDialogView", Load layer): the lines of a level's opening or closing
// story, one speaker at a time, typed out letter by letter. A tap on the dialogue or ten seconds
// of the countdown show the next line; the skip button ends the story at once. Its end is
// announced with "JuQing_TalkType" (the story's IsStart) before the view closes itself.
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace Game::Scripts::Game::UIViews {
class IBattleViewSource;
}

namespace Game::Scripts::Game::UIViews::StoryDialog {

class StoryDialogView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"StoryDialogView", "game", Framework::Manager::UIRootLayer::Load};
  static constexpr int kLineSeconds = 10;
  static constexpr float kTypeSecondsPerChar = 0.05f;
  // The speaker names that are no speaker: narration, and the player's own lines.
  static constexpr const char* kNarrator = "zero";
  static constexpr const char* kPlayer = "player";
  static constexpr const char* kPlayerName = "你";
  static constexpr const char* kDefaultPortrait = "npc";

  engine::Ref<engine::Button> m_talkBg;
  engine::Ref<engine::Image> playerName_img;  // found at creation: the parent of m_playerName
  engine::Ref<engine::Image> npcName_img;     // found at creation: the parent of m_npcName
  engine::Ref<engine::Image> m_playerImg;
  engine::Ref<engine::Image> m_npcImg;
  engine::Ref<engine::Text> m_playerName;
  engine::Ref<engine::Text> m_npcName;
  engine::Ref<engine::Text> m_playerTalk;
  engine::Ref<engine::Text> m_npcTalk;
  engine::Ref<engine::Button> m_entTalk;
  engine::Ref<engine::Text> timeTxt;
  int time = kLineSeconds;  // seconds left for the current line
  const IBattleViewSource* gameModule = nullptr;
  std::vector<Framework::DataConfig::CsvStory> list;  // list[0] is the line on screen

  void Awake() override;
  void Init() override;
  void Show() override;
  // Closed by anyone but itself (the battle left mid-story), the story is dropped unreported: its
  // countdown stops with the view.
  void Hide() override;
  bool IsShow() override { return shown_; }
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  // Picks the story's lines and shows the first.
  void InitTalk();
  // The next line, or the end after the last one (a tap, or the countdown).
  void UpdateTalk();
  // Skips the rest of the story.
  void EntTalk();

  // The text being typed for the line on screen, and whether the story has been reported ended.
  bool typing() const { return typing_.IsActive(); }
  bool ended() const { return ended_; }

  static const engine::FieldTable& Schema();

 private:
  void Present(const Framework::DataConfig::CsvStory& row);
  void StartTimer();
  void StopTimer();
  void Finish();
  engine::Routine Timer();

  bool shown_ = false;
  bool ended_ = true;
  engine::RoutineHandle timer_;
  engine::Tween typing_;
  engine::UiScopedConnection talkTap_;
  engine::UiScopedConnection skipTap_;
};

}  // namespace Game::Scripts::Game::UIViews::StoryDialog
