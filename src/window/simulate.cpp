/*
 * Places random points in a window by drawing in its bounding box until a draw fits. pdata asks
 * only that a point lie inside; immat also redraws candidates too close to points already placed;
 * impat starts from an existing pattern and replaces one point per step. clust passes the window
 * to the shared cluster code as an acceptance test. Between stream.open and stream.close, every
 * early return goes through fail_in_bracket or stop_in_bracket.
 */
#include "window/simulate.h"

#include <climits>
#include <cmath>

#include "core/watch.h"
#include "grid/cell_lists.h"
#include "grid/cell_slots.h"
#include "grid/workspace.h"
#include "simd/dispatch.h"
#include "simulate/bracket.h"
#include "simulate/cluster.h"
#include "simulate/near_factor.h"
#include "simulate/retry_limits.h"

namespace hxpp::window {

namespace {

constexpr char no_room_inside[] = "Too many rejected candidates for a point";
constexpr char no_proposal[] = "Too many rejected proposals in one step";

// Draws of one point in the bounding box, x then y, until one lies inside;
// each draw counts against `budget`. False when the budget runs out.
struct BoxDraw {
  const Window &w;
  core::Stream &stream;
  double xl, yl, bw, bh;

  BoxDraw(const Window &win, core::Stream &s)
      : w(win), stream(s), xl(win.box().xmin), yl(win.box().ymin),
        bw(win.box().xmax - win.box().xmin), bh(win.box().ymax - win.box().ymin) {}

  // The caller owns the budget, so one allowance can span several calls. A failed draw leaves a
  // location outside the window in x and y; a caller that must keep the old point saves it first.
  bool inside(double &x, double &y, std::int64_t &budget) {
    while (budget > 0) {
      --budget;
      x = stream.next() * bw + xl;
      y = stream.next() * bh + yl;
      if (w.contains(x, y)) return true;
    }
    return false;
  }
};

using simulate::fail_in_bracket;
using simulate::stop_in_bracket;

// Points drawn between the ticks of a watch when each costs a few draws.
constexpr std::int64_t points_per_tick = 4096;

// Cells at least |r| wide over the window's box, so that a query meets
// only the points that can be closer than r.
grid::CellGrid near_grid(const Window &w, double r, std::int32_t n) {
  const polygon::Box &b = w.box();
  return grid::region_grid({b.xmin, b.xmax, b.ymin, b.ymax}, std::fabs(r), n);
}

struct InWindow final : cluster::Acceptance {
  const Window &w;
  explicit InWindow(const Window &win) : w(win) {}
  bool parent(double x, double y) const override { return w.contains(x, y); }
  bool offspring(double x, double y) const override { return w.contains(x, y); }
};

}  // namespace

// The slots of impat need more than the lists of immat.
std::int64_t simulate_ints(std::int32_t n) { return grid::CellSlots::ints(n); }
std::int64_t simulate_doubles(std::int32_t n) { return grid::CellSlots::doubles(n); }

core::Status clust(const Window &w, std::int32_t &state, std::int32_t n, double *x, double *y,
                   float mean, float radius, core::Watch *watch) {
  const polygon::Box &b = w.box();
  const double bounds[4] = {b.xmin, b.xmax, b.ymin, b.ymax};
  return cluster::clust(state, n, x, y, mean, radius, cluster::single_bounds(bounds), InWindow(w),
                        watch);
}

core::Status pdata(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   core::Watch *watch) {
  stream.open();
  BoxDraw draw(w, stream);
  core::Ticker ticker(watch, n, points_per_tick);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int64_t budget = max_candidates_per_point;
    if (!draw.inside(x[i], y[i], budget)) return fail_in_bracket(stream, no_room_inside);
    if (!ticker.add(1)) return stop_in_bracket(stream);
  }
  stream.close();
  return {};
}

