// How long an L-hat is expected to take, from the pattern's size, rmax and
// the region, so that a front end can say so before a long computation
// and how to make it faster. A rough figure (measured costs per pair on one
// machine; see docs/performance.md): it tells a minute from an hour, not a
// second from two.
#ifndef HXPP_ANALYSIS_TIME_ESTIMATE_H
#define HXPP_ANALYSIS_TIME_ESTIMATE_H

#include <cstdint>
#include <string>

#include "estimate.h"
#include "window.h"

namespace hxpp::analysis {

// Work that is expected to take longer than this is announced.
constexpr double long_work_seconds = 60;

// Seconds for `estimates` L-hats of n points on `threads` threads (0: all
// cores), each as estimate_lhat computes it in the region or the window.
double lhat_seconds(const Region &region, std::int64_t n, const LhatSettings &settings,
                    unsigned threads, std::int64_t estimates = 1);
double lhat_seconds(const Window &window, std::int64_t n, const LhatSettings &settings,
                    unsigned threads, std::int64_t estimates = 1);

// What a front end shows before the work when it is expected to take
// longer than long_work_seconds: the expected time and how to shorten it;
// empty otherwise.
std::string lhat_time_notice(const Region &region, std::int64_t n, const LhatSettings &settings,
                             unsigned threads, std::int64_t estimates = 1);
std::string lhat_time_notice(const Window &window, std::int64_t n, const LhatSettings &settings,
                             unsigned threads, std::int64_t estimates = 1);

// The text for a computation of `seconds`, as the notices give it.
std::string duration_text(double seconds);

}  // namespace hxpp::analysis

#endif
