// The library as loaded: no region is usable until hxrect is called.
#include <gtest/gtest.h>

#include <vector>

#include "support/region_fixture.h"

TEST(FreshLibrary, RectangleRoutineRefusedBeforeAnyRegionIsSet) {
  std::vector<double> x(5, -7.0), y(5, -7.0);
  std::int32_t n = 5;
  scripted::script({0.5, 0.5});
  auto err = scripted::call([&] { hxpdata(&n, x.data(), y.data()); });
  ASSERT_EQ(err, fixture::no_region);
  EXPECT_EQ(x, std::vector<double>(5, -7.0));
  EXPECT_EQ(y, std::vector<double>(5, -7.0));
  EXPECT_EQ(scripted::log(), std::vector<scripted::Event>{scripted::Event::recover});
}
