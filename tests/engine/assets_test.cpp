// Asset store: each kind from a small fixture folder, probing order, refused paths, broken files,
// the cache, and asynchronous loads timed by frames.
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// An existing file is replaced, which the cache test relies on to change an asset behind the
// store's back. The stream closes on return, so the bytes are written before the next load.
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The image writer hands over its output through this callback, with the context pointer given to
// it. Appending keeps the result right however many pieces arrive.
void AppendPng(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A w x h RGBA image whose pixel (x, y) is (x, y, 7, 255).
std::string Png(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows run from the top with four bytes a pixel: in an image 3 wide, pixel (2, 1) starts at
      // byte (1 * 3 + 2) * 4 = 20.
      uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(AppendPng, &out, w, h, 4, px.data(), w * 4);
  return out;
}

// Lowest byte first, as RIFF files store numbers: Le(44100, 4) gives 44 AC 00 00 in hex. At most 4
// bytes, since shifting by 32 or more is undefined.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// A PCM WAV of `frames` sample frames; `extra` chunks go before the samples.
std::string Wav(int rate, int channels, uint32_t frames, const std::string& extra = "", int64_t claimedData = -1) {
  // Bytes per sample frame with 16-bit samples: 2 for mono, 4 for stereo. The byte rate and the
  // data size both follow from it.
  const uint32_t block = static_cast<uint32_t>(channels * 2);
  const uint32_t data = frames * block;
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(static_cast<uint32_t>(channels), 2) +
                    Le(static_cast<uint32_t>(rate), 4) + Le(static_cast<uint32_t>(rate) * block, 4) + Le(block, 2) +
                    Le(16, 2);
  std::string body = "WAVE" + fmt + extra + "data" +
                     Le(claimedData >= 0 ? static_cast<uint32_t>(claimedData) : data, 4) + std::string(data, '\0');
  // The size counts everything after itself, "WAVE" included, so it is the whole file less 8
  // bytes.
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The store's folder is a subfolder of the temporary one. That leaves room beside it for a file
// which really exists but lies outside the store's reach.
class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() {
    std::string pattern = (fs::temp_directory_path() / "assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    base = pattern;
    root = base / "root";
    Write(root / "Csv/csv.json", "\xEF\xBB\xBF{\"tables\":[\"level\"]}");
    Write(root / "config/atlasicon.json", "[\"coin\",\"gem\"]");
    Write(root / "notes/readme.txt", "修仙 notes");
    // The template opens with a line comment, which strict JSON forbids, so loading it shows that
    // the template reader accepts comments.
    Write(root / "main/ui/LoadDialog.prefab",
          "// a view\n{\"name\":\"LoadDialog\",\"children\":[{\"name\":\"Bar\"}]}");
    Write(root / "AtlasIcon/icons.png", Png(8, 4));
    // The texture is named relative to the atlas's own folder. Both sprites fit the 8 x 4 image
    // exactly: gem ends at 4 + 4 = 8 across and 1 + 3 = 4 down.
    Write(root / "AtlasIcon/icons.atlas",
          R"({"texture":"icons.png","sprites":[{"name":"coin","x":0,"y":0,"w":4,"h":4},
                                               {"name":"gem","x":4,"y":1,"w":4,"h":3}]})");
    Write(root / "AtlasIcon/plain.png", Png(3, 2));
    Write(root / "Material/grey.mat", R"({"shader":"UI/Grey","floats":{"_Amount":1}})");
    // The extra chunk holds three bytes and a zero to pad it, since RIFF chunks start at even
    // offsets. A reader that skips just the stated 3 bytes would miss the samples. The s suffix
    // keeps the zero in the string.
    Write(root / "main/audio/click.wav", Wav(44100, 1, 22050, "LIST" + Le(3, 4) + "abc\0"s));
    Write(root / "main/audio/stereo.wav", Wav(8000, 2, 16000));
    Write(base / "secret.json", "outside the asset folder");
  }
  ~AssetsTest() override {
    // Errors go into ec, so a failed cleanup does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  fs::path base, root;
};

TEST_F(AssetsTest, EachKindLoadsFromItsExtension) {
  AssetStore store(root.string());
  // The store works without an engine. Synchronous loads need no frames.
  auto csv = store.Load<TextAsset>("Csv/csv");
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->kind, AssetKind::Text);
  EXPECT_EQ(csv->path, "Csv/csv");
  EXPECT_EQ(csv->text, "{\"tables\":[\"level\"]}");  // byte order mark removed
  EXPECT_EQ(store.Load<TextAsset>("notes/readme")->text, "修仙 notes");

  auto view = store.Load<TemplateAsset>("assets/main/ui/LoadDialog");
  ASSERT_TRUE(view && view->doc);
  EXPECT_EQ((*view->doc)["children"][0]["name"], "Bar");

  auto tex = store.Load<TextureAsset>("AtlasIcon/plain");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 3);
  EXPECT_EQ(tex->height, 2);
  ASSERT_EQ(tex->Pixels().size(), 3u * 2u * 4u);
  // Pixel (2, 1), rows from the top.
  const uint8_t* p = &tex->Pixels()[(1 * 3 + 2) * 4];
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{2, 1, 7, 255}));

  // A picture with the same name stands beside the atlas file, so this load also depends on .atlas
  // being tried before .png.
  auto atlas = store.Load<AtlasAsset>("AtlasIcon/icons");
  ASSERT_TRUE(atlas && atlas->texture);
  EXPECT_EQ(atlas->texture->width, 8);
  EXPECT_EQ(atlas->texture->height, 4);
  ASSERT_EQ(atlas->sprites.size(), 2u);
  const SpriteRect* gem = atlas->Find("gem");
  ASSERT_TRUE(gem);
  EXPECT_EQ((std::vector<int>{gem->x, gem->y, gem->w, gem->h}), (std::vector<int>{4, 1, 4, 3}));
  EXPECT_FALSE(atlas->Find("ruby"));

  auto mat = store.Load<MaterialAsset>("Material/grey");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->doc["shader"], "UI/Grey");

  auto click = store.Load<AudioClipAsset>("assets/main/audio/click");  // a LIST chunk before the samples
  ASSERT_TRUE(click);
  // 22050 frames at 44100 a second. The LIST chunk must not be counted in the length.
  EXPECT_FLOAT_EQ(click->length, 0.5f);
  EXPECT_EQ(click->sampleRate, 44100);
  auto stereo = store.Load<AudioClipAsset>("assets/main/audio/stereo");
  ASSERT_TRUE(stereo);
  // The length counts frames, not single samples: 16000 frames at 8000 a second are 2 seconds,
  // whatever the number of channels.
  EXPECT_FLOAT_EQ(stereo->length, 2.0f);
  EXPECT_EQ(stereo->channels, 2);
}

