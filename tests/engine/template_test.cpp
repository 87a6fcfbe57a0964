// Templates: building trees with components, fields and references, and the errors they report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Label : Component {
  std::string text;
  Color color;
  int size = 10;
  bool awakeSawText = false;
  static const FieldTable& Schema() {
    static const FieldTable table =
        FieldTable::Of<Label>().Field("text", &Label::text).Field("color", &Label::color).Field("size", &Label::size);
    return table;
  }
  void Awake() override { awakeSawText = !text.empty(); }
};

struct Panel : Component {
  Ref<Label> title;
  Ref<GameObject> closeButton;
  std::vector<Ref<Label>> rows;
  bool refsReadyAtAwake = false;
  static const FieldTable& Schema() {
    static const FieldTable table = FieldTable::Of<Panel>()
                                        .Field("title", &Panel::title)
                                        .Field("close", &Panel::closeButton)
                                        .Field("rows", &Panel::rows);
    return table;
  }
  void Awake() override { refsReadyAtAwake = title && closeButton; }
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = ComponentRegistry::Of(engine);
    registry.Register<Label>("Label");
    registry.Register<Panel>("Panel");
    Templates::SetLoader(engine, [this](const std::string& path) -> std::shared_ptr<const json> {
      auto it = library.find(path);
      return it == library.end() ? nullptr : std::make_shared<const json>(it->second);
    });
  }

  InstantiateResult Make(const char* text, GameObject* parent = nullptr) {
    return Templates::Instantiate(std::make_shared<const json>(json::parse(text)), "assets/main/ui/Dialog", parent);
  }

  Engine engine;
  std::map<std::string, json> library;
};

const char* kDialog = R"({
  "rect": {"size": [400, 300]},
  "layer": "UI",
  "components": [{"type": "Panel", "title": "Title", "close": "Buttons/Close", "rows": ["Title", "Body"]}],
  "children": [
    {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pos": [0, -20], "size": [0, 40]},
     "components": [{"type": "Label", "text": "提示", "color": "#FF0000FF", "size": 24}]},
    {"name": "Body", "components": [{"type": "Label", "text": "内容"}]},
    {"name": "Buttons", "active": false, "children": [{"name": "Close"}]}
  ]
})";

TEST_F(TemplateTest, BuildsTreeWithFieldsAndReferencesBeforeAwake) {
  auto r = Make(kDialog);
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_EQ(r.root->name(), "Dialog");  // root named after the template file
  EXPECT_EQ(r.root->layer(), "UI");
  auto* panel = r.root->GetComponent<Panel>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->refsReadyAtAwake);
  EXPECT_EQ(panel->title->text, "提示");
  EXPECT_EQ(panel->title->size, 24);
  EXPECT_EQ(panel->title->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(panel->title->awakeSawText);
  EXPECT_EQ(panel->closeButton.get(), r.root->Find("Buttons/Close"));
  ASSERT_EQ(panel->rows.size(), 2u);
  EXPECT_EQ(panel->rows[1]->text, "内容");
  EXPECT_FALSE(r.root->Find("Buttons")->activeSelf());
  EXPECT_FALSE(r.root->Find("Buttons/Close")->activeInHierarchy());
  EXPECT_FLOAT_EQ(panel->title->gameObject()->rectTransform()->rect().width, 400);
}

