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
  // Set in Awake, so it tells whether the text had been filled in by then.
  bool awakeSawText = false;
  // The table is built on the first call and shared from then on. Each entry ties a name used in
  // templates to a member.
  static const FieldTable& Schema() {
    static const FieldTable table =
        FieldTable::Of<Label>().Field("text", &Label::text).Field("color", &Label::color).Field("size", &Label::size);
    return table;
  }
  void Awake() override { awakeSawText = !text.empty(); }
};

struct Panel : Component {
  // A template gives a reference as a path. For a Ref to a component the path names the object
  // that carries it; for a Ref to a GameObject it names the target itself.
  Ref<Label> title;
  Ref<GameObject> closeButton;
  std::vector<Ref<Label>> rows;
  // True only if both single references were bound before Awake ran.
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

// A value behind a setter, a field with an older name, and a step that orders a range.
struct Gauge : Component {
  float low = 0, high = 1;
  // Counts calls of the setter, so a test can tell a value that was set from one left at its
  // default.
  int sets = 0;
  float level() const { return level_; }
  void SetLevel(float v) {
    level_ = v;
    ++sets;
  }
  // Runs after the fields are read, when both ends are known. A low of 5 with a high of 2 becomes
  // 2 and 5.
  void Order() {
    if (high < low) std::swap(low, high);
  }
  static const FieldTable& Schema() {
    // Alias belongs to the field just before it, so "max" is another name for "high". The level
    // goes through its getter and setter, as the member itself is private.
    static const FieldTable table = FieldTable::Of<Gauge>()
                                        .Field("low", &Gauge::low)
                                        .Field("high", &Gauge::high)
                                        .Alias("max")
                                        .Field("level", &Gauge::level, &Gauge::SetLevel)
                                        .After(&Gauge::Order);
    return table;
  }

 private:
  float level_ = 0;
};

// Registered nowhere.
struct Unlisted : Component {};

class TemplateTest : public ::testing::Test {
 protected:
  // Registers the names that "type" may use in this engine. Unlisted is left out on purpose, for
  // the test that needs an unregistered component.
  void SetUp() override {
    auto& registry = ComponentRegistry::Of(engine);
    registry.Register<Label>("Label");
    registry.Register<Panel>("Panel");
    registry.Register<Gauge>("Gauge");
    // The loader looks in the library at the time of each call, so a test can add templates after
    // SetUp. A null result means the path is not found.
    Templates::SetLoader(engine, [this](const std::string& path) -> std::shared_ptr<const json> {
      auto it = library.find(path);
      return it == library.end() ? nullptr : std::make_shared<const json>(it->second);
    });
  }

  // The fixed path gives an unnamed root the name "Dialog" and appears in the error texts. The
  // text must be valid JSON, as json::parse throws otherwise.
  InstantiateResult Make(const char* text, GameObject* parent = nullptr) {
    return Templates::Instantiate(std::make_shared<const json>(json::parse(text)), "assets/main/ui/Dialog", parent);
  }

