// The uniform model's mean of L-hat (the default MAD/DCLF centre and the
// plots' reference line) against the mean of simulated curves, within a few
// standard errors at every bin, for small and larger patterns; the plain
// sqrt((n - 1) / n) t misses at small t.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/estimate.h"
#include "analysis/simulate.h"
#include "analysis/uniform_mean.h"
#include "core/core.h"

namespace {

using namespace hxpp::analysis;

TEST(UniformMean, PoissonSquareRootMean) {
  EXPECT_EQ(poisson_sqrt_mean(0), 0);
  EXPECT_NEAR(poisson_sqrt_mean(1e-3), 1e-3 * std::exp(-1e-3) * (1 + 1e-3 * std::sqrt(2.0) / 2),
              1e-9);
  // The sum just below the switch to the asymptotic series agrees with it.
  const double l = 9999.5, l2 = l * l;
  EXPECT_NEAR(poisson_sqrt_mean(l),
              std::sqrt(l) * (1 - 1 / (8 * l) - 7 / (128 * l2) - 33 / (1024 * l2 * l)), 1e-9);
  EXPECT_NEAR(poisson_sqrt_mean(1e6) / 1e3, 1 - 1 / 8e6, 1e-12);
}

TEST(UniformMean, MeanOfSimulatedCurves) {
  const Region unit{0, 1, 0, 1};
  const LhatSettings settings{25, 0.25};
  const std::vector<double> t = bin_ends(unit, settings);
  for (std::int32_t n : {15, 20, 100}) {
    SCOPED_TRACE(n);
    const int sims = n == 100 ? 3000 : 8000;
    std::vector<double> sum(t.size()), sum2(t.size()), lhat(t.size()), x(n), y(n);
    hxpp::core::MtStream stream(n);
    Workspace work;
    for (int k = 0; k < sims; ++k) {
      ASSERT_TRUE(hxpp::core::pdata(unit, stream, n, x.data(), y.data()).ok());
      estimate_lhat_into(unit, x.data(), y.data(), n, settings, lhat.data(), work);
      for (std::size_t b = 0; b < t.size(); ++b) sum[b] += lhat[b], sum2[b] += lhat[b] * lhat[b];
    }
    const std::vector<double> model = uniform_mean_lhat(t, n, 1.0);
    int plain_misses = 0;
    for (std::size_t b = 0; b < t.size(); ++b) {
      const double mean = sum[b] / sims;
      const double se = std::sqrt((sum2[b] / sims - mean * mean) / sims);
      EXPECT_NEAR(model[b], mean, 4 * se + 1e-12) << "t = " << t[b];
      plain_misses += std::fabs(std::sqrt((n - 1.0) / n) * t[b] - mean) > 4 * se;
    }
    if (n < 100) {
      EXPECT_GT(plain_misses, 0);
    }
  }
}

}  // namespace