TEST_F(AssetsTest, TextFilesReadWholeWhateverTheirSize) {
  std::string big;
  // Each row is followed by zero to two zero bytes, so a read that treats the content as a C
  // string would stop early. The rows differ, so a block lost or repeated would show in the
  // comparison.
  for (int i = 0; big.size() < 300000; ++i) big += "{\"row\":" + std::to_string(i) + "}\n" + std::string(i % 3, '\0');
  Write(root / "notes/empty.txt", "");
  Write(root / "notes/one.txt", "x");
  Write(root / "notes/big.txt", big);
  AssetStore store(root.string());
  auto empty = store.Load<TextAsset>("notes/empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->text, "");
  EXPECT_EQ(store.Load<TextAsset>("notes/one")->text, "x");
  auto read = store.Load<TextAsset>("notes/big");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text.size(), big.size());
  // Compared inside EXPECT_TRUE, so a failure does not print both 300 KB texts.
  EXPECT_TRUE(read->text == big);
}

TEST_F(AssetsTest, ExtensionsAreProbedInOrder) {
  // One name with files of several kinds: the earliest extension of the order wins.
  const std::vector<std::pair<std::vector<std::string>, AssetKind>> cases = {
      {{".prefab", ".json", ".png"}, AssetKind::Template},
      {{".json", ".txt"}, AssetKind::Text},
      {{".atlas", ".png"}, AssetKind::Atlas},
      {{".png", ".mat", ".wav"}, AssetKind::Texture},
      {{".mat", ".wav"}, AssetKind::Material},
  };
  AssetStore store(root.string());
  int n = 0;
  for (const auto& [exts, kind] : cases) {
    // Each case has its own name, because the store caches by path and would otherwise answer with
    // the asset of an earlier case.
    std::string name = "probe/p" + std::to_string(n++);
    for (const auto& e : exts) {
      std::string bytes = e == ".png" ? Png(2, 2) : e == ".wav" ? Wav(8000, 1, 8) : "{}";
      // An atlas needs a texture it can find, so it names the picture written beside it:
      // probe/p2.atlas names p2.png. The picture is written after it, but both are there before
      // the load.
      if (e == ".atlas") bytes = R"({"texture":")" + name.substr(name.rfind('/') + 1) + R"(.png"})";
      Write(root / (name + e), bytes);
    }
    auto a = store.Load(name);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(a->kind, kind) << name;
  }
}

