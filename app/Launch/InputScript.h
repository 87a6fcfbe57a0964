#pragma once
// The steps of a `--script` file, one a line, run in order by the script player:
//
//   # comment (a line whose first non-blank character is '#'), blank lines allowed
//   wait S                      seconds of the frame loop's clock (a slow motion does not stretch it)
//   press TARGET FIELD          a tap at the centre of the control FIELD names
//   drag TARGET FIELD DX DY     a drag from that centre by DX, DY screen pixels (y up)
//   type TARGET FIELD TEXT      the input field's text becomes TEXT (the rest of the line, UTF-8)
//
// TARGET is a view's name as the view manager keeps it ("LiXianShouYiView"), or Class#N for the
// N-th shown component of a registered class (1-based, in hierarchy order: "SkillItemView#2").
// FIELD is a field of that component's field table ("m_closeBtn"), an entry of a list field
// ("m_toggleList[1]", 0-based), or "." for the component's own object.
//
// The file is outside input: every name is only looked up, and nothing reaches further than the
// pointer and key events a player could make.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

struct ScriptStep {
  enum class Verb { Wait, Press, Drag, Type };
  Verb verb = Verb::Wait;
  int line = 0;      // 1-based line in the file
  std::string text;  // the line as written, for the log
  double seconds = 0;  // wait
  std::string target;  // a view name, or the class of Class#N
  int ordinal = 0;     // N of Class#N; 0 for a view name
  std::string field;   // "." for the component's own object
  std::optional<size_t> index;  // FIELD[i]
  float dx = 0, dy = 0;         // drag
  std::string typed;            // type
};

// The steps of a script's text; nullopt with `error` naming the line on a malformed one (an
// unknown verb, a missing or extra argument, a bad number, a bad TARGET or FIELD, TEXT that is
// not UTF-8).
std::optional<std::vector<ScriptStep>> ParseInputScript(std::string_view text, std::string& error);

// Reads and parses a script file; nullopt with `error` when it cannot be read or is malformed.
std::optional<std::vector<ScriptStep>> LoadInputScript(const std::string& path, std::string& error);

}  // namespace Framework
