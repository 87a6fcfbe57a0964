// Preference store: typed values, batches, the SQLite file across reopen, damage and a hard kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file behind the store's back (a second connection).
void RawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// ---- behaviour shared by both stores ----

struct Backend {
  const char* name;
  bool sqlite;
};

class PrefsTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().sqlite) {
      std::string error;
      store = OpenSqlitePreferences((dir.path() / "prefs.db").string(), error);
      ASSERT_TRUE(store) << error;
    } else {
      store = OpenMemoryPreferences();
    }
  }
  TempDir dir;
  std::unique_ptr<PreferenceStore> store;
};

// Keys and texts that would break a store that pasted them into SQL or cut them at a NUL.
const std::vector<std::string> kAwkwardKeys = {
    "PlayerMain",
    "",
    "it's",
    "say \"hi\"",
    "'); DROP TABLE preferences; --",
    "local_save_game_tower_type_level2",
    "修仙存档",
    "nul\0inside"s,
    std::string(3000, 'k'),
};

TEST_P(PrefsTest, ValuesOfEachTypeRoundTripUnderAwkwardKeys) {
  const std::vector<std::string> texts = {"", "plain", "{\"unitName\":\"PlayerMain\",\"lv\":3}", "筑基期 第3层",
                                          "nul\0text"s, std::string(100000, 'x')};
  for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
    const std::string& key = kAwkwardKeys[i];
    const std::string& text = texts[i % texts.size()];
    ASSERT_TRUE(store->SetString(key, text)) << i;
    EXPECT_EQ(store->GetString(key, "def"), text) << i;
    EXPECT_TRUE(store->HasKey(key)) << i;
  }
  EXPECT_EQ(store->Keys().size(), kAwkwardKeys.size());  // the NUL key did not collide with "nul"

  const std::vector<int32_t> ints = {0, -1, 1, INT32_MIN, INT32_MAX, 20240131};
  for (int32_t v : ints) {
    ASSERT_TRUE(store->SetInt("int", v));
    EXPECT_EQ(store->GetInt("int", 77), v);
    EXPECT_EQ(store->ValueText("int"), std::to_string(v));
  }
  struct FloatCase {
    float value;
    const char* text;
  };
  const std::vector<FloatCase> floats = {{0.1f, "0.1"},   {-2.5f, "-2.5"},  {1e20f, "1e+20"},
                                         {3.0f, "3"},     {-0.0f, "-0"},    {std::numeric_limits<float>::max(), nullptr},
                                         {1e-45f, nullptr}};
  for (const auto& c : floats) {
    ASSERT_TRUE(store->SetFloat("float", c.value));
    float back = store->GetFloat("float", 9);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.value;  // bit-exact, sign of zero too
    if (c.text) {
      EXPECT_EQ(store->ValueText("float"), c.text);
    }
  }
  EXPECT_EQ(store->ValueText("absent"), "");
}

TEST_P(PrefsTest, TypedReadOfAnotherTypeAnswersTheDefaultAndSetReplacesTheType) {
  ASSERT_TRUE(store->SetInt("k", 5));
  EXPECT_EQ(store->GetString("k", "d"), "d");
  EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(store->GetInt("k", 0), 5);

  ASSERT_TRUE(store->SetString("k", "7"));  // digits as text are still text
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "7");

  ASSERT_TRUE(store->SetFloat("k", 2.0f));
  EXPECT_EQ(store->GetString("k", "d"), "d");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetFloat("k"), 2.0f);

  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetString("missing", "x"), "x");
  EXPECT_EQ(store->GetFloat("missing", 0.5f), 0.5f);
}

TEST_P(PrefsTest, DeleteRemovesTheKeyAndDeletingAnAbsentKeySucceeds) {
  ASSERT_TRUE(store->SetString("a", "1"));
  ASSERT_TRUE(store->SetInt("b", 2));
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetString("a", "gone"), "gone");
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_TRUE(store->DeleteKey("never"));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"b"});
}

