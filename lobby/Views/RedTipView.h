#pragma once
// The red dots of three bottom-bar tabs (skill, character, chests). They are decided when the
// component starts and again whenever what they depend on may have changed: a currency change,
// a feature unlock, the bars coming back after a battle, and once a second for the chest
// cooldowns, which run down with time alone. Selecting a tab hides its dot; the dot stays hidden
// until its cause has gone and come back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class RedTipView : public engine::Component {
 public:
  engine::Ref<engine::Image> redTip_skill;
  engine::Ref<engine::Image> redTip_player;
  engine::Ref<engine::Image> redTip_bx;

  // The most recently created dots of this engine, through which the bottom bar reaches them.
  static RedTipView* Instance();

  void RedTipInfo();
  void HideRedTip_skill() { Hide(skill_); }
  void HideRedTip_player() { Hide(player_); }
  void HideRedTip_bx() { Hide(bx_); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  struct Dot {
    engine::Ref<engine::Image>* image;
    bool due = false;   // the last decision
    bool seen = false;  // hidden by a tab selection while due
  };
  void Decide(Dot& dot, bool due);
  void Hide(Dot& dot);

  Dot skill_{&redTip_skill};
  Dot player_{&redTip_player};
  Dot bx_{&redTip_bx};
  float sinceCheck_ = 0;
};
