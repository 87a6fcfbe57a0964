#pragma once
// The bag tab of the character screen ("PlayerEquiptView"): the paper doll and, beside it, the
// whole bag as a recycled grid of item cells five to a row, the count against the bag's
// capacity, a button that flips the sort order and one that opens decomposition.
#include <string>
#include <vector>

#include "character/Views/PlayerEquipment.h"
#include "data/Entity/PlayerBagEntity.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "framework/Widgets/UIVertical.h"

class PlayerEquiptView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PlayerEquiptView", "main", Framework::Manager::UIRootLayer::Content};
  static constexpr const char* kEmptyBagTip = "您的身上暂无装备，无法打开界面";
  // The tutorial step that sends the player to decomposition.
  static constexpr int kTutorialStep = 28;

  engine::Ref<engine::Text> m_IconTxt;                 // "n/200"
  std::vector<engine::Ref<engine::Button>> m_ButtonList;  // [0] sort, [1] decomposition
  engine::Ref<Game::Scripts::Game::UIViews::PlayerEquipment> m_playerEquipment;
  engine::Ref<UIVertical> _uiVertical;
  engine::Ref<engine::Text> m_paixuBtnTxt;  // the sort button's child "m_paixuBtnTxt"
  bool m_isAddEvent = false;

  // Cells of the grid for n items: every item, then at least one more full row, never fewer
  // than six rows.
  static int CellCount(int itemCount);
  // The sort button's text: the order a tap switches to; "" for an order it does not know.
  static std::string SortText(Game::Scripts::Entity::ItemSort sort);

  void Init() override;
  void InitIcon();
  void SetBtnText();
  void OnClickBtn_0();
  void OnClickBtn_1();
  void OnChangeItem();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  void Unbind();
  bool _isInit = false;
  std::vector<engine::UiConnection> buttonConnections_;
};
