#include "core/threads.h"

#include <thread>
#include <vector>

namespace hxpp::core {

unsigned thread_count(unsigned requested, std::int64_t pieces) {
  unsigned t = requested != 0 ? requested : std::thread::hardware_concurrency();
  if (t == 0) t = 1;
  if (t > max_threads) t = max_threads;
  if (pieces < static_cast<std::int64_t>(t)) t = pieces > 1 ? static_cast<unsigned>(pieces) : 1;
  return t;
}

void run_threads(unsigned threads, const std::function<void(unsigned)> &work) {
  std::vector<std::thread> started;
  std::vector<unsigned> left;
  try {
    started.reserve(threads);
    left.reserve(threads);
  } catch (...) {
    for (unsigned t = 0; t < threads; ++t) work(t);
    return;
  }
  for (unsigned t = 1; t < threads; ++t) {
    try {
      started.emplace_back(work, t);
    } catch (...) {
      left.push_back(t);
    }
  }
  work(0);
  for (unsigned t : left) work(t);
  for (auto &th : started) th.join();
}

}  // namespace hxpp::core
