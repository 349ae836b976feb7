// The global rank envelope with extreme rank length ordering on small
// hand-made curve sets with known ranks (ties included), and its graphical
// property on random sets.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/global_tests.h"

namespace {

using hxpp::analysis::Alternative;
using hxpp::analysis::CurveView;
using hxpp::analysis::erl_test;
using hxpp::analysis::pointwise_ranks;

CurveView view(const std::vector<double> &v, std::int32_t bins) {
  return {v.data(), static_cast<std::int64_t>(v.size()) / bins, bins};
}

struct RankCase {
  const char *name;
  std::vector<double> curves;  // observed first
  std::int32_t bins;
  Alternative alternative;
  std::vector<std::int64_t> ranks;
  std::vector<double> measure;
};

TEST(Erl, PointwiseRanksAndMeasuresOfHandMadeSets) {
  const RankCase cases[] = {
      // One bin: two-sided ranks min(#{<= v}, #{>= v}).
      {"one bin", {10, 1, 2, 3, 4}, 1, Alternative::two_sided, {1, 1, 2, 3, 2}, {0.4, 0.4, 0.8, 1, 0.8}},
      // Ties take the larger rank, the same for every tied curve.
      {"ties", {1, 1, 2, 3, 4}, 1, Alternative::less, {2, 2, 3, 4, 5}, {0.4, 0.4, 0.6, 0.8, 1}},
      {"ties above", {4, 1, 4, 3, 4}, 1, Alternative::greater, {3, 5, 3, 4, 3}, {0.6, 1, 0.6, 0.8, 0.6}},
      // Three bins: equal extreme ranks, the next ranks decide.
      {"lexicographic",
       {1, 5, 3, 2, 6, 1, 3, 7, 4, 4, 8, 2},
       3,
       Alternative::two_sided,
       {1, 1, 2, 2, 2, 1, 2, 2, 1, 1, 1, 2},
       {0.5, 1, 1, 0.5}},
      // All tied at a bin: every curve gets the least extreme rank there.
      {"all tied bin", {0, 1, 0, 2, 0, 3}, 2, Alternative::two_sided, {3, 1, 3, 2, 3, 1}, {2.0 / 3, 1, 2.0 / 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pointwise_ranks(view(c.curves, c.bins), c.alternative), c.ranks);
    auto res = erl_test(view(c.curves, c.bins), c.alternative, 0.05);
    ASSERT_EQ(res.measure.size(), c.measure.size());
    for (std::size_t i = 0; i < c.measure.size(); ++i) EXPECT_DOUBLE_EQ(res.measure[i], c.measure[i]);
    EXPECT_DOUBLE_EQ(res.p, c.measure[0]);
  }
}

TEST(Erl, EnvelopeOfTheLessExtremeCurves) {
  // The lexicographic set: observed and curve 3 share the most extreme vector
  // (1, 1, 2); at alpha 0.5 the envelope is formed by curves 1 and 2.
  std::vector<double> v{1, 5, 3, 2, 6, 1, 3, 7, 4, 4, 8, 2};
  auto res = erl_test(view(v, 3), Alternative::two_sided, 0.5);
  EXPECT_EQ(res.members, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(res.lo, (std::vector<double>{2, 6, 1}));
  EXPECT_EQ(res.hi, (std::vector<double>{3, 7, 4}));
  EXPECT_EQ(res.outside, (std::vector<int>{-1, -1, 0}));
  // Below the observed curve's measure it is inside: the envelope holds all curves.
  auto kept = erl_test(view(v, 3), Alternative::two_sided, 0.49);
  EXPECT_EQ(kept.members, (std::vector<std::int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(kept.outside, (std::vector<int>{0, 0, 0}));
}

TEST(Erl, OneSidedEnvelopeIsOpenOnTheOtherSide) {
  std::vector<double> v{0, 1, 2, 3, 4};
  auto less = erl_test(view(v, 1), Alternative::less, 0.2);
  EXPECT_DOUBLE_EQ(less.p, 0.2);
  EXPECT_EQ(less.lo[0], 1);
  EXPECT_TRUE(std::isinf(less.hi[0]) && less.hi[0] > 0);
  EXPECT_EQ(less.outside[0], -1);
  auto greater = erl_test(view(v, 1), Alternative::greater, 0.2);
  EXPECT_DOUBLE_EQ(greater.p, 1);
  EXPECT_TRUE(std::isinf(greater.lo[0]) && greater.lo[0] < 0);
  EXPECT_EQ(greater.outside[0], 0);
}

TEST(Erl, RejectedCurveTiedWithTheEnvelopeCountsAsOutside) {
  // "less": the observed curve's most extreme rank (2) is at bin 0, where it
  // ties with curve 1, a member of the envelope: it lies on the envelope there.
  std::vector<double> v{0, 5, 0, 9, 1, 1, 2, 2, 3, 3};
  auto res = erl_test(view(v, 2), Alternative::less, 0.6);
  EXPECT_DOUBLE_EQ(res.p, 0.6);
  EXPECT_EQ(res.members, (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(res.lo, (std::vector<double>{0, 3}));
  EXPECT_EQ(res.outside, (std::vector<int>{-1, 0}));
}

// Random sets, continuous and with many ties: the observed curve leaves the
// envelope somewhere exactly when p <= alpha, and every member lies inside.
TEST(Erl, GraphicalPropertyOnRandomSets) {
  std::mt19937_64 gen(20170101);
  const Alternative alts[] = {Alternative::two_sided, Alternative::less, Alternative::greater};
  int rejected = 0, kept = 0;
  for (int set = 0; set < 3000; ++set) {
    std::int64_t count = 2 + static_cast<std::int64_t>(gen() % 40);
    std::int32_t bins = 1 + static_cast<std::int32_t>(gen() % 12);
    int levels = set % 3 == 0 ? 0 : 2 + static_cast<int>(gen() % 5);  // 0: continuous
    double shift = std::uniform_real_distribution<double>(-1.5, 1.5)(gen);
    std::vector<double> v(static_cast<std::size_t>(count * bins));
    for (std::size_t i = 0; i < v.size(); ++i) {
      double u = std::normal_distribution<double>()(gen) + (i < static_cast<std::size_t>(bins) ? shift : 0);
      v[i] = levels ? std::round(u * levels / 2) : u;
    }
    Alternative alt = alts[set % 3];
    double alpha = std::uniform_real_distribution<double>(0.01, 0.5)(gen);
    auto res = erl_test(view(v, bins), alt, alpha);
    bool leaves = false;
    for (int side : res.outside) leaves |= side != 0;
    ASSERT_EQ(leaves, res.p <= alpha) << "set " << set;
    for (std::int64_t i : res.members)
      for (std::int32_t b = 0; b < bins; ++b) {
        double x = v[static_cast<std::size_t>(i * bins + b)];
        ASSERT_TRUE(res.lo[b] <= x && x <= res.hi[b]);
      }
    (res.p <= alpha ? rejected : kept)++;
  }
  EXPECT_GT(rejected, 300);  // both directions are exercised
  EXPECT_GT(kept, 300);
}

}  // namespace
