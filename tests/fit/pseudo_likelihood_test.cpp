// The Strauss pseudo-likelihood score on its test grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "support/region_fixture.h"

namespace {

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr double untouched = -12345.0;

struct Pattern {
  std::vector<double> x, y;
  std::int32_t n() const { return static_cast<std::int32_t>(x.size()); }
};

struct Args {
  double c, r;
  std::int32_t ng;
  double target;
};

// Calls hxplike on the pattern with count n; res keeps `untouched` unless
// the routine writes it.
std::optional<std::string> score(const Pattern &p, std::int32_t n, const Args &a, double &res) {
  res = untouched;
  return scripted::call(
      [&] { hxplike(p.x.data(), p.y.data(), &n, &a.c, &a.r, &a.ng, &a.target, &res); });
}

double score(const Pattern &p, const Args &a) {
  double res;
  auto err = score(p, p.n(), a, res);
  EXPECT_EQ(err, std::nullopt);
  return res;
}

// ---- Hand-worked cases ------------------------------------------------------

struct Case {
  const char *name;
  std::array<double, 4> region;
  Pattern pattern;
  Args args;
  double expected;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class HxplikeCase : public testing::TestWithParam<Case> {};

TEST_P(HxplikeCase, GivesTheWorkedScore) {
  const auto &c = GetParam();
  ASSERT_EQ(fixture::set_region(c.region), std::nullopt);
  EXPECT_EQ(score(c.pattern, c.args), c.expected);
}

// Each expected value is worked out by hand from the grid and the weights;
// the sums are exact in doubles, so the quotients match bit for bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HxplikeCase,
    testing::Values(
        // Locations at 0.1, 0.5, 0.9; only the centre has t = 1 (weight 0.5):
        // S1 = 0.5, S2 = 8.5.
        Case{"worked_example", {0, 1, 0, 1}, {{0.5}, {0.5}}, {0.5, 0.1, 3, 0}, 1.0 / 17.0},
        // Two points on the corner location (0.1, 0.1), one on the centre:
        // t = 2, 1 and seven 0; c = 1 gives the plain mean 3/9.
        Case{"c_one_is_plain_mean",
             {0, 1, 0, 1},
             {{0.1, 0.1, 0.5}, {0.1, 0.1, 0.5}},
             {1, 0.1, 3, 0.25},
             1.0 / 3.0 - 0.25},
        // The same pattern at c = 0: S1 = 0, S2 = 7.
        Case{"c_zero_leaves_minus_target",
             {0, 1, 0, 1},
             {{0.1, 0.1, 0.5}, {0.1, 0.1, 0.5}},
             {0, 0.1, 3, 0.25},
             -0.25},
        Case{"no_point_within_r", {0, 1, 0, 1}, {{0.3, 0.7}, {0.3, 0.7}}, {0.5, 0.1, 3, 0.75}, -0.75},
        // Locations at 1, 2, 3; (0, 2) lies exactly r = 1 from (1, 2).
        Case{"point_at_exactly_r_not_counted", {0, 4, 0, 4}, {{0}, {2}}, {0.5, 1, 3, 0}, 0},
        Case{"point_just_inside_r_counted", {0, 4, 0, 4}, {{1e-9}, {2}}, {0.5, 1, 3, 0}, 1.0 / 17.0},
        // ng = 2: the corners (1, 1), (1, 3), (3, 1), (3, 3); the region's
        // centre (2, 2) is sqrt(2) from each and not counted.
        Case{"ng_two_corner", {0, 4, 0, 4}, {{1, 2}, {3, 2}}, {0.5, 1, 2, 0}, 0.5 / 3.5},
        Case{"ng_two_all_corners",
             {0, 4, 0, 4},
             {{1, 1, 3, 3, 2}, {1, 3, 1, 3, 2}},
             {0.5, 1, 2, 0},
             1.0},
        // r = 0.75 on a unit side: the grid runs down 0.75, 0.5, 0.25. From
        // (0, 0) the locations with both coordinates at most 0.5 lie within
        // r: four of t = 1 (weight 0.5), five of t = 0: S1 = 2, S2 = 7.
        Case{"r_above_half_width", {0, 1, 0, 1}, {{0}, {0}}, {0.5, 0.75, 3, 0}, 2.0 / 7.0},
        // A negative r widens the grid to -1, 2, 5 (|r| would give 1, 2, 3,
        // all farther than 1 from (-1, -1)).
        Case{"negative_r_moves_grid_out", {0, 4, 0, 4}, {{-1}, {-1}}, {0.5, -1, 3, 0}, 1.0 / 17.0},
        // Reversed bounds: widths -1, so the grid runs outwards by r from the
        // stored lower bound: 1.1, 0.5, -0.1 on each axis.
        Case{"reversed_region", {1, 0, 1, 0}, {{1.1}, {1.1}}, {0.5, 0.1, 3, 0}, 1.0 / 17.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Hxplike, NoPointsGiveMinusTarget) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const Pattern p{{0.5}, {0.5}};
  for (std::int32_t n : {0, -1, int_min}) {
    double res;
    ASSERT_EQ(score(p, n, {0.5, 0.1, 3, 0.3}, res), std::nullopt) << n;
    EXPECT_EQ(res, -0.3) << n;
  }
}

TEST(Hxplike, ZeroWeightSumGivesNaN) {
  // c = 0 and a point on each of the four locations: S1 = S2 = 0.
  ASSERT_EQ(fixture::set_region({0, 4, 0, 4}), std::nullopt);
  const Pattern p{{1, 1, 3, 3}, {1, 3, 1, 3}};
  EXPECT_TRUE(std::isnan(score(p, {0, 1, 2, 0})));
}

TEST(Hxplike, ResultCellMayShareTheTargetCell) {
  // The target is read before the result is written: 1/17 - 0.25.
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const double x = 0.5, y = 0.5, c = 0.5, r = 0.1;
  const std::int32_t n = 1, ng = 3;
  double cell = 0.25;
  ASSERT_EQ(scripted::call([&] { hxplike(&x, &y, &n, &c, &r, &ng, &cell, &cell); }), std::nullopt);
  EXPECT_EQ(cell, 1.0 / 17.0 - 0.25);
}

TEST(Hxplike, ResultCellMayShareAPointCoordinate) {
  // Nothing is accumulated in *res, so the pattern stays intact until the end.
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  double x = 0.5;
  const double y = 0.5, c = 0.5, r = 0.1, target = 0;
  const std::int32_t n = 1, ng = 3;
  ASSERT_EQ(scripted::call([&] { hxplike(&x, &y, &n, &c, &r, &ng, &target, &x); }), std::nullopt);
  EXPECT_EQ(x, 1.0 / 17.0);
}

// ---- Errors -----------------------------------------------------------------

TEST(Hxplike, GridBelowTwoIsRejectedBeforeTheResultIsWritten) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const Pattern p{{0.5}, {0.5}};
  for (std::int32_t ng : {1, 0, -1, int_min}) {
    double res;
    EXPECT_EQ(score(p, 1, {0.5, 0.1, ng, 0}, res), "Grid size ng must be at least 2") << ng;
    EXPECT_EQ(res, untouched) << ng;
  }
}

TEST(Hxplike, NoRegionIsReportedFirstAndNothingIsWritten) {
  fixture::clear_region();
  const Pattern p{{0.5}, {0.5}};
  for (std::int32_t ng : {3, 1}) {
    scripted::script({});
    double res;
    EXPECT_EQ(score(p, 1, {0.5, 0.1, ng, 0}, res), fixture::no_region) << ng;
    EXPECT_EQ(res, untouched) << ng;
    EXPECT_EQ(scripted::log(), std::vector<scripted::Event>{scripted::Event::recover});
  }
}

TEST(Hxplike, DrawsNothingFromTheHostStream) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  scripted::script({});
  score(Pattern{{0.5}, {0.5}}, {0.5, 0.1, 3, 0});
  EXPECT_TRUE(scripted::log().empty());
}

