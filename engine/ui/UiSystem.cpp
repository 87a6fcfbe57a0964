#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/UpdateOrder.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMeasurer.h"
#include "engine/render/VisualMarker.h"
#include "engine/render/WorldView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCache.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/UiNode.h"
#include "engine/input/Clipboard.h"

namespace engine {
namespace {

// Appends a canvas's drawing to the frame's list: its offsets into the meshes, glyph runs and text
// were counted from the canvas's own start.
void AppendDrawing(DrawList& to, const DrawList& from) {
  const auto vertices = static_cast<uint32_t>(to.meshVertices.size());
  const auto indices = static_cast<uint32_t>(to.meshIndices.size());
  const auto runs = static_cast<uint32_t>(to.glyphRuns.size());
  const auto text = static_cast<uint32_t>(to.text.size());
  const size_t firstItem = to.items.size();
  to.items.insert(to.items.end(), from.items.begin(), from.items.end());
  for (size_t i = firstItem; i < to.items.size(); ++i) {
    DrawItem& d = to.items[i];
    if (d.kind == DrawItem::Kind::Mesh) {
      d.first += vertices;
      d.firstIndex += indices;
    } else if (d.kind == DrawItem::Kind::Text) {
      d.first += runs;
    }
  }
  to.meshVertices.insert(to.meshVertices.end(), from.meshVertices.begin(), from.meshVertices.end());
  to.meshIndices.insert(to.meshIndices.end(), from.meshIndices.begin(), from.meshIndices.end());
  const size_t firstRun = to.glyphRuns.size();
  to.glyphRuns.insert(to.glyphRuns.end(), from.glyphRuns.begin(), from.glyphRuns.end());
  for (size_t i = firstRun; i < to.glyphRuns.size(); ++i) to.glyphRuns[i].textStart += text;
  to.text.append(from.text);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), metrics_(&engine.GetOrAdd<TextMetrics>()) {
  inputHook_ = engine_.AddFrameHook(FramePhase::Input, [this] { ProcessInput(); }, HookOrder::kUiInput);
  renderHook_ = engine_.AddFrameHook(FramePhase::Render, [this] { EndFrame(); }, HookOrder::kUiPrepare);
  draw_.items.reserve(256);
  walked_.reserve(16);
  assembled_.reserve(16);
  shownNow_.reserve(16);
  hitOrder_.reserve(16);
}

// The engine drops its services after its hooks are gone for good, so nothing to unhook here.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Install(Engine& engine) {
  if (UiSystem* ui = engine.Get<UiSystem>()) return *ui;
  engine.GetOrAdd<InputQueue>();
  engine.GetOrAdd<SpriteRegistry>();
  if (!engine.Get<Clipboard>()) engine.Set<Clipboard>(std::make_shared<MemoryClipboard>());
  return engine.GetOrAdd<UiSystem>(engine);
}

UiSystem* UiSystem::Require() {
  Engine* e = Engine::Current();
  if (!e) {
    Log::Error("user interface used without an engine; nothing done");
    return nullptr;
  }
  return &Install(*e);
}

UiSystem* UiSystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->Get<UiSystem>() : nullptr;
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  if (c->order_ == 0) c->order_ = nextOrder_++;
  canvases_.push_back(c);
  // What it kept from before it left may not have seen everything since.
  if (c->cache_) c->cache_->drawn = c->cache_->hit = false;
  ++canvasChanges_;
}

void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
  ++canvasChanges_;
}

void UiSystem::FitCanvas(Canvas* c, const ScreenSize& screen) {
  RectTransform* rt = c->gameObject()->rectTransform();
  if (!rt) return;
  float s = c->ComputeScale();
  Vector2 size(static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s);
  if (size != c->appliedSize_ || s != c->appliedScale_ || rt->localScale() != Vector3(s, s, s)) {
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetLocalScale({s, s, s});
    rt->SetLocalPosition({screen.width * 0.5f, screen.height * 0.5f, 0.0f});
    c->appliedSize_ = size;
    c->appliedScale_ = s;
  }
}

void UiSystem::SortCanvases() {
  // Few canvases: an insertion sort by (sort order, registration) allocates nothing.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      Canvas* a = canvases_[j - 1];
      Canvas* b = canvases_[j];
      if (a->sortOrder < b->sortOrder || (a->sortOrder == b->sortOrder && a->order_ < b->order_)) break;
      std::swap(canvases_[j - 1], canvases_[j]);
    }
}

