#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine::platform {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

namespace {

// The frame after which the screenshot is taken (0-based); -1 for none. Without an explicit frame
// it is the last frame of a limited run, else the first second's end.
int64_t ScreenshotFrame(const PlatformOptions& o, int64_t limit) {
  if (o.screenshotPath.empty()) return -1;
  if (o.screenshotFrame >= 0) return limit >= 0 ? std::min(o.screenshotFrame, limit - 1) : o.screenshotFrame;
  return limit > 0 ? limit - 1 : 59;
}

}  // namespace

int Run(Engine& engine, const PlatformOptions& options, const std::function<void()>& perFrame) {
  Screen::SetSize(engine, options.width, options.height);
  UiSystem& ui = UiSystem::Install(engine);

  const bool wantWindow = !options.headlessForced && (options.window || HasDisplay());
  SdlBackendOptions so;
  so.width = options.width;
  so.height = options.height;
  std::unique_ptr<RenderBackend> backend;
  if (wantWindow) {
    backend = CreateWindowBackend(engine, so);
    if (!backend) Log::Error("the window could not be opened; running headless instead");
  }
  const bool windowed = backend != nullptr;
  // A window is heard as well as seen; it goes before the window does.
  struct SoundOff {
    AudioSystem* audio = nullptr;
    ~SoundOff() {
      if (audio) audio->SetOutput(nullptr);
    }
  } sound;
  if (windowed) {
    if (std::shared_ptr<AudioOutput> out = backend->OpenAudio()) {
      sound.audio = &engine.GetOrAdd<AudioSystem>(engine);
      sound.audio->SetOutput(std::move(out));
    }
  }

  const double step = engine.time().fixedDeltaTime;
  int64_t limit = options.frames;
  if (!windowed) {
    if (options.frames < 0 && options.seconds < 0) {
      Log::Error("a headless run needs --frames or --seconds");
      return 2;
    }
    if (options.seconds >= 0) {
      // A length beyond the frame counter (the command line refuses one) runs without end
      // rather than through an undefined cast.
      const double frames = options.seconds / step + 0.5;
      const int64_t bySeconds = frames < 9e18 ? static_cast<int64_t>(frames) : std::numeric_limits<int64_t>::max();
      limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
    }
    if (!options.screenshotPath.empty()) {
      // Headless screenshots draw into memory with the same renderer as the window.
      so.offscreen = true;
      backend = CreateWindowBackend(engine, so);
    }
    if (!backend) backend = std::make_unique<NullBackend>();
  }
  const int64_t shotAt = ScreenshotFrame(options, limit);

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  for (int64_t i = 0; limit < 0 || i < limit; ++i) {
    if (engine.quitRequested() || engine.hasQuit()) break;
    if (windowed) {
      if (!backend->PumpEvents(engine)) break;  // the close button
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      // A stall (a dragged window, a breakpoint) is not replayed as one huge step.
      engine.Frame(i == 0 ? step : std::min(dt, 0.1));
    } else {
      engine.Frame();
    }
    if (perFrame) perFrame();
    // Headless, only the screenshot's frame is drawn: the others build no draw list at all.
    if (windowed || i == shotAt) backend->Draw(ui.drawList(), i == shotAt ? options.screenshotPath : std::string());
    if (windowed) {
      if (options.seconds >= 0 && std::chrono::duration<double>(Clock::now() - started).count() >= options.seconds)
        break;
      int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
      auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      if (next > Clock::now()) std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

}  // namespace engine::platform
