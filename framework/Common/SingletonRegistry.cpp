#include "framework/Common/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Framework::Common {
namespace {
std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

void SingletonRegistry::Add(void (*reset)()) {
  std::lock_guard lock(RegistryLock());
  auto& list = Resets();
  if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

void SingletonRegistry::ResetAll() {
  std::vector<void (*)()> copy;
  {
    std::lock_guard lock(RegistryLock());
    copy = Resets();
  }
  // Newest first: a later singleton may use an earlier one while it goes.
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace Framework::Common
