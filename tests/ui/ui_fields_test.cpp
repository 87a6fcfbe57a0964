// The controls' template fields: read by their field tables (names, older names, setters, the
// steps that keep values consistent) and copied from the live controls by a clone.
#include <nlohmann/json.hpp>

#include "engine/template/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;

// Instantiates UI controls from JSON templates and compares the live components with what the
// template said. The document below serves two tests: one reads it and checks each control, the
// other instantiates it, changes the live controls and clones them. A third test feeds small
// templates with one bad value each and expects no object and a logged reason. Several values are
// deliberately out of order or out of range, so the results also show the corrections made while
// loading. Object references are written as paths from the template's root.
const char* kControls = R"({
  "rect": {"size": [400, 300]},
  "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "match": 0.25, "scaleFactor": 2, "sortOrder": 3}],
  "children": [
    {"name": "Label", "rect": {}, "components": [
      {"type": "Text", "text": "你好", "fontSize": 20, "alignment": "MiddleCenter", "color": "#00FF00FF", "richText": false}]},
    {"name": "Icon", "rect": {}, "components": [
      {"type": "Image", "sprite": "icon_a", "imageType": "Filled", "fillMethod": 2, "fillAmount": 1.5, "grey": true}]},
    {"name": "Volume", "rect": {}, "components": [
      {"type": "Slider", "minValue": 10, "maxValue": 0, "value": 20, "fillRect": "Volume/Fill", "targetGraphic": "Icon"}],
     "children": [{"name": "Fill", "rect": {}}]},
    {"name": "List", "rect": {}, "components": [
      {"type": "GridLayoutGroup", "padding": [1, 2, 3, 4], "cellSize": [50, 60], "startCorner": "LowerRight",
       "constraint": "FixedRowCount", "constraintCount": 3, "childAlignment": 4}]},
    {"name": "Check", "rect": {}, "components": [{"type": "Toggle", "isOn": true, "graphic": "Label", "interactable": false}]},
    {"name": "Entry", "rect": {}, "components": [
      {"type": "InputField", "text": "abc", "characterLimit": 5, "textComponent": "Entry/Shown"}],
     "children": [{"name": "Shown", "rect": {}, "components": [{"type": "Text"}]}]}
  ]
})";

// The constructor registers the UI component types with this test's engine before any template is
// read, so that the "type" names in the documents can be found.
class UiFieldsTest : public uitest::UiTest {
 protected:
  UiFieldsTest() { RegisterUiComponents(eng); }
  // Parses the text and instantiates it under the fixture's root. Malformed JSON throws from
  // parse; a bad field value is reported through the result, whose root is then null.
  InstantiateResult Make(const char* text) {
    return Templates::Instantiate(std::make_shared<const nlohmann::json>(nlohmann::json::parse(text)),
                                  "assets/main/ui/Controls", root);
  }
};

TEST_F(UiFieldsTest, ControlsReadTheirTemplateFields) {
  auto r = Make(kControls);
  // Stops the test here on failure, because everything below dereferences the root; the result's
  // error text is printed as the reason.
  ASSERT_TRUE(r.root) << r.error;
  auto* c = r.root->GetComponent<Canvas>();
  EXPECT_EQ(c->scaleMode, Canvas::ScaleMode::ConstantPixelSize);
  EXPECT_FLOAT_EQ(c->matchWidthOrHeight, 0.25f);  // under its older name
  EXPECT_FLOAT_EQ(c->scaleFactor, 2);
  EXPECT_EQ(c->sortOrder, 3);
  auto* text = r.root->Find("Label")->GetComponent<Text>();
  EXPECT_EQ(text->text(), "你好");
  EXPECT_EQ(text->fontSize(), 20);
  // Enum fields take either a name or a number: this one is given as "MiddleCenter", while the
  // grid's childAlignment below reaches the same value from 4.
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->color, Color(0, 1, 0, 1));
  EXPECT_FALSE(text->richText);
  EXPECT_FALSE(text->raycastTarget);  // a text's own default stays
  auto* icon = r.root->Find("Icon")->GetComponent<Image>();
  EXPECT_EQ(icon->sprite(), "icon_a");
  EXPECT_EQ(icon->type, Image::Type::Filled);
  // Given as the number 2 in the template.
  EXPECT_EQ(icon->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(icon->fillAmount(), 1);  // through its setter, which clamps
  EXPECT_TRUE(icon->grey);
  auto* slider = r.root->Find("Volume")->GetComponent<Slider>();
  // The template has a minimum of 10, a maximum of 0 and a value of 20. The limits are swapped to
  // 0 and 10 first, and then 20 is clamped to 10. Clamping before the swap would have no valid
  // range to work with.
  EXPECT_FLOAT_EQ(slider->minValue(), 0);  // the range put in order, the value inside it
  EXPECT_FLOAT_EQ(slider->maxValue(), 10);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  // The path names a child of the slider's own object, so it can be resolved only once that child
  // has been created.
  EXPECT_EQ(slider->fillRect.get(), r.root->Find("Volume/Fill"));
  // One kind of path yields different things: fillRect holds the object itself, while
  // targetGraphic holds the graphic component found on the named object.
  EXPECT_EQ(slider->targetGraphic.get(), icon);
  auto* grid = r.root->Find("List")->GetComponent<GridLayoutGroup>();
  // The list runs from left to bottom, so 1 is the left padding and 4, the last number, the
  // bottom.
  EXPECT_EQ(grid->padding.left, 1);
  EXPECT_EQ(grid->padding.bottom, 4);
  EXPECT_EQ(grid->cellSize, Vector2(50, 60));
  EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_EQ(grid->constraintCount, 3);
  EXPECT_EQ(grid->childAlignment, TextAnchor::MiddleCenter);
  auto* check = r.root->Find("Check")->GetComponent<Toggle>();
  EXPECT_TRUE(check->isOn());
  EXPECT_FALSE(check->interactable());
  // "Label" carries a Text and no Image; the toggle accepts it because a Text is a graphic too.
  EXPECT_EQ(check->graphic.get(), text);
  auto* entry = r.root->Find("Entry")->GetComponent<InputField>();
  EXPECT_EQ(entry->text(), "abc");
  EXPECT_EQ(entry->characterLimit, 5);
  EXPECT_EQ(entry->textComponent.get(), r.root->Find("Entry/Shown")->GetComponent<Text>());
}

