/*
 * Turns request paths without extensions into typed assets read from one folder, and keeps one
 * shared copy per path. Load checks the path, answers from the cache, or lets ReadAsset probe the
 * extensions and pass the bytes to the decoder for that kind. LoadAsync only queues a request;
 * Pump later completes it through the same Load, so both ways share the cache and the path rules.
 * InstallAssetStore ties a store to an engine, whose frame hook then drives Pump and whose frame
 * count times the requests. Textures go through a second stage: loading reads only the image
 * header, and Pixels decodes on first use.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/AnimationClip.h"
#include "engine/template/Template.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

Asset::~Asset() = default;

// The return after the switch answers a value that matches no listed kind, so the result is never
// null.
const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return "text";
    case AssetKind::Template: return "template";
    case AssetKind::Texture: return "texture";
    case AssetKind::Atlas: return "atlas";
    case AssetKind::Material: return "material";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::ClipSet: return "clip set";
  }
  return "asset";
}

// Decodes on the first call and returns the same buffer afterwards. The once flag makes threads
// that arrive together wait for a single decode, which is also why a const method may fill the
// buffer.
const std::vector<uint8_t>& TextureAsset::Pixels() const {
  std::call_once(decode_, [this] {
    // With no encoded bytes there is nothing to decode, and whatever rgba already holds is
    // returned as it is.
    if (encoded_.empty()) return;
    // Four bytes a pixel, matching the 4 channels requested from the decoder whatever the file
    // stores: 64 x 32 needs 8192 bytes.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded_.data()),
                                            static_cast<int>(encoded_.size()), &w, &h, &channels, 4);
    // The copy length comes from the size read at load time, so the decoded image must have
    // exactly that size or the copy would run past its buffer or shift its rows.
    if (pixels && w == width && h == height) {
      rgba.assign(pixels, pixels + size);
    } else {
      const char* why = pixels ? "its size changed" : stbi_failure_reason();
      Log::Error("texture " + path + " cannot be decoded: " + (why ? why : "unknown reason") + "; drawn transparent");
      // Zeroed pixels have alpha 0, and the buffer keeps its full size so that callers can still
      // index every pixel.
      rgba.assign(size, 0);
    }
    if (pixels) stbi_image_free(pixels);
    // Swapping with a temporary gives the encoded bytes' memory back, which clear() need not do.
    // From here on HasPixels relies on rgba alone.
    std::string().swap(encoded_);
  });
  return rgba;
}

// Answers without decoding: bytes still waiting for Pixels count as pixels, and otherwise rgba
// must cover the whole image.
bool TextureAsset::HasPixels() const {
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  return width > 0 && height > 0 && (!encoded_.empty() || rgba.size() >= size);
}

// A linear search by exact name. The pointer leads into the sprites vector, so it holds only until
// that vector is changed.
const SpriteRect* AtlasAsset::Find(const std::string& name) const {
  for (const auto& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

namespace fs = std::filesystem;

// The probe order of the extensions; the first file found decides the kind.
constexpr const char* kExtensions[] = {".prefab", ".json", ".txt", ".atlas", ".png", ".mat", ".wav", ".anim"};

// A path as logs show it: control bytes (a NUL, say) escaped.
std::string Printable(const std::string& path) {
  std::string out;
  // Read as unsigned, so bytes from 0x80 up (UTF-8 text) do not turn negative and get escaped as
  // control bytes.
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      // A tab becomes the four characters \x09, which fit the buffer with their terminator.
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Why a relative path may not be used inside the folder; empty when it may.
std::string PathProblem(const std::string& path) {
  if (path.empty()) return "empty path";
  // System file calls end a name at the NUL, so the file opened would differ from the path that
  // was checked.
  if (path.find('\0') != std::string::npos) return "NUL byte";
  // Windows treats a backslash as a separator, so a ".." behind one would slip past the split on
  // '/' below.
  if (path.find('\\') != std::string::npos) return "backslash";
  if (path.front() == '/') return "absolute path";
  size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: "a/b/" has length 4, the last
  // round starts at 4, finds an empty part and refuses the path.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    // Empty and "." parts do not leave the folder, but they would give one file two cache keys.
    if (part.empty()) return "empty path component";
    if (part == "..") return "\"..\" component";
    if (part == ".") return "\".\" component";
    start = end + 1;
  }
  return {};
}

// One read into a buffer of the file's size: a stream copy grows its buffer by doubling, which
// for the 2.4 MB configuration touches twice the memory and copies it several times.
bool ReadFile(const fs::path& file, std::string& out) {
  // Opened at the end, so that the position read next is the file's size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size >= 0 && in.seekg(0)) {
    // The spare bytes are zeroed once and stay allocated when the string is cut to the file's size.
    out.assign(static_cast<std::size_t>(size) + TextAsset::kSpareBytes, '\0');
    // A full read followed at once by end of file proves the size still held. A file that shrank
    // fails the read, and one that grew fails the peek.
    const bool whole = in.read(out.data(), static_cast<std::streamsize>(size)) && in.peek() == std::char_traits<char>::eof();
    out.resize(static_cast<std::size_t>(size));
    if (whole) return true;
    if (in.bad()) return false;
    // The file changed size while it was read: read it again as a stream.
    in.clear();
    if (!in.seekg(0)) return false;
  }
  // Also reached when the size could not be determined, since this copy needs none.
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

// Drops a UTF-8 byte order mark so that the text begins with its first real character. The casts
// matter where char is signed: 0xEF would otherwise compare as a negative number.
void StripBom(std::string& text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
}

// Parses JSON text (comments allowed); logs and answers false on a syntax error.
bool ParseJson(const std::string& text, const std::string& file, nlohmann::json& out) {
  try {
    // The arguments mean no callback, exceptions on, comments ignored. A parse that throws never
    // reaches the assignment, so out keeps its old value.
    out = nlohmann::json::parse(text, nullptr, true, true);
    return true;
  } catch (const nlohmann::json::exception& e) {
    Log::Error("asset " + file + " is not valid JSON: " + e.what());
    return false;
  }
}

// Reads the image's size from its header; the pixels are decoded when first asked for.
std::shared_ptr<TextureAsset> DecodePng(std::string bytes, const std::string& file) {
  // The decoder takes the length as an int, and a longer buffer would be cut by the casts here and
  // in Pixels.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    Log::Error("texture " + file + " is too large");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &channels) ||
      w <= 0 || h <= 0) {
    const char* why = stbi_failure_reason();
    Log::Error("texture " + file + " cannot be decoded: " + (why ? why : "unknown reason"));
    return nullptr;
  }
  // Multiplied in 64 bits because the product can overflow an int. The limit itself passes: 16384
  // x 16384 is exactly 2^28 pixels, or 1 GiB once decoded.
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > (uint64_t{1} << 28)) {
    Log::Error("texture " + file + " is too large");
    return nullptr;
  }
  auto tex = std::make_shared<TextureAsset>();
  tex->width = w;
  tex->height = h;
  // Names the file if Pixels later fails to decode it. For a texture loaded on its own, ReadAsset
  // replaces this with the request path.
  tex->path = file;
  tex->KeepEncoded(std::move(bytes));
  return tex;
}

// Puts four bytes together lowest first, whatever the host's byte order: 44 AC 00 00 gives 0xAC44,
// or 44100. The caller must make sure that at + 3 lies inside the string.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads the clip's format and length from the RIFF chunks; the samples stay on disk for now.
std::shared_ptr<AudioClipAsset> DecodeWav(const std::string& b, const std::string& file) {
  // The 12-byte header is "RIFF", a size and "WAVE". The size is not compared with the file's
  // length; the chunk walk below goes by the bytes present.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    Log::Error("audio clip " + file + " is not a RIFF/WAVE file");
    return nullptr;
  }
  bool haveFormat = false;
  uint32_t byteRate = 0;
  auto clip = std::make_shared<AudioClipAsset>();
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint64_t size = Le32(b, at + 4);
    size_t body = at + 8;
    // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk header
    // fits.
    uint64_t available = b.size() - body;
    if (id == "fmt ") {
      // The fields read below lie within the first 16 bytes. A shorter chunk ends the walk and is
      // reported as a clip without samples.
      if (size < 16 || available < 16) break;
      clip->channels = Le16(b, body + 2);
      clip->sampleRate = static_cast<int>(Le32(b, body + 4));
      byteRate = Le32(b, body + 8);
      haveFormat = true;
    } else if (id == "data") {
      // The length is the data size divided by the byte rate, so the format chunk has to come
      // first and its rate may not be zero.
      if (!haveFormat || byteRate == 0) {
        Log::Error("audio clip " + file + " has no usable format before its samples");
        return nullptr;
      }
      if (size > available) {
        // A cut-off file (or a streaming header with no size): count what is there.
        Log::Warning("audio clip " + file + " is shorter than its header says");
        size = available;
      }
      // 176400 bytes at 88200 bytes a second make 2 seconds.
      clip->length = static_cast<float>(static_cast<double>(size) / byteRate);
      return clip;
    }
    // A chunk of 5 bytes with its body at 20 puts the next header at 26, not 25. Unknown chunks
    // are stepped over the same way.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  Log::Error("audio clip " + file + " has no samples");
  return nullptr;
}

}  // namespace

// ---- AssetStore ----

AssetStore::AssetStore(std::string rootDir) : root_(std::move(rootDir)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  // The error code keeps the check from throwing. A missing folder is only logged: the store still
  // works, and its loads find nothing.
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) Log::Error("asset folder " + root_ + " does not exist");
}

AssetStore::~AssetStore() {
  for (auto& r : pending_) {
    r->progress_ = 1;
    r->done_ = true;
  }
}

AssetStore* AssetStore::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<AssetStore>() : nullptr;
}

bool AssetStore::CheckPath(const std::string& path) const {
  std::string why = PathProblem(path);
  if (why.empty()) return true;
  Log::Error("asset path \"" + Printable(path) + "\" refused: " + why);
  return false;
}

void AssetStore::ReportWrongKind(const Asset& asset) {
  Log::Error("asset " + asset.path + " is a " + AssetKindName(asset.kind) + ", not the kind asked for");
}

// The asset folder is the game's "assets/" folder, with the other top folders ("Csv", "AtlasIcon",
// "Material") beside its module folders: "assets/main/ui/X" is <root>/main/ui/X, "Csv/csv" is <root>/Csv/csv.
fs::path AssetStore::FileFor(const std::string& path) const {
  // Only a leading prefix is cut. "assets/Csv/csv" and "Csv/csv" therefore reach one file, but the
  // cache holds them as two entries because it goes by the request path.
  static const std::string prefix = "assets/";
  if (path.rfind(prefix, 0) == 0) return fs::path(root_) / path.substr(prefix.size());
  return fs::path(root_) / path;
}

bool AssetStore::Exists(const std::string& path) const {
  if (!CheckPath(path)) return false;
  // A cached asset counts as existing even if its file has been removed since, in line with what
  // Load would answer.
  if (cache_.count(path)) return true;
  std::error_code ec;
  for (const char* ext : kExtensions)
    if (fs::is_regular_file(FileFor(path + ext), ec)) return true;
  return false;
}

std::shared_ptr<Asset> AssetStore::Load(const std::string& path) {
  if (!CheckPath(path)) return nullptr;
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  std::shared_ptr<Asset> asset = ReadAsset(path);
  // Counts each attempt, including those that find nothing: asking twice for a missing path adds
  // two.
  ++reads_;
  if (asset) cache_[path] = asset;  // misses are not kept: a file added later is found
  return asset;
}

// Does the uncached part of Load: finds the file, reads it whole and builds the asset for its
// extension. Each failure is logged where it happens and answers null, so Load adds no message of
// its own.
std::shared_ptr<Asset> AssetStore::ReadAsset(const std::string& path) {
  std::error_code ec;
  const char* ext = nullptr;
  fs::path file;
  for (const char* e : kExtensions) {
    fs::path candidate = FileFor(path + e);
    if (fs::is_regular_file(candidate, ec)) {
      ext = e;
      file = std::move(candidate);
      break;
    }
  }
  if (!ext) {
    Log::Warning("asset not found: " + path + " (in " + root_ + ")");
    return nullptr;
  }
  const std::string shown = path + ext;
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    Log::Error("asset " + shown + " cannot be read");
    return nullptr;
  }

  std::shared_ptr<Asset> asset;
  const std::string e = ext;
  if (e == ".prefab") {
    StripBom(bytes);
    // Held by its own shared pointer because the template loader hands out the document alone,
    // which then outlives a released cache entry.
    auto doc = std::make_shared<nlohmann::json>();
    if (!ParseJson(bytes, shown, *doc)) return nullptr;
    if (!doc->is_object()) {
      Log::Error("template " + shown + " is not a JSON object");
      return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    t->doc = std::move(doc);
    asset = t;
  } else if (e == ".json" || e == ".txt") {
    StripBom(bytes);
    auto t = std::make_shared<TextAsset>();
    t->text = std::move(bytes);
    asset = t;
  } else if (e == ".atlas") {
    StripBom(bytes);
    nlohmann::json doc;
    if (!ParseJson(bytes, shown, doc)) return nullptr;
    const nlohmann::json* tex = doc.is_object() && doc.contains("texture") ? &doc["texture"] : nullptr;
    if (!tex || !tex->is_string()) {
      Log::Error("atlas " + shown + " names no \"texture\"");
      return nullptr;
    }
    // The image lies beside the atlas; it may not leave the folder either.
    std::string dir = path.rfind('/') == std::string::npos ? "" : path.substr(0, path.rfind('/') + 1);
    // For "AtlasIcon/hero" and the texture "hero.png" this gives "AtlasIcon/hero.png". The texture
    // name carries its own extension, so nothing is probed.
    std::string imagePath = dir + tex->get<std::string>();
    // The joined path is checked, which also catches a name with a leading slash:
    // "AtlasIcon//x.png" has an empty part.
    if (std::string why = PathProblem(imagePath); !why.empty()) {
      Log::Error("atlas " + shown + " texture \"" + Printable(tex->get<std::string>()) + "\" refused: " + why);
      return nullptr;
    }
    std::string image;
    if (!ReadFile(FileFor(imagePath), image)) {
      Log::Error("atlas " + shown + ": texture " + imagePath + " cannot be read");
      return nullptr;
    }
    auto texture = DecodePng(std::move(image), imagePath);
    if (!texture) return nullptr;
    texture->path = imagePath;
    auto atlas = std::make_shared<AtlasAsset>();
    atlas->texture = texture;
    // An atlas without sprites is still valid. A "sprites" entry of the wrong type is logged and
    // then treated like a missing one.
    const nlohmann::json* sprites = doc.contains("sprites") ? &doc["sprites"] : nullptr;
    if (sprites && !sprites->is_array()) {
      Log::Error("atlas " + shown + ": \"sprites\" is not a list");
      sprites = nullptr;
    }
    for (size_t i = 0; sprites && i < sprites->size(); ++i) {
      const nlohmann::json& s = (*sprites)[i];
      // Looks the key up before indexing, because indexing a const JSON object needs an existing
      // key. Fractional types such as 12.0 are refused, and the 64-bit value is checked before it
      // is narrowed.
      auto intField = [&s](const char* k, int& out) {
        if (!s.contains(k) || !s[k].is_number_integer()) return false;
        int64_t v = s[k].get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
      };
      SpriteRect r;
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !intField("x", r.x) ||
          !intField("y", r.y) || !intField("w", r.w) || !intField("h", r.h)) {
        Log::Error("atlas " + shown + ": sprite " + std::to_string(i) + " needs a name and integer x, y, w, h");
        continue;
      }
      r.name = s["name"].get<std::string>();
      // Compares against the space left rather than adding x and w, which could overflow. In a
      // texture 64 wide, x 48 with w 16 just fits, and w 17 is refused.
      if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.w > texture->width - r.x || r.h > texture->height - r.y) {
        Log::Error("atlas " + shown + ": sprite \"" + r.name + "\" lies outside its " + std::to_string(texture->width) +
                   "x" + std::to_string(texture->height) + " texture");
        continue;
      }
      if (atlas->Find(r.name)) {
        Log::Warning("atlas " + shown + ": sprite \"" + r.name + "\" named twice; the first is kept");
        continue;
      }
      atlas->sprites.push_back(std::move(r));
    }
    asset = atlas;
  } else if (e == ".png") {
    asset = DecodePng(std::move(bytes), shown);
  } else if (e == ".mat") {
    StripBom(bytes);
    auto m = std::make_shared<MaterialAsset>();
    // Unlike a template, a material may have any JSON value at its top level.
    if (!ParseJson(bytes, shown, m->doc)) return nullptr;
    asset = m;
  } else if (e == ".wav") {
    auto clip = DecodeWav(bytes, shown);
    // Moved only after DecodeWav has returned, since it reads the same string.
    if (clip) clip->bytes = std::move(bytes);
    asset = clip;
  } else if (e == ".anim") {
    StripBom(bytes);
    nlohmann::json doc;
    if (!ParseJson(bytes, shown, doc)) return nullptr;
    asset = ClipSetAsset::Parse(doc, shown);
  }
  // The asset is named by its request path, without extension; the audio system, for one, records
  // plays under this name.
  if (asset) asset->path = path;
  return asset;
}

void AssetStore::Release(const std::string& path) { cache_.erase(path); }

void AssetStore::UnloadUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of one means that only the cache holds the asset.
    if (it->second.use_count() == 1)
      it = cache_.erase(it);
    else
      ++it;
  }
}

// Affects later requests only, since each request fixes its due frame when it is made.
void AssetStore::SetLatencyFrames(int frames) { latency_ = frames < 0 ? 0 : frames; }

// A store that was never installed counts its own pumps, so requests can be timed without an
// engine.
int64_t AssetStore::Now() const { return engine_ ? engine_->time().frameCount : pumps_; }

std::shared_ptr<AssetRequest> AssetStore::LoadAsync(const std::string& path) {
  // Built with new because the constructor is private to the store and make_shared could not call
  // it.
  std::shared_ptr<AssetRequest> r(new AssetRequest(path));
  r->refused_ = !CheckPath(path);  // logged now; answers nothing when due, like any miss
  r->start_ = Now();
  // Latency 0 means the next pump; a pump that already ran this frame is never revisited.
  r->due_ = r->start_ + latency_;
  pending_.push_back(r);
  return r;
}

void AssetStore::Pump() {
  // Counted before Now() is read: without an engine, a request made at 0 with latency 1 is due at
  // 1 and completes in the first pump.
  ++pumps_;
  const int64_t now = Now();
  // Requests made while this pump runs (none today: loads start nothing) wait for the next one.
  std::vector<std::shared_ptr<AssetRequest>> due;
  std::vector<std::shared_ptr<AssetRequest>> waiting;
  for (auto& r : pending_) (r->due_ <= now ? due : waiting).push_back(std::move(r));
  pending_ = std::move(waiting);
  // A waiting request is due after now, so the divisor is not zero. Made at frame 10 with latency
  // 4, it shows 0.25 at frame 11.
  for (auto& r : pending_) r->progress_ = static_cast<float>(now - r->start_) / static_cast<float>(r->due_ - r->start_);
  for (auto& r : due) {
    // Several requests for one path read the file once if it loads, as the later ones find it in
    // the cache.
    if (!r->refused_) r->asset_ = Load(r->path_);
    r->progress_ = 1;
    r->done_ = true;
  }
}

AssetStore* InstallAssetStore(Engine& engine, std::string rootDir) {
  // Only a store installed on this engine has a hook here to remove. Without the removal, a
  // replaced store that someone still holds would go on being pumped.
  if (AssetStore* old = engine.Get<AssetStore>(); old && old->engine_ == &engine) engine.RemoveFrameHook(old->hook_);
  auto store = std::make_shared<AssetStore>(std::move(rootDir));
  AssetStore* raw = store.get();
  raw->engine_ = &engine;
  // The hook and the template loader hold the store weakly, so neither keeps a replaced store
  // alive, and both do nothing once it is gone.
  std::weak_ptr<AssetStore> weak = store;
  raw->hook_ = engine.AddFrameHook(FramePhase::Assets, [weak] {
    if (auto s = weak.lock()) s->Pump();
  }, HookOrder::kAssetHandOver);
  engine.Set<AssetStore>(std::move(store));
  // Nested templates and InstantiatePath load through the installed store.
  Templates::SetLoader(engine, [weak](const std::string& path) -> std::shared_ptr<const nlohmann::json> {
    auto current = weak.lock();
    if (!current) return nullptr;
    auto t = current->Load<TemplateAsset>(path);
    return t ? t->doc : nullptr;
  });
  return raw;
}

}  // namespace engine
