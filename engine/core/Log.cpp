/*
 * Passes log lines to one process-wide sink, under one mutex. The calls for each level end in
 * Write, which drops lines by level before it takes the lock. LogCapture installs itself through
 * SetSink and puts the earlier sink back when destroyed, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

void DefaultSink(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "[info] ";
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = DefaultSink;
  return sink;
}

bool g_verbose = true;

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  if (level != LogLevel::Error && !g_verbose) return;
  std::lock_guard lock(LogMutex());
  // The sink runs with the mutex held, and std::mutex is not recursive: a sink must not log or
  // call SetSink itself.
  CurrentSink()(level, message);
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }
bool Log::Verbose() { return g_verbose; }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Sink old = CurrentSink();
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return old;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