// Messages use the name written in the template, such as 'match', and not the member's name. A
// wrong enum name is answered with the full list of names, but a number outside the enum, such as
// 9, only with "a known value".
TEST_F(UiFieldsTest, ABadValueNamesTheFieldAndWhatItTakes) {
  struct Case {
    const char* doc;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "Text", "alignment": "Middle"}]})",
       "field 'alignment' must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, "
       "LowerLeft, LowerCenter, LowerRight"},
      {R"({"components": [{"type": "VerticalLayoutGroup", "childAlignment": 9}]})",
       "field 'childAlignment' must be a known value"},
      {R"({"components": [{"type": "HorizontalLayoutGroup", "padding": [1, "2"]}]})",
       "field 'padding' must be a list of numbers"},
      {R"({"components": [{"type": "Canvas", "match": "half"}]})", "field 'match' must be a number"},
      {R"({"components": [{"type": "Image", "sprite": 3}]})", "field 'sprite' must be a text"},
      {R"({"components": [{"type": "Slider", "fillRect": 3}]})", "field 'fillRect' must be an object path"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row, so that an error logged for an earlier document cannot satisfy
    // this row's check.
    LogCapture log;
    EXPECT_EQ(Make(c.doc).root, nullptr) << c.doc;
    EXPECT_TRUE(log.ContainsError(c.fragment)) << c.doc;
  }
}

TEST_F(UiFieldsTest, ACloneTakesTheControlsAsTheyAreNow) {
  auto r = Make(kControls);
  ASSERT_TRUE(r.root) << r.error;
  // One value is changed on every kind of control after loading, some by plain assignment and some
  // by setter. A clone built from the template again, and not from the live controls, would bring
  // back the old values and fail below.
  r.root->GetComponent<Canvas>()->matchWidthOrHeight = 0.75f;
  r.root->Find("Label")->GetComponent<Text>()->SetText("再见");
  r.root->Find("Icon")->GetComponent<Image>()->SetFillAmount(0.25f);
  // The value 3 lies inside the corrected range of 0 to 10, so it is kept as it is and must reach
  // the clone unclamped.
  r.root->Find("Volume")->GetComponent<Slider>()->SetValueWithoutNotify(3);
  r.root->Find("List")->GetComponent<GridLayoutGroup>()->padding.left = 9;
  r.root->Find("Check")->GetComponent<Toggle>()->SetIsOnWithoutNotify(false);
  r.root->Find("Entry")->GetComponent<InputField>()->SetTextWithoutNotify("xy");

  GameObject* copy = Templates::Clone(r.root, root);
  ASSERT_TRUE(copy);
  EXPECT_FLOAT_EQ(copy->GetComponent<Canvas>()->matchWidthOrHeight, 0.75f);
  auto* text = copy->Find("Label")->GetComponent<Text>();
  EXPECT_EQ(text->text(), "再见");
  // Fields left alone since loading must come across too, not just the changed ones; the slider's
  // maximum of 10 is the corrected limit, not the 0 from the template.
  EXPECT_EQ(text->fontSize(), 20);
  auto* icon = copy->Find("Icon")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(icon->fillAmount(), 0.25f);
  EXPECT_EQ(icon->type, Image::Type::Filled);
  auto* slider = copy->Find("Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(slider->maxValue(), 10);
  // References inside the cloned tree must point at the copy's own objects. If they still pointed
  // at the source, moving the copied slider would resize the original's fill.
  EXPECT_EQ(slider->fillRect.get(), copy->Find("Volume/Fill"));
  EXPECT_EQ(slider->targetGraphic.get(), icon);
  EXPECT_EQ(copy->Find("List")->GetComponent<GridLayoutGroup>()->padding.left, 9);
  auto* check = copy->Find("Check")->GetComponent<Toggle>();
  EXPECT_FALSE(check->isOn());
  // The toggle was loaded as not interactable and never changed, so the clone must keep that and
  // not fall back to a default.
  EXPECT_FALSE(check->interactable());
  EXPECT_EQ(check->graphic.get(), text);
  auto* entry = copy->Find("Entry")->GetComponent<InputField>();
  EXPECT_EQ(entry->text(), "xy");
  // The same rule one level down: the text shown belongs to the copied entry's child, so typing
  // into the copy leaves the original's text alone.
  EXPECT_EQ(entry->textComponent.get(), copy->Find("Entry/Shown")->GetComponent<Text>());
}

}  // namespace
