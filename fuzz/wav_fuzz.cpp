// The sound file reader on raw bytes: a ".wav" file read through the asset store as the sound
// manager reads it, then played on an audio source, once and looping, for a few advances. A file
// that is no RIFF/WAVE sound, or has no usable format before its samples, is refused with an
// error; a loaded clip has a finite length of zero or more seconds, keeps the file's bytes for
// the mixer, and a source playing it stops or loops by that length. Nothing may crash.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
std::string g_root;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/wav_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::atexit([] {
    std::remove((g_root + "/s.wav").c_str());
    rmdir(g_root.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(g_root + "/s.wav", std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  engine::Engine engine;
  engine::AssetStore* store = engine::InstallAssetStore(engine, g_root);
  std::shared_ptr<engine::AudioClipAsset> clip = store->Load<engine::AudioClipAsset>("s");
  if (!clip) return 0;
  if (!std::isfinite(clip->length) || clip->length < 0) __builtin_trap();
  if (clip->bytes != bytes) __builtin_trap();  // the mixer would play something else

  auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  for (bool loop : {false, true}) {
    source->loop = loop;
    source->Play();
    for (float dt : {0.0f, 1.0f / 60, 0.5f, 1e6f}) {
      source->Advance(dt);
      if (!std::isfinite(source->time()) || source->time() < 0) __builtin_trap();
      if (source->isPlaying() && source->time() > clip->length + 1e-3f && !loop) __builtin_trap();
    }
  }
  engine.GetOrAdd<engine::AudioSystem>(engine).PlayClipAtPoint(*clip, engine::Vector3(0.0f));
  engine.Frame();
  engine.Quit();
  return 0;
}
