#include "fit.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <memory>

#include "error.h"
#include "estimate.h"
#include "grid_rule.h"
#include "memory.h"
#include "models.h"
#include "routine_error.h"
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
  check_routine("the Strauss score", st);
  return res;
}

namespace {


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
  f.lower = 0;
  f.score_lower = score(0.0);
  f.score_upper = score(1.0);
  if (std::isnan(f.score_upper)) throw Error("the score is not a number at c = 1");
  if (target == 0) {
    // No close pair: the pseudo-likelihood is largest at c = 0.
    f.note = "no point has a neighbour closer than r: c = 0";
    return f;
  }
  if (f.score_upper < 0) {
    f.c = 1;
    if (std::isnan(f.score_lower)) {  // the bracket closes at 1
      f.lower = 1;
      f.score_lower = f.score_upper;
    }
    f.note =
        "the score stays negative on [0, 1]: the pattern has more close pairs than a Strauss "
        "model allows (clustered); c is set to 1";
    return f;
  }
  // The bracket [lower, upper]: the score is below 0 at lower, not below at upper.
  double upper = 1.0, score_upper = f.score_upper;
  if (std::isnan(f.score_lower)) {
    // Every location has a neighbour and c^t underflows for small c: walk
    // down in log c (c = 2^-1, 2^-2, 2^-4, ...) to the smallest normal
    // double, and where the score stops being a number, halve log c between
    // there and the last number.
    double c = 0.5, s = score(c);
    while (!std::isnan(s) && s >= 0 && c > DBL_MIN) {
      upper = c;
      score_upper = s;
      c = c * c < DBL_MIN ? DBL_MIN : c * c;
      s = score(c);
    }
    if (std::isnan(s)) {
      double nan_at = c;
      for (int k = 0; k < 60; ++k) {
        const double mid = std::sqrt(nan_at) * std::sqrt(upper);
        if (!(mid > nan_at && mid < upper)) break;
        const double sm = score(mid);
        if (std::isnan(sm)) {
          nan_at = mid;
        } else if (sm >= 0) {
          upper = mid;
          score_upper = sm;
        } else {
          c = mid;
          s = sm;
          break;
        }
      }
      if (std::isnan(s)) {
        f.lower = f.c = upper;
        f.score_lower = score_upper;
        f.note = "the score is not negative down to c = " + short_text(upper, 6) +
                 ", below which c^t underflows: c is at most that";
        return f;
      }
    }
    f.lower = c;
    f.score_lower = s;
  }
  if (f.score_lower >= 0) {
    f.c = f.lower;
    f.sign_change = f.score_lower == 0;
    f.note = "the score is not negative at c = " + number_text(f.lower) + ": c is that lower end";
    return f;
  }
  f.sign_change = true;
  int steps = 0;  // the score counts its evaluations itself
  f.c = brent_zero(score, f.lower, upper, f.score_lower, score_upper, 1e-10 * upper, steps);
  f.note = "the score changes sign between c = " + short_text(f.lower, 6) + " (score " +
           short_text(f.score_lower, 6) + ") and c = " + short_text(upper, 6) + " (score " +
           short_text(score_upper, 6) + ")";
  return f;
}

}  // namespace

