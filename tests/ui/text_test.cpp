// Rich-text tags, wrapping and preferred sizes under the headless metric.
#include "UiFixture.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

TEST(RichTextParse, ColourTagsBecomeSpans) {
  RichText rt;
  ParseRichText("<color=red>红</color>ab<color=#00FF0080>c<color=blue>d</color>e</color><b>f</b>", Color::White(),
                true, rt);
  EXPECT_EQ(rt.plain, "红abcdef");
  ASSERT_EQ(rt.spans.size(), 6u);
  EXPECT_EQ(rt.spans[0].color, Color(1, 0, 0, 1));
  // Span starts and lengths count bytes, not glyphs, which is why they can be passed straight to
  // substr below.
  EXPECT_EQ(rt.spans[0].length, 3u);  // one CJK glyph in UTF-8
  EXPECT_EQ(rt.spans[1].color, Color::White());
  EXPECT_NEAR(rt.spans[2].color.a, 128.0f / 255.0f, 1e-3f);
  EXPECT_EQ(rt.spans[3].color, Color(0, 0, 1, 1));
  EXPECT_EQ(rt.plain.substr(rt.spans[4].start, rt.spans[4].length), "e");
  EXPECT_EQ(rt.spans[4].color, rt.spans[2].color) << "closing the inner tag returns to the outer colour";
  EXPECT_EQ(rt.plain.substr(rt.spans[5].start, rt.spans[5].length), "f");
  EXPECT_EQ(rt.spans[5].color, Color::White());
}

// An unknown colour leaves its opening tag in the text, while the closing tag is still swallowed.
// Stray closing tags vanish as well, and a missing one does not bring the opening tag back.
TEST(RichTextParse, UnknownOrBrokenTagsStayText) {
  struct Case {
    const char* in;
    const char* plain;
  } cases[] = {
      {"a<x>b", "a<x>b"},
      {"<color=nosuch>z</color>", "<color=nosuch>z"},
      {"1 < 2", "1 < 2"},
      {"</color>extra close", "extra close"},
      {"<color=red>unclosed", "unclosed"},
  };
  for (const Case& c : cases) {
    RichText rt;
    ParseRichText(c.in, Color::White(), true, rt);
    EXPECT_EQ(rt.plain, c.plain) << c.in;
  }
  RichText raw;
  // With the third argument false nothing is parsed, and even a valid tag stays in the text.
  ParseRichText("<color=red>x</color>", Color::White(), false, raw);
  EXPECT_EQ(raw.plain, "<color=red>x</color>");
}

TEST(RichTextParse, NamedColours) {
  for (const char* n : {"red", "green", "blue", "yellow", "white", "black", "orange", "purple", "grey"}) {
    Color c;
    EXPECT_TRUE(NamedColor(n, c)) << n;
  }
}

TEST(TextWrap, LinesBreakAtSpacesAndBetweenCjkGlyphs) {
  FixedTextMeasurer m;
  // At size 20 the ten-letter word is 100 wide and splits as 3 + 3 + 3 + 1 in a width of 30. In
  // the mixed row the first line takes 40 + 10 + 30 = 80, an exact fit, and the last two glyphs go
  // to a second line.
  struct Case {
    const char* text;
    float width;
    size_t lines;
  } cases[] = {
      {"一二三四五", 100, 1},      // exactly fits: 5 × 20
      {"一二三四五六", 100, 2},
      {"hello world", 60, 2},      // 10 per Latin glyph: "hello" / "world"
      {"hello world", 0, 1},       // no wrapping
      {"ab\ncd", 500, 2},
      {"abcdefghij", 30, 4},       // a word longer than the line breaks inside it
      {"修仙 abc 之路", 80, 2},
  };
  for (const Case& c : cases) {
    RichText rt;
    ParseRichText(c.text, Color::White(), true, rt);
    TextLayoutResult out;
    LayoutText(rt, 20, c.width, m, out);
    EXPECT_EQ(out.lines.size(), c.lines) << c.text << " in " << c.width;
    for (auto& l : out.lines) {
      // A width of zero turns wrapping off, so there is no limit to compare with.
      if (c.width > 0) {
        EXPECT_LE(l.width, c.width + 1e-3f) << c.text;
      }
    }
  }
}

TEST(TextWrap, InvalidUtf8DoesNotStall) {
  FixedTextMeasurer m;
  RichText rt;
  // The input holds a three-byte sequence cut off after two bytes, and 0xFF, which never occurs in
  // UTF-8. The literal is split before "b" because b is a hex digit and would otherwise be read as
  // part of the \xBD escape.
  ParseRichText(std::string("a\xE4\xBD") + "b\xFF", Color::White(), true, rt);
  TextLayoutResult out;
  LayoutText(rt, 20, 15, m, out);
  EXPECT_GE(out.lines.size(), 1u);
}

using TextComponent = uitest::UiTest;

TEST_F(TextComponent, PreferredHeightGrowsWithWrappedLines) {
  Text* t = uitest::Node("Label", root, {0, 0}, {100, 50})->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("一二三四五");
  EXPECT_FLOAT_EQ(t->preferredHeight(), 24.0f);
  t->SetText("一二三四五六");
  EXPECT_FLOAT_EQ(t->preferredHeight(), 48.0f);
  // Twelve glyphs of 20 need 240 in one line, which is the preferred width. In the rectangle's 100
  // they wrap as 5 + 5 + 2, so the preferred height is 3 * 24 = 72.
  t->SetText("<color=red>一二三四五六七八九十</color>十一");
  EXPECT_FLOAT_EQ(t->preferredHeight(), 72.0f) << "tags take no room";
  EXPECT_FLOAT_EQ(t->preferredWidth(), 240.0f);
  t->gameObject()->rectTransform()->SetSizeDelta({300, 50});
  EXPECT_FLOAT_EQ(t->preferredHeight(), 24.0f) << "a wider rectangle re-wraps";
}

