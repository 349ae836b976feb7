// The parametric bootstrap of a fit: B patterns simulated from the fitted
// model (same n, region or window), each refitted; the spread of the B
// estimates gives standard errors and percentile intervals (Efron &
// Tibshirani 1993, chapters 6 and 13).
//
// Replicate k draws its pattern from seed k (seeds.h), so the estimates do
// not depend on the number of threads, on how the replicates are split into
// chunks, or on which machine runs a chunk. A bootstrap runs in three steps
// that front ends may call separately:
//   1. simulation_seeds(master, B)                                 (seeds.h)
//   2. bootstrap_estimates(spec, fitted, seeds, k0, k1, ...)       chunks anywhere
//   3. summarise_bootstrap(kind, fitted, estimates, B, level)
// run_bootstrap does all three on this machine.
//
// What the intervals mean: the estimator's spread under the fitted model.
// A percentile interval covers the truth at its level when the estimator's
// distribution shifts with the parameter; a biased estimator (the cluster
// mean, cluster_fit.h) shifts the interval too.
#ifndef HXPP_ANALYSIS_BOOTSTRAP_H
#define HXPP_ANALYSIS_BOOTSTRAP_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"
#include "fitted_model.h"
#include "progress.h"

namespace hxpp::analysis {

// The estimates of replicates k0 .. k1 - 1 (k0 <= k1 <= seeds.size()),
// replicate k from seeds[k], row i = replicate k0 + i with one value per
// parameter, on `threads` threads (0: all cores). progress sees replicates
// done; the first failure stops the run and is thrown.
std::vector<double> bootstrap_estimates(const FitSpec &spec, const std::vector<double> &fitted,
                                        const std::vector<std::int32_t> &seeds, std::int64_t k0,
                                        std::int64_t k1, unsigned threads = 0,
                                        const Progress &progress = {});

struct ParameterSummary {
  std::string name;
  double estimate = 0;     // the fit to the data
  double mean = 0;         // of the B estimates
  double bias = 0;         // mean - estimate
  double se = 0;           // standard deviation of the B estimates (divisor B - 1)
  double lower = 0, upper = 0;  // percentile interval
};

struct BootstrapSummary {
  std::int64_t b = 0;
  double level = 0.95;
  std::vector<ParameterSummary> parameters;
};

// Throws Error (argument "level") unless 0 < level < 1, ("bootstrap") for B < 2.
void check_bootstrap_args(std::int64_t b, double level);

// The quantile at probability u of sorted values (linear interpolation
// between order statistics: R's type 7).
double quantile_sorted(const std::vector<double> &sorted, double u);

// The summary of B rows of estimates: mean, bias, SE and the percentile
// interval [quantile (1 - level) / 2, quantile (1 + level) / 2].
BootstrapSummary summarise_bootstrap(ModelKind kind, const std::vector<double> &fitted,
                                     const std::vector<double> &estimates, std::int64_t b,
                                     double level);

struct BootstrapResult {
  Estimate fit;
  std::vector<std::int32_t> seeds;
  std::vector<double> estimates;  // B rows
  BootstrapSummary summary;
};

BootstrapResult run_bootstrap(const FitSpec &spec, const double *x, const double *y,
                              core::Stream &master, std::int64_t b, double level = 0.95,
                              unsigned threads = 0, const Progress &progress = {});

}  // namespace hxpp::analysis

#endif