// ---- Against a transcription, bit for bit -----------------------------------

// Grid location `index` of ng along a side from lower to upper, shrunk by r.
double grid_at(double lower, double upper, double r, int index, int ng) {
  return (lower + r) + (((upper - lower) - 2.0 * r) * index) / (ng - 1);
}

// The score written out directly from its definition; x_outer = false sums
// the same terms with the y index outside, as a wrong implementation might.
double transcribed(const Pattern &p, std::array<double, 4> b, const Args &a, bool x_outer) {
  double s1 = 0, s2 = 0;
  for (int outer = 0; outer < a.ng; ++outer) {
    for (int inner = 0; inner < a.ng; ++inner) {
      const int i = x_outer ? outer : inner;
      const int j = x_outer ? inner : outer;
      const double gx = grid_at(b[0], b[1], a.r, i, a.ng);
      const double gy = grid_at(b[2], b[3], a.r, j, a.ng);
      int t = 0;
      for (std::size_t k = 0; k < p.x.size(); ++k) {
        const double dx = p.x[k] - gx, dy = p.y[k] - gy;
        if (dx * dx + dy * dy < a.r * a.r) ++t;
      }
      const double w = t > 0 ? std::pow(a.c, t) : 1.0;
      s1 = s1 + t * w;
      s2 = s2 + w;
    }
  }
  return s1 / s2 - a.target;
}

