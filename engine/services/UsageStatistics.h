#pragma once
// The usage-statistics service of the platform, kept on this machine: every call becomes one JSON
// line appended to a local file (or kept in memory when no file is given, as in tests). Nothing
// is sent anywhere.
//
// Nothing is written before Start: the game starts the service only once the player's settings
// are loaded. The device's name and identifier tell the machine apart, so they are written (and
// described) only in debug builds; the model text is always there.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class WallClock;

#ifdef NDEBUG
inline constexpr bool kDebugBuild = false;
#else
inline constexpr bool kDebugBuild = true;
#endif

struct DeviceDetails {
  std::string model;
  std::string name;
  std::string identifier;
};

class UsageStatistics {
 public:
  struct Options {
    std::string path;  // empty: the lines stay in memory
    DeviceDetails device;
    bool identifyDevice = kDebugBuild;  // write the device's name and identifier
    const WallClock* clock = nullptr;   // stamps each line with local time when set
  };

  UsageStatistics() : UsageStatistics(Options{}) {}
  explicit UsageStatistics(Options options);
  UsageStatistics(const UsageStatistics&) = delete;
  UsageStatistics& operator=(const UsageStatistics&) = delete;

  // Starts the service with the application's key and channel. The key only selects the
  // application on a remote service; it is not written.
  void Start(const std::string& appKey, const std::string& channel);
  bool started() const { return started_; }
  void SignIn(const std::string& userId);
  void Event(const std::string& id, const std::string& label);
  // A JSON object with the device details this build may tell.
  std::string TestDeviceInfo() const;
  const DeviceDetails& device() const { return options_.device; }

  // Every line written, when the lines stay in memory.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& path() const { return options_.path; }
  // Calls dropped because the service was not started yet.
  int64_t dropped() const { return dropped_; }

 private:
  void WriteDevice(class JsonWriter& w) const;
  void Emit(const std::string& line);
  // One line: the time, then what `fields` writes into the same object.
  void Record(const std::function<void(class JsonWriter&)>& fields);
  // Whether the service has started; a call before the start is counted as dropped.
  bool Accepting();
  std::string Stamp() const;

  Options options_;
  bool started_ = false;
  bool fileFailed_ = false;
  int64_t dropped_ = 0;
  std::ofstream file_;
  std::vector<std::string> lines_;
};

}  // namespace engine