  Engine engine;
  std::map<std::string, json> library;
};

// The Panel sits on the root and points at children that come later in the text, so its paths can
// be bound only once the tree exists. Buttons starts inactive and Close says nothing about its own
// state.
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
  // Shows the order: the whole tree is built, its references are bound, and only then does Awake
  // run.
  EXPECT_TRUE(panel->refsReadyAtAwake);
  EXPECT_EQ(panel->title->text, "提示");
  EXPECT_EQ(panel->title->size, 24);
  // The hex digits are read as red, green, blue, alpha: FF 00 00 FF gives 1, 0, 0, 1.
  EXPECT_EQ(panel->title->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(panel->title->awakeSawText);
  EXPECT_EQ(panel->closeButton.get(), r.root->Find("Buttons/Close"));
  ASSERT_EQ(panel->rows.size(), 2u);
  EXPECT_EQ(panel->rows[1]->text, "内容");
  EXPECT_FALSE(r.root->Find("Buttons")->activeSelf());
  // Close is not switched off itself. It is inactive because its parent is.
  EXPECT_FALSE(r.root->Find("Buttons/Close")->activeInHierarchy());
  // The anchors span the parent's full width and the size adds 0, so 400 * (1 - 0) + 0 = 400.
  EXPECT_FLOAT_EQ(panel->title->gameObject()->rectTransform()->rect().width, 400);
}

TEST_F(TemplateTest, ErrorsNameTemplateAndObjectAndLeaveNothingBehind) {
  struct Case {
    const char* doc;
    const char* fragment;
  };
  // The path "." means the root, which has a Panel but no Label. 2147483648 is one more than a
  // 32-bit int can hold, so it is refused and not wrapped; 1e20 is far outside the range.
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
    // A fresh capture for each case, so an error logged by an earlier one cannot satisfy this
    // check.
    LogCapture log;
    auto r = Make(c.doc);
    EXPECT_EQ(r.root, nullptr) << c.doc;
    EXPECT_NE(r.error.find("template 'assets/main/ui/Dialog'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    EXPECT_TRUE(log.ContainsError(c.fragment));
    // Checked without running a frame: what was built before the error has already gone when
    // Instantiate returns.
    EXPECT_EQ(engine.scene().CountObjects(), 0u) << c.doc;
  }
}

TEST_F(TemplateTest, NestedTemplateKeepsItsOwnReferencesAndTakesOverrides) {
  // The path "Name" counts from the root of this template, wherever the template is placed.
  library["assets/main/ui/Cell"] = json::parse(R"({
    "components": [{"type": "Panel", "title": "Name"}],
    "children": [{"name": "Name", "components": [{"type": "Label", "text": "cell"}]}]})");
  // The same template is used twice under different names. The position and the active flag on the
  // using node are laid over what the template builds.
  auto r = Make(R"({"children": [{"name": "First", "template": "assets/main/ui/Cell", "position": [5, 0, 0]},
                                  {"name": "Second", "template": "assets/main/ui/Cell", "active": false}]})");
  ASSERT_TRUE(r.root) << r.error;
  GameObject* first = r.root->Find("First");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->transform()->localPosition().x, 5);
  // Each Cell binds to its own Name. Looked up from the outer root, "Name" would not be found, as
  // it is a grandchild there.
  EXPECT_EQ(first->GetComponent<Panel>()->title.get(), first->Find("Name")->GetComponent<Label>());
  EXPECT_FALSE(r.root->Find("Second")->activeSelf());
}

TEST_F(TemplateTest, RootNodeMayItselfBeAnotherTemplate) {
  library["assets/main/ui/Cell"] = json::parse(R"({
    "components": [{"type": "Panel", "title": "Name"}],
    "children": [{"name": "Name", "components": [{"type": "Label", "text": "cell"}]}]})");
  // The node's own name comes before the one taken from the file path, so the root is "Variant"
  // and not "Dialog".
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
  // The tree built above is still alive, so a failure is measured against this count and not
  // against zero.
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
  // The path "Tip/Text" counts from the template's root and not from the node that holds the
  // Panel. In a copy of Tip alone that path no longer fits, which is why the reference has to be
  // rebased.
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
  // The copy is added after the original, which is at index 0.
  EXPECT_EQ(copy->GetSiblingIndex(), 1);

  GameObject* plain = GameObject::Create("plain");
  LogCapture log;
  // An object made in code has no template behind it, so Clone returns null and logs the reason.
  EXPECT_EQ(Templates::Clone(plain, nullptr), nullptr);
  EXPECT_TRUE(log.ContainsError("not made from a template"));
}

TEST_F(TemplateTest, FieldTablesReadSettersOlderNamesAndOrderTheValuesAfterwards) {
  auto r = Make(R"({"children": [
      {"name": "A", "components": [{"type": "Gauge", "low": 5, "max": 2}]},
      {"name": "B", "components": [{"type": "Gauge", "high": 3, "max": 9, "level": 0.5}]},
      {"name": "C", "components": [{"type": "Gauge", "level": "full"}]}]})");
  // One bad field in C fails the whole template, though A and B are sound.
  EXPECT_EQ(r.root, nullptr);
  EXPECT_NE(r.error.find("object 'Dialog/C': component 'Gauge': field 'level' must be a number"), std::string::npos)
      << r.error;
  r = Make(R"({"children": [
      {"name": "A", "components": [{"type": "Gauge", "low": 5, "max": 2}]},
      {"name": "B", "components": [{"type": "Gauge", "high": 3, "max": 9, "level": 0.5}]}]})");
  ASSERT_TRUE(r.root) << r.error;
  auto* a = r.root->Find("A")->GetComponent<Gauge>();
  // The template gives low 5 and, through "max", high 2. The ordering step then swaps them.
  EXPECT_EQ(a->low, 2);
  EXPECT_EQ(a->high, 5);
  EXPECT_EQ(a->sets, 0);  // a value behind a setter is set only when the template names it
  auto* b = r.root->Find("B")->GetComponent<Gauge>();
  EXPECT_EQ(b->high, 3);  // the field's own name wins over the older one
  EXPECT_EQ(b->level(), 0.5f);
  // Set once, by the one "level" in the template. The getter alone does not count.
  EXPECT_EQ(b->sets, 1);
}

