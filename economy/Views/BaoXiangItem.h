#pragma once
// The three chest cards of the chest page: names and cooldown labels (redrawn every frame), the
// opening of a ready chest, and the golden key and video that shorten all three cooldowns at once.
// The cooldowns live in the sundries and run on while the page is closed.
#include <array>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"

namespace Game::Scripts::Economy {

class BaoXiangItem : public engine::Component {
 public:
  // What a tap on a chest did.
  enum class OpenResult { Opened, BagFull, Cooling, NoRow };
  // Entries above which the bag counts as full for a chest.
  static constexpr int kBagRoomForChest = 180;
  // The purpose label of the cooldown video.
  static constexpr const char* kPurposeLabel = "宝箱冷却";

  // 0 to 2 open the wooden, silver, golden chest; 3 a golden key; 4 a video.
  std::vector<engine::Ref<engine::Button>> m_btnList;
  // 0 to 2 the chests' names, 3 to 5 their cooldown labels.
  std::vector<engine::Ref<engine::Text>> m_txtList;
  engine::Ref<engine::Text> m_haveTxt;
  std::vector<engine::Ref<engine::Image>> m_boxImgs;
  const std::array<const char*, 3> m_strs{"级木宝箱", "级银宝箱", "级金宝箱"};

  // The band's chest rows (wooden, silver, golden): labels the cards, keeps the rows, recounts the
  // keys. A band of fewer than three rows labels what it has (logged); the other cards ignore taps.
  void ShowBoxByCsvWizard(const std::vector<const Framework::DataConfig::CsvWizard*>& list);
  OpenResult OpenChest(int index);
  void OnClick_0() { OpenChest(0); }
  void OnClick_1() { OpenChest(1); }
  void OnClick_2() { OpenChest(2); }
  void OnClick_3();
  void OnClick_4();
  void OnConfirmDelayCall();
  void GetDropItem();
  void SetTicketNum();
  void OnPlayerReturn();
  void MoveLeftEffect();
  void MoveRightEffect();
  // "点击开启" for a ready chest, else its cooldown as hours, minutes and seconds.
  static std::string CooldownText(int32_t ms);
  // The key count: red when the player holds none.
  static std::string KeyText(int keys);

  const Framework::Manager::RewardedVideoRequest& video() const { return video_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  void RedrawCooldowns();
  void Nudge(float from);

  std::vector<const Framework::DataConfig::CsvWizard*> m_csvWizardList;
  std::vector<engine::UiConnection> clicks_;
  Framework::Manager::RewardedVideoRequest video_;

 public:
  BaoXiangItem();
};

}  // namespace Game::Scripts::Economy