// 150 uniform points from R's stream of set.seed(seed), then 60 points at
// distance r from random grid locations along one axis. Whether such a point
// counts turns on the last bit of the location, so these catch a grid
// formula evaluated in another order (with r = 1e-150 they sit exactly on
// the locations, and any other rounding of a location misses them).
Pattern random_pattern(std::int32_t seed, std::array<double, 4> b, const Args &a) {
  Pattern p{std::vector<double>(150), std::vector<double>(150)};
  scripted::seed(seed);
  std::int32_t n = p.n();
  EXPECT_EQ(scripted::call([&] { hxpdata(&n, p.x.data(), p.y.data()); }), std::nullopt);
  std::mt19937 pick(static_cast<std::uint32_t>(seed));
  for (int k = 0; k < 60; ++k) {
    const int i = static_cast<int>(pick() % static_cast<std::uint32_t>(a.ng));
    const int j = static_cast<int>(pick() % static_cast<std::uint32_t>(a.ng));
    const double off = (k % 2 ? a.r : -a.r);
    const bool along_x = k % 4 < 2;
    p.x.push_back(grid_at(b[0], b[1], a.r, i, a.ng) + (along_x ? off : 0.0));
    p.y.push_back(grid_at(b[2], b[3], a.r, j, a.ng) + (along_x ? 0.0 : off));
  }
  return p;
}

TEST(Hxplike, MatchesTheTranscriptionBitForBitOnRandomPatterns) {
  const std::array<double, 4> region{0.3, 1.7, -0.2, 0.9};
  // sums_round: the sums round, so the other summation order gives other
  // bits. At c = 0 every term is an integer; with r = 1e-150 only the 60
  // points on locations count, and the sums stay exact.
  const struct {
    Args args;
    bool sums_round;
  } cases[] = {{{0.37, 0.11, 41, 0.6}, true},
               {{1.7, 0.07, 47, 0}, true},
               {{0, 0.04, 37, 0.1}, false},
               {{0.37, 1e-150, 29, 0}, false}};
  ASSERT_EQ(fixture::set_region(region), std::nullopt);
  for (std::int32_t s = 1; s <= 3; ++s) {
    for (const auto &[a, sums_round] : cases) {
      const Pattern p = random_pattern(s, region, a);
      const double got = score(p, a);
      EXPECT_EQ(got, transcribed(p, region, a, true)) << "seed " << s << " r " << a.r;
      if (sums_round) {
        EXPECT_NE(got, transcribed(p, region, a, false)) << "seed " << s << " r " << a.r;
      }
    }
  }
}

}  // namespace
