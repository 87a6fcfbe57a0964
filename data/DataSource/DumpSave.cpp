/*
 * Turns each stored key into one output line by escaping the line breaks of its value, and flushes
 * the stream once after the last.
 */
#include "data/DataSource/DumpSave.h"

namespace Framework::DataSource {

int DumpSave(engine::PreferenceStore& store, std::ostream& out) {
  for (const std::string& key : store.Keys()) {
    std::string line = key;
    line += '\t';
    for (char c : store.ValueText(key)) {
      if (c == '\n') {
        line += "\\n";
      } else if (c == '\r') {
        line += "\\r";
      } else {
        line += c;
      }
    }
    out << line << '\n';
  }
  out.flush();
  return 0;
}

}  // namespace Framework::DataSource
