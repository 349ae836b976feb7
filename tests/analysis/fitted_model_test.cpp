// The bootstrap and the two-stage test of a fitted model: the same numbers
// on any number of threads and in any split into chunks, the summary's
// arithmetic, the adjusted p-value's agreement with the adjusted envelope,
// and the errors.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/bootstrap.h"
#include "analysis/error.h"
#include "analysis/seeds.h"
#include "analysis/two_stage.h"
#include "analysis/window.h"
#include "data_sets.h"

namespace {

using namespace hxpp::analysis;

using analysis_test::Points;
using analysis_test::read_data;

// One model setup with the data it is fitted to, so that the Strauss and the cluster model go
// through the same assertions. A test fits spec to points, draws seeds from a master stream and
// compares runs that differ only in threads or chunks; name goes into the failure messages, as the
// loops would otherwise not show which model failed.
struct Case {
  const char *name = "";
  FitSpec spec;
  Points points;
};

// Index 0 is the Strauss case and index 1 the cluster case. The two Errors tests pick their case
// by position, so the order matters.
std::vector<Case> cases() {
  Case strauss, cluster;
  strauss.name = "strauss";
  strauss.points = read_data("japanesepines");
  strauss.spec.kind = ModelKind::strauss;
  strauss.spec.region = {0, 1, 0, 1};
  // The coordinates are later passed as bare pointers, so n has to equal the number of points
  // read.
  strauss.spec.n = strauss.points.n();
  strauss.spec.r = 0.07;
  strauss.spec.ng = 20;
  strauss.spec.longrun = false;
  cluster.name = "cluster";
  cluster.points = read_data("redwood");
  cluster.spec.kind = ModelKind::cluster;
  // Here y runs from -1 to 0, so this case also covers a region whose lower corner is not the
  // origin.
  cluster.spec.region = {0, 1, -1, 0};
  cluster.spec.n = cluster.points.n();
  cluster.spec.contrast.lhat.rmax = 0.25;
  return {strauss, cluster};
}

TEST(Bootstrap, SameOnEveryThreadCountAndInChunks) {
  for (const Case &c : cases()) {
    const Estimate fit = fit_estimate(c.spec, c.points.x.data(), c.points.y.data());
    hxpp::core::MtStream master(7);
    // All seeds are drawn before any replicate runs. Replicate i then depends on seeds[i] alone
    // and not on which thread or chunk handles it.
    const std::vector<std::int32_t> seeds = simulation_seeds(master, 10);
    const auto one = bootstrap_estimates(c.spec, fit.values, seeds, 0, 10, 1);
    const auto many = bootstrap_estimates(c.spec, fit.values, seeds, 0, 10, 4);
    // Ranges are half open: [0, 3) and [3, 10) together cover the ten replicates once. Estimates
    // are stored replicate by replicate, so appending the second chunk restores the order of the
    // full run.
    auto chunked = bootstrap_estimates(c.spec, fit.values, seeds, 0, 3, 2);
    const auto rest = bootstrap_estimates(c.spec, fit.values, seeds, 3, 10, 3);
    chunked.insert(chunked.end(), rest.begin(), rest.end());
    EXPECT_EQ(one, many) << c.name;
    EXPECT_EQ(one, chunked) << c.name;
    // One value per replicate and parameter, so the two-parameter cluster model gives 20.
    EXPECT_EQ(one.size(), 10 * parameter_names(c.spec.kind).size()) << c.name;
    // The whole run from the same master gives the same estimates.
    hxpp::core::MtStream again(7);
    const BootstrapResult r =
        run_bootstrap(c.spec, c.points.x.data(), c.points.y.data(), again, 10, 0.9, 3);
    EXPECT_EQ(r.estimates, one) << c.name;
    EXPECT_EQ(r.summary.parameters.size(), parameter_names(c.spec.kind).size());
    for (const ParameterSummary &p : r.summary.parameters) {
      EXPECT_LE(p.lower, p.upper) << c.name << " " << p.name;
      // A zero standard error would mean that all replicates gave the same estimate, as they would
      // if they shared one seed.
      EXPECT_GT(p.se, 0) << c.name << " " << p.name;
    }
  }
}

TEST(Bootstrap, Summary) {
  // Five replicates of two parameters, rows (mean, radius).
  const std::vector<double> est{1, 10, 2, 20, 3, 30, 4, 40, 5, 50};
  // The arguments are the fitted values, the replicates, their number and the interval's level.
  // Level 0.5 leaves 0.25 in each tail.
  const BootstrapSummary s = summarise_bootstrap(ModelKind::cluster, {2.5, 25}, est, 5, 0.5);
  ASSERT_EQ(s.parameters.size(), 2u);
  const ParameterSummary &m = s.parameters[0];
  EXPECT_EQ(m.name, "mean");
  EXPECT_DOUBLE_EQ(m.mean, 3);
  // The mean of the replicates less the fitted value: 3 - 2.5.
  EXPECT_DOUBLE_EQ(m.bias, 0.5);
  // The squared deviations from 3 add up to 4 + 1 + 0 + 1 + 4 = 10, and the divisor is 5 - 1,
  // hence the root of 2.5.
  EXPECT_DOUBLE_EQ(m.se, std::sqrt(2.5));
  EXPECT_DOUBLE_EQ(m.lower, 2);  // type 7 quantile at 0.25 of 1 .. 5
  EXPECT_DOUBLE_EQ(m.upper, 4);
  EXPECT_DOUBLE_EQ(s.parameters[1].upper, 40);
  // Interpolates between order statistics: position (2 - 1) * 0.3 lies 0.3 of the way from 1 to 2.
  EXPECT_DOUBLE_EQ(quantile_sorted({1, 2}, 0.3), 1.3);
  // Ten values cannot be four replicates of two parameters, so the size mismatch has to throw.
  EXPECT_THROW(summarise_bootstrap(ModelKind::cluster, {2.5, 25}, est, 4, 0.5), Error);
}

TEST(Bootstrap, Errors) {
  Case c = cases()[0];
  hxpp::core::MtStream master(1);
  // Each row breaks one argument and names the one the error must report. Both ends of the level's
  // range are excluded, and NAN is listed because every ordered comparison with it is false.
  struct Bad {
    std::int64_t b;
    double level;
    const char *argument;
  } bad[] = {{1, 0.95, "bootstrap"}, {10, 1, "level"}, {10, 0, "level"}, {10, NAN, "level"}};
  for (const Bad &b : bad) {
    try {
      run_bootstrap(c.spec, c.points.x.data(), c.points.y.data(), master, b.b, b.level, 1);
      // Reached only when the call accepted the bad argument.
      ADD_FAILURE() << b.argument;
    } catch (const Error &e) {
      EXPECT_EQ(e.argument(), b.argument);
    }
  }
  FitSpec uniform = c.spec;
  // The uniform model is refused as a model to fit, and the error names "model" rather than a
  // parameter.
  uniform.kind = ModelKind::uniform;
  EXPECT_THROW(fit_estimate(uniform, c.points.x.data(), c.points.y.data()), Error);
  try {
    check_fit_spec(uniform);
    ADD_FAILURE();
  } catch (const Error &e) {
    EXPECT_EQ(e.argument(), "model");
  }
  const std::vector<std::int32_t> seeds{1, 2, 3};
  // Replicates 2 and 3 are asked for, but the last of the three seeds has index 2.
  EXPECT_THROW(bootstrap_estimates(c.spec, {0.5}, seeds, 2, 4, 1), Error);
  // A stop asked for by the progress callback.
  EXPECT_THROW(bootstrap_estimates(c.spec, {0.5}, seeds, 0, 3, 1,
                                   [](std::int64_t, std::int64_t) { return false; }),
               Cancelled);
}

TEST(TwoStage, SameOnEveryThreadCountAndAdjustedEnvelopeMatches) {
  for (const Case &c : cases()) {
    TwoStageSpec spec;
    spec.fit = c.spec;
    spec.lhat.rmax = 0.25;
    spec.lhat.nbins = 25;
    // With 19 second-stage patterns the smallest adjusted p-value is 1 / (19 + 1) = 0.05.
    const std::int64_t s1 = 19, s2 = 19;
    // Two streams with the same seed, because a run advances its master and a shared one would
    // give the second run other seeds.
    hxpp::core::MtStream m1(11), m2(11);
    const TwoStageResult a =
        run_two_stage(spec, c.points.x.data(), c.points.y.data(), m1, s1, s2, 1);
    const TwoStageResult b =
        run_two_stage(spec, c.points.x.data(), c.points.y.data(), m2, s1, s2, 4);
    EXPECT_EQ(a.second_p, b.second_p) << c.name;
    EXPECT_EQ(a.p_adjusted, b.p_adjusted) << c.name;
    // Stage 2 in two chunks.
    auto chunked = second_stage_p(spec, a.fit.values, a.seeds, s1, s2, 0, 7, 2);
    const auto rest = second_stage_p(spec, a.fit.values, a.seeds, s1, s2, 7, s2, 3);
    chunked.insert(chunked.end(), rest.begin(), rest.end());
    EXPECT_EQ(chunked, a.second_p) << c.name;
    std::int64_t below = 0;
    // Each comparison adds 0 or 1, and ties count. With 3 of the 19 p-values at or below p_first,
    // the adjusted p-value is (1 + 3) / 20 = 0.2.
    for (double p : a.second_p) below += p <= a.p_first;
    EXPECT_EQ(a.p_adjusted, static_cast<double>(1 + below) / (s2 + 1)) << c.name;
    // The data leave the adjusted envelope exactly when the adjusted test rejects.
    EXPECT_EQ(a.p_first <= a.alpha_adjusted, a.p_adjusted <= spec.options.alpha) << c.name;
    // The verdict has to follow the adjusted p-value, not the first-stage one.
    EXPECT_EQ(a.verdict.kind == Verdict::Kind::consistent, a.p_adjusted > spec.options.alpha);
    EXPECT_NE(a.verdict.text.find("the fitted"), std::string::npos) << a.verdict.text;
  }
}

TEST(FittedModels, InAWindow) {
  // An L-shaped window: the unit square without its top-right quarter.
  auto w = std::make_shared<const Window>(
      make_window({0, 1, 1, 0.5, 0.5, 0}, {0, 0, 0.5, 0.5, 1, 1}, {6}));
  FitSpec spec;
  spec.kind = ModelKind::cluster;
  spec.region = w->box;
  spec.window = w;
  spec.n = 60;
  spec.contrast.lhat.rmax = 0.2;
  Points p;
  // The simulation writes through bare pointers, so both vectors need their full size beforehand.
  p.x.resize(60);
  p.y.resize(60);
  WindowWork work;
  // The data come from a cluster model with mean 8 and radius 0.06 under a fixed seed, so the
  // pattern is the same on every run.
  simulate_seeded(fitted_model(spec, {8, 0.06}), *w, 12345, 60, p.x.data(), p.y.data(), work);
  hxpp::core::MtStream m1(2), m2(2);
  const BootstrapResult a = run_bootstrap(spec, p.x.data(), p.y.data(), m1, 6, 0.9, 1);
  const BootstrapResult b = run_bootstrap(spec, p.x.data(), p.y.data(), m2, 6, 0.9, 3);
  EXPECT_EQ(a.estimates, b.estimates);
  TwoStageSpec t;
  t.fit = spec;
  t.lhat.rmax = 0.2;
  t.lhat.nbins = 20;
  hxpp::core::MtStream m3(4);
  const TwoStageResult r = run_two_stage(t, p.x.data(), p.y.data(), m3, 19, 19, 2);
  EXPECT_EQ(r.second_p.size(), 19u);
  // The copy keeps the window, the box and n, so the Strauss fit runs on the same L-shaped
  // pattern.
  FitSpec strauss = spec;
  strauss.kind = ModelKind::strauss;
  strauss.r = 0.05;
  strauss.ng = 20;
  strauss.longrun = false;
  hxpp::core::MtStream m4(5);
  // Only one parameter is estimated for the Strauss model, as r is given, so 4 replicates yield 4
  // values.
  EXPECT_EQ(run_bootstrap(strauss, p.x.data(), p.y.data(), m4, 4, 0.9, 2).estimates.size(), 4u);
}

TEST(TwoStage, Errors) {
  Case c = cases()[1];
  TwoStageSpec spec;
  spec.fit = c.spec;
  spec.lhat.rmax = 0.25;
  hxpp::core::MtStream master(1);
  // Neither stage may have zero simulations; this line empties the first and the next line the
  // second.
  EXPECT_THROW(run_two_stage(spec, c.points.x.data(), c.points.y.data(), master, 0, 9, 1), Error);
  EXPECT_THROW(run_two_stage(spec, c.points.x.data(), c.points.y.data(), master, 9, 0, 1), Error);
  const std::vector<std::int32_t> seeds(5, 1);
  EXPECT_THROW(second_stage_p(spec, {20, 0.08}, seeds, 2, 2, 0, 2, 1), Error);  // 6 seeds needed
  // Too few second-stage patterns for alpha: no verdict.
  hxpp::core::MtStream m(3);
  const TwoStageResult r = run_two_stage(spec, c.points.x.data(), c.points.y.data(), m, 9, 9, 2);
  // Nine patterns allow no adjusted p-value below 1 / (9 + 1) = 0.1, so the run completes but its
  // verdict reports too few simulations.
  EXPECT_EQ(r.verdict.kind, Verdict::Kind::too_few_simulations);
}

}  // namespace
