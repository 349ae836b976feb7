// Progress of long work. The callback runs on the thread that called the
// analysis routine, never on a worker thread, so a front end may check for
// user interrupts in it (R's R_CheckUserInterrupt, Python's signals); it
// returns false to stop the work, which then throws Cancelled. Calls that
// run one long core routine (an L-hat, a simulation, a score) report the
// routine's units of work through a core::Watch, about every 0.1 s.
#ifndef HXPP_ANALYSIS_PROGRESS_H
#define HXPP_ANALYSIS_PROGRESS_H

#include <cstdint>
#include <functional>
#include <memory>

#include "core/watch.h"

namespace hxpp::analysis {

// done of total steps finished; an empty function reports nothing.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// The watch that reports to progress, made on the calling thread; none
// without progress, so that unwatched calls tick nothing.
inline std::unique_ptr<core::Watch> watch_for(const Progress &progress) {
  return progress ? std::make_unique<core::Watch>(progress) : nullptr;
}

}  // namespace hxpp::analysis

#endif