TEST_F(AssetsTest, MissingAssetAnswersNothingWithAWarning) {
  AssetStore store(root.string());
  LogCapture log;
  EXPECT_FALSE(store.Load("assets/main/ui/NoSuchView"));
  EXPECT_TRUE(log.Contains("assets/main/ui/NoSuchView"));
  ASSERT_FALSE(log.lines().empty());
  // A missing asset is a warning, while refused paths and broken files are errors. Callers may ask
  // for something that is not there.
  EXPECT_EQ(log.lines().back().level, LogLevel::Warning);
  EXPECT_FALSE(store.Exists("assets/main/ui/NoSuchView"));
  EXPECT_TRUE(store.Exists("assets/main/ui/LoadDialog"));
  EXPECT_FALSE(store.Load("Csv"));  // a folder is not an asset
  // Neither the failed loads nor the Exists calls left anything in the cache.
  EXPECT_EQ(store.CachedCount(), 0u);

  // A miss is not remembered: the file added afterwards is found.
  Write(root / "main/ui/NoSuchView.prefab", "{}");
  EXPECT_TRUE(store.Load("assets/main/ui/NoSuchView"));
}

TEST_F(AssetsTest, PathsThatCouldLeaveTheFolderAreRefused) {
  AssetStore store(root.string());
  // Several of these would reach a real file if handed to the file system: "../secret" lies beside
  // the root, and "Csv//csv" and "./Csv/csv" spell an existing asset another way. They are refused
  // for their form. The s suffix keeps the text after the embedded zero byte, which a plain
  // literal would lose.
  const std::vector<std::string> refused = {
      "../secret",      "assets/../../secret", "/etc/passwd", "..",  "Csv\\csv", "Csv/csv\0.png"s,
      "",               "Csv//csv",            "./Csv/csv",   "Csv/", "Csv/./csv",
  };
  for (const auto& path : refused) {
    LogCapture log;
    EXPECT_FALSE(store.Load(path)) << path;
    EXPECT_FALSE(store.Exists(path)) << path;
    EXPECT_TRUE(log.ContainsError("refused")) << path;
    // An asynchronous load of a refused path still returns a request, and that request completes
    // with nothing. A caller can wait on it without checking first.
    auto r = store.LoadAsync(path);
    // No engine runs here, so the pending requests are moved on by hand.
    store.Pump();
    EXPECT_TRUE(r->isDone()) << path;
    EXPECT_FALSE(r->asset()) << path;
  }
  EXPECT_EQ(store.CachedCount(), 0u);
}

TEST_F(AssetsTest, BrokenFilesAnswerNothingWithAnError) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* fragment;
  };
  // Each file fails at a different stage: parsing, the shape of the document, decoding, or the
  // texture an atlas depends on. The WAV is cut at 36 bytes, after 8 of RIFF header, 4 of "WAVE"
  // and 24 of format chunk, just where the data chunk would begin. The last atlas shows that
  // texture names inside files obey the same path rules as load calls.
  const std::vector<Case> cases = {
      {"bad/template.prefab", "{\"name\": ", "not valid JSON"},
      {"bad/array.prefab", "[1, 2]", "not a JSON object"},
      {"bad/material.mat", "{shader}", "not valid JSON"},
      {"bad/image.png", "\x89PNG\r\n\x1a\n but then nothing", "cannot be decoded"},
      {"bad/riff.wav", "RIFX....WAVE", "not a RIFF/WAVE"},
      {"bad/nodata.wav", Wav(8000, 1, 10).substr(0, 36), "no samples"},
      {"bad/notexture.atlas", R"({"sprites":[]})", "names no \"texture\""},
      {"bad/lost.atlas", R"({"texture":"lost.png"})", "cannot be read"},
      {"bad/escape.atlas", R"({"texture":"../../secret.json"})", "refused"},
  };
  AssetStore store(root.string());
  for (const auto& c : cases) {
    Write(root / c.file, c.bytes);
    std::string path = c.file;
    // Assets are asked for without their extension, so it is cut off the file name.
    path = path.substr(0, path.rfind('.'));
    LogCapture log;
    EXPECT_FALSE(store.Load(path)) << c.file;
    EXPECT_TRUE(log.ContainsError(c.fragment)) << c.file;
  }
  // A failed load is not cached, so a corrected file can be loaded later through the same store.
  EXPECT_EQ(store.CachedCount(), 0u);
}

