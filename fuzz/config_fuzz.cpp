// The configuration reader and checker on raw bytes: both entry points (a plain view, and a
// string with spare bytes that simdjson parses in place) must agree, and the checker must give
// its verdict on anything, never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/ConfigValidator.h"

using namespace Framework::DataConfig;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  ConfigTables viewTables;
  std::vector<ConfigProblem> viewProblems;
  const bool viewOk = ConfigReader::Read(text, viewTables, viewProblems);

  std::string padded(text);
  padded.reserve(size + ConfigReader::kSpareBytes);
  ConfigTables paddedTables;
  std::vector<ConfigProblem> paddedProblems;
  const bool paddedOk = ConfigReader::Read(padded, paddedTables, paddedProblems);

  if (viewOk != paddedOk || viewProblems.size() != paddedProblems.size()) __builtin_trap();
  for (size_t i = 0; i < viewProblems.size(); ++i)
    if (viewProblems[i].ToLine() != paddedProblems[i].ToLine()) __builtin_trap();
  // A document that is refused says why.
  if (!viewOk && viewProblems.empty()) __builtin_trap();

  const std::vector<ConfigProblem> checked = ConfigValidator::Check(text);
  if (!viewOk && checked.empty()) __builtin_trap();
  for (const ConfigProblem& p : checked) (void)p.ToLine();
  return 0;
}
