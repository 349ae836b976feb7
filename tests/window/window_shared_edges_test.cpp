// Rings that share edges (neighbouring parcels, T-junctions, a keyhole ring
// that runs along its cut twice) enclose, by the even-odd rule, the same
// region as one ring round the outside: the window's L-hat, simulations,
// boundary distances and Strauss score are those of that region.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "shapes.h"

namespace {

using shapes::Pt;
using shapes::rectangle;
using shapes::Ring;

struct Pair {
  std::string name;
  std::vector<Ring> shared;  // rings sharing edges
  std::vector<Ring> single;  // the same region without shared edges
};

std::vector<Pair> pairs() {
  // The unit square with the hole [0.4, 0.6]^2 as one ring, reaching the
  // hole by a cut along y = 0.5 that it runs along in both directions.
  const Ring keyhole = {{0, 0},     {1, 0},     {1, 1},     {0, 1},   {0, 0.5}, {0.4, 0.5},
                        {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}, {0.4, 0.4}, {0.4, 0.5}, {0, 0.5}};
  return {
      {"two squares", {rectangle(0, 1, 0, 1), rectangle(1, 2, 0, 1)}, {rectangle(0, 2, 0, 1)}},
      {"2x2 parcels",
       {rectangle(0, 1, 0, 1), rectangle(1, 2, 0, 1), rectangle(0, 1, 1, 2), rectangle(1, 2, 1, 2)},
       {rectangle(0, 2, 0, 2)}},
      {"T-junction",
       {rectangle(0, 2, 0, 1), rectangle(0, 1, 1, 2), rectangle(1, 2, 1, 2)},
       {rectangle(0, 2, 0, 2)}},
      {"edge shared in part",
       {rectangle(0, 2, 0, 1), rectangle(0, 1, 1, 2)},
       {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
      {"keyhole", {keyhole}, {rectangle(0, 1, 0, 1), rectangle(0.4, 0.6, 0.4, 0.6)}},
  };
}

struct Win {
  shapes::Built b;
  explicit Win(const std::vector<Ring> &rings, std::int32_t n) { shapes::build(rings, b, n); }
};

std::vector<double> khat(Win &w, const std::vector<double> &x, const std::vector<double> &y,
                         std::int32_t k, double rmax) {
  std::vector<double> lhat(static_cast<std::size_t>(k));
  double dmin = 0, maxdev = 0;
  const hxpp::core::Status s =
      hxpp::core::window_khat(w.b.rings(), x.data(), y.data(), static_cast<std::int32_t>(x.size()),
                              k, lhat.data(), dmin, maxdev, rmax, w.b.buffers.work());
  EXPECT_TRUE(s.ok()) << s.message();
  lhat.resize(static_cast<std::size_t>(k));
  return lhat;
}

void expect_close(const std::vector<double> &a, const std::vector<double> &b,
                  const std::string &what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], 1e-12 * std::fabs(b[i]) + 1e-300) << what << " at " << i;
}

TEST(WindowSharedEdges, EstimateSimulationAndScoreAreThoseOfTheRegion) {
  for (const Pair &p : pairs()) {
    constexpr std::int32_t n = 300;
    Win shared(p.shared, n), single(p.single, n);
    EXPECT_NEAR(shared.b.win.area(), single.b.win.area(), 1e-15) << p.name;
    // The same stream draws the same points: the inside rule agrees.
    std::vector<double> x(n), y(n), x2(n), y2(n);
    hxpp::core::MtStream s1(7), s2(7);
    ASSERT_TRUE(hxpp::core::window_pdata(shared.b.rings(), s1, n, x.data(), y.data(),
                                         shared.b.buffers.work()).ok());
    ASSERT_TRUE(hxpp::core::window_pdata(single.b.rings(), s2, n, x2.data(), y2.data(),
                                         single.b.buffers.work()).ok());
    ASSERT_EQ(x, x2) << p.name;
    ASSERT_EQ(y, y2) << p.name;
    for (double rmax : {0.1, 0.3, 0.6})
      expect_close(khat(shared, x, y, 60, rmax), khat(single, x, y, 60, rmax),
                   p.name + " L-hat, rmax " + std::to_string(rmax));
    for (std::int32_t i = 0; i < n; i += 7)
      EXPECT_NEAR(shared.b.win.boundary_distance(x[i], y[i], HUGE_VAL),
                  single.b.win.boundary_distance(x[i], y[i], HUGE_VAL), 1e-13)
          << p.name << " boundary distance of point " << i;
    for (double c : {0.2, 0.7}) {
      double a = 0, b = 0;
      ASSERT_TRUE(hxpp::core::window_plike(shared.b.rings(), x.data(), y.data(), n, c, 0.08, 30, 1,
                                           a, shared.b.buffers.work()).ok());
      ASSERT_TRUE(hxpp::core::window_plike(single.b.rings(), x.data(), y.data(), n, c, 0.08, 30, 1,
                                           b, single.b.buffers.work()).ok());
      EXPECT_NEAR(a, b, 1e-12 * std::fabs(b)) << p.name << " score at c " << c;
    }
  }
}

TEST(WindowSharedEdges, PairAcrossASharedEdgeHasTheWeightOfAnInteriorPair) {
  // (0.9, 0.5) and (1.1, 0.5): each circle of radius 0.2 crosses only the
  // shared edge x = 1, so both half weights are 0.5.
  const std::vector<double> x = {0.9, 1.1}, y = {0.5, 0.5};
  Win two({rectangle(0, 1, 0, 1), rectangle(1, 2, 0, 1)}, 2);
  const std::vector<double> lhat = khat(two, x, y, 4, 0.25);
  // Bin sum 2 / n^2 * (0.5 + 0.5) = 0.5, L-hat = sqrt(0.5 / pi) * sqrt(area 2).
  const double pi = 3.14159265;
  EXPECT_DOUBLE_EQ(lhat.back(), std::sqrt(0.5 / pi) * std::sqrt(2.0));
}

TEST(WindowSharedEdges, RingGivenTwiceIsRefused) {
  const std::vector<std::vector<Ring>> cases = {
      {rectangle(0, 1, 0, 1), rectangle(0, 1, 0, 1)},
      {rectangle(0, 1, 0, 1), {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},  // listed from another vertex
  };
  for (const auto &rings : cases) {
    double area = 0;
    EXPECT_STREQ(shapes::shape_of(rings, area).message(), "Window ring lies wholly on other rings");
  }
}

}  // namespace
