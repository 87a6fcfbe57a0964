// Scripted input by view and field name: the steps a script file may hold, and how the script
// player presses, drags and types through the real pointer path on a small probe view opened by
// the view manager.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/Launch/InputScript.h"
#include "app/Launch/ScriptPlayer.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "framework/Install.h"
#include "framework/Views/BaseView.h"
#include "tests/kit/ViewWorld.h"

namespace {

using Framework::ScriptPlayer;
using Framework::ScriptStep;
using Framework::Manager::UIRootLayer;
using nlohmann::json;

// ---- the steps of a script file ----

TEST(InputScript, ReadsEveryStepWithItsLineAndSkipsBlanksAndComments) {
  // The sample mixes a CRLF ending, an empty line, leading blanks and trailing blanks and tabs, so
  // the values below also show what the parser trims.
  std::string error;
  const auto steps = Framework::ParseInputScript(
      "# the offline pop-up\r\n"
      "\n"
      "  wait 1.5\n"
      "press LiXianShouYiView m_closeBtn\n"
      "press SkillItemView#2 m_toggleList[1]\n"
      "drag MoveJoyView . -20 150.5\t\n"
      "type NameView m_input  李四 and  friends \n"
      "type NameView m_input\n",
      error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 6u);
  const ScriptStep& wait = (*steps)[0];
  EXPECT_EQ(wait.verb, ScriptStep::Verb::Wait);
  // Lines count from 1 and include the comment and the empty line before this step, so an error
  // can point at the line as an editor shows it.
  EXPECT_EQ(wait.line, 3);
  EXPECT_EQ(wait.seconds, 1.5);
  const ScriptStep& press = (*steps)[1];
  EXPECT_EQ(press.verb, ScriptStep::Verb::Press);
  EXPECT_EQ(press.target, "LiXianShouYiView");
  // 0 means that the target had no #N, which is why N itself starts from 1.
  EXPECT_EQ(press.ordinal, 0);
  EXPECT_EQ(press.field, "m_closeBtn");
  EXPECT_FALSE(press.index);
  const ScriptStep& nth = (*steps)[2];
  EXPECT_EQ(nth.target, "SkillItemView");
  EXPECT_EQ(nth.ordinal, 2);
  EXPECT_EQ(nth.field, "m_toggleList");
  // The brackets are split off the field's name, and the index counts from 0, unlike the ordinal.
  EXPECT_EQ(nth.index, 1u);
  const ScriptStep& drag = (*steps)[3];
  EXPECT_EQ(drag.verb, ScriptStep::Verb::Drag);
  EXPECT_EQ(drag.field, ".");
  EXPECT_EQ(drag.dx, -20.0f);
  EXPECT_EQ(drag.dy, 150.5f);
  // The step keeps its own line without the trailing tab, so a failure can quote it.
  EXPECT_EQ(drag.text, "drag MoveJoyView . -20 150.5");
  // The text is the rest of the line: inner blanks kept, the ones at the end not.
  EXPECT_EQ((*steps)[4].typed, "李四 and  friends");
  // A type step without text is valid and gives an empty string, which is how a script clears a
  // field.
  EXPECT_EQ((*steps)[5].typed, "");
}

TEST(InputScript, AMalformedLineIsRefusedByItsNumber) {
  struct Case {
    const char* line;
    const char* fragment;
  };
  // Verbs are matched by case, and a number must be in range as well as readable: "1e10" parses as
  // a number and is still refused. The first UTF-8 case has a lead byte followed by a byte that
  // cannot continue it.
  const Case cases[] = {
      {"jump LiXianShouYiView m_closeBtn", "unknown step \"jump\""},
      {"Press LiXianShouYiView m_closeBtn", "unknown step"},
      {"wait", "wait wants seconds"},
      {"wait soon", "wait wants seconds"},
      {"wait -1", "wait wants seconds"},
      {"wait nan", "wait wants seconds"},
      {"wait 1e10", "wait wants seconds"},
      {"wait 1 2", "more than wait takes"},
      {"press LiXianShouYiView", "press wants TARGET FIELD"},
      {"press LiXianShouYiView m_closeBtn extra", "more than press takes"},
      {"press SkillItemView#0 m_btn", "Class#N with N from 1"},
      {"press SkillItemView# m_btn", "Class#N"},
      {"press SkillItemView#x m_btn", "Class#N"},
      {"press #2 m_btn", "Class#N"},
      {"press ../etc/passwd m_btn", "a view name"},
      {"press View m_list[", "FIELD[i]"},
      {"press View m_list[-1]", "FIELD[i]"},
      {"press View m_list[1]x", "FIELD[i]"},
      {"press View m_list[]", "FIELD[i]"},
      {"press View a/b", "a field name"},
      {"drag View m_pad 10", "drag wants DX DY"},
      {"drag View m_pad 10 up", "drag wants DX DY"},
      {"drag View m_pad 10 1e6", "drag wants DX DY"},
      {"type View", "type wants TARGET FIELD"},
      {"type View m_input \xC3\x28", "UTF-8"},
      {"type View m_input \xED\xA0\x80", "UTF-8"},  // a surrogate
      {"type View m_input \xC0\xAF", "UTF-8"},      // an overlong '/'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    // The bad line stands third, after a good step and a comment, and a good step follows it. One
    // bad line must refuse the whole script, not just drop its own step.
    const auto steps = Framework::ParseInputScript(std::string("wait 0\n# next\n") + c.line + "\nwait 1\n", error);
    EXPECT_FALSE(steps);
    EXPECT_NE(error.find("line 3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

// ---- the probe view ----

// A cell of a list that holds its own button.
struct ProbeCell : engine::Component {
  engine::Ref<engine::Button> m_btn;
  int clicks = 0;
  // The key given here must be the one the template uses for the field, since the reference is
  // filled through it. The table is built once, on the first call.
  static const engine::FieldTable& Schema() {
    static const engine::FieldTable table = engine::FieldTable::Of<ProbeCell>().Field("m_btn", &ProbeCell::m_btn);
    return table;
  }
  void Awake() override {
    // A cell without a bound button is left alone and simply counts nothing.
    if (auto* b = m_btn.get()) b->onClick.AddListener(this, [this] { ++clicks; });
  }
};

// A surface that records the pointer events it receives.
struct DragPad : engine::Component,
                 engine::IPointerDownHandler,
                 engine::IPointerUpHandler,
                 engine::IBeginDragHandler,
                 engine::IDragHandler,
                 engine::IEndDragHandler {
  struct Seen {
    std::string what;
    int64_t frame;
    engine::Vector2 at;
  };
  // Events stay in the order they arrived, each with its frame number, so a test can check both
  // their sequence and how long the touch lasted.
  std::vector<Seen> seen;
  void Note(const char* what, const engine::PointerEventData& e) {
    seen.push_back({what, engine::Time::frameCount(), e.position});
  }
  void OnPointerDown(engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("up", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Note("begin", e); }
  void OnDrag(engine::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Note("end", e); }
};

// The view offers one field of each sort a script may name: buttons, a list, input fields,
// components that are no control themselves, and a plain number. Its counters and text lists
// record what reached the listeners, so the tests see the effect of a tap and not just that the
// player sent one.
struct ProbeView : BaseView {
  engine::Ref<engine::Button> m_okBtn, m_offBtn, m_coveredBtn, m_hiddenBtn;
  std::vector<engine::Ref<engine::Toggle>> m_tabs;
  engine::Ref<engine::InputField> m_nameInput, m_offInput;
  engine::Ref<DragPad> m_pad;
  engine::Ref<ProbeCell> m_cell;
  // A plain number among the fields, there for the step that must fail because the field holds no
  // control.
  int m_count = 0;
  int ok = 0, off = 0, covered = 0;
  // Both input fields add to ended, so an edit that wrongly ended on the disabled one would show
  // there too.
  std::vector<std::string> changed, ended;

  static const engine::FieldTable& Schema() {
    static const engine::FieldTable table = engine::FieldTable::Of<ProbeView>()
                                                .Field("m_okBtn", &ProbeView::m_okBtn)
                                                .Field("m_offBtn", &ProbeView::m_offBtn)
                                                .Field("m_coveredBtn", &ProbeView::m_coveredBtn)
                                                .Field("m_hiddenBtn", &ProbeView::m_hiddenBtn)
                                                .Field("m_tabs", &ProbeView::m_tabs)
                                                .Field("m_nameInput", &ProbeView::m_nameInput)
                                                .Field("m_offInput", &ProbeView::m_offInput)
                                                .Field("m_pad", &ProbeView::m_pad)
                                                .Field("m_cell", &ProbeView::m_cell)
                                                .Field("m_count", &ProbeView::m_count);
    return table;
  }
  // These references are used without a check, so a template for this view must bind all five. The
  // hidden button has no listener, as no test expects a tap to reach it.
  void Awake() override {
    m_okBtn->onClick.AddListener(this, [this] { ++ok; });
    m_offBtn->onClick.AddListener(this, [this] { ++off; });
    m_coveredBtn->onClick.AddListener(this, [this] { ++covered; });
    m_nameInput->onValueChanged.AddListener(this, [this](const std::string& t) { changed.push_back(t); });
    m_nameInput->onEndEdit.AddListener(this, [this](const std::string& t) { ended.push_back(t); });
    m_offInput->onEndEdit.AddListener(this, [this](const std::string& t) { ended.push_back(t); });
  }
};

// The names registered here are those the template gives as component types and those a script
// uses in Class#N.
void InstallProbe(engine::Engine& engine) {
  Framework::InstallFramework(engine);
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<ProbeView>("ProbeView");
  registry.Register<ProbeCell>("ProbeCell");
  registry.Register<DragPad>("DragPad");
}

// A node centred on its parent at `pos` (pixels from the centre, y up).
json Node(const char* name, float x, float y, float w, float h, json components, json children = json::array()) {
  // Both anchors sit at the parent's middle, so pos is an offset from there and size is the node's
  // full width and height.
  return {{"name", name},
          {"layer", "UI"},
          {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pos", {x, y}}, {"size", {w, h}}}},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}
json Pressable(const char* control, json extra = json::object()) {
  // Keys in extra are merged over the control's own, which is how a caller disables a control or
  // gives an input field its text.
  json c = {{"type", control}};
  c.update(extra);
  return json::array({{{"type", "Image"}, {"color", "#FFFFFFFF"}}, c});
}

// The probe laid out on the 720x1280 screen (centre 360, 640): a button, a disabled one, one
// under a cover, a hidden one, three tabs, two input fields (one disabled), four cells (the
// second hidden) and a drag pad.
std::string ProbeTemplate() {
  json cells = json::array();
  const char* names[] = {"Cell0", "Cell1", "Cell2", "Cell3"};
  for (int i = 0; i < 4; ++i) {
    // The centres fall at x = -240, -80, 80 and 240; with a width of 140 this leaves 20 pixels
    // between neighbours, so a tap on one centre cannot hit another cell.
    json cell = Node(names[i], -240.0f + 160.0f * static_cast<float>(i), 0, 140, 80, Pressable("Button"));
    // The path starts at the template's root, not at the cell, although the component sits on the
    // cell itself.
    cell["components"].push_back({{"type", "ProbeCell"}, {"m_btn", std::string("Cells/") + names[i]}});
    // With this cell inactive, the shown cells are Cell0, Cell2 and Cell3, so ProbeCell#2 means
    // Cell2.
    if (i == 1) cell["active"] = false;
    cells.push_back(cell);
  }
  json hidden = Node("Hidden", 0, 200, 200, 80, Pressable("Button"));
  hidden["active"] = false;
  // The root stretches over its whole parent, so its children's offsets count from the centre of
  // the screen. Cover follows Covered in the list and has the same centre but a larger size,
  // 300x120 against 200x80, so it hides that button completely.
  json root = {
      {"name", "ScriptProbe"},
      {"layer", "UI"},
      {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pos", {0, 0}}, {"size", {0, 0}}}},
      {"components",
       {{{"type", "ProbeView"},
         {"m_okBtn", "Ok"},
         {"m_offBtn", "Off"},
         {"m_coveredBtn", "Covered"},
         {"m_hiddenBtn", "Hidden"},
         {"m_tabs", {"Tabs/Tab0", "Tabs/Tab1", "Tabs/Tab2"}},
         {"m_nameInput", "Name"},
         {"m_offInput", "OffName"},
         {"m_pad", "Pad"},
         {"m_cell", "Cells/Cell2"},
         {"m_count", 7}}}},
      {"children",
       {Node("Ok", 0, 500, 200, 80, Pressable("Button")),
        Node("Off", 0, 400, 200, 80, Pressable("Button", {{"interactable", false}})),
        Node("Covered", 0, 300, 200, 80, Pressable("Button")),
        Node("Cover", 0, 300, 300, 120, json::array({{{"type", "Image"}, {"color", "#000000FF"}}})),
        hidden,
        Node("Tabs", 0, 100, 720, 80, json::array(),
             {Node("Tab0", -200, 0, 150, 80, Pressable("Toggle")), Node("Tab1", 0, 0, 150, 80, Pressable("Toggle")),
              Node("Tab2", 200, 0, 150, 80, Pressable("Toggle"))}),
        Node("Name", -150, 0, 260, 70, Pressable("InputField", {{"text", "旧名"}})),
        Node("OffName", 150, 0, 260, 70, Pressable("InputField", {{"text", "旧名"}, {"interactable", false}})),
        Node("Cells", 0, -120, 720, 80, json::array(), cells),
        Node("Pad", 0, -400, 600, 300, json::array({{{"type", "Image"}, {"color", "#FFFFFF40"}}, {{"type", "DragPad"}}}))}}};
  return root.dump();
}

class ScriptPlayerTest : public viewkit::ViewWorldTest {
 protected:
  // The prefab is written before any test body runs, so Open finds it under the same name and
  // bundle.
  ScriptPlayerTest() : ViewWorldTest(&InstallProbe, {UIRootLayer::Load}) {
    Write("assets/main/ui/ScriptProbe.prefab", ProbeTemplate());
  }
  // A failed ASSERT here leaves only this helper, not the test that called it.
  void Open() {
    Show(UIRootLayer::Load, "ScriptProbe", "main");
    ASSERT_TRUE(IsOpen("ScriptProbe"));
  }
  ProbeView* Probe() { return View<ProbeView>("ScriptProbe"); }
  // The cell is looked up through the object tree and not through the script player, so the counts
  // do not depend on the code under test. The view must have been opened before.
  ProbeCell* Cell(const char* name) {
    auto* root = Framework::Manager::UIManager::Instance()->Find("ScriptProbe")->UI.get();
    return root->Find(std::string("Cells/") + name)->GetComponent<ProbeCell>();
  }

  // Runs a script as the game does (a frame, then the player), until it ends or `seconds` pass.
  std::unique_ptr<ScriptPlayer> Play(const std::string& text, double seconds = 5) {
    std::string error;
    auto steps = Framework::ParseInputScript(text, error);
    EXPECT_TRUE(steps) << error;
    auto player = std::make_unique<ScriptPlayer>(*engine, steps ? *steps : std::vector<ScriptStep>{});
    // The time is a limit, not a duration, as Frames stops as soon as the player is done or has
    // failed. It must be longer than the player's grace, or a step that finds nothing would not
    // have failed yet.
    Frames(*player, static_cast<int>(seconds * kFps));
    engine->Step(2);  // what the last step sent is handled
    return player;
  }
  // The player keeps its place between calls, so a test can run a script in parts and look at the
  // state in between.
  void Frames(ScriptPlayer& player, int frames) {
    for (int i = 0; i < frames && !player.done() && !player.failed(); ++i) {
      engine->Frame();
      player.Frame();
    }
  }
};

TEST_F(ScriptPlayerTest, APressReachesTheNamedControlAsAFingerWould) {
  Open();
  struct Counts {
    int ok, off, covered, cell0, cell2, cell3;
    bool tab1;
    bool operator==(const Counts&) const = default;
  };
  // The values are read anew on each call, so one comparison after a step covers the intended
  // control and every other one it might have touched by mistake.
  auto counts = [this] {
    return Counts{Probe()->ok,           Probe()->off,          Probe()->covered, Cell("Cell0")->clicks,
                  Cell("Cell2")->clicks, Cell("Cell3")->clicks, Probe()->m_tabs[1]->isOn()};
  };
  struct Case {
    const char* line;
    Counts after;  // from all zero, cumulative
  };
  // The view stays open from case to case and the counts add up. The tab is pressed twice, so it
  // turns on in the fourth case and off again in the last.
  const Case cases[] = {
      {"press ScriptProbe m_okBtn", {1, 0, 0, 0, 0, 0, false}},
      {"press ScriptProbe m_offBtn", {1, 0, 0, 0, 0, 0, false}},      // disabled: nothing
      {"press ScriptProbe m_coveredBtn", {1, 0, 0, 0, 0, 0, false}},  // the cover takes the tap
      {"press ScriptProbe m_tabs[1]", {1, 0, 0, 0, 0, 0, true}},
      {"press ScriptProbe m_cell", {1, 0, 0, 0, 1, 0, true}},  // a component whose object holds the button
      {"press ProbeCell#1 .", {1, 0, 0, 1, 1, 0, true}},
      {"press ProbeCell#2 m_btn", {1, 0, 0, 1, 2, 0, true}},  // the hidden second cell is not counted
      {"press ProbeCell#3 m_btn", {1, 0, 0, 1, 2, 1, true}},
      {"press ScriptProbe m_tabs[1]", {1, 0, 0, 1, 2, 1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto player = Play(c.line);
    EXPECT_TRUE(player->done());
    EXPECT_FALSE(player->failed()) << player->failure();
    EXPECT_EQ(counts(), c.after);
  }
  // A script that runs to its end leaves the game running; only a failed step asks it to quit.
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(ScriptPlayerTest, AStepWhoseControlNoFingerCouldReachEndsTheRunWithItsLine) {
  Open();
  struct Case {
    const char* line;
    const char* fragment;
  };
  // The messages name the field when the lookup itself fails and the object, such as Hidden or Ok,
  // when a control was found but cannot be used. Indexes start at 0, so [3] is just past the three
  // tabs, and #4 is just past the three shown cells.
  const Case cases[] = {
      {"press Nowhere m_okBtn", "no view Nowhere has been opened"},
      {"press ScriptProbe m_nothing", "has no field m_nothing"},
      {"press ScriptProbe m_hiddenBtn", "Hidden is not shown"},
      {"press ScriptProbe m_tabs", "is a list"},
      {"press ScriptProbe m_tabs[3]", "has 3 entries, none [3]"},
      {"press ScriptProbe m_okBtn[0]", "is not a list"},
      {"press ScriptProbe m_count", "holds a value"},
      {"press ProbeCell#4 m_btn", "3 shown ProbeCell, none #4"},
      {"press NoSuchClass#1 m_btn", "no registered class NoSuchClass"},
      {"drag ScriptProbe m_hiddenBtn 0 100", "Hidden is not shown"},
      {"type ScriptProbe m_okBtn 名字", "Ok is no input field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto player = Play(std::string("# a step that finds nothing\n\n") + c.line + "\npress ScriptProbe m_okBtn\n");
    EXPECT_TRUE(player->failed());
    EXPECT_NE(player->failure().find("line 3 (" + std::string(c.line) + ")"), std::string::npos) << player->failure();
    EXPECT_NE(player->failure().find(c.fragment), std::string::npos) << player->failure();
    EXPECT_FALSE(player->done());
    // The failed step stays the pending one; the player does not move on to the press behind it.
    EXPECT_EQ(player->pendingLine(), 3);
    EXPECT_TRUE(engine->quitRequested());
  }
  EXPECT_EQ(Probe()->ok, 0) << "no step after a failed one runs";

  // A closed view is kept at scale 0: neither it nor its cells can be pressed.
  Close(UIRootLayer::Load, "ScriptProbe");
  for (const char* line : {"press ScriptProbe m_okBtn", "press ProbeCell#1 m_btn"}) {
    SCOPED_TRACE(line);
    auto player = Play(line);
    EXPECT_TRUE(player->failed());
    // The target starts after the six characters of "press ", so line[6] is 'S' for ScriptProbe
    // and 'P' for ProbeCell. The view is still found by name and its button reported as not shown,
    // while a search by class counts only shown cells and finds none.
    EXPECT_NE(player->failure().find(line[6] == 'S' ? "Ok is not shown" : "0 shown ProbeCell"), std::string::npos)
        << player->failure();
  }
}

TEST_F(ScriptPlayerTest, APressWaitsTheGraceForAViewStillOpeningAndNoLonger) {
  // The view opens a second after the script starts: the press waits for it.
  std::string error;
  auto steps = Framework::ParseInputScript("press ScriptProbe m_okBtn", error);
  ASSERT_TRUE(steps);
  // This player starts before the view exists, and the frames are run by hand so that the view can
  // open between two stretches of the same script.
  ScriptPlayer early(*engine, *steps);
  Frames(early, kFps);
  EXPECT_FALSE(early.done());
  EXPECT_FALSE(early.failed());
  Open();
  Frames(early, kFps);
  EXPECT_TRUE(early.done());
  EXPECT_EQ(Probe()->ok, 1);

  // A control that stays hidden fails once the grace is over, not before.
  steps = Framework::ParseInputScript("press ScriptProbe m_hiddenBtn", error);
  ScriptPlayer late(*engine, *steps);
  // The grace is turned into frames so that the checks can stand close on both sides of its end.
  const int graceFrames = static_cast<int>(ScriptPlayer::kGraceSeconds * kFps);
  Frames(late, graceFrames - 2);
  EXPECT_FALSE(late.failed());
  // Two frames short of the limit the step is still waiting; these four carry it two frames past.
  // The margin keeps the test from depending on the exact frame.
  Frames(late, 4);
  EXPECT_TRUE(late.failed());
}

TEST_F(ScriptPlayerTest, TypingReplacesTheTextAsAKeyboardWould) {
  Open();
  ProbeView* probe = Probe();
  auto player = Play("type ScriptProbe m_nameInput 新的 名字");
  EXPECT_TRUE(player->done());
  EXPECT_EQ(probe->m_nameInput->text(), "新的 名字");
  // Only the last change is checked, so the player is free to pass through other texts, such as an
  // emptied field, on the way.
  ASSERT_FALSE(probe->changed.empty());
  EXPECT_EQ(probe->changed.back(), "新的 名字");
  EXPECT_EQ(probe->ended, std::vector<std::string>{"新的 名字"}) << "the edit ends once, with the new text";
  EXPECT_FALSE(probe->m_nameInput->isFocused());

  // Nothing after the field's name clears it.
  Play("type ScriptProbe m_nameInput");
  EXPECT_EQ(probe->m_nameInput->text(), "");
  EXPECT_EQ(probe->ended.back(), "");

  // A disabled field takes no tap, so nothing is typed; the run goes on.
  probe->ended.clear();
  // The press after the refused typing shows that a tap without effect is not a failure, unlike a
  // control that is not shown.
  player = Play("type ScriptProbe m_offInput 字\npress ScriptProbe m_okBtn");
  EXPECT_TRUE(player->done());
  EXPECT_EQ(probe->m_offInput->text(), "旧名");
  EXPECT_TRUE(probe->ended.empty());
  EXPECT_EQ(probe->ok, 1);
}

TEST_F(ScriptPlayerTest, ADragGoesFromTheControlsCentreOverSeveralFramesAndLiftsPastTheRushLimit) {
  Open();
  // The pad's record outlives the player, so it can be read after the script has ended.
  DragPad* pad = Probe()->m_pad.get();
  auto player = Play("drag ScriptProbe m_pad -30 150");
  EXPECT_TRUE(player->done());
  const auto& seen = pad->seen;
  // The checks below read the first two and the last two entries, so fewer than four would overlap
  // or run out of range.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front().what, "down");
  // The pad lies 400 below the screen's centre: 640 - 400 = 240, with x unchanged at 360.
  EXPECT_EQ(seen.front().at, engine::Vector2(360, 240));  // the pad's centre
  EXPECT_EQ(seen[1].what, "begin");
  int drags = 0;
  int64_t lastDrag = 0;
  for (const auto& s : seen)
    if (s.what == "drag") {
      ++drags;
      lastDrag = s.frame;
    }
  EXPECT_GE(drags, 5) << "moved over several frames";
  // The lift is reported before the end of the drag, so it is the last entry but one.
  const auto& up = seen[seen.size() - 2];
  EXPECT_EQ(up.what, "up");
  // The start plus the scripted offset: 360 - 30 = 330 and 240 + 150 = 390.
  EXPECT_EQ(up.at, engine::Vector2(330, 390));
  EXPECT_EQ(seen.back().what, "end");
  // Several moves within one frame would satisfy the count above; this shows that they are spread
  // over time.
  EXPECT_GT(lastDrag, seen.front().frame + 5);
  EXPECT_GE(up.frame - seen.front().frame, static_cast<int64_t>(0.4 * kFps)) << "held past a swipe";
}

TEST_F(ScriptPlayerTest, WaitsRunOnTheFrameLoopsClockEvenWhenGameTimeStands) {
  Open();
  // A scale of 0 stops game time, so a wait measured by it would never end.
  engine::Time::SetTimeScale(0);
  std::string error;
  auto steps = Framework::ParseInputScript("wait 1\npress ScriptProbe m_okBtn", error);
  ScriptPlayer player(*engine, *steps);
  // Two frames short of the second the press must not have happened yet; the four frames below
  // pass the limit and leave room for the press itself.
  Frames(player, kFps - 2);
  EXPECT_EQ(Probe()->ok, 0);
  Frames(player, 4);
  EXPECT_TRUE(player.done());
  EXPECT_EQ(Probe()->ok, 1);
}

}  // namespace
