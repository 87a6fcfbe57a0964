#pragma once
// The tutorial's pointer overlay (view "ShouShiTipView"): it dims the screen, lays a live copy of
// the control the player should press over the dimmed layer so that only the copy takes the
// press, moves a tapping hand onto it and can show a speech bubble beside it. A press on the copy
// is passed on to the real control. Hints come in three forms: a button at once, a toggle at once
// (a bottom-bar tab, whose press moves the tutorial step on) and a button after a delay. The same
// overlay carries the first battle's tutorial (steps 2 to 7): it stops and restarts the enemies,
// freezes and frees the lead, pauses and resumes the battle and shows the battle tip with its
// gesture effects.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"

class ShouShiTip : public engine::Component {
 public:
  // The overlay's view; its template holds this component.
  static constexpr Framework::Manager::ViewKey Key{"ShouShiTipView", "main", Framework::Manager::UIRootLayer::Load};

  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  // Seconds the hand takes to reach its target, and between two frames of its tap.
  static constexpr float kHandTravel = 0.5f;
  static constexpr float kTapPeriod = 0.2f;
  // The child that holds the copy of the target.
  static constexpr const char* kCopyParentName = "CopyParent";

  engine::Ref<engine::Image> shouShi;          // the hand
  engine::Ref<engine::GameObject> zheZhao;     // the dimming layer that catches every touch
  engine::Ref<engine::GameObject> tipsImage;   // the battle tip panel
  engine::Ref<engine::Text> tipsTxt;           // its text
  std::string shou1 = "shou1", shou2 = "shou2";  // the two frames of the tapping hand
  engine::Ref<engine::GameObject> tips;        // the bubble group
  engine::Ref<engine::GameObject> tip_image;   // the bubble's background, sized by the hint
  engine::Ref<engine::GameObject> tip_di;      // the bubble's tail, placed by the hint
  engine::Ref<engine::Text> tip_text;

  // The overlay of the current engine; null when the tutorial has no overlay this run.
  static ShouShiTip* Instance();

  void ShowShouShi(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt, engine::Button* btn,
                   Vector3 position, int num);
  void ShowShouShi_Tog(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt, engine::Toggle* btn,
                       Vector3 position, int num);
  void ShowShouShi_Time(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt,
                        engine::Button* btn, Vector3 position, int num, float time);
  // Hides bubble, hand, dimming, tap effect and battle panel. The copy and a waiting delayed
  // hint stay.
  void CloseView();
  void SetTipsText(const std::string& str);
  void OnClick();
  void OnToggle();

  // The first battle's tutorial, by the step (nothing at any other step).
  void EnemyStop();
  void EnemyStart();
  void PlayerMove();
  void OnEnemyDeadComplete();
  void OnEnterNextLevel();
  // Seconds before the enemies come once the lead has moved, and before the lead is frozen once
  // the second level has loaded.
  static constexpr float kEnemyStartDelay = 1.5f;
  static constexpr float kPlayerStopDelay = 0.5f;

  // What tests and the screens read.
  engine::GameObject* copy() const { return _obj.get(); }
  bool acceptsPress() const { return isOnClick; }
  int pressesLeft() const { return cishu; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  struct Hint {
    Vector2 size{0.0f};
    Vector3 di_pos{0.0f}, tips_pos{0.0f}, position{0.0f};
    std::string text;
    engine::GameObject* target = nullptr;
    int num = 0;
  };
  // Steps 2 to 5 of a hint: the copy, the bubble, the hand.
  void Point(const Hint& hint, bool toggle);
  void Move();
  void DestroyCopy();
  // Lays the copy over the target's rectangle on screen.
  void PlaceOver(engine::GameObject* copy, const engine::GameObject* target) const;
  void Subscribe(bool on);
  // A gesture effect of module "main" under `baquan`, kept in tx_yindao and played.
  void ShowGesture(const char* effect);
  void HideGesture();
  Vector3 LocalOf(const engine::GameObject* target) const;

  engine::Ref<engine::GameObject> parent;
  int cishu = 0;
  engine::Ref<engine::GameObject> _obj;
  engine::Ref<engine::Button> Btn;
  engine::Ref<engine::Toggle> Tog;
  bool startMove = true;
  bool isOnClick = false;
  engine::Ref<engine::GameObject> tx_yindaobtn;
  engine::Ref<engine::GameObject> baquan;  // the child "baquan" of the battle tip panel
  engine::Ref<engine::GameObject> tx_yindao;
  bool subscribed_ = false;
  // The delayed hint's stored arguments and its timer.
  Hint pending_;
  engine::Ref<engine::GameObject> pendingTarget_;
  engine::Tween pendingTimer_;
  engine::Tween handMove_;
  bool tapping_ = false;
  float tapIn_ = 0;
  engine::UiConnection copyConnection_;
};
