// Progress of long work. The callback runs on the thread that called the
// analysis routine, never on a worker thread, so a front end may check for
// user interrupts in it (R's R_CheckUserInterrupt, Python's signals); it
// returns false to stop the work, which then throws Cancelled.
#ifndef HXPP_ANALYSIS_PROGRESS_H
#define HXPP_ANALYSIS_PROGRESS_H

#include <cstdint>
#include <functional>

namespace hxpp::analysis {

// done of total steps finished; an empty function reports nothing.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

}  // namespace hxpp::analysis

#endif
