#pragma once
// The durable preference store: one SQLite file in the data folder.
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// Opens (creating it and its folder) the SQLite store at `path`. On failure answers null and sets
// `error` to a message naming the file. A store that cannot be opened or is damaged is left in
// place untouched, never wiped, so the player's data can still be rescued.
std::unique_ptr<PreferenceStore> OpenSqlitePreferences(const std::string& path, std::string& error);

struct SqliteOpening {
  std::unique_ptr<PreferenceStore> store;  // null when it could not be opened; `error` says why
  std::string error;
  std::string keptAs;  // the file a damaged store was renamed to; empty when none was found
  std::string damage;  // what was wrong with it
};

// As OpenSqlitePreferences, for the game's own start: a file at `path` that cannot be read as a
// preference store (not a database, broken pages, its preference table gone, emptied to zero
// bytes) is kept, renamed to `path` + `asideSuffix` (its journal files with it, "-2", "-3", ...
// when the name is taken), the finding is logged in one line, and a new store opens in its place.
// Everything else that stops an open (a read-only or locked file, a newer game's store) is still
// an error, and the file stays as it is.
SqliteOpening OpenSqlitePreferencesKeepingDamage(const std::string& path, const std::string& asideSuffix);

}  // namespace engine