TEST_P(PrefsTest, KeysAreSorted) {
  for (const char* k : {"usexl", "PlayerMain", "lastLogin", "PlayerBag", "signIn"}) ASSERT_TRUE(store->SetInt(k, 1));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"PlayerBag", "PlayerMain", "lastLogin", "signIn", "usexl"}));
}

TEST_P(PrefsTest, BatchLandsWholeOrNotAtAll) {
  ASSERT_TRUE(store->SetString("keep", "old"));
  ASSERT_TRUE(store->SetInt("doomed", 1));

  // Each way a batch can fail leaves the store exactly as before: overwrites, new keys, type
  // changes and deletes all undone.
  struct Case {
    const char* name;
    std::function<bool(PreferenceStore&)> tail;
  };
  const std::vector<Case> failures = {
      {"writes answer false", [](PreferenceStore&) { return false; }},
      {"writes throw", [](PreferenceStore&) -> bool { throw std::runtime_error("boom"); }},
      {"inner batch fails", [](PreferenceStore& s) { return s.Batch([](PreferenceStore&) { return false; }) || true; }},
  };
  for (const auto& c : failures) {
    LogCapture log;
    bool ok = store->Batch([&](PreferenceStore& s) {
      EXPECT_TRUE(s.SetString("keep", "new"));
      EXPECT_TRUE(s.SetInt("fresh", 3));
      EXPECT_TRUE(s.SetFloat("doomed", 2.0f));
      EXPECT_TRUE(s.DeleteKey("doomed"));
      EXPECT_EQ(s.GetString("keep"), "new");  // the batch sees its own writes
      return c.tail(s);
    });
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(store->GetString("keep"), "old") << c.name;
    EXPECT_FALSE(store->HasKey("fresh")) << c.name;
    EXPECT_EQ(store->GetInt("doomed", -1), 1) << c.name;
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"doomed", "keep"})) << c.name;
  }

  bool ok = store->Batch([](PreferenceStore& s) {
    return s.SetString("keep", "new") && s.Batch([](PreferenceStore& inner) { return inner.SetInt("fresh", 3); }) &&
           s.DeleteKey("doomed");
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(store->GetString("keep"), "new");
  EXPECT_EQ(store->GetInt("fresh"), 3);
  EXPECT_FALSE(store->HasKey("doomed"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsTest, ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite file ----

class SqlitePrefsTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() {
    std::string error;
    auto s = OpenSqlitePreferences(file.string(), error);
    EXPECT_TRUE(s) << error;
    EXPECT_TRUE(!s || error.empty());
    return s;
  }
  TempDir dir;
  fs::path file = dir.path() / "save" / "prefs.db";  // the folder does not exist yet
};

TEST_F(SqlitePrefsTest, ReopenFindsWhatWasCommittedAndNothingThatWasRolledBack) {
  {
    auto s = Open();
    ASSERT_TRUE(s);
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) ASSERT_TRUE(s->SetString(kAwkwardKeys[i], "v" + std::to_string(i)));
    ASSERT_TRUE(s->SetInt("continuousLoginNum", -12));
    ASSERT_TRUE(s->SetFloat("leadtotalhithurtvaluesavekey", 123456.789f));
    ASSERT_TRUE(s->SetInt("gone", 1));
    ASSERT_TRUE(s->DeleteKey("gone"));
    ASSERT_TRUE(s->Batch([](PreferenceStore& b) { return b.SetInt("batched", 1) && b.SetString("batched2", "x"); }));
    ASSERT_FALSE(s->Batch([](PreferenceStore& b) {
      b.SetInt("rolledBack", 1);
      b.SetString("PlayerMain", "overwritten");
      return false;
    }));
  }
  auto s = Open();
  ASSERT_TRUE(s);
  for (size_t i = 0; i < kAwkwardKeys.size(); ++i) EXPECT_EQ(s->GetString(kAwkwardKeys[i]), "v" + std::to_string(i)) << i;
  EXPECT_EQ(s->GetInt("continuousLoginNum"), -12);
  EXPECT_EQ(s->GetFloat("leadtotalhithurtvaluesavekey"), 123456.789f);
  EXPECT_EQ(s->GetString("continuousLoginNum", "d"), "d");  // the type survived too
  EXPECT_FALSE(s->HasKey("gone"));
  EXPECT_FALSE(s->HasKey("rolledBack"));
  EXPECT_EQ(s->GetString("PlayerMain"), "v0");
  EXPECT_EQ(s->GetInt("batched"), 1);
  EXPECT_EQ(s->Keys().size(), kAwkwardKeys.size() + 4);
}

// A trigger added behind the store's back makes the file refuse one key: a real write failure.
TEST_F(SqlitePrefsTest, FailedWriteKeepsTheOldValueAndRollsBackItsBatch) {
  auto s = Open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetString("poison", "old"));
  ASSERT_TRUE(s->SetInt("a", 1));
  RawSql(file,
         "CREATE TRIGGER refuse_insert BEFORE INSERT ON preferences WHEN NEW.key = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
         "CREATE TRIGGER refuse_update BEFORE UPDATE ON preferences WHEN NEW.key = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
  {
    LogCapture log;
    EXPECT_FALSE(s->SetString("poison", "new"));
    EXPECT_TRUE(log.ContainsError("poison"));
    EXPECT_TRUE(log.ContainsError("disk says no"));
  }
  EXPECT_EQ(s->GetString("poison"), "old");

  {
    LogCapture log;
    bool ok = s->Batch([](PreferenceStore& b) {
      EXPECT_TRUE(b.SetInt("a", 2));
      EXPECT_TRUE(b.SetString("b", "new"));
      EXPECT_FALSE(b.SetString("poison", "new"));
      EXPECT_FALSE(b.SetInt("c", 3));  // refused: the batch is already lost
      return true;                     // the caller ignored the failure; the batch does not
    });
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(s->GetInt("a"), 1);
  EXPECT_FALSE(s->HasKey("b"));
  EXPECT_FALSE(s->HasKey("c"));
  EXPECT_TRUE(s->SetInt("a", 5));  // the store goes on working
  s.reset();

  RawSql(file, "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
  s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("a"), 5);
  EXPECT_EQ(s->GetString("poison"), "old");
  EXPECT_FALSE(s->HasKey("b"));
}

// The first column of the first row of `sql`, through a second connection.
std::string RawAnswer(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      answer = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return answer;
}

// Batches handed to the writer: seen by reads at once, committed in the order they were made with
// the writes that follow, and all committed by the time the store is closed.
TEST_F(SqlitePrefsTest, HandedOverBatchesAreReadAtOnceAndLandInOrderBeforeTheStoreCloses) {
  {
    auto s = Open();
    ASSERT_TRUE(s);
    for (int32_t i = 1; i <= 50; ++i) {
      ASSERT_TRUE(s->HandOver([i](PreferenceStore& b) {
        return b.SetInt("round", i) && b.SetString("text", "round " + std::to_string(i)) &&
               (i % 2 == 0 ? b.DeleteKey("odd") : b.SetInt("odd", i));
      }));
      EXPECT_EQ(s->GetInt("round"), i);  // the mirror answers before the writer has written
      EXPECT_EQ(s->HasKey("odd"), i % 2 == 1);
      // A direct write after a handed-over one lands after it: the key ends with the later value.
      if (i % 10 == 0) {
        ASSERT_TRUE(s->SetInt("round", 1000 + i));
      }
    }
    ASSERT_FALSE(s->HandOver([](PreferenceStore& b) {
      b.SetInt("round", -1);
      b.SetString("refused", "x");
      return false;
    }));
    EXPECT_EQ(s->GetInt("round"), 1050);  // a refused batch changes nothing, not even the mirror
    EXPECT_FALSE(s->HasKey("refused"));
    ASSERT_TRUE(s->HandOver([](PreferenceStore& b) { return b.SetString("last", "handed over just before the close"); }));
  }
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("round"), 1050);
  EXPECT_EQ(s->GetString("text"), "round 50");
  EXPECT_FALSE(s->HasKey("odd"));
  EXPECT_FALSE(s->HasKey("refused"));
  EXPECT_EQ(s->GetString("last"), "handed over just before the close");
}

// A handed-over batch the file refuses is kept and committed with the next transaction, without
// putting an older value over a newer one written directly meanwhile.
TEST_F(SqlitePrefsTest, AHandedOverBatchThatFailsGoesAgainWithTheNextWrite) {
  auto s = Open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetString("poison", "old"));
  RawSql(file,
         "CREATE TRIGGER refuse_update BEFORE UPDATE ON preferences WHEN NEW.key = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
  {
    LogCapture log;
    ASSERT_TRUE(s->HandOver([](PreferenceStore& b) { return b.SetString("poison", "new") && b.SetInt("a", 1); }));
    ASSERT_TRUE(s->HandOver([](PreferenceStore& b) { return b.SetInt("a", 2) && b.SetInt("b", 2); }));
    s->Drain();
    EXPECT_TRUE(log.ContainsError("disk says no"));
    EXPECT_TRUE(log.ContainsError("kept"));
  }
  EXPECT_EQ(s->GetString("poison"), "new");  // memory is ahead of the file until the file takes it
  EXPECT_EQ(RawAnswer(file, "SELECT value FROM preferences WHERE key = 'poison'"), "old");
  EXPECT_EQ(RawAnswer(file, "SELECT count(*) FROM preferences WHERE key IN ('a', 'b')"), "0");  // all or nothing

  RawSql(file, "DROP TRIGGER refuse_update;");
  ASSERT_TRUE(s->SetInt("a", 3));  // the kept writes land first, then this one over them
  EXPECT_EQ(RawAnswer(file, "SELECT value FROM preferences WHERE key = 'poison'"), "new");
  EXPECT_EQ(RawAnswer(file, "SELECT value FROM preferences WHERE key = 'a'"), "3");
  EXPECT_EQ(RawAnswer(file, "SELECT value FROM preferences WHERE key = 'b'"), "2");
}

size_t WalSize(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file.string() + "-wal", ec);
  return ec ? 0 : static_cast<size_t>(size);
}

TEST_F(SqlitePrefsTest, OpeningAStoreAtTheCurrentVersionWritesNothing) {
  {
    auto s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SetString("PlayerMain", "{}"));
    ASSERT_TRUE(s->SetInt("signIn", 3));
  }  // closing checkpoints the log into the main file
  const std::string bytes = ReadBytes(file);
  ASSERT_FALSE(bytes.empty());
  for (int run = 0; run < 2; ++run) {
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("signIn"), 3);
    EXPECT_EQ(WalSize(file), 0u) << "opening added to the write-ahead log";
    s.reset();
    EXPECT_TRUE(ReadBytes(file) == bytes) << "opening changed the file, run " << run;
  }
}

