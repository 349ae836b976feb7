// The Poisson cluster pattern from the built-in generator. The generator
// state is process-wide, so every test sets it first; expected states come
// from the 64-bit model of the generator, expected parent counts from ipoiss_
// itself (tested on its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "hxpp.h"
#include "simulate/hxclust_limits.h"
#include "simulate/minimal_standard.h"
#include "support/scripted_host.h"

namespace {

using Bounds = std::array<double, 4>;
namespace limits = hxpp::cluster;
constexpr Bounds unit = {0, 1, 0, 1};
constexpr double sentinel = -99.0;

struct Pattern {
  std::vector<double> x, y;
  std::optional<std::string> error;
};

// One hxclust_ call on vectors of n entries (at least one) filled with the
// sentinel, under the error guard. The host stream must stay untouched: the
// only host call allowed is the error report.
Pattern cluster(std::int32_t n, float mean, float radius, Bounds b) {
  const std::size_t size = std::max<std::int32_t>(n, 1);
  Pattern p{std::vector<double>(size, sentinel), std::vector<double>(size, sentinel), {}};
  scripted::script({});
  p.error = scripted::call(
      [&] { hxclust_(&n, p.x.data(), p.y.data(), &mean, &radius, b.data()); });
  EXPECT_EQ(scripted::log(), p.error ? std::vector{scripted::Event::recover}
                                     : std::vector<scripted::Event>{});
  return p;
}

// The parent count a call from state s draws, and the state after drawing it.
struct Count {
  std::int32_t np, state;
};
Count parent_count(std::int32_t s, float mean, std::int32_t n) {
  ppseeds_ = s;
  std::int32_t np;
  do np = ipoiss_(&mean);
  while (np > n || (np == 0 && n > 0));
  return {np, ppseeds_};
}

float uniform(std::int32_t start, int step) { return minstd::output(minstd::jump(start, step)); }

bool single(double v) { return static_cast<double>(static_cast<float>(v)) == v; }

TEST(Hxclust, OneParentFromTheInitialState) {
  // Count 1 from draws 1 and 2 (0.00997, then 0.00577 < exp(-5)); the
  // parent is draws 3 and 4 on the unit square.
  ppseeds_ = 1274;
  const auto p = cluster(1, 5.0f, 0.1f, unit);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(p.x[0], static_cast<double>(uniform(1274, 3)));
  EXPECT_EQ(p.y[0], static_cast<double>(uniform(1274, 4)));
  EXPECT_NEAR(p.x[0], 0.641, 5e-4);
  EXPECT_NEAR(p.y[0], 0.320, 5e-4);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 4));
}

TEST(Hxclust, RadiusZeroPutsTheOffspringOnItsParent) {
  ppseeds_ = 1274;
  const auto p = cluster(2, 5.0f, 0.0f, unit);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(p.x[0], static_cast<double>(uniform(1274, 3)));
  EXPECT_EQ(p.x[1], p.x[0]);
  EXPECT_EQ(p.y[1], p.y[0]);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 7));  // one attempt: three draws
}

TEST(Hxclust, OffspringIsDisplacedInSinglePrecision) {
  // Draws 5, 6, 7 are angle, distance and parent index (1 * 0.935 -> 0).
  ppseeds_ = 1274;
  const float radius = 0.25f;
  const auto p = cluster(2, 5.0f, radius, unit);
  ASSERT_EQ(p.error, std::nullopt);
  const float theta = uniform(1274, 5) * 6.2831855f;
  const float rho = radius * sqrtf(uniform(1274, 6));
  const float dx = rho * cosf(theta), dy = rho * sinf(theta);
  EXPECT_EQ(p.x[1], static_cast<double>(dx) + p.x[0]);
  EXPECT_EQ(p.y[1], static_cast<double>(dy) + p.y[0]);
  // The same steps in double land elsewhere.
  const double rho_d = 0.25 * std::sqrt(static_cast<double>(uniform(1274, 6)));
  const double theta_d = uniform(1274, 5) * 6.283185307179586;
  EXPECT_NE(p.x[1], rho_d * std::cos(theta_d) + p.x[0]);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 7));
}

TEST(Hxclust, ParentsUseTheBoundsRoundedToFloat) {
  // x = xl + u * width, product then sum, all in float, then widened.
  ppseeds_ = 1274;
  const Bounds b = {0.1, 2.3, -1.7, 5.9};
  const auto p = cluster(1, 5.0f, 0.0f, b);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(p.x[0], static_cast<double>(0.1f + uniform(1274, 3) * (2.3f - 0.1f)));
  EXPECT_EQ(p.y[0], static_cast<double>(-1.7f + uniform(1274, 4) * (5.9f - -1.7f)));
  EXPECT_NE(p.x[0], 0.1 + uniform(1274, 3) * 2.2);
}