TEST_F(TemplateTest, ALookupByFieldNameAnswersWhatTheFieldPointsAtNow) {
  auto r = Make(kDialog);
  ASSERT_TRUE(r.root) << r.error;
  auto* panel = r.root->GetComponent<Panel>();
  // Added by code and not by the template: the lookup needs only the type's table and a live
  // component.
  auto* gauge = r.root->AddComponent<Gauge>();
  using Kind = FieldTable::Reference::Kind;
  // The targets are the exact pointers expected, in order. They stay empty for plain values and
  // for names the table does not know.
  struct Case {
    const Component* component;
    const char* field;
    Kind kind;
    std::vector<const Object*> targets;
  };
  const Case cases[] = {
      {panel, "title", Kind::Single, {panel->title.get()}},
      {panel, "close", Kind::Single, {r.root->Find("Buttons/Close")}},  // an object, not a component
      {panel, "rows", Kind::List, {panel->rows[0].get(), panel->rows[1].get()}},
      {panel, "closeButton", Kind::Missing, {}},  // the member's name is not the field's
      {gauge, "high", Kind::Value, {}},
      {gauge, "level", Kind::Value, {}},
      {gauge, "max", Kind::Missing, {}},  // an older name reads templates only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Taking typeid of a reference to a polymorphic object gives its run-time type, so the
    // registry finds Panel or Gauge and not Component.
    const Component& component = *c.component;
    const FieldTable::Reference found = ComponentRegistry::Of(engine).FindType(typeid(component))->fields->Lookup(component, c.field);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(std::vector<const Object*>(found.targets.begin(), found.targets.end()), c.targets);
  }
  // A destroyed target reads as empty, in its place in the list.
  DestroyImmediate(r.root->Find("Body"));
  // The second row was the Label on Body, which went with its object. The list keeps its length,
  // so the indexes of the other rows still hold.
  const auto rows = Panel::Schema().Lookup(*panel, "rows");
  ASSERT_EQ(rows.targets.size(), 2u);
  EXPECT_EQ(rows.targets[0], panel->title.get());
  EXPECT_EQ(rows.targets[1], nullptr);
}

