/*
 * Picks a thread count and spreads numbered shares of work over that many threads. The caller
 * takes share 0, then the shares whose thread failed to start. A running count, guarded by the
 * mutex, lets it poll a Watch until the rest have finished.
 */
#include "core/threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/watch.h"

namespace hxpp::core {

unsigned thread_count(unsigned requested, std::int64_t pieces) {
  unsigned t = requested != 0 ? requested : std::thread::hardware_concurrency();
  if (t == 0) t = 1;
  if (t > max_threads) t = max_threads;
  // 8 threads requested for 3 pieces gives 3; 0 pieces still gives 1.
  if (pieces < static_cast<std::int64_t>(t)) t = pieces > 1 ? static_cast<unsigned>(pieces) : 1;
  return t;
}

void run_threads(unsigned threads, const std::function<void(unsigned)> &work) {
  run_threads(threads, work, nullptr);
}

void run_threads(unsigned threads, const std::function<void(unsigned)> &work, Watch *watch) {
  // Threads still running, counted down as each ends.
  std::mutex mutex;
  std::condition_variable ended;
  unsigned running = 0;
  auto counted = [&](unsigned t) {
    work(t);
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    ended.notify_one();
  };
  std::vector<std::thread> started;
  std::vector<unsigned> left;
  try {
    // Reserved up front so that push_back in the handler below cannot throw.
    started.reserve(threads);
    left.reserve(threads);
  } catch (...) {
    for (unsigned t = 0; t < threads; ++t) work(t);
    return;
  }
  for (unsigned t = 1; t < threads; ++t) {
    try {
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the thread exists, as a quick one could otherwise decrement an unsigned
        // zero.
        ++running;
      }
      started.emplace_back(counted, t);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      --running;
      left.push_back(t);
    }
  }
  work(0);
  for (unsigned t : left) work(t);
  if (watch != nullptr) {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      ended.wait_for(lock, std::chrono::milliseconds(20));
      // Unlocked during the poll, so a slow report does not hold up threads that are ending.
      lock.unlock();
      watch->poll();
      lock.lock();
    }
  }
  for (auto &th : started) th.join();
}

}  // namespace hxpp::core