TEST(Hxclust, BoundsBeyondTheFloatRangeRoundToNearest) {
  // Just below the midpoint between FLT_MAX and 2^128 a side rounds to
  // FLT_MAX; from the midpoint on (ties to even) and beyond, to infinity.
  const float u = uniform(1274, 3);
  const struct {
    double side;
    float xu;
  } cases[] = {{0x1.fffffefffffffp127, FLT_MAX},
               {0x1.ffffffp127, std::numeric_limits<float>::infinity()},
               {1e300, std::numeric_limits<float>::infinity()}};
  for (const auto &c : cases) {
    ppseeds_ = 1274;
    const auto p = cluster(1, 5.0f, 0.0f, {0, c.side, 0, 1});
    ASSERT_EQ(p.error, std::nullopt);
    EXPECT_EQ(p.x[0], static_cast<double>(u * c.xu)) << c.side;
  }
}

struct CountCase {
  const char *name;
  std::int32_t n;
  float mean;
};

void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class HxclustAllParents : public testing::TestWithParam<CountCase> {};

TEST_P(HxclustAllParents, PlacesOnlyParentsWhenTheCountIsN) {
  // Seeds are tried until the count drawn equals n; the call then takes two
  // draws per parent and no offspring attempt.
  const auto &c = GetParam();
  std::int32_t seed = 1;
  Count count = parent_count(seed, c.mean, c.n);
  while (count.np != c.n) count = parent_count(++seed, c.mean, c.n);
  ppseeds_ = seed;
  const auto p = cluster(c.n, c.mean, 0.5f, unit);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(ppseeds_, minstd::jump(count.state, 2 * c.n));
  for (std::int32_t i = 0; i < c.n; ++i) {
    EXPECT_EQ(p.x[i], static_cast<double>(uniform(count.state, 2 * i + 1)));
    EXPECT_EQ(p.y[i], static_cast<double>(uniform(count.state, 2 * i + 2)));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, HxclustAllParents,
                         testing::Values(CountCase{"n=1", 1, 0.5f}, CountCase{"n=4", 4, 4.0f},
                                         CountCase{"n=6_mean_far_above", 6, 12.0f}));

TEST(Hxclust, NoPointsDrawsTheCountUntilZeroAndWritesNothing) {
  // From 1274 with mean 5 the first count is 1 (two draws), drawn again.
  const Count count = parent_count(1274, 5.0f, 0);
  ASSERT_NE(count.state, minstd::jump(1274, 2));
  ppseeds_ = 1274;
  const auto p = cluster(0, 5.0f, 0.1f, unit);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(ppseeds_, count.state);
  EXPECT_EQ(p.x[0], sentinel);
  EXPECT_EQ(p.y[0], sentinel);
}

TEST(Hxclust, OffspringLieInTheRectangleRoundedToFloat) {
  // The x sides 2^24 + 1 and 2^24 + 5 round to 2^24 and 2^24 + 4 (ties to
  // even); parents fall on the float grid of spacing 2 there. Offspring
  // below the given lower side are accepted, none beyond the rounded sides.
  const double low = 16777217.0;
  const Bounds b = {low, low + 4, 0, 1};
  const std::int32_t n = 300;
  const Count count = parent_count(4242, 5.0f, n);
  ppseeds_ = 4242;
  const auto p = cluster(n, 5.0f, 3.0f, b);
  ASSERT_EQ(p.error, std::nullopt);
  for (std::int32_t i = 0; i < count.np; ++i) {
    EXPECT_TRUE(p.x[i] == 16777216 || p.x[i] == 16777218 || p.x[i] == 16777220) << p.x[i];
    EXPECT_TRUE(single(p.y[i]));
  }
  const auto [lo, hi] = std::minmax_element(p.x.begin(), p.x.end());
  EXPECT_GE(*lo, 16777216.0);
  EXPECT_LT(*lo, low);
  EXPECT_LE(*hi, 16777220.0);
  for (double v : p.y) EXPECT_TRUE(v >= 0 && v <= 1) << v;
}

TEST(Hxclust, OffspringOnASideAreAccepted) {
  // Zero width or height with radius 0: every point lies on both sides of
  // one axis, and each offspring is accepted at its first attempt.
  for (const Bounds &b : {Bounds{0.5, 0.5, 0, 1}, Bounds{0, 1, 0.25, 0.25}}) {
    const std::int32_t n = 12;
    const Count count = parent_count(777, 3.0f, n);
    ASSERT_LT(count.np, n);
    ppseeds_ = 777;
    const auto p = cluster(n, 3.0f, 0.0f, b);
    ASSERT_EQ(p.error, std::nullopt);
    EXPECT_EQ(ppseeds_, minstd::jump(count.state, 2 * count.np + 3 * (n - count.np)));
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(p.x[i] >= b[0] && p.x[i] <= b[1]) << i;
      EXPECT_TRUE(p.y[i] >= b[2] && p.y[i] <= b[3]) << i;
    }
  }
}

