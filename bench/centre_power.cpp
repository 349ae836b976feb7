// Power of the two-sided MAD and DCLF tests of the uniform model centred on
// the line t and on the uniform model's own mean of L-hat (the default), on
// the same curves: patterns of a clustered and a regular alternative (and of
// the uniform model itself, for the level), each tested against 99 uniform
// simulations at alpha 0.05, rmax a quarter of the side, 100 bins.
//   hxpp_centre_power [PATTERNS]   (default 1000 patterns a row)
// Prints one row per alternative and n: the rejection rates and their
// standard errors.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/analysis.h"

namespace an = hxpp::analysis;

namespace {

struct Row {
  const char *name;
  an::Model model;
  std::int32_t n;
};

an::Model cluster(double mean, double radius) {
  an::Model m;
  m.kind = an::ModelKind::cluster;
  m.mean = mean;
  m.radius = radius;
  return m;
}

an::Model inhibition(double r) {
  an::Model m;
  m.kind = an::ModelKind::inhibition;
  m.r = r;
  return m;
}

}  // namespace

int main(int argc, char **argv) {
  const int patterns = argc > 1 ? std::atoi(argv[1]) : 1000;
  const an::Region unit{0, 1, 0, 1};
  const Row rows[] = {
      {"uniform (level)", an::Model{}, 20},
      {"cluster 10 parents, radius 0.15", cluster(10, 0.15), 20},
      {"inhibition r 0.06", inhibition(0.06), 20},
      {"uniform (level)", an::Model{}, 100},
      {"cluster 50 parents, radius 0.1", cluster(50, 0.1), 100},
      {"inhibition r 0.02", inhibition(0.02), 100},
  };
  std::printf("%-32s %4s  %-17s %-17s %-17s %-17s\n", "patterns of", "n", "MAD centre t",
              "MAD model mean", "DCLF centre t", "DCLF model mean");
  for (const Row &row : rows) {
    an::EnvelopeSpec spec;
    spec.region = unit;
    spec.n = row.n;
    spec.lhat = {an::default_nbins, an::default_rmax(unit)};
    int rejected[4] = {0, 0, 0, 0};
    for (int k = 0; k < patterns; ++k) {
      const an::Pattern p = an::simulate_seeded(row.model, unit, 1000003 + k, row.n);
      hxpp::core::MtStream master(k + 1);
      an::TestOptions o;
      o.deviation = an::DeviationFrom::t;
      const an::EnvelopeResult e =
          an::run_envelope(spec, p.x.data(), p.y.data(), master, 99, o, 0);
      o.deviation = an::DeviationFrom::model;
      const an::TestResult m =
          an::global_tests(e.observed.t, e.observed.lhat, e.curves.values, 99,
                           an::model_centre(spec, e.observed.t), o);
      rejected[0] += e.tests.p_mad <= 0.05;
      rejected[1] += m.p_mad <= 0.05;
      rejected[2] += e.tests.p_dclf <= 0.05;
      rejected[3] += m.p_dclf <= 0.05;
    }
    std::printf("%-32s %4d ", row.name, row.n);
    for (int r : rejected) {
      const double p = static_cast<double>(r) / patterns;
      std::printf(" %.3f (se %.3f)  ", p, std::sqrt(p * (1 - p) / patterns));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
