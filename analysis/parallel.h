// Independent tasks 0 .. count-1 on worker threads taken from a shared
// counter; the calling thread waits, reports progress and collects the first
// failure. Each task writes only its own results, so they do not depend on
// the number of threads.
#ifndef HXPP_ANALYSIS_PARALLEL_H
#define HXPP_ANALYSIS_PARALLEL_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/watch.h"
#include "progress.h"

namespace hxpp::analysis {

// The workers for count tasks on `threads` threads (0: all cores).
unsigned worker_count(unsigned threads, std::int64_t count);

// Runs task(i, worker) for every i, worker in 0 .. worker_count - 1 (for
// per-worker workspaces). The first task that throws stops the run; its
// error is thrown as Error("<label(i)>: <message>"). progress (on the calling
// thread, about every 0.1 s) sees the tasks done; false stops the run with
// Cancelled. With a watch (made on the calling thread), every stop also
// stops it, so that tasks whose routines tick it end early; their Cancelled
// is then the stop's, not a failure of their own.
void parallel_tasks(std::int64_t count, unsigned threads,
                    const std::function<void(std::int64_t i, unsigned worker)> &task,
                    const std::function<std::string(std::int64_t i)> &label,
                    const Progress &progress = {}, core::Watch *watch = nullptr);

}  // namespace hxpp::analysis

#endif
