/*
 * Writes attribute rows: PropertyItem shows one attribute with an optional arrow and second value,
 * PropertyCompItem two attributes side by side. PropertyItem's fillers call ResetInit before
 * writing, because rows are pooled and come back with their former content. The attribute's name
 * leads through LookOfProperty to its colour and percent format, unless the caller passes these,
 * and PropertyValueText turns the number into text. Colour is applied either to the text component
 * or by wrapping the value's string.
 */
#include "screens/Items/PropertyItem.h"

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"

namespace Game::Scripts::Game::UIViews {

using ::Game::Scripts::Items::LookOfProperty;
using ::Game::Scripts::Items::PropertyValueText;

namespace {
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

const engine::FieldTable& PropertyItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PropertyItem>()
                                              .Field("m_propertyTxt", &PropertyItem::m_propertyTxt)
                                              .Field("m_propertyValueTxt", &PropertyItem::m_propertyValueTxt)
                                              .Field("m_upgradeImg", &PropertyItem::m_upgradeImg)
                                              .Field("m_nextPropertyValueTxt", &PropertyItem::m_nextPropertyValueTxt);
  return table;
}

const engine::FieldTable& PropertyCompItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PropertyCompItem>()
                                              .Field("m_propertyTxt", &PropertyCompItem::m_propertyTxt)
                                              .Field("m_propertyValueTxt", &PropertyCompItem::m_propertyValueTxt)
                                              .Field("m_propertyNewTxt", &PropertyCompItem::m_propertyNewTxt)
                                              .Field("m_propertyNewValueTxt", &PropertyCompItem::m_propertyNewValueTxt);
  return table;
}

// Clears texts and arrow but not component colours; a colour set by one filler lasts until another
// replaces it.
void PropertyItem::ResetInit() {
  SetText(m_propertyTxt.get(), "");
  SetText(m_propertyValueTxt.get(), "");
  if (auto* arrow = m_upgradeImg.get()) arrow->gameObject()->SetActive(false);
  SetText(m_nextPropertyValueTxt.get(), "");
}

// Scales the 0 to 255 channels to the 0 to 1 range, so 51 becomes 0.2; alpha is fixed at 1.
void PropertyItem::SetColour(const ::Game::Scripts::Items::PropertyLook& look) {
  const engine::Color c(look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, 1.0f);
  for (engine::Text* t : {m_propertyTxt.get(), m_propertyValueTxt.get(), m_nextPropertyValueTxt.get()})
    if (t) t->color = c;
}

void PropertyItem::SetPropertyInfo(const Info& info) {
  ResetInit();
  const auto look = LookOfProperty(info.Name);
  // An empty name leaves the component colours unchanged.
  if (!info.Name.empty()) {
    const engine::Color c(look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, 1.0f);
    if (auto* t = m_propertyTxt.get()) t->color = c;
    if (auto* t = m_propertyValueTxt.get()) t->color = c;
  }
  SetText(m_propertyTxt.get(), NameText(info.Name));
  SetText(m_propertyValueTxt.get(), PropertyValueText(info.Value, look.isPercent));
}

// Here the caller decides the percent format and the colour, so LookOfProperty is not consulted;
// without a colour the value is written unwrapped.
void PropertyItem::SetPropertyInfo(const std::string& name, int propertyValue, int nextValue, bool isPercent,
                                   const std::optional<std::string>& textColor) {
  ResetInit();
  SetText(m_propertyTxt.get(), NameText(name));
  auto shown = [&](int v) {
    const std::string text = PropertyValueText(v, isPercent);
    return textColor ? Wrap(text, *textColor) : text;
  };
  SetText(m_propertyValueTxt.get(), shown(propertyValue));
  // The second text shows the gain, not the next value: 100 and 130 give "100" and "30" in plain
  // format. An equal or lower next value shows neither arrow nor gain, and a row without the
  // second text gets no arrow either.
  if (m_nextPropertyValueTxt && nextValue - propertyValue > 0) {
    if (auto* arrow = m_upgradeImg.get()) arrow->gameObject()->SetActive(true);
    SetText(m_nextPropertyValueTxt.get(), shown(nextValue - propertyValue));
  }
}

