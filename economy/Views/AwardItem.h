#pragma once
// One reward cell of a chest opening: it flies out of the chest, turns its card over to show the
// item and settles in its column. A tap on it does nothing.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Items/ItemIcon.h"

namespace Game::Scripts::Economy {

class AwardItem : public ::Game::Scripts::Game::UIViews::ItemIcon {
 public:
  // Beyond this many rewards the cells are drawn smaller.
  static constexpr int kFullSizeUpTo = 6;

  engine::Ref<engine::Image> m_bgImg;
  engine::Ref<engine::GameObject> m_icon;
  engine::Ref<engine::Text> m_awardNum;
  engine::Ref<engine::Text> m_awardName;

  AwardItem() { bindsOwnButton_ = false; }

  void UpdateItem(const CsvItem* item) override;
  void OnClickBtn() override {}
  void SetAwardTxt(int key, const std::string& value);
  // The card turns over and the cell moves to its column `vx`; `num` is the layout's size code.
  void PlayEffect(float vx, int num);
  void SetPosition();

  void Awake() override;

  static const engine::FieldTable& Schema();
};

}  // namespace Game::Scripts::Economy
