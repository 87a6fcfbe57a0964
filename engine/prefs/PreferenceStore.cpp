#include "engine/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/prefs/PreferenceStoreBase.h"

namespace engine {

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::KeepCopy(const std::string& /*suffix*/, std::string& /*where*/) { return false; }

namespace {

// Nothing outlives the object, so every write "commits" at once.
class MemoryPreferenceStore final : public PreferenceStoreBase {
 protected:
  bool WriteValue(const std::string&, const PreferenceValue&) override { return true; }
  bool EraseValue(const std::string&) override { return true; }
  bool BeginTransaction() override { return true; }
  bool CommitTransaction() override { return true; }
  void RollbackTransaction() override {}
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenMemoryPreferences() { return std::make_unique<MemoryPreferenceStore>(); }

std::string DefaultDataDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (std::string dir = Env("GAME_DATA_DIR"); !dir.empty()) return dir;
  // The base directory convention ignores relative values of XDG_DATA_HOME.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/xiuxian";
  std::string home = Env("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) return "xiuxian-data";  // no home at all: beside the working directory
  return home + "/.local/share/xiuxian";
}

}  // namespace engine
