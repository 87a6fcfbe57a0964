// The SDL backend: draws a frame's draw list (the world's pieces, then the user interface) with
// SDL's renderer and SDL_ttf, into a window or an off-screen surface, and feeds window input into
// the input queue. It reads nothing of the scene or the interface but the draw list.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Clipboard.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapeLook.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/Screen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

// Fonts opened per pixel size from one font file; shared by the measurer and the text drawing.
class FontCache {
 public:
  explicit FontCache(std::string path) : path_(std::move(path)) {}
  ~FontCache() {
    for (auto& [size, f] : fonts_)
      if (f) TTF_CloseFont(f);
  }
  TTF_Font* Get(int size) {
    size = std::clamp(size, 1, 512);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f && !warned_) {
      Log::Error("font \"" + path_ + "\" could not be opened: " + TTF_GetError());
      warned_ = true;
    }
    fonts_[size] = f;
    return f;
  }
  bool usable() { return Get(16) != nullptr; }

 private:
  std::string path_;
  std::unordered_map<int, TTF_Font*> fonts_;
  bool warned_ = false;
};

class SdlTextMeasurer final : public TextMeasurer {
 public:
  explicit SdlTextMeasurer(FontCache& fonts) : fonts_(fonts) {}
  float Advance(uint32_t cp, int fontSize) override {
    TTF_Font* f = fonts_.Get(fontSize);
    int adv = 0;
    if (!f || TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0)
      return fallback_.Advance(cp, fontSize);
    return static_cast<float>(adv);
  }
  float LineHeight(int fontSize) override {
    TTF_Font* f = fonts_.Get(fontSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback_.LineHeight(fontSize);
  }

 private:
  FontCache& fonts_;
  FixedTextMeasurer fallback_;
};

class SdlClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
  std::string GetText() const override {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
  }
};

SDL_Color ToSdl(const Color& c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  if (k >= 32 && k < 127) return static_cast<Key>(k);
  return Key::None;
}

class SdlBackend final : public RenderBackend {
 public:
  SdlBackend(Engine& engine, const SdlBackendOptions& o)
      : engine_(engine), options_(o), fonts_(std::make_unique<FontCache>(o.fontPath)) {}

