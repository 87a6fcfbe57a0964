#pragma once
// Prints every key of a preference store with its value, one "key<TAB>value" line per key in
// key order; line breaks inside a value are written as \n so each key stays on one line.
#include <ostream>

#include "engine/prefs/PreferenceStore.h"

namespace Framework::DataSource {

int DumpSave(engine::PreferenceStore& store, std::ostream& out);

}  // namespace Framework::DataSource
