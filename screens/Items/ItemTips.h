#pragma once
// One panel of the item tip: the item's cell, name in its quality colour, level and slot lines
// (count and description for a consumable), combat power, and two blocks of attribute rows, the
// base and the additional attributes, drawn by pooled rows. Compared with the item worn in its
// slot, each row carries the worn item's value and shows an up or down arrow. The panel sizes
// itself from what it shows: 275 + 75 per block shown + 38.2 per row + 132 with the wear button
// (22 without); a consumable max(description, 60) + 205. The item tip holds two; the
// new-equipment hint one.
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Manager/ItemDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Pool/ObjectPool.h"
#include "screens/Items/ItemIcon.h"

namespace Game::Scripts::Game::UIViews {

class TipsItemInfo;

// The panel's role: the tapped item's or the worn item's.
enum class TipsType : int { Type_None = 0, Type_Item = 1, Type_Equipt = 2, type_Max = 3 };

class ItemTips : public engine::Component {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  using Info = ::Game::Scripts::Items::PropertyItemInfo;

  static constexpr float kHeaderHeight = 275.0f;     // header and margins of an equipment panel
  static constexpr float kBlockHeader = 75.0f;       // one attribute block's title
  static constexpr float kRowHeight = 38.2f;         // one attribute row
  static constexpr float kButtonHeight = 132.0f;     // the wear button's strip
  static constexpr float kNoButtonHeight = 22.0f;
  static constexpr float kConsumableHeader = 205.0f;
  static constexpr float kMinDescription = 60.0f;
  // The colour of the base attributes' values.
  static constexpr const char* kTipsDefaultColor = "#7DB9E7FF";
  static constexpr const char* kLifeRow = "生命上限";
  static constexpr const char* kLevelTooLow = "您的等级不够， 最低等级";

  engine::Ref<engine::Text> m_itemNameTxt;
  engine::Ref<engine::GameObject> m_isEquiptImg;  // the worn badge
  engine::Ref<ItemIcon> m_equiptIcon;
  engine::Ref<engine::Text> m_equiptLeaveTxt;  // the cell's enhancement badge
  engine::Ref<engine::Text> m_leaveTxt;
  engine::Ref<engine::Text> m_patTxt;
  engine::Ref<engine::Text> m_attackTxt;
  engine::Ref<engine::Button> m_equiptBtn;
  engine::Ref<Framework::Pool::ObjectPool> m_defaultPropertyPool;
  engine::Ref<engine::GameObject> m_defaultTransform;
  engine::Ref<engine::GameObject> m_defaultG;
  engine::Ref<Framework::Pool::ObjectPool> m_addPropertyPool;
  engine::Ref<engine::GameObject> m_additionTransform;
  engine::Ref<engine::GameObject> m_additionG;

  engine::Vector2 mSizeData{0.0f, 0.0f};
  engine::Vector3 m_additionV{0.0f, 0.0f, 0.0f};
  float m_defY = 0.0f;

  // Fills the panel with one item, without comparison; null hides it. `itemInfo` may be null.
  void ShowTips(const CsvItem* showItem, const TipsItemInfo* itemInfo);
  // Fills the panel with the request's item compared with `equiptItem` (may be null).
  void ShowContrastTips(const CsvItem* equiptItem, const TipsItemInfo* itemInfo);
  // The header lines both fills share.
  void ShowInfo(const CsvItem& cItem, int num);
  // The wear button: wears the shown item when the player's level allows it, once per fill.
  void OnEquiptItem();
  void SetShowType(TipsType type) { m_tipsType = type; }
  TipsType tipsType() const { return m_tipsType; }
  const CsvItem* showItem() const { return m_showItem ? &*m_showItem : nullptr; }
  bool shown() const;
  // Resizes the panel (its rectangle, and mSizeData).
  void SetSize(engine::Vector2 size);
  engine::Vector2 size() const;

  // Combat power as the tip shows it: the item with its slot's enhancement and the refining
  // attributes the slot's re-roll switched on.
  static int TipsPower(const CsvItem& item);

  void OnEnable() override;
  void OnDisable() override;

  static const engine::FieldTable& Schema();

 private:
  void FillBlocks(const std::vector<Info>& base, const std::vector<Info>& addition);
  void ReturnRows();
  void ShowEquiptImg(bool shown);
  void SetHeight(float height);

  std::optional<CsvItem> m_showItem;
  TipsType m_tipsType = TipsType::Type_None;
  bool worn_ = false;  // the wear button was pressed since the last fill
  engine::UiConnection equiptConnection_;
};

}  // namespace Game::Scripts::Game::UIViews
