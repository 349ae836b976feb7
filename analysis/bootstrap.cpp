/*
 * Measures how much a fit varies by refitting it to patterns simulated from the fitted model
 * itself. run_bootstrap fits the data, derives the seeds, and passes both through
 * bootstrap_estimates to summarise_bootstrap. Between those two steps the results travel as one
 * flat table, a row per replicate and a column per parameter in the order of parameter_names, so
 * both must be given the same model kind. Worker threads share that table but write separate rows.
 */
#include "bootstrap.h"

#include <algorithm>
#include <cmath>

#include "error.h"
#include "parallel.h"
#include "seeds.h"
#include "text.h"

namespace hxpp::analysis {

std::vector<double> bootstrap_estimates(const FitSpec &spec, const std::vector<double> &fitted,
                                        const std::vector<std::int32_t> &seeds, std::int64_t k0,
                                        std::int64_t k1, unsigned threads,
                                        const Progress &progress) {
  check_fit_spec(spec);
  const Model model = fitted_model(spec, fitted);
  // The range is half-open: k0 == k1 passes and gives an empty table. Refusing k1 < k0 here keeps
  // count from going negative before it is cast to an unsigned size.
  if (k0 < 0 || k1 < k0 || k1 > static_cast<std::int64_t>(seeds.size()))
    throw Error("replicates " + std::to_string(k0) + " .. " + std::to_string(k1) +
                " do not lie within the " + std::to_string(seeds.size()) + " seeds");
  const std::size_t np = parameter_names(spec.kind).size();
  const std::int64_t count = k1 - k0;
  std::vector<double> out(static_cast<std::size_t>(count) * np);
  const unsigned workers = worker_count(threads, count);
  // One set of buffers per worker, indexed by w, so replicates running at once need no lock and
  // later ones reuse the storage.
  std::vector<std::vector<double>> xs(workers), ys(workers);
  std::vector<Workspace> works(workers);
  std::vector<WindowWork> wworks(workers);
  parallel_tasks(
      count, threads,
      [&](std::int64_t i, unsigned w) {
        auto &x = xs[w], &y = ys[w];
        x.resize(static_cast<std::size_t>(spec.n));
        y.resize(x.size());
        // Seeds are indexed from the start of the whole run, rows from the start of this chunk.
        // With k0 = 100, i = 3 and np = 2, seeds[103] fills out[6] and out[7].
        simulate_fitted(spec, model, seeds[static_cast<std::size_t>(k0 + i)], x.data(), y.data(),
                        works[w], wworks[w]);
        const Estimate e = fit_estimate(spec, x.data(), y.data());
        std::copy(e.values.begin(), e.values.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * np));
      },
      [&](std::int64_t i) {
        return "replicate " + std::to_string(k0 + i + 1) + " (seed " +
               std::to_string(seeds[static_cast<std::size_t>(k0 + i)]) + ")";
      },
      progress);
  return out;
}

void check_bootstrap_args(std::int64_t b, double level) {
  if (b < 2 || b > 10000000) argument_error("bootstrap", "must lie between 2 and 10000000");
  // Written as a negated test so that a NaN level is refused too.
  if (!(level > 0 && level < 1)) argument_error("level", number_text(level) + " must lie in (0, 1)");
}

double quantile_sorted(const std::vector<double> &v, double u) {
  if (v.empty()) return std::nan("");
  // h is a fractional index: 5 values at u = 0.025 give h = 0.1, a tenth of the way from v[0] to
  // v[1].
  const double h = (static_cast<double>(v.size()) - 1) * u;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  // At u = 1 lo is already the last index, so hi is held there.
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (h - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

BootstrapSummary summarise_bootstrap(ModelKind kind, const std::vector<double> &fitted,
                                     const std::vector<double> &estimates, std::int64_t b,
                                     double level) {
  check_bootstrap_args(b, level);
  const std::vector<std::string> names = parameter_names(kind);
  const std::size_t np = names.size();
  if (fitted.size() != np || estimates.size() != static_cast<std::size_t>(b) * np)
    throw Error("the bootstrap estimates do not hold " + std::to_string(b) + " rows of " +
                std::to_string(np) + " values");
  BootstrapSummary s;
  s.b = b;
  s.level = level;
  for (std::size_t j = 0; j < np; ++j) {
    std::vector<double> v(static_cast<std::size_t>(b));
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = estimates[k * np + j];
    ParameterSummary p;
    p.name = names[j];
    p.estimate = fitted[j];
    double sum = 0;
    for (double e : v) sum += e;
    p.mean = sum / static_cast<double>(b);
    double ss = 0;
    for (double e : v) ss += (e - p.mean) * (e - p.mean);
    p.se = std::sqrt(ss / static_cast<double>(b - 1));
    p.bias = p.mean - p.estimate;
    // quantile_sorted needs ascending order. v is a copy of one column, so sorting it leaves the
    // rows of estimates intact.
    std::sort(v.begin(), v.end());
    p.lower = quantile_sorted(v, (1 - level) / 2);
    p.upper = quantile_sorted(v, (1 + level) / 2);
    s.parameters.push_back(p);
  }
  return s;
}

BootstrapResult run_bootstrap(const FitSpec &spec, const double *x, const double *y,
                              core::Stream &master, std::int64_t b, double level,
                              unsigned threads, const Progress &progress) {
  check_fit_spec(spec);
  check_bootstrap_args(b, level);
  BootstrapResult r;
  r.fit = fit_estimate(spec, x, y);
  fitted_model(spec, r.fit.values);  // refused before any simulation when out of range
  // master is first used here, after the fit and its range check have passed.
  r.seeds = simulation_seeds(master, b);
  r.estimates = bootstrap_estimates(spec, r.fit.values, r.seeds, 0, b, threads, progress);
  r.summary = summarise_bootstrap(spec.kind, r.fit.values, r.estimates, b, level);
  return r;
}

}  // namespace hxpp::analysis
