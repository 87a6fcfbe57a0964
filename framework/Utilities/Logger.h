#pragma once
// The game's one logging facade: three levels into the engine log, all behind one switch.
#include <string_view>

namespace Framework::Utilities {

class Logger {
 public:
  static inline bool IsDebug = true;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
};

}  // namespace Framework::Utilities
