// The newest-wins worker thread.
#include "window/newest_wins_worker.h"

namespace kaleidra::gui {

// One thread loops in run(), taking a job out of a single waiting slot under the mutex and running
// it with the mutex released, so posting does not wait for a job to finish. The job's cancel flag
// is shared between both sides, which keeps it alive while either still uses it.
newestWinsWorker::newestWinsWorker() : thread_([this] { run(); }) {}

newestWinsWorker::~newestWinsWorker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    if (newestCancel_) newestCancel_->store(true);
  }
  wake_.notify_one();
  thread_.join();
}

void newestWinsWorker::post(task job) {
  {
    std::lock_guard lock(mutex_);
    if (newestCancel_) newestCancel_->store(true);
    // A fresh flag for the new job: clearing the old one instead would revive the job just
    // cancelled.
    newestCancel_ = std::make_shared<std::atomic<bool>>(false);
    pendingCancel_ = newestCancel_;
    pending_ = std::move(job);
  }
  wake_.notify_one();
}

void newestWinsWorker::cancelNewest() {
  std::lock_guard lock(mutex_);
  if (newestCancel_) newestCancel_->store(true);
}

void newestWinsWorker::dropAll() {
  std::lock_guard lock(mutex_);
  if (newestCancel_) newestCancel_->store(true);
  pending_.reset();
}

void newestWinsWorker::run() {
  for (;;) {
    task job;
    std::shared_ptr<std::atomic<bool>> cancel;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      job = std::move(*pending_);
      cancel = std::move(pendingCancel_);
      pending_.reset();
      running_ = true;
    }
    announcement announce = job(*cancel);
    running_ = false;
    if (announce) announce();
  }
}

} // namespace kaleidra::gui