TEST_F(TemplateTest, CloneCopiesTheLiveObjectNotItsTemplate) {
  auto r = Make(kDialog);
  ASSERT_TRUE(r.root) << r.error;
  GameObject* root = r.root;
  GameObject* titleObject = root->Find("Title");
  GameObject* body = root->Find("Body");
  auto* title = titleObject->GetComponent<Label>();
  // From here on the live tree is moved away from its template. A copy rebuilt from the template
  // alone would fail the checks further down.
  title->text = "改过";
  title->size = 30;
  titleObject->rectTransform()->SetAnchoredPosition({5, -7});
  titleObject->rectTransform()->SetSizeDelta({10, 44});
  body->transform()->SetLocalPosition({1, 2, 3});
  body->transform()->SetLocalEulerAngles({0, 0, 30});
  body->transform()->SetLocalScale({2, 2, 2});
  // Only the component is switched off, not its object, so this covers a state separate from the
  // active flags.
  body->GetComponent<Label>()->SetEnabled(false);
  body->SetLayer("Master");
  body->SetTag("Player");
  // Both flags become the opposite of what the template gives: Buttons goes on and Close goes off.
  root->Find("Buttons")->SetActive(true);
  root->Find("Buttons/Close")->SetActive(false);
  // What code added after the instantiation is part of the object now.
  GameObject* extra = GameObject::Create("Extra", body);
  extra->AddComponent<Label>()->text = "代码";
  // Makes a third row that no template path describes, so the copy must find its target by its
  // place in the live tree.
  root->GetComponent<Panel>()->rows.push_back(Ref<Label>(extra->GetComponent<Label>()));

  // With no parent the given position is also the world position, hence the x of 100 below.
  GameObject* copy = Templates::Clone(root, nullptr, {100, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Dialog");
  EXPECT_EQ(copy->layer(), "UI");
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 100);
  // Same children in the same order. Extra is not among them because it hangs under Body.
  ASSERT_EQ(copy->childCount(), 3u);
  EXPECT_EQ(copy->GetChild(0)->name(), "Title");
  EXPECT_EQ(copy->GetChild(1)->name(), "Body");
  EXPECT_EQ(copy->GetChild(2)->name(), "Buttons");

  auto* copiedTitle = copy->Find("Title")->GetComponent<Label>();
  EXPECT_EQ(copiedTitle->text, "改过");
  EXPECT_EQ(copiedTitle->size, 30);
  EXPECT_EQ(copiedTitle->color, Color(1, 0, 0, 1));  // from the template, still as it was
  // The changed text was in place before the copy's Awake ran, just as in a first instantiation.
  EXPECT_TRUE(copiedTitle->awakeSawText);
  const RectTransform* rt = copy->Find("Title")->rectTransform();
  EXPECT_EQ(rt->anchoredPosition(), Vector2(5, -7));
  EXPECT_EQ(rt->sizeDelta(), Vector2(10, 44));
  EXPECT_EQ(rt->anchorMin(), Vector2(0, 1));
  // The full 400 of the parent plus the changed size of 10 gives 410.
  EXPECT_FLOAT_EQ(rt->rect().width, 410);  // stretched across the copy's own 400 wide root

  GameObject* copiedBody = copy->Find("Body");
  EXPECT_EQ(copiedBody->transform()->localPosition(), Vector3(1, 2, 3));
  // Compared with a tolerance, since an angle that passes through a rotation need not come back
  // exact.
  EXPECT_NEAR(copiedBody->transform()->localEulerAngles().z, 30, 1e-4);
  EXPECT_EQ(copiedBody->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(copiedBody->GetComponent<Label>()->enabled());
  EXPECT_EQ(copiedBody->layer(), "Master");
  EXPECT_EQ(copiedBody->tag(), "Player");
  EXPECT_TRUE(copy->Find("Buttons")->activeSelf());
  EXPECT_FALSE(copy->Find("Buttons/Close")->activeSelf());
  ASSERT_TRUE(copy->Find("Body/Extra"));
  EXPECT_EQ(copy->Find("Body/Extra")->GetComponent<Label>()->text, "代码");

  // References into the copied tree point at the copies, and Awake saw them bound.
  auto* panel = copy->GetComponent<Panel>();
  EXPECT_TRUE(panel->refsReadyAtAwake);
  EXPECT_EQ(panel->title.get(), copiedTitle);
  EXPECT_EQ(panel->closeButton.get(), copy->Find("Buttons/Close"));
  // Two rows from the template and the one pushed by code.
  ASSERT_EQ(panel->rows.size(), 3u);
  EXPECT_EQ(panel->rows[1].get(), copiedBody->GetComponent<Label>());
  EXPECT_EQ(panel->rows[2].get(), copy->Find("Body/Extra")->GetComponent<Label>());

  // A copy of a copy is a copy of the same template.
  GameObject* again = Templates::Clone(copy, nullptr);
  ASSERT_TRUE(again);
  // The changed text survives a second copy, so each clone reads the object it is given and not
  // the template's first text.
  EXPECT_EQ(again->Find("Title")->GetComponent<Label>()->text, "改过");
}

TEST_F(TemplateTest, CloneKeepsReferencesThatLeaveTheCopiedTree) {
  // Tip's Panel has all the kinds of target: one outside the copied tree (Heading), the copied
  // object itself (Tip) and one inside it (Tip/Text).
  auto r = Make(R"({"children": [
      {"name": "Heading", "components": [{"type": "Label", "text": "h"}]},
      {"name": "Tip", "components": [{"type": "Panel", "title": "Heading", "close": "Tip", "rows": ["Tip/Text", "Heading"]}],
       "children": [{"name": "Text", "components": [{"type": "Label", "text": "t"}]}]}]})");
  ASSERT_TRUE(r.root) << r.error;
  GameObject* proto = r.root->Find("Tip");
  auto* heading = r.root->Find("Heading")->GetComponent<Label>();
  GameObject* copy = Templates::Clone(proto, r.root);
  ASSERT_TRUE(copy);
  auto* panel = copy->GetComponent<Panel>();
  EXPECT_EQ(panel->title.get(), heading);    // outside the copy: the same label
  EXPECT_EQ(panel->closeButton.get(), copy);  // the copied object itself: the copy
  ASSERT_EQ(panel->rows.size(), 2u);
  // One list can mix both rules: this entry moves to the copy's own Text, while the next still
  // points outside.
  EXPECT_EQ(panel->rows[0].get(), copy->Find("Text")->GetComponent<Label>());
  EXPECT_EQ(panel->rows[1].get(), heading);
  // The original keeps its own.
  EXPECT_EQ(proto->GetComponent<Panel>()->closeButton.get(), proto);
}

