/*
 * Maps user seeds and master-stream variates to generator states from 1 to 2147483646.
 */
#include "seeds.h"

#include <cmath>

#include "error.h"
#include "text.h"

namespace hxpp::analysis {

std::int32_t builtin_state(std::int32_t seed) {
  constexpr std::int32_t top = 2147483646;
  if (seed >= 1 && seed <= top) return seed;
  // The unsigned cast makes negative seeds usable: -1 becomes 4294967295, leaves remainder 3 and
  // gives 4; 0 gives 1.
  return static_cast<std::int32_t>(1 + static_cast<std::uint32_t>(seed) %
                                           static_cast<std::uint32_t>(top));
}

std::int32_t seed_from_uniform(double u) {
  // Written as a negation so that NaN is refused too.
  if (!(u >= 0 && u < 1)) throw Error("the master stream gave a variate outside [0, 1)");
  return 1 + static_cast<std::int32_t>(std::floor(u * 2147483646.0));
}

std::vector<std::int32_t> simulation_seeds(core::Stream &master, std::int64_t s) {
  if (s < 0) argument_error("nsim", "must not be negative");
  std::vector<std::int32_t> seeds(static_cast<std::size_t>(s));
  master.open();
  for (auto &seed : seeds) seed = seed_from_uniform(master.next());
  master.close();
  return seeds;
}

}  // namespace hxpp::analysis
