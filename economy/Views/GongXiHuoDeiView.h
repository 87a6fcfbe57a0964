#pragma once
// The congratulations pop-up ("GongXiHuodeView"): shows the handed-over reward record either as a
// row of currency amounts or, for a won level, a chest or a sweep, as a list of reward cells with
// cultivation and jade doubled. Its confirm puts listed items into the bag and opens the fly-in,
// which credits the record.
#include <array>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Entity {
class SkillEarnings;
}  // namespace Game::Scripts::Entity

class GongXiHuoDeiView : public BaseView {
 public:
  // Every payer opens it through the reward record (screens/Views/RewardPopUp.h).
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::RewardPopUp::Key;
  // Cells at which the list starts to scroll.
  static constexpr int kScrollFrom = 16;
  // The icons of the record's amounts: cultivation, jade, stamina, golden keys, tickets, qi pills.
  static constexpr std::array<const char*, 6> kAmountIcons{"xiuwei", "lingyu", "strength", "goldenkey", "ticket", "juqi"};

  engine::Ref<engine::Button> m_confirmBtn;
  engine::Ref<engine::GameObject> m_poolTransform;  // parent of the plain amount cells
  engine::Ref<engine::GameObject> m_itemCell;       // hidden template of a plain cell ("itemImg", "itemText")
  engine::Ref<engine::GameObject> m_defauftGo;
  engine::Ref<engine::GameObject> m_bgGo;
  engine::Ref<engine::GameObject> m_gameGo;
  engine::Ref<engine::GameObject> m_gamePoolTf;  // parent of the reward-list cells
  engine::Ref<engine::GameObject> m_gameCell;    // hidden template of a reward-list cell
  engine::Ref<engine::GameObject> m_effectTf;

  // One shown cell: its icon name and its text.
  struct Cell {
    std::string icon;
    std::string text;
    bool operator==(const Cell&) const = default;
  };
  enum class Layout { Plain, GameOver, BaoXiang, Sweep };

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void OnClose();

  Layout layout() const { return layout_; }
  const std::vector<Cell>& cells() const { return cells_; }
  bool listsItems() const { return listed_; }
  const std::vector<Framework::DataConfig::CsvItem>& bagItems() const { return bagItems_; }
  float panelHeight() const { return panelHeight_; }
  bool scrolls() const { return scrolls_; }
  // The panel's added height for `n` list cells (0 up to 5, 165 per further row of five, 395 once
  // the list scrolls).
  static int ListExtra(int n);

  static const engine::FieldTable& Schema();

 private:
  void ShowDouble(const Game::Scripts::Entity::SkillEarnings& record);
  void ShowList(Game::Scripts::Entity::SkillEarnings& record, Layout layout);
  // A pair list of (item id, count): cultivation and jade are summed at twice the count, other
  // items listed at their count and kept for the bag. Answers the cells made.
  int AddRewardPairs(const std::vector<int>& pairs);
  int AddDropItems(const std::vector<Framework::DataConfig::CsvItem>& items);
  void AddItem(int id, int count);
  int AddChestRoll();
  void Redraw(engine::GameObject* parent, engine::GameObject* cellTemplate);

  bool shown_ = false;
  Layout layout_ = Layout::Plain;
  bool listed_ = false;
  // The listed items are still to be kept when the pop-up closes (false for a credited record).
  bool owesItems_ = false;
  std::vector<Cell> cells_;
  std::vector<Framework::DataConfig::CsvItem> bagItems_;
  int64_t allMagic_ = 0;
  int64_t allJade_ = 0;
  // Each currency has one cell, made at its first amount, showing the running sum (-1: none yet).
  int magicCell_ = -1;
  int jadeCell_ = -1;
  float panelHeight_ = 850.0f;
  bool scrolls_ = false;
  Framework::Common::ConfirmLatch latch_;
  engine::UiConnection confirm_;
};
