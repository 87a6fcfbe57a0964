// Cached placement and the prepared frame: world matrices and rectangles read from the caches
// equal a computation from scratch after every kind of change, and a raycast made right after a
// change sees it, while one made after no change uses the prepared frame.
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::Node;
using uitest::Panel;

namespace {

// From the local fields alone, walking up to the root every time.
glm::mat4 ReferenceWorld(const GameObject* o) {
  const Transform* t = o->transform();
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                    glm::scale(glm::mat4(1.0f), t->localScale());
  return o->parent() ? ReferenceWorld(o->parent()) * local : local;
}

Rect ReferenceRect(const GameObject* o) {
  const RectTransform* rt = o->rectTransform();
  Rect pr{};
  if (o->parent() && o->parent()->rectTransform()) pr = ReferenceRect(o->parent());
  Vector2 size = pr.size() * (rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
  return {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
}

// Where the anchors put a rect transform in its parent.
Vector2 ReferenceLocalPosition(const GameObject* o) {
  const RectTransform* rt = o->rectTransform();
  Rect pr{};
  if (o->parent() && o->parent()->rectTransform()) pr = ReferenceRect(o->parent());
  return pr.min() + pr.size() * (rt->anchorMin() + (rt->anchorMax() - rt->anchorMin()) * rt->pivot()) +
         rt->anchoredPosition();
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b, const std::string& what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) ASSERT_NEAR(a[c][r], b[c][r], 1e-3f) << what << " [" << c << "][" << r << "]";
}

void Collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), out);
}

struct Tree {
  GameObject *a, *b, *c, *d, *plain, *underPlain, *world, *worldChild;
};

