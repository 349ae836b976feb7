// The bounding box a cell grid is laid over: only points with both
// coordinates finite count, the first of them starts the box, and a
// pattern without one leaves the box as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "grid/cell_grid.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct BoxCase {
  std::string name;
  std::vector<double> x, y;
  bool any;
  double box[4];  // expected when any; otherwise the untouched sentinel
};

class FiniteBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FiniteBox, CoversTheFinitePointsOnly) {
  const BoxCase &c = GetParam();
  double box[4] = {-7.0, -7.0, -7.0, -7.0};
  const bool any = hxpp::grid::finite_box(c.x.data(), c.y.data(),
                                          static_cast<std::int32_t>(c.x.size()), box);
  EXPECT_EQ(any, c.any);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(box[k], c.any ? c.box[k] : -7.0) << "entry " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FiniteBox,
    ::testing::Values(
        BoxCase{"no_points", {}, {}, false, {}},
        BoxCase{"none_finite", {nan, inf, 1.0}, {1.0, 2.0, -inf}, false, {}},
        BoxCase{"one_point", {0.25}, {-3.0}, true, {0.25, 0.25, -3.0, -3.0}},
        // A non-finite first point must not start the box; a point with
        // one finite coordinate must not widen it.
        BoxCase{"non_finite_first", {nan, 2.0, -1.0, 50.0}, {0.5, 4.0, 3.0, inf}, true,
                {-1.0, 2.0, 3.0, 4.0}},
        BoxCase{"negative_and_large", {-1e300, 3.0, 1e300}, {5.0, -2.5, 0.0}, true,
                {-1e300, 1e300, -2.5, 5.0}}),
    [](const ::testing::TestParamInfo<BoxCase> &i) { return i.param.name; });

}  // namespace
