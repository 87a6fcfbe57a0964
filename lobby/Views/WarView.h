#pragma once
// The chapter screen (tab 2, "Main_WarView"): the levels of the current chapter up to the current
// one as a paged carousel resting on the current level, the chapter's number and name, the
// level's position, the sign-in and quest buttons, the personal goal card and the start of the
// selected level. It also counts cleared main-line groups for the quests and tells the bottom bar
// to re-check its locks.
#include <functional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class UIHorizontal;
class ScrollRectBase;

// One cell of the carousel: the level's picture bobbing gently and its start button.
class ChangeLevelItemView : public engine::Component {
 public:
  using CsvTower = Framework::DataConfig::CsvTower;
  engine::Ref<engine::Image> customsimg;
  engine::Ref<engine::Button> startGameBtn;

  // The picture "tower_" + (level mod 10) + 1 and what the start button runs: the start of this
  // cell's own level.
  void InitTower(const CsvTower* info, std::function<void(const CsvTower*)> action);
  static std::string PictureOf(int groupTower) { return "tower_" + std::to_string(groupTower % 10 + 1); }
  void StartGame();
  const CsvTower* tower() const { return info_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

  // The tutorial's pointer at the third level's start button (step 21).
  void YinDao();

 private:
  const CsvTower* info_ = nullptr;
  std::function<void(const CsvTower*)> _clickAction;
  float _angle = 0;
  engine::UiConnection startConnection_;
};

class WarView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"Main_WarView", "main", Framework::Manager::UIRootLayer::Content};

  using CsvTower = Framework::DataConfig::CsvTower;
  static constexpr float kVitalityTipDelay = 0.2f;
  // The name an instance of the goal card's effect carries.
  static constexpr const char* kTargetFxName = "fx_mytarget(Clone)";
  // The child of the goal card's effect that the card switches off.
  static constexpr const char* kTargetFxHiddenChild = "Flash";

  engine::Ref<engine::Button> m_signInBtn;
  engine::Ref<engine::Image> m_signInRedTip;
  engine::Ref<engine::Button> m_questBtn;
  engine::Ref<engine::Image> m_questRedTip;
  engine::Ref<engine::Text> m_towerTxt;
  engine::Ref<engine::Text> m_currentLevelText;
  engine::Ref<engine::Text> m_titleTxt;
  engine::Ref<UIHorizontal> m_uiHorizontal;
  engine::Ref<ScrollRectBase> m_scrollRect;
  engine::Ref<engine::GameObject> m_mainwar;  // parent of the ambient effect
  engine::Ref<engine::GameObject> vct_signIn;
  engine::Ref<engine::GameObject> vct_quest;
  // The personal goal card.
  engine::Ref<engine::Button> mytargetBtn;
  engine::Ref<engine::Text> quest;
  engine::Ref<engine::Text> questJingDu;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Text> rewardNum;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void UpLevelDrag();
  void SetCurrentLevelValue(bool isUp);
  void EndDragItem(int id);
  void RedTips();
  // Starts a level: the pressed cell's own, or with null the carousel's selection.
  void OnEnterGame(const CsvTower* pressed = nullptr);
  void OnSignIn();
  void OnClickQuest();
  void OnLeadSection();
  void MyTargetInfo();
  void OnClickMyTatger();
  void MainWarTX();
  void Time_Vct();
  // Fades the carousel in: 0.01 now, to 1 over 0.5 s after 0.4 s.
  void SetScrollRectShow();

  const std::vector<const CsvTower*>& levels() const { return list; }
  int onId() const { return onId_; }
  int levelId() const { return levelId_; }
  int needVitality() const { return m_needVitality; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  // The sign-in and quest buttons pop in from scale 0.
  void PopIn(engine::Button* btn);
  // Selects a level of the carousel: the progress row itself for the current level, otherwise
  // the level's first row; the cost is always the level's first row's.
  void Select(int index);

  std::vector<const CsvTower*> list;
  int onId_ = -1;
  int levelId_ = 0;
  int m_needVitality = 0;
  bool _isInit = false;
  bool isTx = true;
  bool shown_ = false;
  engine::Tween fadeIn_;
  engine::Ref<engine::CanvasGroup> scrollGroup_;
  float vctIn_ = -1;  // seconds to storing the marker positions; negative: none pending
  uint64_t vitalityTip_ = 0;  // the delayed call of the stamina tip after a start; 0 none
  engine::UiConnection signInConnection_;
  engine::UiConnection questConnection_;
  engine::UiConnection targetConnection_;
};
