#pragma once
// The item cell: an item's icon, the frame of its quality, its stack count and, in the player's
// bag, a level mask or an upgrade arrow. A tap asks for the item tip. Every part but the item may
// be missing from a cell's template; the steps that need a missing part are skipped.
#include <array>
#include <memory>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Items/TipsItemInfo.h"

namespace Game::Scripts::Game::UIViews {

class IconBase : public engine::Component {
 public:
  // Frame sprite names by quality; qualities without a frame have an empty name.
  static constexpr std::array<const char*, 12> kQualitySprites{
      "", "pinzhibai", "pinzhilv", "pinzhilan", "pinzhizi", "pinzhicheng", "", "", "", "", "", ""};
  static constexpr const char* kMissingIcon = "skillpoint";

  engine::Ref<engine::Image> m_iconImg;
  engine::Ref<engine::Image> m_qualityImg;

  // Hides the frame and the icon.
  void ResetInit();
  // Shows the frame of a quality; a quality without a frame, or whose sprite is missing, leaves
  // the frame hidden.
  void SetItemQuality(int itemQuality);
  // Shows an icon sprite by name; a missing sprite shows "skillpoint", an empty name nothing.
  virtual void Load(const std::string& iconName);

  static const engine::FieldTable& Schema();
};

class ItemIcon : public IconBase {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;

  engine::Ref<engine::Image> m_upgradeImg;
  engine::Ref<engine::Button> m_iconBtn;
  engine::Ref<engine::Image> m_maskImg;
  engine::Ref<engine::Text> m_itemNumTxt;

  void SetPlayerBag(bool isShow) { _isPlayerBag = isShow; }
  bool isPlayerBag() const { return _isPlayerBag; }
  const CsvItem* csvItem() const { return m_csvItem; }

  // Shows an item, or with null empties the cell (its button disabled). The row must outlive the
  // cell's use of it: configuration rows and bag entries do.
  virtual void UpdateItem(const CsvItem* csvItem);
  // The tip request: nothing for an empty cell; otherwise the click sound and "ShowItemTips".
  virtual void OnClickBtn();

  // The tip payload handed out so far (null before the first tap).
  const TipsItemInfo* tipsItemInfo() const { return _tipsItemInfo.get(); }

  void Awake() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 protected:
  // Creates the payload at the first tap and afterwards only replaces its item.
  TipsItemInfo& TipPayload();
  static void Show(engine::Component* c, bool shown);

  const CsvItem* m_csvItem = nullptr;
  bool _isPlayerBag = false;
  std::shared_ptr<TipsItemInfo> _tipsItemInfo;
  engine::UiConnection clickConnection_;
  // A derived cell that binds its button itself (the chest cards) clears this.
  bool bindsOwnButton_ = true;
};

}  // namespace Game::Scripts::Game::UIViews
