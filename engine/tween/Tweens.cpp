/*
 * Turns each maker call into a driver, which knows what to read at the start and what to write for
 * a progress p, and hands it to the TweenManager to own and run. Start usually captures the
 * current value, Apply writes the value for p, and Increment shifts the span for a further round.
 * SetRelative has to come before Start, where the flag is read. Value and path drivers can be
 * parked and taken up again by a later maker. Makers given a transform pass its game object as the
 * target; the callback makers pass none.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// These let Mix blend a Color like a vector. Nothing is clamped, so a p beyond 0 to 1 can push
// channels out of range.
Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color operator*(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }

// Exact at both ends: a + (b - a) * 1 need not equal b in floating point.
template <class T>
T Mix(const T& a, const T& b, float p) {
  if (p == 1.0f) return b;
  if (p == 0.0f) return a;
  return a + (b - a) * p;
}

// A value read through a getter when the tween starts (or given up front) and written through a setter.
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  // `from` counts only without a getter.
  ValueDriver(std::function<T()> get, std::function<void(const T&)> set, T from, T end)
      : get_(std::move(get)), set_(std::move(set)), start_(from), end_(end) {}

  // A parked driver taken up again, as if newly made.
  void Reset(std::function<T()> get, std::function<void(const T&)> set, T from, T end) {
    get_ = std::move(get);
    set_ = std::move(set);
    start_ = from;
    end_ = end;
    // Cleared as well, or a reused driver would add its start value to an absolute end.
    relative_ = false;
  }
  // Dropping the callbacks frees whatever they captured while the driver waits. Reset must supply
  // a setter before the next Apply, which calls it unconditionally.
  bool Park() override {
    get_ = nullptr;
    set_ = nullptr;
    return true;
  }

  // Without a getter the start value given up front stands. A relative end is an offset until now:
  // start 3 and end 2 become 3 to 5.
  void Start() override {
    if (get_) start_ = get_();
    if (relative_) end_ = start_ + end_;
  }
  void Apply(float p) override { set_(Mix(start_, end_, p)); }
  // The next span begins where this one ended and keeps its change: 2 to 5 becomes 5 to 8.
  void Increment() override {
    T change = end_ - start_;
    start_ = end_;
    end_ = end_ + change;
  }
  void SetRelative(bool relative) override { relative_ = relative; }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T start_{};
  T end_{};
  bool relative_ = false;
};

// Alpha only: the colour's other channels are read afresh at every step, so a colour tween
// running beside a fade keeps its say.
class FadeDriver final : public TweenDriver {
 public:
  FadeDriver(std::function<Color()> get, std::function<void(Color)> set, float end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Start() override {
    start_ = get_().a;
    if (relative_) end_ += start_;
  }
  void Apply(float p) override {
    Color c = get_();
    c.a = Mix(start_, end_, p);
    set_(c);
  }
  void Increment() override {
    float change = end_ - start_;
    start_ = end_;
    end_ += change;
  }
  void SetRelative(bool relative) override { relative_ = relative; }

 private:
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  float start_ = 1;
  float end_;
  bool relative_ = false;
};

// Brings an angle into the range above -180 up to and including 180. fmod keeps the sign and
// leaves a size below 360, so one correction is enough: -340 becomes 20, and -180 becomes 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

class RotateDriver final : public TweenDriver {
 public:
  RotateDriver(Transform* t, Vector3 end, bool local, RotateMode mode) : t_(t), end_(end), local_(local), mode_(mode) {}
  void Start() override {
    from_ = local_ ? t_->localEulerAngles() : t_->eulerAngles();
    if (relative_) end_ = from_ + end_;
    delta_ = end_ - from_;
    // From 350 to 10 the plain difference is -340, wrapped to 20, so the angle climbs to 370, the
    // same heading as 10. A relative turn is left unwrapped, since an offset of 360 means a full
    // spin.
    if (mode_ == RotateMode::Fast && !relative_)
      delta_ = Vector3(WrapDegrees(delta_.x), WrapDegrees(delta_.y), WrapDegrees(delta_.z));
  }
  void Apply(float p) override {
    // The ends use the stored angles: after a wrapped turn, from_ + delta_ would give 370 where 10
    // was asked for.
    Vector3 e = p == 1.0f ? end_ : p == 0.0f ? from_ : from_ + delta_ * p;
    if (local_)
      t_->SetLocalEulerAngles(e);
    else
      t_->SetEulerAngles(e);
  }
  // Both ends move by the delta, not by end_ - from_, which would undo the wrapping: 350 to 10
  // goes on as 370 to 30, still 20 degrees forward.
  void Increment() override {
    from_ = from_ + delta_;
    end_ = end_ + delta_;
  }
  void SetRelative(bool relative) override { relative_ = relative; }

 private:
  Transform* t_;
  Vector3 end_;
  Vector3 from_{0.0f};
  Vector3 delta_{0.0f};
  bool local_;
  RotateMode mode_;
  bool relative_ = false;
};

// Constant speed along a polyline; a Catmull-Rom path is sampled into one when the tween starts.
class PathDriver final : public TweenDriver {
 public:
  PathDriver(Transform* t, std::span<const Vector3> waypoints, PathType type, int resolution, bool local)
      : t_(t), waypoints_(waypoints.begin(), waypoints.end()), type_(type), resolution_(std::max(1, resolution)), local_(local) {
    Reserve();
  }
  // A parked driver taken up again: the waypoints are copied into the lists it already holds.
  void Reset(Transform* t, std::span<const Vector3> waypoints, PathType type, int resolution, bool local) {
    t_ = t;
    waypoints_.assign(waypoints.begin(), waypoints.end());
    type_ = type;
    resolution_ = std::max(1, resolution);
    local_ = local;
    points_.clear();
    lengths_.clear();
    Reserve();
  }
  bool Park() override { return true; }
  // Builds points_ and lengths_ in parallel: lengths_[i] is the distance travelled on reaching
  // points_[i]. The current position becomes point 0, so the waypoints need not include it.
  void Start() override {
    const Vector3 origin = local_ ? t_->localPosition() : t_->position();
    points_.clear();
    lengths_.clear();
    points_.push_back(origin);
    // With no waypoints the path is a single point of length 0, and Apply stays on it.
    if (waypoints_.empty()) {
      lengths_.push_back(0);
      return;
    }
    if (type_ == PathType::Linear) {
      for (auto& w : waypoints_) points_.push_back(w);
    } else {
      // Controls beyond the ends are mirrored, so the path leaves and arrives along its first and
      // last segments.
      const size_t count = waypoints_.size() + 1;
      // Point(1) exists here, as the waypoints are not empty. With the origin at 0 and the first
      // waypoint at 4, the control before the start is 2 * 0 - 4 = -4.
      auto at = [&](long i) -> Vector3 {
        if (i < 0) return 2.0f * origin - Point(1);
        if (i >= static_cast<long>(count)) return 2.0f * Point(count - 1) - Point(count - 2);
        return Point(static_cast<size_t>(i));
      };
      // Each i is one segment, from point i to point i + 1. Its start is already in the list, so k
      // begins at 1. Three waypoints at resolution 10 give 1 + 3 * 10 = 31 points.
      for (long i = 0; i + 1 < static_cast<long>(count); ++i) {
        for (int k = 1; k <= resolution_; ++k) {
          // The segment's last sample is the waypoint itself, so the path meets it without
          // rounding.
          if (k == resolution_) {
            points_.push_back(Point(static_cast<size_t>(i + 1)));
          } else {
            float f = static_cast<float>(k) / static_cast<float>(resolution_);
            points_.push_back(math::CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), f));
          }
        }
      }
    }
    float total = 0;
    lengths_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) {
      total += glm::length(points_[i] - points_[i - 1]);
      lengths_.push_back(total);
    }
  }
  void Apply(float p) override {
    if (points_.empty()) return;
    Vector3 pos;
    // Progress outside 0 to 1 stops at the path's ends, so an overshooting ease does not carry on
    // beyond them. A path of zero length counts as finished for any p above 0.
    if (p <= 0.0f) {
      pos = points_.front();
    } else if (p >= 1.0f || lengths_.back() <= 0.0f) {
      pos = points_.back();
    } else {
      // Distance, not the sample index, follows p, which keeps the speed even over unequally
      // spaced samples. With lengths 0, 3, 7 and p = 0.5, d is 3.5, the first length above it is
      // at index 2, and f is 0.5 / 4 = 0.125.
      const float d = p * lengths_.back();
      auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
      size_t i = static_cast<size_t>(it - lengths_.begin());
      if (i >= points_.size()) i = points_.size() - 1;
      if (i == 0) i = 1;
      const float seg = lengths_[i] - lengths_[i - 1];
      const float f = seg > 0 ? (d - lengths_[i - 1]) / seg : 1.0f;
      pos = Mix(points_[i - 1], points_[i], f);
    }
    if (local_)
      t_->SetLocalPosition(pos);
    else
      t_->SetPosition(pos);
  }

 private:
  Vector3 Point(size_t i) const { return i == 0 ? points_.front() : waypoints_[i - 1]; }
  void Reserve() {
    const size_t n = (waypoints_.size() + 1) * static_cast<size_t>(resolution_) + 2;
    points_.reserve(n);
    lengths_.reserve(n);
  }

  Transform* t_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  int resolution_;
  bool local_;
  std::vector<Vector3> points_;
  std::vector<float> lengths_;
};

class JumpDriver final : public TweenDriver {
 public:
  JumpDriver(Transform* t, Vector3 end, float height, int count, bool local)
      : t_(t), end_(end), height_(height), count_(std::max(1, count)), local_(local) {}
  void Start() override {
    from_ = local_ ? t_->localPosition() : t_->position();
    if (relative_) end_ = from_ + end_;
  }
  void Apply(float p) override {
    Vector3 pos = Mix(from_, end_, p);
    if (p != 1.0f && p != 0.0f) {
      // One parabola per hop, peaking at `height` halfway through it.
      float phase = p * static_cast<float>(count_);
      // With 2 hops, p = 0.25 gives phase 0.5 and f = 0.5, and 4 * 0.5 * 0.5 = 1 adds the full
      // height. At p = 0.5 f is 0, back on the line.
      float f = phase - std::floor(phase);
      pos.y += height_ * 4.0f * f * (1.0f - f);
    }
    if (local_)
      t_->SetLocalPosition(pos);
    else
      t_->SetPosition(pos);
  }
  void SetRelative(bool relative) override { relative_ = relative; }

 private:
  Transform* t_;
  Vector3 end_;
  Vector3 from_{0.0f};
  float height_;
  int count_;
  bool local_;
  bool relative_ = false;
};

// Moves the scale through evenly spaced noise points and back to the scale read by Start. The
// offset is worked out from p alone, with no state kept between steps, so the frame rate does not
// change the shake's course.
class ShakeScaleDriver final : public TweenDriver {
 public:
  ShakeScaleDriver(Transform* t, Vector3 strength, int vibrato, uint32_t seed)
      : t_(t), strength_(strength), vibrato_(std::max(1, vibrato)), seed_(seed) {}
  void Start() override { base_ = t_->localScale(); }
  void Apply(float p) override {
    if (p <= 0.0f || p >= 1.0f) {
      t_->SetLocalScale(base_);
      return;
    }
    const float k = p * static_cast<float>(vibrato_);
    const int i = static_cast<int>(std::floor(k));
    float f = k - static_cast<float>(i);
    f = f * f * (3.0f - 2.0f * f);
    // At p = 0.25 with vibrato 10, k is 2.5: halfway between points 2 and 3, at 0.75 of full
    // strength.
    const Vector3 offset = Mix(Noise(i), Noise(i + 1), f) * strength_ * (1.0f - p);
    t_->SetLocalScale(base_ + offset);
  }

 private:
  // A fixed direction per shake point in [-1, 1]^3; point 0 is the rest scale.
  Vector3 Noise(int i) const {
    // The point at vibrato_ rests too, so the last stretch runs to zero offset. With vibrato 1
    // both points rest and nothing moves.
    if (i <= 0 || i >= vibrato_) return Vector3(0.0f);
    auto h = [&](uint32_t axis) {
      // Mixes seed, point and axis in unsigned arithmetic, where overflow wraps, so a point gives
      // the same direction whenever it is asked for.
      uint32_t x = seed_ * 0x9E3779B1u ^ static_cast<uint32_t>(i) * 0x85EBCA77u ^ axis * 0xC2B2AE3Du;
      x ^= x >> 16;
      x *= 0x7FEB352Du;
      x ^= x >> 15;
      x *= 0x846CA68Bu;
      x ^= x >> 16;
      return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    };
    return {h(1), h(2), h(3)};
  }

  Transform* t_;
  Vector3 strength_;
  int vibrato_;
  uint32_t seed_;
  Vector3 base_{1.0f};
};

// Reveals a UTF-8 text code point by code point into a buffer reserved up front.
class TextDriver final : public TweenDriver {
 public:
  TextDriver(std::function<void(const std::string&)> set, std::string text, bool rich)
      : set_(std::move(set)), text_(std::move(text)), rich_(rich) {
    // Byte offset just past each visible code point; a tag counts as part of what follows it.
    for (size_t i = 0; i < text_.size();) {
      if (rich_ && text_[i] == '<') {
        size_t close = text_.find('>', i);
        if (close != std::string::npos) {
          i = close + 1;
          continue;
        }
      }
      unsigned char c = static_cast<unsigned char>(text_[i]);
      // The lead byte gives the UTF-8 length, 1 to 4. A byte that cannot lead counts as one, so
      // the loop moves on even in malformed text, and the min below stops a sequence cut short by
      // the end.
      size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
      i = std::min(text_.size(), i + len);
      ends_.push_back(i);
    }
    buffer_.reserve(text_.size() + 128);
  }
  void Start() override {}
  void Apply(float p) override {
    // The whole text is used, not the last offset, since closing tags may follow the last visible
    // character. Text with no visible characters appears at once.
    if (p >= 1.0f || ends_.empty()) {
      buffer_.assign(text_);
      set_(buffer_);
      return;
    }
    // Rounding down holds the last character back until the end. With a 3-byte opening tag before
    // "Hi", ends_ holds 4 and 5, so p = 0.5 shows one code point, the first 4 bytes, and the tag
    // is then closed.
    size_t shown = p <= 0.0f ? 0 : static_cast<size_t>(std::floor(p * static_cast<float>(ends_.size())));
    shown = std::min(shown, ends_.size());
    size_t end = shown == 0 ? 0 : ends_[shown - 1];
    buffer_.assign(text_, 0, end);
    if (rich_) CloseOpenTags(end);
    set_(buffer_);
  }

 private:
  // Finds the tags still open within the first `end` bytes and appends their closing tags to
  // buffer_, innermost first. A closing tag in the text pops the innermost open one without
  // comparing names.
  void CloseOpenTags(size_t end) {
    constexpr int kMaxDepth = 16;
    // Views into text_, not buffer_, so appending to buffer_ below cannot invalidate them.
    std::string_view open[kMaxDepth];
    int depth = 0;
    std::string_view all(text_);
    for (size_t i = all.find('<'); i < end; i = all.find('<', i + 1)) {
      size_t close = all.find('>', i);
      if (close == std::string_view::npos || close >= end) break;
      std::string_view tag = all.substr(i + 1, close - i - 1);
      if (!tag.empty() && tag[0] == '/') {
        if (depth > 0) --depth;
      } else if (depth < kMaxDepth) {
        open[depth++] = tag.substr(0, tag.find_first_of("= "));
      }
    }
    while (depth > 0) {
      buffer_ += "</";
      buffer_ += open[--depth];
      buffer_ += '>';
    }
  }

  std::function<void(const std::string&)> set_;
  std::string text_;
  bool rich_;
  std::vector<size_t> ends_;
  std::string buffer_;
};

Tween Inert(const char* what) {
  Log::Error(std::string("tween ") + what + ": nothing to animate (null target or callback)");
  return {};
}

// A value driver, parked by an earlier tween where there is one.
template <class T>
std::unique_ptr<ValueDriver<T>> NewValueDriver(std::function<T()> get, std::function<void(const T&)> set, T from,
                                               T end) {
  TweenManager* m = tw::Manager();
  if (auto d = m ? m->TakeParked<ValueDriver<T>>() : nullptr) {
    d->Reset(std::move(get), std::move(set), from, end);
    return d;
  }
  return std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), from, end);
}

// Last step of the makers: the manager takes over the driver. A null driver gives a bare timer, as
// in Delay, and a null target ties the tween to no object.
Tween Make(std::unique_ptr<TweenDriver> driver, float duration, Object* target) {
  TweenManager* m = tw::Manager();
  if (!m) {
    Log::Error("tween: no engine is running");
    return {};
  }
  return m->Create(std::move(driver), duration, target);
}

// T has to be named by the caller, since it cannot be deduced from the lambdas passed as get and
// set. T{} only fills the start value until Start replaces it through the getter.
template <class T>
Tween MakeValue(Transform* t, const char* what, float duration, std::function<T()> get,
                std::function<void(const T&)> set, T end) {
  if (!t) return Inert(what);
  return Make(NewValueDriver<T>(std::move(get), std::move(set), T{}, end), duration, t->gameObject());
}

// The setter reads the whole position afresh and changes one component, so tweens on different
// axes can run side by side.
Tween Axis(Transform* t, const char* what, int axis, bool local, float end, float duration) {
  if (!t) return Inert(what);
  return MakeValue<float>(
      t, what, duration, [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
      [t, axis, local](const float& v) {
        Vector3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        if (local)
          t->SetLocalPosition(p);
        else
          t->SetPosition(p);
      },
      end);
}

Tween ScaleAxis(Transform* t, const char* what, int axis, float end, float duration) {
  return MakeValue<float>(
      t, what, duration, [t, axis] { return t->localScale()[axis]; },
      [t, axis](const float& v) {
        Vector3 s = t->localScale();
        s[axis] = v;
        t->SetLocalScale(s);
      },
      end);
}

Tween AnchorAxis(RectTransform* t, const char* what, int axis, float end, float duration) {
  return MakeValue<float>(
      t, what, duration, [t, axis] { return t->anchoredPosition()[axis]; },
      [t, axis](const float& v) {
        Vector2 a = t->anchoredPosition();
        a[axis] = v;
        t->SetAnchoredPosition(a);
      },
      end);
}

}  // namespace

namespace tw {

TweenManager* Manager() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* m = e->Get<TweenManager>()) return m;
  return InstallTweens(*e);
}

Tween Move(Transform* t, Vector3 end, float duration) {
  return MakeValue<Vector3>(
      t, "Move", duration, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, end);
}
Tween MoveLocal(Transform* t, Vector3 end, float duration) {
  return MakeValue<Vector3>(
      t, "MoveLocal", duration, [t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
      end);
}
Tween MoveX(Transform* t, float end, float duration) { return Axis(t, "MoveX", 0, false, end, duration); }
Tween MoveY(Transform* t, float end, float duration) { return Axis(t, "MoveY", 1, false, end, duration); }
Tween MoveZ(Transform* t, float end, float duration) { return Axis(t, "MoveZ", 2, false, end, duration); }
Tween MoveLocalX(Transform* t, float end, float duration) { return Axis(t, "MoveLocalX", 0, true, end, duration); }
Tween MoveLocalY(Transform* t, float end, float duration) { return Axis(t, "MoveLocalY", 1, true, end, duration); }
Tween MoveLocalZ(Transform* t, float end, float duration) { return Axis(t, "MoveLocalZ", 2, true, end, duration); }

Tween AnchorPos(RectTransform* t, Vector2 end, float duration) {
  return MakeValue<Vector2>(
      t, "AnchorPos", duration, [t] { return t->anchoredPosition(); },
      [t](const Vector2& v) { t->SetAnchoredPosition(v); }, end);
}
Tween AnchorPosX(RectTransform* t, float end, float duration) { return AnchorAxis(t, "AnchorPosX", 0, end, duration); }
Tween AnchorPosY(RectTransform* t, float end, float duration) { return AnchorAxis(t, "AnchorPosY", 1, end, duration); }

Tween Scale(Transform* t, Vector3 end, float duration) {
  return MakeValue<Vector3>(
      t, "Scale", duration, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end);
}
Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end), duration); }
Tween ScaleX(Transform* t, float end, float duration) { return ScaleAxis(t, "ScaleX", 0, end, duration); }
Tween ScaleY(Transform* t, float end, float duration) { return ScaleAxis(t, "ScaleY", 1, end, duration); }
Tween ScaleZ(Transform* t, float end, float duration) { return ScaleAxis(t, "ScaleZ", 2, end, duration); }

Tween Rotate(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode) {
  if (!t) return Inert("Rotate");
  return Make(std::make_unique<RotateDriver>(t, eulerEnd, false, mode), duration, t->gameObject());
}
Tween RotateLocal(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode) {
  if (!t) return Inert("RotateLocal");
  return Make(std::make_unique<RotateDriver>(t, eulerEnd, true, mode), duration, t->gameObject());
}

// With no getter, `from` is the start value. No target is set, so whatever onValue captures by
// reference must outlive the tween, or the tween be killed first.
Tween To(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) return Inert("To");
  return Make(NewValueDriver<float>(
                  nullptr, [fn = std::move(onValue)](const float& v) { fn(v); }, from, to),
              duration, nullptr);
}

Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  if (!get || !set) return Inert("ColorTo");
  return Make(NewValueDriver<Color>(
                  std::move(get), [fn = std::move(set)](const Color& c) { fn(c); }, Color{}, end),
              duration, nullptr);
}

Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration) {
  if (!get || !set) return Inert("FadeTo");
  return Make(std::make_unique<FadeDriver>(std::move(get), std::move(set), endAlpha), duration, nullptr);
}

Tween FadeTo(std::function<float()> get, std::function<void(float)> set, float endAlpha, float duration) {
  if (!get || !set) return Inert("FadeTo");
  return Make(NewValueDriver<float>(
                  std::move(get), [fn = std::move(set)](const float& v) { fn(v); }, 0.0f, endAlpha),
              duration, nullptr);
}

// The points are copied into the driver before PathThrough returns, so the span need not outlive
// this call.
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution, bool local) {
  return PathThrough(t, waypoints, duration, type, resolution, local);
}

Tween PathThrough(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type, int resolution,
                  bool local) {
  if (!t) return Inert("Path");
  TweenManager* m = Manager();
  std::unique_ptr<PathDriver> driver = m ? m->TakeParked<PathDriver>() : nullptr;
  if (driver)
    driver->Reset(t, waypoints, type, resolution, local);
  else
    driver = std::make_unique<PathDriver>(t, waypoints, type, resolution, local);
  return Make(std::move(driver), duration, t->gameObject());
}

Tween Jump(Transform* t, Vector3 end, float height, int count, float duration, bool local) {
  if (!t) return Inert("Jump");
  return Make(std::make_unique<JumpDriver>(t, end, height, count, local), duration, t->gameObject());
}

Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato) {
  if (!t) return Inert("ShakeScale");
  TweenManager* m = Manager();
  const uint32_t seed = m ? m->NextShakeSeed() : 1;
  // Linear, since p also sets the pace of the shake points: another ease would crowd them together
  // in one part of the duration.
  return Make(std::make_unique<ShakeScaleDriver>(t, strength, vibrato, seed), duration, t->gameObject())
      .SetEase(Ease::Linear);
}
Tween ShakeScale(Transform* t, float duration, float strength, int vibrato) {
  return ShakeScale(t, duration, Vector3(strength), vibrato);
}

Tween Text(std::function<void(const std::string&)> set, std::string text, float duration, bool richText) {
  if (!set) return Inert("Text");
  return Make(std::make_unique<TextDriver>(std::move(set), std::move(text), richText), duration, nullptr);
}

// No driver and no target: only the time runs, and destroying an object does not cancel the
// callback.
Tween Delay(float seconds, std::function<void()> fn) {
  Tween t = Make(nullptr, seconds, nullptr);
  return t.OnComplete(std::move(fn));
}

TweenSequence Sequence() {
  TweenManager* m = Manager();
  if (!m) {
    Log::Error("tween: no engine is running");
    return {};
  }
  return m->CreateSequence();
}

int KillTweensOf(const Object* target, bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillTweensOf(target, complete) : 0;
}
// A null transform kills nothing. It is not passed on as a null target, which tweens such as those
// from To carry.
int KillTweensOf(const Transform* t, bool complete) { return t ? KillTweensOf(t->gameObject(), complete) : 0; }
int KillAll(bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillAll(complete) : 0;
}

}  // namespace tw
}  // namespace engine
