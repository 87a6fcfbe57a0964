/*
 * Builds each call's JSON object in a string through Record and hands it to Emit, which keeps it
 * in memory or appends it to the file. Start has to come first: SignIn and Event ask Accepting,
 * which counts and refuses earlier calls. Nothing here locks, so calls must not overlap between
 * threads.
 */
#include "engine/services/UsageStatistics.h"

#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/template/JsonWriter.h"
#include "engine/time/WallClock.h"

namespace engine {

UsageStatistics::UsageStatistics(Options options) : options_(std::move(options)) {}

// Without a clock the stamp is empty, but the line still carries its "time" key.
std::string UsageStatistics::Stamp() const {
  return options_.clock ? options_.clock->NowText() : std::string();
}

void UsageStatistics::WriteDevice(JsonWriter& w) const {
  w.BeginObject();
  w.Key("model");
  w.String(options_.device.model);
  if (options_.identifyDevice) {
    w.Key("name");
    w.String(options_.device.name);
    w.Key("identifier");
    w.String(options_.device.identifier);
  }
  w.EndObject();
}

void UsageStatistics::Emit(const std::string& line) {
  if (options_.path.empty()) {
    lines_.push_back(line);
    return;
  }
  // The first failure is final: later lines are dropped without another attempt or log entry.
  if (fileFailed_) return;
  if (!file_.is_open()) {
    std::error_code ec;
    const auto parent = std::filesystem::path(options_.path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Appending keeps the lines of earlier runs. An error from create_directories is not looked
    // at, because it shows up here as a failed open.
    file_.open(options_.path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_) {
      fileFailed_ = true;
      Log::Error("usage statistics: cannot write " + options_.path + "; events are dropped");
      return;
    }
  }
  // One flushed line per call, so a crash loses at most the line being written.
  file_ << line << '\n';
  file_.flush();
  if (!file_) {
    fileFailed_ = true;
    Log::Error("usage statistics: writing " + options_.path + " failed; events are dropped");
  }
}

// `fields` runs while the object is open, so it must write complete key and value pairs and close
// whatever it opens.
void UsageStatistics::Record(const std::function<void(JsonWriter&)>& fields) {
  std::string line;
  JsonWriter w(line);
  w.BeginObject();
  w.Key("time");
  w.String(Stamp());
  fields(w);
  w.EndObject();
  Emit(line);
}

bool UsageStatistics::Accepting() {
  if (!started_) ++dropped_;
  return started_;
}

void UsageStatistics::Start(const std::string& /*appKey*/, const std::string& channel) {
  started_ = true;
  Record([&](JsonWriter& w) {
    w.Key("start");
    w.BeginObject();
    w.Key("channel");
    w.String(channel);
    w.Key("device");
    WriteDevice(w);
    w.EndObject();
  });
}

void UsageStatistics::SignIn(const std::string& userId) {
  if (!Accepting()) return;
  Record([&](JsonWriter& w) {
    w.Key("user");
    w.String(userId);
  });
}

void UsageStatistics::Event(const std::string& id, const std::string& label) {
  if (!Accepting()) return;
  Record([&](JsonWriter& w) {
    w.Key("event");
    w.String(id);
    w.Key("label");
    w.String(label);
  });
}

// Works before Start and records nothing; sharing WriteDevice keeps it to the same details as the
// start line.
std::string UsageStatistics::TestDeviceInfo() const {
  std::string text;
  JsonWriter w(text);
  WriteDevice(w);
  return text;
}

}  // namespace engine