  bool Init() {
    Uint32 flags = options_.offscreen ? 0 : SDL_INIT_VIDEO;
    if (SDL_Init(flags) != 0) {
      Log::Error(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
    sdlStarted_ = true;
    if (TTF_Init() != 0) {
      Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
      return false;
    }
    ttfStarted_ = true;
    width_ = options_.width;
    height_ = options_.height;
    if (options_.offscreen) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
      if (!surface_) {
        Log::Error(std::string("off-screen surface failed: ") + SDL_GetError());
        return false;
      }
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
      SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
      window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                 height_, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
      if (!window_) {
        Log::Error(std::string("window could not be opened: ") + SDL_GetError());
        return false;
      }
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      SDL_StopTextInput();  // only while an input field is being edited
    }
    if (!renderer_) {
      Log::Error(std::string("renderer could not be created: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    FindSubBuffer();
    PublishGraphicsDevice();
    Screen::SetSize(engine_, width_, height_);
    // Text is laid out with the font it is drawn with.
    TextMetrics& metrics = engine_.GetOrAdd<TextMetrics>();
    if (fonts_->usable()) {
      metrics.Set(std::make_shared<SdlTextMeasurer>(*fonts_));
      installedMetrics_ = true;
    }
    if (!options_.offscreen) {
      oldClipboard_ = engine_.Get<Clipboard>() ? engine_.Get<Clipboard>()->GetText() : std::string();
      engine_.Set<Clipboard>(std::make_shared<SdlClipboard>());
      if (!oldClipboard_.empty()) engine_.Get<Clipboard>()->SetText(oldClipboard_);
      InputQueue& q = engine_.GetOrAdd<InputQueue>();
      q.onTextInputChanged = [](bool on) {
        if (on)
          SDL_StartTextInput();
        else
          SDL_StopTextInput();
      };
      if (q.textInputWanted()) SDL_StartTextInput();
    }
    return true;
  }

  // SDL names the renderer and its texture limit; the device's vendor id and memory it does not
  // tell, so they stay 0.
  void PublishGraphicsDevice() {
    SDL_RendererInfo info{};
    auto device = std::make_shared<GraphicsDevice>();
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      device->vendor = std::string("SDL ") + (info.name ? info.name : "?");
      device->maxTextureSize = std::max(info.max_texture_width, info.max_texture_height);
    }
    engine_.Set<GraphicsDevice>(device);
  }

  ~SdlBackend() override {
    // The measurer reads our fonts, which go with us.
    if (TextMetrics* metrics = engine_.Get<TextMetrics>(); metrics && installedMetrics_) metrics->Set(nullptr);
    if (InputQueue* q = engine_.Get<InputQueue>(); q && window_) q->onTextInputChanged = nullptr;
    if (window_ && engine_.Get<Clipboard>()) {
      std::string text = engine_.Get<Clipboard>()->GetText();
      auto mem = std::make_shared<MemoryClipboard>();
      mem->SetText(text);
      engine_.Set<Clipboard>(mem);
    }
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
    for (auto& [k, t] : greyTextures_) SDL_DestroyTexture(t);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
    textures_.clear();
    texts_.clear();
    fontsReset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
  }

  bool drawsPixels() const override { return true; }
  std::shared_ptr<AudioOutput> OpenAudio() override { return options_.offscreen ? nullptr : OpenSdlAudio(); }

  bool PumpEvents(Engine& engine) override {
    if (!window_) return true;
    InputQueue* q = engine.Get<InputQueue>();
    SDL_Event e;
    bool open = true;
    auto flip = [this](int y) { return static_cast<float>(height_ - y); };
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            shownValid_ = false;  // the picture must be drawn again
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = e.window.data1;
            height_ = e.window.data2;
            Screen::SetSize(engine, width_, height_);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID || !q) break;
          int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
          if (e.type == SDL_MOUSEBUTTONDOWN)
            q->PushPointerDown(static_cast<float>(e.button.x), flip(e.button.y), 0, b);
          else
            q->PushPointerUp(static_cast<float>(e.button.x), flip(e.button.y), 0, b);
          break;
        }
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID && q)
            q->PushPointerMove(static_cast<float>(e.motion.x), flip(e.motion.y), 0);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          if (!q) break;
          // Fingers take ids from 1 so that they never mix with the mouse.
          int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFF);
          float x = e.tfinger.x * width_, y = (1.0f - e.tfinger.y) * height_;
          if (e.type == SDL_FINGERDOWN) q->PushPointerDown(x, y, id);
          else if (e.type == SDL_FINGERUP) q->PushPointerUp(x, y, id);
          else q->PushPointerMove(x, y, id);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (!q) break;
          Key k = MapKey(e.key.keysym.sym);
          bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
          if (e.type == SDL_KEYDOWN && ctrl && e.key.keysym.sym == SDLK_v) {
            if (Clipboard* c = engine.Get<Clipboard>()) q->PushText(c->GetText());
            break;
          }
          if (k != Key::None) q->PushKey(k, e.type == SDL_KEYDOWN);
          break;
        }
        case SDL_TEXTINPUT:
          if (q) q->PushText(e.text.text);
          break;
        default: break;
      }
    }
    return open;
  }

  uint64_t framesDrawn() const override { return frame_; }

  bool Draw(const DrawList& list, const std::string& shot) override {
    // A frame that shows what the window already shows is neither drawn nor presented (most
    // lobby frames): the window keeps its picture until it is exposed or resized.
    // What lies under the last piece that covers the whole screen opaquely cannot show.
    const size_t from = FirstUncovered(list);
    if (shot.empty() && shownValid_ && ShowsTheSame(list, from)) return true;
    ++frame_;
    calls_ = 0;
    // Where only a small part of the picture changed (a floating picture over a still page) and
    // the window keeps its back buffer between frames, the frame is drawn and shown only inside
    // the changed box: every piece that reaches a pixel there is drawn in the same order, from
    // the same background, so the pixel is what a whole redraw makes; pixels outside are what
    // they were.
    const Box full{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    Box damage = full;
    if (subBuffer_.copy && shownValid_ && from == shownFrom_) damage = Changed(list, from);
    if (damage.Area() > full.Area() * kPartialShare) damage = full;
    clip_ = damage.Intersect(full);
    const bool whole = clip_.Area() >= full.Area();
    if (!whole) {
      SDL_Rect r = clip_.Pixels();
      SDL_RenderSetClipRect(renderer_, &r);
    }
    if (clip_.Area() > 0) {
      if (from == 0) {
        SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
        if (whole) {
          SDL_RenderClear(renderer_);
        } else {
          // Clearing ignores the clip: the changed box is filled with the background instead.
          SDL_Rect r = clip_.Pixels();
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer_, &r);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
          ++calls_;
        }
        for (const WorldShape& s : list.shapes) DrawShape(list, s);
      }
      for (size_t i = from == 0 ? 0 : from - 1; i < list.items.size(); ++i) DrawOne(list, list.items[i]);
    }
    Flush();
    if (!whole) SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = true;
    if (!shot.empty()) ok = Save(shot);
    if (window_) Present(clip_);
    EvictTexts();
    shown_ = list;
    shownFrom_ = from;
    shownValid_ = window_ != nullptr;
    lastCalls_ = calls_;
    return ok;
  }
  int renderCallsLastFrame() const override { return lastCalls_; }

 private:
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };

  void fontsReset() { fonts_.reset(); }

  // A box in window pixels (origin top-left); empty when lo > hi.
  struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    float Area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
    void Add(const SDL_FPoint& p) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    void Add(const Box& b) {
      if (b.empty()) return;
      x0 = std::min(x0, b.x0);
      y0 = std::min(y0, b.y0);
      x1 = std::max(x1, b.x1);
      y1 = std::max(y1, b.y1);
    }
    Box Intersect(const Box& b) const {
      return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
    bool Meets(const Box& b) const { return !Intersect(b).empty(); }
    // Whole pixels, with a margin for pixels a piece's edge reaches.
    Box Grown() const {
      if (empty()) return *this;
      return {std::floor(x0) - 2, std::floor(y0) - 2, std::ceil(x1) + 2, std::ceil(y1) + 2};
    }
    SDL_Rect Pixels() const {
      const int l = static_cast<int>(std::floor(x0)), t = static_cast<int>(std::floor(y0));
      return {l, t, static_cast<int>(std::ceil(x1)) - l, static_cast<int>(std::ceil(y1)) - t};
    }
  };
  // A changed box larger than this share of the screen is drawn whole, straight into the window.
  static constexpr float kPartialShare = 0.5f;

  // Mesa's software rasterisers show a box of the back buffer and leave the buffer as it was
  // (GLX_MESA_copy_sub_buffer), so a frame can be drawn and shown only where it changed. On a
  // graphics card the swap is the better present, and its back buffer keeps nothing.
  struct SubBuffer {
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Copy = void (*)(void*, unsigned long, int, int, int, int);
    CurrentDisplay display = nullptr;
    CurrentDrawable drawable = nullptr;
    Copy copy = nullptr;
  };
  void FindSubBuffer() {
    SDL_RendererInfo info{};
    if (!window_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::string(info.name) != "opengl")
      return;
    using GetString = const unsigned char* (*)(unsigned);
    using Extensions = const char* (*)(void*, int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    SubBuffer sb;
    sb.display = reinterpret_cast<SubBuffer::CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    sb.drawable = reinterpret_cast<SubBuffer::CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    sb.copy = reinterpret_cast<SubBuffer::Copy>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !extensions || !sb.display || !sb.drawable || !sb.copy) return;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    void* display = sb.display();
    const char* ext = display ? extensions(display, 0) : nullptr;
    if (!name || !ext || !sb.drawable()) return;
    const std::string renderer(name), list = std::string(" ") + ext + " ";
    const bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    if (software && list.find(" GLX_MESA_copy_sub_buffer ") != std::string::npos) subBuffer_ = sb;
  }
  // Shows the frame: the drawn box alone where the back buffer is kept, else the whole buffer.
  void Present(const Box& drawn) {
    if (!subBuffer_.copy) {
      SDL_RenderPresent(renderer_);
      return;
    }
    SDL_RenderFlush(renderer_);
    void* display = subBuffer_.display();
    const unsigned long drawable = subBuffer_.drawable();
    if (!display || !drawable) {
      SDL_RenderPresent(renderer_);
      return;
    }
    if (drawn.empty()) return;
    const SDL_Rect r = drawn.Pixels();
    subBuffer_.copy(display, drawable, r.x, height_ - (r.y + r.h), r.w, r.h);  // y from the bottom
  }

  // Where a piece of the interface paints, in window pixels.
  Box Bounds(const DrawList& list, const DrawItem& d) {
    Box b;
    switch (d.kind) {
      case DrawItem::Kind::Polygon:
        for (int i = 0; i < d.vertexCount && i < 8; ++i) b.Add(P(d.pos[i]));
        break;
      case DrawItem::Kind::Mesh:
        for (uint32_t i = 0; i < d.count && d.first + i < list.meshVertices.size(); ++i)
          b.Add(P(list.meshVertices[d.first + i]));
        break;
      case DrawItem::Kind::Text:
        for (uint32_t i = 0; i < d.count && d.first + i < list.glyphRuns.size(); ++i) {
          const GlyphRun& run = list.glyphRuns[d.first + i];
          if (run.textLength == 0) continue;
          const TextEntry* e = TextTexture(list.TextOf(run), run.pixelSize);
          if (!e) continue;
          const SDL_FPoint p = P(run.topLeft);
          b.Add(p);
          b.Add(SDL_FPoint{p.x + static_cast<float>(e->w), p.y + static_cast<float>(e->h)});
        }
        break;
    }
    return b.Grown();
  }

  // The box that holds every piece that differs between `list` and what the window shows (both
  // where it was and where it is); the whole screen when the world or the number of pieces changed.
  Box Changed(const DrawList& list, size_t from) {
    const Box full{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    if (list.items.size() != shown_.items.size()) return full;
    if (from == 0 && !SameWorld(list, shown_)) return full;
    Box changed;
    for (size_t i = from == 0 ? 0 : from - 1; i < list.items.size(); ++i) {
      if (SameItem(list, list.items[i], shown_, shown_.items[i])) continue;
      changed.Add(Bounds(list, list.items[i]));
      changed.Add(Bounds(shown_, shown_.items[i]));
    }
    return changed;
  }

  // The same world on the screen: the same shapes with the same triangles, labels by content.
  static bool SameWorld(const DrawList& a, const DrawList& b) {
    if (a.shapes.size() != b.shapes.size() || a.worldVertices != b.worldVertices || a.worldAlpha != b.worldAlpha ||
        a.worldUv != b.worldUv || a.worldIndices != b.worldIndices)
      return false;
    for (size_t i = 0; i < a.shapes.size(); ++i) {
      WorldShape sa = a.shapes[i];
      const WorldShape& sb = b.shapes[i];
      sa.labelStart = sb.labelStart;
      sa.source = sb.source;
      if (!(sa == sb) || a.LabelOf(a.shapes[i]) != b.LabelOf(sb)) return false;
    }
    return true;
  }

  // Consecutive pieces of one texture and blend mode go to the renderer as one call; the
  // triangles keep their order, so the picture is the same. Pieces outside the box being drawn
  // (off screen, or outside a partly drawn frame's changed box) are dropped.
  void Submit(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* v, int vertexCount, const int* idx,
              int indexCount) {
    if (indexCount < 3 || vertexCount <= 0) return;
    Box b;
    for (int i = 0; i < indexCount; ++i) {
      if (idx[i] < 0 || idx[i] >= vertexCount) return;  // the renderer would refuse the piece whole
      b.Add(v[idx[i]].position);
    }
    if (!b.Grown().Meets(clip_)) return;
    if (!batchIndices_.empty() && (batchTex_ != tex || batchMode_ != mode)) Flush();
    batchTex_ = tex;
    batchMode_ = mode;
    const int base = static_cast<int>(batchVerts_.size());
    batchVerts_.insert(batchVerts_.end(), v, v + vertexCount);
    for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + idx[i]);
  }

  void Flush() {
    if (batchIndices_.empty()) return;
    // The renderer takes a texture's blend mode as each call is queued.
    if (batchTex_) SDL_SetTextureBlendMode(batchTex_, batchMode_);
    SDL_RenderGeometry(renderer_, batchTex_, batchVerts_.data(), static_cast<int>(batchVerts_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    if (batchTex_ && batchMode_ != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(batchTex_, SDL_BLENDMODE_BLEND);
    ++calls_;
    batchVerts_.clear();
    batchIndices_.clear();
  }

  SDL_FPoint P(const Vector2& screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }

  // Whether `list`, drawn from the item before `from` (everything when 0), shows what the window
  // shows: what lies covered may change (a model idling under a full-screen panel) unseen.
  bool ShowsTheSame(const DrawList& list, size_t from) const {
    if (from != shownFrom_) return false;
    if (from == 0) return list == shown_;
    if (list.items.size() != shown_.items.size()) return false;
    for (size_t i = from - 1; i < list.items.size(); ++i)
      if (!SameItem(list, list.items[i], shown_, shown_.items[i])) return false;
    return true;
  }
  // The same piece on the screen: its own fields, and the runs or triangles it draws by content
  // (where they lie in the list's storage moves with what lies covered before them).
  static bool SameItem(const DrawList& la, const DrawItem& a, const DrawList& lb, const DrawItem& b) {
    if (a.kind != b.kind || a.grey != b.grey || a.vertexCount != b.vertexCount || a.texture != b.texture ||
        a.color != b.color || a.count != b.count || a.indexCount != b.indexCount)
      return false;
    switch (a.kind) {
      case DrawItem::Kind::Polygon:
        return std::equal(a.pos, a.pos + a.vertexCount, b.pos) && std::equal(a.uv, a.uv + a.vertexCount, b.uv);
      case DrawItem::Kind::Mesh:
        if (a.first + a.count > la.meshVertices.size() || b.first + b.count > lb.meshVertices.size() ||
            a.firstIndex + a.indexCount > la.meshIndices.size() || b.firstIndex + b.indexCount > lb.meshIndices.size())
          return false;
        return std::equal(la.meshVertices.begin() + a.first, la.meshVertices.begin() + a.first + a.count,
                          lb.meshVertices.begin() + b.first) &&
               std::equal(la.meshIndices.begin() + a.firstIndex, la.meshIndices.begin() + a.firstIndex + a.indexCount,
                          lb.meshIndices.begin() + b.firstIndex);
      case DrawItem::Kind::Text:
        if (a.first + a.count > la.glyphRuns.size() || b.first + b.count > lb.glyphRuns.size()) return false;
        for (uint32_t k = 0; k < a.count; ++k) {
          const GlyphRun& ra = la.glyphRuns[a.first + k];
          const GlyphRun& rb = lb.glyphRuns[b.first + k];
          if (ra.topLeft != rb.topLeft || ra.pixelSize != rb.pixelSize || ra.color != rb.color ||
              la.TextOf(ra) != lb.TextOf(rb))
            return false;
        }
        return true;
    }
    return false;
  }

  // One past the last item that paints every pixel of the screen opaquely (an upright rectangle
  // over the whole screen, fully opaque, flat or of a texture without a see-through pixel); 0 when
  // none does, and the world and every item are drawn.
  size_t FirstUncovered(const DrawList& list) {
    for (size_t i = list.items.size(); i-- > 0;) {
      const DrawItem& d = list.items[i];
      if (d.kind != DrawItem::Kind::Polygon || d.vertexCount != 4 || ToSdl(d.color).a != 255) continue;
      Vector2 lo = d.pos[0], hi = d.pos[0];
      for (int k = 1; k < 4; ++k) {
        lo = glm::min(lo, d.pos[k]);
        hi = glm::max(hi, d.pos[k]);
      }
      if (lo.x > 0.0f || lo.y > 0.0f || hi.x < static_cast<float>(width_) || hi.y < static_cast<float>(height_)) continue;
      // Upright: every corner on the rectangle's edges, so the quad is the rectangle itself.
      bool upright = true;
      for (int k = 0; k < 4 && upright; ++k)
        upright = (d.pos[k].x == lo.x || d.pos[k].x == hi.x) && (d.pos[k].y == lo.y || d.pos[k].y == hi.y);
      if (!upright) continue;
      if (d.texture && d.texture->valid()) {
        SDL_Texture* tex = TextureFor(*d.texture, d.grey);
        if (!tex || !opaque_.count(tex)) continue;
      }
      return i + 1;
    }
    return 0;
  }

  SDL_Texture* TextureFor(const TextureRef& t, bool grey) {
    auto& map = grey ? greyTextures_ : textures_;
    const uint8_t* pixels = t.data();
    if (!pixels) return nullptr;
    auto it = map.find(pixels);
    if (it != map.end()) return it->second;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (tex) {
      if (grey) {
        std::vector<uint8_t> g(pixels, pixels + static_cast<size_t>(t.width) * t.height * 4);
        for (size_t i = 0; i < g.size(); i += 4) {
          uint8_t l = static_cast<uint8_t>((g[i] * 77 + g[i + 1] * 150 + g[i + 2] * 29) >> 8);
          g[i] = g[i + 1] = g[i + 2] = l;
        }
        SDL_UpdateTexture(tex, nullptr, g.data(), t.width * 4);
      } else {
        SDL_UpdateTexture(tex, nullptr, pixels, t.width * 4);
      }
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      // A texture without a see-through pixel (a ground, a picture) is drawn unblended when fully
      // opaque: far less work per pixel for what covers much of the screen.
      bool opaque = true;
      const size_t n = static_cast<size_t>(t.width) * t.height * 4;
      for (size_t i = 3; i < n && opaque; i += 4) opaque = pixels[i] == 255;
      if (opaque) opaque_.insert(tex);
    }
    map[pixels] = tex;
    return tex;
  }
  // `tex` is drawn unblended when nothing of it can show through.
  SDL_BlendMode ModeFor(SDL_Texture* tex, Uint8 alpha) const {
    return tex && alpha == 255 && opaque_.count(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  }

  void DrawOne(const DrawList& list, const DrawItem& d) {
    switch (d.kind) {
      case DrawItem::Kind::Polygon: DrawPolygon(d); break;
      case DrawItem::Kind::Mesh: DrawMesh(list, d); break;
      case DrawItem::Kind::Text: DrawText(list, d); break;
    }
  }

  void DrawPolygon(const DrawItem& d) {
    if (d.vertexCount < 3 || d.color.a <= 0.0f) return;
    Color c = d.color;
    if (d.grey && !d.texture) {
      float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
      c = {l, l, l, c.a};
    }
    SDL_Color sc = ToSdl(c);
    SDL_Vertex v[8];
    for (int i = 0; i < d.vertexCount; ++i) {
      v[i].position = P(d.pos[i]);
      v[i].color = sc;
      v[i].tex_coord = {d.uv[i].x, d.uv[i].y};
    }
    int idx[18];
    int n = 0;
    for (int i = 1; i + 1 < d.vertexCount; ++i) {
      idx[n++] = 0;
      idx[n++] = i;
      idx[n++] = i + 1;
    }
    SDL_Texture* tex = d.texture && d.texture->valid() ? TextureFor(*d.texture, d.grey) : nullptr;
    Submit(tex, ModeFor(tex, sc.a), v, d.vertexCount, idx, n);
  }

  void DrawMesh(const DrawList& list, const DrawItem& d) {
    if (d.indexCount < 3 || d.color.a <= 0.0f) return;
    if (d.first + d.count > list.meshVertices.size() || d.firstIndex + d.indexCount > list.meshIndices.size()) return;
    SDL_Color sc = ToSdl(d.color);
    meshVerts_.clear();
    for (uint32_t i = 0; i < d.count; ++i) {
      SDL_Vertex v{};
      v.position = P(list.meshVertices[d.first + i]);
      v.color = sc;
      meshVerts_.push_back(v);
    }
    Submit(nullptr, SDL_BLENDMODE_BLEND, meshVerts_.data(), static_cast<int>(meshVerts_.size()),
           list.meshIndices.data() + d.firstIndex, static_cast<int>(d.indexCount));
  }

  TextEntry* TextTexture(std::string_view s, int px) {
    key_.assign(s);
    key_ += '\x1f';
    key_ += std::to_string(px);
    auto it = texts_.find(key_);
    if (it != texts_.end()) {
      it->second.lastUsed = frame_;
      return it->second.texture ? &it->second : nullptr;
    }
    TextEntry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = fonts_->Get(px)) {
      std::string str(s);
      if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, str.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      }
    }
    auto& slot = texts_[key_] = e;
    return slot.texture ? &slot : nullptr;
  }

  void EvictTexts() {
    if (texts_.size() < 512) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // A text's texture, after the pieces queued before it; dropped outside the box being drawn.
  void Copy(SDL_Texture* tex, const SDL_FRect& dst) {
    const Box b = Box{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h}.Grown();
    if (!b.Meets(clip_)) return;
    Flush();
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    ++calls_;
  }

  void DrawLabel(std::string_view s, int px, const Color& c, float cx, float topY) {
    TextEntry* e = TextTexture(s, px);
    if (!e) return;
    SDL_Color sc = ToSdl(c);
    SDL_SetTextureColorMod(e->texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(e->texture, sc.a);
    SDL_FRect dst{cx - e->w * 0.5f, topY, static_cast<float>(e->w), static_cast<float>(e->h)};
    Copy(e->texture, dst);
  }

  void DrawText(const DrawList& list, const DrawItem& d) {
    if (d.color.a <= 0.0f || d.first + d.count > list.glyphRuns.size()) return;
    for (uint32_t i = 0; i < d.count; ++i) {
      const GlyphRun& run = list.glyphRuns[d.first + i];
      if (run.textLength == 0) continue;
      TextEntry* e = TextTexture(list.TextOf(run), run.pixelSize);
      if (!e) continue;
      SDL_Color sc = ToSdl(run.color);
      SDL_SetTextureColorMod(e->texture, sc.r, sc.g, sc.b);
      SDL_SetTextureAlphaMod(e->texture, sc.a);
      SDL_FPoint p = P(run.topLeft);
      SDL_FRect dst{p.x, p.y, static_cast<float>(e->w), static_cast<float>(e->h)};
      Copy(e->texture, dst);
    }
  }

  // A piece of the world, already projected and in painter's order: its triangles in one
  // colour, then its label.
  void DrawShape(const DrawList& list, const WorldShape& s) {
    if (ShapeDissolved(s)) return;
    if (s.indexCount >= 3 && s.color.a > 0.0f && s.first + s.count <= list.worldVertices.size() &&
        s.firstIndex + s.indexCount <= list.worldIndices.size()) {
      const SDL_Color sc = ToSdl(ShapeLookColor(s));
      meshVerts_.clear();
      const bool faded = list.worldAlpha.size() == list.worldVertices.size();
      const bool mapped = list.worldUv.size() == list.worldVertices.size();
      SDL_Texture* tex = s.texture && s.texture->valid() && mapped ? TextureFor(*s.texture, false) : nullptr;
      for (uint32_t i = 0; i < s.count; ++i) {
        SDL_Color vc = sc;
        if (faded) vc.a = static_cast<Uint8>(static_cast<float>(sc.a) * math::Clamp01(list.worldAlpha[s.first + i]));
        const Vector2 uv = tex ? list.worldUv[s.first + i] : Vector2(0.0f);
        meshVerts_.push_back({P(list.worldVertices[s.first + i]), vc, {uv.x, uv.y}});
      }
      worldIndices_.clear();
      for (uint32_t i = 0; i < s.indexCount; ++i) {
        const int k = list.worldIndices[s.firstIndex + i];
        if (k < 0 || static_cast<uint32_t>(k) >= s.count) break;  // a broken piece draws what is whole
        worldIndices_.push_back(k);
      }
      worldIndices_.resize(worldIndices_.size() / 3 * 3);
      Submit(tex, ModeFor(tex, sc.a), meshVerts_.data(), static_cast<int>(meshVerts_.size()), worldIndices_.data(),
             static_cast<int>(worldIndices_.size()));
    }
    if (s.labelLength > 0)
      DrawLabel(list.LabelOf(s), s.labelPixelSize, Color::White(), P(s.labelAt).x, P(s.labelAt).y);
  }

  bool Save(const std::string& path) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0) {
      Log::Error(std::string("screenshot: the frame could not be read: ") + SDL_GetError());
      return false;
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame itself is opaque
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4)) {
      Log::Error("screenshot: \"" + path + "\" could not be written");
      return false;
    }
    Log::Info("screenshot saved to " + path);
    return true;
  }

  Engine& engine_;
  SdlBackendOptions options_;
  std::unique_ptr<FontCache> fonts_;
  bool sdlStarted_ = false, ttfStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  DrawList shown_;  // what the window shows, when `shownValid_`
  size_t shownFrom_ = 0;  // as FirstUncovered answered for it
  bool shownValid_ = false;
  std::unordered_map<const uint8_t*, SDL_Texture*> textures_, greyTextures_;
  std::unordered_set<SDL_Texture*> opaque_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::string key_;
  std::vector<SDL_Vertex> meshVerts_;
  std::vector<int> worldIndices_;
  std::vector<SDL_Vertex> batchVerts_;  // the pieces queued for one call
  std::vector<int> batchIndices_;
  SDL_Texture* batchTex_ = nullptr;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_BLEND;
  Box clip_;  // what the frame being drawn paints
  SubBuffer subBuffer_;
  int calls_ = 0, lastCalls_ = 0;
  std::string oldClipboard_;
  bool installedMetrics_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateSdlBackend(Engine& engine, const SdlBackendOptions& options) {
  auto b = std::make_unique<SdlBackend>(engine, options);
  if (!b->Init()) return nullptr;
  return b;
}

}  // namespace engine

// The module's one entry point, found by name when the module is loaded.
extern "C" engine::RenderBackend* GameWindowModuleCreate(engine::Engine* engine,
                                                         const engine::SdlBackendOptions* options) {
  if (!engine || !options) return nullptr;
  return engine::CreateSdlBackend(*engine, *options).release();
}
