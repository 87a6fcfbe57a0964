#include "framework/Advertisement/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

void PostedTaskQueue::PostTask(Task task) {
  if (!task) return;
  std::lock_guard lock(_lock);
  _postTasks.push_back(std::move(task));
}

size_t PostedTaskQueue::RunPostedTasks() {
  {
    std::lock_guard lock(_lock);
    if (_postTasks.empty()) return 0;
    for (auto& t : _postTasks) _executing.push_back(std::move(t));
    _postTasks.clear();
  }
  // Only the main thread touches the running list between the take and the clear.
  size_t ran = 0;
  for (size_t i = 0; i < _executing.size(); ++i) {
    // Moved out first: a task may empty the lists (the dispatcher going) while it runs.
    Task task = std::move(_executing[i]);
    try {
      task();
    } catch (const std::exception& e) {
      Utilities::Logger::Error(std::string("main-thread task failed: ") + e.what());
    } catch (...) {
      Utilities::Logger::Error("main-thread task failed with an unknown exception");
    }
    ++ran;
  }
  std::lock_guard lock(_lock);
  _executing.clear();
  return ran;
}

void PostedTaskQueue::Clear() {
  std::lock_guard lock(_lock);
  _postTasks.clear();
  _executing.clear();
}

size_t PostedTaskQueue::PostedCount() const {
  std::lock_guard lock(_lock);
  return _postTasks.size();
}

void MainThreadDispatcher::OnDestroyed() {
  queue_->Clear();
  MonoSingleton::OnDestroyed();
}

}  // namespace Framework::Manager
