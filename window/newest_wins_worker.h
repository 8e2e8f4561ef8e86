// One worker thread that runs the newest of the jobs handed to it: a new job sets the cancel
// flag of the one running (which stops at its next look at it) and takes the place of any
// job still waiting. The draw controller and the draft host each run their pictures on one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kaleidra::gui {

class newestWinsWorker {
public:
  // What a job hands back, run on the worker once it no longer counts as running (so that
  // whoever hears of the result sees the worker idle).
  using announcement = std::function<void()>;
  // A job: runs on the worker thread, looking at `cancel` where it reports progress.
  using task = std::function<announcement(const std::atomic<bool> &cancel)>;

  newestWinsWorker();
  // Cancels the running job, drops the waiting one and waits for the thread to end.
  ~newestWinsWorker();
  newestWinsWorker(const newestWinsWorker &) = delete;
  newestWinsWorker &operator=(const newestWinsWorker &) = delete;

  // Queues `job` in place of a waiting one and cancels the one running.
  void post(task job);
  // Cancels the newest job, running or waiting (the running one's result still comes).
  void cancelNewest();
  // Cancels the newest job and drops it if it has not started.
  void dropAll();
  // The worker is inside a job right now (a superseded or cancelled one included).
  bool running() const { return running_.load(); }

private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<task> pending_;
  std::shared_ptr<std::atomic<bool>> newestCancel_, pendingCancel_;
  bool quit_ = false;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

} // namespace kaleidra::gui