TEST_F(TemplateTest, CloneRefusesAnUnregisteredComponentAndNamesIt) {
  auto r = Make(kDialog);
  ASSERT_TRUE(r.root) << r.error;
  // Without a registration there is no name to make the component by and no table to copy its
  // fields with.
  r.root->Find("Body")->AddComponent<Unlisted>();
  const size_t before = engine.scene().CountObjects();
  LogCapture log;
  // The whole copy is refused and not made without the component. The error gives the C++ type
  // name, the object's path and the root being copied.
  EXPECT_EQ(Templates::Clone(r.root, nullptr), nullptr);
  EXPECT_TRUE(log.ContainsError("cannot copy 'Dialog': component (anonymous namespace)::Unlisted on 'Dialog/Body' is not registered"));
  EXPECT_EQ(engine.scene().CountObjects(), before);
}

TEST_F(TemplateTest, EachEngineHasItsOwnRegistrationsAndLoader) {
  library["assets/main/ui/Cell"] = json::parse(R"({"components": [{"type": "Label", "text": "cell"}]})");
  {
    Engine second;  // the current engine while it lives
    LogCapture log;
    // Make works on the current engine, which is now second, so the names registered in SetUp do
    // not count here.
    EXPECT_EQ(Make(R"({"components": [{"type": "Label"}]})").root, nullptr);
    EXPECT_TRUE(log.ContainsError("unknown component 'Label'"));
    // The path is in the library, but only the fixture's engine was given a loader that reads it.
    EXPECT_EQ(Make(R"({"template": "assets/main/ui/Cell"})").root, nullptr);
    EXPECT_TRUE(log.ContainsError("no template loader for 'assets/main/ui/Cell'"));
    ComponentRegistry::Of(second).Register<Label>("Label");
    EXPECT_TRUE(Make(R"({"components": [{"type": "Label"}]})").root);
    EXPECT_FALSE(ComponentRegistry::Of(engine).Has("Unlisted"));
  }
  // With second gone, the fixture's engine is current again and still has its registrations and
  // its loader.
  auto r = Make(R"({"template": "assets/main/ui/Cell"})");
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_EQ(r.root->GetComponent<Label>()->text, "cell");
}

TEST_F(TemplateTest, ANameGivenToAnotherTypeNoLongerStandsForTheOldOne) {
  auto& registry = ComponentRegistry::Of(engine);
  registry.Register<Label>("Caption");  // a second name
  // Label keeps "Caption" as its only name, while Gauge now has two.
  registry.Register<Gauge>("Label");    // the first name now makes gauges
  ASSERT_TRUE(registry.FindType(typeid(Label)));
  EXPECT_EQ(registry.FindType(typeid(Label))->name, "Caption");  // what a copy of a label is made by
  // Taking over a further name does not change the name a type is already found by.
  EXPECT_EQ(registry.FindType(typeid(Gauge))->name, "Gauge");
  registry.Register<Gauge>("Caption");
  // Its last name has been taken, so the type counts as unregistered and the lookup gives null.
  EXPECT_EQ(registry.FindType(typeid(Label)), nullptr);
  auto r = Make(R"({"components": [{"type": "Label"}]})");
  ASSERT_TRUE(r.root) << r.error;
  // Reading a template goes from name to type, so "Label" now builds a Gauge.
  EXPECT_TRUE(r.root->GetComponent<Gauge>());
}

}  // namespace
