#pragma once
// A comic strip of the opening: its panels (the images of its direct children, in child order)
// are revealed one by one, by a press on the strip or every 3 s by the strip's timer, each by the
// effect its panel's name asks for. The advance after the last panel either slides the strip out
// to the left (the view then starts its next strip) or, on the strip that closes its part of the
// opening, ends that part. One implementation serves the three parts; each part's strip class
// names its kind: the statistics cap, the closing strip's object name, the reveals and the end.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class FieldTable;
}

class PianTouStrip;

// One panel reveal: the panel fades to opaque white with the listed children while its motions
// run, the first one together with the fades or once its own child has faded, the second when
// the first ends. The strip is ready for its next advance when the last motion ends. Every named
// panel has at least one motion.
struct PanelMotion {
  enum class Kind { None, Scale, Shake, MoveX, Rotate };
  Kind kind = Kind::None;
  const char* child = "";
  engine::Vector3 to{0.0f};  // the scale, the x in `to.x`, or the Euler angles
  float seconds = 0;
  bool elastic = false;       // elastic ease-out, else the tweens' default ease
  bool afterFade = false;     // begins when its child has faded
};
struct PanelReveal {
  std::string_view panel;
  const char* fades[2] = {nullptr, nullptr};  // children that fade with the panel
  PanelMotion motions[2] = {};
};

// What tells the three parts' strips apart.
struct StripKind {
  const char* className;
  int manHuaCap;                       // panels counted in the usage statistics
  const char* closingStrip;            // object name of the strip whose last advance ends the part
  std::vector<PanelReveal> reveals;    // by panel name; any other panel fades in 0.3 s
  void (*endPart)();                   // the end of the part
};

class PianTouStrip : public engine::Component {
 public:
  // Seconds between automatic advances, and the slide-out's travel and length.
  static constexpr int kAdvanceSeconds = 3;
  static constexpr float kSlideX = -1500.0f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kPlainFade = 0.3f;
  static constexpr float kPanelFade = 0.2f;

  engine::Ref<engine::Button> upBtn;  // the strip's next-panel press

  // One advance: reveals the next panel, or slides out or ends the part after the last one.
  // Dropped while a panel is being revealed and for good after the last advance.
  void UpBtn();
  // The automatic advance, run by the view: every second `time` drops by one; at its last second
  // it is set back and the strip advances.
  engine::Routine Timer();

  const StripKind& kind() const { return *kind_; }
  int shown() const { return i; }       // index of the panel shown last, -1 before the first
  bool ready() const { return isUp; }
  int secondsLeft() const { return time; }
  size_t panelCount();

  void Start() override;
  void OnDestroy() override;

 protected:
  explicit PianTouStrip(const StripKind& kind) : kind_(&kind) {}

 private:
  void Collect();
  void Reveal(engine::Image* panel);
  void RunMotion(engine::GameObject* panel, const PanelReveal& reveal, int index);
  void Ready() { isUp = true; }

  const StripKind* kind_;
  std::vector<engine::Ref<engine::Image>> Images;
  bool collected_ = false;
  int i = -1;
  bool isUp = true;
  int time = kAdvanceSeconds;
  engine::UiConnection press_;
};

// The first part's strips ("PianTouView"): statistics up to 10 panels, the part ends on
// "pinatouItem6" with the first battle's start.
class PianTouItem : public PianTouStrip {
 public:
  PianTouItem();
  static const StripKind& Kind();
  // The strip of this kind created last; a weak handle the engine holds.
  static PianTouItem* Instance();
  static const engine::FieldTable& Schema();
  void Awake() override;
};

// The second part's strips ("PianTou2View"): up to 11 panels counted, ends on "pinatouItem3".
class PianTou2Item : public PianTouStrip {
 public:
  PianTou2Item();
  static const StripKind& Kind();
  static PianTou2Item* Instance();
  static const engine::FieldTable& Schema();
  void Awake() override;
};

// The third part's strips ("PianTou3View"): up to 8 panels counted, ends on "pinatouItem5".
class PianTou3Item : public PianTouStrip {
 public:
  PianTou3Item();
  static const StripKind& Kind();
  static PianTou3Item* Instance();
  static const engine::FieldTable& Schema();
  void Awake() override;
};
