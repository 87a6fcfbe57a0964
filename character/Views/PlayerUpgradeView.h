#pragma once
// The level-up tab of the character screen ("PlayerUpgradeView"): the paper doll with the level,
// the combat power with the next level's gain, the cultivation price and the attributes button.
// Nine levels wait for the chapter before them to be cleared; after each tenth level a timed
// breakthrough must finish before the next level-up, at once by a rewarded video or for free once
// the wait has run down.
#include <array>
#include <string>
#include <vector>

#include "screens/Items/PropertyItem.h"
#include "character/Views/PlayerEquipment.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class PlayerUpgradeView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PlayerUpgradeView", "main", Framework::Manager::UIRootLayer::Content};
  // The purpose tag of the breakthrough's rewarded video, "角色升级突破".
  static constexpr const char* kPlacementTag = "b8c6a4f2e0d391";
  static constexpr const char* kMaxLevelTip = "当前已是最大等级！";
  static constexpr const char* kShortTip = "您的修为不够，无法升级！";
  static constexpr const char* kGateSuffix = ", 继续战斗吧！";
  static constexpr const char* kSound = "role_shengji";
  // The tutorial steps that ask for level 5 and level 10, and the wait before their pointer.
  static constexpr int kTutorialLevelFive = 14;
  static constexpr int kTutorialLevelTen = 24;
  static constexpr float kTutorialDelay = 0.8f;
  // The tall-screen adaptation's figures are those of a 1080-wide screen; the views here are laid
  // out for 720 wide, so they are taken at this scale.
  static constexpr float kLayoutScale = 720.0f / 1080.0f;
  // Seconds the level-up button's flash shows.
  static constexpr float kFlashSeconds = 0.8f;

  // A level that waits for a chapter: the chapter the current main-line level must have reached.
  struct Gate {
    int level;
    int section;
    const char* text;
  };
  static constexpr std::array<Gate, 9> kGates{{{30, 2, "第1章未全部通关"},
                                               {55, 3, "第2章未全部通关"},
                                               {75, 4, "第3章未全部通关"},
                                               {95, 5, "第4章未全部通关"},
                                               {105, 6, "第5章未全部通关"},
                                               {125, 7, "第6章未全部通关"},
                                               {145, 8, "第7章未全部通关"},
                                               {170, 9, "第8章未全部通关"},
                                               {190, 10, "第9章未全部通关"}}};
  // The refusal of a level-up from `level` in chapter `section`; "" when the way is open.
  static std::string GateRefusal(int level, int section);

  enum class State { Normal, Breakthrough, Highest };

  engine::Ref<engine::Text> m_upgradeTime;
  engine::Ref<Game::Scripts::Game::UIViews::PropertyItem> m_propertyItem;  // the price row
  engine::Ref<engine::Text> m_upgradeNeed;
  engine::Ref<engine::Text> m_playerPower;
  engine::Ref<Game::Scripts::Game::UIViews::PlayerEquipment> m_playerEquipment;
  engine::Ref<engine::Button> m_upgradeBtn;
  engine::Ref<engine::Button> m_tupoBtn;
  engine::Ref<engine::Button> m_propertyBtn;
  engine::Ref<engine::GameObject> m_upgradeImg;
  std::string nameColor = "#F72432ff";
  bool bNeedUpdate = false;
  bool _isReset = false;

  void Init() override;
  void InitLevel();
  void OnClickUpgrade();
  void OnClickTupo();
  void OnClickPropertyBtn();
  // Finishes the breakthrough (one player action).
  void PlayReturn();
  // A rewarded video's outcome that answers this view's own request.
  void OnPlayerReturn();
  void StopEffect();
  void ResetEffects();
  // Tall screens give the price row more room and larger type. Runs once, when the view first
  // has its place (its rectangle has a height).
  void ResetTransformSize();

  State state() const { return state_; }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }
  engine::GameObject* breakthroughEffect() const { return _effectGo.get(); }
  engine::GameObject* successEffect() const { return _cgtxGO.get(); }
  engine::GameObject* upgradeEffect() const { return _upgradeTx.get(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  void FindButtonParts();
  void ShowTutorial();
  void AdvanceTutorial(int step);
  void SetGrey(bool grey);
  engine::GameObject* MakeEffect(const char* name, engine::GameObject* parent, engine::Vector3 at);

  engine::Ref<engine::Image> m_btnImg;
  engine::Ref<engine::Image> m_iconImg;
  engine::Ref<engine::Text> m_upgradeTxt;
  engine::Ref<engine::GameObject> m_btnMaxLevel;
  engine::Ref<engine::GameObject> m_btnUp;
  engine::Color needColour_, txtColour_;
  bool partsFound_ = false;
  engine::Ref<engine::GameObject> _effectGo;
  engine::Ref<engine::GameObject> _cgtxGO;
  engine::Ref<engine::GameObject> _upgradeTx;
  uint64_t flashInvoke_ = 0;
  State state_ = State::Normal;
  std::vector<engine::UiConnection> buttons_;
  Framework::Manager::RewardedVideoRequest video_{kPlacementTag};
};
