// The fighters' silhouettes posed by their clips, the textured ground and the goods' icons, as the
// draw list holds them: an attack leans the figure towards its facing and swings the weapon, a hit
// recoils it, a death lays it down, a birth rises from the ground; a missing texture or icon
// falls back to flat shapes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "tests/kit/World.h"

using namespace engine;
using Kind = WorldShape::Kind;

namespace {

// Checks the shapes that markers put into the draw list, without opening a window. A test builds a
// marker, alone or under a model with an Animator, sets a clip time or a field, calls Prepare to
// rebuild the list, and picks out shapes by the marker they came from. The camera follows a focus
// that stays still, so a change in a head's screen position comes from the pose alone. Fighter
// appends each Animator to a shared list, so the newest fighter's is at the back.
class Figures : public fwtest::WorldTest {
 protected:
  Figures() {
    Screen::SetSize(1280, 720);
    ui = &UiSystem::Install(*engine);
    CameraBrain::MainOf(*engine);
    GameObject* focus = GameObject::Create("Focus");
    GameObject* rig = GameObject::Create("Rig");
    rig->AddComponent<VirtualCamera>()->SetFollow(focus);
    // One frame lets the camera take its place behind the focus before anything is measured.
    engine->Frame();
  }
  // A fighter facing the camera's right: a model with the clips, its figure below it.
  VisualMarker* Fighter(FigureKind kind, Vector3 at) {
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition(at);
    // Looking along +x makes a lean forwards show as a growing screen x.
    model->transform()->LookAt(at + Vector3(1, 0, 0));
    auto* animator = model->AddComponent<Animator>();
    std::vector<AnimationClip> clips;
    for (const char* name : {"idle", "attack1", "attack5", "hit", "dead", "birth"}) {
      AnimationClip c;
      c.name = name;
      c.length = 1.0f;
      // Every clip lasts 1 s, so seconds and fractions of the clip are the same number. Only idle
      // loops; a death must not start again.
      c.loop = std::string(name) == "idle";
      clips.push_back(c);
    }
    animator->SetClips(ClipSetAsset::Of(std::move(clips)));
    animators.push_back(animator);
    // The marker sits on a child while the Animator is on the model above it, so removing a
    // fighter means destroying the marker's parent.
    GameObject* mesh = GameObject::Create("Mesh", model);
    auto* m = mesh->AddComponent<VisualMarker>();
    m->shape = VisualMarker::Shape::Figure;
    m->figure = kind;
    m->color = {0.2f, 0.5f, 0.9f, 1};
    m->label = "主角";
    return m;
  }
  // Gives the first matching shape, or null when the marker drew none of that kind. The pointer
  // leads into the draw list, so use it before the next Prepare or Frame.
  const WorldShape* Piece(const VisualMarker* m, Kind kind) const {
    for (const WorldShape& s : ui->drawList().shapes)
      if (s.source == m && s.kind == kind) return &s;
    return nullptr;
  }
  // The head's place on the screen after `state` has run `seconds`.
  Vector2 HeadAfter(VisualMarker* m, Animator* a, const char* state, float seconds) {
    a->Play(state);
    // The clip is advanced by hand and the list rebuilt without running a frame, so the pose is
    // taken at exactly the given time.
    a->Advance(seconds);
    ui->Prepare();
    const WorldShape* head = Piece(m, Kind::Head);
    EXPECT_NE(head, nullptr) << state;
    // Without a head the failure is already recorded, and a zero position lets the test go on
    // without reading through null.
    return head ? head->centre : Vector2(0.0f);
  }

