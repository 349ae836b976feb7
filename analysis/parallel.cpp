/*
 * Runs numbered tasks on a pool of threads while the calling thread supervises. Workers draw
 * indices from an atomic counter and record completions and failures under one mutex; the
 * supervisor waits on a condition variable, reports progress, and joins every thread before it
 * returns or throws. That join is essential, because the threads refer to a Tasks object on the
 * caller's stack.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "error.h"

namespace hxpp::analysis {

unsigned worker_count(unsigned threads, std::int64_t count) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // Eight threads for three tasks give three workers; a count of 0 still gives one.
  return static_cast<unsigned>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, count)));
}

namespace {

class Tasks {
 public:
  Tasks(std::int64_t count, const std::function<void(std::int64_t, unsigned)> &task,
        const std::function<std::string(std::int64_t)> &label, core::Watch *watch)
      : count_(count), task_(task), label_(label), watch_(watch) {}

  void work(unsigned worker) {
    // The atomic increment hands each index to one worker. After a stop no new task begins, but
    // running ones are left to end.
    for (std::int64_t i = next_++; i < count_ && !stop_; i = next_++) {
      try {
        task_(i, worker);
      } catch (const Cancelled &) {
        // Recorded as a cancellation with no message, so it cannot pass for a task's own failure.
        fail({}, true);
        return;
      } catch (const std::exception &e) {
        fail(label_(i) + ": " + e.what(), false);
        return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      ++done_;
      changed_.notify_one();
    }
  }

  void supervise(std::vector<std::thread> &pool, const Progress &progress) {
    std::int64_t reported = -1;
    std::unique_lock<std::mutex> lock(mutex_);
    while (done_ < count_ && !stop_) {
      // Finished tasks and failures also wake this wait, so reports can come sooner than 100 ms.
      changed_.wait_for(lock, std::chrono::milliseconds(100));
      if (!progress || done_ == reported) continue;
      reported = done_;
      // The lock is released during the callback so that workers can go on recording their tasks.
      lock.unlock();
      bool go_on = false;
      try {
        go_on = progress(reported, count_);
      } catch (...) {
        // Destroying a joinable thread would terminate the process, so the pool is stopped and
        // joined before the exception leaves.
        stop();
        for (auto &t : pool) t.join();
        throw;
      }
      lock.lock();
      if (!go_on) {
        cancelled_ = true;
        stop();
      }
    }
    lock.unlock();
    for (auto &t : pool) t.join();
    // A failure takes precedence over the cancellations it sets off in other tasks.
    if (!error_.empty()) throw Error(error_);
    if (cancelled_) throw Cancelled();
    // The loop can end before the last count was reported; this sends it, and false still cancels.
    if (progress && reported != count_ && !progress(count_, count_)) throw Cancelled();
  }

 private:
  void fail(const std::string &message, bool cancelled) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled) cancelled_ = true;
    else if (error_.empty()) error_ = message;
    stop();
    changed_.notify_one();
  }

  // Called both with and without the mutex held, so it must not lock it.
  void stop() {
    stop_ = true;
    if (watch_) watch_->stop();
  }

  std::int64_t count_;
  const std::function<void(std::int64_t, unsigned)> &task_;
  const std::function<std::string(std::int64_t)> &label_;
  core::Watch *watch_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t done_ = 0;
  bool cancelled_ = false;
  std::string error_;
};

}  // namespace

void parallel_tasks(std::int64_t count, unsigned threads,
                    const std::function<void(std::int64_t, unsigned)> &task,
                    const std::function<std::string(std::int64_t)> &label,
                    const Progress &progress, core::Watch *watch) {
  if (count <= 0) return;
  Tasks tasks(count, task, label, watch);
  std::vector<std::thread> pool;
  const unsigned workers = worker_count(threads, count);
  try {
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back([&tasks, w] { tasks.work(w); });
  } catch (const std::system_error &) {
    // With at least one thread started the run goes on, since the shared counter lets fewer
    // workers do all the tasks.
    if (pool.empty()) throw Error("could not start a worker thread");
  }
  tasks.supervise(pool, progress);
}

}  // namespace hxpp::analysis