TEST_F(SqlitePrefsTest, NewAndOlderStoresAreSetUpToTheCurrentVersion) {
  fs::create_directories(file.parent_path());
  // A store from before the version was recorded: the table and its rows, user_version 0.
  RawSql(file,
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO preferences VALUES ('lastLogin', 0, '20240301'), ('signIn', 1, 4);");
  ASSERT_EQ(RawAnswer(file, "PRAGMA user_version"), "0");
  {
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetString("lastLogin"), "20240301");
    EXPECT_EQ(s->GetInt("signIn"), 4);
  }
  EXPECT_EQ(RawAnswer(file, "PRAGMA user_version"), "1");
  EXPECT_EQ(RawAnswer(file, "PRAGMA journal_mode"), "wal");

  // At version 1 but without the table (dropped by hand): every value is gone, so it is damage,
  // refused and left as it is, not quietly made a new store.
  const fs::path bare = dir.path() / "bare.db";
  RawSql(bare, "PRAGMA user_version = 1;");
  const std::string bareBytes = ReadBytes(bare);
  std::string error;
  EXPECT_FALSE(OpenSqlitePreferences(bare.string(), error));
  EXPECT_NE(error.find("preference table is gone"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(bare), bareBytes);

  // A brand-new file.
  const fs::path fresh = dir.path() / "fresh.db";
  ASSERT_TRUE(OpenSqlitePreferences(fresh.string(), error)) << error;
  EXPECT_EQ(RawAnswer(fresh, "PRAGMA user_version"), "1");
}

// Bytes of a real store file with some data, to damage in different ways.
std::string GoodStoreBytes(const fs::path& file) {
  std::string error;
  {
    auto s = OpenSqlitePreferences(file.string(), error);
    if (!s) return {};
    s->Batch([](PreferenceStore& b) {
      for (int i = 0; i < 400; ++i) b.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
      return true;
    });
  }  // closing checkpoints the log into the main file
  return ReadBytes(file);
}

TEST_F(SqlitePrefsTest, DamagedFileIsRefusedWithAnErrorAndLeftInPlace) {
  const std::string good = GoodStoreBytes(dir.path() / "good.db");
  ASSERT_GT(good.size(), 8u * 4096u);
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"garbage", [] { return std::string("this is not a database, just some text the player's editor saved\n") +
                              std::string(5000, '\x5a'); },
       "damaged"},
      {"header overwritten", [&] { std::string b = good; b.replace(0, 16, "NOT SQLITE AT AL"); return b; }, "damaged"},
      {"pages overwritten",
       [&] {
         std::string b = good;
         for (size_t at = 4096; at + 4096 <= b.size(); at += 2 * 4096) b.replace(at, 64, std::string(64, '\xff'));
         return b;
       },
       "damaged"},
      {"truncated", [&] { return good.substr(0, good.size() / 2); }, "damaged"},
      {"newer schema", [&] {
         fs::path p = dir.path() / "newer.db";
         GoodStoreBytes(p);
         RawSql(p, "PRAGMA user_version = 99;");
         return ReadBytes(p);
       },
       "newer version"},
  };
  for (const auto& c : cases) {
    fs::path bad = dir.path() / (std::string(c.name) + ".db");
    const std::string bytes = c.bytes();
    WriteBytes(bad, bytes);
    std::string error;
    auto s = OpenSqlitePreferences(bad.string(), error);
    EXPECT_FALSE(s) << c.name;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(bad.string()), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(ReadBytes(bad), bytes) << c.name << ": the file was changed";
    EXPECT_FALSE(fs::exists(bad.string() + "-wal") && fs::file_size(bad.string() + "-wal") > 0) << c.name;
  }
}

