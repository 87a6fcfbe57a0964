#pragma once
// The new-feature notice ("NewFunction"): when the battle coordinator has marked a newly opened
// feature pending, the notice shows its icon and name; its close flies a copy of the icon to the
// lobby button that leads to the feature (0.8 s), shrinks it (0.4 s) and closes the notice. For
// the character page, the skill page and the enhancement the arrival also asks the tutorial for
// its next hint. Each feature's flag, an int preference, moves 0 -> 1 (pending, set by the
// coordinator) -> 2 (on show) -> 3 (announced) and never back.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}

// The states of a feature's flag.
enum class NewFunctionFlag { NotAnnounced = 0, Pending = 1, OnShow = 2, Announced = 3 };

class NewFunctionView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"NewFunction", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr float kFlightSeconds = 0.8f;
  static constexpr float kShrinkSeconds = 0.4f;

  // Where a feature's icon flies: a tab of the bottom bar, or a button of the chapter page.
  enum class Target { Tab, SignIn, Quest };
  struct Feature {
    std::string_view flag;   // the preference key
    std::string_view name;   // the name shown
    std::string_view icon;   // the icon sprite
    Target target;
    int tab;                 // for Target::Tab
    bool yinDao;             // "YinDao" on arrival
  };
  // In the order in which features are shown.
  static const Feature kFeatures[13];
  // The order in which the close finishes features on show.
  static const std::string_view kCloseOrder[13];

  engine::Ref<engine::Image> newIcon;
  engine::Ref<engine::Text> newTxt;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::GameObject> functionBg;
  engine::Ref<engine::GameObject> _objParent;  // holds the flying copy of the icon

  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  // Puts the first pending feature whose test passes on show; nothing when none is pending.
  void ShowNewFunction();
  void ShowNew(const std::string& sprite, const std::string& str);
  // The close button: finishes the first feature on show and flies its icon; with none on show it
  // closes the view (which would otherwise stay open, empty and invisible, on the Load layer).
  void CloseView();
  // The flight of the icon's copy to `vct` (world position); nullopt when no position is known:
  // the copy then shrinks where it stands.
  void SceneObjectMove(std::optional<engine::Vector3> vct, bool isYinDao);

  static NewFunctionFlag FlagOf(std::string_view flag);
  static const Feature* Find(std::string_view flag);
  // The world position the feature's icon flies to: the one the player record holds, else the
  // control's current one, else none.
  std::optional<engine::Vector3> TargetOf(const Feature& feature) const;

  engine::GameObject* flyingCopy() const { return copy_.get(); }
  static const engine::FieldTable& Schema();

 private:
  void Arrive(bool isYinDao);

  bool shown_ = false;
  engine::UiConnection press_;
  engine::Ref<engine::GameObject> copy_;
};
