// MAD and DCLF p-values and the pointwise band on hand-made curve sets, and
// the tested distance range of global_tests.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/error.h"
#include "analysis/global_tests.h"

namespace {

using namespace hxpp::analysis;

CurveView view(const std::vector<double> &v, std::int32_t bins) {
  return {v.data(), static_cast<std::int64_t>(v.size()) / bins, bins};
}

// t = (1, 2); observed (1, 4); four simulations.
const std::vector<double> t2{1, 2};
const std::vector<double> set2{1, 4, 0, 2, 1, 3.5, 4, 2, 2.5, 3.5};

struct DeviationCase {
  TestKind kind;
  Alternative alternative;
  double width;
  double statistic, p;
};

TEST(Deviation, PValuesCountTheSimulationsAtLeastAsLarge) {
  const DeviationCase cases[] = {
      // deviations from t: observed (0, 2); simulations (-1, 0), (0, 1.5), (3, 0), (1.5, 1.5)
      {TestKind::mad, Alternative::two_sided, 1, 2, 0.4},    // 3 >= 2
      {TestKind::dclf, Alternative::two_sided, 1, 4, 0.6},   // 9, 4.5 >= 4
      {TestKind::dclf, Alternative::two_sided, 0.5, 2, 0.6}, // the width scales all alike
      {TestKind::mad, Alternative::greater, 1, 2, 0.4},
      {TestKind::mad, Alternative::less, 1, 0, 1},           // every statistic is >= 0
      {TestKind::dclf, Alternative::less, 1, 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(test_name(c.kind)) + " " + alternative_name(c.alternative));
    auto r = deviation_test(view(set2, 2), c.kind, c.alternative, DeviationFrom::t, t2, c.width);
    EXPECT_DOUBLE_EQ(r.statistic, c.statistic);
    EXPECT_DOUBLE_EQ(r.p, c.p);
  }
}

TEST(Deviation, MeanCentreIsTheMeanOfTheOtherCurves) {
  // observed 0, simulations 1, 2, 3: the observed deviates by 2 from their
  // mean, simulation 3 by 2 from the mean of 0, 1, 2.
  std::vector<double> v{0, 1, 2, 3};
  auto r = deviation_test(view(v, 1), TestKind::mad, Alternative::two_sided, DeviationFrom::mean, {}, 1);
  EXPECT_DOUBLE_EQ(r.statistic, 2);
  EXPECT_NEAR(r.statistics[1], 2.0 / 3, 1e-15);
  EXPECT_DOUBLE_EQ(r.statistics[3], 2);
  EXPECT_DOUBLE_EQ(r.p, 0.5);
}

TEST(PointwiseBand, KthSmallestAndLargestOfTheSimulations) {
  // 99 simulations with values 1 .. 99 (reversed), the observed 1000.
  std::vector<double> v{1000};
  for (int i = 99; i >= 1; --i) v.push_back(i);
  struct Case {
    Alternative alt;
    double alpha, lo, hi;
  } cases[] = {
      {Alternative::two_sided, 0.05, 2, 98},  // k = floor(0.05 * 100 / 2) = 2
      {Alternative::less, 0.05, 5, INFINITY},
      {Alternative::greater, 0.05, -INFINITY, 95},
      {Alternative::two_sided, 0.001, 1, 99},  // k is at least 1
  };
  for (const auto &c : cases) {
    std::vector<double> lo, hi;
    pointwise_band(view(v, 1), c.alt, c.alpha, lo, hi);
    EXPECT_EQ(lo[0], c.lo);
    EXPECT_EQ(hi[0], c.hi);
  }
}

TEST(GlobalTests, TestOnlyTheBinsFromRmin) {
  std::vector<double> t{0.1, 0.2, 0.3, 0.4};
  std::vector<double> observed{5, 5, 0.3, 0.4};  // far out only below rmin
  std::vector<double> sims;
  // Small offsets, a different permutation of the simulations at every bin,
  // so that no simulation is the most extreme at two bins.
  for (int k = 0; k < 39; ++k)
    for (int b = 0; b < 4; ++b) sims.push_back(t[b] + 0.001 * ((7 * k + 11 * b) % 39 - 19));
  TestOptions o;
  o.rmin = 0.25;
  auto r = global_tests(t, observed, sims, 39, true, o);
  EXPECT_EQ(r.first_bin, 2);
  EXPECT_TRUE(std::isnan(r.lo_global[0]) && std::isnan(r.hi_pointwise[1]));
  EXPECT_EQ(r.outside, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_GT(r.p_erl, 0.05);
  EXPECT_GT(r.p_mad, 0.05);
  o.rmin = 0;
  auto all = global_tests(t, observed, sims, 39, true, o);
  EXPECT_DOUBLE_EQ(all.p_erl, 1.0 / 40);
  EXPECT_DOUBLE_EQ(all.p_mad, 1.0 / 40);
  EXPECT_DOUBLE_EQ(all.p_dclf, 1.0 / 40);
  EXPECT_EQ(all.outside, (std::vector<int>{1, 1, 0, 0}));
}

TEST(GlobalTests, RefusesBadOptions) {
  std::vector<double> t{0.1, 0.2}, obs{0.1, 0.2}, sims{0.1, 0.2};
  struct Case {
    TestOptions o;
    const char *argument;
  } cases[] = {
      {{TestKind::erl, Alternative::two_sided, 0, 0, {}}, "alpha"},
      {{TestKind::erl, Alternative::two_sided, 1, 0, {}}, "alpha"},
      {{TestKind::erl, Alternative::two_sided, NAN, 0, {}}, "alpha"},
      {{TestKind::erl, Alternative::two_sided, 0.05, -1, {}}, "rmin"},
      {{TestKind::erl, Alternative::two_sided, 0.05, 0.3, {}}, "rmin"},  // beyond every t
  };
  for (const auto &c : cases) {
    try {
      global_tests(t, obs, sims, 1, true, c.o);
      ADD_FAILURE() << c.argument;
    } catch (const Error &e) {
      EXPECT_EQ(e.argument(), c.argument) << e.what();
    }
  }
  EXPECT_THROW(parse_alternative("two-sided"), Error);
  EXPECT_EQ(parse_alternative("two.sided"), Alternative::two_sided);
  EXPECT_EQ(parse_test_kind("dclf"), TestKind::dclf);
}

}  // namespace

namespace {

// Random sets, continuous and with many ties, centred on t or on the mean:
// with test = mad the envelope carried is MAD's own, and the observed curve
// leaves it somewhere exactly when MAD's p <= alpha.
TEST(MadEnvelope, GraphicalPropertyOnRandomSets) {
  std::mt19937_64 gen(19860101);
  const Alternative alts[] = {Alternative::two_sided, Alternative::less, Alternative::greater};
  int rejected = 0, kept = 0;
  for (int set = 0; set < 3000; ++set) {
    const std::int64_t s = 1 + static_cast<std::int64_t>(gen() % 60);
    const std::int32_t bins = 1 + static_cast<std::int32_t>(gen() % 12);
    const int levels = set % 3 == 0 ? 0 : 2 + static_cast<int>(gen() % 5);  // 0: continuous
    const double shift = std::uniform_real_distribution<double>(-1.5, 1.5)(gen);
    std::vector<double> t(static_cast<std::size_t>(bins)), obs(t.size()),
        sims(static_cast<std::size_t>(s * bins));
    for (std::int32_t b = 0; b < bins; ++b) t[static_cast<std::size_t>(b)] = 0.1 * (b + 1);
    auto draw = [&](double extra) {
      const double u = std::normal_distribution<double>()(gen) + extra;
      return levels ? std::round(u * levels / 2) : u;
    };
    for (std::size_t b = 0; b < t.size(); ++b) obs[b] = draw(shift);
    for (double &v : sims) v = draw(0);
    TestOptions o;
    o.test = TestKind::mad;
    o.alternative = alts[set % 3];
    o.deviation = set % 2 ? DeviationFrom::t : DeviationFrom::mean;
    o.alpha = std::uniform_real_distribution<double>(1.0 / static_cast<double>(s + 1), 0.5)(gen);
    const TestResult r = global_tests(t, obs, sims, s, true, o);
    ASSERT_EQ(r.envelope, TestKind::mad);
    bool leaves = false;
    for (std::size_t b = 0; b < t.size(); ++b) {
      leaves |= r.outside[b] != 0;
      if (r.outside[b] < 0) {
        ASSERT_LE(obs[b], r.lo_global[b] + 1e-12);
      } else if (r.outside[b] > 0) {
        ASSERT_GE(obs[b], r.hi_global[b] - 1e-12);
      } else {
        ASSERT_TRUE(obs[b] >= r.lo_global[b] - 1e-12 && obs[b] <= r.hi_global[b] + 1e-12);
      }
    }
    ASSERT_EQ(leaves, r.p_mad <= o.alpha) << "set " << set;
    (leaves ? rejected : kept)++;
  }
  EXPECT_GT(rejected, 300);
  EXPECT_GT(kept, 300);
}

// ERL and DCLF carry ERL's envelope.
TEST(MadEnvelope, OtherTestsCarryErlsEnvelope) {
  for (TestKind k : {TestKind::erl, TestKind::dclf}) {
    TestOptions o;
    o.test = k;
    const TestResult r = global_tests(t2, {set2[0], set2[1]},
                                      std::vector<double>(set2.begin() + 2, set2.end()), 4, true, o);
    EXPECT_EQ(r.envelope, TestKind::erl);
  }
}

}  // namespace
