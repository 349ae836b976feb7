#include "fit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "error.h"
#include "estimate.h"
#include "grid_rule.h"
#include "models.h"
#include "text.h"
#include "window.h"

namespace hxpp::analysis {

void check_score_args(const Region &region, double r, std::int32_t ng) {
  analysis::check_region(region);
  if (!std::isfinite(r) || !(r > 0)) argument_error("r", number_text(r) + " must be a finite number above 0");
  if (!(2 * r < shorter_side(region)))
    argument_error("r", number_text(r) + " must be below half the shorter side of the region");
  if (ng < 2 || ng > 10000) argument_error("ng", "must lie between 2 and 10000");
}

namespace {

// The mean number of other points closer than r over the points i with
// kept(i).
template <class Kept>
double mean_neighbours(const double *x, const double *y, std::int32_t n, double r, Kept &&kept,
                       const char *where, core::Watch *watch) {
  const double rr = r * r;
  double total = 0;
  std::int64_t counted = 0;
  core::Ticker ticker(watch, n, core::Ticker::lump_of(n));
  for (std::int32_t i = 0; i < n; ++i) {
    if (!ticker.add(1)) throw Cancelled();
    if (!kept(i)) continue;
    const double px = x[i], py = y[i];
    ++counted;
    for (std::int32_t j = 0; j < n; ++j) {
      const double dx = x[j] - px, dy = y[j] - py;
      if (j != i && dx * dx + dy * dy < rr) total += 1;
    }
  }
  if (counted == 0)
    argument_error("r", number_text(r) + " leaves no point at least r from every side of the " + where);
  return total / static_cast<double>(counted);
}

}  // namespace

double neighbour_target(const Region &g, const double *x, const double *y, std::int32_t n,
                        double r, core::Watch *watch) {
  return mean_neighbours(
      x, y, n, r,
      [&](std::int32_t i) {
        return !(x[i] - g.xl < r || g.xu - x[i] < r || y[i] - g.yl < r || g.yu - y[i] < r);
      },
      "region", watch);
}

double neighbour_target(const Window &w, const double *x, const double *y, std::int32_t n,
                        double r, core::Watch *watch) {
  const std::vector<double> dist = boundary_distances(w, x, y, n);
  return mean_neighbours(
      x, y, n, r, [&](std::int32_t i) { return dist[static_cast<std::size_t>(i)] >= r; },
      "window", watch);
}

double strauss_score(const Region &region, const double *x, const double *y, std::int32_t n,
                     double c, double r, std::int32_t ng, double target, bool grid,
                     core::Watch *watch) {
  double res = 0;
  core::Status st;
  if (grid && grid_pays(n, r, shorter_side(region), ng)) {
    Workspace work;
    st = core::plike_grid(region, x, y, n, c, r, ng, target, res, work.get(n, false), watch);
  } else {
    st = core::plike(region, x, y, n, c, r, ng, target, res, watch);
  }
  if (!st) status_error("hxplike", st);
  return res;
}

namespace {

// A fit's progress: evaluation e of the score (the target's pass as e = 0)
// reports e + done / total evaluations, in fit_progress_scale steps each.
class FitProgress {
 public:
  explicit FitProgress(const Progress &progress) : progress_(progress) {}

  // The watch of the next evaluation (none without progress).
  std::unique_ptr<core::Watch> next() {
    if (!progress_) return nullptr;
    const std::int64_t e = started_++;
    return std::make_unique<core::Watch>([this, e](std::int64_t done, std::int64_t total) {
      const std::int64_t part = total > 0 ? done * fit_progress_scale / total : 0;
      return progress_(e * fit_progress_scale + std::min(part, fit_progress_scale), scaled_total(e));
    });
  }

  void finish() {
    const std::int64_t total = scaled_total(started_ > 0 ? started_ - 1 : 0);
    if (progress_ && !progress_(total, total)) throw Cancelled();
  }

 private:
  std::int64_t scaled_total(std::int64_t e) const {
    return std::max<std::int64_t>(fit_nominal_evaluations, e + 1) * fit_progress_scale;
  }

  const Progress &progress_;
  std::int64_t started_ = 0;
};

// The zero of score in [0, 1] for the target, as the header describes.
StraussFit solve(double r, std::int32_t ng, double target,
                 const std::function<double(double)> &score_at) {
  StraussFit f;
  f.r = r;
  f.ng = ng;
  f.target = target;
  auto score = [&](double c) {
    ++f.evaluations;
    return score_at(c);
  };
  for (double lower : {0.0, 1e-12, 1e-9, 1e-6, 1e-3}) {
    f.lower = lower;
    f.score_lower = score(lower);
    if (!std::isnan(f.score_lower)) break;
  }
  f.score_upper = score(1.0);
  if (std::isnan(f.score_lower) || std::isnan(f.score_upper))
    throw Error("the score is not a number at the ends of [0, 1]");
  if (f.score_lower >= 0) {
    f.c = f.lower;
    f.sign_change = f.score_lower == 0;
    f.note = f.target == 0 ? "no point has a neighbour closer than r: c = " + number_text(f.lower)
                           : "the score is not negative at c = " + number_text(f.lower) +
                                 ": c is that lower end";
  } else if (f.score_upper < 0) {
    f.c = 1;
    f.note =
        "the score stays negative on [0, 1]: the pattern has more close pairs than a Strauss "
        "model allows (clustered); c is set to 1";
  } else {
    f.sign_change = true;
    int steps = 0;  // the score counts its evaluations itself
    f.c = brent_zero(score, f.lower, 1.0, f.score_lower, f.score_upper, 1e-10, steps);
    f.note = "the score changes sign between c = " + short_text(f.lower, 6) + " (score " +
             short_text(f.score_lower, 6) + ") and c = 1 (score " + short_text(f.score_upper, 6) +
             ")";
  }
  return f;
}

}  // namespace

StraussFit fit_strauss(const Region &region, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, bool grid, const Progress &progress) {
  check_score_args(region, r, ng);
  if (n < 0) argument_error("n", "must not be negative");
  FitProgress steps(progress);
  const double target = neighbour_target(region, x, y, n, r, steps.next().get());
  StraussFit f = solve(r, ng, target, [&](double c) {
    return strauss_score(region, x, y, n, c, r, ng, target, grid, steps.next().get());
  });
  steps.finish();
  return f;
}

double strauss_score(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                     double r, std::int32_t ng, double target, core::Watch *watch) {
  WindowWork work;
  double res = 0;
  const core::Status st =
      core::window_plike(w.rings(), x, y, n, c, r, ng, target, res, work.get(w, 0), watch);
  if (!st) status_error("hxwin_plike", st);
  return res;
}

StraussFit fit_strauss(const Window &w, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, const Progress &progress) {
  check_score_args(w.box, r, ng);
  if (n < 0) argument_error("n", "must not be negative");
  FitProgress steps(progress);
  const double target = neighbour_target(w, x, y, n, r, steps.next().get());
  StraussFit f = solve(r, ng, target, [&](double c) {
    return strauss_score(w, x, y, n, c, r, ng, target, steps.next().get());
  });
  steps.finish();
  return f;
}

}  // namespace hxpp::analysis
