// The bins the layer gives the routine: every bin asked for below half the
// diagonal, whatever the rounding of nbins / rmax; settings and regions the
// estimate cannot be computed for refused with the reason before any work,
// in L-hat and envelopes alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/error.h"
#include "analysis/estimate.h"
#include "core/core.h"

namespace {

using namespace hxpp::analysis;

TEST(Bins, NoBinIsLostToRounding) {
  const Region unit{0, 1, 0, 1};
  const double h = std::sqrt(2.0) * 0.5;
  int raised = 0;
  std::vector<double> x(2, 0.5), y(2, 0.5), lhat;
  for (std::int32_t nbins = 10; nbins <= 500; nbins += 7)
    for (int k = 1; k <= 70; ++k) {
      const double rmax = k / 100.0;  // 0.01 .. 0.7, below the half diagonal
      const LhatSettings asked{nbins, rmax};
      const LhatSettings s = routine_settings(unit, asked);
      ASSERT_GE(s.rmax, rmax);
      ASSERT_LE(s.rmax, rmax * (1 + 1e-14)) << nbins << " bins, rmax " << rmax;
      raised += s.rmax != rmax;
      // The routine itself uses every bin with the raised rmax.
      std::int32_t used = nbins;
      double dmin = 0, maxdev = 0;
      lhat.assign(static_cast<std::size_t>(nbins), 0.0);
      ASSERT_TRUE(hxpp::core::khat_rect(unit, x.data(), y.data(), 2, used, lhat.data(), dmin,
                                        maxdev, s.rmax).ok());
      ASSERT_EQ(used, nbins) << nbins << " bins, rmax " << rmax;
      ASSERT_EQ(bins_used(unit, asked), nbins);
      ASSERT_EQ(bin_ends(unit, asked).size(), static_cast<std::size_t>(nbins));
      ASSERT_LT(s.rmax, h);
    }
  EXPECT_GT(raised, 0);  // lhat(cells, rmax = 0.19) is one of them
  EXPECT_GT(routine_settings(unit, {100, 0.19}).rmax, 0.19);
  // Beyond half the diagonal the routine's own rule stands.
  EXPECT_EQ(bins_used(unit, {10, 2.0}), 3);
  EXPECT_EQ(routine_settings(unit, {10, 2.0}).rmax, 2.0);
}

TEST(Bins, WhatCannotBeComputedIsRefusedWithItsReason) {
  const Region unit{0, 1, 0, 1};
  struct Case {
    const char *name;
    Region region;
    LhatSettings s;
    const char *argument, *words;
  } cases[] = {
      {"no bin", unit, {100, 100}, "rmax", "leaves no bin"},
      {"huge rmax", unit, {100, 1e308}, "rmax", "leaves no bin"},
      {"one bin, far", unit, {1, 0.8}, "rmax", "leaves no bin"},  // (1 / 0.8) 0.707 < 1
      {"bin width underflows", unit, {100, 1e-310}, "rmax", "too small for 100 bins"},
      {"tiny bins", unit, {1000000, 1e-150}, "rmax", "too small"},
      {"tiny region", {0, 1e-200, 0, 1e-200}, {100, 1e-201}, "region", "too small for L-hat"},
      {"huge region", {0, 1e200, 0, 1e200}, {100, 1e199}, "region", "too large for L-hat"},
      {"overflowing sides", {-1e300, 1e300, 0, 1}, {100, 0.25}, "region", "too large for L-hat"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      routine_settings(c.region, c.s);
      ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
      EXPECT_EQ(e.argument(), c.argument);
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
    // L-hat and an envelope refuse alike, before any pair is visited.
    std::vector<double> x = {0, 0}, y = {0, 0};
    std::string lhat_message, envelope_message;
    try {
      estimate_lhat(c.region, x.data(), y.data(), 2, c.s);
    } catch (const Error &e) {
      lhat_message = e.what();
    }
    EnvelopeSpec spec;
    spec.region = c.region;
    spec.n = 2;
    spec.lhat = c.s;
    try {
      check_envelope_spec(spec);
    } catch (const Error &e) {
      envelope_message = e.what();
    }
    EXPECT_FALSE(lhat_message.empty());
    EXPECT_EQ(lhat_message, envelope_message);
  }
}

}  // namespace
