// Attribute rows: the look each name gives, the value texts, every way a row is filled, the
// refining row's texts, and the attribute pop-up's pooled rows on its shipped template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "screens/Items/PropertyItem.h"
#include "character/Views/PlayerPropertyView.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Manager/ItemDisplay.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Manager/UIManager.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Game::UIViews::PropertyCompItem;
using Game::Scripts::Game::UIViews::PropertyItem;
using Game::Scripts::Items::LookOfProperty;
using Game::Scripts::Items::PropertyItemInfo;
using Game::Scripts::Items::PropertyValueText;

// A missing component counts as hidden. Only the object's own active flag is read, so a hidden
// parent does not matter here.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// Colour and percent form are separate properties of a name: the first two cases share a green but
// only the second is a percentage. Names match exactly, so the last case, with its trailing space,
// gets the plain default look instead of the green one.
TEST(AttributeLook, EachNameHasItsColourAndPercentForm) {
  struct Case {
    const char* name;
    const char* code;
    int r, g, b;
    bool percent;
  };
  const Case cases[] = {
      {"生命上限", "#0DC900FF", 13, 201, 0, false},   {"杀怪修为", "#0DC900FF", 13, 201, 0, true},
      {"无视防御", "#1B61DBFF", 27, 97, 219, true},   {"无视攻击", "#1B61DBFF", 27, 97, 219, true},
      {"会心一击", "#1B61DBFF", 27, 97, 219, true},   {"防御成功率", "#1B61DBFF", 27, 97, 219, true},
      {"攻击增加", "#dd21f9FF", 221, 33, 249, true},  {"攻击速度", "#dd21f9FF", 221, 33, 249, true},
      {"伤害附加", "#dd21f9FF", 221, 33, 249, false}, {"伤害吸收", "#dd21f9FF", 221, 33, 249, false},
      {"生命吸取", "#ff6c00FF", 255, 108, 0, true},   {"卓越攻击", "#ff6c00FF", 255, 108, 0, true},
      {"物理攻击", "#1C3F74FF", 28, 63, 116, false},  {"毒素抵抗", "#1C3F74FF", 28, 63, 116, false},
      {"生命", "#1C3F74FF", 28, 63, 116, false},      {"生命上限 ", "#1C3F74FF", 28, 63, 116, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto look = LookOfProperty(c.name);
    // The look holds its colour twice, as a code for rich text tags and as numbers for a text's
    // own colour. Both must agree: 0D, C9, 00 is 13, 201, 0. The code is compared as text, so the
    // case of its letters counts.
    EXPECT_EQ(look.nameColor, c.code);
    EXPECT_EQ(look.r, c.r);
    EXPECT_EQ(look.g, c.g);
    EXPECT_EQ(look.b, c.b);
    EXPECT_EQ(look.isPercent, c.percent);
  }
}

TEST(AttributeLook, ValueTexts) {
  struct Case {
    int value;
    bool percent;
    const char* text;
  };
  // Percentages are stored in hundredths of a percent: 1234 is 12.34%. Two decimals stay even for
  // 0, and 5 needs its leading zero to become 0.05%.
  const Case cases[] = {{5, true, "0.05%"},   {1234, true, "12.34%"}, {0, true, "0.00%"}, {10000, true, "100.00%"},
                        {1234, false, "1234"}, {0, false, "0"},        {99999, false, "99999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PropertyValueText(c.value, c.percent), c.text);
  }
}

// Gives the tests one row with its parts wired up, over a configuration whose sword and refine
// steps have known values. The tests fill the same row again and again, so a part that kept an
// earlier filling would be noticed.
class AttributeRowsTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    // The sword carries a critical strike of 1.20 %; the weapon slot refines in two steps.
    nlohmann::json cfg = nlohmann::json::parse(charactertest::CharacterConfig());
    // The configuration is changed as parsed JSON and must be complete before LoadPlayer reads it.
    // 120 is shown as 1.20%.
    for (auto& item : cfg["itemList"])
      if (item["itemId"] == 2001) item["attackTwo"] = 120;
    // Replaces the steps of the base configuration. Step lv 0 leads to lv 1 through nextID, and a
    // nextID of 0 ends the chain. Each step holds the slot's total at that level, not an increase:
    // goldMore goes from 300 to 500.
    cfg["equipupList"] = {
        {{"equipupId", 20001}, {"nextID", 20002}, {"lv", 0}, {"itemType", 10}, {"goldMore", 300}},
        {{"equipupId", 20002}, {"nextID", 0}, {"lv", 1}, {"itemType", 10}, {"goldMore", 500}, {"attackMore", 200}},
    };
    config_ = cfg.dump();
    // The text is held in a member, so the pointer passed here stays valid after SetUp returns.
    LoadPlayer(0, config_.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers(
        [this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
    row = MakeRow();
  }
  // A row with every part.
  PropertyItem* MakeRow() {
    auto part = [](const char* name, const char* kind) {
      return nlohmann::json{{"name", name}, {"layer", "UI"}, {"components", {{{"type", kind}}}}};
    };
    // The component's fields name the children they refer to, so a child renamed here must be
    // renamed in its field too.
    nlohmann::json doc = {{"name", "Row"},
                          {"layer", "UI"},
                          {"components", {{{"type", "PropertyItem"}, {"m_propertyTxt", "Name"}, {"m_propertyValueTxt", "Value"},
                                           {"m_upgradeImg", "Arrow"}, {"m_nextPropertyValueTxt", "Next"}}}},
                          {"children", {part("Name", "Text"), part("Value", "Text"), part("Arrow", "Image"), part("Next", "Text")}}};
    auto made = engine::Templates::Instantiate(std::make_shared<const nlohmann::json>(doc), "Row", canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    // Null when the template could not be built; the first row test asserts against that before it
    // uses the row.
    return made.root ? made.root->GetComponent<PropertyItem>() : nullptr;
  }
  // NextValue has two uses: the list row gets it as 0, while the tip row reads it as the value of
  // the worn item. There showUp says whether a comparison is wanted at all.
  static PropertyItemInfo Info(const char* name, int value, int next = 0, bool showUp = false) {
    PropertyItemInfo i;
    i.Name = name;
    i.Value = value;
    i.NextValue = next;
    i.isShowUp = showUp;
    return i;
  }
  PropertyItem* row = nullptr;
};

TEST_F(AttributeRowsTest, TheListRowTakesTheNamesColourAndForm) {
  ASSERT_NE(row, nullptr);
  row->SetPropertyInfo(Info("杀怪修为", 1234));
  EXPECT_EQ(row->m_propertyTxt->text(), "杀怪修为：");
  EXPECT_EQ(row->m_propertyValueTxt->text(), "12.34%");
  EXPECT_EQ(row->m_propertyValueTxt->color, engine::Color(13 / 255.0f, 201 / 255.0f, 0, 1));
  EXPECT_EQ(row->m_propertyTxt->color, row->m_propertyValueTxt->color);
  // The same row goes from a percentage to a plain name, so form and colour must both be replaced.
  // A value of 0 is still written out.
  row->SetPropertyInfo(Info("物理攻击", 0));
  EXPECT_EQ(row->m_propertyValueTxt->text(), "0");
  EXPECT_EQ(row->m_propertyTxt->color, engine::Color(28 / 255.0f, 63 / 255.0f, 116 / 255.0f, 1));
  EXPECT_FALSE(Shown(row->m_upgradeImg.get()));
  EXPECT_EQ(row->m_nextPropertyValueTxt->text(), "");
}

// The second text is the growth, not the next value: 15 - 10 gives 5, and 275 - 150 = 125 gives
// 1.25%. Equal or falling values leave it empty and hide the arrow.
TEST_F(AttributeRowsTest, ThePreviewRowShowsTheIncreaseOnlyWhenItGrows) {
  struct Case {
    int value, next;
    bool percent;
    const char* colour;  // null: plain
    const char* valueText;
    const char* nextText;  // "" = no arrow
  };
  const Case cases[] = {{10, 15, false, nullptr, "10", "5"},
                        {10, 10, false, nullptr, "10", ""},
                        {10, 8, false, nullptr, "10", ""},
                        {150, 275, true, "#00FF00", "<color=#00FF00>1.50%</color>", "<color=#00FF00>1.25%</color>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " -> " + std::to_string(c.next));
    // In this overload the caller decides form and colour. The name's own look is plain, yet the
    // last case is written as a percentage. Without a colour the texts carry no tag.
    row->SetPropertyInfo("物理攻击", c.value, c.next, c.percent, c.colour ? std::optional<std::string>(c.colour) : std::nullopt);
    EXPECT_EQ(row->m_propertyValueTxt->text(), c.valueText);
    EXPECT_EQ(row->m_nextPropertyValueTxt->text(), c.nextText);
    // An empty expected text starts with the terminating zero, so this reads as: the arrow shows
    // exactly when there is a growth text.
    EXPECT_EQ(Shown(row->m_upgradeImg.get()), *c.nextText != 0);
  }
}

TEST_F(AttributeRowsTest, TheTipRowPointsUpOrDownOnlyInAComparisonOfDifferentValues) {
  struct Case {
    int value, worn;
    bool compared;
    const char* arrow;  // "" = hidden
  };
  const Case cases[] = {{30, 20, true, "shang"}, {20, 30, true, "xia"}, {25, 25, true, ""}, {30, 20, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " vs " + std::to_string(c.worn));
    // The worn value goes in as NextValue. In the last case 30 beats 20, but the arrow stays
    // hidden because no comparison was asked for.
    row->SetTipsPropertyInfo(Info("伤害附加", c.value, c.worn, c.compared));
    EXPECT_EQ(row->m_propertyValueTxt->text(), "<color=#dd21f9FF>" + std::to_string(c.value) + "</color>");
    EXPECT_EQ(Shown(row->m_upgradeImg.get()), *c.arrow != 0);
    // The sprite is checked only for a visible arrow, as a hidden one has no expected picture.
    if (*c.arrow) {
      EXPECT_EQ(row->m_upgradeImg->sprite(), c.arrow);
    }
  }
}

// Joins two sources in one row: the item's own attribute on the left, the slot's refining bonus on
// the right. At level 0 the slot gives 300, shown as 3.00%, and the next step adds 500 - 300 =
// 200, shown as 2.00%. A side without the attribute gets its fixed text.
TEST_F(AttributeRowsTest, TheRefiningRowTellsWhatTheItemAndTheSlotHave) {
  const auto* sword = Item(2001);
  auto* slots = Framework::DataSource::LobbyDS::Instance()->MainEquipmentComponent();
  struct Case {
    unsigned refineLevel;
    const char* name;
    const char* value;
    const char* next;
  };
  const Case cases[] = {
      {0, "会心一击", "1.20%", PropertyItem::kSlotLacks},
      {0, "杀怪修为", PropertyItem::kItemLacks, "插槽:3.00% + 2.00%"},
      {0, "伤害附加", PropertyItem::kItemLacks, PropertyItem::kSlotLacks},
      {1, "杀怪修为", PropertyItem::kItemLacks, "插槽:5.00%"},  // the last step: nothing to add
      {1, "攻击增加", PropertyItem::kItemLacks, "插槽:2.00%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at refine level " + std::to_string(c.refineLevel));
    // ShowJingLian takes no level; it finds the slot's step through this player data, so the level
    // has to be set before the call.
    slots->jinglianWuQi = c.refineLevel;
    row->ShowJingLian(c.name, *sword);
    EXPECT_EQ(row->m_propertyTxt->text(), std::string(c.name) + "：");
    EXPECT_EQ(row->m_propertyValueTxt->text(), c.value);
    EXPECT_EQ(row->m_nextPropertyValueTxt->text(), c.next);
    const auto look = LookOfProperty(c.name);
    // The slot's text takes the name's colour even when it only says that the slot has nothing.
    EXPECT_EQ(row->m_nextPropertyValueTxt->color, engine::Color(look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, 1));
  }
}

TEST_F(AttributeRowsTest, TheComparisonRowBlanksAMissingSide) {
  // This row is built by hand, so its four text references have to be set before it is filled.
  auto* made = engine::GameObject::Create("Comp", canvasRoot.get(), true);
  auto* comp = made->AddComponent<PropertyCompItem>();
  for (const char* n : {"A", "B", "C", "D"}) engine::GameObject::Create(n, made, true)->AddComponent<engine::Text>();
  comp->m_propertyTxt = engine::Ref<engine::Text>(made->Find("A")->GetComponent<engine::Text>());
  comp->m_propertyValueTxt = engine::Ref<engine::Text>(made->Find("B")->GetComponent<engine::Text>());
  comp->m_propertyNewTxt = engine::Ref<engine::Text>(made->Find("C")->GetComponent<engine::Text>());
  comp->m_propertyNewValueTxt = engine::Ref<engine::Text>(made->Find("D")->GetComponent<engine::Text>());
  const auto oldInfo = Info("攻击速度", 250), newInfo = Info("伤害吸收", 40);
  // The worn side and the new side are formatted separately: 250 becomes 2.50% under its name
  // while 40 stays plain under the other.
  comp->SetPropertyInfo(&oldInfo, &newInfo);
  EXPECT_EQ(comp->m_propertyTxt->text(), "攻击速度：");
  EXPECT_EQ(comp->m_propertyValueTxt->text(), "2.50%");
  EXPECT_EQ(comp->m_propertyNewTxt->text(), "伤害吸收：");
  EXPECT_EQ(comp->m_propertyNewValueTxt->text(), "40");
  // The left side was filled a moment ago, so a null must clear both of its texts rather than
  // leave them standing.
  comp->SetPropertyInfo(nullptr, &newInfo);
  EXPECT_EQ(comp->m_propertyTxt->text(), "");
  EXPECT_EQ(comp->m_propertyValueTxt->text(), "");
}

TEST_F(AttributeRowsTest, ThePopUpListsEightBaseAndTwelveAdditionalRowsAtEveryShowing) {
  // The shipped template has to be in the asset folder before the view is asked for.
  CopyShipped("main/ui/PlayerPropertyView.prefab");
  // Inactive children are left out, because a pool may hold rows that are not in use.
  auto names = [](engine::GameObject* list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list->childCount(); ++i)
      if (auto* c = list->GetChild(i); c->activeSelf()) out.push_back(c->GetComponent<PropertyItem>()->m_propertyTxt->text());
    return out;
  };
  // The second pass meets a view whose lists were already filled. If rows were added instead of
  // reused, the counts would grow to 16 and 24.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    Framework::Manager::ShowView(PlayerPropertyView::Key);
    Drain();
    engine->Step(3);
    const auto* m = Framework::Manager::UIManager::Instance()->Find("PlayerPropertyView");
    ASSERT_TRUE(m && m->UI);
    auto* view = m->UI->GetComponent<PlayerPropertyView>();
    const auto base = names(view->m_defaultPoolTransform.get());
    const auto added = names(view->m_AddPoolTransform.get());
    EXPECT_EQ(base, (std::vector<std::string>{"物理攻击：", "火焰伤害：", "冰霜伤害：", "毒素伤害：", "物理防御：", "火焰抵抗：",
                                              "冰霜抵抗：", "毒素抵抗："}));
    ASSERT_EQ(added.size(), 12u);
    EXPECT_EQ(added.front(), "生命上限：");
    EXPECT_EQ(added.back(), "防御成功率：");
    // Closes through the button, as a player would. The view is hidden by its scale and its object
    // stays, which is what makes the next pass a true second showing.
    view->m_closeBtn->onClick.Invoke();
    Drain();
    EXPECT_EQ(m->UI->transform()->localScale().x, 0.0f) << "hidden, kept";
  }
}

}  // namespace