// Shows the value after the upgrade: for Value 100 and NextValue 120 it writes 120 and turns the
// arrow on. The arrow stays off when the value does not rise.
void PropertyItem::SetUpgradePropertyInfo(const Info& info) {
  ResetInit();
  const auto look = LookOfProperty(info.Name);
  SetText(m_propertyTxt.get(), NameText(info.Name));
  const std::string text = PropertyValueText(info.NextValue, look.isPercent);
  SetText(m_propertyValueTxt.get(), info.Name.empty() ? text : Wrap(text, look.nameColor));
  if (auto* arrow = m_upgradeImg.get()) arrow->gameObject()->SetActive(info.NextValue - info.Value > 0);
}

void PropertyItem::SetTipsPropertyInfo(const Info& info, const std::optional<std::string>& textColor) {
  ResetInit();
  const auto look = LookOfProperty(info.Name);
  SetText(m_propertyTxt.get(), NameText(info.Name));
  const std::string text = PropertyValueText(info.Value, look.isPercent);
  // The caller's colour goes before the attribute's own; the item tip passes one for base rows and
  // none for additional rows.
  const std::string& colour = textColor ? *textColor : look.nameColor;
  SetText(m_propertyValueTxt.get(), info.Name.empty() ? text : Wrap(text, colour));
  auto* arrow = m_upgradeImg.get();
  if (!arrow) return;
  // In a comparison NextValue is the worn item's value, so the arrow judges the shown item: 50
  // against 70 picks "xia", 70 against 50 "shang". Equal values, or a row without isShowUp, show
  // no arrow.
  if (info.isShowUp && info.Value != info.NextValue) {
    arrow->SetSprite(info.Value < info.NextValue ? "xia" : "shang");
    arrow->gameObject()->SetActive(true);
  } else {
    arrow->gameObject()->SetActive(false);
  }
}

// Sets what the item itself has of one attribute against what its slot's refining gives, plus the
// gain of the next refining step.
void PropertyItem::ShowJingLian(const std::string& itemName, const Framework::DataConfig::CsvItem& csvItem) {
  const auto look = LookOfProperty(itemName);
  ResetInit();
  SetColour(look);
  SetText(m_propertyTxt.get(), NameText(itemName));
  using ::Game::Scripts::Game::Manager::ItemManager;
  const int own = ItemManager::GetEquiptValueByName(itemName, csvItem);
  // A value below 1 counts as the item not having the attribute and shows the fixed text instead
  // of a number.
  SetText(m_propertyValueTxt.get(), own < 1 ? std::string(kItemLacks) : PropertyValueText(own, look.isPercent));
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  const auto* current = slots ? slots->GetJingLianCsvEquiptUp(csvItem.itemType, false) : nullptr;
  const int s = current ? ItemManager::GetEquiptValueByName(itemName, *current) : 0;
  // Also the way out when there is no store, slot component or refining row, so `current` is not
  // null below.
  if (s < 1) {
    SetText(m_nextPropertyValueTxt.get(), kSlotLacks);
    return;
  }
  std::string next = "插槽:" + PropertyValueText(s, look.isPercent);
  // A nextID of 0 or less means no further step; the slot's value then stands alone.
  if (current->nextID > 0) {
    if (const auto* up = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(current->nextID)) {
      const int n = ItemManager::GetEquiptValueByName(itemName, *up);
      // The gain is added only if it is at least 1: a slot value of 30 with 45 at the next step
      // reads 30 + 15, while 30 with 30 stays 30.
      if (n >= 1 && n - s >= 1) next += " + " + PropertyValueText(n - s, look.isPercent);
    }
  }
  SetText(m_nextPropertyValueTxt.get(), next);
}

// Either side may be null and is then blanked, so a pooled row does not keep an old attribute
// there.
void PropertyCompItem::SetPropertyInfo(const Info* info, const Info* newInfo) {
  auto side = [](engine::Text* name, engine::Text* value, const Info* i) {
    SetText(name, i ? PropertyItem::NameText(i->Name) : "");
    SetText(value, i ? PropertyValueText(i->Value, LookOfProperty(i->Name).isPercent) : "");
  };
  side(m_propertyTxt.get(), m_propertyValueTxt.get(), info);
  side(m_propertyNewTxt.get(), m_propertyNewValueTxt.get(), newInfo);
}

}  // namespace Game::Scripts::Game::UIViews
