#pragma once
// The user interface of one engine: its canvases, the per-frame layout and draw list, the raycast
// that finds the topmost control under a screen point, and the event system that turns the input
// queue into pointer events. Installed as an engine service on first use.
//
// A frame's preparation walks the canvases once: each node's components are looked up when they
// change (not every frame), world matrices and rectangles come from the transforms' caches, and
// the raycast targets are kept in drawing order with their screen bounds. A raycast uses that
// list while nothing it depends on changed since (the canvases' trees, the screen, the metrics,
// the canvases' order and scale, the canvas groups' blocking); otherwise it prepares first.
//
// Only a frame that is drawn builds the draw list, the world's shapes with it: when a backend or a
// test asks for it (`drawList()`), once per frame. The hit list is built when a raycast asks for it
// and something changed since. Every frame runs the layouts that fell due, walking only the nodes
// that changed in it, so a frame that is neither drawn nor hit costs what changed.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputQueue.h"
#include "engine/render/DrawList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class Canvas;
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

  // Runs due layouts and rebuilds the draw list and the hit list.
  void Prepare();
  // Whether the last preparation still describes what would be hit (and drawn, when the draw list
  // was built since the frame began).
  bool PreparedIsCurrent() const;
  // The frame's draw list, built on the first call of a frame (a frame nobody draws builds none).
  const DrawList& drawList();
  // Graphics in the frame's draw list.
  size_t visibleGraphicCount() { return drawList().size(); }
  // Draw lists built so far: one per drawn frame (and per explicit Prepare).
  uint64_t drawListBuilds() const { return drawBuilds_; }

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
  struct Hit {
    const Graphic* graphic;
    glm::mat4 toScreen;
    Vector2 lo, hi;  // screen bounds of the rectangle
  };
  // What a group let through when prepared, and a canvas's place and scale; a raycast checks
  // they still stand.
  struct GroupSeen {
    const CanvasGroup* group;
    bool blocks, ignoreParents;
  };
  struct CanvasSeen {
    const Canvas* canvas;
    int sortOrder;
    float scale;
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
  void Walk(GameObject* o, GroupState st, const SpriteRegistry* sprites, bool draw);
  void PrepareWith(bool draw);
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
  std::vector<Hit> hits_;
  std::vector<GroupSeen> groupsSeen_;
  std::vector<CanvasSeen> canvasesSeen_;
  std::vector<InputEvent> events_;
  std::vector<std::pair<int, PointerState>> pointers_;
  TextMetrics* metrics_ = nullptr;
  // What the last Prepare saw; `stale_` when something outside the trees changed since.
  bool stale_ = true;
  int preparedWidth_ = 0, preparedHeight_ = 0;
  uint64_t preparedMetrics_ = 0;
  Ref<InputField> focused_;
  Ref<GameObject> lastClicked_;
  uint64_t inputHook_ = 0, renderHook_ = 0;
  uint64_t layoutPasses_ = 0;
  bool drawBuilt_ = false;  // the draw list describes this frame
  bool hitsStale_ = false;  // the frame's layout pass cleared marks the hits had not seen
  // What the last layout pass saw: screen, metrics and canvases (changes counted).
  int laidOutWidth_ = -1, laidOutHeight_ = -1;
  uint64_t laidOutMetrics_ = 0, canvasChanges_ = 0, laidOutCanvasChanges_ = ~0ull;
  uint64_t drawBuilds_ = 0;
};

}  // namespace engine
