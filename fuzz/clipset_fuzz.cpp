// The clip-set loader on raw bytes, read from a file through the asset store as the game reads
// it, then every clip played on an animator for a few advances. Event handlers switch the state,
// stop the animator or let it run, so the animator's advance meets handlers that change its clip.
// A broken set is refused with an error; a loaded one keeps its events sorted and tied to their
// clips, and nothing may crash, whatever the numbers hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

std::string g_root;

// Hears the clips' events on the animator's object.
struct Handler : engine::Component {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/clipset_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::atexit([] {
    std::remove((g_root + "/set.anim").c_str());
    rmdir(g_root.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_root + "/set.anim", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Engine engine;
  engine::AssetStore* store = engine::InstallAssetStore(engine, g_root);
  std::shared_ptr<engine::ClipSetAsset> set = store->Load<engine::ClipSetAsset>("set");
  if (!set) return 0;

  const auto& clips = set->clips();
  for (const engine::AnimationClip& c : clips) {
    if (!(c.length >= 0)) __builtin_trap();  // a negative or NaN length was let through
    for (size_t i = 0; i < c.events.size(); ++i) {
      if (c.events[i].clip != &c) __builtin_trap();
      if (i > 0 && c.events[i].time < c.events[i - 1].time) __builtin_trap();
    }
    const engine::AnimationClip* found = set->Find(c.name);
    if (!found || found->name != c.name) __builtin_trap();
  }

  engine::GameObject* body = engine::GameObject::Create("Body");
  auto* animator = body->AddComponent<engine::Animator>();
  auto* handler = body->AddComponent<Handler>();
  animator->SetClips(set);
  for (const engine::AnimationClip& c : clips)
    for (const engine::AnimationEvent& e : c.events)
      handler->RegisterMessage(e.functionName, [animator, &clips](const engine::MessageArg& m) {
        const unsigned pick = static_cast<unsigned>(m.intValue);
        if (pick % 3 == 1) animator->Play(clips[(pick / 3) % clips.size()].name);
        if (pick % 3 == 2) animator->Stop();
      });
  const float steps[] = {0.0f, 1.0f / 60, 0.25f, 1.0f, 1e6f, 1e30f};
  for (const engine::AnimationClip& c : clips) {
    animator->Play(c.name);
    for (float dt : steps) animator->Advance(dt);
    animator->Play(c.name, 0, 0.5f);
    engine.Step(2);
  }
  engine.Quit();
  return 0;
}
