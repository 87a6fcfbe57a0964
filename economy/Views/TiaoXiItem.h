#pragma once
// One qi track's cell in the qi pop-up: its picture, "level/highest" and the selection frame. A
// tap selects the track ("Skill_ClickTiaoxiItem").
#include "data/Entity/TiaoXiInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

class TiaoXiItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_selectImg;
  engine::Ref<engine::Image> m_itemSpr;
  engine::Ref<engine::Text> m_levelTxt;
  engine::Ref<engine::Button> m_selectBtn;

  void Awake() override;
  void OnDestroy() override;

  // Shows track `index` of the track list; the frame is hidden.
  void InitItem(const Game::Scripts::Entity::TiaoXiInfo& info, int index);
  void OnClickBtn();
  // The frame shows exactly when `index` is this cell's track.
  void SetSelectImg(int index);

  int track() const { return _track; }
  // The track's picture, as the cell's template gives it.
  const std::string& itemSpr() const;

  static const engine::FieldTable& Schema();

 private:
  int _track = -1;
  engine::UiConnection click_;
};
