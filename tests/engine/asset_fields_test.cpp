// Template fields that name assets: loaded through the store once for every instance, missing
// ones logged and left empty, and objects made from template assets at a given placement.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Parent folders are made on demand, so fixture files can be written in any order. The stream is a
// temporary that closes at the end of its statement, so the bytes are in the file before a load
// reads it.
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Writes the lowest byte first, as RIFF files store numbers: Le(8000, 4) gives 40 1F 00 00 in hex.
// n must not exceed 4, since a shift by 32 bits or more is undefined.
std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// One second of 8-bit mono silence at 8 kHz.
std::string Wav() {
  // The fields in order are PCM format, one channel, 8000 frames a second, 8000 bytes a second,
  // one byte per frame and 8 bits per sample. They must agree with each other and with the data
  // size below.
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(8000, 4) + Le(1, 2) + Le(8, 2);
  // 8-bit WAV samples are unsigned, so silence is the middle value 0x80 and not zero.
  std::string body = "WAVE" + fmt + "data" + Le(8000, 4) + std::string(8000, '\x80');
  // The RIFF size leaves out the eight bytes of its own header: 4 + 24 + 8 + 8000 = 8036, in a
  // file of 8044 bytes.
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// A spawner that makes its objects from the template asset its field names.
struct Spawner : Component {
  AssetRef<TemplateAsset> prefab;
  AssetRef<AudioClipAsset> sound;
  // Ties the keys of a template to the members they fill. The table is built on the first call and
  // shared by later ones.
  static const FieldTable& Schema() {
    static const FieldTable t = FieldTable::Of<Spawner>().Field("prefab", &Spawner::prefab).Field("sound", &Spawner::sound);
    return t;
  }
};

// Remembers where its object stood when it woke.
struct Probe : Component {
  // Starts with a value unlike the placement the test uses, so an Awake that never ran would fail
  // the comparison.
  Vector3 awakeAt{-1.0f};
  void Awake() override { awakeAt = transform()->position(); }
};

// Builds a small asset folder on disk and installs a store over it, so templates and the assets
// they name go through real file reads.
class AssetFieldsTest : public ::testing::Test {
 protected:
  AssetFieldsTest() {
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer ending in
    // them. Each test gets a folder of its own.
    std::string pattern = (fs::temp_directory_path() / "asset-fields-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    // The files lie directly under the root, while the templates refer to them with a leading
    // "assets/", which the store accepts as a prefix for the same place.
    Write(root / "game/anim/enemy.anim",
          R"({"clips":[{"name":"idle","length":1,"loop":true,"events":[{"time":0.5,"function":"PlayAudio"}]}]})");
    Write(root / "game/prefab/enemy/enemy.prefab",
          R"({"children":[{"name":"Body","components":[{"type":"Animator","clips":"assets/game/anim/enemy",
                "defaultState":"idle"}]}]})");
    Write(root / "game/prefab/spark/spark.prefab", R"({"components":[{"type":"Probe"}]})");
    Write(root / "game/prefab/spawner/spawner.prefab",
          R"({"components":[{"type":"Spawner","prefab":"assets/game/prefab/spark/spark",
                             "sound":"assets/game/audio/hit"}]})");
    Write(root / "game/audio/hit.wav", Wav());
    store = InstallAssetStore(engine, root.string());
    // The names registered here are the "type" strings of the templates above, so registration has
    // to come before a test instantiates them.
    auto& registry = ComponentRegistry::Of(engine);
    registry.Register<Animator>("Animator");
    registry.Register<Spawner>("Spawner");
    registry.Register<Probe>("Probe");
  }
  ~AssetFieldsTest() override {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, which matters inside
    // a destructor.
    fs::remove_all(root, ec);
  }
  Engine engine;
  fs::path root;
  AssetStore* store = nullptr;
};

TEST_F(AssetFieldsTest, ATemplateWithAnAssetFieldLoadsItOnceForManyInstances) {
  std::vector<Animator*> animators;
  // Taken as a starting mark, so the check counts just the reads made by the loop.
  const size_t readsBefore = store->ReadCount();
  for (int i = 0; i < 20; ++i) {
    InstantiateResult r = Templates::InstantiatePath("assets/game/prefab/enemy/enemy");
    ASSERT_TRUE(r.root) << r.error;
    animators.push_back(r.root->GetComponentInChildren<Animator>());
  }
  // The template and its clip set: each read from the folder once.
  EXPECT_EQ(store->ReadCount() - readsBefore, 2u);
  for (Animator* a : animators) {
    // Pointer equality: the instances share one clip set instead of holding equal copies.
    EXPECT_EQ(a->clipSet(), animators[0]->clipSet());
    EXPECT_EQ(a->currentState(), "idle") << "the default state plays from the asset's clips";
  }
  EXPECT_EQ(animators[0]->clips.path(), "assets/game/anim/enemy");
}

