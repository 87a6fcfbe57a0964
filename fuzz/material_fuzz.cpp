// The material loader on raw bytes: a ".mat" file read through the asset store, made into a
// renderer's material and applied to a shape as the window draws it. The folder holds a
// one-pixel texture ("tex") that a document may name. A broken material is logged and left
// plain; nothing may crash, and the flash and dissolve it gives the shape stay in their ranges.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

std::string g_root;

// A 1x1 white PNG: decoding a larger image took most of each run.
constexpr unsigned char kPixel[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
    0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
  char dir[] = "/tmp/material_fuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::ofstream(g_root + "/tex.png", std::ios::binary).write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_root + "/m.mat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Engine engine;
  engine::AssetStore* store = engine::InstallAssetStore(engine, g_root);
  std::shared_ptr<engine::MaterialAsset> asset = store->Load<engine::MaterialAsset>("m");
  if (!asset) return 0;
  auto* renderer = engine::GameObject::Create("Model")->AddComponent<engine::MeshRenderer>();
  renderer->materialAsset = engine::AssetRef<engine::MaterialAsset>("m", asset);
  engine::Material& material = renderer->material();
  (void)material.mainTexture();
  engine::WorldShape shape;
  renderer->ApplyLook(shape);
  if (shape.white != 0.0f && shape.white != 1.0f) __builtin_trap();
  if (!(shape.dissolve >= 0.0f && shape.dissolve <= 1.0f)) __builtin_trap();  // NaN fails too
  engine.Frame();
  engine.Quit();
  return 0;
}
