// The Strauss score in a window: a rectangle window gives hxplike's score,
// and solved for its zero the score recovers the interaction parameter of
// Strauss patterns simulated in an L-shaped window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "shapes.h"
#include "support/region_fixture.h"

namespace {

hxpp::core::Status window_score(shapes::Built &b, const std::vector<double> &x,
                                const std::vector<double> &y, double c, double r, std::int32_t ng,
                                double target, double &res) {
  return hxpp::core::window_plike(b.rings(), x.data(), y.data(), static_cast<std::int32_t>(x.size()),
                                  c, r, ng, target, res, b.buffers.work());
}

TEST(WindowFit, RectangleWindowGivesTheRectangleScore) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> x(80), y(80);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 2 * u(rng), y[i] = u(rng);
  shapes::Built b;
  shapes::build({shapes::rectangle(0, 2, 0, 1)}, b);
  ASSERT_EQ(fixture::set_region({0, 2, 0, 1}), std::nullopt);
  for (double c : {0.0, 0.3, 1.0})
    for (double r : {0.05, 0.1, 0.3})
      for (std::int32_t ng : {2, 7, 40}) {
        double res_w = 0, res_r = 0;
        ASSERT_TRUE(window_score(b, x, y, c, r, ng, 0.25, res_w).ok());
        std::int32_t n = 80;
        ASSERT_EQ(scripted::call([&] {
                    const double target = 0.25;
                    hxplike(x.data(), y.data(), &n, &c, &r, &ng, &target, &res_r);
                  }),
                  std::nullopt);
        // Bit for bit, NaN (c = 0 with a point near every location) included.
        EXPECT_TRUE(res_w == res_r || (std::isnan(res_w) && std::isnan(res_r)))
            << "c " << c << " r " << r << " ng " << ng << ": " << res_w << " vs " << res_r;
      }
}

TEST(WindowFit, ErrorsOfTheScore) {
  shapes::Built b;
  shapes::build(shapes::l_shape().rings, b);
  const std::vector<double> x{0.2}, y{0.2};
  double res = 7;
  EXPECT_STREQ(window_score(b, x, y, 0.5, 0.1, 1, 0, res).message(), "Grid size ng must be at least 2");
  // No location of the grid lies 0.3 inside the L (its arms are 0.5 wide).
  EXPECT_STREQ(window_score(b, x, y, 0.5, 0.3, 20, 0, res).message(),
               "No grid location r inside the window");
  EXPECT_EQ(res, 7);
}

constexpr double true_c = 0.3, radius = 0.05;
constexpr std::int32_t points = 150;  // the intensity of 200 in the unit square
constexpr std::int32_t grid = 60;

struct Pattern {
  std::vector<double> x = std::vector<double>(points), y = std::vector<double>(points);
};

Pattern simulate(shapes::Built &b, std::int32_t seed) {
  Pattern p;
  hxpp::core::MtStream s(seed);
  EXPECT_TRUE(hxpp::core::window_pdata(b.rings(), s, points, p.x.data(), p.y.data(), b.buffers.work()).ok());
  EXPECT_TRUE(hxpp::core::window_impat(b.rings(), s, points, p.x.data(), p.y.data(), true_c, radius, 1,
                                       b.buffers.work())
                  .ok());
  return p;
}

// Mean number of other points closer than r, over the points at least r
// from the window's boundary (their discs lie inside it).
double observed_mean_neighbours(const shapes::Built &b, const Pattern &p) {
  double sum = 0;
  int inner = 0;
  for (int k = 0; k < points; ++k) {
    if (b.win.boundary_distance(p.x[k], p.y[k], radius) < radius) continue;
    ++inner;
    for (int j = 0; j < points; ++j) {
      const double dx = p.x[j] - p.x[k], dy = p.y[j] - p.y[k];
      if (j != k && dx * dx + dy * dy < radius * radius) ++sum;
    }
  }
  return sum / inner;
}

double fit(shapes::Built &b, const Pattern &p) {
  const double target = observed_mean_neighbours(b, p);
  auto score = [&](double c) {
    double res = 0;
    EXPECT_TRUE(window_score(b, p.x, p.y, c, radius, grid, target, res).ok());
    return res;
  };
  double lo = 0, hi = 2;
  EXPECT_LT(score(lo), 0);
  EXPECT_GT(score(hi), 0);
  for (int it = 0; it < 30; ++it) {
    const double mid = 0.5 * (lo + hi);
    (score(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

int fits() {
  const char *s = std::getenv("HXPP_FIT_SEEDS");
  return s ? std::atoi(s) : 10;
}

// Measured over seeds 1 .. 100 (HXPP_FIT_SEEDS=100): the fits scatter with
// standard deviation 0.069 around a mean of 0.305, wider than in the unit
// square (fewer points, more of them near the boundary). One fit may lie
// 0.25 (3.6 sd) from c; the mean of 10 has sd 0.022 and must lie within
// 0.07 (3.2 sd), which tells 0.3 apart from 0.2 or 0.4.
TEST(WindowFit, ZeroOfTheScoreRecoversTheInteractionParameterInAnLShape) {
  shapes::Built b;
  shapes::build(shapes::l_shape().rings, b, points);
  const int m = fits();
  ASSERT_GE(m, 2);
  double sum = 0, sum_sq = 0;
  for (std::int32_t seed = 1; seed <= m; ++seed) {
    const double est = fit(b, simulate(b, seed));
    EXPECT_NEAR(est, true_c, 0.25) << "seed " << seed;
    sum += est;
    sum_sq += est * est;
  }
  const double mean = sum / m;
  const double sd = std::sqrt((sum_sq - m * mean * mean) / (m - 1));
  std::printf("%d fits: mean %.4f, sd %.4f\n", m, mean, sd);
  EXPECT_NEAR(mean, true_c, 0.07);
}

}  // namespace
