#pragma once
// What the enhancement and refining tabs share: a per-slot level, bought one at a time or as many
// levels at once as the quote holds (at most 10, never past the player's level), the slot chosen on
// the paper doll or automatically (the first worn slot that can buy), the two buy buttons with their
// prices, grey looks and maximum-level state, the button flash and the success burst, and the
// tall-screen adjustment. Each purchase is one player action: price, slot level, lifetime and quest
// counters land together.
//
// Every test, grey look, price icon and payment uses the item of the level being bought (the
// quote's `priceItemId`), and the several-levels purchase moves the slot to the quote's last row,
// so a chain whose price item changes is never paid in one item and checked in another.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "character/Events.h"
#include "character/Views/PlayerEquipment.h"
#include "data/DataConfig/CsvRows.h"
#include "data/Manager/ItemDisplay.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"

class EquiptLevelTab : public BaseView {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  using CsvEquipUp = Framework::DataConfig::CsvEquipUp;
  using Quote = Game::Scripts::Items::EquiptUpgradeInfo;

  static constexpr const char* kShortTip = "所需物品不足";
  static constexpr const char* kFlashEffect = "fx_tupolg_01";
  static constexpr float kEffectSeconds = 0.8f;
  // The tall-screen adjustment: a property area this much taller than the phone's 618 gets the
  // larger rows.
  static constexpr float kTallExtra = 200.0f;

  // What tells the two tabs apart.
  struct Kind {
    bool refine;
    Game::Scripts::Game::UIViews::EquiptType badges;
    const char* verb;           // "强化" or "精炼": the several-levels label is verb + n + "次"
    const char* oneLevelTip;    // a level above the player's, one level
    const char* manyLevelsTip;  // a level above the player's, several levels
    const char* sound;
    const char* successEffect;
  };

  // One buy button and its parts, found once by child path.
  struct BuyButton {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> group;  // "itemIcon": the price and its icon
    engine::Ref<engine::Image> image;       // the button's own image
    engine::Ref<engine::Image> icon;        // "itemIcon/icon/Image"
    engine::Ref<engine::Text> label;        // "itemIcon/Text"
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> maxText;
    engine::Color labelColour, priceColour;

    void Find(engine::Button* b, engine::Text* priceText, engine::Text* maxLevelText);
    void SetGrey(bool grey);
    // Price shown and enabled, or the maximum-level text with the button disabled and grey.
    void ShowMaximum(bool atMaximum);
    void SetIcon(const std::string& sprite);
  };

  void Init() override;
  // Shows the preselected slot when it can buy, else the first worn slot that can, else keeps
  // the preselection, else the first worn slot.
  void AutoSelectItem();
  void ShowCompItem(const CsvItem* item);
  void OnClickEquiptCompItem(const Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs& e);
  // The two purchases; true when a level was bought.
  bool BuyOne();
  bool BuyMany();
  void StopEffect();
  void ResetTransformSize();

  // Whether the slot can buy its next level now: a next row, its price held in its own item,
  // the player's level reached.
  static bool Qualifies(int slot, bool refine);
  // The slot's row at its level, and the row one level higher (none at the maximum).
  static const CsvEquipUp* CurrentRow(int slot, bool refine);
  static const CsvEquipUp* NextRow(int slot, bool refine);

  const CsvItem* selected() const { return m_selected; }
  const CsvEquipUp* currentRow() const { return current_; }
  const CsvEquipUp* nextRow() const { return next_; }
  const Quote& quote() const { return quote_; }
  const BuyButton& buyButton(int i) const { return buy_[static_cast<size_t>(i)]; }
  engine::GameObject* flashEffect(int i) const { return flash_[static_cast<size_t>(i)].get(); }
  engine::GameObject* successEffect() const { return success_.get(); }
  bool adjusted() const { return _isReset; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Bound while the tab shows, once however often a showing asks: a hidden tab does not follow
  // the taps on another tab's paper doll.
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

 protected:
  explicit EquiptLevelTab(Kind kind) : kind_(kind) {}

  // The derived view's template fields, handed over in its Awake before this one runs.
  struct Parts {
    engine::Button* one = nullptr;
    engine::Button* many = nullptr;
    engine::Text* onePrice = nullptr;
    engine::Text* manyPrice = nullptr;
    engine::Text* oneMax = nullptr;
    engine::Text* manyMax = nullptr;
    engine::Text* manyLabel = nullptr;  // the several-levels label; "itemIcon/Text" of button 1 when unset
    Framework::Pool::ObjectPool* pool = nullptr;
    engine::GameObject* poolParent = nullptr;
    engine::GameObject* rowTemplate = nullptr;
    Game::Scripts::Game::UIViews::PlayerEquipment* doll = nullptr;
  };
  void Bind(const Parts& parts);

  // The attribute rows of the shown slot.
  virtual void FillRows() = 0;
  virtual void SetItemInfo() = 0;
  // Inside the purchase's action, after the level and counters: the tab's own bookkeeping.
  virtual void OnBought(bool /*many*/) {}
  // After each Init (the first-visit tip, the tutorial).
  virtual void AfterInit() {}
  // The tall-screen adjustment of the row list, besides the common part.
  virtual void AdjustList(engine::GameObject* /*content*/) {}

  engine::GameObject* NewRow();
  void ClearRows();
  Game::Scripts::Game::UIViews::PlayerEquipment* doll() const { return parts_.doll; }

  Kind kind_;
  const CsvItem* m_selected = nullptr;  // the worn entry shown (entries live with the equipment)
  const CsvEquipUp* current_ = nullptr;
  const CsvEquipUp* next_ = nullptr;
  Quote quote_;
  bool _isReset = false;

 private:
  void SetProperty();
  bool Buy(bool many);
  void Flash(int button);
  void Celebrate();
  int PriceItem() const;
  engine::GameObject* MakeEffect(const char* name, engine::GameObject* parent, engine::Vector3 at);

  Parts parts_;
  Framework::Pool::ObjectPool* ownPool_ = nullptr;
  std::array<BuyButton, 2> buy_;
  bool partsFound_ = false;
  std::array<engine::Ref<engine::GameObject>, 2> flash_;
  engine::Ref<engine::GameObject> success_;
  uint64_t stopInvoke_ = 0;
  std::vector<engine::UiConnection> buttons_;
  bool listening_ = false;
};