// The game's own open: a file that is no readable store is renamed aside whole (its bytes as they
// were) and a working new store takes its place; anything that says nothing about the file stays
// an error with the file where it is.
TEST_F(SqlitePrefsTest, ADamagedStoreIsKeptAsideAndANewOneOpens) {
  const std::string good = GoodStoreBytes(dir.path() / "good.db");
  const std::string dropped = [&] {
    const fs::path p = dir.path() / "dropped-src.db";
    GoodStoreBytes(p);
    RawSql(p, "DROP TABLE preferences;");
    return ReadBytes(p);
  }();
  const std::string newer = [&] {
    const fs::path p = dir.path() / "newer-src.db";
    GoodStoreBytes(p);
    RawSql(p, "PRAGMA user_version = 99;");
    return ReadBytes(p);
  }();
  const struct {
    const char* name;
    std::string bytes;
    const char* expect;  // in the finding, or in the error when the file is not set aside
    bool setAside;
  } cases[] = {
      {"garbage", std::string(3000, 'x'), "damaged", true},
      {"zero bytes", "", "the file is empty", true},
      {"table dropped", dropped, "preference table is gone", true},
      {"pages overwritten",
       [&] {
         std::string b = good;
         for (size_t at = 4096; at + 4096 <= b.size(); at += 2 * 4096) b.replace(at, 64, std::string(64, '\xff'));
         return b;
       }(),
       "damaged", true},
      {"truncated", good.substr(0, good.size() / 2), "damaged", true},
      {"newer schema", newer, "newer version", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir.path() / c.name;
    fs::create_directories(folder);
    const fs::path path = folder / "prefs.db";
    WriteBytes(path, c.bytes);
    SqliteOpening opened = OpenSqlitePreferencesKeepingDamage(path.string(), ".damaged-20260301-120000");
    if (!c.setAside) {
      EXPECT_FALSE(opened.store);
      EXPECT_TRUE(opened.keptAs.empty());
      EXPECT_NE(opened.error.find(c.expect), std::string::npos) << opened.error;
      EXPECT_EQ(ReadBytes(path), c.bytes) << "the file was changed";
      continue;
    }
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_NE(opened.damage.find(c.expect), std::string::npos) << opened.damage;
    EXPECT_EQ(opened.keptAs, path.string() + ".damaged-20260301-120000");
    EXPECT_EQ(ReadBytes(opened.keptAs), c.bytes) << "the kept file differs from the damaged one";
    EXPECT_TRUE(opened.store->SetInt("k", 7));
    opened.store.reset();
    EXPECT_EQ(RawAnswer(path, "SELECT value FROM preferences WHERE key = 'k'"), "7");
  }

  // A second damage under the same moment does not overwrite the first copy.
  const fs::path path = dir.path() / "garbage" / "prefs.db";
  WriteBytes(path, "still not a database, a second time around");
  SqliteOpening again = OpenSqlitePreferencesKeepingDamage(path.string(), ".damaged-20260301-120000");
  ASSERT_TRUE(again.store) << again.error;
  EXPECT_EQ(again.keptAs, path.string() + ".damaged-20260301-120000-2");
  EXPECT_EQ(ReadBytes(path.string() + ".damaged-20260301-120000"), std::string(3000, 'x'));
}

// A copy of the open store beside its file, with what is committed (the log included).
TEST_F(SqlitePrefsTest, ACopyOfTheStoreHoldsWhatIsCommitted) {
  auto s = Open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetString("PlayerMain", "{\"coinMagic\":-5000}"));
  std::string where;
  ASSERT_TRUE(s->KeepCopy(".damaged-x", where));
  EXPECT_EQ(where, file.string() + ".damaged-x");
  ASSERT_TRUE(s->KeepCopy(".damaged-x", where));
  EXPECT_EQ(where, file.string() + ".damaged-x-2");
  EXPECT_EQ(RawAnswer(where, "SELECT value FROM preferences WHERE key = 'PlayerMain'"), "{\"coinMagic\":-5000}");
  std::string memoryWhere;
  EXPECT_FALSE(OpenMemoryPreferences()->KeepCopy(".x", memoryWhere));
}

