/*
 * Checks Monte Carlo envelope tests built on summary functions of point patterns, alone and
 * combined. A master stream yields one seed per simulated pattern, simulate_summary_curves turns a
 * range of seeds into one Curves block per function, and summary_tests compares an observed curve
 * with the simulated ones. The tests cover the rejection rate under the uniform model,
 * independence from thread count and seed range, the bin count in a window, and the verdict on a
 * lattice. Curves are stored pattern after pattern, bins values each, and both the slicing and the
 * memory comparisons depend on that layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/error.h"
#include "analysis/seeds.h"
#include "analysis/summary_envelope.h"

namespace {

using namespace hxpp::analysis;

// Shared setup on the unit square: 20 bins up to 0.2 are 0.01 wide each. A test that uses a window
// must replace the region as well.
SummaryEnvelopeSpec spec_of(std::vector<SummaryKind> functions, std::int32_t n) {
  SummaryEnvelopeSpec spec;
  spec.region = {0, 1, 0, 1};
  spec.n = n;
  spec.settings.bins.nbins = 20;
  spec.settings.bins.rmax = 0.2;
  spec.settings.nx = spec.settings.ny = 32;
  spec.functions = std::move(functions);
  return spec;
}

#ifdef HXPP_TESTS_UNDER_SANITIZER
// Fewer patterns widen the accepted band, because the tolerance below is computed from this count:
// 3 standard errors are about 0.065 for 100 patterns and 0.029 for 500.
constexpr int level_patterns = 100;
#else
constexpr int level_patterns = 500;
#endif

// Level under the uniform null: blocks of 20 uniform patterns, the first the
// "observed" one, 19 simulations (so p <= 0.05 has probability 0.05 for an
// exact test), for each function alone and for L, G, F combined.
TEST(SummaryEnvelope, LevelUnderTheUniformModel) {
  // L, G and F must stay first and in this order: the combined test takes entries 0 to 2 of this
  // list and of the curves, and the names at the end follow the same order.
  const std::vector<SummaryKind> all{SummaryKind::L, SummaryKind::G, SummaryKind::F,
                                     SummaryKind::J, SummaryKind::g};
  const SummaryEnvelopeSpec spec = spec_of(all, 50);
  hxpp::core::MtStream master(2024);
  const std::int64_t s = 19, block = s + 1;
  // One seed per pattern: 500 blocks of 20 make 10000 seeds, simulated once and then shared by the
  // single and the combined tests.
  const std::vector<std::int32_t> seeds = simulation_seeds(master, level_patterns * block);
  const std::vector<Curves> curves =
      simulate_summary_curves(spec, seeds, 0, static_cast<std::int64_t>(seeds.size()), 0);
  SummaryEstimator est(spec.region, nullptr, spec.settings);
  // Copies count whole curves of function f, starting at pattern from. With 20 bins, pattern 40
  // starts at value 800.
  const auto slice = [&](std::size_t f, std::int64_t from, std::int64_t count) {
    const Curves &c = curves[f];
    return std::vector<double>(c.values.begin() + from * c.bins,
                               c.values.begin() + (from + count) * c.bins);
  };
  TestOptions options;
  std::vector<int> rejected(all.size() + 1, 0);
  for (int r = 0; r < level_patterns; ++r) {
    // Blocks do not overlap, so the repetitions are independent. For r = 2 the observed pattern is
    // number 40 and its simulations are 41 to 59.
    const std::int64_t first = r * block;
    // Each function alone.
    for (std::size_t f = 0; f < all.size(); ++f) {
      SummaryEnvelopeSpec one = spec;
      one.functions = {all[f]};
      SummaryCurve obs;
      obs.kind = all[f];
      obs.t = est.t();
      obs.value = slice(f, first, 1);
      Curves sims{curves[f].bins, s, slice(f, first + 1, s)};
      const SummaryEnvelopeResult res = summary_tests(one, {obs}, {sims}, s, options);
      // A rank among 20 curves gives a p of at least 1/20 = 0.05, so equality has to count as a
      // rejection.
      if (res.verdict.p <= options.alpha) ++rejected[f];
    }
    // L, G and F together.
    SummaryEnvelopeSpec three = spec;
    three.functions = {SummaryKind::L, SummaryKind::G, SummaryKind::F};
    std::vector<SummaryCurve> obs(3);
    std::vector<Curves> sims(3);
    for (std::size_t f = 0; f < 3; ++f) {
      obs[f].kind = all[f];
      obs[f].t = est.t();
      obs[f].value = slice(f, first, 1);
      sims[f] = {curves[f].bins, s, slice(f, first + 1, s)};
    }
    const SummaryEnvelopeResult res = summary_tests(three, obs, sims, s, options);
    ASSERT_TRUE(res.combined_test);
    // The graphical property of the combined envelopes.
    bool left = false;
    // A nonzero mark in any function's row means that the observed curve leaves its envelope
    // there. The two checks below together require this to happen exactly when the combined p is
    // at most alpha.
    for (const auto &o : res.combined.outside)
      for (int v : o) left = left || v != 0;
    if (res.combined.p <= options.alpha) {
      ++rejected[all.size()];
      EXPECT_TRUE(left) << "pattern " << r;
    }
    if (!left) {
      EXPECT_GT(res.combined.p, options.alpha) << "pattern " << r;
    }
  }
  // Binomial standard error of a rejection rate of 0.05 over level_patterns independent trials.
  const double se = std::sqrt(0.05 * 0.95 / level_patterns);
  const char *names[] = {"L", "G", "F", "J", "g", "L,G,F combined"};
  for (std::size_t f = 0; f <= all.size(); ++f) {
    const double level = static_cast<double>(rejected[f]) / level_patterns;
    RecordProperty(std::string("level_") + names[f], std::to_string(level));
    EXPECT_NEAR(level, 0.05, 3 * se) << names[f];
  }
}

TEST(SummaryEnvelope, SameCurvesForThreadsAndChunks) {
  const SummaryEnvelopeSpec spec = spec_of({SummaryKind::G, SummaryKind::F, SummaryKind::g}, 60);
  hxpp::core::MtStream master(5);
  const std::vector<std::int32_t> seeds = simulation_seeds(master, 30);
  const std::vector<Curves> one = simulate_summary_curves(spec, seeds, 0, 30, 1);
  const std::vector<Curves> many = simulate_summary_curves(spec, seeds, 0, 30, 4);
  // Starts at seed 10, so its first curve must match curve 10 of the full run, which lies 10 *
  // bins values in. This lets a long run be split into chunks.
  const std::vector<Curves> tail = simulate_summary_curves(spec, seeds, 10, 30, 3);
  for (std::size_t f = 0; f < one.size(); ++f) {
    EXPECT_EQ(0, std::memcmp(one[f].values.data(), many[f].values.data(),
                             one[f].values.size() * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(one[f].values.data() + 10 * one[f].bins, tail[f].values.data(),
                             tail[f].values.size() * sizeof(double)));
  }
}

TEST(SummaryEnvelope, LInAWindowKeepsItsBinsBesideTheOthers) {
  // rmax 0.3 with 25 bins: (25 / 0.3) 0.3 rounds below 25, and L-hat's rmax
  // is raised a little to keep every bin; the other functions follow it.
  SummaryEnvelopeSpec spec = spec_of({SummaryKind::L, SummaryKind::G}, 40);
  // Two rings of four corners each: a 1.2 by 1.7 rectangle and a 0.6 by 0.3 one within it.
  spec.window = std::make_shared<Window>(make_window(
      {-0.1, 1.1, 1.1, -0.1, 0.2, 0.8, 0.8, 0.2}, {-0.1, -0.1, 1.6, 1.6, 1.2, 1.2, 1.5, 1.5}, {4, 4}));
  // The region has to follow the window; the unit square set by spec_of does not cover it.
  spec.region = spec.window->box;
  spec.settings.bins.nbins = 25;
  spec.settings.bins.rmax = 0.3;
  hxpp::core::MtStream master(17);
  const std::vector<std::int32_t> seeds = simulation_seeds(master, 3);
  const std::vector<Curves> curves = simulate_summary_curves(spec, seeds, 0, 3, 1);
  EXPECT_EQ(curves[0].bins, 25);
  EXPECT_EQ(curves[1].bins, 25);
}

TEST(SummaryEnvelope, RegularPatternIsFound) {
  // A lattice of 100 points against the uniform model: G, F and combined reject.
  std::vector<double> x, y;
  // Neighbours are 0.1 apart, so no nearest-neighbour distance falls clearly below 0.1 and G stays
  // near 0 where uniform points already have close neighbours.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      x.push_back(0.05 + 0.1 * i);
      y.push_back(0.05 + 0.1 * j);
    }
  SummaryEnvelopeSpec spec = spec_of({SummaryKind::L, SummaryKind::G, SummaryKind::F}, 100);
  hxpp::core::MtStream master(1);
  const SummaryEnvelopeResult r = run_summary_envelope(spec, x.data(), y.data(), master, 99, {}, 0);
  EXPECT_LE(r.combined.p, 0.05);
  EXPECT_EQ(r.verdict.kind, Verdict::Kind::regular) << r.verdict.detail;
  EXPECT_NE(r.verdict.detail.find("G below its envelope"), std::string::npos) << r.verdict.detail;
  TestOptions bad;
  // This choice of deviation is refused for a set that includes G and F.
  bad.deviation = DeviationFrom::t;
  hxpp::core::MtStream again(1);
  EXPECT_THROW(run_summary_envelope(spec, x.data(), y.data(), again, 19, bad, 0), Error);
}

}  // namespace
