// The preference store on an SQLite file: one table of (key, type, value), write-ahead log with
// full syncs so each committed write survives a crash or a kill, a quick integrity check on open.
// Values reach SQL only through bound parameters, so keys and texts may hold any bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStoreBase.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;
// Another process holding the write lock (a save dump, say) gets this long before a write fails.
constexpr int kBusyTimeoutMs = 2000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DbDeleter {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;

class SqlitePreferenceStore final : public PreferenceStoreBase {
 public:
  SqlitePreferenceStore(std::string path, Db db) : path_(std::move(path)), db_(std::move(db)) {}

  // Prepares the statements and fills the mirror; false with `error` set on failure.
  bool Open(std::string& error);

 protected:
  bool WriteValue(const std::string& key, const PreferenceValue& value) override;
  bool EraseValue(const std::string& key) override;
  bool BeginTransaction() override { return Step(begin_.get(), "begin of a preference batch"); }
  bool CommitTransaction() override { return Step(commit_.get(), "commit of a preference batch"); }
  void RollbackTransaction() override {
    // A failed statement may already have ended the transaction on SQLite's side.
    if (!sqlite3_get_autocommit(db_.get())) Step(rollback_.get(), "rollback of a preference batch");
  }

 private:
  Statement Prepare(const char* sql, std::string& error);
  bool Step(sqlite3_stmt* s, const std::string& what);
  std::string Message() const { return sqlite3_errmsg(db_.get()); }

  std::string path_;
  Db db_;  // declared before the statements, so it is closed after them
  Statement upsert_, erase_, begin_, commit_, rollback_, load_;
};

bool BindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_STATIC: the text outlives the step that reads it.
  return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

Statement SqlitePreferenceStore::Prepare(const char* sql, std::string& error) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
    error = "preference store " + path_ + " cannot be used: " + Message();
    sqlite3_finalize(s);
    return nullptr;
  }
  return Statement(s);
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* s, const std::string& what) {
  int rc = sqlite3_step(s);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) Log::Error(what + " failed: " + Message() + " (" + path_ + ")");
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return ok;
}

bool SqlitePreferenceStore::WriteValue(const std::string& key, const PreferenceValue& value) {
  sqlite3_stmt* s = upsert_.get();
  bool bound = BindText(s, 1, key) && sqlite3_bind_int(s, 2, static_cast<int>(value.type)) == SQLITE_OK;
  switch (value.type) {
    case PreferenceValue::Type::String:
      bound = bound && BindText(s, 3, value.text);
      break;
    case PreferenceValue::Type::Int:
      bound = bound && sqlite3_bind_int(s, 3, value.i) == SQLITE_OK;
      break;
    case PreferenceValue::Type::Float:
      bound = bound && sqlite3_bind_double(s, 3, value.f) == SQLITE_OK;  // float -> double is exact
      break;
  }
  if (!bound) {
    Log::Error("preference write of \"" + key + "\" failed: " + Message() + " (" + path_ + ")");
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return false;
  }
  return Step(s, "preference write of \"" + key + "\"");
}

bool SqlitePreferenceStore::EraseValue(const std::string& key) {
  if (!BindText(erase_.get(), 1, key)) {
    Log::Error("preference delete of \"" + key + "\" failed: " + Message() + " (" + path_ + ")");
    sqlite3_clear_bindings(erase_.get());
    return false;
  }
  return Step(erase_.get(), "preference delete of \"" + key + "\"");
}