bool UiSystem::HasWorldShapes() const {
  const VisualMarkers* markers = engine_.Get<VisualMarkers>();
  const ParticleSystems* particles = engine_.Get<ParticleSystems>();
  return (markers && !markers->empty()) || (particles && particles->size() != 0);
}

void UiSystem::AppendWorldShapes(const ScreenSize& screen) {
  if (!HasWorldShapes()) return;
  const VisualMarkers* markers = engine_.Get<VisualMarkers>();
  const ParticleSystems* particles = engine_.Get<ParticleSystems>();
  const Camera* cam = Camera::main(engine_);
  const CameraProjection view = cam ? cam->Projection() : CameraProjection::Default(screen.width, screen.height);
  WorldView builder(draw_, view, engine_.time().time);
  if (markers) markers->AddTo(builder);
  if (particles) particles->AddTo(builder);
  builder.Finish();
}

void UiSystem::Prepare() { BuildDrawList(true); }

uint64_t UiSystem::DrawWalksOf(const Canvas& c) { return c.cache_ ? c.cache_->drawWalks : 0; }

bool UiSystem::Shown(const Canvas* c) {
  if (!c->isActiveAndEnabled() || !c->isRootCanvas()) return false;
  const Vector3& sc = c->gameObject()->transform()->localScale();
  return sc.x != 0.0f && sc.y != 0.0f;  // hidden by scale: leave it so
}

// A frame nobody draws or hits walks only what changed in it, for the layouts that fell due: what
// the game reads of a placement is laid out in the frame it changed, drawn or not.
void UiSystem::EndFrame() {
  drawBuilt_ = false;
  const ScreenSize screen = Screen::SizeOf(engine_);
  // A new screen, new metrics or another set of canvases lay out everything again.
  const bool all = screen.width != laidOutWidth_ || screen.height != laidOutHeight_ ||
                   metrics_->generation() != laidOutMetrics_ || canvasChanges_ != laidOutCanvasChanges_;
  walked_.clear();
  const uint64_t passesBefore = layoutPasses_;
  SortCanvases();
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    GameObject* o = c->gameObject();
    if (!all && !o->transform()->changed()) continue;
    const Vector3& sc = o->transform()->localScale();
    if (sc.x == 0.0f || sc.y == 0.0f) continue;
    FitCanvas(c, screen);
    RunLayouts(o, all);
    walked_.push_back(c);
  }
  NoteLaidOut(screen);
  // The walked canvases' marks are cleared so that the next frame walks only its own changes (the
  // hits and drawings, which had not seen them, are made again when asked for), unless a layout
  // ran: the placement may still settle, and is walked again next frame. A hidden canvas keeps its
  // marks, which lead the walk to what changed while it was hidden once it shows.
  if (walked_.empty() || layoutPasses_ != passesBefore) return;
  for (Canvas* c : walked_) {
    Transform* t = c->gameObject()->transform();
    if (!t->changed()) continue;
    if (c->cache_) c->cache_->drawn = c->cache_->hit = false;
    t->ClearChanged();
  }
}

void UiSystem::NoteLaidOut(const ScreenSize& screen) {
  laidOutWidth_ = screen.width;
  laidOutHeight_ = screen.height;
  laidOutMetrics_ = metrics_->generation();
  laidOutCanvasChanges_ = canvasChanges_;
}

void UiSystem::RunLayouts(GameObject* o, bool all) {
  if (!o->activeInHierarchy()) return;
  Transform* t = o->transform();
  if (!all && !t->changed()) return;  // nothing changed at or below it
  const Vector3& sc = t->localScale();
  if (sc.x == 0.0f || sc.y == 0.0f) return;
  UiNode& node = UiNodeOf(o);
  for (LayoutGroup* l : node.layouts)
    if (l->enabled()) l->LayoutIfDirty(*metrics_);
  for (size_t i = 0; i < o->childCount(); ++i) RunLayouts(o->GetChild(i), all);
}

const DrawList& UiSystem::drawList() {
  if (!drawBuilt_) BuildDrawList(false);
  return draw_;
}

