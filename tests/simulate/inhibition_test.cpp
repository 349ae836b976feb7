// Simple sequential inhibition from the host stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulate/retry_limits.h"
#include "support/region_fixture.h"

namespace {

using scripted::Event;

constexpr double untouched = 3.0;

struct Pattern {
  std::vector<double> x, y;
  explicit Pattern(std::size_t n) : x(n, untouched), y(n, untouched) {}
};

std::optional<std::string> inhibit(std::int32_t n, Pattern &p, double r) {
  return scripted::call([&] { hximmat(&n, p.x.data(), p.y.data(), &r); });
}

std::optional<std::string> uniform(std::int32_t n, Pattern &p) {
  return scripted::call([&] { hxpdata(&n, p.x.data(), p.y.data()); });
}

// Region [0, 8] x [0, 8] with r = 1: every draw below is a multiple of 1/64,
// so each coordinate (u * 8) and each squared distance is exact.
class HximmatByHand : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fixture::set_region({0, 8, 0, 8}), std::nullopt); }
};

TEST_F(HximmatByHand, RedrawsACloseCandidateAndKeepsOneAtExactlyR) {
  scripted::script({
      0.125, 0.125,   // point 0 at (1, 1)
      0.1875, 0.125,  // (1.5, 1): 0.25 from point 0, rejected
      0.25, 0.125,    // (2, 1): exactly 1 from point 0, kept
      0.25, 0.1875,   // (2, 1.5): clear of point 0, 0.5 from point 1, rejected
      0.5, 0.5,       // (4, 4), kept
  });
  Pattern p(3);
  // One draw more than scripted would end the call with "scripted stream exhausted".
  ASSERT_EQ(inhibit(3, p, 1.0), std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(p.y, (std::vector<double>{1, 1, 4}));
  EXPECT_TRUE(scripted::one_bracket());
  EXPECT_EQ(scripted::draws(), 10u);
}

TEST_F(HximmatByHand, OnePointTakesTwoDrawsXFirst) {
  scripted::script({0.25, 0.75});
  Pattern p(2);
  ASSERT_EQ(inhibit(1, p, 100.0), std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{2, untouched}));
  EXPECT_EQ(p.y, (std::vector<double>{6, untouched}));
  EXPECT_TRUE(scripted::one_bracket());
  EXPECT_EQ(scripted::draws(), 2u);
}

TEST_F(HximmatByHand, NoPointsMakesTheBareBracket) {
  for (std::int32_t n : {0, -1, INT32_MIN}) {
    scripted::script({});
    Pattern p(1);
    ASSERT_EQ(inhibit(n, p, 1.0), std::nullopt) << n;
    EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::seed_out})) << n;
    EXPECT_EQ(p.x[0], untouched);
    EXPECT_EQ(p.y[0], untouched);
  }
}

TEST_F(HximmatByHand, ZeroDistanceKeepsEvenCoincidentPoints) {
  scripted::script({0.5, 0.5, 0.5, 0.5});
  Pattern p(2);
  ASSERT_EQ(inhibit(2, p, 0.0), std::nullopt);
  EXPECT_EQ(p.x, (std::vector<double>{4, 4}));
  EXPECT_EQ(scripted::draws(), 4u);
}

TEST(Hximmat, ZeroDistanceIsTheUniformPattern) {
  ASSERT_EQ(fixture::set_region({-3, 7.5, 2, 2.25}), std::nullopt);
  const std::int32_t n = 200;
  Pattern inhibited(n), plain(n);
  scripted::seed(11);
  ASSERT_EQ(inhibit(n, inhibited, 0.0), std::nullopt);
  EXPECT_EQ(scripted::draws(), 2u * n);
  scripted::seed(11);
  ASSERT_EQ(uniform(n, plain), std::nullopt);
  EXPECT_EQ(inhibited.x, plain.x);
  EXPECT_EQ(inhibited.y, plain.y);
}

TEST(Hximmat, NegativeDistanceActsAsItsMagnitude) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  const std::int32_t n = 30;
  Pattern negative(n), positive(n);
  scripted::seed(5);
  ASSERT_EQ(inhibit(n, negative, -0.1), std::nullopt);
  const std::size_t draws = scripted::draws();
  scripted::seed(5);
  ASSERT_EQ(inhibit(n, positive, 0.1), std::nullopt);
  EXPECT_EQ(scripted::draws(), draws);
  EXPECT_GT(draws, 2u * n);  // some candidate was rejected, so r took effect
  EXPECT_EQ(negative.x, positive.x);
  EXPECT_EQ(negative.y, positive.y);
}

TEST(Hximmat, NoRegionMeansNoWriteAndNoStreamCall) {
  fixture::clear_region();
  scripted::script({0.5, 0.5});
  Pattern p(1);
  EXPECT_EQ(inhibit(1, p, 0.1), fixture::no_region);
  EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
  EXPECT_EQ(p.x[0], untouched);
  EXPECT_EQ(p.y[0], untouched);
}

// With r beyond the diagonal of the unit square no second point can ever be
// placed: the call gives up after the bound, with the stream saved first.
TEST(Hximmat, GivesUpAfterTheCandidateBound) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  scripted::seed(3);
  Pattern p(3);
  EXPECT_EQ(inhibit(3, p, 2.0), "Too many rejected candidates for a point");
  EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::seed_out, Event::recover}));
  EXPECT_EQ(scripted::draws(), 2u + 2u * hxpp::max_candidates_per_point);
  EXPECT_TRUE(p.x[0] > 0 && p.x[0] < 1 && p.y[0] > 0 && p.y[0] < 1);
  EXPECT_EQ(p.x[1], untouched);
  EXPECT_EQ(p.y[1], untouched);
  EXPECT_EQ(p.x[2], untouched);
  EXPECT_EQ(p.y[2], untouched);
}

}  // namespace