// A texture's pixels are decoded when first asked for; a file whose header reads but whose image
// data is broken loads with its size, and its pixels come out transparent with an error.
TEST_F(AssetsTest, TexturePixelsAreDecodedOnFirstUse) {
  Write(root / "AtlasIcon/lazy.png", Png(3, 2));
  const std::string whole = Png(5, 4);
  // The last 20 bytes are the 12 of the closing IEND chunk and the final 8 of the image data chunk
  // before it. The size in the header can still be read.
  Write(root / "AtlasIcon/cut.png", whole.substr(0, whole.size() - 20));  // its header stands, its data is cut
  AssetStore store(root.string());

  auto lazy = store.Load<TextureAsset>("AtlasIcon/lazy");
  ASSERT_TRUE(lazy);
  EXPECT_TRUE(lazy->rgba.empty());  // nothing decoded by the load
  // Answers whether pixels can be had, not whether they are decoded already.
  EXPECT_TRUE(lazy->HasPixels());
  ASSERT_EQ(lazy->Pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(lazy->Pixels()[(1 * 3 + 2) * 4 + 2], 7);

  LogCapture log;
  auto cut = store.Load<TextureAsset>("AtlasIcon/cut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 5);
  EXPECT_EQ(cut->height, 4);
  // The load reads just the size, so the damage is not reported until the pixels are asked for.
  EXPECT_FALSE(log.ContainsError("cannot be decoded"));
  const std::vector<uint8_t>& pixels = cut->Pixels();
  // Even after a failed decode the buffer has its full size, 80 bytes here, so code that indexes
  // it by width and height stays in bounds.
  ASSERT_EQ(pixels.size(), 5u * 4u * 4u);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(log.ContainsError("cannot be decoded"));
  // The same address means the second call returned the stored buffer. That holds after a failure
  // too, so the broken file is not decoded again.
  EXPECT_EQ(&cut->Pixels(), &pixels);  // decoded once
}

TEST_F(AssetsTest, AtlasKeepsGoodSpritesAndDropsBadOnes) {
  Write(root / "AtlasIcon/mixed.png", Png(8, 8));
  // The bad entries fail in different ways. "wide" ends at 1 + 8 = 9 in a picture 8 across, and
  // "huge" has an x + w that does not fit in an int, so the bounds check must not add them as
  // ints. The nameless one is reported by its index, counted from 0.
  Write(root / "AtlasIcon/mixed.atlas", R"({"texture":"mixed.png","sprites":[
      {"name":"ok","x":0,"y":0,"w":8,"h":8},
      {"name":"wide","x":1,"y":0,"w":8,"h":1},
      {"name":"neg","x":-1,"y":0,"w":2,"h":2},
      {"name":"empty","x":0,"y":0,"w":0,"h":2},
      {"name":"huge","x":2147483647,"y":0,"w":2147483647,"h":1},
      {"x":0,"y":0,"w":1,"h":1},
      {"name":"text","x":"0","y":0,"w":1,"h":1},
      {"name":"ok","x":1,"y":1,"w":1,"h":1}]})");
  AssetStore store(root.string());
  LogCapture log;
  auto atlas = store.Load<AtlasAsset>("AtlasIcon/mixed");
  ASSERT_TRUE(atlas);
  // One bad sprite costs that sprite and not the atlas, which still loads with what is left.
  ASSERT_EQ(atlas->sprites.size(), 1u);
  EXPECT_EQ(atlas->sprites[0].w, 8);  // the first "ok" is kept
  EXPECT_TRUE(log.ContainsError("\"wide\""));
  EXPECT_TRUE(log.ContainsError("\"huge\""));
  EXPECT_TRUE(log.ContainsError("sprite 5"));
  EXPECT_TRUE(log.Contains("named twice"));
}

