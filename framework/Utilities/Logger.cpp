/*
 * Forwards a message to the engine log at the matching level while IsDebug is set; otherwise the
 * message is dropped.
 */
#include "framework/Utilities/Logger.h"

#include "engine/core/Log.h"

namespace Framework::Utilities {

void Logger::Info(std::string_view message) {
  if (IsDebug) engine::Log::Info(message);
}
void Logger::Warning(std::string_view message) {
  if (IsDebug) engine::Log::Warning(message);
}
void Logger::Error(std::string_view message) {
  if (IsDebug) engine::Log::Error(message);
}

}  // namespace Framework::Utilities
