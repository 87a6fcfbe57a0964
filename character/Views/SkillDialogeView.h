#pragma once
// The school switch, a panel of the skill page: a paged scroll of school previews (melee and
// talisman), a strip of four labels that slides with the scroll, the previewed school's four
// skills as toggles, and the button that makes the previewed school the lead's ("使用中" when it
// is already). A switch changes the lead's skills and unit and returns to the skill page.
#include <vector>

#include "character/Views/SkillDialogeItem.h"
#include "data/Entity/SkillInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Widgets/ScrollRectBase.h"

class SkillDialogeView : public engine::Component {
 public:
  static constexpr int kPages = 2;  // melee and talisman
  static constexpr float kLabelStep = 326.0f;
  static constexpr float kLabelTravel = 980.0f;

  engine::Ref<Framework::Pool::ObjectPool> m_objPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::GameObject> m_content;
  engine::Ref<engine::Button> m_clickBtn;
  engine::Ref<engine::Text> m_btnTxt;
  engine::Ref<engine::Text> m_skillName;
  engine::Ref<engine::Text> m_skillInfo;
  engine::Ref<ScrollRectBase> m_scrollRect;
  std::vector<engine::Ref<engine::Toggle>> m_toggleLists;
  std::vector<engine::Ref<engine::Image>> m_toggleImgLists;
  std::vector<engine::Ref<engine::GameObject>> m_rtfList;

  void OnDestroy() override;

  // Opens the panel: page mode over two pages, the scroll's callbacks; the first time it also
  // builds the previews and shows the current school.
  void Init();
  void ResetSkillInfo();
  // Shows school `index` + 1.
  void ShowSkillInfo(int index);
  void EndDragItem(int id);
  void OnValueChanged(engine::Vector2 position);
  void OnChangeValue(bool isOn);
  void OnClickChange();

  // The label strip's place of label `i` at scroll position `x`.
  static engine::Vector3 LabelPosition(int i, float x);
  // The label a page highlights: the one the strip brings to the front there.
  static int HighlightedLabel(int id) { return id == 1 ? 3 : id; }

  int clickID() const { return m_clickID; }
  int highlighted() const { return highlighted_; }
  const std::vector<Game::Scripts::Entity::SkillInfo>& skillInfoList() const { return m_skillInfoList; }

  static const engine::FieldTable& Schema();

 private:
  void Build();
  void ShowSkill(size_t i);

  bool built_ = false;
  int m_clickID = 1;
  int highlighted_ = -1;
  static constexpr int count = 4;
  std::vector<Game::Scripts::Entity::SkillInfo> m_skillInfoList;
  std::vector<engine::UiConnection> connections_;
};
