#pragma once
// Runs on the main thread what other threads (the advertising service's) post: every frame the
// tasks posted so far are taken at once, in posting order, and run with the lock released, so a
// task posted while they run waits for the next frame. One lock guards both lists on both sides.
//
// Other threads post through the task queue (Poster()), which they hold themselves: a post never
// touches the engine or the dispatcher's object, and a post after the dispatcher has gone is
// simply never run.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/UpdateOrder.h"
#include "framework/Common/MonoSingleton.h"

namespace Framework::Manager {

class PostedTaskQueue {
 public:
  using Task = std::function<void()>;
  // From any thread.
  void PostTask(Task task);
  // Main thread: takes every posted task, runs them in order with the lock released (a task that
  // throws is logged and the next one runs), then empties the running list. Answers how many ran.
  size_t RunPostedTasks();
  // Empties both lists.
  void Clear();
  size_t PostedCount() const;

 private:
  mutable std::mutex _lock;
  std::vector<Task> _postTasks;  // posted and not yet taken
  std::vector<Task> _executing;  // being run this frame
};

class MainThreadDispatcher final : public Common::MonoSingleton<MainThreadDispatcher> {
 public:
  // Before every other update of the frame, so posted work is seen by this frame's updates.
  static constexpr int kUpdateOrder = engine::UpdateOrder::kMainThreadTasks;

  void PostTask(PostedTaskQueue::Task task) { queue_->PostTask(std::move(task)); }
  void RunPostedTasks() { queue_->RunPostedTasks(); }
  // What another thread keeps to post with.
  std::shared_ptr<PostedTaskQueue> Poster() const { return queue_; }

  void Update() override { RunPostedTasks(); }

 protected:
  void OnCreated() override { queue_->Clear(); }
  void OnDestroyed() override;

 private:
  std::shared_ptr<PostedTaskQueue> queue_ = std::make_shared<PostedTaskQueue>();
};

}  // namespace Framework::Manager
