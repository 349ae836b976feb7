// The host substitute as a standalone program uses it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "hxpp.h"
#include "hxpp_host.hpp"

namespace {

// R 4.x: set.seed(s); runif(3), printed to 7 significant digits.
TEST(StandaloneStream, FollowsRsSetSeedStream) {
  struct Case {
    std::int32_t seed;
    double u[3];
  } cases[] = {{1, {0.2655087, 0.3721239, 0.5728534}},
               {42, {0.9148060, 0.9370754, 0.2861395}}};
  for (const auto &c : cases) {
    hxpp::host::seed(c.seed);
    // The expected values are rounded to seven decimals, so each may differ from the full double
    // by up to half a unit in the last place, 5e-8: 0.2655087 stands for anything from 0.26550865
    // to 0.26550875.
    for (double want : c.u) EXPECT_NEAR(hxpp_host_unif(), want, 5e-8) << "seed " << c.seed;
  }
}

TEST(StandaloneStream, EachThreadHasItsOwnStream) {
  hxpp::host::seed(7);
  const double first = hxpp_host_unif();
  double other = 0;
  // The join ends the thread before the comparison, so its write to other is complete and visible
  // when it is read.
  std::thread([&] {
    hxpp::host::seed(7);
    other = hxpp_host_unif();
  }).join();
  EXPECT_EQ(first, other);
}

TEST(StandaloneGuard, ReturnsTheErrorTextWithoutItsNewline) {
  // Both y bounds are 2, so the rectangle has no height and hxrect reports its error; the x bounds
  // differ and are not the cause.
  const double flat[4] = {0, 1, 2, 2};
  char msg[64];
  auto body = [](void *b) { hxrect(static_cast<const double *>(b)); };
  ASSERT_EQ(hxpp_host_try(body, const_cast<double *>(flat), msg, sizeof msg), 1);
  EXPECT_STREQ(msg, "Not initialized -- need to give a boundary");
  // Eight bytes hold seven characters and the terminating NUL, so the 42-character message is cut
  // to "Not ini" and the return code stays 1.
  char tiny[8];
  ASSERT_EQ(hxpp_host_try(body, const_cast<double *>(flat), tiny, sizeof tiny), 1);
  EXPECT_STREQ(tiny, "Not ini");
}

TEST(StandaloneGuard, CxxCallThrowsAndSucceeds) {
  const double unit[4] = {0, 1, 0, 1};
  const double flat[4] = {0, 0, 0, 1};
  std::int32_t n = 2;
  double x[2], y[2];
  EXPECT_NO_THROW(hxpp::host::call([&] {
    hxrect(unit);
    hxpdata(&n, x, y);
  }));
  EXPECT_THROW(hxpp::host::call([&] { hxrect(flat); }), hxpp::host::error);
  // The guard is released after an error: a later call succeeds.
  EXPECT_NO_THROW(hxpp::host::call([&] { hxrect(unit); }));
}

TEST(StandaloneGuard, NestedGuardsCatchInnermostFirst) {
  // inner_rc starts at -1, a value neither outcome checked here gives, so the 1 expected below
  // must have been stored by the inner guard's return.
  struct Ctx {
    int inner_rc = -1;
    char inner_msg[64];
  } ctx;
  char outer_msg[64] = "";
  auto outer = [](void *p) {
    auto *c = static_cast<Ctx *>(p);
    auto inner = [](void *) {
      const double flat[4] = {0, 0, 0, 1};
      hxrect(flat);
    };
    c->inner_rc = hxpp_host_try(inner, nullptr, c->inner_msg, sizeof c->inner_msg);
  };
  // The inner guard absorbs the error and outer returns normally, hence 0 here; a 1 would mean the
  // error had skipped the inner guard.
  EXPECT_EQ(hxpp_host_try(outer, &ctx, outer_msg, sizeof outer_msg), 0);
  EXPECT_EQ(ctx.inner_rc, 1);
}

TEST(StandaloneGuardDeathTest, ErrorOutsideAnyGuardAbortsWithTheMessage) {
  const double flat[4] = {0, 0, 0, 1};
  EXPECT_DEATH(hxrect(flat), "hxpp: Not initialized -- need to give a boundary");
}

}  // namespace
