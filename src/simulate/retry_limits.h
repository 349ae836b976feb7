// Bounds on the rejection loops of the simulations from the host stream.
// Unbounded, a request that cannot be completed (no room left for another
// point at the inhibition distance, or a hard core with no room) would draw
// forever and hang the host. The bounds lie far beyond what any reachable
// request needs, so every call that stays below them draws exactly as the
// unbounded loops would.
#ifndef HXPP_SIMULATE_RETRY_LIMITS_H
#define HXPP_SIMULATE_RETRY_LIMITS_H

#include <cstdint>

namespace hxpp {

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Candidates drawn for one point of hximmat before it gives up.
inline constexpr std::int64_t max_candidates_per_point = 10'000'000;

// Proposals drawn in one replacement step of hximpat before it gives up.
inline constexpr std::int64_t max_proposals_per_step = 10'000'000;
#else
// The fuzz build only: bounds scaled down so that a call that runs into one
// returns within milliseconds and the give-up paths are reached often.
inline constexpr std::int64_t max_candidates_per_point = 256;
inline constexpr std::int64_t max_proposals_per_step = 256;
#endif

}  // namespace hxpp

#endif
