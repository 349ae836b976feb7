// The Strauss chain by repeated single-point replacement, from the host stream.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "simulate/retry_limits.h"
#include "support/region_fixture.h"

namespace {

using scripted::Event;

struct Pattern {
  std::vector<double> x, y;
};

struct Chain {
  double c, r;
  std::int32_t longrun;
};

std::optional<std::string> strauss(std::int32_t n, Pattern &p, Chain ch) {
  return scripted::call(
      [&] { hximpat(&n, p.x.data(), p.y.data(), &ch.c, &ch.r, &ch.longrun); });
}

// One replacement step as drawn from the stream: the slot draw, then x, y and
// the acceptance draw of each proposal.
struct Step {
  double slot;
  std::vector<std::array<double, 3>> proposals;
};

std::vector<double> script_of(const std::vector<Step> &steps) {
  std::vector<double> values;
  for (const Step &s : steps) {
    values.push_back(s.slot);
    for (const auto &p : s.proposals) values.insert(values.end(), p.begin(), p.end());
  }
  return values;
}

// Region [0, 8] x [0, 8] with r = 1: draws are multiples of 1/64 (or clearly
// inside a slot), so every coordinate u * 8 and squared distance is exact.
class HximpatByHand : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fixture::set_region({0, 8, 0, 8}), std::nullopt); }
};

// n = 2, c = 0.5, 8 steps; the expected pattern follows the steps by hand.
TEST_F(HximpatByHand, FollowsTheChainStepByStep) {
  const std::vector<Step> steps = {
      // s = floor(0.25 * 2) = 0. (5.5, 6) is 0.5 from point 1 at (6, 6):
      // factor 0.5, accepted since 0.5 >= a = 0.5.
      {0.25, {{0.6875, 0.75, 0.5}}},
      // s = 0. (5.5, 6) again: 0.5 < a = 0.625, rejected. (5, 6) lies exactly
      // r from (6, 6) and does not count: factor 1, accepted.
      {0.25, {{0.6875, 0.75, 0.625}, {0.625, 0.75, 0.999}}},
      // s = 1: (5, 6) moves into slot 1, (6, 6) is removed. (6, 7) is clear.
      {0.5, {{0.75, 0.875, 0.75}}},
      // s = floor(0.999 * 2) = 1: (6, 7) moves into slot 1. (6.25, 7) is
      // close to that copy: factor 0.5 >= a = 0.25, accepted.
      {0.999, {{0.78125, 0.875, 0.25}}},
      // s = 0 four times: point 0 replaced by clear proposals, point 1 kept.
      {0.0, {{0.125, 0.125, 0.3}}},
      {0.4, {{0.125, 0.25, 0.0}}},
      {0.1, {{0.25, 0.125, 0.9}}},
      {0.2, {{0.25, 0.5, 0.7}}},
  };
  scripted::script(script_of(steps));
  Pattern p{{1, 6}, {1, 6}};
  // A draw more than scripted would end with "scripted stream exhausted".
  ASSERT_EQ(strauss(2, p, {0.5, 1.0, 0}), std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{2, 6}));
  EXPECT_EQ(p.y, (std::vector<double>{4, 7}));
  EXPECT_TRUE(scripted::one_bracket());
  EXPECT_EQ(scripted::draws(), 35u);
}

// Three close points give the factor (c * c) * c. For c = 0.063 that product
// lies above pow(c, 3), so an acceptance draw equal to it tells the two apart.
TEST_F(HximpatByHand, BuildsTheFactorByRepeatedMultiplication) {
  const double c = 0.063;
  const double factor = c * c * c;
  ASSERT_LT(std::pow(c, 3.0), factor);
  std::vector<Step> steps(15, Step{0.1, {{0.125, 0.125, 0.5}}});  // s = 0, point 0 to (1, 1)
  // s = 0; (4.125, 4.125) lies within r of all three other points.
  steps.push_back({0.2, {{0.515625, 0.515625, factor}}});
  scripted::script(script_of(steps));
  Pattern p{{1, 4, 4.25, 4}, {1, 4, 4, 4.25}};
  ASSERT_EQ(strauss(4, p, {c, 1.0, 0}), std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{4.125, 4, 4.25, 4}));
  EXPECT_EQ(p.y, (std::vector<double>{4.125, 4, 4, 4.25}));
  EXPECT_EQ(scripted::draws(), 64u);
}

// n = 1: every step has s = 0 and no other point, yet takes its acceptance
// draw: four draws a step, 4 or 40 steps; the last proposal is the result.
// A NaN c runs the chain too (it is not at least 1).
TEST_F(HximpatByHand, OnePointTakesFourDrawsAStep) {
  struct Case {
    double c;
    std::int32_t longrun;
    std::size_t steps;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case k : {Case{0.0, 0, 4}, Case{0.0, -7, 4}, Case{0.0, INT32_MIN, 4},
                       Case{0.0, 1, 40}, Case{0.999, INT32_MAX, 40}, Case{nan, 0, 4}}) {
    std::vector<double> values;
    for (std::size_t i = 0; i < k.steps; ++i)
      values.insert(values.end(), {0.9, (i + 1) / 64.0, 0.5, 0.999});
    scripted::script(values);
    Pattern p{{7}, {7}};
    ASSERT_EQ(strauss(1, p, {k.c, 100.0, k.longrun}), std::nullopt) << k.longrun;
    EXPECT_EQ(p.x[0], k.steps / 8.0) << k.longrun;
    EXPECT_EQ(p.y[0], 4.0);
    EXPECT_TRUE(scripted::one_bracket());
    EXPECT_EQ(scripted::draws(), 4 * k.steps) << k.longrun;
  }
}

