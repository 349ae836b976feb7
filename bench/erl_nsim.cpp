// How many simulations ERL needs where L-hat is tied: inhibition patterns
// (r 0.03, 100 points, the unit square; L-hat is exactly 0 for t < 0.03 in
// every pattern and in none of the uniform ones) tested against the uniform
// model at alpha 0.05 with s = 99 .. 2499 simulations, ERL and MAD side by
// side, and the time of one envelope of 1,000 points at each s
// (docs/simulation_count.md).
//   hxpp_erl_nsim [PATTERNS]   (default 200 patterns a count)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/analysis.h"

namespace an = hxpp::analysis;

int main(int argc, char **argv) {
  const int patterns = argc > 1 ? std::atoi(argv[1]) : 200;
  const an::Region unit{0, 1, 0, 1};
  an::Model inhibition;
  inhibition.kind = an::ModelKind::inhibition;
  inhibition.r = 0.03;
  std::printf("%6s  %-18s %-18s %s\n", "s", "ERL rejects", "MAD rejects", "seconds, 1000 points");
  for (std::int64_t s : {99, 199, 499, 999, 2499}) {
    an::EnvelopeSpec spec;
    spec.region = unit;
    spec.n = 100;
    spec.lhat = {an::default_nbins, an::default_rmax(unit)};
    int erl = 0, mad = 0;
    for (int k = 0; k < patterns; ++k) {
      const an::Pattern p = an::simulate_seeded(inhibition, unit, 500009 + k, 100);
      hxpp::core::MtStream master(k + 1);
      const an::EnvelopeResult e = an::run_envelope(spec, p.x.data(), p.y.data(), master, s, {}, 0);
      erl += e.tests.p_erl <= 0.05;
      mad += e.tests.p_mad <= 0.05;
    }
    spec.n = 1000;
    const an::Pattern big = an::simulate_seeded(an::Model{}, unit, 7, 1000);
    hxpp::core::MtStream master(1);
    const auto t0 = std::chrono::steady_clock::now();
    an::run_envelope(spec, big.x.data(), big.y.data(), master, s, {}, 0);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double pe = static_cast<double>(erl) / patterns, pm = static_cast<double>(mad) / patterns;
    std::printf("%6lld  %.3f (se %.3f)   %.3f (se %.3f)   %.2f\n", static_cast<long long>(s), pe,
                std::sqrt(pe * (1 - pe) / patterns), pm, std::sqrt(pm * (1 - pm) / patterns), secs);
    std::fflush(stdout);
  }
  return 0;
}