bool UiSystem::KeptStands(const Canvas* c, bool made, const ScreenSize& screen) const {
  const CanvasCache* cc = c->cache_.get();
  // The tree first: a changed tree may hold a destroyed group that the check below would read.
  if (!cc || !made || c->gameObject()->transform()->changed()) return false;
  if (cc->width != screen.width || cc->height != screen.height || cc->metrics != metrics_->generation() ||
      cc->scale != c->ComputeScale())
    return false;
  for (const CanvasCache::GroupSeen& g : cc->groups)
    if (g.group->blocksRaycasts != g.blocks || g.group->ignoreParentGroups != g.ignoreParents) return false;
  return true;
}

bool UiSystem::HitsHold(const Canvas* c, const ScreenSize& screen) const {
  return KeptStands(c, c->cache_ && c->cache_->hit, screen);
}

bool UiSystem::DrawingHolds(const Canvas* c, const ScreenSize& screen, uint64_t spritesVersion) const {
  if (!KeptStands(c, c->cache_ && c->cache_->drawn, screen)) return false;
  const CanvasCache& cc = *c->cache_;
  if (cc.sprites != spritesVersion) return false;
  for (const CanvasCache::GroupSeen& g : cc.groups)
    if (g.group->alpha != g.alpha) return false;
  for (const Graphic* g : cc.graphics)
    if (!g->LooksAsDrawn()) return false;
  return true;
}

void UiSystem::Remake(Canvas* c, const ScreenSize& screen, const SpriteRegistry* sprites, bool draw) {
  if (!c->cache_) c->cache_ = std::make_unique<CanvasCache>();
  CanvasCache& cc = *c->cache_;
  const uint64_t spritesVersion = sprites ? sprites->version() : 0;
  // A walk for the hits alone keeps the drawing if it still stands: the marks it clears would
  // otherwise be the drawing's only notice of what changed.
  const bool drawingStands = !draw && DrawingHolds(c, screen, spritesVersion);
  const uint64_t passesBefore = layoutPasses_;
  if (draw) {
    cc.list.Clear();
    cc.graphics.clear();
  }
  cc.hits.clear();
  cc.groups.clear();
  Transform* t = c->gameObject()->transform();
  Walk(c->gameObject(), GroupState{}, sprites, draw, cc);
  t->ClearChanged();
  // A layout that ran may have resized what an enclosing layout already placed, or what was drawn
  // before it: until a walk runs none, the canvas is walked again when next asked for.
  const bool settled = layoutPasses_ == passesBefore;
  cc.hit = settled;
  cc.drawn = settled && (draw || drawingStands);
  cc.width = screen.width;
  cc.height = screen.height;
  cc.scale = c->ComputeScale();
  cc.metrics = metrics_->generation();
  if (draw) {
    cc.sprites = spritesVersion;
    ++cc.drawWalks;
    ++canvasDrawWalks_;
  } else {
    ++canvasHitWalks_;
  }
}

void UiSystem::BuildDrawList(bool fresh) {
  SortCanvases();
  const ScreenSize screen = Screen::SizeOf(engine_);
  const SpriteRegistry* sprites = engine_.Get<SpriteRegistry>();
  const uint64_t spritesVersion = sprites ? sprites->version() : 0;
  bool remade = false;
  shownNow_.clear();
  for (Canvas* c : canvases_) {
    if (!Shown(c)) continue;
    // A canvas whose drawing stands was made for this screen and scale, so it is fitted already.
    if (fresh || !DrawingHolds(c, screen, spritesVersion)) {
      FitCanvas(c, screen);
      Remake(c, screen, sprites, true);
      remade = true;
    }
    shownNow_.push_back(c);
  }
  // The world draws anew each drawn frame; the canvases' part stands as it was when none of them
  // was walked again, the same ones are shown and neither list held any of the world.
  const bool world = HasWorldShapes();
  if (fresh || remade || world || assembledWorld_ || !assembledValid_ || shownNow_ != assembled_) {
    draw_.Clear();
    AppendWorldShapes(screen);
    for (const Canvas* c : shownNow_) AppendDrawing(draw_, c->cache_->list);
    assembled_.assign(shownNow_.begin(), shownNow_.end());
    assembledWorld_ = world;
    assembledValid_ = true;
  }
  NoteLaidOut(screen);
  drawBuilt_ = true;
  ++drawBuilds_;
}

void UiSystem::MakeHitsCurrent() {
  SortCanvases();
  const ScreenSize screen = Screen::SizeOf(engine_);
  const SpriteRegistry* sprites = nullptr;
  hitOrder_.clear();
  for (Canvas* c : canvases_) {
    if (!Shown(c)) continue;
    if (!HitsHold(c, screen)) {
      if (!sprites) sprites = engine_.Get<SpriteRegistry>();
      FitCanvas(c, screen);
      Remake(c, screen, sprites, false);
    }
    hitOrder_.push_back(c);
  }
}

