// The power table of the summary-function tests: rejection rates at alpha
// 0.05 of ERL with L, G, F, J, g alone and of the combined test of L, G and F,
// against the uniform model (level), an inhibition alternative (r 0.03,
// n 100) and a cluster alternative, in the unit square.
//   hxpp_summary_power [PATTERNS] [NSIM]     (defaults 200 and 99)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/seeds.h"
#include "analysis/simulate.h"
#include "analysis/summary_envelope.h"

namespace an = hxpp::analysis;

// PATTERNS is the denominator of each printed rate, so it sets the precision: at a true level of
// 0.05, 200 patterns give a standard error of sqrt(0.05 * 0.95 / 200), about 0.015.
int main(int argc, char **argv) {
  const int patterns = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::int64_t nsim = argc > 2 ? std::atoll(argv[2]) : 99;
  const std::int32_t n = 100;
  // The order fixes the table: it matches the printed header, and the combined test below picks L,
  // G and F by the indices 0 to 2.
  const std::vector<an::SummaryKind> all{an::SummaryKind::L, an::SummaryKind::G, an::SummaryKind::F,
                                         an::SummaryKind::J, an::SummaryKind::g};
  an::SummaryEnvelopeSpec spec;
  spec.region = {0, 1, 0, 1};
  spec.n = n;
  spec.settings.bins.nbins = 50;
  spec.settings.bins.rmax = 0.125;
  spec.settings.nx = spec.settings.ny = 64;
  spec.functions = all;
  struct Alt {
    const char *name;
    an::Model model;
  };
  an::Model inhibition;
  inhibition.kind = an::ModelKind::inhibition;
  inhibition.r = 0.03;
  an::Model cluster;
  cluster.kind = an::ModelKind::cluster;
  cluster.mean = 50;
  cluster.radius = 0.1;
  const Alt alts[] = {{"uniform (level)", {}}, {"inhibition r 0.03", inhibition},
                      {"cluster, 50 parents, radius 0.1", cluster}};
  std::printf("| alternative | L | G | F | J | g | L, G, F combined |\n|---|---|---|---|---|---|---|\n");
  // One stream feeds all rows in turn, so reordering the alternatives or changing PATTERNS or NSIM
  // changes the seeds that later rows get.
  hxpp::core::MtStream master(24);
  an::SummaryEstimator est(spec.region, nullptr, spec.settings);
  for (const Alt &a : alts) {
    // One counter per function, plus a last one for the combined test.
    std::vector<int> rejected(all.size() + 1, 0);
    const std::vector<std::int32_t> pattern_seeds = an::simulation_seeds(master, patterns);
    for (int p = 0; p < patterns; ++p) {
      const an::Pattern obs = an::simulate_seeded(a.model, spec.region, pattern_seeds[p], n);
      const std::vector<std::int32_t> seeds = an::simulation_seeds(master, nsim);
      // The curves are simulated once per pattern for all five functions and shared by the six
      // tests, so the columns of a row are compared on the same simulations.
      const std::vector<an::Curves> curves = an::simulate_summary_curves(spec, seeds, 0, nsim, 0);
      std::vector<an::SummaryCurve> observed;
      for (an::SummaryKind k : all) observed.push_back(est.estimate(k, obs.x.data(), obs.y.data(), n));
      for (std::size_t f = 0; f < all.size(); ++f) {
        // A copy of the spec narrowed to one function must go with that function's observed and
        // simulated curves alone, in matching order.
        an::SummaryEnvelopeSpec one = spec;
        one.functions = {all[f]};
        const auto r = an::summary_tests(one, {observed[f]}, {curves[f]}, nsim, {});
        rejected[f] += r.verdict.p <= 0.05;
      }
      an::SummaryEnvelopeSpec three = spec;
      three.functions = {all[0], all[1], all[2]};
      const auto r = an::summary_tests(three, {observed[0], observed[1], observed[2]},
                                       {curves[0], curves[1], curves[2]}, nsim, {});
      // The joint test is read from combined.p, where the single-function tests use verdict.p.
      rejected[all.size()] += r.combined.p <= 0.05;
    }
    std::printf("| %s |", a.name);
    for (int v : rejected) std::printf(" %.3f |", static_cast<double>(v) / patterns);
    std::printf("\n");
    std::fflush(stdout);
  }
}