namespace {

// The neighbour counts of the score's ng x ng grid (they do not depend on
// c), the rows split into blocks over threads; rows(i0, i1, t) counts a
// block. Every thread count gives the same counts, so the same score.
// A watch (when given) sees the rows counted, a few at a time, and stops the
// count (Cancelled) between them.
template <class Rows>
std::vector<std::int32_t> grid_counts(std::int32_t ng, std::int64_t n, unsigned threads,
                                      core::Watch *watch, Rows &&rows) {
  std::vector<std::int32_t> t(static_cast<std::size_t>(ng) * static_cast<std::size_t>(ng));
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // About 10^6 distance tests a block, or one block for small work.
  const double work = static_cast<double>(ng) * ng * static_cast<double>(n > 0 ? n : 1);
  unsigned workers = static_cast<unsigned>(std::min<double>({static_cast<double>(threads),
                                                             static_cast<double>(ng),
                                                             std::max(1.0, work / 1e6)}));
  if (workers < 1) workers = 1;
  std::vector<core::Status> status(workers);
  if (watch != nullptr) watch->begin(ng);
  auto block = [&](unsigned k) {
    const std::int32_t i0 = static_cast<std::int32_t>(std::int64_t{ng} * k / workers);
    const std::int32_t i1 = static_cast<std::int32_t>(std::int64_t{ng} * (k + 1) / workers);
    try {
      // A sixteenth of the block between ticks (each call sorts the points
      // afresh, so not fewer rows); the counts do not depend on the cut.
      const std::int32_t step = std::max<std::int32_t>(1, (i1 - i0 + 15) / 16);
      for (std::int32_t a = i0; a < i1 && status[k]; a += step) {
        const std::int32_t b = i1 - a < step ? i1 : a + step;
        status[k] = rows(a, b, t.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(ng));
        if (status[k] && watch != nullptr && !watch->tick(b - a)) status[k] = core::Status::cancelled();
      }
    } catch (const std::bad_alloc &) {
      status[k] = core::Status::error("Not enough memory for the score");
    }
  };
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < workers; ++k) {
    try {
      pool.emplace_back(block, k);
    } catch (const std::system_error &) {
      block(k);
    }
  }
  block(0);
  for (auto &th : pool) th.join();
  for (const core::Status &st : status) check_routine("the Strauss score", st);
  return t;
}

// The fit's arguments, and the memory its grid counts and workspaces take.
void check_fit_args(double r, std::int32_t ng, std::int32_t n, unsigned threads,
                    const Region &box) {
  check_score_args(box, r, ng);
  if (n < 0) argument_error("n", "must not be negative");
  check_memory(fit_bytes(n, ng, threads),
               std::to_string(ng) + " x " + std::to_string(ng) + " score locations",
               "ng");
}

double score_from(const std::vector<std::int32_t> &t, std::int32_t ng, double c, double target) {
  double res = 0;
  if (!core::plike_from_counts(t.data(), ng, c, target, res))
    check_routine("the Strauss score", core::Status::error("No grid location r inside the window"));
  return res;
}

}  // namespace

StraussFit fit_strauss(const Region &region, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, bool grid, unsigned threads,
                       const Progress &progress) {
  check_fit_args(r, ng, n, threads, region);
  const std::unique_ptr<core::Watch> watch = watch_for(progress);
  const double target = neighbour_target(region, x, y, n, r, watch.get());
  const bool use_grid = grid && grid_pays(n, r, shorter_side(region), ng);
  const std::vector<std::int32_t> t = grid_counts(
      ng, n, threads, watch.get(), [&](std::int32_t i0, std::int32_t i1, std::int32_t *out) {
        Workspace work;
        return core::plike_counts(region, x, y, n, r, ng, i0, i1, out,
                                  use_grid ? &work.get(n, false) : nullptr);
      });
  return solve(r, ng, target, [&](double c) { return score_from(t, ng, c, target); });
}

double strauss_score(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                     double r, std::int32_t ng, double target, core::Watch *watch) {
  WindowWork work;
  double res = 0;
  const core::Status st =
      core::window_plike(w.rings(), x, y, n, c, r, ng, target, res, work.get(w, 0), watch);
  check_routine("the Strauss score", st);
  return res;
}

StraussFit fit_strauss(const Window &w, const double *x, const double *y, std::int32_t n,
                       double r, std::int32_t ng, unsigned threads, const Progress &progress) {
  check_fit_args(r, ng, n, threads, w.box);
  const std::unique_ptr<core::Watch> watch = watch_for(progress);
  const double target = neighbour_target(w, x, y, n, r, watch.get());
  const std::vector<std::int32_t> t = grid_counts(
      ng, n, threads, watch.get(), [&](std::int32_t i0, std::int32_t i1, std::int32_t *out) {
        WindowWork work;
        return core::window_plike_counts(w.rings(), x, y, n, r, ng, i0, i1, out, work.get(w, 0));
      });
  return solve(r, ng, target, [&](double c) { return score_from(t, ng, c, target); });
}

}  // namespace hxpp::analysis
