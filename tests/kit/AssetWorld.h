#pragma once
// A world with an asset store over a temporary folder that each test fills with what it needs.
// The shipped view and scene templates can be copied in by path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/kit/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/template/Template.h"
#include "framework/Install.h"

namespace fwtest {

// All twelve tables present and empty: a configuration that parses.
inline const char* kSmallConfig =
    R"({"storyList":[],"dropList":[],"levelList":[],"coefList":[],"itemList":[],"questList":[],
        "wizardList":[],"towerList":[],"skillList":[],"equipupList":[],"tiaoxiList":[],"buffList":[]})";

class AssetWorldTest : public WorldTest {
 protected:
  // What the engine is furnished with besides the asset store: the framework, or (for the
  // application's tests) the whole game.
  using Install = void (*)(engine::Engine&);

  explicit AssetWorldTest(Install install = &Framework::InstallFramework) : install_(install) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fwassets-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("no temporary folder could be made from " + pattern);
    root = made;
    Furnish();
  }
  ~AssetWorldTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Tears the world down and starts a new engine on the same asset folder, furnished the same way.
  void FreshWorld() {
    Framework::ResetWorld();
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    Furnish();
  }

  // Writes the file an asset path names ("assets/main/ui/X.prefab" lies at <root>/main/ui/X.prefab).
  void Write(const std::string& relPath, const std::string& content) {
    auto p = root / (relPath.rfind("assets/", 0) == 0 ? relPath.substr(7) : relPath);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  // Copies a shipped asset file ("scenes/Start.prefab") to the same place in the test folder.
  void CopyShipped(const std::string& relPath) {
    auto to = root / relPath;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(GAME_ASSET_DIR) / relPath, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // A PNG of w x h pixels of one colour.
  void WritePng(const std::string& relPath, int w, int h);

  std::filesystem::path root;
  engine::AssetStore* store = nullptr;

 private:
  void Furnish() {
    store = engine::InstallAssetStore(*engine, root.string());
    install_(*engine);
  }
  Install install_;
};

}  // namespace fwtest