  UiSystem* ui = nullptr;
  std::vector<Animator*> animators;
};

TEST_F(Figures, TheClipsPoseEverySilhouette) {
  struct Case {
    const char* state;
    float seconds;
    float forward;  // the head's move towards the facing side, in head heights: sign and least size
    float down;     // the head's fall, in head heights: least size (-9: any)
  };
  const Case cases[] = {
      {"attack1", 0.5f, +0.3f, -9.0f},  // the strike leans in
      {"hit", 0.05f, -0.3f, -9.0f},     // the blow throws it back
      {"dead", 0.9f, 0.0f, 1.0f},       // it falls and lies down
      {"birth", 0.05f, 0.0f, 1.0f},     // it rises from the ground
  };
  for (FigureKind kind : {FigureKind::Swordsman, FigureKind::Beast, FigureKind::Skeleton, FigureKind::Demon}) {
    SCOPED_TRACE(static_cast<int>(kind));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.state);
      VisualMarker* m = Fighter(kind, {0, 0, 0});
      Animator* a = animators.back();
      const Vector2 rest = HeadAfter(m, a, "idle", 0.0f);
      // Moves are measured in head heights, so one set of limits suits silhouettes of different
      // sizes.
      const float size = Piece(m, Kind::Head)->radius * 2.0f;
      ASSERT_GT(size, 4.0f);
      const Vector2 posed = HeadAfter(m, a, c.state, c.seconds);
      // Screen y grows upwards, so a fall makes down positive. With a head 20 pixels high, moving
      // 8 pixels to the right gives forward = 0.4, which passes the attack's 0.3.
      const float forward = (posed.x - rest.x) / size, down = (rest.y - posed.y) / size;
      if (c.forward > 0) {
        EXPECT_GT(forward, c.forward);
      }
      if (c.forward < 0) {
        EXPECT_LT(forward, c.forward);
      }
      // A limit of -9 lets through any plausible move, while 1 asks for a drop of at least a whole
      // head. A forward value of 0 skips both sideways checks above.
      EXPECT_GE(down, c.down);
      // The model, its Animator entry and a frame to complete the removal go together, so the next
      // case starts without the old fighter and back() stays right.
      Destroy(m->gameObject()->parent());
      animators.pop_back();
      engine->Frame();
    }
  }
}

TEST_F(Figures, ASchoolSkillFlashesAndABossIsRingedAndCrowned) {
  VisualMarker* lead = Fighter(FigureKind::Talisman, {-2, 0, 0});
  Animator* a = animators.back();
  a->Play("attack5");
  // Both clips are sampled at 0.35 s, so the difference in shape count comes from the kind of
  // attack and not from its phase.
  a->Advance(0.35f);
  ui->Prepare();
  size_t skill = 0;
  for (const WorldShape& s : ui->drawList().shapes) skill += s.source == lead;
  a->Play("attack1");
  a->Advance(0.35f);
  ui->Prepare();
  size_t attack = 0;
  for (const WorldShape& s : ui->drawList().shapes) attack += s.source == lead;
  EXPECT_EQ(skill, attack + 2) << "the skill's glow on the ground and around the caster";

  VisualMarker* boss = Fighter(FigureKind::Beast, {2, 0, 0});
  ui->Prepare();
  size_t before = 0;
  // The first fighter is still in the list; counting by source keeps its shapes out of the boss's
  // total.
  for (const WorldShape& s : ui->drawList().shapes) before += s.source == boss;
  boss->marked = true;
  ui->Prepare();
  size_t after = 0;
  for (const WorldShape& s : ui->drawList().shapes) after += s.source == boss;
  EXPECT_EQ(after, before + 2) << "a ring on the ground and a crown";
  ASSERT_NE(Piece(boss, Kind::Ring), nullptr);
  // Layer 1 is for what lies flat on the ground, painted before the upright shapes of layer 2, so
  // the ring stays beneath the figures.
  EXPECT_EQ(Piece(boss, Kind::Ring)->layer, 1);
}

TEST_F(Figures, TheNameStandsUnderTheFeet) {
  VisualMarker* m = Fighter(FigureKind::Swordsman, {0, 0, 0});
  ui->Prepare();
  const DrawList& list = ui->drawList();
  // Any piece of the figure may carry the label, so the search goes by label length and not by
  // kind.
  const WorldShape* labelled = nullptr;
  for (const WorldShape& s : list.shapes)
    if (s.source == m && s.labelLength > 0) labelled = &s;
  ASSERT_NE(labelled, nullptr);
  EXPECT_EQ(list.LabelOf(*labelled), "主角");
  const WorldShape* shadow = Piece(m, Kind::Shadow);
  ASSERT_NE(shadow, nullptr);
  EXPECT_LT(labelled->labelAt.y, shadow->centre.y) << "below the feet, away from the life bar";
}

