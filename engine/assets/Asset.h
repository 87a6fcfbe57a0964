#pragma once
// What the asset store hands out. Each kind comes from one file extension in the asset folder:
//   .prefab  Template   a JSON template (see Template.h), parsed once
//   .json    Text       configuration text as it is (a leading UTF-8 byte order mark removed)
//   .txt     Text
//   .atlas   Atlas      JSON naming a PNG beside it and the named rectangles cut from it:
//                         { "texture": "icons.png",
//                           "sprites": [ { "name": "coin", "x": 0, "y": 0, "w": 32, "h": 32 } ] }
//                       rectangles in pixels from the image's top-left corner
//   .png     Texture    decoded to 8-bit RGBA, rows top to bottom
//   .mat     Material   JSON
//   .wav     AudioClip  length from the RIFF header; the file's bytes kept for playback
//   .anim    ClipSet    JSON animation clips with their events (AnimationClip.h)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Text, Template, Texture, Atlas, Material, AudioClip, ClipSet };

const char* AssetKindName(AssetKind kind);

class Asset {
 public:
  explicit Asset(AssetKind k) : kind(k) {}
  virtual ~Asset();
  AssetKind kind;
  std::string path;  // the request path, without extension
};

class TextAsset : public Asset {
 public:
  // Capacity the store leaves after the text, so that a parser reading in wide blocks (the
  // configuration reader) can use the text where it lies instead of copying it.
  static constexpr std::size_t kSpareBytes = 64;
  TextAsset() : Asset(AssetKind::Text) {}
  std::string text;
};

class TemplateAsset : public Asset {
 public:
  TemplateAsset() : Asset(AssetKind::Template) {}
  std::shared_ptr<const nlohmann::json> doc;
};

class TextureAsset : public Asset {
 public:
  TextureAsset() : Asset(AssetKind::Texture) {}
  int width = 0, height = 0;
  // width * height * 4 bytes: set directly, or filled from the encoded file by Pixels().
  mutable std::vector<uint8_t> rgba;

  // The pixels. A texture read from a file keeps the file's bytes and decodes them on the first
  // call: a headless run never draws, and decoding every atlas at start-up cost more than a whole
  // level. Pixels that turn out undecodable are transparent, with one logged error.
  const std::vector<uint8_t>& Pixels() const;
  // Whether Pixels() answers width * height * 4 bytes.
  bool HasPixels() const;
  void KeepEncoded(std::string file) { encoded_ = std::move(file); }

 private:
  mutable std::once_flag decode_;
  mutable std::string encoded_;
};

struct SpriteRect {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

class AtlasAsset : public Asset {
 public:
  AtlasAsset() : Asset(AssetKind::Atlas) {}
  std::shared_ptr<TextureAsset> texture;
  std::vector<SpriteRect> sprites;  // in file order, names unique
  const SpriteRect* Find(const std::string& name) const;
};

class MaterialAsset : public Asset {
 public:
  MaterialAsset() : Asset(AssetKind::Material) {}
  nlohmann::json doc;
};

class AudioClipAsset : public Asset {
 public:
  AudioClipAsset() : Asset(AssetKind::AudioClip) {}
  float length = 0;  // seconds
  int channels = 0;
  int sampleRate = 0;
  std::string bytes;  // the whole WAV file, for the window's mixer
};

}  // namespace engine
