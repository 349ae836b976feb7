// Fitted models under their own null, with fixed seeds: the bias of the
// cluster fit against the library's cluster model with known parameters,
// the coverage of the bootstrap's percentile intervals, and the rejection
// rates of the naive and the two-stage test of a fitted model.
//
// The CI run is small and checks only gross faults; HXPP_FITTED_CALIBRATION=1
// runs the full measurement (300 patterns for the levels, 200 data sets of
// 199 replicates for the coverage) and prints the figures that
// docs/fitted-models.md reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/bootstrap.h"
#include "analysis/parallel.h"
#include "analysis/seeds.h"
#include "analysis/simulate.h"
#include "analysis/two_stage.h"

namespace {

using namespace hxpp::analysis;

bool full() {
  const char *s = std::getenv("HXPP_FITTED_CALIBRATION");
  return s && *s && std::string(s) != "0";
}

#ifdef HXPP_REDUCED_CALIBRATION
constexpr int ci_scale = 2;
#else
constexpr int ci_scale = 1;
#endif

// The two models of the checks, n points in the unit square.
FitSpec strauss_spec() {
  FitSpec s;
  s.kind = ModelKind::strauss;
  s.region = {0, 1, 0, 1};
  s.n = 80;
  s.r = 0.06;
  s.ng = 50;
  return s;
}
const std::vector<double> strauss_truth{0.3};

FitSpec cluster_spec() {
  FitSpec s;
  s.kind = ModelKind::cluster;
  s.region = {0, 1, 0, 1};
  s.n = 80;
  s.contrast.lhat.rmax = 0.25;
  return s;
}
const std::vector<double> cluster_truth{10, 0.08};

// Pattern j of the model: seed j of a master MtStream(2024), as simulation
// seeds are drawn (small consecutive seeds would start the cluster model's
// built-in generator with small first variates, hence few parents).
void pattern(const FitSpec &spec, const Model &m, int j, std::vector<double> &x,
             std::vector<double> &y) {
  static const std::vector<std::int32_t> seeds = [] {
    hxpp::core::MtStream master(2024);
    return simulation_seeds(master, 1000);
  }();
  x.resize(static_cast<std::size_t>(spec.n));
  y.resize(x.size());
  Workspace work;
  WindowWork wwork;
  simulate_fitted(spec, m, seeds.at(static_cast<std::size_t>(j)), x.data(), y.data(), work,
                  wwork);
}

double se_of_rate(double p, int count) { return std::sqrt(p * (1 - p) / count); }

TEST(FittedCalibration, ClusterFitBias) {
  struct Setting {
    std::int32_t n;
    double mean, radius;
  };
  const std::vector<Setting> settings =
      full() ? std::vector<Setting>{{80, 10, 0.08}, {62, 26, 0.085}, {200, 20, 0.05},
                                    {80, 5, 0.04}}
             : std::vector<Setting>{{80, 10, 0.08}};
  const int patterns = full() ? 500 : 40 / ci_scale;
  for (const Setting &g : settings) {
    FitSpec spec = cluster_spec();
    spec.n = g.n;
    const Model m = fitted_model(spec, {g.mean, g.radius});
    std::vector<double> est(static_cast<std::size_t>(patterns) * 2);
    parallel_tasks(
        patterns, 0,
        [&](std::int64_t j, unsigned) {
          std::vector<double> x, y;
          pattern(spec, m, static_cast<int>(j), x, y);
          const Estimate e = fit_estimate(spec, x.data(), y.data());
          est[static_cast<std::size_t>(j) * 2] = e.values[0];
          est[static_cast<std::size_t>(j) * 2 + 1] = e.values[1];
        },
        [](std::int64_t j) { return "pattern " + std::to_string(j); });
    const BootstrapSummary s =
        summarise_bootstrap(ModelKind::cluster, {g.mean, g.radius}, est, patterns, 0.5);
    for (const ParameterSummary &p : s.parameters) {
      std::vector<double> v;
      for (int j = 0; j < patterns; ++j)
        v.push_back(est[static_cast<std::size_t>(j) * 2 + (p.name == "mean" ? 0 : 1)]);
      std::sort(v.begin(), v.end());
      std::printf(
          "cluster fit, n %d, mean %g, radius %g: %s estimates over %d patterns: average %.4g "
          "(bias %+.1f%%), median %.4g, quartiles %.4g .. %.4g, sd %.4g\n",
          g.n, g.mean, g.radius, p.name.c_str(), patterns, p.mean, 100 * p.bias / p.estimate,
          quantile_sorted(v, 0.5), p.lower, p.upper, p.se);
      // Gross faults only: the estimates lie near the truth in scale.
      EXPECT_LT(std::fabs(std::log(quantile_sorted(v, 0.5) / p.estimate)), std::log(3.0))
          << p.name;
    }
  }
}

// Coverage of 95% percentile intervals over data sets of the model.
void coverage(const FitSpec &spec, const std::vector<double> &truth, int datasets,
              std::int64_t b) {
  const Model m = fitted_model(spec, truth);
  const std::size_t np = truth.size();
  std::vector<int> covered(np, 0), covered_basic(np, 0);
  std::vector<double> width(np, 0), estimates(static_cast<std::size_t>(datasets) * np);
  std::vector<std::vector<double>> lower(static_cast<std::size_t>(datasets)),
      upper(static_cast<std::size_t>(datasets));
  parallel_tasks(
      datasets, 0,
      [&](std::int64_t j, unsigned) {
        std::vector<double> x, y;
        pattern(spec, m, static_cast<int>(j), x, y);
        hxpp::core::MtStream master(static_cast<std::int32_t>(5000 + j));
        const BootstrapResult r = run_bootstrap(spec, x.data(), y.data(), master, b, 0.95, 1);
        for (std::size_t k = 0; k < np; ++k)
          estimates[static_cast<std::size_t>(j) * np + k] = r.fit.values[k];
        for (const ParameterSummary &p : r.summary.parameters) {
          lower[static_cast<std::size_t>(j)].push_back(p.lower);
          upper[static_cast<std::size_t>(j)].push_back(p.upper);
        }
      },
      [](std::int64_t j) { return "data set " + std::to_string(j); });
  for (int j = 0; j < datasets; ++j)
    for (std::size_t k = 0; k < np; ++k) {
      const double lo = lower[static_cast<std::size_t>(j)][k],
                   hi = upper[static_cast<std::size_t>(j)][k];
      covered[k] += lo <= truth[k] && truth[k] <= hi;
      // The basic interval [2 est - hi, 2 est - lo], beside it for the docs.
      const double est = estimates[static_cast<std::size_t>(j) * np + k];
      covered_basic[k] += 2 * est - hi <= truth[k] && truth[k] <= 2 * est - lo;
      width[k] += hi - lo;
    }
  const auto names = parameter_names(spec.kind);
  for (std::size_t k = 0; k < np; ++k) {
    const double rate = static_cast<double>(covered[k]) / datasets;
    std::printf(
        "bootstrap %s %s = %g (n %d): 95%% percentile intervals (B = %lld) cover it in %d of %d "
        "data sets: %.3f (SE %.3f); average width %.4g; basic intervals cover it in %.3f\n",
        model_name(spec.kind), names[k].c_str(), truth[k], spec.n, static_cast<long long>(b),
        covered[k], datasets, rate, se_of_rate(0.95, datasets), width[k] / datasets,
        static_cast<double>(covered_basic[k]) / datasets);
    if (full()) {
      EXPECT_NEAR(rate, 0.95, 3 * se_of_rate(0.95, datasets)) << names[k];
    }
    EXPECT_GT(rate, 0.5) << names[k];  // gross faults
  }
}

TEST(FittedCalibration, BootstrapCoverage) {
  const int datasets = full() ? 200 : 20 / ci_scale;
  const std::int64_t b = full() ? 199 : 39;
  coverage(strauss_spec(), strauss_truth, datasets, b);
  coverage(cluster_spec(), cluster_truth, datasets, b);
}

// Rejection rates at alpha 0.05 of patterns of the model tested against
// their own fit: naively (stage 1) and by the two-stage test.
void level(const FitSpec &fit, const std::vector<double> &truth, int patterns, std::int64_t s) {
  const Model m = fitted_model(fit, truth);
  TwoStageSpec spec;
  spec.fit = fit;
  spec.lhat.rmax = 0.25;
  std::vector<int> naive(static_cast<std::size_t>(patterns)), adjusted(naive.size());
  parallel_tasks(
      patterns, 0,
      [&](std::int64_t j, unsigned) {
        std::vector<double> x, y;
        pattern(fit, m, static_cast<int>(j), x, y);
        hxpp::core::MtStream master(static_cast<std::int32_t>(9000 + j));
        const TwoStageResult r = run_two_stage(spec, x.data(), y.data(), master, s, s, 1);
        naive[static_cast<std::size_t>(j)] = r.p_first <= 0.05;
        adjusted[static_cast<std::size_t>(j)] = r.p_adjusted <= 0.05;
      },
      [](std::int64_t j) { return "pattern " + std::to_string(j); });
  int a = 0, nv = 0;
  for (int j = 0; j < patterns; ++j) {
    a += adjusted[static_cast<std::size_t>(j)];
    nv += naive[static_cast<std::size_t>(j)];
  }
  const double se = se_of_rate(0.05, patterns);
  std::printf(
      "%s fitted to its own patterns (n %d, truth %s), ERL test at 0.05, %lld x %lld "
      "simulations, %d patterns: naive rate %.3f, two-stage rate %.3f (SE %.3f)\n",
      model_name(fit.kind), fit.n, m.describe().c_str(), static_cast<long long>(s),
      static_cast<long long>(s), patterns, static_cast<double>(nv) / patterns,
      static_cast<double>(a) / patterns, se);
  EXPECT_NEAR(static_cast<double>(a) / patterns, 0.05, 3 * se);
}

TEST(FittedCalibration, TwoStageLevel) {
  const int patterns = full() ? 300 : 60 / ci_scale;
  const std::int64_t s = full() ? 39 : 19;
  level(strauss_spec(), strauss_truth, patterns, s);
  level(cluster_spec(), cluster_truth, patterns, s);
}

}  // namespace