// An 8x8 texture holding two sprites side by side.
struct TwoSprites {
  TextureRef texture;
  TwoSprites() {
    // Four bytes for each of 64 pixels, 256 in all and all equal. The two sprites look alike, so
    // only texture coordinates can tell which one was drawn.
    auto px = std::make_shared<std::vector<uint8_t>>(8 * 8 * 4, 200);
    texture = MakeTexture(8, 8, px);
  }
};

TEST_F(Figures, TheGroundTilesItsTextureAndGoodsShowTheirIconOrAGem) {
  TwoSprites t;
  auto& sprites = engine->GetOrAdd<SpriteRegistry>();
  // The left half of an 8 pixel wide texture spans u from 0 / 8 to 4 / 8, that is 0 to 0.5; the
  // icon's half spans 0.5 to 1.
  ASSERT_TRUE(sprites.Add("ground_grass", t.texture, Rect{0, 0, 4, 8}));
  ASSERT_TRUE(sprites.Add("item_1001", t.texture, Rect{4, 0, 4, 8}));
  struct Case {
    VisualMarker::Shape shape;
    const char* sprite;
    Kind kind;
    bool textured;
    float u0, u1;  // the texture coordinates' range across the piece
  };
  const Case cases[] = {
      {VisualMarker::Shape::Ground, "ground_grass", Kind::Ground, true, 0.0f, 0.5f},
      {VisualMarker::Shape::Ground, "ground_gone", Kind::Ground, false, 0, 0},  // flat, with the checkerboard
      {VisualMarker::Shape::Goods, "item_1001", Kind::Goods, true, 0.5f, 1.0f},
      {VisualMarker::Shape::Goods, "", Kind::Goods, false, 0, 0},  // a gem
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    GameObject* o = GameObject::Create("Marked");
    o->transform()->SetPosition({0, 0, 3});
    auto* m = o->AddComponent<VisualMarker>();
    m->shape = c.shape;
    m->sprite = c.sprite;
    m->size = c.shape == VisualMarker::Shape::Ground ? 10.0f : 0.6f;
    ui->Prepare();
    const DrawList& list = ui->drawList();
    // Untextured shapes must fill their coordinates too, since both arrays are read with the same
    // index.
    ASSERT_EQ(list.worldUv.size(), list.worldVertices.size());
    std::vector<const WorldShape*> pieces;
    for (const WorldShape& s : list.shapes)
      if (s.source == m && s.kind == c.kind) pieces.push_back(&s);
    ASSERT_FALSE(pieces.empty());
    if (!c.textured) {
      for (const WorldShape* s : pieces) EXPECT_EQ(s->texture, nullptr);
      if (c.shape == VisualMarker::Shape::Ground) {
        EXPECT_EQ(pieces.size(), 2u) << "the flat ground and its checkers";
      }
    } else {
      ASSERT_EQ(pieces.size(), 1u);
      // Addresses are compared: the shape has to point at the texture held in the registry's own
      // entry, not at a copy.
      EXPECT_EQ(pieces[0]->texture, &sprites.Find(c.sprite)->texture);
      // Both start outside the 0 to 1 range, so the first vertex replaces them.
      float lo = 9, hi = -9;
      for (uint32_t i = 0; i < pieces[0]->count; ++i) {
        lo = std::min(lo, list.worldUv[pieces[0]->first + i].x);
        hi = std::max(hi, list.worldUv[pieces[0]->first + i].x);
      }
      EXPECT_NEAR(lo, c.u0, 1e-4f);
      // Tiling must repeat the sprite's own range. Coordinates running past 0.5 would show the
      // neighbouring icon on the ground.
      EXPECT_NEAR(hi, c.u1, 1e-4f);
      if (c.shape == VisualMarker::Shape::Ground) {
        // Six indices make one square tile, so more than 24 means more than four tiles.
        EXPECT_GT(pieces[0]->indexCount, 3u * 2u * 4u) << "in tiles";
      }
    }
    // No frame runs between cases, so the marker is removed at once and the next Prepare does not
    // see it.
    DestroyImmediate(o);
  }
}

}  // namespace
