#pragma once
// Where frames go. The null backend draws nothing (tests, CI, headless runs); the SDL backend
// (engine/platform) draws into a window or an off-screen surface.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;
struct DrawList;
class AudioOutput;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Reads the window's events into the engine's input queue; false once the window was closed.
  virtual bool PumpEvents(Engine&) { return true; }
  // Draws one frame: the world's markers, then the user interface's draw list. With a path, the
  // frame is also saved there as PNG; false (logged) when that fails.
  virtual bool Draw(const DrawList&, const std::string& screenshotPath = {});
  virtual bool drawsPixels() const { return false; }
  // Frames drawn so far; a frame that shows what the window already shows is not drawn again.
  virtual uint64_t framesDrawn() const { return 0; }
  // The calls the last drawn frame made to the graphics library (consecutive pieces of one
  // texture go in one call).
  virtual int renderCallsLastFrame() const { return 0; }
  // The sound output that goes with this backend (a window's mixer); null for silent ones.
  virtual std::shared_ptr<AudioOutput> OpenAudio() { return nullptr; }
};

class NullBackend final : public RenderBackend {};

}  // namespace engine
