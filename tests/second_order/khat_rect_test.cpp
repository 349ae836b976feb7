// The edge-corrected K-function estimate returned as L-hat.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "second_order/khat_reference.h"
#include "support/region_fixture.h"

namespace {

using scripted::Event;
constexpr double pi = reference::pi;  // the library's 3.14159265
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double sentinel = -777.0;  // marks memory the routine must leave alone
constexpr std::size_t spare = 3;     // sentinel entries kept past the k of lhat
const std::string bad_rmax = "Distance limit rmax must be positive";

struct Outcome {
  std::optional<std::string> error;
  std::int32_t nbins;
  std::vector<double> lhat;  // k entries (none for k <= 0), then `spare` more
  double dmin, maxdev;
};

Outcome estimate(const std::vector<double> &x, const std::vector<double> &y, std::int32_t k,
             double rmax) {
  Outcome r{std::nullopt, k, std::vector<double>(std::max(k, 0) + spare, sentinel), sentinel, sentinel};
  const std::int32_t n = static_cast<std::int32_t>(x.size());
  r.error = scripted::call(
      [&] { hxkhat_rect(x.data(), y.data(), &n, &r.nbins, r.lhat.data(), &r.dmin, &r.maxdev, &rmax); });
  return r;
}

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equal, or both NaN.
bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Entries past the k that lhat must hold are never written.
void expect_spare_untouched(const Outcome &r, std::int32_t k) {
  for (std::size_t i = std::max(k, 0); i < r.lhat.size(); ++i)
    EXPECT_EQ(r.lhat[i], sentinel) << "lhat[" << i << "] written";
}

// L-hat of a two-point pattern in the unit square once its pair is binned:
// sqrt(g * (sum of the two half weights) / pi) * a with g = 2 / 4 and a = 1.
double pair_lhat(double weight_sum) { return std::sqrt(0.5 * weight_sum / pi) * 1.0; }

// k entries: 0 before bin `first`, `value` from there to bin `used`, 0 after.
std::vector<double> steps(int first, int used, int k, double value) {
  std::vector<double> v(k, 0.0);
  std::fill(v.begin() + first, v.begin() + used, value);
  return v;
}

// ---- Whole results for small patterns ----------------------------------------

struct PatternCase {
  const char *name;
  std::vector<double> x, y;
  std::int32_t k;
  double rmax;
  std::int32_t nbins;         // bins used
  std::vector<double> lhat;   // first k entries (empty for k <= 0: untouched)
  double dmin, maxdev;
};

void PrintTo(const PatternCase &c, std::ostream *os) { *os << c.name; }

class KhatPattern : public testing::TestWithParam<PatternCase> {
 protected:
  void SetUp() override { ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt); }
};

TEST_P(KhatPattern, GivesTheExpectedBinsDistanceAndDeviation) {
  const auto &c = GetParam();
  const Outcome r = estimate(c.x, c.y, c.k, c.rmax);
  ASSERT_EQ(r.error, std::nullopt);
  EXPECT_EQ(r.nbins, c.nbins);
  EXPECT_EQ(std::vector<double>(r.lhat.begin(), r.lhat.end() - spare), c.lhat);
  EXPECT_EQ(r.dmin, c.dmin);
  EXPECT_EQ(r.maxdev, c.maxdev);
  expect_spare_untouched(r, c.k);
}

