#pragma once
// The chance dialog "GameChangeMiJi" (Load layer). Each opening shows the next of three panels in
// turn: a choice among three skill manuals of the player's school, four number buttons to press in
// order, a fortune with one take button. No panel changes the player's data.
#include <array>
#include <vector>

#include "data/Entity/SkillInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}

// One manual of the choice panel.
class GameChangeMiJiItem : public engine::Component {
 public:
  engine::Ref<engine::Text> miJi_name;
  engine::Ref<engine::Image> miJi_icon;
  engine::Ref<engine::Text> miJi_lv;
  engine::Ref<engine::Text> miJi_tip;  // the template's own text
  engine::Ref<engine::Button> getBtn;

  // Name and "Lv" + level of the slot's current row, and the slot's icon.
  void UpInfo(const Game::Scripts::Entity::SkillInfo& info);
  // Hides the choice panel (two levels up) and closes the dialog.
  void GetMiJi();

  void Start() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  engine::UiConnection click_;
};

class GameChangeMiJi : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"GameChangeMiJi", "game", Framework::Manager::UIRootLayer::Load};
  enum Panel { kManuals = 1, kNumbers = 2, kFortune = 3 };

  engine::Ref<engine::GameObject> m_MijiObj;
  engine::Ref<Framework::Pool::ObjectPool> m_objPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::Button> adUpBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::GameObject> m_NumObj;
  std::vector<engine::Ref<engine::Button>> numBtn_list;
  engine::Ref<engine::GameObject> m_QiYuObj;
  engine::Ref<engine::Button> getBtn_qy;

  // Shows the panel `s` names and moves `s` on to the next (manuals, numbers, fortune, manuals...).
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  // A new draw of manuals.
  void AdUpMiJi() { Init_MiJiInfo(); }
  // `wantNum` distinct values from 0 to `dataCount`, in draw order, from the engine's random
  // source. Asking for more values than the range holds gives the whole range.
  std::vector<int> RandomNum(int wantNum, int dataCount);
  void NumBtn_1();
  void NumBtn_2() { NumBtnAt(2); }
  void NumBtn_3() { NumBtnAt(3); }
  void NumBtn_4() { NumBtnAt(4); }
  void CloseView();
  void CloseView_Time() { CloseView(); }

  int NextPanel() const { return s; }
  int PressedInOrder() const { return endNum; }
  // The slot indices of the last draw, in draw order.
  const std::vector<int>& LastDraw() const { return drawn_; }

  static const engine::FieldTable& Schema();

 private:
  void Init_MiJiInfo();
  void Init_NumInfo();
  void Init_QiYuInfo();
  void NumBtnAt(int n);
  // The button's image, and with `children` its direct children named "Image", grey or not.
  void SetNumGrey(size_t index, bool grey, bool children);
  void ShowOnly(engine::GameObject* panel);

  int endNum = 0;
  int s = kManuals;
  std::vector<int> drawn_;
  bool shown_ = false;
  std::vector<engine::UiConnection> clicks_;
};
