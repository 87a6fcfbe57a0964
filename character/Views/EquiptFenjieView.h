#pragma once
// The decomposition page ("EquiptFenjieView", Content layer; the bottom bar opens it over the
// current tab and disposes of it on return): every piece of equipment in the bag as a selectable
// cell, preselected by three quality toggles stored in the bag, the jade the selection is worth,
// and the decompose button that hands the selection to the battle coordinator, which removes the
// pieces and credits their jade in one action.
#include <vector>

#include "character/Items/EquiptIcon.h"
#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Views/BaseView.h"
#include "framework/Widgets/UIVertical.h"
#include "screens/Views/ViewKeys.h"

class EquiptFenjieView : public BaseView {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::EquiptFenjieView;
  static constexpr int kTutorialStep = 28;
  static constexpr const char* kNothingChosen = "请选择要分解的装备";
  static constexpr const char* kSound = "Zhangbeifenjie";
  static constexpr const char* kTutorialText = "不用的装备可分解，也是获得灵玉的途径之一，灵玉可用于强化、精炼装备";

  engine::Ref<engine::Toggle> m_lanToggle;    // white, green and blue
  engine::Ref<engine::Toggle> m_ziToggle;     // purple
  engine::Ref<engine::Toggle> m_chengToggle;  // orange
  engine::Ref<engine::Button> m_fenjieBtn;
  engine::Ref<engine::Text> m_allCountTxt;
  std::vector<engine::Ref<Game::Scripts::Game::UIViews::EquiptIcon>> m_fenjieList;  // [0] the total
  engine::Ref<UIVertical> _uiVertical;

  // Cells of the grid for n listed pieces: the list rounded down to five plus ten, at least 35.
  static int CellCount(int itemCount);
  // Whether a quality toggle preselects a piece: orange 5, purple 4, blue every other quality.
  static bool ToggleSelects(int itemQuality, bool lanIsOn, bool ziIsOn, bool chengIsOn);

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void UpdateItem(bool isChange);
  void ResetItem(bool isChange);
  void OnUpdateFenjie();
  void OnClickTogLan(bool isOn);
  void OnClickTogZi(bool isOn);
  void OnClickTogCheng(bool isOn);
  void OnClickFenjie();
  void OnSelectChange();
  void OnChangeItem();

  // The listed bag pieces and the selected part of them, in list order.
  const std::vector<CsvItem*>& items() const { return m_itemList; }
  const std::vector<CsvItem*>& selected() const { return m_csvItemList; }
  int total() const { return total_; }

  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  void OnToggle(bool& stored, bool isOn);

  std::vector<CsvItem*> m_itemList;
  std::vector<CsvItem*> m_csvItemList;
  int total_ = 0;
  bool _isInit = false;  // the grid is bound
  bool initRan_ = false;
  bool subscribed_ = false;
  bool shown_ = false;
  std::vector<engine::UiConnection> connections_;
};
