#pragma once
// The window's sound output (inside the window module): SDL2_mixer, one mixer channel per audio
// source, so the sound pool's fixed sources map onto fixed channels and a source's stop or volume
// change reaches exactly its own sound.
#include <memory>

namespace engine {

class AudioOutput;

// Null, with the reason logged, when no audio device can be opened (the game then stays silent).
std::shared_ptr<AudioOutput> OpenSdlAudio();

}  // namespace engine
