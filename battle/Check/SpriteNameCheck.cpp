/*
 * Gathers the sprite names of the listed atlases into one set, then looks up the names used by the
 * configuration tables, the prefab files and the caller's own list. Loading the atlases has to
 * come first, since each later lookup reads that set. The three sources share one lookup, which
 * also drops repeated lines. Problems come back in the order they were found, atlas problems first
 * and code names last.
 */
#include "battle/Check/SpriteNameCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::Check {

namespace {

using nlohmann::json;

// Template fields that hold sprite names, by component type (a field may hold a list of names).
const std::multimap<std::string, std::string>& SpriteFields() {
  // A multimap, because one component type can have several sprite fields: HealthWarningView has
  // three entries and so gets three lookups. A component type or field absent from this table is
  // passed over without a report, so a new view's sprite field must be added here to be checked.
  static const std::multimap<std::string, std::string> fields = {
      {"Image", "sprite"},           {"VisualMarker", "sprite"},     {"HealthWarningView", "xue1"},
      {"HealthWarningView", "xue2"}, {"HealthWarningView", "touming"}, {"MainBottomView", "m_moveSprite"},
      {"ShouShiTip", "shou1"},       {"ShouShiTip", "shou2"},        {"SpriteAnimation", "SpriteFrames"},
      {"FrameAnimationView", "spriteArray"}, {"ClockTimer", "sprites"}, {"BaoxiangAwardView", "m_imgSpr"},
  };
  return fields;
}

class SpriteNames {
 public:
  explicit SpriteNames(engine::AssetStore& store) : store_(store) {}

  std::vector<std::string> Run(const std::vector<CodeSprite>& code) {
    // With no icon list the set would stay empty and every used name would be reported, so the run
    // ends with the one problem that explains it.
    if (!LoadAtlases()) return problems_;
    CheckConfiguration();
    CheckTemplates();
    for (const CodeSprite& c : code) Need(c.name, c.usedBy);
    return problems_;
  }

 private:
  bool LoadAtlases() {
    const std::string list = "assets/config/atlasicon";
    auto text = store_.Load<engine::TextAsset>(list);
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an array and so takes the same branch as a missing file.
    const json names = text ? json::parse(text->text, nullptr, false) : json();
    if (!names.is_array()) {
      problems_.push_back(list + ": the icon list is missing or not a list of names, so no sprite can be found");
      return false;
    }
    for (const json& n : names) {
      if (!n.is_string()) continue;
      const std::string path = "AtlasIcon/" + n.get<std::string>();
      auto atlas = store_.Load<engine::AtlasAsset>(path);
      // One bad atlas does not end the run, so names that only it holds are reported as well,
      // after this line.
      if (!atlas) {
        problems_.push_back(path + ": the atlas in the icon list is missing or unreadable");
        continue;
      }
      for (const engine::SpriteRect& r : atlas->sprites) held_.insert(r.name);
    }
    return true;
  }

  // An empty name counts as no sprite and passes.
  void Need(const std::string& name, const std::string& by) {
    if (name.empty() || held_.count(name)) return;
    const std::string line = by + ": names the sprite \"" + name + "\" that no atlas holds";
    // The key is the whole line, source included: a name missing in two templates gives two lines,
    // but two Image nodes of one template naming it give one.
    if (reported_.insert(line).second) problems_.push_back(line);
  }

  // An absent or non-string field becomes an empty name, which Need then ignores.
  static std::string Str(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  static std::string Id(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_number_integer() ? std::to_string(it->get<long long>()) : std::string("?");
  }

  void CheckConfiguration() {
    auto text = store_.Load<engine::TextAsset>("Csv/csv");
    const json doc = text ? json::parse(text->text, nullptr, false) : json();
    if (!doc.is_object()) return;  // the battle check reports the configuration itself
    struct Source {
      const char* table;
      const char* id;
      const char* field;
    };
    // Item and unit icons; a story line's speaker portrait (an empty one shows the default).
    for (const Source& s : {Source{"itemList", "itemId", "iconName"}, Source{"wizardList", "wizardId", "iconName"},
                            Source{"storyList", "storyID", "resName"}}) {
      auto rows = doc.find(s.table);
      if (rows == doc.end() || !rows->is_array()) continue;
      for (const json& row : *rows)
        if (row.is_object())
          Need(Str(row, s.field), std::string("Csv/csv ") + s.table + " " + Id(row, s.id) + " " + s.field);
    }
  }

  // The path stays the template's own at every depth, so a report names the template and field but
  // not the child node.
  void Walk(const json& node, const std::string& path) {
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
      for (const json& c : *comps) {
        if (!c.is_object()) continue;
        const std::string type = Str(c, "type");
        auto [from, to] = SpriteFields().equal_range(type);
        for (auto it = from; it != to; ++it) {
          auto v = c.find(it->second);
          if (v == c.end()) continue;
          const std::string by = path + " " + type + "." + it->second;
          if (v->is_string()) Need(v->get<std::string>(), by);
          if (v->is_array())
            for (const json& e : *v)
              if (e.is_string()) Need(e.get<std::string>(), by);
        }
      }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
      for (const json& k : *kids) Walk(k, path);
  }

  void CheckTemplates() {
    namespace fs = std::filesystem;
    const fs::path root(store_.root());
    std::error_code ec;
    std::vector<fs::path> files;
    // The error-code overloads make a failed open or step end the loop instead of throwing;
    // templates collected before that are still checked.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".prefab") files.push_back(it->path());
    std::sort(files.begin(), files.end());  // a stable report
    for (const fs::path& f : files) {
      std::string rel = fs::relative(f, root, ec).replace_extension().generic_string();
      // Store paths start with "assets/" whichever folder the root is: "assets/ui/Main.prefab"
      // below it gives "assets/ui/Main", and so does "ui/Main.prefab".
      const std::string path = rel.rfind("assets/", 0) == 0 ? rel : "assets/" + rel;
      auto doc = store_.Load<engine::TemplateAsset>(path);
      if (doc && doc->doc) Walk(*doc->doc, path);
    }
  }

  // Held by reference, so the store must outlive this object; CheckSpriteNames uses it only within
  // one call.
  engine::AssetStore& store_;
  std::set<std::string> held_;
  std::set<std::string> reported_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckSpriteNames(engine::Engine& engine, const std::vector<CodeSprite>& codeNames) {
  auto* store = engine.Get<engine::AssetStore>();
  if (!store) return {"(assets): no asset store"};
  return SpriteNames(*store).Run(codeNames);
}

}  // namespace Game::Scripts::Game::Check