// Each row changes one channel from the row before, so a cached run that misses a change in that
// channel would return the previous colour. The colour is assigned without any call to mark the
// text as changed; layout() has to notice by itself.
TEST_F(TextComponent, RunColoursFollowEveryChangeOfTheTextColour) {
  Text* t = uitest::Node("Label", root, {0, 0}, {200, 100})->AddComponent<Text>();
  t->SetText("ab");
  struct Case {
    Color color;
    const char* what;
  } cases[] = {
      {{1, 1, 1, 0.5f}, "alpha only (a fade)"},
      {{1, 1, 1, 0.0f}, "alpha to zero"},
      {{0.5f, 1, 1, 0.0f}, "red channel"},
      {{0.5f, 1, 1.0f / 512, 0.0f}, "a step finer than 1/255"},
  };
  for (const Case& c : cases) {
    t->color = c.color;
    ASSERT_EQ(t->layout().runs.size(), 1u) << c.what;
    EXPECT_EQ(t->layout().runs[0].color, c.color) << c.what;
  }
}

TEST_F(TextComponent, AlignmentPlacesLines) {
  Text* t = uitest::Node("Label", root, {0, 0}, {200, 100})->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("ab");  // 20 wide, 24 high
  t->alignment = TextAnchor::UpperLeft;
  // The origin is the line's top-left corner, measured from the rectangle's centre. Centred, it is
  // (-20 / 2, 24 / 2) = (-10, 12); at the lower right it is (100 - 20, -50 + 24) = (80, -26).
  EXPECT_EQ(t->LineOrigin(0), Vector2(-100, 50));
  t->alignment = TextAnchor::MiddleCenter;
  EXPECT_EQ(t->LineOrigin(0), Vector2(-10, 12));
  t->alignment = TextAnchor::LowerRight;
  EXPECT_EQ(t->LineOrigin(0), Vector2(80, -26));
}

using Layouts = uitest::UiTest;

TEST_F(Layouts, GridPlacesCellsFromUpperLeftAndRunsOnlyWhenDirty) {
  GameObject* grid = uitest::Node("Grid", root, {0, 0}, {400, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(uitest::Panel("C" + std::to_string(i), grid, {0, 0}, {10, 10})->gameObject());
  ui->Prepare();
  // Cell 4 is row 1, column 1: top-left at (110, -55) from the grid's top-left (-200, 200).
  Vector3 c[4];
  cells[4]->rectTransform()->GetWorldCorners(c);
  // Corner 1 is the top-left one. World positions are in pixels with the canvas centre at (640,
  // 360), so the grid's own top-left is at (640 - 200, 360 + 200). The cell's offset is one cell
  // plus one gap each way: 100 + 10 and 50 + 5.
  EXPECT_NEAR(c[1].x - (640 - 200), 110.0f, 1e-3f);
  EXPECT_NEAR((360 + 200) - c[1].y, 55.0f, 1e-3f);
  EXPECT_EQ(cells[4]->rectTransform()->rect().size(), Vector2(100, 50));
  // Three columns and two rows, with gaps only between them: 3 * 100 + 2 * 10 = 320 by 2 * 50 + 5
  // = 105.
  EXPECT_EQ(g->preferredSize(), Vector2(320, 105));

  uint64_t passes = ui->layoutPasses();
  ui->Prepare();
  eng.Frame();
  EXPECT_EQ(ui->layoutPasses(), passes) << "nothing changed, no layout";
  // An inactive child gives up its place, so the last cell moves from index 4 to 3, which is row
  // 1, column 0. The change must cost exactly one layout pass.
  cells[0]->SetActive(false);
  eng.Frame();
  EXPECT_EQ(ui->layoutPasses(), passes + 1);
  cells[4]->rectTransform()->GetWorldCorners(c);
  EXPECT_NEAR(c[1].x - (640 - 200), 0.0f, 1e-3f) << "cells close up";
}

TEST_F(Layouts, VerticalStacksChildrenAndFitsContent) {
  GameObject* col = uitest::Node("Col", root, {0, 0}, {200, 10});
  auto* v = col->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {5, 5, 8, 8};
  col->AddComponent<ContentSizeFitter>()->fitHeight = true;
  for (int i = 0; i < 3; ++i) uitest::Panel("R" + std::to_string(i), col, {0, 0}, {100, 40});
  Text* t = uitest::Node("Txt", col, {0, 0}, {200, 10})->AddComponent<Text>();
  t->SetText("一二三四五六七八九十一二三四五");  // 15 glyphs of 14: two lines in 190
  v->childControlHeight = true;
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  // The control flags are assigned after the children were added, so the group is marked for
  // layout explicitly before Prepare.
  v->SetDirty();
  ui->Prepare();
  // Top padding, three panels, three gaps between four children, two text lines of 14 * 1.2 =
  // 16.8, and bottom padding: 199.6 in all. The text wraps because 15 * 14 = 210 exceeds the 200 -
  // 5 - 5 = 190 left by the side padding.
  EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 8 + 40 * 3 + 10 * 3 + 2 * 16.8f + 8);
  Vector3 c[4];
  col->GetChild(1)->rectTransform()->GetWorldCorners(c);
  // The fitter changes the column's height around its centre, so the top edge is found from the
  // fitted height and not from the 10 it was created with.
  float top = 360 + col->rectTransform()->rect().height * 0.5f;
  EXPECT_NEAR(top - c[1].y, 8 + 40 + 10, 1e-3f);
}

}  // namespace
