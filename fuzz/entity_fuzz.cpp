// One saved entity's load, save and reload on raw text. The first byte picks the entity, the
// rest is the text stored under its key. Whatever the text, the load must not crash, and what
// the entity then saves must load again cleanly (no ".corrupt" copy) and save the same text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/DsKey.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

using Framework::DataSource::DsKey;
using Framework::DataSource::UnitEntity;
using namespace Game::Scripts::Entity;

struct Kind {
  const char* key;
  std::function<std::unique_ptr<UnitEntity>(const std::string&)> load;
};

template <class T>
Kind Loaded(const char* key) {
  return {key, [](const std::string& k) {
            auto e = std::make_unique<T>();
            e->initByLocal(k);
            return std::unique_ptr<UnitEntity>(std::move(e));
          }};
}

template <class T>
Kind Constructed(const char* key) {
  return {key, [](const std::string& k) { return std::unique_ptr<UnitEntity>(std::make_unique<T>(k)); }};
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      Loaded<PlayerEntity>(DsKey::PlayerMain),
      Loaded<SkillEntity>(DsKey::PlayerSkill),
      Loaded<EquipmentEntity>(DsKey::PlayerEquip),
      Loaded<PlayerBagEntity>(DsKey::PlayerBag),
      Constructed<MainWarEntity>(DsKey::PlayerMainWar),
      Loaded<EquipmentComponentEntity>(DsKey::PlayerEquipComp),
      Loaded<MainSundryEntity>(DsKey::PlayerSundry),
      Loaded<SignInEntity>(DsKey::SignInNum),
      Loaded<MainQuestEntity>(DsKey::MainQuest),
      Loaded<TiaoXiEntity>(DsKey::tiaoxi),
      Loaded<FunctionOpenEntity>(DsKey::FunctionOpen),
      Constructed<PlacementLastUIEntity>(DsKey::PlacementLastUIEntity),
      Constructed<PlacementPlayerEntity>(DsKey::PlacementPlayerEntity),
      Constructed<PlacementUMInfoEntity>(DsKey::PlacementUMInfoEntity),
  };
  return kinds;
}

// Keeps the first `keep` rows of each kind (`field`) of a table; kinds below `cutFrom` stay whole.
void CutTable(nlohmann::json& doc, const char* table, const char* field, int keep, int cutFrom) {
  if (!doc.contains(table) || !doc[table].is_array()) __builtin_trap();
  nlohmann::json rows = nlohmann::json::array();
  std::map<int, int> perKind;
  for (const nlohmann::json& row : doc[table]) {
    const int kind = row.value(field, 0);
    if (kind < cutFrom || ++perKind[kind] <= keep) rows.push_back(row);
  }
  if (perKind.size() < 2) __builtin_trap();  // the shipped table lost the kinds the cut relies on
  doc[table] = std::move(rows);
}

// The shipped tables with the rows that entities copy whole when they start afresh cut to a few
// of each kind. An input that does not load rebuilds its entity from the tables: the dungeon
// lines from every dungeon floor and the quests from every quest row, each copied, saved and
// read back, which under the sanitizers took up to a tenth of a second an input. A few rows of
// each kind give the entities the same shape (every dungeon line with its first and next floor,
// every quest kind). The main line, which other entities look their towers up in, stays whole,
// and so does every table that is only looked up in.
std::string SmallConfig() {
  std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json", std::ios::binary);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) __builtin_trap();
  CutTable(doc, "towerList", "towerType", 2, 2);
  CutTable(doc, "questList", "Type", 2, 0);
  return doc.dump();
}

// One engine for the whole run, with a memory store, a fixed clock and the cut tables: the loads
// read the tables, and a fixed time keeps the daily resets the same between two loads.
engine::Engine* World() {
  static engine::Engine* world = [] {
    auto* e = new engine::Engine();
    e->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    e->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
    if (!Framework::DataConfig::DataManager::Instance()->Init(SmallConfig())) __builtin_trap();
    return e;
  }();
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World();
  const Kind& kind = Kinds()[data[0] % Kinds().size()];
  const std::string key = kind.key;
  const std::string backup = key + DsKey::CorruptSuffix;
  auto* settings = Framework::DataSource::SettingManager::Instance();
  settings->DeleteKey(backup);
  settings->SetString(key, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  std::string saved;
  {
    auto first = kind.load(key);
    first->saveToLocal();
    saved = settings->GetString(key, "");
  }
  settings->DeleteKey(backup);
  {
    auto again = kind.load(key);
    if (settings->HasKey(backup)) __builtin_trap();  // what the entity saved does not load
    if (again->getJsonS() != saved) __builtin_trap();  // the reload changed the entity
  }
  settings->DeleteKey(key);
  return 0;
}
