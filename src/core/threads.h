// Worker threads for the core's threaded entry points.
#ifndef HXPP_CORE_THREADS_H
#define HXPP_CORE_THREADS_H

#include <cstdint>
#include <functional>

namespace hxpp::core {

// The most threads a call starts: past the cores there is nothing to gain,
// and a mistyped count must not exhaust the system's threads.
inline constexpr unsigned max_threads = 1024;

// The thread count to use for a request: all cores for 0, at most
// max_threads, and never more than there are pieces of work (at least 1).
unsigned thread_count(unsigned requested, std::int64_t pieces);

// Runs work(t) for t = 0 .. threads-1, work(0) on the calling thread, the
// others on threads of their own, and returns when all are done. A thread
// that cannot be started has its share run on the calling thread, so the
// work is done whatever the system allows.
void run_threads(unsigned threads, const std::function<void(unsigned)> &work);

// The same, the calling thread polling the watch (when given) while it waits
// for the others once work(0) is done, so that its reports keep coming and
// a stop is seen; the work itself must tick the watch to stop early.
class Watch;
void run_threads(unsigned threads, const std::function<void(unsigned)> &work, Watch *watch);

}  // namespace hxpp::core

#endif
