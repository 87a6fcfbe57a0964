#pragma once
// Attribute rows: `PropertyItem` draws one attribute (its name, its value and, where the row has
// them, an arrow and a second text) in the forms the screens need; `PropertyCompItem` draws an
// old attribute beside its new one. Colours and the percentage form come from the attribute's
// name (Items::LookOfProperty).
#include <optional>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/Manager/ItemDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::Game::UIViews {

class PropertyItem : public engine::Component {
 public:
  using Info = ::Game::Scripts::Items::PropertyItemInfo;
  static constexpr const char* kItemLacks = "<color='#7C7D7Dff'>装备无属性</color>";
  static constexpr const char* kSlotLacks = "<color='#7C7D7Dff'>插槽无属性</color>";

  engine::Ref<engine::Text> m_propertyTxt;
  engine::Ref<engine::Text> m_propertyValueTxt;
  engine::Ref<engine::Image> m_upgradeImg;            // optional
  engine::Ref<engine::Text> m_nextPropertyValueTxt;  // optional

  // The name as shown: the name and the full-width colon.
  static std::string NameText(const std::string& name) { return name + "："; }
  static std::string Wrap(const std::string& text, const std::string& colour) { return "<color=" + colour + ">" + text + "</color>"; }

  void ResetInit();
  // The attribute list's row: name and value, both in the name's colour.
  void SetPropertyInfo(const Info& info);
  // The enhancement preview's row: the value and, when it grows, the arrow and the increase.
  void SetPropertyInfo(const std::string& name, int propertyValue, int nextValue, bool isPercent,
                       const std::optional<std::string>& textColor = std::nullopt);
  // The value the row would have next, with the arrow when it grows.
  void SetUpgradePropertyInfo(const Info& info);
  // The item tip's row: the value in the name's colour and, in a comparison, "shang" for better
  // and "xia" for worse than the worn item. `textColor` overrides the name's colour of the value.
  void SetTipsPropertyInfo(const Info& info, const std::optional<std::string>& textColor = std::nullopt);
  // The refining screen's row of one additional attribute of the item worn in a slot.
  void ShowJingLian(const std::string& itemName, const Framework::DataConfig::CsvItem& csvItem);

  static const engine::FieldTable& Schema();

 private:
  void SetColour(const ::Game::Scripts::Items::PropertyLook& look);
};

class PropertyCompItem : public engine::Component {
 public:
  using Info = ::Game::Scripts::Items::PropertyItemInfo;

  engine::Ref<engine::Text> m_propertyTxt;
  engine::Ref<engine::Text> m_propertyValueTxt;
  engine::Ref<engine::Text> m_propertyNewTxt;
  engine::Ref<engine::Text> m_propertyNewValueTxt;

  // Each side blank when its record is null.
  void SetPropertyInfo(const Info* info, const Info* newInfo);

  static const engine::FieldTable& Schema();
};

}  // namespace Game::Scripts::Game::UIViews