TEST_F(AssetFieldsTest, AMissingAssetIsLoggedAndLeavesTheFieldEmpty) {
  LogCapture log;
  auto doc = std::make_shared<nlohmann::json>(
      nlohmann::json::parse(R"({"components":[{"type":"Spawner","prefab":"assets/game/prefab/none/none"}]})"));
  InstantiateResult r = Templates::Instantiate(doc, "broken");
  ASSERT_TRUE(r.root) << "a missing asset does not stop the object";
  Spawner* s = r.root->GetComponent<Spawner>();
  EXPECT_FALSE(s->prefab);
  // The reference keeps the path it was given even though nothing was loaded, so the name is still
  // there to report or save.
  EXPECT_EQ(s->prefab.path(), "assets/game/prefab/none/none");
  EXPECT_TRUE(log.Contains("assets/game/prefab/none/none"));

  // A value of the wrong type is a fault in the template itself and stops the whole object, unlike
  // a missing asset, which just empties the field.
  auto wrongType = std::make_shared<nlohmann::json>(
      nlohmann::json::parse(R"({"components":[{"type":"Spawner","prefab":42}]})"));
  EXPECT_FALSE(Templates::Instantiate(wrongType, "bad").root);
  EXPECT_TRUE(log.ContainsError("field 'prefab' must be an asset path"));

  // This asset exists and loads, but it is audio where a template is wanted. The result is as for
  // a missing one: the object is made and the field stays empty.
  auto wrongKind = std::make_shared<nlohmann::json>(
      nlohmann::json::parse(R"({"components":[{"type":"Spawner","prefab":"assets/game/audio/hit"}]})"));
  InstantiateResult k = Templates::Instantiate(wrongKind, "kind");
  ASSERT_TRUE(k.root);
  EXPECT_FALSE(k.root->GetComponent<Spawner>()->prefab);
  EXPECT_TRUE(log.ContainsError("not the kind asked for"));
}

TEST_F(AssetFieldsTest, SpawnersInstantiateFromTheTemplateAssetAtAPlacementBeforeAnyHookRuns) {
  InstantiateResult r = Templates::InstantiatePath("assets/game/prefab/spawner/spawner");
  ASSERT_TRUE(r.root) << r.error;
  Spawner* spawner = r.root->GetComponent<Spawner>();
  ASSERT_TRUE(spawner->prefab);
  ASSERT_TRUE(spawner->sound);
  // 8000 frames at 8000 a second make one second.
  EXPECT_FLOAT_EQ(spawner->sound->length, 1.0f);
  EXPECT_EQ(spawner->sound->bytes.size(), Wav().size()) << "the mixer plays from the kept bytes";

  const Vector3 at(3.0f, 0.0f, -2.0f);
  InstantiateResult a = Instantiate(*spawner->prefab, nullptr, at, math::Euler(0.0f, 90.0f, 0.0f));
  InstantiateResult b = Instantiate(*spawner->prefab, r.root);
  ASSERT_TRUE(a.root && b.root);
  // Awake recorded the position, so the placement must have been applied before the hook ran, not
  // after the object was made.
  EXPECT_EQ(a.root->GetComponent<Probe>()->awakeAt, at);
  EXPECT_NEAR(a.root->transform()->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(b.root->parent(), r.root);
  // The spark template gives no "name", so the object takes the last part of the template's path.
  EXPECT_EQ(b.root->name(), "spark");
}

TEST_F(AssetFieldsTest, AssetFieldsAreSavedAndClonedAsTheirPath) {
  InstantiateResult r = Templates::InstantiatePath("assets/game/prefab/spawner/spawner");
  ASSERT_TRUE(r.root);
  GameObject* copy = Templates::Clone(r.root, nullptr);
  ASSERT_TRUE(copy);
  // The clone refers to the same loaded template, not to a second copy of it.
  EXPECT_EQ(copy->GetComponent<Spawner>()->prefab.get(), r.root->GetComponent<Spawner>()->prefab.get());

  std::string saved, none;
  JsonWriter w(saved), n(none);
  Codec<AssetRef<TemplateAsset>>::Write(w, r.root->GetComponent<Spawner>()->prefab);
  Codec<AssetRef<TemplateAsset>>::Write(n, AssetRef<TemplateAsset>());
  // What is saved is the path alone, none of the template's content. A reference that names
  // nothing is saved as null.
  EXPECT_EQ(saved, "\"assets/game/prefab/spark/spark\"");
  EXPECT_EQ(none, "null");
}

}  // namespace
