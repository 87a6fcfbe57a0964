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

}  // namespace engine