TEST_F(SqlitePrefsTest, UnusablePathGivesAnErrorNotAStore) {
  WriteBytes(dir.path() / "afile", "x");
  const std::vector<std::string> paths = {"", (dir.path() / "afile" / "prefs.db").string(), dir.path().string()};
  for (const auto& p : paths) {
    std::string error;
    EXPECT_FALSE(OpenSqlitePreferences(p, error)) << p;
    EXPECT_FALSE(error.empty()) << p;
  }
}

// A folder or file the game may not write is reported as read-only, not as a damaged store, and
// left as it is. Permissions do not bind root, so as root the opens run in a child as "nobody".
TEST(SqliteReadOnlyTest, AReadOnlyFolderOrFileIsReportedAsReadOnly) {
  TempDir tmp;
  fs::permissions(tmp.path(), fs::perms::all);
  struct Case {
    const char* name;
    fs::perms folder;
    std::optional<fs::perms> file;  // none: no store yet
  };
  const Case cases[] = {
      {"read-only folder", fs::perms(0555), fs::perms(0666)},
      {"read-only file", fs::perms(0777), fs::perms(0444)},
      {"read-only folder, no store yet", fs::perms(0555), std::nullopt},
  };
  std::vector<std::pair<fs::path, std::string>> opened;  // store path, its bytes
  for (const Case& c : cases) {
    const fs::path folder = tmp.path() / c.name;
    const fs::path file = folder / "prefs.db";
    std::string bytes;
    if (c.file) {
      std::string error;
      ASSERT_TRUE(OpenSqlitePreferences(file.string(), error)->SetString("k", "v")) << error;
      fs::permissions(file, *c.file);
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      fs::create_directories(folder);
    }
    fs::permissions(folder, c.folder);
    opened.emplace_back(file, bytes);
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string report;
    for (const auto& [file, bytes] : opened) {
      std::string error;
      auto store = OpenSqlitePreferences(file.string(), error);
      report += (store ? std::string("opened") : error) + "\n";
    }
    const bool sent = write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    _exit(sent ? 0 : 4);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream lines(report);
  for (size_t i = 0; i < opened.size(); ++i) {
    std::string line;
    std::getline(lines, line);
    SCOPED_TRACE(cases[i].name);
    EXPECT_NE(line.find("is read-only"), std::string::npos) << line;
    EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(opened[i].first.string()), std::string::npos) << line;
    if (cases[i].file) {
      std::ifstream in(opened[i].first, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), opened[i].second);
    } else {
      EXPECT_FALSE(fs::exists(opened[i].first));
    }
  }
  for (const Case& c : cases) fs::permissions(tmp.path() / c.name, fs::perms::all);
}

