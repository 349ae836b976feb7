/*
 * Runs the pair pass on the calling thread, in the caller's workspace. khat checks the call before
 * it writes anything, fixes the bins, sorts the points into cells and lets Pass add each point's
 * half weights straight into lhat.
 */
#include "window/lhat.h"

#include "core/watch.h"
#include "window/lhat_pass.h"

namespace hxpp::window {

using lhat_pass::Pass;

IndexSizes khat_sizes(std::int32_t n, std::int32_t edges) {
  const std::int64_t m = n > 0 ? n : 0;
  // Must match how lhat_pass::split carves the arrays. The doubles are two per point for Pending,
  // near_d and far_d per edge, then 2 * edges + 1 angles: 10 points and 4 edges take 20 + 8 + 9 =
  // 37.
  return {(grid::max_cells(n > 0 ? n : 0) + std::int64_t{1}) + m + 3 * std::int64_t{edges},
          2 * m + 4 * std::int64_t{edges} + 1, edges};
}

core::Status khat(const Window &win, const double *x, const double *y, std::int32_t n,
                  std::int32_t &nbins, double *lhat, double &dmin, double &maxdev, double rmax,
                  std::int32_t *iwork, double *dwork, core::Watch *watch) {
  if (core::Status s = lhat_pass::check_call(win, rmax); !s) return s;
  const std::int32_t requested = nbins;
  const khat::Binning bins = lhat_pass::binning(win, n, requested, rmax);
  khat::start_output(bins, requested, nbins, lhat);
  const std::int32_t count = n > 0 ? n : 0;
  Pass pass{win, bins, x, y, count, lhat, rmax, lhat_pass::split(count, win.edges(), iwork, dwork)};
  double pbox[4];
  if (grid::finite_box(x, y, count, pbox)) {
    const grid::CellGrid g =
        grid::make_grid(pbox[0], pbox[1], pbox[2], pbox[3], bins.limit, grid::max_cells(count));
    lhat_pass::sort_into_cells(g, x, y, count, pass.w);
    // Stamps are compared with point indices, so -1 matches no point.
    for (std::int32_t e = 0; e < win.edges(); ++e) pass.w.stamp[e] = -1;
    core::Ticker ticker(watch, count, lhat_pass::points_per_tick);
    for (std::int32_t i = 0; i < count; ++i) {
      if (g.cell_of(x[i], y[i]) >= 0) pass.point(g, i);
      if (!ticker.add(1)) return core::Status::cancelled();
    }
  }
  khat::finish_output(bins, pass.smallest, lhat, dmin, maxdev);
  return {};
}

}  // namespace hxpp::window