TEST(Hxclust, CountZeroIsDrawnAgainWhenPointsAreWanted) {
  // From 1274 with mean 1 the counts are 0 (one draw), then 2 (three draws):
  // both points are parents from draws 5 .. 8, whatever slot 0 held.
  ppseeds_ = 1274;
  const auto p = cluster(2, 1.0f, 0.1f, unit);
  ASSERT_EQ(p.error, std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{uniform(1274, 5), uniform(1274, 7)}));
  EXPECT_EQ(p.y, (std::vector<double>{uniform(1274, 6), uniform(1274, 8)}));
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 8));
}

TEST(Hxclust, ParentIndexDrawOfOneStillNamesAParent) {
  // A start whose first offspring attempt draws exactly 1.0 for the parent
  // index (a stored state from 2^31 - 64 on), with one parent of two points.
  // Slot 1 holds a point inside the square: taken as parent, it would be
  // accepted.
  const float mean = 1.0f;
  std::int32_t start = 0, one = 0;
  for (std::int32_t t = 2147483584; t <= 2147483646 && start == 0; ++t)
    for (int d = 6; d < 100 && start == 0; ++d) {
      const std::int32_t s = minstd::jump(t, -d);
      const Count count = parent_count(s, mean, 2);
      if (count.np == 1 && minstd::jump(count.state, 5) == t) start = s, one = t;
    }
  ASSERT_NE(start, 0);
  ppseeds_ = start;
  std::int32_t n = 2;
  const float radius = 0.0f;
  std::vector<double> x = {sentinel, 0.75}, y = {sentinel, 0.25};
  const Bounds b = unit;
  ASSERT_EQ(scripted::call([&] { hxclust_(&n, x.data(), y.data(), &mean, &radius, b.data()); }),
            std::nullopt);
  EXPECT_EQ(x[1], x[0]);
  EXPECT_EQ(y[1], y[0]);
  EXPECT_EQ(ppseeds_, one);
}

TEST(Hxclust, NanRadiusGivesNanOffspring) {
  // NaN differences never make the margin negative: each offspring is
  // accepted at its first attempt, with NaN coordinates.
  const std::int32_t n = 5;
  const Count count = parent_count(31337, 2.0f, n);
  ASSERT_LT(count.np, n);
  ppseeds_ = 31337;
  const auto p = cluster(n, 2.0f, std::numeric_limits<float>::quiet_NaN(), unit);
  ASSERT_EQ(p.error, std::nullopt);
  for (std::int32_t i = count.np; i < n; ++i) EXPECT_TRUE(std::isnan(p.x[i]) && std::isnan(p.y[i]));
  EXPECT_EQ(ppseeds_, minstd::jump(count.state, 2 * count.np + 3 * (n - count.np)));
}

TEST(Hxclust, NanSideLeavesTheLastDifferenceToDecide) {
  // With xl NaN every x is NaN, and the running minimum over
  // (NaN, y - yl, NaN, yu - y) ends as yu - y: only the top side is tested,
  // so offspring below the bottom side are accepted.
  const std::int32_t n = 40;
  const Count count = parent_count(2024, 3.0f, n);
  ppseeds_ = 2024;
  const auto p = cluster(n, 3.0f, 0.5f, {std::nan(""), 1, 0, 1});
  ASSERT_EQ(p.error, std::nullopt);
  bool below = false;
  for (std::int32_t i = count.np; i < n; ++i) {
    EXPECT_TRUE(std::isnan(p.x[i]));
    EXPECT_LE(p.y[i], 1.0);
    below = below || p.y[i] < 0;
  }
  EXPECT_TRUE(below);
}

// ---- Attempt limits --------------------------------------------------------

