// One saved entity's load, save and reload on raw text. The first byte picks the entity, the
// rest is the text stored under its key. Whatever the text, the load must not crash, and what
// the entity then saves must load again cleanly (no ".corrupt" copy) and save the same text.
#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "fuzz/SmallConfig.h"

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

// One engine for the whole run, with a memory store, a fixed clock and the cut tables: the loads
// read the tables, and a fixed time keeps the daily resets the same between two loads.
engine::Engine* World() {
  static engine::Engine* world = [] {
    auto* e = new engine::Engine();
    e->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    e->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad inputs log by design
    if (!Framework::DataConfig::DataManager::Instance()->Init(fuzzkit::SmallConfig())) __builtin_trap();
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
