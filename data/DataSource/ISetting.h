#pragma once
// What the game asks of the preference store: texts, 32-bit integers and floats under text keys.
#include <cstdint>
#include <string>

namespace Framework::DataSource {

class ISetting {
 public:
  virtual ~ISetting() = default;
  // Each setter answers false when the write did not reach permanent storage.
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& def) const = 0;
  virtual bool SetInt(const std::string& key, int32_t value) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t def) const = 0;
  virtual bool SetFloat(const std::string& key, float value) = 0;
  virtual float GetFloat(const std::string& key, float def) const = 0;
  virtual bool HasKey(const std::string& key) const = 0;
};

}  // namespace Framework::DataSource
