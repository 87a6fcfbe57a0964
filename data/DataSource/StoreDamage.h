#pragma once
// Damage found in the player's saved data. Nothing damaged is replaced silently: a store file that
// could not be read at all is set aside when it is opened (the opener says where it went); damage
// found while the entities load (an entity key gone, a text that does not read, a negative
// balance) first keeps one copy of the whole store as it was found, beside its file, before
// anything is written over the damage. Each finding is logged as an error, and the player is told
// once, by a system tip when the lobby starts (a headless run has the log lines).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Framework::DataSource {

class StoreDamage {
 public:
  static constexpr const char* kPlayerText = "存档数据有损坏，原存档已另存备份";

  // The engine's record, made on first use; Current is null without an engine.
  static StoreDamage& Of(engine::Engine& engine);
  static StoreDamage* Current();
  // The suffix a kept file gets: ".damaged-" and the local moment as "yyyyMMdd-HHmmss".
  static std::string AsideSuffix(engine::Engine& engine);
  // A finding while loading, on the current engine: logged as an error; the first of a run keeps
  // the store's copy. Without an engine it is only logged.
  static void Report(const std::string& what);
  // A balance or count read from saved data that is below 0 is reported and read as 0; false then.
  static bool NotNegative(int32_t& value, const std::string& key, const std::string& field);

  // The store file could not be read and was renamed to `keptAs` (logged by the opener).
  void StoreSetAside(std::string keptAs);
  void Found(const std::string& what);

  bool Any() const { return !keptAs_.empty() || !findings_.empty(); }
  // The file the damaged data is kept in ("" when no copy could be made).
  const std::string& keptAs() const { return keptAs_; }
  const std::vector<std::string>& findings() const { return findings_; }
  // The system tip, once per run, when anything was found.
  void TellPlayer();

 private:
  engine::Engine* engine_ = nullptr;
  std::string keptAs_;
  std::vector<std::string> findings_;
  bool copyTried_ = false;
  bool told_ = false;
};

}  // namespace Framework::DataSource
