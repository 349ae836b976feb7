// Properties of the inhibition and Strauss patterns over R-compatible
// streams: the hard core holds, and the interaction parameter thins close
// pairs in the direction it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/region_fixture.h"

namespace {

struct Pattern {
  std::vector<double> x, y;
  explicit Pattern(std::size_t n) : x(n), y(n) {}
};

// Pairs closer than r, with the squared distances formed as the library does.
int close_pairs(const Pattern &p, double r) {
  int pairs = 0;
  for (std::size_t i = 0; i < p.x.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const double dx = p.x[i] - p.x[j];
      const double dy = p.y[i] - p.y[j];
      if (dx * dx + dy * dy < r * r) ++pairs;
    }
  return pairs;
}

void inhibit(Pattern &p, double r) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  ASSERT_EQ(scripted::call([&] { hximmat(&n, p.x.data(), p.y.data(), &r); }), std::nullopt);
}

void uniform(Pattern &p) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  ASSERT_EQ(scripted::call([&] { hxpdata(&n, p.x.data(), p.y.data()); }), std::nullopt);
}

void strauss(Pattern &p, double c, double r, std::int32_t longrun) {
  std::int32_t n = static_cast<std::int32_t>(p.x.size());
  ASSERT_EQ(scripted::call([&] { hximpat(&n, p.x.data(), p.y.data(), &c, &r, &longrun); }),
            std::nullopt);
}

TEST(InhibitionPattern, KeepsEveryPairAtLeastRApartInsideTheRegion) {
  ASSERT_EQ(fixture::set_region({0, 2, -1, 0}), std::nullopt);
  const double r = 0.12;
  for (std::int32_t seed = 1; seed <= 20; ++seed) {
    scripted::seed(seed);
    Pattern p(60);  // well below the 90 or so that sequential placement fits here
    inhibit(p, r);
    EXPECT_EQ(close_pairs(p, r), 0) << seed;
    EXPECT_GT(scripted::draws(), 2u * 60) << seed;  // rejections did happen
    for (std::size_t i = 0; i < p.x.size(); ++i) {
      EXPECT_TRUE(p.x[i] >= 0 && p.x[i] < 2) << seed;
      EXPECT_TRUE(p.y[i] >= -1 && p.y[i] < 0) << seed;
    }
  }
}

TEST(StraussPattern, HardCoreChainKeepsNoPairCloserThanR) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const double r = 0.1;
  for (std::int32_t seed = 1; seed <= 10; ++seed) {
    scripted::seed(seed);
    Pattern p(40);
    inhibit(p, r);
    const Pattern start = p;
    strauss(p, 0.0, r, 1);
    EXPECT_EQ(close_pairs(p, r), 0) << seed;
    // 1600 steps replace every point with near certainty.
    for (std::size_t i = 0; i < p.x.size(); ++i) EXPECT_NE(p.x[i], start.x[i]) << seed;
  }
}

// Mean number of pairs closer than r over independent runs from uniform
// starts: about 13 for uniform points (c = 1, 30 points, r = 0.1 in the unit
// square), fewer for smaller c, none at the hard core.
TEST(StraussPattern, CloserPairsBecomeRarerAsTheInteractionFalls) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const double r = 0.1;
  const int runs = 40;
  std::vector<double> mean;
  scripted::seed(2024);
  for (double c : {1.0, 0.7, 0.3, 0.05, 0.0}) {
    int total = 0;
    for (int run = 0; run < runs; ++run) {
      Pattern p(30);
      uniform(p);
      strauss(p, c, r, 1);
      total += close_pairs(p, r);
    }
    mean.push_back(static_cast<double>(total) / runs);
  }
  EXPECT_GT(mean[0], 9.0);
  for (std::size_t k = 1; k < mean.size(); ++k)
    EXPECT_LT(mean[k], 0.85 * mean[k - 1]) << "c index " << k;
  EXPECT_EQ(mean.back(), 0.0);
}

}  // namespace
