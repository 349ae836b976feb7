// Attempt limits of the cluster pattern and the errors reported when one is
// reached. Calls that finish within the limits are unaffected by them.
#ifndef HXPP_SIMULATE_HXCLUST_LIMITS_H
#define HXPP_SIMULATE_HXCLUST_LIMITS_H

#include <cstdint>

namespace hxpp::cluster {

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Parent-count draws (ipoiss_ calls) allowed before giving up. A count is
// usable when it lies in 1 .. n (0 when n is 0); a negative n admits none.
inline constexpr std::int32_t max_count_draws = 1'000'000;

// Attempts allowed for one offspring before giving up. Reversed bounds, an
// infinite radius or a rectangle without width or height admit no offspring.
inline constexpr std::int32_t max_offspring_attempts = 10'000'000;
#else
// The fuzz build only: limits scaled down so that a call that runs into one
// returns within milliseconds and the give-up paths are reached often.
inline constexpr std::int32_t max_count_draws = 256;
inline constexpr std::int32_t max_offspring_attempts = 256;
#endif

inline constexpr char no_parent_count[] = "No parent count fits n: check n and mean";
inline constexpr char no_offspring_inside[] = "No offspring inside: check bounds, radius";
inline constexpr char no_parent_inside[] = "No parent inside the window";

static_assert(sizeof no_parent_count - 1 <= 42 && sizeof no_offspring_inside - 1 <= 42 &&
                  sizeof no_parent_inside - 1 <= 42,
              "error lines hold at most 42 characters");

}  // namespace hxpp::cluster

#endif
