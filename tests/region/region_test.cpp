// Setting the study region and the library's single error report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/region_fixture.h"

namespace {

using scripted::Event;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The bounds are in the order hxrect takes them: x lower, x upper, y lower, y upper.
struct BoundsCase {
  const char *name;
  std::array<double, 4> bounds;
  bool usable;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const BoundsCase &c, std::ostream *os) { *os << c.name; }

class HxrectBounds : public testing::TestWithParam<BoundsCase> {};

// Reversed bounds such as {2, 1} pass because they differ, and so does a NaN pair, since NaN
// equals nothing. Equal infinities are refused although inf - inf is NaN, which a check of the
// width against zero would let through.
TEST_P(HxrectBounds, IsAcceptedExactlyWhenBothWidthsAreNonZero) {
  const auto &c = GetParam();
  auto err = fixture::set_region(c.bounds);
  if (c.usable)
    EXPECT_EQ(err, std::nullopt);
  else
    EXPECT_EQ(err, fixture::no_region);
}

// The usable-region test compares bounds for exact equality, nothing more.
INSTANTIATE_TEST_SUITE_P(
    Cases, HxrectBounds,
    testing::Values(BoundsCase{"plain", {0, 1, 0, 2}, true},
                    BoundsCase{"equal_x", {1, 1, 0, 2}, false},
                    BoundsCase{"equal_y", {0, 1, 3, 3}, false},
                    BoundsCase{"signed_zeros_equal", {-0.0, 0.0, 0, 1}, false},
                    BoundsCase{"reversed", {2, 1, 5, 4}, true},
                    BoundsCase{"nan_bound", {nan, 1, 0, 1}, true},
                    BoundsCase{"nan_pair", {nan, nan, 0, 1}, true},
                    BoundsCase{"infinite_equal", {inf, inf, 0, 1}, false},
                    BoundsCase{"negative", {-3, -1, -9, -2}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Hxrect, ErrorLineIsTheTextANewlineAndANulIn44Bytes) {
  auto err = fixture::set_region({0, 1, 3, 3});
  ASSERT_EQ(err, fixture::no_region);
  const char *buf = scripted::error_buffer();
  // The explicit length 44 (42 characters, newline, NUL) takes the NUL into the comparison; a
  // string built from buf alone would stop before it.
  EXPECT_EQ(std::string(buf, 44), fixture::no_region + "\n" + std::string(1, '\0'));
  for (std::size_t i = 44; i < scripted::error_buffer_size; ++i)
    ASSERT_EQ(buf[i], scripted::sentinel) << "byte " << i << " written";
}

TEST(Hxrect, RejectedBoundsStillReplaceTheRegion) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 1}), std::nullopt);
  // The usable region set just before matters: if the refused bounds were dropped, that unit
  // square would remain and the hxpdata call below would succeed.
  ASSERT_EQ(fixture::set_region({1, 1, 0, 2}), fixture::no_region);
  std::int32_t n = 1;
  double x = 9, y = 9;
  // Enough draws are scripted for one point, yet the log must show the recovery alone: the refusal
  // comes before a draw is taken or x is written.
  scripted::script({0.5, 0.5});
  EXPECT_EQ(scripted::call([&] { hxpdata(&n, &x, &y); }), fixture::no_region);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(scripted::log(), std::vector<Event>{Event::recover});
}

TEST(Hxrect, StoredWidthsAreThoseOfTheNewBounds) {
  ASSERT_EQ(fixture::set_region({0, 1, 0, 2}), std::nullopt);
  std::int32_t n = 1;
  double x = 0, y = 0;
  // Equal draws with different widths tell the axes apart: swapped widths would give x = 1 and y =
  // 0.5.
  scripted::script({0.5, 0.5});
  ASSERT_EQ(scripted::call([&] { hxpdata(&n, &x, &y); }), std::nullopt);
  EXPECT_EQ(x, 0.5);  // 0.5 * width 1
  EXPECT_EQ(y, 1.0);  // 0.5 * width 2
}

}  // namespace