// A child writes keys as fast as it can and tells the parent each key whose write returned; the
// parent kills it mid-write. Every reported key must be in the file with its value.
TEST_F(SqlitePrefsTest, EveryReportedWriteSurvivesAKill) {
  ASSERT_TRUE(Open());  // creates the file and the folder first
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    std::string error;
    auto s = OpenSqlitePreferences(file.string(), error);
    if (!s) _exit(2);
    for (int32_t i = 0; i < 1000000; ++i) {
      bool ok = (i % 3 == 0)   ? s->SetInt("k" + std::to_string(i), i)
                : (i % 3 == 1) ? s->SetString("k" + std::to_string(i), "value " + std::to_string(i))
                               : s->Batch([i](PreferenceStore& b) {
                                   return b.SetFloat("k" + std::to_string(i), static_cast<float>(i) / 4) &&
                                          b.SetInt("last", i);
                                 });
      if (!ok) _exit(3);
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<int32_t> reported;
  int32_t i;
  while (reported.size() < 300 && read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) reported.push_back(i);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Reports already in the pipe were committed too.
  while (read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) reported.push_back(i);
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;
  ASSERT_GE(reported.size(), 300u);

  auto s = Open();
  ASSERT_TRUE(s);
  int32_t lastBatch = -1;
  for (int32_t k : reported) {
    std::string key = "k" + std::to_string(k);
    if (k % 3 == 0) {
      EXPECT_EQ(s->GetInt(key, -1), k) << key;
    } else if (k % 3 == 1) {
      EXPECT_EQ(s->GetString(key), "value " + std::to_string(k)) << key;
    } else {
      EXPECT_EQ(s->GetFloat(key, -1), static_cast<float>(k) / 4) << key;
      lastBatch = k;
    }
  }
  EXPECT_GE(s->GetInt("last", -1), lastBatch);
  // A batch is all or nothing even when cut: "last" never points at a float that is missing.
  int32_t last = s->GetInt("last", -1);
  if (last >= 0) {
    EXPECT_TRUE(s->HasKey("k" + std::to_string(last)));
  }
}

// ---- the data folder ----

class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_) {
      const char* v = std::getenv(n.c_str());
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (saved_[i])
        setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
      else
        unsetenv(names_[i].c_str());
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(DataDirTest, FlagThenGameVariableThenXdgThenHome) {
  EnvGuard guard({"GAME_DATA_DIR", "XDG_DATA_HOME", "HOME"});
  struct Case {
    const char* flag;
    const char* game;  // null: unset
    const char* xdg;
    const char* home;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"/flag", "/game", "/xdg", "/home/p", "/flag"},
      {"", "/game", "/xdg", "/home/p", "/game"},
      {"", "", "/xdg", "/home/p", "/xdg/xiuxian"},
      {"", nullptr, "/xdg", "/home/p", "/xdg/xiuxian"},
      {"", nullptr, "relative", "/home/p", "/home/p/.local/share/xiuxian"},  // relative XDG values are ignored
      {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/xiuxian"},
  };
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
    set("GAME_DATA_DIR", c.game);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(c.flag), c.expect) << c.flag << "|" << (c.game ? c.game : "-");
  }
  unsetenv("GAME_DATA_DIR");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(DefaultDataDir(), "/xdg/xiuxian");
}

}  // namespace