// Runs one statement that may answer rows; the first column of the first row goes to `first`.
bool Exec(sqlite3* db, const char* sql, std::string* first, std::string& message) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return false;
  }
  bool gotFirst = false;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (first && !gotFirst) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      *first = t ? reinterpret_cast<const char*>(t) : "";
      gotFirst = true;
    }
  }
  if (rc != SQLITE_DONE) message = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::Open(std::string& error) {
  sqlite3* db = db_.get();
  std::string message, answer;
  const std::string damaged = "preference store " + path_ + " is damaged";
  const std::string kept = "; the file was left as it is";

  // Reads only: a file that is not a database, or whose pages are broken, is found before anything
  // is written to it.
  if (!Exec(db, "PRAGMA quick_check", &answer, message)) {
    error = damaged + " (" + message + ")" + kept;
    return false;
  }
  if (answer != "ok") {
    error = damaged + " (integrity check: " + answer + ")" + kept;
    return false;
  }
  if (!Exec(db, "PRAGMA user_version", &answer, message)) {
    error = damaged + " (" + message + ")" + kept;
    return false;
  }
  const int version = std::atoi(answer.c_str());
  if (version > kSchemaVersion) {
    error = "preference store " + path_ + " was written by a newer version of the game (schema " + answer + ")" + kept;
    return false;
  }
  std::string tables;
  if (!Exec(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'", &tables, message)) {
    error = damaged + " (" + message + ")" + kept;
    return false;
  }
  // A store already at this version is opened without a write: starting the game costs no sync.
  const bool current = version == kSchemaVersion && tables == "1";
  if (!Exec(db, "PRAGMA journal_mode=WAL", &answer, message)) {
    error = "preference store " + path_ + " cannot be used: " + message + kept;
    return false;
  }
  if (answer != "wal")  // some file systems cannot share memory; the rollback journal is durable too
    Log::Warning("preference store " + path_ + " runs without a write-ahead log (journal mode " + answer + ")");
  if (!Exec(db, "PRAGMA synchronous=FULL", nullptr, message)) {
    error = "preference store " + path_ + " cannot be used: " + message + kept;
    return false;
  }
  char* failure = nullptr;
  if (!current && sqlite3_exec(db,
                   "BEGIN IMMEDIATE;"
                   "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                   "PRAGMA user_version=1;"
                   "COMMIT;",
                   nullptr, nullptr, &failure) != SQLITE_OK) {
    error = "preference store " + path_ + " cannot be used: " + (failure ? failure : Message()) + kept;
    sqlite3_free(failure);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  upsert_ = Prepare(
      "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
      error);
  erase_ = Prepare("DELETE FROM preferences WHERE key = ?1", error);
  begin_ = Prepare("BEGIN IMMEDIATE", error);  // takes the write lock now, not halfway through
  commit_ = Prepare("COMMIT", error);
  rollback_ = Prepare("ROLLBACK", error);
  load_ = Prepare("SELECT key, type, value FROM preferences", error);
  if (!upsert_ || !erase_ || !begin_ || !commit_ || !rollback_ || !load_) return false;

  sqlite3_stmt* s = load_.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    int type = sqlite3_column_int(s, 1);
    PreferenceValue value;
    if (type == static_cast<int>(PreferenceValue::Type::String)) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      value = PreferenceValue::OfString(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
    } else if (type == static_cast<int>(PreferenceValue::Type::Int)) {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v < INT32_MIN || v > INT32_MAX) {
        Log::Warning("preference \"" + key + "\" holds " + std::to_string(v) + ", out of range; left unread");
        continue;
      }
      value = PreferenceValue::OfInt(static_cast<int32_t>(v));
    } else if (type == static_cast<int>(PreferenceValue::Type::Float)) {
      value = PreferenceValue::OfFloat(static_cast<float>(sqlite3_column_double(s, 2)));
    } else {
      // Kept in the file: a newer build may know the type.
      Log::Warning("preference \"" + key + "\" has unknown type " + std::to_string(type) + "; left unread");
      continue;
    }
    LoadMirrored(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) {
    error = damaged + " (" + Message() + ")" + kept;
    return false;
  }
  sqlite3_reset(s);
  load_.reset();
  return true;
}

// A store the game may not write is not damaged: the player can mend the permissions, and the
// message says so.
std::string ReadOnlyError(const std::string& path, const std::string& what) {
  return "preference store " + path + " cannot be written: " + what +
         " is read-only; the game needs to save there (the file was left as it is)";
}

bool FolderIsReadOnly(const std::filesystem::path& folder) {
  return access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenSqlitePreferences(const std::string& path, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "preference store path is empty";
    return nullptr;
  }
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      error = "preference store " + path + " cannot be created: folder " + parent.string() + ": " + ec.message();
      return nullptr;
    }
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    std::error_code ec;
    if ((rc & 0xff) == SQLITE_CANTOPEN && !std::filesystem::exists(path, ec) && FolderIsReadOnly(parent))
      error = ReadOnlyError(path, "the data folder " + (parent.empty() ? std::string(".") : parent.string()));
    else
      error = "preference store " + path + " cannot be opened: " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  // SQLite opens a file it may not write read-only without a word; every save would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    error = ReadOnlyError(path, "the file");
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  auto store = std::make_unique<SqlitePreferenceStore>(path, std::move(db));
  if (!store->Open(error)) {
    // A folder that refuses the write-ahead log's files makes the first read fail as a write.
    if ((sqlite3_errcode(raw) & 0xff) == SQLITE_READONLY)
      error = ReadOnlyError(path, FolderIsReadOnly(parent) ? "the data folder " + parent.string() : std::string("the file"));
    return nullptr;
  }
  return store;
}

}  // namespace engine