bool UiSystem::PreparedIsCurrent() const {
  const ScreenSize screen = Screen::SizeOf(engine_);
  for (const Canvas* c : canvases_)
    if (Shown(c) && !HitsHold(c, screen)) return false;
  return true;
}

void UiSystem::Walk(GameObject* o, GroupState st, const SpriteRegistry* sprites, bool draw, CanvasCache& cc) {
  if (!o->activeInHierarchy()) return;
  Transform* t = o->transform();
  const Vector3& sc = t->localScale();
  if (sc.x == 0.0f || sc.y == 0.0f) return;
  UiNode& node = UiNodeOf(o);
  for (CanvasGroup* g : node.groups) {
    if (!g->enabled()) continue;
    cc.groups.push_back({g, g->alpha, g->blocksRaycasts, g->ignoreParentGroups});
    if (g->ignoreParentGroups) st = GroupState{};
    st.alpha *= g->alpha;
    if (!g->blocksRaycasts) st.blocks = false;
  }
  for (LayoutGroup* l : node.layouts)
    if (l->enabled()) l->LayoutIfDirty(*metrics_);
  if (!node.graphics.empty()) {
    // After the layouts: a content size fitter may have moved this node.
    const glm::mat4 m = t->localToWorld();
    const DrawContext ctx{cc.list, m, st.alpha, sprites, *metrics_};
    const RectTransform* rt = t->asRect();
    for (Graphic* g : node.graphics) {
      if (!g->enabled() || g->IsDestroying()) continue;
      if (draw) {
        g->Populate(ctx);
        g->NoteDrawn();
        cc.graphics.push_back(g);
      }
      // Hits lie inside the rectangle: a graphic without one is never hit. Whether it is a target
      // is read when hit, so switching that needs no new preparation.
      if (!st.blocks || !rt) continue;
      CanvasCache::Hit& h = cc.hits.emplace_back();
      h.graphic = g;
      h.toScreen = m;
      const Rect& r = rt->rect();
      if (m[2].x == 0.0f && m[2].y == 0.0f) {
        Vector2 centre(m * glm::vec4(r.center(), 0.0f, 1.0f));
        Vector2 half = glm::abs(Vector2(m[0])) * (r.width * 0.5f) + glm::abs(Vector2(m[1])) * (r.height * 0.5f);
        half += glm::abs(centre) * 1e-5f + 1e-3f;  // room for rounding at the edges
        h.lo = centre - half;
        h.hi = centre + half;
      } else {
        // Turned out of the screen's plane: no bounds to trust.
        h.lo = Vector2(-INFINITY);
        h.hi = Vector2(INFINITY);
      }
    }
  }
  for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), st, sprites, draw, cc);
}

GameObject* UiSystem::Raycast(const Vector2& screen) {
  MakeHitsCurrent();
  for (size_t k = hitOrder_.size(); k-- > 0;) {
    const std::vector<CanvasCache::Hit>& hits = hitOrder_[k]->cache_->hits;
    for (size_t i = hits.size(); i-- > 0;) {
      const CanvasCache::Hit& h = hits[i];
      if (screen.x < h.lo.x || screen.y < h.lo.y || screen.x > h.hi.x || screen.y > h.hi.y) continue;
      const Graphic* g = h.graphic;
      if (!g->raycastTarget || !g->enabled() || g->IsDestroying()) continue;
      if (std::fabs(glm::determinant(h.toScreen)) < 1e-12f) continue;
      glm::vec4 local = glm::inverse(h.toScreen) * glm::vec4(screen, 0.0f, 1.0f);
      if (g->HitTest({local.x, local.y})) return g->gameObject();
    }
  }
  return nullptr;
}

UiSystem::PointerState& UiSystem::StateOf(int id) {
  for (auto& p : pointers_)
    if (p.first == id) return p.second;
  pointers_.emplace_back(id, PointerState{});
  return pointers_.back().second;
}