class HxclustNoCount : public testing::TestWithParam<CountCase> {};

TEST_P(HxclustNoCount, GivesUpAfterTheDrawLimitWritingNothing) {
  // Each of these means gives 0 after one draw, which no n here accepts.
  const auto &c = GetParam();
  ppseeds_ = 1274;
  const auto p = cluster(c.n, c.mean, 0.1f, unit);
  EXPECT_EQ(p.error, limits::no_parent_count);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, limits::max_count_draws));
  EXPECT_EQ(p.x, std::vector<double>(p.x.size(), sentinel));
  EXPECT_EQ(p.y, std::vector<double>(p.y.size(), sentinel));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HxclustNoCount,
    testing::Values(CountCase{"negative_n", -1, 0.0f},
                    CountCase{"most_negative_n", std::numeric_limits<std::int32_t>::min(),
                                -std::numeric_limits<float>::infinity()},
                    CountCase{"mean_zero", 3, 0.0f},
                    CountCase{"mean_negative", 1, -2.0f},
                    CountCase{"mean_nan", 1, std::numeric_limits<float>::quiet_NaN()}));

TEST(Hxclust, MeanFarAboveNGivesUpWritingNothing) {
  // P(count <= 2) for mean 40 is about 3.5e-15: the limit is reached.
  ppseeds_ = 1274;
  const auto p = cluster(2, 40.0f, 0.1f, unit);
  EXPECT_EQ(p.error, limits::no_parent_count);
  EXPECT_EQ(p.x, std::vector<double>(2, sentinel));
  EXPECT_EQ(p.y, std::vector<double>(2, sentinel));
}

TEST(Hxclust, CountFoundAtTheLastAllowedDrawIsUsed) {
  // With mean 2^-24 the float bound is 1 - 2^-24, so a count is 0 unless its
  // first draw is exactly 1.0. Starting L draws before a stored state that
  // gives 1.0, the L-th count is the first non-zero one; one draw earlier,
  // none of the L counts is.
  const float mean = 0x1p-24f;
  ASSERT_EQ(expf(-mean), 1.0f - 0x1p-24f);
  constexpr std::int32_t one = 2147483600;  // output 1.0
  const std::int32_t L = limits::max_count_draws;
  for (std::int32_t s = minstd::jump(one, -L); s != one; s = minstd::jump(s, 1))
    ASSERT_LT(minstd::output(s), 1.0f);
  ASSERT_LT(minstd::output(minstd::jump(one, 1)), 1.0f);  // count 1, not 2

  ppseeds_ = minstd::jump(one, -L);
  const auto found = cluster(1, mean, 0.1f, unit);
  ASSERT_EQ(found.error, std::nullopt);
  EXPECT_EQ(found.x[0], static_cast<double>(uniform(one, 2)));
  EXPECT_EQ(ppseeds_, minstd::jump(one, 3));

  ppseeds_ = minstd::jump(one, -L - 1);
  const auto missed = cluster(1, mean, 0.1f, unit);
  EXPECT_EQ(missed.error, limits::no_parent_count);
  EXPECT_EQ(ppseeds_, minstd::jump(one, -1));
}

struct NoOffspringCase {
  const char *name;
  float radius;
  Bounds bounds;
};

void PrintTo(const NoOffspringCase &c, std::ostream *os) { *os << c.name; }

class HxclustNoOffspring : public testing::TestWithParam<NoOffspringCase> {};

TEST_P(HxclustNoOffspring, GivesUpAfterTheAttemptLimit) {
  // The parents are placed; the first offspring then uses up its attempts.
  const auto &c = GetParam();
  const Count count = parent_count(1274, 1.0f, 3);
  ASSERT_EQ(count.np, 2);
  ppseeds_ = 1274;
  const auto p = cluster(3, 1.0f, c.radius, c.bounds);
  EXPECT_EQ(p.error, limits::no_offspring_inside);
  EXPECT_EQ(ppseeds_,
            minstd::jump(count.state, 2 * 2 + std::int64_t{3} * limits::max_offspring_attempts));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HxclustNoOffspring,
    testing::Values(NoOffspringCase{"reversed_x", 0.0f, {1, 0, 0, 1}},
                    NoOffspringCase{"reversed_y", 0.0f, {0, 1, 1, 0}},
                    NoOffspringCase{"infinite_radius", std::numeric_limits<float>::infinity(), unit},
                    NoOffspringCase{"no_width", 0.1f, {0.5, 0.5, 0, 1}}));

}  // namespace
