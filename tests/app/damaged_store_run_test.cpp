// Damaged saved data over real starts of the game: a store file that is no store of ours, one that
// lost its table or some entities' keys, and negative balances or counts. Each start logs what it
// found, keeps the damaged data in a file beside the store, tells the player, and plays on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own temporary folder and starts the real game binary on data folders inside
// it. Every start overwrites the same out.txt, so a test has to read the log before it calls Run
// again. The free functions below open or alter the store between starts, when no game process
// holds it.
class DamagedStoreRun : public ::testing::Test {
 protected:
  DamagedStoreRun() {
    std::string pattern = (fs::temp_directory_path() / "damaged-store-XXXXXX").string();
    // mkdtemp rewrites the X's inside the string itself, so `pattern` holds the name of the
    // created folder afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~DamagedStoreRun() override {
    // The error_code overload reports a failed removal instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One start on `data`; its exit status. The log goes to out.txt, the bus events to trace.jsonl.
  int Run(const fs::path& data, const std::string& now) {
    // The shell splits this line at spaces and nothing is quoted, so no path may contain one. The
    // redirection order matters too: 2>&1 comes after the file so that both streams land in
    // out.txt.
    const std::string cmd = std::string(GAME_BINARY) + " --headless --frames 180 --now " + now + " --data-dir " +
                            data.string() + " --trace " + (dir / "trace.jsonl").string() + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which cannot pass for the 0 the test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Text(const fs::path& file) const {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
};

// The files beside the store that hold damaged data.
std::vector<fs::path> KeptFiles(const fs::path& data) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    // SQLite may put -wal and -shm files beside a database. Skipping them makes one kept store
    // count once: prefs.sqlite.damaged-20260301-110000 is listed, the same name with -wal at its
    // end is not.
    if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      kept.push_back(entry.path());
  }
  return kept;
}

// Works through a plain SQLite connection instead of the preference store, so it can change the
// schema itself. The ASSERT leaves only this function when it fails; the caller goes on.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and must go back through its own free, which accepts the
  // null left by a successful statement.
  sqlite3_free(error);
  sqlite3_close(db);
}

// A value of the store at `file` opened as it is; "" when it does not open or lacks the key.
std::string ValueIn(const fs::path& file, const std::string& key) {
  std::string error;
  auto store = engine::OpenSqlitePreferences(file.string(), error);
  return store ? store->ValueText(key) : "";
}

// The store is open only for the length of `edit`; the local handle ends on return, before the
// next start of the game.
void EditStore(const fs::path& file, const std::function<void(engine::PreferenceStore&)>& edit) {
  std::string error;
  auto store = engine::OpenSqlitePreferences(file.string(), error);
  ASSERT_TRUE(store) << error;
  edit(*store);
}

// Replaces the number inside the record's JSON text and leaves the other fields as the game wrote
// them: with -5000, "coinMagic":0 becomes "coinMagic":-5000. The field name goes into the pattern
// as it is, so it must hold no regex characters. A missing field leaves the text unchanged without
// failing.
void SetCurrency(engine::PreferenceStore& store, const std::string& field, int value) {
  const std::string player = store.GetString("PlayerMain", "");
  ASSERT_TRUE(store.SetString(
      "PlayerMain", std::regex_replace(player, std::regex("\"" + field + "\":-?[0-9]+"), "\"" + field + "\":" + std::to_string(value))));
}