void UiSystem::FillData(PointerEventData& d, const PointerState& s, int id) const {
  d.position = s.position;
  d.pressPosition = s.pressPosition;
  d.button = s.button;
  d.pointerId = id;
  d.pointerEnter = s.enter.get();
  d.pointerPress = s.press.get();
  d.rawPointerPress = s.rawPress.get();
  d.pointerDrag = s.drag.get();
  d.dragging = s.dragging;
  d.eligibleForClick = s.eligibleForClick;
}

void UiSystem::UpdateHover(PointerState& s, int id, GameObject* hit) {
  GameObject* old = s.enter.get();
  if (old == hit) return;
  PointerEventData d;
  FillData(d, s, id);
  // Exit the objects the pointer left, enter the new ones, stopping at the common ancestor.
  for (GameObject* o = old; o; o = o->parent()) {
    if (hit && (hit == o || hit->IsChildOf(o))) break;
    ui::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  }
  s.enter = hit;
  d.pointerEnter = hit;
  for (GameObject* o = hit; o; o = o->parent()) {
    if (old && (old == o || old->IsChildOf(o))) break;
    ui::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  }
}

void UiSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  focused_ = field;
  if (old) old->OnFocusLost();
  if (field) field->OnFocusGained();
  if (InputQueue* q = engine_.Get<InputQueue>()) q->SetTextInputWanted(focused_.get() != nullptr);
}

void UiSystem::HandleEvent(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type == T::Text || e.type == T::KeyDown || e.type == T::KeyUp) {
    if (InputField* f = focused_.get()) {
      if (e.type == T::Text)
        f->AppendText(e.text);
      else if (e.type == T::KeyDown)
        f->HandleKey(e.key);
    }
    return;
  }
  PointerState& s = StateOf(e.pointerId);
  Vector2 previous = s.position;
  s.position = e.position;
  PointerEventData d;

  if (e.type == T::PointerDown) {
    if (s.down) return;  // a second down without an up: keep the first press
    s.down = true;
    s.dragging = false;
    s.eligibleForClick = true;
    s.pressPosition = e.position;
    s.button = e.button;
    GameObject* hit = Raycast(e.position);
    UpdateHover(s, e.pointerId, hit);
    if (InputField* f = focused_.get(); f && !(hit && (hit == f->gameObject() || hit->IsChildOf(f->gameObject()))))
      SetFocus(nullptr);
    FillData(d, s, e.pointerId);
    d.rawPointerPress = hit;
    GameObject* press =
        ui::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!press) press = ui::GetEventHandler<IPointerClickHandler>(hit);
    s.press = press;
    s.rawPress = hit;
    s.drag = ui::GetEventHandler<IDragHandler>(hit);
    return;
  }

  // Moves and ups: hover, then drag.
  GameObject* hit = Raycast(e.position);
  if (e.pointerId == 0 || s.down) UpdateHover(s, e.pointerId, hit);
  if (s.down && s.drag) {
    FillData(d, s, e.pointerId);
    d.delta = e.position - previous;
    if (!s.dragging && glm::length(e.position - s.pressPosition) >= static_cast<float>(dragThreshold)) {
      s.dragging = true;
      d.dragging = true;
      GameObject* dragObj = s.drag.get();
      ui::Execute<IBeginDragHandler>(dragObj, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // A drag is no click; a press on another object than the dragged one is released now.
      if (GameObject* p = s.press.get(); p && p != dragObj) {
        ui::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        s.press = nullptr;
      }
      s.eligibleForClick = false;
    }
    if (s.dragging && e.position != previous) {
      FillData(d, s, e.pointerId);
      d.delta = e.position - previous;
      ui::Execute<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
  }
  if (e.type != T::PointerUp || !s.down) return;

  FillData(d, s, e.pointerId);
  d.delta = e.position - previous;
  GameObject* press = s.press.get();
  ui::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = ui::GetEventHandler<IPointerClickHandler>(hit);
  if (press && press == clickHandler && s.eligibleForClick) {
    lastClicked_ = press;
    ui::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (s.dragging)
    ui::Execute<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  s.down = false;
  s.dragging = false;
  s.eligibleForClick = false;
  s.press = nullptr;
  s.rawPress = nullptr;
  s.drag = nullptr;
  if (e.pointerId != 0) UpdateHover(s, e.pointerId, nullptr);  // a lifted finger hovers nothing
}

void UiSystem::ProcessInput() {
  InputQueue* q = engine_.Get<InputQueue>();
  if (!q) return;
  q->Drain(events_);
  for (const InputEvent& e : events_) HandleEvent(e);
}

}  // namespace engine
