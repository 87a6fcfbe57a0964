#pragma once
// One row of the skill page: a slot of the current school with its level, its idle output per
// interval, and either its upgrade price in cultivation or, after each tenth level, a
// breakthrough countdown that a rewarded video skips. Rows come from the page's pool and hear
// "Skill_UpAllSkill" from creation to destruction.
#include <string>

#include "data/Entity/SkillInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"

class SkillItemView : public engine::Component {
 public:
  // The purpose tag of a skill breakthrough's video, "技能升级突破".
  static constexpr const char* kPlacementTag = "b4e0a6c2f8d137";

  engine::Ref<engine::Text> m_skillNameTxt;
  engine::Ref<engine::Text> m_skillLevelTxt;
  engine::Ref<engine::Text> m_useTimeTxt;
  engine::Ref<engine::Text> m_needItemTxt;
  engine::Ref<engine::Text> m_playTimeTxt;
  engine::Ref<engine::Text> m_upgradTxt;
  engine::Ref<engine::GameObject> m_maxLevelTxt;
  engine::Ref<engine::Button> m_clickBtn;
  engine::Ref<engine::Image> m_siderImg;
  engine::Ref<engine::GameObject> m_defaultObj;
  engine::Ref<engine::GameObject> m_playObj;
  engine::Ref<engine::Image> m_iconImg;
  engine::Ref<engine::Image> m_buttonImg;
  engine::Ref<engine::Image> m_iconImg_small;
  engine::Ref<engine::Button> m_BtnNo;
  engine::Ref<engine::Button> skillBtn;
  engine::Ref<engine::GameObject> skillTip;
  engine::Ref<engine::Text> skillTipTxt;

  // The slot whose breakthrough video is pending, shared by all rows.
  static int PlayReturnIndex;

  SkillItemView();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // Fills the row for `info` (a slot of the current school); with `delayTime` > 0 it pops in
  // after that delay.
  void UpdateInfo(const Game::Scripts::Entity::SkillInfo& info, float delayTime);
  void OnClickBtn();
  void OnBtnNo();
  void ShowSkillTip();

  // "amount/N分钟" with "M秒" when more than a second is left over: one interval's output of the
  // row, doubled while double income lasts, in the interval the qi track of the slot leaves.
  static std::string OutputText(int amount, bool doubled, int64_t intervalMs, int64_t trackSeconds);
  // Progress within the current ten levels: 0.1 at levels 1, 11, ..., 1.0 at 10, 20, ...
  static float FillOf(int level);

  int slot() const { return slot_; }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  void PlayReturn(int slot);
  void Redraw();
  void UpAllSkill();
  void SetGrey(bool grey);
  void PlayUpgradeEffect();
  void TutorialOnFirstShow();

  int slot_ = -1;
  bool shownOnce_ = false;
  engine::Image* m_itemImg = nullptr;  // the price icon, child "shengjiItem/iconImg" of the button
  engine::RectTransform* _rtf = nullptr;
  engine::UiConnection click_, no_, tip_;
  Framework::Manager::RewardedVideoRequest video_;
};