TEST_F(AssetsTest, WrongKindAnswersNothingWithAnError) {
  AssetStore store(root.string());
  LogCapture log;
  EXPECT_FALSE(store.Load<TextureAsset>("Csv/csv"));
  EXPECT_TRUE(log.ContainsError("Csv/csv is a text"));
  // Asking for the wrong kind does no lasting harm: the same path still loads as what it is.
  EXPECT_TRUE(store.Load<TextAsset>("Csv/csv"));
}

TEST_F(AssetsTest, CacheHoldsOneAssetPerPathUntilReleased) {
  AssetStore store(root.string());
  auto a = store.Load("Csv/csv");
  // Compares pointers: the second load returns the same object, not an equal one.
  EXPECT_EQ(store.Load("Csv/csv"), a);
  EXPECT_TRUE(store.IsCached("Csv/csv"));

  Write(root / "Csv/csv.json", "changed");
  EXPECT_EQ(store.Load<TextAsset>("Csv/csv")->text, "{\"tables\":[\"level\"]}");  // still the cached one
  // Gives up the cache's own reference. The asset lives on as long as somebody holds it.
  store.Release("Csv/csv");
  EXPECT_FALSE(store.IsCached("Csv/csv"));
  auto b = store.Load<TextAsset>("Csv/csv");
  // The first asset is still held here, so its address cannot have been reused, and different
  // pointers do mean a fresh load.
  EXPECT_NE(b, a);
  EXPECT_EQ(b->text, "changed");
  EXPECT_EQ(std::static_pointer_cast<TextAsset>(a)->text, "{\"tables\":[\"level\"]}");  // holders keep theirs

  auto held = store.Load("Material/grey");
  // The result is dropped at once, so the cache is the atlas's last holder and the unload below
  // may remove it.
  store.Load("AtlasIcon/icons");
  a.reset();
  // The text, the material and the atlas. The texture that the atlas loaded is not counted as an
  // entry of its own.
  EXPECT_EQ(store.CachedCount(), 3u);
  store.UnloadUnused();
  EXPECT_EQ(store.CachedCount(), 2u);  // Csv/csv (b) and Material/grey are held
  EXPECT_TRUE(store.IsCached("Material/grey"));
  EXPECT_FALSE(store.IsCached("AtlasIcon/icons"));
  b.reset();
  held.reset();
  store.UnloadUnused();
  EXPECT_EQ(store.CachedCount(), 0u);
}

class AsyncAssetsTest : public AssetsTest {
 protected:
  Engine engine;
  // The base fixture's constructor has already filled the folder and set root when this runs, and
  // the engine is declared above because the store is installed into it.
  AssetStore* store = InstallAssetStore(engine, root.string());
};

TEST_F(AsyncAssetsTest, RequestsCompleteInTheAssetsPhaseOfALaterFrame) {
  EXPECT_EQ(AssetStore::Current(), store);
  auto r = store->LoadAsync("AtlasIcon/icons");
  // Nothing completes inside the call itself, so the caller has time to store the request or start
  // waiting on it.
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(r->progress(), 0.0f);
  EXPECT_FALSE(r->asset());
  EXPECT_EQ(r->path(), "AtlasIcon/icons");
  engine.Frame();
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->progress(), 1.0f);
  ASSERT_TRUE(r->asset());
  EXPECT_EQ(r->asset()->kind, AssetKind::Atlas);
  EXPECT_EQ(store->Load("AtlasIcon/icons"), r->asset());  // the same cached asset
  EXPECT_EQ(store->PendingCount(), 0u);
}

TEST_F(AsyncAssetsTest, LatencyCountsFramesAndProgressRisesToOne) {
  store->SetLatencyFrames(4);
  auto r = store->LoadAsync("Material/grey");
  std::vector<float> progress;
  for (int i = 0; i < 3; ++i) {
    engine.Frame();
    EXPECT_FALSE(r->isDone()) << i;
    progress.push_back(r->progress());
  }
  // With a latency of 4 each frame adds a quarter. These fractions are exact in binary, so
  // comparing floats for equality is sound here.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  engine.Frame();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->progress(), 1.0f);
  EXPECT_TRUE(r->asset());
}

