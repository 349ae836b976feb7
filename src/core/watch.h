// Watching long work and stopping it. A caller hands a Watch to a long core
// routine; the routine counts its work in units (pairs, rows, points, grid
// locations) and passes them to the Watch at the boundaries of its blocks of
// work, from whichever thread does them. On the thread that made the Watch,
// those ticks call report(done, total) when at least `interval` seconds have
// passed since the last call. A Watch is stopped when report returns false
// or stop() is called (from any thread, a signal handler included); every
// tick then returns false and the routine returns Status::cancelled() at its
// next block boundary, its outputs partial. Ticks never change a result, and
// the routines keep their order of operations whether watched or not.
#ifndef HXPP_CORE_WATCH_H
#define HXPP_CORE_WATCH_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace hxpp::core {

class Watch {
 public:
  // done of total units of the stage under way; false stops the work. Runs
  // on the thread that made the Watch only, so it may check for a user's
  // interrupt (R, Python) there. An exception from it stops the work as
  // false does and goes no further: the routines' threads must not unwind.
  using Report = std::function<bool(std::int64_t done, std::int64_t total)>;
  static constexpr double interval = 0.1;

  explicit Watch(Report report = {});
  Watch(const Watch &) = delete;
  Watch &operator=(const Watch &) = delete;

  void stop() noexcept { stopped_.store(true, std::memory_order_relaxed); }
  bool stopped() const noexcept { return stopped_.load(std::memory_order_relaxed); }

  // For the routines. begin: a stage of total units starts (done back to 0),
  // reported at once; ignored off the thread that made the Watch, so that
  // routines run on worker threads under one Watch only see it stopped.
  void begin(std::int64_t total);
  // units more done, from any thread; false once stopped.
  bool tick(std::int64_t units);
  // On the thread that made the Watch, while it waits for worker threads:
  // reports when due; false once stopped.
  bool poll();

 private:
  bool owner() const { return std::this_thread::get_id() == owner_; }
  void call_report();

  Report report_;
  std::thread::id owner_;
  std::atomic<bool> stopped_{false};
  std::atomic<std::int64_t> done_{0};
  std::int64_t total_ = 0;
  std::chrono::steady_clock::time_point next_;
};

// A routine's count of its work, handed to the Watch in lumps of at least
// `lump` units so that watching costs nothing measurable; without a Watch
// every call is a test of a null pointer. One per thread.
class Ticker {
 public:
  // Begins a stage of total units on the watch (when there is one).
  Ticker(Watch *watch, std::int64_t total, std::int64_t lump);
  // A Ticker for a worker thread's share of a stage begun elsewhere.
  Ticker(Watch *watch, std::int64_t lump) : watch_(watch), lump_(lump) {}

  // units more done; false once the watch is stopped.
  bool add(std::int64_t units) {
    if (watch_ == nullptr) return true;
    pending_ += units;
    return pending_ < lump_ ? !watch_->stopped() : flush();
  }
  bool flush();
  bool stopped() const { return watch_ != nullptr && watch_->stopped(); }

 private:
  Watch *watch_;
  std::int64_t lump_;
  std::int64_t pending_ = 0;
};

}  // namespace hxpp::core

#endif
