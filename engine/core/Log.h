#pragma once
// The engine's log: three levels, one switch for info and warnings (errors are always written),
// and a replaceable sink so tests can read what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Info and warnings are written only while verbose; errors always.
  static void SetVerbose(bool verbose);
  static bool Verbose();

  // Replaces the sink (stderr by default); an empty sink restores the default. Returns the old one.
  static Sink SetSink(Sink sink);
};

// Collects log lines while alive; restores the previous sink when it goes out of scope.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool ContainsError(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace engine
