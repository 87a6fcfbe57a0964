#include "app/AssetFileCheck.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/template/Template.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Utilities/AssetUtility.h"

namespace Framework {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Utilities::AssetUtility;

class AssetFileChecker {
 public:
  AssetFileChecker(engine::Engine& engine, engine::AssetStore& store, fs::path root)
      : engine_(engine), store_(store), root_(std::move(root)) {}

  std::vector<std::string> Run() {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root_).generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
      const fs::path p(rel);
      const std::string ext = p.extension().string();
      const std::string request = "assets/" + p.parent_path().generic_string() + "/" + p.stem().string();
      if (ext == ".mat") CheckMaterial(rel, request);
      if (ext == ".wav") CheckSound(rel, request);
      if (ext == ".prefab" && p.parent_path().filename() == "ui") CheckView(rel, request);
    }
    CheckAtlasList();
    CheckIconNames();
    CheckSettings();
    return problems_;
  }

 private:
  // The asset read afresh from its file, whatever an earlier check left in the cache, so that
  // what its reader logs is heard.
  template <class T>
  std::shared_ptr<T> Reread(const std::string& request) {
    store_.Release(request);
    return store_.Load<T>(request);
  }

  // What the loaders logged (errors and warnings) while `read` ran, joined; empty when nothing.
  template <class F>
  static std::string Logged(F&& read) {
    engine::LogCapture log;
    read();
    std::string text;
    for (const auto& line : log.lines()) {
      if (line.level == engine::LogLevel::Info) continue;
      text += (text.empty() ? "" : "; ") + line.text;
    }
    return text;
  }

  void Problem(const std::string& rel, const std::string& what) { problems_.push_back("assets/" + rel + ": " + what); }

  // A broken material leaves a fighter drawn plain: its flash and dissolve would not show.
  void CheckMaterial(const std::string& rel, const std::string& request) {
    std::shared_ptr<engine::MaterialAsset> mat;
    std::string why = Logged([&] { mat = Reread<engine::MaterialAsset>(request); });
    if (!mat) return Problem(rel, "the material cannot be read: " + why);
    why = Logged([&] { (void)engine::Material::FromAsset(engine_, *mat); });
    if (!why.empty()) Problem(rel, "the material does not apply: " + why);
  }

  // A sound that cannot be read plays nothing; one shorter than its header says is cut off.
  void CheckSound(const std::string& rel, const std::string& request) {
    std::shared_ptr<engine::AudioClipAsset> clip;
    const std::string why = Logged([&] { clip = Reread<engine::AudioClipAsset>(request); });
    if (!clip)
      Problem(rel, "the sound cannot be read: " + why);
    else if (!why.empty())
      Problem(rel, "the sound is damaged: " + why);
  }

  // A view the view manager cannot build never opens, and the screen that asked for it waits.
  void CheckView(const std::string& rel, const std::string& request) {
    std::shared_ptr<engine::TemplateAsset> view;
    const std::string why = Logged([&] { view = Reread<engine::TemplateAsset>(request); });
    if (!view) return Problem(rel, "the view template cannot be read: " + why);
    engine::InstantiateResult made;
    const std::string built = Logged([&] { made = engine::Instantiate(*view); });
    if (!made.root) return Problem(rel, "the view template does not build: " + (made.error.empty() ? built : made.error));
    engine::DestroyImmediate(made.root);
  }

  // A JSON array of non-empty texts, or why not.
  static std::string NameListProblem(const std::string& text, json& list) {
    list = json::parse(text, nullptr, false);
    if (!list.is_array()) return "is not a JSON array of names";
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i].is_string() || list[i].get<std::string>().empty())
        return "entry " + std::to_string(i) + " is not a name";
    return {};
  }

  std::shared_ptr<engine::TextAsset> Text(const std::string& request, std::string& why) {
    std::shared_ptr<engine::TextAsset> text;
    why = Logged([&] { text = Reread<engine::TextAsset>(request); });
    return text;
  }

  // The launcher loads every atlas the list names before the lobby opens; one that fails leaves
  // its icons blank.
  void CheckAtlasList() {
    const std::string rel = "config/atlasicon.json";
    std::string why;
    auto text = Text(AssetUtility::GetConfigPath("atlasicon"), why);
    if (!text) return Problem(rel, "the icon-atlas list cannot be read: " + (why.empty() ? "missing" : why));
    json list;
    if (std::string bad = NameListProblem(text->text, list); !bad.empty()) return Problem(rel, "the icon-atlas list " + bad);
    for (const auto& entry : list) {
      const std::string path = AssetUtility::GetAtlasIconPath(entry.get<std::string>());
      std::shared_ptr<engine::AtlasAsset> atlas;
      why = Logged([&] { atlas = Reread<engine::AtlasAsset>(path); });
      if (atlas && atlas->texture) {
        // The pixels are decoded when first drawn; the check decodes them now (only a failure logs).
        const std::string pixels = Logged([&] { (void)atlas->texture->Pixels(); });
        if (!pixels.empty()) {
          why += pixels;
          atlas = nullptr;
        }
      }
      if (!atlas)
        Problem(path + ".atlas", "the icon atlas cannot be read: " + why);
      else if (!why.empty())
        Problem(path + ".atlas", "the icon atlas is damaged: " + why);
    }
  }

  void CheckIconNames() {
    const std::string rel = "config/iconnames.json";
    std::string why;
    auto text = Text("assets/config/iconnames", why);
    if (!text) return Problem(rel, "the icon name list cannot be read: " + (why.empty() ? "missing" : why));
    json list;
    if (std::string bad = NameListProblem(text->text, list); !bad.empty()) Problem(rel, "the icon name list " + bad);
  }

  // A setting that cannot be used falls back to its built-in value, which the author did not mean.
  void CheckSettings() {
    const std::string rel = "config/settings.json";
    std::string why;
    auto text = Text(Manager::AppSettings::kPath, why);
    if (!text) return Problem(rel, "the settings cannot be read: " + (why.empty() ? "missing" : why));
    why = Logged([&] {
      Manager::AppSettings::Instance()->Apply(text->text);
      (void)Manager::AdvertisementManager::Instance()->ReadSettings();
    });
    if (!why.empty()) Problem(rel, why);
  }

  engine::Engine& engine_;
  engine::AssetStore& store_;
  fs::path root_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckAssetFiles(engine::Engine& engine, const std::string& assetsDir) {
  auto* store = engine.Get<engine::AssetStore>();
  if (!store) return {"(assets): no asset store"};
  return AssetFileChecker(engine, *store, assetsDir).Run();
}

}  // namespace Framework
