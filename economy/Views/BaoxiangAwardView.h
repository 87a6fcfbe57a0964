#pragma once
// The chest opening ("BaoxiangAwardView"): the chest drops into place and, shaking, lets the roll
// the tap kept fly out one reward at a time into a grid; then the player takes the rewards, or
// takes them twice after a rewarded video through the reward pop-up. There is no way back: a
// tapped chest is always claimed.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"

namespace Game::Scripts::Game::Tags {
class VFXTag;
}

namespace Game::Scripts::Economy {

class BaoxiangAwardView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"BaoxiangAwardView", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr const char* kPurposeLabel = "开宝箱双倍获取";
  // Where a reward cell starts, below the grid.
  static constexpr float kCellStartY = -1300.0f;

  // Where entry `i` (1-based) of `n` settles and its size code; false when the layout has no row
  // for that many entries (the cell stays where it starts).
  struct Slot {
    float x = 0;
    float y = 0;
    int sizeCode = 0;
  };
  static bool SlotOf(int n, int i, Slot& slot);

  engine::Vector3 baoxiangPosition;
  engine::Ref<engine::Image> m_baoxiang;
  engine::Ref<engine::Button> m_doubleBtn;
  engine::Ref<engine::Button> m_getBtn;
  engine::Ref<Framework::Pool::ObjectPool> m_itemPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  std::vector<std::string> m_imgSpr;

  BaoxiangAwardView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickGetBtn();
  void OnDoubleBtn();
  void OnPlayerReturn();
  void DestroyTx(const std::string& path, ::Game::Scripts::Game::Tags::VFXTag* tag);

  const std::vector<std::pair<int, int>>& dropDics() const { return dropDics_; }
  int revealed() const { return revealed_; }
  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  static const engine::FieldTable& Schema();

 private:
  engine::Routine start();
  engine::Routine ShowItem();
  void Reveal(int i, int n, int id, int count);
  void SetChestSprite(bool open);
  void ShowButtons(bool shown);

  bool shown_ = false;
  std::vector<std::pair<int, int>> dropDics_;
  int revealed_ = 0;
  Framework::Common::ConfirmLatch latch_;
  Framework::Manager::RewardedVideoRequest video_;
  engine::UiConnection get_, double_;
};

}  // namespace Game::Scripts::Economy
