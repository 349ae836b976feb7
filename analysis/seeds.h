// The seeds of the simulations of an envelope, the same in every front end:
// from a master stream, s draws u_0 .. u_{s-1} in order and
// seed_k = 1 + floor(u_k * 2147483646), so 1 .. 2147483646. The CLI's and
// Python's master stream is core::MtStream(S) for the user's seed S, R's is
// its own unif_rand after set.seed(S).
#ifndef HXPP_ANALYSIS_SEEDS_H
#define HXPP_ANALYSIS_SEEDS_H

#include <cstdint>
#include <vector>

#include "core/core.h"

namespace hxpp::analysis {

// The built-in generator's state for a seed: the seed itself when it is a
// valid state (1 .. 2147483646, as every simulation seed is), else mapped
// into that range.
std::int32_t builtin_state(std::int32_t seed);

// The seed for one variate u, 0 <= u < 1.
std::int32_t seed_from_uniform(double u);

// s seeds from the master stream, in the open() ... close() bracket of one
// call; throws Error (argument "nsim") for s < 0.
std::vector<std::int32_t> simulation_seeds(core::Stream &master, std::int64_t s);

}  // namespace hxpp::analysis

#endif
