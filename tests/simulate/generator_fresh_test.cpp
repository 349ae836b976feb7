// The built-in generator as the library loads it: a process of its own with a
// single test, so that nothing has drawn before it.
#include <gtest/gtest.h>

#include "hxpp.h"

TEST(FreshGenerator, StartsFromState1274) {
  EXPECT_EQ(ppseeds_, 1274);
  EXPECT_EQ(ranf_(), 21412118.0f * 0x1p-31f);  // 1274 * 16807, times 2^-31
}
