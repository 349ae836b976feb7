// The cluster fit by minimum contrast: the Matern K-function, recovery of
// the parameters from an exact curve, the fit on redwood, and its errors.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/cluster_fit.h"
#include "analysis/error.h"
#include "data_sets.h"

namespace {

using namespace hxpp::analysis;

using analysis_test::Points;
using analysis_test::read_data;

constexpr double full_pi = 3.14159265358979323846;

TEST(ClusterFit, MaternKFunction) {
  // h(z) is the distance distribution of two uniform points in one disc:
  // 0 at 0, 1 from z = 1 on; h(1/2) = 0.58650332843 (numerical integration).
  struct Case {
    double t, radius, excess;  // excess: (K - pi t^2) mean / area
  } cases[] = {{0, 0.1, 0}, {0.1, 0.1, 0.58650332843366}, {0.2, 0.1, 1}, {0.5, 0.1, 1},
               {0.1, 0, 1}};
  for (const Case &c : cases) {
    const double k = matern_cluster_k(c.t, 4, c.radius, 2);
    EXPECT_NEAR((k - full_pi * c.t * c.t) * 4 / 2, c.excess, 1e-12) << c.t << " " << c.radius;
  }
}

TEST(ClusterFit, RecoversTheParametersOfAnExactCurve) {
  ContrastSettings s;
  s.lhat.rmax = 0.25;
  std::vector<double> t, lhat;
  for (int b = 1; b <= 100; ++b) {
    t.push_back(0.0025 * b);
    lhat.push_back(std::sqrt(matern_cluster_k(t.back(), 12, 0.06, 1) / 3.14159265));
  }
  const Region unit{0, 1, 0, 1};
  const ClusterFit f = fit_cluster_curve(t, lhat, 1, cluster_bounds(unit, 100, 0.25), s);
  EXPECT_NEAR(f.mean, 12, 12e-5);
  EXPECT_NEAR(f.radius, 0.06, 6e-6);
  EXPECT_FALSE(f.at_bound);
  EXPECT_LT(f.contrast, 1e-12);
  EXPECT_EQ(f.t.size(), 100u);
}

TEST(ClusterFit, Redwood) {
  const Points p = read_data("redwood");
  const Region region{0, 1, -1, 0};
  ContrastSettings s;
  s.lhat.rmax = 0.25;
  const ClusterFit f = fit_cluster(region, p.x.data(), p.y.data(), p.n(), s);
  EXPECT_GT(f.mean, 10);
  EXPECT_LT(f.mean, 40);
  EXPECT_GT(f.radius, 0.03);
  EXPECT_LT(f.radius, 0.15);
  EXPECT_FALSE(f.at_bound) << f.note;
  // The same on several threads, and the same from the curve.
  const ClusterFit g = fit_cluster(region, p.x.data(), p.y.data(), p.n(), s, 4);
  EXPECT_EQ(f.mean, g.mean);
  EXPECT_EQ(f.radius, g.radius);
  EXPECT_EQ(f.contrast, g.contrast);
}

TEST(ClusterFit, Errors) {
  const Points cells = read_data("cells");
  const Region unit{0, 1, 0, 1};
  ContrastSettings s;
  s.lhat.rmax = 0.05;  // cells has no pair closer than 0.08
  EXPECT_THROW(fit_cluster(unit, cells.x.data(), cells.y.data(), cells.n(), s), Error);
  struct Bad {
    double q, p, rmin, rmax;
    const char *argument;
  } bad[] = {{0, 2, 0, 0.25, "q"},  {0.25, -1, 0, 0.25, "p"}, {0.25, 2, 0.25, 0.25, "rmin"},
             {0.25, 2, -1, 0.25, "rmin"}, {NAN, 2, 0, 0.25, "q"}, {0.25, 2, 0, 0, "rmax"}};
  for (const Bad &b : bad) {
    ContrastSettings t;
    t.q = b.q;
    t.p = b.p;
    t.rmin = b.rmin;
    t.lhat.rmax = b.rmax;
    try {
      fit_cluster(unit, cells.x.data(), cells.y.data(), cells.n(), t);
      ADD_FAILURE() << b.argument;
    } catch (const Error &e) {
      EXPECT_EQ(e.argument(), b.argument);
    }
  }
  try {
    fit_cluster(unit, cells.x.data(), cells.y.data(), 1, s);
    ADD_FAILURE();
  } catch (const Error &e) {
    EXPECT_EQ(e.argument(), "x");
  }
}

}  // namespace
