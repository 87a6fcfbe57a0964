// The preference store on an SQLite file: one table of (key, type, value), write-ahead log with
// full syncs so each committed write survives a crash or a kill, SQLite's integrity check on open.
// Handed-over batches commit on the store's writer thread.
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

// How an open ended: a store to use, a file that is not a readable store of ours (`error` says
// what is wrong with it), or a failure that says nothing about the file (read-only, locked, newer).
enum class Opened { Ok, Damaged, Failed };

class SqlitePreferenceStore final : public PreferenceStoreBase {
 public:
  SqlitePreferenceStore(std::string path, Db db) : path_(std::move(path)), db_(std::move(db)) {}
  // What was handed over is committed before the connection closes.
  ~SqlitePreferenceStore() override { StopWriter(); }

  // Checks the file, prepares the statements and fills the mirror. `wasEmptyFile`: the file was
  // there before the open, with no bytes in it.
  Opened Open(bool wasEmptyFile, std::string& error);
  // Closing leaves the file and its journal as they are (no checkpoint): for a damaged store.
  void CloseUntouched() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  bool KeepCopy(const std::string& suffix, std::string& where) override;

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

// Runs one statement that may answer rows; the first column of the first row goes to `first`. On
// failure `message` says why and `code` holds SQLite's result code.
bool Exec(sqlite3* db, const char* sql, std::string* first, std::string& message, int& code) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    code = sqlite3_errcode(db);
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
  if (rc != SQLITE_DONE) {
    message = sqlite3_errmsg(db);
    code = sqlite3_errcode(db);
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

// Whether a result code says the file itself is not a readable database.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

Opened SqlitePreferenceStore::Open(bool wasEmptyFile, std::string& error) {
  sqlite3* db = db_.get();
  std::string message, answer;
  int code = SQLITE_OK;
  const std::string damaged = "preference store " + path_ + " is damaged";
  const std::string kept = "; the file was left as it is";
  // A failed statement: the file's fault, or the machine's.
  auto failed = [&](const std::string& what) {
    const bool fileFault = IsDamage(code);
    error = (fileFault ? damaged : "preference store " + path_ + " cannot be used") + " (" + what + ")" + kept;
    return fileFault ? Opened::Damaged : Opened::Failed;
  };

  // Reads only: a file that is not a database, or whose pages or index are broken, is found before
  // anything is written to it.
  if (!Exec(db, "PRAGMA integrity_check", &answer, message, code)) return failed(message);
  if (answer != "ok") {
    error = damaged + " (integrity check: " + answer + ")" + kept;
    return Opened::Damaged;
  }
  if (!Exec(db, "PRAGMA user_version", &answer, message, code)) return failed(message);
  const int version = std::atoi(answer.c_str());
  if (version > kSchemaVersion) {
    error = "preference store " + path_ + " was written by a newer version of the game (schema " + answer + ")" + kept;
    return Opened::Failed;
  }
  std::string tables, objects;
  if (!Exec(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'", &tables, message, code) ||
      !Exec(db, "SELECT count(*) FROM sqlite_master", &objects, message, code))
    return failed(message);
  if (tables != "1") {
    // A store of ours always has its table: it is made in the transaction that sets the version.
    // A file that had bytes and no table is someone else's; one emptied to nothing has lost all.
    const char* why = version == kSchemaVersion ? "its preference table is gone"
                      : objects != "0"          ? "it holds no preference table"
                      : wasEmptyFile            ? "the file is empty"
                                                : nullptr;
    if (why) {
      error = damaged + " (" + why + ")" + kept;
      return Opened::Damaged;
    }
  }
  // A store already at this version is opened without a write: starting the game costs no sync.
  const bool current = version == kSchemaVersion && tables == "1";
  if (!Exec(db, "PRAGMA journal_mode=WAL", &answer, message, code)) return failed(message);
  if (answer != "wal")  // some file systems cannot share memory; the rollback journal is durable too
    Log::Warning("preference store " + path_ + " runs without a write-ahead log (journal mode " + answer + ")");
  if (!Exec(db, "PRAGMA synchronous=FULL", nullptr, message, code)) return failed(message);
  char* failure = nullptr;
  if (!current && sqlite3_exec(db,
                   "BEGIN IMMEDIATE;"
                   "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                   "PRAGMA user_version=1;"
                   "COMMIT;",
                   nullptr, nullptr, &failure) != SQLITE_OK) {
    const std::string what = failure ? failure : Message();
    code = sqlite3_errcode(db);
    sqlite3_free(failure);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed(what);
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
  if (!upsert_ || !erase_ || !begin_ || !commit_ || !rollback_ || !load_) {
    // A table of that name whose columns are not ours.
    if ((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR) {
      error = damaged + " (its preference table has another shape: " + Message() + ")" + kept;
      return Opened::Damaged;
    }
    return IsDamage(sqlite3_errcode(db)) ? Opened::Damaged : Opened::Failed;
  }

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
    const bool fileFault = IsDamage(rc);
    error = (fileFault ? damaged : "preference store " + path_ + " cannot be read") + " (" + Message() + ")" + kept;
    return fileFault ? Opened::Damaged : Opened::Failed;
  }
  sqlite3_reset(s);
  load_.reset();
  // The automatic saves' full syncs run on their own thread, off the frame.
  StartWriter();
  return Opened::Ok;
}

// `base`, or `base` with "-2", "-3", ... when a file of that name is there already.
std::string FreeName(const std::string& base) {
  std::error_code ec;
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

bool SqlitePreferenceStore::KeepCopy(const std::string& suffix, std::string& where) {
  Drain();  // the copy holds everything handed over before it
  const std::string target = FreeName(path_ + suffix);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db copy(raw);
  if (rc != SQLITE_OK) {
    Log::Error("a copy of preference store " + path_ + " cannot be made at " + target + ": " +
               (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    return false;
  }
  // The online backup reads the store through its own connection: a consistent picture of what is
  // committed, the write-ahead log included.
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db_.get(), "main");
  bool ok = backup != nullptr;
  if (backup) {
    ok = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  if (!ok) {
    Log::Error("a copy of preference store " + path_ + " cannot be made at " + target + ": " + sqlite3_errmsg(copy.get()));
    copy.reset();
    std::error_code ec;
    std::filesystem::remove(target, ec);
    return false;
  }
  where = target;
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

namespace {

// One open of the file at `path`: the store, or null with `error` and how it failed.
std::unique_ptr<SqlitePreferenceStore> OpenFile(const std::string& path, std::string& error, Opened& how) {
  error.clear();
  how = Opened::Failed;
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
  // SQLite makes a missing file at once, with no bytes: only a file there before can be emptied.
  std::error_code sizeError;
  const bool wasEmptyFile = std::filesystem::is_regular_file(path, sizeError) &&
                            std::filesystem::file_size(path, sizeError) == 0 && !sizeError;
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
  how = store->Open(wasEmptyFile, error);
  if (how == Opened::Ok) return store;
  // A folder that refuses the write-ahead log's files makes the first read fail as a write.
  if ((sqlite3_errcode(raw) & 0xff) == SQLITE_READONLY) {
    error = ReadOnlyError(path, FolderIsReadOnly(parent) ? "the data folder " + parent.string() : std::string("the file"));
    how = Opened::Failed;
  }
  // Whatever failed, the file and its journal stay exactly as they were found.
  store->CloseUntouched();
  return nullptr;
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenSqlitePreferences(const std::string& path, std::string& error) {
  Opened how = Opened::Failed;
  return OpenFile(path, error, how);
}

SqliteOpening OpenSqlitePreferencesKeepingDamage(const std::string& path, const std::string& asideSuffix) {
  SqliteOpening result;
  Opened how = Opened::Failed;
  result.store = OpenFile(path, result.error, how);
  if (result.store || how != Opened::Damaged) return result;

  // Kept whole: the file and the journal files beside it move together, so the copy still reads
  // as it did, and no stale journal is left for the new store to pick up.
  const std::string aside = FreeName(path + asideSuffix);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    result.error += "; it could not be set aside as " + aside + ": " + ec.message();
    return result;
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (!std::filesystem::exists(path + journal, ec)) continue;
    std::filesystem::rename(path + journal, aside + journal, ec);
    if (ec) {
      // Without its journal the new store would read the old one's pages: put the file back.
      std::error_code back;
      std::filesystem::rename(aside, path, back);
      result.error += "; its journal could not be set aside with it: " + ec.message();
      return result;
    }
  }
  result.damage = result.error.substr(0, result.error.rfind("; the file was left"));
  result.error.clear();
  result.keptAs = aside;
  Log::Error(result.damage + "; it is kept as " + aside + " and a new store is started");
  result.store = OpenFile(path, result.error, how);
  return result;
}

}  // namespace engine