// Each case takes three starts an hour apart: the first makes a store, the second meets the damage
// and sets a copy aside, the third must find nothing to report.
TEST_F(DamagedStoreRun, EachDamageIsLoggedKeptAsideAndThePlayerStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& store)> damage;
    const char* logged;
    // Checks the kept file against the damage.
    std::function<void(const fs::path& kept)> keptHolds;
  };
  // The text lacks the header every SQLite database begins with, so SQLite answers "file is not a
  // database", the words the case looks for in the log.
  const std::string garbage = "this was a save once; an editor wrote over it\n" + std::string(4000, '#');
  const Case cases[] = {
      {"a deleted player record",
       [](const fs::path& store) { EditStore(store, [](engine::PreferenceStore& s) { ASSERT_TRUE(s.DeleteKey("PlayerMain")); }); },
       "Saved data lacks \"PlayerMain\"",
       [](const fs::path& kept) {
         // An empty value shows that the copy was made before the second start wrote a new
         // PlayerMain, which the live store must hold again further down.
         EXPECT_EQ(ValueIn(kept, "PlayerMain"), "");
         EXPECT_NE(ValueIn(kept, "PlayerSkill"), "") << "the copy holds the rest of the player's data";
       }},
      {"a dropped table", [](const fs::path& store) { Sql(store, "DROP TABLE preferences;"); },
       "its preference table is gone",
       [](const fs::path& kept) { EXPECT_GT(fs::file_size(kept), 0u); }},
      {"zero bytes", [](const fs::path& store) { std::ofstream(store, std::ios::binary | std::ios::trunc); },
       "the file is empty", [](const fs::path& kept) { EXPECT_EQ(fs::file_size(kept), 0u); }},
      {"garbage", [&](const fs::path& store) { std::ofstream(store, std::ios::binary | std::ios::trunc) << garbage; },
       "is damaged (file is not a database)",
       [&](const fs::path& kept) {
         std::ifstream in(kept, std::ios::binary);
         std::stringstream s;
         s << in.rdbuf();
         EXPECT_EQ(s.str(), garbage);
       }},
      {"a negative balance",
       [](const fs::path& store) { EditStore(store, [](engine::PreferenceStore& s) { SetCurrency(s, "coinMagic", -5000); }); },
       "coinMagic is -5000, below 0; it is read as 0",
       [](const fs::path& kept) {
         EXPECT_NE(ValueIn(kept, "PlayerMain").find("\"coinMagic\":-5000"), std::string::npos) << "the copy is as it was found";
       }},
      {"a negative item count",
       [](const fs::path& store) {
         EditStore(store, [](engine::PreferenceStore& s) {
           // Only the item list is replaced; the bag's other fields stay. This case leaves the
           // copy's contents unchecked, though its presence and name are still tested.
           json bag = json::parse(s.GetString("PlayerBag", "{}"));
           bag["m_allItemList"] = json::parse(R"([{"itemId":1008,"currentItemNum":-3}])");
           ASSERT_TRUE(s.SetString("PlayerBag", bag.dump()));
         });
       },
       "the count of item 1008 is -3, below 0; it is read as 0", [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = c.name;
    for (char& ch : folder)
      if (ch == ' ') ch = '-';
    // A folder for each case keeps KeptFiles from counting another case's copy. Hyphens replace
    // the spaces because the path goes unquoted into Run's command.
    const fs::path data = dir / folder;
    const fs::path store = data / "prefs.sqlite";
    ASSERT_EQ(Run(data, "2026-03-01T10:00:00"), 0) << Text(dir / "out.txt");
    EditStore(store, [](engine::PreferenceStore& s) { SetCurrency(s, "coinJade", 120); });
    c.damage(store);

    ASSERT_EQ(Run(data, "2026-03-01T11:00:00"), 0) << Text(dir / "out.txt");
    const std::string out = Text(dir / "out.txt");
    EXPECT_NE(out.find(c.logged), std::string::npos) << out;
    EXPECT_NE(out.find("[error]"), std::string::npos) << out;
    const std::vector<fs::path> kept = KeptFiles(data);
    ASSERT_EQ(kept.size(), 1u) << out;
    // The name carries the second start's --now, 2026-03-01T11:00:00 as 20260301-110000, which
    // ties the copy to the start that met the damage.
    EXPECT_NE(kept[0].filename().string().find("damaged-20260301-110000"), std::string::npos) << kept[0];
    EXPECT_NE(out.find(kept[0].string()), std::string::npos) << "the log names the kept file\n" << out;
    c.keptHolds(kept[0]);
    // The player is told in the window.
    EXPECT_NE(Text(dir / "trace.jsonl").find("存档数据有损坏，原存档已另存备份"), std::string::npos);

    // The game plays on a readable store, with nothing negative in it, and the next start finds
    // nothing more to report.
    const json player = json::parse(ValueIn(store, "PlayerMain"), nullptr, false);
    // Parsing without exceptions turns an empty or broken value into a discarded one, which is no
    // object, so a missing record stops the test here.
    ASSERT_TRUE(player.is_object());
    // The default of -1 makes a missing balance fail as a negative one does; the item counts below
    // work the same way.
    EXPECT_GE(player.value("coinMagic", -1), 0);
    const json bag = json::parse(ValueIn(store, "PlayerBag"), nullptr, false);
    ASSERT_TRUE(bag.is_object());
    for (const json& item : bag.value("m_allItemList", json::array())) EXPECT_GE(item.value("currentItemNum", -1), 0);
    ASSERT_EQ(Run(data, "2026-03-01T12:00:00"), 0) << Text(dir / "out.txt");
    // A second report would add a file stamped 120000 beside the one stamped 110000, making two.
    EXPECT_EQ(KeptFiles(data).size(), 1u) << Text(dir / "out.txt");
    EXPECT_EQ(Text(dir / "trace.jsonl").find("存档数据有损坏"), std::string::npos);
  }
}

}  // namespace