TEST_F(TemplateTest, ErrorsNameTemplateAndObjectAndLeaveNothingBehind) {
  struct Case {
    const char* doc;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'Dialog/A': unknown component 'Nope'"},
      {R"({"components": [{"type": "Label", "size": "big"}]})", "field 'size' must be a number"},
      {R"({"components": [{"type": "Label", "color": "#XYZ"}]})", "field 'color'"},
      {R"({"components": [{"type": "Panel", "title": "Missing"}]})", "refers to missing 'Missing'"},
      {R"({"components": [{"type": "Panel", "title": "."}]})", "lacks the expected component"},
      {R"({"components": [{"nottype": 1}]})", "needs a \"type\""},
      {R"({"position": [1, 2]})", "'position' must be [x, y, z]"},
      {R"({"template": "assets/none"})", "template 'assets/none' not found"},
      {R"({"components": [{"type": "Label", "size": 1e20}]})", "field 'size' must be a whole number"},
      {R"({"components": [{"type": "Label", "size": 2147483648}]})", "field 'size' must be a whole number"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto r = Make(c.doc);
    EXPECT_EQ(r.root, nullptr) << c.doc;
    EXPECT_NE(r.error.find("template 'assets/main/ui/Dialog'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    EXPECT_TRUE(log.ContainsError(c.fragment));
    EXPECT_EQ(engine.scene().CountObjects(), 0u) << c.doc;
  }
}

TEST_F(TemplateTest, NestedTemplateKeepsItsOwnReferencesAndTakesOverrides) {
  library["assets/main/ui/Cell"] = json::parse(R"({
    "components": [{"type": "Panel", "title": "Name"}],
    "children": [{"name": "Name", "components": [{"type": "Label", "text": "cell"}]}]})");
  auto r = Make(R"({"children": [{"name": "First", "template": "assets/main/ui/Cell", "position": [5, 0, 0]},
                                  {"name": "Second", "template": "assets/main/ui/Cell", "active": false}]})");
  ASSERT_TRUE(r.root) << r.error;
  GameObject* first = r.root->Find("First");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->transform()->localPosition().x, 5);
  EXPECT_EQ(first->GetComponent<Panel>()->title.get(), first->Find("Name")->GetComponent<Label>());
  EXPECT_FALSE(r.root->Find("Second")->activeSelf());
}

TEST_F(TemplateTest, RootNodeMayItselfBeAnotherTemplate) {
  library["assets/main/ui/Cell"] = json::parse(R"({
    "components": [{"type": "Panel", "title": "Name"}],
    "children": [{"name": "Name", "components": [{"type": "Label", "text": "cell"}]}]})");
  auto r = Make(R"({"template": "assets/main/ui/Cell", "name": "Variant", "position": [3, 0, 0]})");
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_EQ(r.root->name(), "Variant");
  EXPECT_FLOAT_EQ(r.root->transform()->localPosition().x, 3);
  EXPECT_EQ(r.root->GetComponent<Panel>()->title.get(), r.root->Find("Name")->GetComponent<Label>());

  // A failure inside the inner template, or in the overrides after it was built, leaves nothing.
  library["assets/main/ui/Broken"] = json::parse(R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  struct Case {
    const char* doc;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"template": "assets/main/ui/Cell", "position": [1]})", "'position' must be [x, y, z]"},
      {R"({"template": "assets/main/ui/Broken"})", "unknown component 'Nope'"},
  };
  const size_t before = engine.scene().CountObjects();
  for (const Case& c : cases) {
    LogCapture log;
    auto bad = Make(c.doc);
    EXPECT_EQ(bad.root, nullptr) << c.doc;
    EXPECT_TRUE(log.ContainsError(c.fragment)) << c.doc;
    EXPECT_EQ(engine.scene().CountObjects(), before) << c.doc;
  }
}

TEST_F(TemplateTest, CloneCopiesAnInnerNodeAndRebasesReferences) {
  auto r = Make(R"({"children": [{"name": "Tip", "active": false,
      "components": [{"type": "Panel", "title": "Tip/Text"}],
      "children": [{"name": "Text", "components": [{"type": "Label", "text": "t"}]}]}]})");
  ASSERT_TRUE(r.root) << r.error;
  GameObject* proto = r.root->Find("Tip");
  GameObject* copy = Templates::Clone(proto, r.root);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Tip");
  EXPECT_EQ(copy->GetComponent<Panel>()->title.get(), copy->Find("Text")->GetComponent<Label>());
  EXPECT_NE(copy, proto);
  EXPECT_EQ(copy->GetSiblingIndex(), 1);

  GameObject* plain = GameObject::Create("plain");
  LogCapture log;
  EXPECT_EQ(Templates::Clone(plain, nullptr), nullptr);
  EXPECT_TRUE(log.ContainsError("not made from a template"));
}

}  // namespace
