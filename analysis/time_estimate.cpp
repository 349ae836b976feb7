#include "time_estimate.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "grid_rule.h"
#include "models.h"
#include "text.h"

namespace hxpp::analysis {

namespace {

// Seconds per unit of work on one thread (AVX2, measured under a load of
// about 13 on 15 cores, so somewhat above a quiet machine's).
constexpr double per_candidate = 0.35e-9;       // a pair tested on its distance
constexpr double per_share_plain = 80e-9;       // a close pair's two half weights
constexpr double per_share_grid = 25e-9;        // the same through the grid's lists
constexpr double per_point_grid = 0.5e-6;       // the grid form's lists
constexpr double per_share_window = 500e-9;     // a close pair's circles in a window
constexpr double thread_efficiency = 0.8;

// The fraction of pairs of uniform points closer than r: in a w x h
// rectangle, (pi r^2 w h - 4/3 r^3 (w + h) + r^4 / 2) / (w h)^2 for r up
// to the shorter side; in a window of area a, pi r^2 / a, at most 1.
double rectangle_fraction(double w, double h, double r) {
  const double s = std::min({r, w, h});
  const double a = w * h;
  const double f = (std::acos(-1.0) * s * s * a - 4.0 / 3.0 * s * s * s * (w + h) + s * s * s * s / 2) / (a * a);
  return std::clamp(f, 0.0, 1.0);
}

double effective_threads(unsigned threads) {
  unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) cores = 1;
  const unsigned t = threads == 0 ? cores : std::min(threads, cores);
  return t > 1 ? thread_efficiency * t : 1.0;
}

struct Work {
  double pairs, close, candidates, per_share, fixed;
};

double seconds_of(const Work &w, unsigned threads, std::int64_t estimates) {
  const double one = w.fixed + w.candidates * per_candidate + w.close * w.per_share;
  return one * static_cast<double>(std::max<std::int64_t>(estimates, 1)) / effective_threads(threads);
}

// The rectangle's work: every pair a candidate in the plain form; in the
// grid form those of the 3 x 3 cells about each point, the cells at least
// rmax wide and at most n + 1 of them.
Work rectangle_work(const Region &g, std::int64_t n, const LhatSettings &s) {
  const double w = g.xu - g.xl, h = g.yu - g.yl, area = w * h;
  const double pairs = 0.5 * static_cast<double>(n) * static_cast<double>(n > 0 ? n - 1 : 0);
  const double close = pairs * rectangle_fraction(w, h, s.rmax);
  if (!(s.grid && grid_pays(n, s.rmax, shorter_side(g)))) return {pairs, close, pairs, per_share_plain, 0};
  const double cell = std::max(s.rmax * s.rmax, area / static_cast<double>(n + 1));
  const double candidates = std::min(pairs, pairs * 9 * cell / area);
  return {pairs, close, candidates, per_share_grid, per_point_grid * static_cast<double>(n)};
}

std::string notice(double seconds, std::int64_t n, const LhatSettings &s, unsigned threads,
                   std::int64_t estimates, bool window) {
  if (!(seconds > long_work_seconds)) return {};
  std::string what = estimates > 1 ? std::to_string(estimates) + " L-hat estimates" : "L-hat";
  std::string on = threads == 1 ? "one thread" : threads == 0 ? "all cores" : std::to_string(threads) + " threads";
  std::string text = what + " of " + std::to_string(n) + " points with rmax " + number_text(s.rmax) +
                     " may take " + duration_text(seconds) + " on " + on +
                     ". The work grows with the square of rmax: a smaller rmax is faster";
  if (!window)
    text += "; from " + std::to_string(grid_min_points) +
            " points on, an rmax of at most 1/8 of the region's shorter side also lets the grid form "
            "skip the far pairs";
  return text + ".";
}

}  // namespace

std::string duration_text(double seconds) {
  if (seconds < 90) return "about " + std::to_string(static_cast<long long>(std::lround(seconds))) + " seconds";
  if (seconds < 5400)
    return "about " + std::to_string(static_cast<long long>(std::lround(seconds / 60))) + " minutes";
  return "about " + std::to_string(static_cast<long long>(std::lround(seconds / 3600))) + " hours";
}

double lhat_seconds(const Region &region, std::int64_t n, const LhatSettings &s, unsigned threads,
                    std::int64_t estimates) {
  return seconds_of(rectangle_work(region, n, s), threads, estimates);
}

double lhat_seconds(const Window &window, std::int64_t n, const LhatSettings &s, unsigned threads,
                    std::int64_t estimates) {
  const double pairs = 0.5 * static_cast<double>(n) * static_cast<double>(n > 0 ? n - 1 : 0);
  const double close =
      pairs * std::min(1.0, std::acos(-1.0) * s.rmax * s.rmax / window.area);
  // Every pair is met through the cells about each point.
  return seconds_of({pairs, close, close, per_share_window, per_point_grid * static_cast<double>(n)},
                    threads, estimates);
}

std::string lhat_time_notice(const Region &region, std::int64_t n, const LhatSettings &s,
                             unsigned threads, std::int64_t estimates) {
  return notice(lhat_seconds(region, n, s, threads, estimates), n, s, threads, estimates, false);
}

std::string lhat_time_notice(const Window &window, std::int64_t n, const LhatSettings &s,
                             unsigned threads, std::int64_t estimates) {
  return notice(lhat_seconds(window, n, s, threads, estimates), n, s, threads, estimates, true);
}

}  // namespace hxpp::analysis