struct PlacementCase {
  const char* name;
  std::function<void(Tree&, engine::UiSystem&)> change;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public uitest::UiTest, public ::testing::WithParamInterface<PlacementCase> {
 protected:
  void SetUp() override {
    t.a = Node("A", root, {30, -20}, {-100, -80});
    t.a->rectTransform()->SetAnchors({0.1f, 0.1f}, {0.9f, 0.8f});  // stretched: its size follows the canvas
    t.b = Node("B", t.a, {10, 5}, {-40, 50});
    t.b->rectTransform()->SetAnchors({0, 0}, {1, 0.5f});
    t.c = Node("C", t.b, {-7, 3}, {20, 30});
    t.c->rectTransform()->SetAnchors({0, 0}, {0, 0});  // at a corner: it moves when B is resized
    t.d = Node("D", root, {-200, 100}, {300, 200});
    t.plain = GameObject::Create("Plain", t.b);
    t.plain->transform()->SetLocalPosition({5, 6, 0});
    t.underPlain = Node("UnderPlain", t.plain, {1, 2}, {10, 10});
    t.world = GameObject::Create("World");
    t.world->transform()->SetLocalPosition({1, 2, 3});
    t.worldChild = GameObject::Create("WorldChild", t.world);
    t.worldChild->transform()->SetLocalEulerAngles({10, 20, 30});
    ui->Prepare();
  }
  // Reads every cache, so that a change has current values to make stale.
  void ReadAll() {
    for (GameObject* o : All()) {
      o->transform()->localToWorld();
      if (RectTransform* rt = o->rectTransform()) rt->rect();
    }
  }
  std::vector<GameObject*> All() {
    std::vector<GameObject*> out;
    Collect(root, out);
    Collect(t.world, out);
    return out;
  }
  Tree t{};
};

TEST_P(Placement, CachesMatchAComputationFromScratch) {
  ReadAll();
  GetParam().change(t, *ui);
  for (GameObject* o : All()) {
    const std::string what = std::string(GetParam().name) + ": " + o->name();
    ExpectNear(o->transform()->localToWorld(), ReferenceWorld(o), what);
    if (RectTransform* rt = o->rectTransform()) {
      EXPECT_EQ(rt->rect(), ReferenceRect(o)) << what;
      Vector2 p(rt->localPosition());
      EXPECT_NEAR(p.x, ReferenceLocalPosition(o).x, 1e-3f) << what << " (anchored position)";
      EXPECT_NEAR(p.y, ReferenceLocalPosition(o).y, 1e-3f) << what << " (anchored position)";
    }
  }
}

const PlacementCase kPlacementCases[] = {
    {"AncestorMoves", [](Tree& t, UiSystem&) { t.a->transform()->SetLocalPosition({50, 60, 0}); }},
    {"AncestorTurns", [](Tree& t, UiSystem&) { t.a->transform()->SetLocalEulerAngles({0, 0, 30}); }},
    {"AncestorScales", [](Tree& t, UiSystem&) { t.b->transform()->SetLocalScale({2, 0.5f, 1}); }},
    {"WorldPositionSet", [](Tree& t, UiSystem&) { t.c->transform()->SetPosition({700, 400, 0}); }},
    {"TranslatedAndRotated",
     [](Tree& t, UiSystem&) {
       t.b->transform()->Translate({3, 4, 0});
       t.worldChild->transform()->Rotate({0, 45, 0});
     }},
    {"AncestorAnchors", [](Tree& t, UiSystem&) { t.a->rectTransform()->SetAnchors({0, 0}, {0.5f, 1}); }},
    {"AncestorSize", [](Tree& t, UiSystem&) { t.a->rectTransform()->SetSizeDelta({-300, 10}); }},
    {"AncestorPivot", [](Tree& t, UiSystem&) { t.b->rectTransform()->SetPivot({0, 1}); }},
    {"AnchoredPosition", [](Tree& t, UiSystem&) { t.b->rectTransform()->SetAnchoredPosition({-30, 40}); }},
    {"ReparentKeepingWorld", [](Tree& t, UiSystem&) { t.b->SetParent(t.d, true); }},
    {"ReparentKeepingLocal", [](Tree& t, UiSystem&) { t.b->SetParent(t.d, false); }},
    {"ReparentToRoot", [](Tree& t, UiSystem&) { t.b->SetParent(nullptr, true); }},
    {"ReparentIntoTheWorld", [](Tree& t, UiSystem&) { t.worldChild->SetParent(t.c, true); }},
    {"PlainReparentKeepingLocal", [](Tree& t, UiSystem&) { t.worldChild->SetParent(t.b, false); }},
    {"PlainParentReparented", [](Tree& t, UiSystem&) { t.plain->SetParent(t.d, false); }},
    {"SiblingMoves", [](Tree& t, UiSystem&) { t.d->SetAsFirstSibling(); }},
    {"CanvasRefitsToANewScreen",
     [](Tree&, UiSystem& ui) {
       Screen::SetSize(1920, 1080);
       ui.Prepare();
     }},
    {"LayoutPlacesChildren",
     [](Tree& t, UiSystem& ui) {
       auto* v = t.d->AddComponent<VerticalLayoutGroup>();
       v->spacing = 7;
       t.b->SetParent(t.d, false);
       ui.Prepare();
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, Placement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WorldPosition = Placement;

// The anchored position follows a world placement set directly (it used to keep its old value, so
// the next resize of the parent put the element back where it was).
TEST_F(WorldPosition, SurvivesAParentResize) {
  t.c->transform()->SetPosition({700, 400, 0});
  Vector3 before = t.c->transform()->position();
  t.b->rectTransform()->SetSizeDelta(t.b->rectTransform()->sizeDelta());  // a no-op resize re-derives positions
  EXPECT_NEAR(t.c->transform()->position().x, before.x, 1e-3f);
  EXPECT_NEAR(t.c->transform()->position().y, before.y, 1e-3f);
}

// A raycast at the canvas centre after a change made since the last prepare.
struct RaycastCase {
  const char* name;
  // Given the button at the centre and a cover panel above it; answers the object expected hit.
  std::function<GameObject*(GameObject* button, Image* cover, GameObject* root, UiSystem& ui)> change;
};

void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }

class RaycastAfterChange : public uitest::UiTest, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastAfterChange, SeesTheCurrentPlacement) {
  Button* b = MakeButton("Btn", root, {0, 0}, nullptr);
  Image* cover = Panel("Cover", root, {400, 0}, {100, 100});
  ui->Prepare();
  ASSERT_TRUE(ui->PreparedIsCurrent());
  ASSERT_EQ(ui->Raycast(At({0, 0})), b->gameObject());
  GameObject* expected = GetParam().change(b->gameObject(), cover, root, *ui);
  EXPECT_EQ(ui->Raycast(At({0, 0})), expected);
  // Asked again: the same answer, and the prepared frame stands (layouts that ran have settled).
  EXPECT_EQ(ui->Raycast(At({0, 0})), expected);
  EXPECT_TRUE(ui->PreparedIsCurrent());
  EXPECT_EQ(ui->Raycast(At({0, 0})), expected);
}

const RaycastCase kRaycastCases[] = {
    {"NewControlOnTop",
     [](GameObject*, Image*, GameObject* root, UiSystem&) { return Panel("New", root, {0, 0}, {50, 50})->gameObject(); }},
    {"CoverMovedOver",
     [](GameObject*, Image* cover, GameObject*, UiSystem&) {
       cover->rectTransform()->SetAnchoredPosition({10, 0});
       return cover->gameObject();
     }},
    {"ButtonMovedAway",
     [](GameObject* b, Image*, GameObject*, UiSystem&) -> GameObject* {
       b->rectTransform()->SetAnchoredPosition({0, 300});
       return nullptr;
     }},
    {"CoverGrownOver",
     [](GameObject*, Image* cover, GameObject*, UiSystem&) {
       cover->rectTransform()->SetSizeDelta({900, 100});
       return cover->gameObject();
     }},
    {"ButtonDeactivated",
     [](GameObject* b, Image*, GameObject*, UiSystem&) -> GameObject* {
       b->SetActive(false);
       return nullptr;
     }},
    {"ButtonGraphicDisabled",
     [](GameObject* b, Image*, GameObject*, UiSystem&) -> GameObject* {
       b->GetComponent<Image>()->SetEnabled(false);
       return nullptr;
     }},
    {"ButtonNoLongerATarget",
     [](GameObject* b, Image*, GameObject*, UiSystem&) -> GameObject* {
       b->GetComponent<Image>()->raycastTarget = false;
       return nullptr;
     }},
    {"CoverLetsRaycastsThroughItsGroup",
     [](GameObject* b, Image* cover, GameObject*, UiSystem& ui) {
       cover->rectTransform()->SetAnchoredPosition({0, 0});
       auto* g = cover->gameObject()->AddComponent<CanvasGroup>();
       ui.Prepare();
       g->blocksRaycasts = false;  // a field alone, no notice
       return b;
     }},
    {"CoverDestroyed",
     [](GameObject* b, Image* cover, GameObject*, UiSystem& ui) {
       cover->rectTransform()->SetAnchoredPosition({0, 0});
       ui.Prepare();
       DestroyImmediate(cover->gameObject());
       return b;
     }},
    {"ButtonReparentedOverTheCover",
     [](GameObject* b, Image* cover, GameObject*, UiSystem& ui) {
       cover->rectTransform()->SetAnchoredPosition({0, 0});
       ui.Prepare();
       b->SetParent(cover->gameObject(), true);
       return b;
     }},
    {"CoverSentBehind",
     [](GameObject* b, Image* cover, GameObject*, UiSystem& ui) {
       cover->rectTransform()->SetAnchoredPosition({0, 0});
       ui.Prepare();
       cover->gameObject()->SetAsFirstSibling();
       return b;
     }},
    {"OtherCanvasSortedOnTop",
     [](GameObject*, Image*, GameObject*, UiSystem& ui) {
       GameObject* top = GameObject::Create("Top", nullptr, true);
       auto* c = top->AddComponent<Canvas>();
       c->sortOrder = -1;
       GameObject* over = Panel("Over", top, {0, 0}, {100, 100})->gameObject();
       ui.Prepare();
       c->sortOrder = 1;  // a field alone
       return over;
     }},
    {"ScreenResized",
     [](GameObject*, Image*, GameObject*, UiSystem&) -> GameObject* {
       // Twice the size at scale 2: the canvas centre, and the button with it, moves to (1280, 720).
       Screen::SetSize(2560, 1440);
       return nullptr;
     }},
    {"TextPushesTheButtonDownItsColumn",
     [](GameObject* b, Image*, GameObject* root, UiSystem& ui) -> GameObject* {
       GameObject* col = Node("Col", root, {0, 0}, {300, 400});
       auto* v = col->AddComponent<VerticalLayoutGroup>();
       v->childControlHeight = true;
       v->childAlignment = TextAnchor::MiddleCenter;
       Text* text = Node("Txt", col, {0, 0}, {300, 10})->AddComponent<Text>();
       text->SetText("一");
       b->SetParent(col, false);
       ui.Prepare();
       text->SetText("一\n二\n三\n四\n五\n六\n七\n八\n九");  // 9 lines of 16.8 push it below the centre
       return nullptr;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaycastAfterChange, ::testing::ValuesIn(kRaycastCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Prepared = uitest::UiTest;

TEST_F(Prepared, StandsWhileNothingChanges) {
  Button* b = MakeButton("Btn", root, {0, 0}, nullptr);
  ui->Prepare();
  EXPECT_TRUE(ui->PreparedIsCurrent());
  // Reading placement, raycasting, tinting and frames without changes leave it standing.
  b->gameObject()->transform()->position();
  ui->Raycast(At({0, 0}));
  b->gameObject()->GetComponent<Image>()->SetColor({1, 0, 0, 1});
  eng.Frame();
  EXPECT_TRUE(ui->PreparedIsCurrent());
  // A layout that ran is checked once more, since the placement may still settle.
  GameObject* grid = Node("Grid", root, {0, 0}, {400, 400});
  grid->AddComponent<GridLayoutGroup>();
  Panel("Cell", grid, {0, 0}, {10, 10});
  ui->Prepare();
  EXPECT_FALSE(ui->PreparedIsCurrent());
  ui->Prepare();
  EXPECT_TRUE(ui->PreparedIsCurrent());
}

}  // namespace
