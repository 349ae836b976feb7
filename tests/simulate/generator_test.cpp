// The built-in generator: the minimal standard uniform ranf_ and the
// product-of-uniforms Poisson variate ipoiss_. The state is process-wide, so
// every test sets it first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "hxpp.h"
#include "simulate/minimal_standard.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t top_state = 2147483646;  // 2^31 - 2

// Sets the state so that the next ranf_ call stores t.
void store_next(std::int32_t t) { ppseeds_ = minstd::jump(t, -1); }

TEST(Ranf, ReachesThePublishedCheckValue) {
  // Park and Miller (1988): from state 1, the state after 10,000 steps.
  ppseeds_ = 1;
  for (int i = 0; i < 10000; ++i) ranf_();
  EXPECT_EQ(ppseeds_, 1043618065);
}

TEST(Ranf, FirstOutputsFromTheInitialState) {
  ppseeds_ = 1274;
  // 1274 * 16807 = 21412118 needs no reduction and is exact in float.
  EXPECT_EQ(ranf_(), 21412118.0f * 0x1p-31f);
  EXPECT_EQ(ppseeds_, 21412118);
  const float second = ranf_();
  const float third = ranf_();
  EXPECT_EQ(second, minstd::output(minstd::jump(1274, 2)));
  EXPECT_EQ(third, minstd::output(minstd::jump(1274, 3)));
  EXPECT_NEAR(second, 0.579, 5e-4);
  EXPECT_NEAR(third, 0.641, 5e-4);
}

TEST(Ranf, FollowsTheModularReductionAcrossTheRange) {
  // States and outputs against the 64-bit model, from starts spread over the
  // valid range; each run crosses many reductions.
  for (std::int32_t start : {1, 2, 127773, 127774, 16807, 1 << 24, 1 << 30, top_state}) {
    ppseeds_ = start;
    for (int i = 1; i <= 2000; ++i) {
      const float u = ranf_();
      ASSERT_EQ(ppseeds_, minstd::jump(start, i)) << start << " step " << i;
      ASSERT_EQ(u, minstd::output(ppseeds_)) << start << " step " << i;
      ASSERT_TRUE(u >= 0x1p-31f && u <= 1.0f);
    }
  }
}

struct Rounding {
  std::int32_t stored;
  float output;
  const char *why;
};

TEST(Ranf, RoundsTheStoredStateToFloat) {
  const Rounding cases[] = {
      {1, 0x1p-31f, "smallest output"},
      {1 << 24, 0x1p-7f, "2^24, exact"},
      {(1 << 24) + 1, 0x1p-7f, "halfway, ties to even (down)"},
      {(1 << 24) + 3, ((1 << 24) + 4) * 0x1p-31f, "halfway, ties to even (up)"},
      {2147483583, 1.0f - 0x1p-24f, "2^31 - 65: largest float below 1"},
      {2147483584, 1.0f, "2^31 - 64: rounds up to 2^31"},
  };
  for (const auto &c : cases) {
    store_next(c.stored);
    EXPECT_EQ(ranf_(), c.output) << c.why;
    EXPECT_EQ(ppseeds_, c.stored) << c.why;
  }
  // All 63 states 2^31 - 64 .. 2^31 - 2 give exactly 1.
  for (std::int32_t t = 2147483584; t <= top_state; ++t) {
    store_next(t);
    EXPECT_EQ(ranf_(), 1.0f) << t;
  }
}

TEST(Ranf, StepsStatesOutsideTheValidRange) {
  struct {
    std::int32_t state, next;
  } const cases[] = {
      {-1, 2147483647 - 16807},
      {std::numeric_limits<std::int32_t>::min(), 2147483647 - 16807},  // -2^31 = -1 mod m
      {-127773, minstd::jump(-127773, 1)},
      {-2147483647, 0},
      {2147483647, 0},
      {0, 0},
  };
  for (const auto &c : cases) {
    ppseeds_ = c.state;
    EXPECT_EQ(ranf_(), minstd::output(c.next)) << c.state;
    EXPECT_EQ(ppseeds_, c.next) << c.state;
  }
  ppseeds_ = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ranf_(), 0.0f);
  EXPECT_EQ(ppseeds_, 0);
}

TEST(Ipoiss, MeansWithoutMassGiveZeroAfterOneDraw) {
  for (float mean : {0.0f, -0.0f, -1.0f, -1e30f, -inf, nan}) {
    ppseeds_ = 1274;
    EXPECT_EQ(ipoiss_(&mean), 0) << mean;
    EXPECT_EQ(ppseeds_, minstd::jump(1274, 1)) << mean;
  }
  ppseeds_ = 0;  // every draw 0
  const float mean = 3.0f;
  EXPECT_EQ(ipoiss_(&mean), 0);
}

TEST(Ipoiss, TwoCallsWithMeanOneFromTheInitialState) {
  // 0.00997 < exp(-1) ends the first call; 0.579 * 0.641 = 0.371 > exp(-1),
  // and times 0.320 it falls below: 2 after three draws.
  ppseeds_ = 1274;
  const float mean = 1.0f;
  EXPECT_EQ(ipoiss_(&mean), 0);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 1));
  EXPECT_EQ(ipoiss_(&mean), 2);
  EXPECT_EQ(ppseeds_, minstd::jump(1274, 4));
}

TEST(Ipoiss, ComparesWithTheFloatExponential) {
  // exp(-1.25 * 2^-24) lies below 1 - 2^-24 in double but rounds to it in
  // float; a draw of exactly 1 - 2^-24 is then not above the bound.
  const float mean = 1.25f * 0x1p-24f;
  ASSERT_EQ(expf(-mean), 1.0f - 0x1p-24f);
  ASSERT_LT(std::exp(-static_cast<double>(mean)), 1.0 - 0x1p-24);
  store_next(2147483583);  // output 1 - 2^-24
  EXPECT_EQ(ipoiss_(&mean), 0);
  EXPECT_EQ(ppseeds_, 2147483583);
}

TEST(Ipoiss, DrawsCountPlusOneUniformsWithTheRightMean) {
  // Over 20,000 calls from a fixed state: the state advances by the sum of
  // (k + 1), and the sample mean is within 5 standard errors of 3.5.
  ppseeds_ = 12345;
  const float mean = 3.5f;
  std::int64_t steps = 0, total = 0;
  const int calls = 20000;
  for (int i = 0; i < calls; ++i) {
    const std::int32_t k = ipoiss_(&mean);
    ASSERT_GE(k, 0);
    total += k;
    steps += k + 1;
  }
  EXPECT_EQ(ppseeds_, minstd::jump(12345, steps));
  EXPECT_NEAR(static_cast<double>(total) / calls, 3.5, 5 * std::sqrt(3.5 / calls));
}

TEST(Ipoiss, UnderflowingBoundEndsWhenTheProductReachesZero) {
  // From exp(-104) on the float bound is 0: the loop runs until the float
  // product underflows (a product of about e^-104), whatever the mean.
  const float small = 104.0f;
  ASSERT_EQ(expf(-small), 0.0f);
  ppseeds_ = 987654321;
  const std::int32_t k = ipoiss_(&small);
  EXPECT_GT(k, 60);
  EXPECT_EQ(ppseeds_, minstd::jump(987654321, k + 1));
  for (float mean : {1000.0f, 1e30f, inf}) {
    ppseeds_ = 987654321;
    EXPECT_EQ(ipoiss_(&mean), k) << mean;
  }
}

}  // namespace