core::Status immat(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   double r, std::int32_t *iwork, core::Watch *watch) {
  stream.open();
  BoxDraw draw(w, stream);
  const double rr = r * r;
  grid::CellLists lists(near_grid(w, r, n), iwork, n);
  // Each candidate meets the few points in the cells about it.
  core::Ticker ticker(watch, n, core::Ticker::lump_of(64));
  for (std::int32_t i = 0; i < n; ++i) {
    if (!ticker.add(1)) return stop_in_bracket(stream);
    const double x_entry = x[i], y_entry = y[i];
    // Set once per point: draws outside the window and candidates too close to a placed point
    // spend the same allowance.
    std::int64_t budget = max_candidates_per_point;
    for (;;) {
      if (!draw.inside(x[i], y[i], budget)) {
        x[i] = x_entry;
        y[i] = y_entry;
        return fail_in_bracket(stream, no_room_inside);
      }
      if (!lists.any_close(x[i], y[i], rr, x, y)) break;
      if (!ticker.work(64)) {
        x[i] = x_entry;
        y[i] = y_entry;
        return stop_in_bracket(stream);
      }
    }
    // Point i joins the lists only once accepted, so a candidate already written to x[i] and y[i]
    // does not meet itself.
    lists.insert(i, x[i], y[i]);
  }
  stream.close();
  return {};
}

core::Status impat(const Window &w, core::Stream &stream, std::int32_t n, double *x, double *y,
                   double c, double r, std::int32_t longrun, std::int32_t *iwork,
                   double *dwork, core::Watch *watch) {
  // From c = 1 up, neighbours no longer lower the chance of acceptance, so independent points
  // serve. This comes before stream.open because pdata opens the stream itself.
  if (1.0 <= c) return pdata(w, stream, n, x, y, watch);
  std::int32_t steps = 0;
  if (n > 0) {
    const std::int32_t per_point = longrun > 0 ? 40 : 4;
    // Divides rather than multiplies, as signed overflow is undefined: at 40 steps a point, n =
    // 53687091 gives 2147483640 and passes, one more is refused.
    if (n > INT32_MAX / per_point)
      return core::Status::error("n too large: step count above 2147483647");
    steps = per_point * n;
  }
  stream.open();
  BoxDraw draw(w, stream);
  const double rr = r * r;
  const simulate::Powers power(c);
  // Points 1 .. n-1; slot 0 holds the proposal.
  grid::CellSlots slots(near_grid(w, r, n), iwork, dwork, n, simd::kernels());
  for (std::int32_t k = 1; k < n; ++k) slots.insert(k, x, y);
  // Each proposal meets the few points in the cells about it.
  core::Ticker ticker(watch, steps, core::Ticker::lump_of(64));
  for (std::int32_t step = 0; step < steps; ++step) {
    if (!ticker.add(1)) return stop_in_bracket(stream);
    const double slot = std::floor(stream.next() * static_cast<double>(n));
    // Written so that NaN fails too, and ahead of the cast, which is undefined out of range. With
    // n = 10, a draw of 0.37 gives slot 3; a draw of 1.0 gives 10 and is refused.
    if (!(slot >= 0.0 && slot < static_cast<double>(n)))
      return fail_in_bracket(stream, "Host stream gave a value outside [0, 1)");
    const auto s = static_cast<std::int32_t>(slot);
    const double x0 = x[0], y0 = y[0], xs = x[s], ys = y[s];
    // Point s is dropped: the point at 0 takes its place, freeing index 0 for the proposal.
    // Removal needs the old coordinates and insertion the new, so the copy stays between them.
    if (s != 0) slots.remove(s, x, y);
    x[s] = x[0];
    y[s] = y[0];
    if (s != 0) slots.insert(s, x, y);
    std::int64_t budget = max_proposals_per_step;
    bool accepted = false, stopped = false;
    while (!accepted && !stopped && draw.inside(x[0], y[0], budget)) {
      const double a = stream.next();
      // With c = 0.5 and two points closer than r the chance is 0.25: a = 0.2 accepts, a = 0.3
      // draws again.
      accepted = !(power(slots.count_close(x[0], y[0], rr, x, y)) < a);
      stopped = !accepted && !ticker.work(64);
    }
    if (!accepted) {
      // Undoes this step alone; earlier steps stand. When s is 0 both pairs hold the same values.
      x[s] = xs;
      y[s] = ys;
      x[0] = x0;
      y[0] = y0;
      return stopped ? stop_in_bracket(stream) : fail_in_bracket(stream, no_proposal);
    }
  }
  stream.close();
  return {};
}

}  // namespace hxpp::window
