// The uniform pattern from the host stream.
#include <gtest/gtest.h>

#include <vector>

#include "support/region_fixture.h"

namespace {

using scripted::Event;

// The count goes by address, as hxpdata takes it; x and y must already hold n elements when n is
// positive. std::nullopt means success, otherwise the string is the error text.
std::optional<std::string> draw(std::int32_t n, std::vector<double> &x, std::vector<double> &y) {
  return scripted::call([&] { hxpdata(&n, x.data(), y.data()); });
}

TEST(Hxpdata, MapsEachDrawOntoItsSideXBeforeY) {
  ASSERT_EQ(fixture::set_region({10, 20, -1, 1}), std::nullopt);
  // Draws are consumed in pairs, x then y, so x gets 0, 0.25 and 0.75: 0.25 * 10 + 10 = 12.5.
  scripted::script({0, 0.5, 0.25, 0.999, 0.75, 0.1});
  std::vector<double> x(3), y(3);
  ASSERT_EQ(draw(3, x, y), std::nullopt);
  EXPECT_EQ(x, (std::vector<double>{10, 12.5, 17.5}));
  // Each coordinate is u * width + lower bound, in that order of operations.
  EXPECT_EQ(y, (std::vector<double>{0.5 * 2.0 + -1.0, 0.999 * 2.0 + -1.0, 0.1 * 2.0 + -1.0}));
  EXPECT_EQ(y[0], 0.0);
  EXPECT_DOUBLE_EQ(y[1], 0.998);
  EXPECT_DOUBLE_EQ(y[2], -0.8);
  EXPECT_TRUE(scripted::one_bracket());
  EXPECT_EQ(scripted::draws(), 6u);
}

TEST(Hxpdata, NoPointsStillMakesTheBracket) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  // -2147483647 - 1 spells INT32_MIN, as 2147483648 alone does not fit an int.
  for (std::int32_t n : {0, -1, -2147483647 - 1}) {
    scripted::script({});
    std::vector<double> x(1, 3.0), y(1, 3.0);
    ASSERT_EQ(draw(n, x, y), std::nullopt) << n;
    EXPECT_EQ(scripted::log(), (std::vector<Event>{Event::seed_in, Event::seed_out})) << n;
    EXPECT_EQ(x[0], 3.0);
    EXPECT_EQ(y[0], 3.0);
  }
}

TEST(Hxpdata, ReversedBoundsKeepPointsBetweenTheBounds) {
  ASSERT_EQ(fixture::set_region({2, 1, 5, 4}), std::nullopt);
  scripted::script({0, 0, 0.5, 0.5, 0.999, 0.999});
  std::vector<double> x(3), y(3);
  ASSERT_EQ(draw(3, x, y), std::nullopt);
  // The width is 1 - 2 = -1, so u = 0 gives the first bound, 2, and u = 0.999 gives 1.001. The
  // open end is therefore the smaller bound, hence the strict comparison with it below.
  EXPECT_EQ(x, (std::vector<double>{2, 1.5, 0.999 * -1.0 + 2.0}));
  EXPECT_EQ(y, (std::vector<double>{5, 4.5, 0.999 * -1.0 + 5.0}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(x[i] > 1 && x[i] <= 2);
    EXPECT_TRUE(y[i] > 4 && y[i] <= 5);
  }
}

TEST(Hxpdata, NoRegionMeansNoWriteAndNoStreamCall) {
  fixture::clear_region();
  scripted::script({0.5, 0.5});
  std::vector<double> x(1, 3.0), y(1, 3.0);
  EXPECT_EQ(draw(1, x, y), fixture::no_region);
  // No seed_in is logged: the missing region is refused before the stream is opened.
  EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(y[0], 3.0);
}

TEST(Hxpdata, SuccessiveCallsContinueTheStream) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  scripted::seed(1);
  std::vector<double> x1(4), y1(4), x2(4), y2(4);
  ASSERT_EQ(draw(4, x1, y1), std::nullopt);
  ASSERT_EQ(draw(4, x2, y2), std::nullopt);
  EXPECT_NE(x1, x2);
  // Replaying the seed as one call of 8 points must repeat the two calls of 4, so x of points 4 to
  // 7 equals x2.
  scripted::seed(1);
  std::vector<double> x3(8), y3(8);
  ASSERT_EQ(draw(8, x3, y3), std::nullopt);
  EXPECT_EQ(std::vector<double>(x3.begin() + 4, x3.end()), x2);
}

}  // namespace
