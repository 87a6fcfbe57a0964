#pragma once
// The user interface of one engine: its canvases, the per-frame layout and draw list, the raycast
// that finds the topmost control under a screen point, and the event system that turns the input
// queue into pointer events. Installed as an engine service on first use.
//
// Each root canvas keeps its drawing and its raycast targets (in drawing order, with their screen
// bounds) from the walk that made them: each node's components are looked up when they change
// (not every frame), world matrices and rectangles come from the transforms' caches. A canvas is
// walked again only when something it shows changed since: its tree's marks (placement, layout,
// activation, parents, components, texts), the fields of its graphics' looks and its canvas
// groups (compared, since the screens write them directly), the screen, its scale, the text
// metrics or the sprites. The hits ask less: the looks and the sprites do not matter to them.
//
// Only a frame that is drawn builds the draw list, the world's shapes with it: when a backend or a
// test asks for it (`drawList()`), once per frame, from the canvases' kept drawings (a frame in
// which nothing changed keeps the list as it stands). The hits are made again when a raycast asks
// for them and something changed since. Every frame runs the layouts that fell due, walking only
// the nodes that changed in it, so a frame that is neither drawn nor hit costs what changed.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputQueue.h"
#include "engine/render/DrawList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class Canvas;
struct CanvasCache;
class Graphic;
class GameObject;
class LayoutGroup;
class InputField;
class CanvasGroup;
class TextMetrics;
class SpriteRegistry;
struct ScreenSize;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The engine's system, installed (with an input queue, a sprite registry and a clipboard) if absent.
  static UiSystem& Install(Engine& engine);
  // The current engine's, installed if absent; null (an error logged) when no engine runs.
  static UiSystem* Require();
  // The current engine's if installed; null otherwise.
  static UiSystem* Find();

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  size_t canvasCount() const { return canvases_.size(); }

  // Runs due layouts and rebuilds the draw list and the hit list, every canvas walked afresh.
  void Prepare();
  // Whether every shown canvas's hits still describe what would be hit.
  bool PreparedIsCurrent() const;
  // The frame's draw list, built on the first call of a frame (a frame nobody draws builds none).
  const DrawList& drawList();
  // Graphics in the frame's draw list.
  size_t visibleGraphicCount() { return drawList().size(); }
  // Draw lists built so far: one per drawn frame (and per explicit Prepare).
  uint64_t drawListBuilds() const { return drawBuilds_; }
  // Walks that made a canvas's drawing (with its hits), and those that made its hits alone: of
  // every canvas, or of one (0 for a canvas never walked).
  uint64_t canvasDrawWalks() const { return canvasDrawWalks_; }
  uint64_t canvasHitWalks() const { return canvasHitWalks_; }
  static uint64_t DrawWalksOf(const Canvas& c);

  // The object of the topmost raycast-target graphic under a screen point; null when none.
  GameObject* Raycast(const Vector2& screen);

  // Processes the input queue now (the Input phase does this every frame).
  void ProcessInput();
  // Feeds one event through the event system (tests and the press helper use it directly).
  void HandleEvent(const InputEvent& e);

  int dragThreshold = 10;  // pixels a pointer moves before a drag begins

  // Text metrics (the engine's TextMetrics service): headless by default; the window backend
  // installs the real font there.
  TextMetrics& metrics() const { return *metrics_; }

  // Keyboard focus (an input field being edited). The input queue is told whether typed text is
  // wanted, so the window starts and stops its text input.
  InputField* focused() const { return focused_.get(); }
  void SetFocus(InputField* field);

  // The object that last received a click (the press helper reads it).
  GameObject* lastClicked() const { return lastClicked_.get(); }
  void ClearLastClicked() { lastClicked_ = nullptr; }

  // Layouts register so that they can be found; dirty ones run in Prepare.
  uint64_t layoutPasses() const { return layoutPasses_; }
  void CountLayoutPass() { ++layoutPasses_; }

 private:
  struct GroupState {
    float alpha = 1;
    bool blocks = true;
  };
  struct PointerState {
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 position{0.0f}, pressPosition{0.0f};
    int button = 0;
    Ref<GameObject> enter, press, rawPress, drag;
  };

  // `draw`: the graphics add their drawing too (otherwise only the layouts run and the hits are kept).
  void Walk(GameObject* o, GroupState st, const SpriteRegistry* sprites, bool draw, CanvasCache& cc);
  // Whether a canvas takes part in the frame: active, a root and not hidden by a zero scale.
  static bool Shown(const Canvas* c);
  // Whether a canvas's kept hits, or its kept drawing, still stand for this screen.
  // The canvas's tree unmarked and its keepings made for this screen, scale and metrics, with
  // their groups letting the same through: what both the hits and the drawing need to stand.
  bool KeptStands(const Canvas* c, bool made, const ScreenSize& screen) const;
  bool HitsHold(const Canvas* c, const ScreenSize& screen) const;
  bool DrawingHolds(const Canvas* c, const ScreenSize& screen, uint64_t spritesVersion) const;
  // Walks a canvas again for its hits, and its drawing with them when `draw`.
  void Remake(Canvas* c, const ScreenSize& screen, const SpriteRegistry* sprites, bool draw);
  // The frame's draw list from the canvases' drawings, each made again unless it stands (`fresh`: all made again).
  void BuildDrawList(bool fresh);
  // Makes again the hits of each shown canvas whose hits no longer stand; `hitOrder_` lists the shown ones.
  void MakeHitsCurrent();
  bool HasWorldShapes() const;
  // The Render phase: the due layouts run; a new frame's draw list is due when asked for.
  void EndFrame();
  // Runs the due layouts at and below `o`: of every node (`all`) or of those marked changed.
  void RunLayouts(GameObject* o, bool all);
  void NoteLaidOut(const ScreenSize& screen);
  void FitCanvas(Canvas* c, const ScreenSize& screen);
  void SortCanvases();
  void AppendWorldShapes(const ScreenSize& screen);
  PointerState& StateOf(int pointerId);
  void FillData(PointerEventData& d, const PointerState& s, int id) const;
  void UpdateHover(PointerState& s, int id, GameObject* hit);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> walked_;  // the canvases the last frame's layout pass walked
  uint64_t nextOrder_ = 1;
  DrawList draw_;
  // The canvases whose drawings the draw list holds, in order, and whether the world drew in it.
  std::vector<const Canvas*> assembled_, shownNow_;
  bool assembledWorld_ = false, assembledValid_ = false;
  std::vector<const Canvas*> hitOrder_;  // the shown canvases at the last raycast, in drawing order
  std::vector<InputEvent> events_;
  std::vector<std::pair<int, PointerState>> pointers_;
  TextMetrics* metrics_ = nullptr;
  Ref<InputField> focused_;
  Ref<GameObject> lastClicked_;
  uint64_t inputHook_ = 0, renderHook_ = 0;
  uint64_t layoutPasses_ = 0;
  bool drawBuilt_ = false;  // the draw list describes this frame
  // What the last layout pass saw: screen, metrics and canvases (changes counted).
  int laidOutWidth_ = -1, laidOutHeight_ = -1;
  uint64_t laidOutMetrics_ = 0, canvasChanges_ = 0, laidOutCanvasChanges_ = ~0ull;
  uint64_t drawBuilds_ = 0, canvasDrawWalks_ = 0, canvasHitWalks_ = 0;
};

}  // namespace engine
