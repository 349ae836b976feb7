/*
 * Tests a fitted model by Monte Carlo and corrects the naive p-value by refitting every
 * second-stage pattern. run_two_stage fits the data, draws the whole seed vector at once and
 * computes the stage-1 curves and stage-2 p-values; combine_two_stage joins these parts and lets
 * adjust form the corrected p-value, envelope and verdict. Both stages build their curve requests
 * through fitted_envelope_spec and index the same seed vector, so a second-stage pattern's seeds
 * do not depend on which others are computed with it.
 */
#include "two_stage.h"

#include <algorithm>
#include <cmath>

#include "error.h"
#include "parallel.h"
#include "seeds.h"
#include "text.h"

namespace hxpp::analysis {

void check_two_stage_spec(const TwoStageSpec &spec) {
  check_fit_spec(spec.fit);
  check_lhat_settings(spec.lhat);
  check_test_options(spec.options);
}

EnvelopeSpec fitted_envelope_spec(const TwoStageSpec &spec, const Model &model) {
  EnvelopeSpec e;
  e.model = model;
  e.region = spec.fit.region;
  e.n = spec.fit.n;
  e.lhat = spec.lhat;
  // The grid form stays on only when the L-hat settings and the fit both allow it.
  e.lhat.grid = e.lhat.grid && spec.fit.grid;
  e.window = spec.fit.window;
  return e;
}

namespace {

// The bounds come first: with both counts at most 100000, the seed total is at most 300000 and
// cannot overflow. For s1 = 99 and s2 = 19 the vector must hold 137 seeds.
void check_sizes(std::int64_t s1, std::int64_t s2, std::size_t seeds) {
  if (s1 < 1 || s1 > 100000) argument_error("nsim", "must lie between 1 and 100000");
  if (s2 < 1 || s2 > 100000) argument_error("nsim2", "must lie between 1 and 100000");
  if (seeds != static_cast<std::size_t>(s1 + 2 * s2))
    throw Error("a two-stage test needs s1 + 2 s2 = " + std::to_string(s1 + 2 * s2) +
                " seeds, not " + std::to_string(seeds));
}

Lhat observed_lhat(const EnvelopeSpec &e, const double *x, const double *y, unsigned threads) {
  return e.window ? estimate_lhat(*e.window, x, y, e.n, e.lhat, threads)
                  : estimate_lhat(e.region, x, y, e.n, e.lhat, threads);
}

// The smallest count c of the p_j at most p_0 for which the adjusted p
// exceeds alpha: c / (s2 + 1) <= alpha exactly when c < limit.
std::int64_t rejection_limit(double alpha, std::int64_t s2) {
  const double d = static_cast<double>(s2 + 1);
  // The product can round to the wrong side of a whole number, so the loops settle c with the same
  // division that forms the adjusted p-value. With alpha = 0.05 and s2 = 99 the result is 5: 5 /
  // 100 rejects, 6 / 100 does not.
  auto c = static_cast<std::int64_t>(std::floor(alpha * d));
  while (c > 0 && static_cast<double>(c) / d > alpha) --c;
  while (static_cast<double>(c + 1) / d <= alpha) ++c;
  return c;  // 1 + #{p_j <= p_0} <= c rejects
}

}  // namespace

std::vector<double> second_stage_p(const TwoStageSpec &spec, const std::vector<double> &fitted,
                                   const std::vector<std::int32_t> &seeds, std::int64_t s1,
                                   std::int64_t s2, std::int64_t j0, std::int64_t j1,
                                   unsigned threads, const Progress &progress) {
  check_two_stage_spec(spec);
  check_sizes(s1, s2, seeds.size());
  // An empty range, j0 == j1, is accepted.
  if (j0 < 0 || j1 < j0 || j1 > s2)
    throw Error("patterns " + std::to_string(j0) + " .. " + std::to_string(j1) +
                " do not lie within the " + std::to_string(s2) + " second-stage patterns");
  const Model model = fitted_model(spec.fit, fitted);
  const std::int64_t count = j1 - j0;
  std::vector<double> p(static_cast<std::size_t>(count));
  const unsigned workers = worker_count(threads, count);
  // One set of buffers per worker, picked by w, lets concurrent tasks run without sharing and
  // reuses the storage from pattern to pattern.
  std::vector<std::vector<double>> xs(workers), ys(workers);
  std::vector<Workspace> works(workers);
  std::vector<WindowWork> wworks(workers);
  // j is the pattern's number in the whole second stage, not within the chunk: with s1 = 99,
  // pattern 3 takes seeds 105 and 106.
  auto seed_of = [&](std::int64_t j, int which) {
    return seeds[static_cast<std::size_t>(s1 + 2 * j + which)];
  };
  parallel_tasks(
      count, threads,
      [&](std::int64_t i, unsigned w) {
        const std::int64_t j = j0 + i;
        auto &x = xs[w], &y = ys[w];
        x.resize(static_cast<std::size_t>(spec.fit.n));
        y.resize(x.size());
        simulate_fitted(spec.fit, model, seed_of(j, 0), x.data(), y.data(), works[w], wworks[w]);
        const Estimate e = fit_estimate(spec.fit, x.data(), y.data());
        // The pattern's own fit replaces the data's from here on; treating it just as the data
        // were treated is what makes p_j comparable with p_0.
        const EnvelopeSpec env = fitted_envelope_spec(spec, fitted_model(spec.fit, e.values));
        // One thread here and in simulate_curves below, since the patterns themselves are already
        // spread over the workers.
        const Lhat obs = observed_lhat(env, x.data(), y.data(), 1);
        core::MtStream master(seed_of(j, 1));
        const std::vector<std::int32_t> inner = simulation_seeds(master, s1);
        const Curves curves = simulate_curves(env, inner, 0, s1, 1);
        // Each task writes only its own slot, so no lock is needed. The test takes the same
        // arguments as in stage 1.
        p[static_cast<std::size_t>(i)] =
            global_tests(obs.t, obs.lhat, curves.values, s1, false, spec.options).p();
      },
      [&](std::int64_t i) {
        return "second-stage pattern " + std::to_string(j0 + i + 1) + " (seed " +
               std::to_string(seed_of(j0 + i, 0)) + ")";
      },
      progress);
  return p;
}

namespace {

// Needs the model, the stage-1 tests and curves, s1, s2 and second_p already set in r.
void adjust(TwoStageResult &r, const TwoStageSpec &spec) {
  const std::int64_t s1 = r.s1, s2 = r.s2;
  if (static_cast<std::int64_t>(r.second_p.size()) != s2)
    throw Error("the second stage holds " + std::to_string(r.second_p.size()) +
                " p-values, not " + std::to_string(s2));
  r.p_first = r.first.tests.p();
  std::int64_t below = 0;
  for (double pj : r.second_p)
    if (pj <= r.p_first) ++below;
  // The 1 counts the data, and ties count against rejection. With s2 = 19 and no p_j at or below
  // p_0, the result is 1 / 20 = 0.05.
  r.p_adjusted = static_cast<double>(1 + below) / static_cast<double>(s2 + 1);

  const double alpha = spec.options.alpha;
  const std::int64_t limit = rejection_limit(alpha, s2);
  const std::string fitted = "the fitted " + r.model.describe();
  Verdict v;
  // Reached when alpha < 1 / (s2 + 1), as for alpha = 0.05 and s2 = 18, where the smallest
  // adjusted p is 1 / 19. The envelope then stays the unadjusted one.
  if (limit < 1) {
    r.alpha_adjusted = 0;
    r.adjusted = r.first.tests;
    v.kind = Verdict::Kind::too_few_simulations;
    v.p = r.p_adjusted;
    v.text = "no verdict: alpha = " + short_text(alpha) + " needs more than " +
             std::to_string(s2) + " second-stage patterns";
    v.detail = "two-stage test: no adjusted p-value can be at most alpha";
    r.verdict = v;
    return;
  }
  // The data reject exactly when p_0 < the limit-th smallest p_j: the
  // largest stage-1 p-value below it is (k - 1) / (s1 + 1).
  std::vector<double> sorted = r.second_p;
  std::sort(sorted.begin(), sorted.end());
  const double d1 = static_cast<double>(s1 + 1);
  // Rounding recovers the whole numerator of a p-value stored as a double: with s1 = 99, a p_j of
  // 0.04 gives k = 4 and alpha* = 0.03. For alpha below 1 the limit is at most s2, so the index
  // stays inside the vector.
  const auto k = static_cast<std::int64_t>(std::llround(sorted[static_cast<std::size_t>(limit - 1)] * d1));
  r.alpha_adjusted = static_cast<double>(k - 1) / d1;
  TestOptions o = spec.options;
  // With s1 = 99 and k = 1, alpha* is reported as 0 while the test runs at 0.005, half of 1 / 100.
  o.alpha = k > 1 ? r.alpha_adjusted : 0.5 / d1;  // below every p-value: nothing leaves
  const auto &obs = r.first.observed;
  // Only the level changes; the stage-1 curves are reused, so nothing is simulated again.
  r.adjusted = global_tests(obs.t, obs.lhat, r.first.curves.values, s1, false, o);
  v = verdict(r.adjusted, obs.lhat, r.model);
  // The adjusted p-value decides whether the model is rejected; the envelope's verdict supplies
  // the direction and the detail.
  const bool rejects = r.p_adjusted <= alpha;
  if (!rejects) {
    v.kind = Verdict::Kind::consistent;
    v.text = "consistent with " + fitted;
  } else {
    const bool above = v.kind == Verdict::Kind::clustered;
    v.text = std::string("more ") + (above ? "clustered" : "regular") + " than " + fitted;
  }
  v.p = r.p_adjusted;
  // The right side is built before the assignment, so it still ends with the detail that verdict()
  // wrote.
  v.detail = "two-stage test p = " + short_text(r.p_adjusted) + " (" + std::to_string(s2) +
             " refitted patterns of " + std::to_string(s1) + " simulations each; envelope at " +
             "alpha* = " + short_text(r.alpha_adjusted) + "); first stage: " + v.detail;
  r.verdict = v;
}

}  // namespace

TwoStageResult combine_two_stage(const TwoStageSpec &spec, Estimate fit, Lhat observed,
                                 Curves first, std::vector<std::int32_t> seeds, std::int64_t s1,
                                 std::int64_t s2, std::vector<double> second_p) {
  check_two_stage_spec(spec);
  check_sizes(s1, s2, seeds.size());
  if (first.count != s1 || observed.lhat.size() != static_cast<std::size_t>(first.bins))
    throw Error("the stage-1 curves do not match the data's L-hat and s1");
  TwoStageResult r;
  r.s1 = s1;
  r.s2 = s2;
  // Reads fit.values, so it must come before fit is moved.
  r.model = fitted_model(spec.fit, fit.values);
  r.fit = std::move(fit);
  r.seeds = std::move(seeds);
  r.second_p = std::move(second_p);
  r.first.observed = std::move(observed);
  // Copies from r.seeds because the parameter has already been moved from.
  r.first.seeds.assign(r.seeds.begin(), r.seeds.begin() + s1);
  r.first.curves = std::move(first);
  r.first.tests = global_tests(r.first.observed.t, r.first.observed.lhat, r.first.curves.values,
                               s1, false, spec.options);
  r.first.verdict = verdict(r.first.tests, r.first.observed.lhat, r.model);
  // Comes last, as it reads the stage-1 tests, curves and model filled in above.
  adjust(r, spec);
  return r;
}

TwoStageResult run_two_stage(const TwoStageSpec &spec, const double *x, const double *y,
                             core::Stream &master, std::int64_t s1, std::int64_t s2,
                             unsigned threads, const Progress &progress) {
  check_two_stage_spec(spec);
  // Rejects bad counts before the fit and the simulations are paid for.
  check_sizes(s1, s2, static_cast<std::size_t>(s1 + 2 * s2));
  Estimate fit = fit_estimate(spec.fit, x, y);
  const EnvelopeSpec env = fitted_envelope_spec(spec, fitted_model(spec.fit, fit.values));
  check_envelope_spec(env);
  std::vector<std::int32_t> seeds = simulation_seeds(master, s1 + 2 * s2);
  // Progress counts simulations: s1 in stage 1, s1 + 1 for each stage-2 pattern.
  const std::int64_t total = s1 + s2 * (s1 + 1);
  // Maps a stage's own count onto the whole run and hands back what the caller's progress returns.
  // With s1 = 99 and s2 = 19 the total is 1999, and three finished stage-2 patterns report 99 + 3
  // * 100 = 399.
  auto stage = [&](std::int64_t offset, std::int64_t weight) -> Progress {
    if (!progress) return {};
    return [&progress, offset, weight, total](std::int64_t done, std::int64_t) {
      return progress(offset + done * weight, total);
    };
  };
  const Lhat observed = observed_lhat(env, x, y, threads);
  Curves first = simulate_curves(env, seeds, 0, s1, threads, stage(0, 1));
  // Uses fit.values, so fit may be moved only afterwards.
  std::vector<double> second =
      second_stage_p(spec, fit.values, seeds, s1, s2, 0, s2, threads, stage(s1, s1 + 1));
  return combine_two_stage(spec, std::move(fit), observed, std::move(first), std::move(seeds), s1,
                           s2, std::move(second));
}

}  // namespace hxpp::analysis