// Unit square: a = 1, half diagonal h = sqrt(0.5). Both ends of each pair
// below lie farther from every side than the pair distance, so each half
// weight is 0.5 and a binned pair gives pair_lhat(1). dmin of a horizontal
// pair is |dx| (sqrt(dx * dx) is exact). maxdev is |L-hat - (b + 1) / s| at
// the bin named.
const double one_pair = pair_lhat(1.0);
INSTANTIATE_TEST_SUITE_P(
    UnitSquare, KhatPattern,
    testing::Values(
        // s = 20: d = 0.23 lands in bin 4; bin 3 (L-hat 0 against t = 0.2) deviates most.
        PatternCase{"pair_in_bin_4", {0.4, 0.63}, {0.5, 0.5}, 10, 0.5,
                    10, steps(4, 10, 10, one_pair), 0.63 - 0.4, 4.0 / 20.0},
        // Bin 0 receives g * (0.5 + 0.5); bin 0 deviates most.
        PatternCase{"coincident_points", {0.5, 0.5}, {0.5, 0.5}, 10, 0.5,
                    10, steps(0, 10, 10, one_pair), 0.0, std::fabs(one_pair - 1.0 / 20.0)},
        // No pair: all bins 0, dmin = rmax, maxdev at the last bin end.
        PatternCase{"single_point", {0.5}, {0.5}, 10, 0.5,
                    10, steps(0, 0, 10, 0), 0.5, 10.0 / 20.0},
        PatternCase{"no_points", {}, {}, 10, 0.5, 10, steps(0, 0, 10, 0), 0.5, 10.0 / 20.0},
        // The pair's square distance is not below e * e: dmin stays rmax.
        PatternCase{"pair_beyond_limit", {0.1, 0.9}, {0.5, 0.5}, 10, 0.5,
                    10, steps(0, 0, 10, 0), 0.5, 10.0 / 20.0},
        // rmax above h: s = 5, e = h, m = floor(5 h) = 3; bin 2 deviates most.
        PatternCase{"limit_above_half_diagonal", {0.5, 0.6}, {0.5, 0.5}, 10, 2.0,
                    3, steps(0, 3, 10, one_pair), 0.6 - 0.5, std::fabs(one_pair - 3.0 / 5.0)},
        // d = 0.65 < e, but floor(5 * 0.65) = 3 = m: counted in dmin, not binned.
        PatternCase{"pair_at_bin_m", {0.1, 0.75}, {0.5, 0.5}, 10, 2.0,
                    3, steps(0, 0, 10, 0), 0.75 - 0.1, 3.0 / 5.0},
        // (3 / 0.7) * 0.7 is the double just below 3, so m = 2 and lhat[2] = 0.
        PatternCase{"three_bins_at_0_7", {0.4, 0.63}, {0.5, 0.5}, 3, 0.7,
                    2, steps(0, 2, 3, one_pair), 0.63 - 0.4, std::fabs(one_pair - 1.0 / (3.0 / 0.7))},
        // k <= 0: no bin used, lhat untouched, dmin still computed.
        PatternCase{"no_bins", {0.4, 0.63}, {0.5, 0.5}, 0, 0.5, 0, {}, 0.63 - 0.4, 0.0},
        PatternCase{"negative_bins", {0.4, 0.63}, {0.5, 0.5}, -3, 0.5, -3, {}, 0.63 - 0.4, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

// Region 3 x 4: h = 2.5 exactly, below rmax, so e * e = 6.25; the pair is
// exactly h apart and so not closer than the limit.
TEST(KhatLimit, PairExactlyAtTheLimitIsNotCounted) {
  ASSERT_EQ(fixture::set_region({0, 3, 0, 4}), std::nullopt);
  const Outcome r = estimate({0.0, 0.0}, {1.0, 3.5}, 10, 3.0);
  ASSERT_EQ(r.error, std::nullopt);
  EXPECT_EQ(r.nbins, 8);  // floor((10 / 3) * 2.5)
  EXPECT_EQ(r.dmin, 3.0);
  EXPECT_EQ(std::vector<double>(r.lhat.begin(), r.lhat.end() - spare), steps(0, 0, 10, 0));
}

// ---- Half weights of edge, seen through two-point patterns -------------------

struct Point {
  double x, y;
};

// The point at distance d from (0.5, 0.5) towards the corner (0, 0).
Point toward_origin(double d) {
  const double c = 0.5 - d / std::sqrt(2.0);
  return {c, c};
}

// Closed forms of half weights in the unit square, T being the outside angle:
// 1 / (2 - T / pi).
double from_angle(double t) { return 1 / (2 - t / pi); }
// The centre (0.5, 0.5), radius d in (0.5, h): each side adds 2 acos(0.5 / d)
// while that is below atan(1); T below 6.28 or the weight is 0.
double centre_weight(double d) {
  const double t = 8 * std::acos(0.5 / d);
  return t < 6.28 ? from_angle(t) : 0.0;
}
// (c, c) near the corner (0, 0), with the corner inside the circle and the
// far sides outside: left and bottom each add acos(c / d) + atan(1).
double corner_weight(double c, double d) { return from_angle(2 * (std::acos(c / d) + std::atan(1.0))); }

double distance(Point p, Point q) {
  const double dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

struct HalfWeightCase {
  const char *name;
  Point p, q;
  double weights;    // the two half weights added up
  double tolerance;  // relative; 0 where the weights are exact
};

void PrintTo(const HalfWeightCase &c, std::ostream *os) { *os << c.name; }

class HalfWeights : public testing::TestWithParam<HalfWeightCase> {};

// k = 1000 and rmax = 0.707 (just below h) bin every pair of the table, so
// the last used bin holds the pair's whole share.
TEST_P(HalfWeights, OfBothEndsMakeThePairShare) {
  const auto &c = GetParam();
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const Outcome r = estimate({c.p.x, c.q.x}, {c.p.y, c.q.y}, 1000, 0.707);
  ASSERT_EQ(r.error, std::nullopt);
  ASSERT_GT(r.nbins, 0);
  ASSERT_EQ(r.dmin, distance(c.p, c.q));
  const double expected = pair_lhat(c.weights);
  if (c.tolerance == 0)
    EXPECT_EQ(r.lhat[r.nbins - 1], expected);
  else
    EXPECT_NEAR(r.lhat[r.nbins - 1], expected, expected * c.tolerance);
}

const Point centre{0.5, 0.5};
const Point near_half_diagonal = toward_origin(0.7068);  // centre's T just below 6.28
const Point past_cutoff = toward_origin(0.7069);         // centre's T just above
const Point past_corner_45{0.1 + 0.2 / std::sqrt(2.0), 0.1 + 0.2 / std::sqrt(2.0)};

INSTANTIATE_TEST_SUITE_P(
    UnitSquare, HalfWeights,
    testing::Values(
        // A circle inside the region, or touching a side, has half weight 0.5.
        HalfWeightCase{"centre_circle_inside", centre, {0.5, 0.75}, 0.5 + 0.5, 0},
        // The centre's circle touches all four sides (0.5); (0.5, 1) lies on
        // the top side, which adds pi (1).
        HalfWeightCase{"centre_touches_all_sides", centre, {0.5, 1.0}, 0.5 + 1.0, 0},
        // The centre's circle crosses all four sides; the partner's two sides.
        HalfWeightCase{"centre_crosses_all_sides", centre, toward_origin(0.6),
                       centre_weight(distance(centre, toward_origin(0.6))) +
                           corner_weight(toward_origin(0.6).x, distance(centre, toward_origin(0.6))),
                       1e-12},
        // Near h the centre's weight is several hundred ...
        HalfWeightCase{"centre_near_half_diagonal", centre, near_half_diagonal,
                       centre_weight(distance(centre, near_half_diagonal)) +
                           corner_weight(near_half_diagonal.x, distance(centre, near_half_diagonal)),
                       1e-9},
        // ... and once T reaches 6.28 it is 0: only the partner counts.
        HalfWeightCase{"centre_past_cutoff", centre, past_cutoff,
                       corner_weight(past_cutoff.x, distance(centre, past_cutoff)), 1e-12},
        // (0.1, 0.1) with radius 0.2: T = 2 pi / 3 + pi / 2, the weight about 1.2.
        HalfWeightCase{"near_corner", {0.1, 0.1}, past_corner_45,
                       corner_weight(0.1, distance({0.1, 0.1}, past_corner_45)) + 0.5, 1e-12},
        // (0.25, 0.5) with radius 0.5 crosses the left side only, by 2 acos(0.5)
        // (weight about 0.75); its mirror image crosses the right side alike.
        HalfWeightCase{"one_side_crossed", {0.25, 0.5}, {0.75, 0.5},
                       2 * from_angle(2 * std::acos(0.5)), 1e-12},
        // A point on a side: T = pi exactly, weight 1.
        HalfWeightCase{"on_side", {0.0, 0.5}, {0.2, 0.5}, 1.0 + 0.5, 0},
        // A point at a corner: its two sides add 2 pi, weight 0 at any radius.
        HalfWeightCase{"at_corner", {0.0, 0.0}, {0.2, 0.0}, 0.0 + 1.0, 0},
        // (0.6, 0) crosses the right side, bounded by the bottom it lies on
        // (atan(0) = 0), then adds pi for the bottom.
        HalfWeightCase{"at_corner_far_partner", {0.0, 0.0}, {0.6, 0.0},
                       0.0 + from_angle(std::acos(0.4 / 0.6) + pi), 1e-12}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HalfWeights, TheCentreWeightGrowsToSeveralHundredBeforeTheCutoff) {
  // The table's near_half_diagonal and past_cutoff sit on either side of it.
  EXPECT_GT(centre_weight(distance(centre, near_half_diagonal)), 300);
  EXPECT_EQ(centre_weight(distance(centre, past_cutoff)), 0);
}

// ---- Rejected calls write nothing --------------------------------------------

void expect_nothing_written(const Outcome &r, std::int32_t k) {
  EXPECT_EQ(r.nbins, k);
  EXPECT_EQ(r.dmin, sentinel);
  EXPECT_EQ(r.maxdev, sentinel);
  for (double v : r.lhat) EXPECT_EQ(v, sentinel);
}

class RejectedLimit : public testing::TestWithParam<double> {};

TEST_P(RejectedLimit, IsReportedBeforeAnyWrite) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  scripted::script({});
  const Outcome r = estimate({0.4, 0.63}, {0.5, 0.5}, 4, GetParam());
  EXPECT_EQ(r.error, bad_rmax);
  EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
  expect_nothing_written(r, 4);
}

INSTANTIATE_TEST_SUITE_P(NotPositive, RejectedLimit, testing::Values(0.0, -0.0, -0.5, -inf, nan));

TEST(RejectedLimit, FitsTheErrorLine) {
  EXPECT_LE(bad_rmax.size(), 42u);
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  ASSERT_EQ(estimate({}, {}, 1, -1.0).error, bad_rmax);
  EXPECT_EQ(std::string(scripted::error_buffer()), bad_rmax + "\n");
}

TEST(KhatNoRegion, ReportsBeforeAnyWriteAndBeforeTheLimitCheck) {
  for (double rmax : {0.5, -1.0}) {
    fixture::clear_region();
    scripted::script({});
    const Outcome r = estimate({0.4, 0.63}, {0.5, 0.5}, 4, rmax);
    EXPECT_EQ(r.error, fixture::no_region) << rmax;
    EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
    expect_nothing_written(r, 4);
  }
}

// ---- Extreme values stay well defined ----------------------------------------

struct ExtremeCase {
  const char *name;
  std::array<double, 4> region;
  std::int32_t k;
  double rmax;
  std::int32_t nbins;
  double dmin, maxdev;
};

void PrintTo(const ExtremeCase &c, std::ostream *os) { *os << c.name; }

class KhatExtreme : public testing::TestWithParam<ExtremeCase> {};

TEST_P(KhatExtreme, UsesOnlyRepresentableBinsAndWritesOnlyKEntries) {
  const auto &c = GetParam();
  ASSERT_EQ(fixture::set_region(c.region), std::nullopt);
  const Outcome r = estimate({0.4, 0.63}, {0.5, 0.5}, c.k, c.rmax);
  ASSERT_EQ(r.error, std::nullopt);
  EXPECT_EQ(r.nbins, c.nbins);
  EXPECT_PRED2(same_value, r.dmin, c.dmin);
  EXPECT_PRED2(same_value, r.maxdev, c.maxdev);
  if (c.nbins <= 0) {
    for (std::int32_t b = 0; b < c.k; ++b) EXPECT_EQ(r.lhat[b], 0.0) << b;
  }
  expect_spare_untouched(r, c.k);
}

// A product s * e that is NaN or infinite uses no bin. The pair of the test
// is 0.23 apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, KhatExtreme,
    testing::Values(
        // s = 4 / 1e-310 overflows; e * e underflows, so no pair is near enough.
        ExtremeCase{"scale_overflows", {0, 1, 0, 1}, 4, 1e-310, 0, 1e-310, 0.0},
        ExtremeCase{"scale_overflows_negative", {0, 1, 0, 1}, -2147483647 - 1, 1e-310, 0, 1e-310, 0.0},
        // s = 0 and e = h: m = 0, the pair still sets dmin.
        ExtremeCase{"infinite_rmax", {0, 1, 0, 1}, 4, inf, 0, 0.63 - 0.4, 0.0},
        // e = h = NaN: no pair compares below it and s * e is NaN.
        ExtremeCase{"nan_region", {nan, 1, 0, 1}, 4, 0.5, 0, 0.5, 0.0},
        // e = h = inf and s = 0: s * e is NaN.
        ExtremeCase{"infinite_region_infinite_rmax", {-inf, inf, 0, 1}, 4, inf, 0, 0.63 - 0.4, 0.0},
        // e = rmax, all ten bins used; a = inf makes L-hat NaN (empty bins)
        // or inf, and maxdev inf.
        ExtremeCase{"infinite_region", {-inf, inf, 0, 1}, 10, 0.5, 10, 0.63 - 0.4, inf},
        // Negative widths: every side distance is negative, so the half
        // weights are 0 (NaN angles) and L-hat is 0 throughout.
        ExtremeCase{"reversed_region", {1, 0, 1, 0}, 10, 0.5, 10, 0.63 - 0.4, 10.0 / 20.0},
        // One negative width: a = sqrt(-1) is NaN, so is every L-hat, and a
        // NaN deviation is never smaller than the largest so far.
        ExtremeCase{"one_axis_reversed", {0, 1, 1, 0}, 10, 0.5, 10, 0.63 - 0.4, nan}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Bit-for-bit against a plain transcription -------------------------------

struct RandomCase {
  const char *name;
  reference::Region region;
  std::int32_t k;
  double rmax;
};

void PrintTo(const RandomCase &c, std::ostream *os) { *os << c.name; }

class KhatMatchesReference : public testing::TestWithParam<RandomCase> {};

// 300 uniform points, with some moved onto the sides, onto corners and onto
// each other so that every branch of the half weight is taken.
void random_pattern(const reference::Region &r, std::vector<double> &x, std::vector<double> &y) {
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> ux(r.xl, r.xu), uy(r.yl, r.yu);
  for (int i = 0; i < 300; ++i) {
    x.push_back(ux(gen));
    y.push_back(uy(gen));
  }
  for (int i = 0; i < 300; i += 37) x[i] = r.xl;
  for (int i = 5; i < 300; i += 41) y[i] = r.yu;
  x[11] = r.xu, y[11] = r.yl;
  x[12] = r.xl, y[12] = r.yl;
  x[13] = x[14], y[13] = y[14];
}

TEST_P(KhatMatchesReference, BitForBitAndWithinKEntries) {
  const auto &c = GetParam();
  ASSERT_EQ(fixture::set_region({c.region.xl, c.region.xu, c.region.yl, c.region.yu}), std::nullopt);
  std::vector<double> x, y;
  random_pattern(c.region, x, y);
  const reference::Estimate want = reference::khat(c.region, x, y, c.k, c.rmax);
  const Outcome r = estimate(x, y, c.k, c.rmax);
  ASSERT_EQ(r.error, std::nullopt);
  EXPECT_EQ(r.nbins, want.nbins);
  for (std::int32_t b = 0; b < c.k; ++b) EXPECT_PRED2(same_bits, r.lhat[b], want.lhat[b]) << "bin " << b;
  EXPECT_PRED2(same_bits, r.dmin, want.dmin);
  EXPECT_PRED2(same_bits, r.maxdev, want.maxdev);
  expect_spare_untouched(r, c.k);
}

INSTANTIATE_TEST_SUITE_P(
    Random, KhatMatchesReference,
    testing::Values(RandomCase{"unit_square_short_limit", {0, 1, 0, 1}, 40, 0.25},
                    RandomCase{"unit_square_fine_bins", {0, 1, 0, 1}, 500, 0.7},
                    // h = sqrt(10) / 2 < rmax: bins past the half diagonal dropped.
                    RandomCase{"wide_region_limit_above_half_diagonal", {-1, 2, 0.5, 1.5}, 30, 2.0}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