TEST_F(HximpatByHand, NoPointsMakesTheBareBracket) {
  // -60000000 would overflow a 32-bit count if multiplied by 40.
  for (std::int32_t n : {0, -1, -60000000, INT32_MIN}) {
    scripted::script({});
    Pattern p{{3}, {3}};
    ASSERT_EQ(strauss(n, p, {0.5, 1.0, 1}), std::nullopt) << n;
    EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::seed_out})) << n;
    EXPECT_EQ(p.x[0], 3.0);
    EXPECT_EQ(p.y[0], 3.0);
  }
}

// The largest counts with 40 n (longrun > 0) or 4 n steps within 32 bits are
// 53687091 and 536870911; one more is refused before any stream call.
TEST_F(HximpatByHand, RefusesAStepCountBeyond32Bits) {
  struct Case {
    std::int32_t n, longrun;
  };
  for (const Case k : {Case{53687092, 1}, Case{INT32_MAX, 5}, Case{536870912, 0},
                       Case{INT32_MAX, -1}}) {
    scripted::script({0.5});
    Pattern p{{3}, {3}};
    EXPECT_EQ(strauss(k.n, p, {0.5, 1.0, k.longrun}), "n too large: step count above 2147483647")
        << k.n;
    EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover}) << k.n;
    EXPECT_EQ(p.x[0], 3.0);
    EXPECT_EQ(p.y[0], 3.0);
  }
}

// A slot draw outside [0, 1) breaks the host's promise; it is reported after
// the stream is saved, and the pattern stays as it was.
TEST_F(HximpatByHand, RefusesASlotDrawOutsideTheUnitInterval) {
  for (double u : {1.0, 1.5, -0.25, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    scripted::script({u});
    Pattern p{{1, 2}, {3, 4}};
    EXPECT_EQ(strauss(2, p, {0.5, 1.0, 0}), "Host stream gave a value outside [0, 1)") << u;
    EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::unif_rand,
                                                   Event::seed_out, Event::recover}));
    EXPECT_EQ(p.x, (std::vector<double>{1, 2}));
    EXPECT_EQ(p.y, (std::vector<double>{3, 4}));
  }
}

TEST(Hximpat, NoRegionMeansNoWriteAndNoStreamCall) {
  fixture::clear_region();
  for (double c : {0.5, 2.0}) {
    scripted::script({0.5, 0.5, 0.5, 0.5});
    Pattern p{{3}, {3}};
    EXPECT_EQ(strauss(1, p, {c, 1.0, 0}), fixture::no_region);
    EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
    EXPECT_EQ(p.x[0], 3.0);
    EXPECT_EQ(p.y[0], 3.0);
  }
}

// c >= 1 hands the call to hxpdata: its single bracket and 2n draws, the
// starting pattern overwritten, r and longrun never read.
TEST(Hximpat, InteractionOfOneOrMoreIsTheUniformPattern) {
  ASSERT_EQ(fixture::set_region({-1, 3, 10, 10.5}), std::nullopt);
  const std::int32_t n = 50;
  for (double c : {1.0, 1.5, std::numeric_limits<double>::infinity()}) {
    Pattern chain{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    Pattern plain = chain;
    scripted::seed(8);
    ASSERT_EQ(strauss(n, chain, {c, 0.3, 1}), std::nullopt) << c;
    EXPECT_TRUE(scripted::one_bracket());
    EXPECT_EQ(scripted::draws(), 2u * n);
    scripted::seed(8);
    ASSERT_EQ(scripted::call([&] { hxpdata(&n, plain.x.data(), plain.y.data()); }), std::nullopt);
    EXPECT_EQ(chain.x, plain.x) << c;
    EXPECT_EQ(chain.y, plain.y) << c;
  }
}

TEST(Hximpat, NegativeRadiusActsAsItsMagnitude) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const std::int32_t n = 20;
  Pattern start{std::vector<double>(n, 0.5), std::vector<double>(n, 0.5)};
  Pattern negative = start, positive = start;
  scripted::seed(2);
  ASSERT_EQ(strauss(n, negative, {0.2, -0.15, 0}), std::nullopt);
  const std::size_t draws = scripted::draws();
  scripted::seed(2);
  ASSERT_EQ(strauss(n, positive, {0.2, 0.15, 0}), std::nullopt);
  EXPECT_EQ(scripted::draws(), draws);
  EXPECT_GT(draws, 4u * 4 * n);  // some proposal was rejected, so r took effect
  EXPECT_EQ(negative.x, positive.x);
  EXPECT_EQ(negative.y, positive.y);
}

// c = 0 with r beyond the diagonal of the unit square: the other point (or
// the copy of point 0) always lies within r, so no proposal is accepted. The
// call gives up after the bound, saves the stream, and restores the pattern.
TEST(Hximpat, GivesUpAfterTheProposalBound) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  scripted::seed(4);
  Pattern p{{0.25, 0.75}, {0.5, 0.5}};
  EXPECT_EQ(strauss(2, p, {0.0, 2.0, 0}), "Too many rejected proposals in one step");
  EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::seed_out, Event::recover}));
  EXPECT_EQ(scripted::draws(), 1u + 3u * hxpp::max_proposals_per_step);
  EXPECT_EQ(p.x, (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(p.y, (std::vector<double>{0.5, 0.5}));
}

}  // namespace
