#pragma once
// One row of the quest pop-up: title, progress bar and text, the first reward and its claim
// button, enabled only while the quest is claimable.
#include "data/Entity/QuestInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Game::Scripts::Economy {

class QuestItemView : public engine::Component {
 public:
  engine::Ref<engine::Button> m_getBtn;
  engine::Ref<engine::Image> m_progressImg;
  engine::Ref<engine::Image> m_itemImg;
  engine::Ref<engine::Image> m_btnImg;
  engine::Ref<engine::Text> m_itemTxt;
  engine::Ref<engine::Text> m_titleTxt;
  engine::Ref<engine::Text> m_progressTxt;
  engine::Ref<engine::Text> m_btnTxt;

  // The quest shown; it must outlive the cell's use of it (the quest lists' entries do until the
  // list is rebuilt, and the pop-up refills every cell then).
  void InitQuest(Entity::QuestInfo* info);
  // Claims the quest shown (once) and asks the pop-up to rebuild its list.
  void OnClickGetBtn();
  // "progress/goal", the progress capped at the goal.
  static std::string ProgressText(int progress, int goal);
  const Entity::QuestInfo* questInfo() const { return m_questInfo; }

  void Awake() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  Entity::QuestInfo* m_questInfo = nullptr;
  engine::UiConnection click_;
};

// Claims quests in one action each press: marks them claimed, credits their rewards and shows
// the fly-in with the record as credited. Answers whether anything was claimed.
bool ClaimQuests(const std::vector<Entity::QuestInfo*>& quests);

}  // namespace Game::Scripts::Economy
