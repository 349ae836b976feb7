// The score does its job: solved for its zero in c, it recovers the
// interaction parameter of simulated Strauss patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/region_fixture.h"

namespace {

constexpr double true_c = 0.3;
constexpr double radius = 0.05;
constexpr std::int32_t points = 200;
constexpr std::int32_t grid = 60;  // spacing 0.9 / 59, about r / 3

struct Pattern {
  std::vector<double> x = std::vector<double>(points), y = std::vector<double>(points);
};

// A long Strauss run (40 n replacements) from a uniform start, all from R's
// stream of set.seed(seed), in the unit square.
Pattern simulate(std::int32_t seed) {
  Pattern p;
  scripted::seed(seed);
  std::int32_t n = points, longrun = 1;
  const double c = true_c, r = radius;
  EXPECT_EQ(scripted::call([&] {
              hxpdata(&n, p.x.data(), p.y.data());
              hximpat(&n, p.x.data(), p.y.data(), &c, &r, &longrun);
            }),
            std::nullopt);
  return p;
}

// Mean number of other points closer than r, over the points at least r from
// every side of the unit square (their discs lie inside it).
double observed_mean_neighbours(const Pattern &p) {
  double sum = 0;
  int inner = 0;
  for (int k = 0; k < points; ++k) {
    if (p.x[k] < radius || p.x[k] > 1 - radius || p.y[k] < radius || p.y[k] > 1 - radius) continue;
    ++inner;
    for (int j = 0; j < points; ++j) {
      const double dx = p.x[j] - p.x[k], dy = p.y[j] - p.y[k];
      if (j != k && dx * dx + dy * dy < radius * radius) ++sum;
    }
  }
  return sum / inner;
}

double score(const Pattern &p, double c, double target) {
  std::int32_t n = points, ng = grid;
  const double r = radius;
  double res = 0;
  EXPECT_EQ(scripted::call([&] { hxplike(p.x.data(), p.y.data(), &n, &c, &r, &ng, &target, &res); }),
            std::nullopt);
  return res;
}

// The zero of the score by bisection on [0, 2]: the weighted mean of t grows
// with c, and at c = 0 the score is -target < 0.
double fit(const Pattern &p) {
  const double target = observed_mean_neighbours(p);
  double lo = 0, hi = 2;
  EXPECT_LT(score(p, lo, target), 0);
  EXPECT_GT(score(p, hi, target), 0);
  for (int it = 0; it < 30; ++it) {
    const double mid = 0.5 * (lo + hi);
    (score(p, mid, target) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Number of fits: 10, or HXPP_FIT_SEEDS to measure the spread on more.
int fits() {
  const char *s = std::getenv("HXPP_FIT_SEEDS");
  return s ? std::atoi(s) : 10;
}

// Measured over seeds 1 .. 100 (HXPP_FIT_SEEDS=100): the fits scatter with
// standard deviation 0.053 around a mean of 0.300. One fit may thus lie
// 0.2 (about 4 sd) from c; the mean of 10 has sd 0.017 and must lie within
// 0.05 (3 sd), which tells 0.3 apart from 0.2 or 0.4.
TEST(StraussFit, ZeroOfTheScoreRecoversTheInteractionParameter) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const int m = fits();
  ASSERT_GE(m, 2);
  double sum = 0, sum_sq = 0;
  for (std::int32_t seed = 1; seed <= m; ++seed) {
    const double est = fit(simulate(seed));
    EXPECT_NEAR(est, true_c, 0.2) << "seed " << seed;
    sum += est;
    sum_sq += est * est;
  }
  const double mean = sum / m;
  const double sd = std::sqrt((sum_sq - m * mean * mean) / (m - 1));
  std::printf("%d fits: mean %.4f, sd %.4f\n", m, mean, sd);
  EXPECT_NEAR(mean, true_c, 0.05);
}

}  // namespace