TEST_F(AsyncAssetsTest, EveryRequesterOfOnePathGetsItsOwnCompletedRequest) {
  auto a = store->LoadAsync("Csv/csv");
  auto b = store->LoadAsync("Csv/csv");
  auto missing = store->LoadAsync("Csv/none");
  // The latency is fixed when a request is made. The three requests above keep one frame, and just
  // the next one takes two.
  store->SetLatencyFrames(2);
  auto late = store->LoadAsync("Csv/csv");
  EXPECT_NE(a, b);
  engine.Frame();
  ASSERT_TRUE(a->isDone() && b->isDone());
  EXPECT_TRUE(a->asset());
  EXPECT_EQ(a->asset(), b->asset());
  // The text is in the cache by now, but the request still waits out its own latency. A cached
  // asset does not complete a request early.
  EXPECT_FALSE(late->isDone());
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset());
  engine.Frame();
  ASSERT_TRUE(late->isDone());
  EXPECT_EQ(late->asset(), a->asset());
}

TEST_F(AsyncAssetsTest, ARequestMadeDuringAFrameIsNotDoneInThatFrame) {
  // Made in an update, after the Assets phase of that frame: done in the next frame's.
  std::shared_ptr<AssetRequest> r;
  // The hook runs on every frame, so the check on r makes it ask once. Without it a new request
  // would replace the old one each frame and never be seen done.
  uint64_t hook = engine.AddFrameHook(FramePhase::Animate, [&] {
    if (!r) r = store->LoadAsync("Csv/csv");
  });
  engine.Frame();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->isDone());
  // Removed before the second frame, so the request made in the first is the one checked.
  engine.RemoveFrameHook(hook);
  engine.Frame();
  EXPECT_TRUE(r->isDone());

  // Made in an Input hook, before the Assets phase of the same frame: one frame of latency still
  // means the next frame.
  std::shared_ptr<AssetRequest> early;
  hook = engine.AddFrameHook(FramePhase::Input, [&] {
    if (!early) early = store->LoadAsync("Csv/csv");
  });
  engine.Frame();
  ASSERT_TRUE(early);
  // The Assets phase did run after the request was made, yet it must not count that frame. This
  // holds although the text is already cached.
  EXPECT_FALSE(early->isDone());
  engine.Frame();
  EXPECT_TRUE(early->isDone());
  engine.RemoveFrameHook(hook);
}

struct Loader : Component {
  std::vector<std::string> steps;
  // The path is taken by value because the routine goes on after its caller has returned. A
  // reference to the caller's temporary string would dangle after the first wait.
  Routine LoadThenUse(std::string path) {
    steps.push_back("asked");
    auto request = AssetStore::Current()->LoadAsync(path);
    co_await WaitAsync{request};
    // The cast gives null both for a missing asset and for one that is not text, so the two end in
    // the same step.
    auto text = std::dynamic_pointer_cast<TextAsset>(request->asset());
    steps.push_back(text ? "got " + text->text : "got nothing");
  }
};

TEST_F(AsyncAssetsTest, RoutineWaitsForItsRequest) {
  store->SetLatencyFrames(3);
  GameObject* obj = GameObject::Create("loader");
  auto* loader = obj->AddComponent<Loader>();
  loader->StartRoutine(loader->LoadThenUse("assets/config/atlasicon"));
  loader->StartRoutine(loader->LoadThenUse("assets/config/none"));
  // A started routine runs at once up to its first wait, so both have asked before any frame has
  // passed.
  EXPECT_EQ(loader->steps, (std::vector<std::string>{"asked", "asked"}));
  engine.Step(2);
  EXPECT_EQ(loader->steps.size(), 2u);
  // The third frame completes both requests and resumes both routines within that same frame, in
  // the order they were started. The failed load wakes its waiter just as the good one does.
  engine.Frame();
  EXPECT_EQ(loader->steps, (std::vector<std::string>{"asked", "asked", "got [\"coin\",\"gem\"]", "got nothing"}));
}

TEST_F(AsyncAssetsTest, InstallingAgainReplacesTheStoreAndItsHook) {
  auto old = store->LoadAsync("Csv/csv");
  // Installing destroys the earlier store, so the fixture's store pointer must not be followed
  // after this line. The request is held by a shared pointer and stays readable.
  AssetStore* second = InstallAssetStore(engine, root.string());
  EXPECT_NE(second, store);
  EXPECT_EQ(AssetStore::Current(), second);
  auto r = second->LoadAsync("Csv/csv");
  // The old store is gone: its request ended with nothing rather than leaving a waiter stuck.
  EXPECT_TRUE(old->isDone());
  EXPECT_FALSE(old->asset());
  // One frame is enough to complete the new request, so the new store's own hook is the one in
  // place.
  engine.Frame();
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(r->asset());
}

}  // namespace
