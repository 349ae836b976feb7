// The K-function estimate for large patterns: hxkhat_rect with the pairs
// found through the cell lists of second_order/block_lists.h, appended in
// increasing index as the pass goes on: when point i comes, the list of its
// cell holds the points j < i of its block, in increasing j. Every bin thus
// receives its additions in the order of the plain double loop, bit for bit
// hxkhat_rect.
#include <cstdint>

#include "core/core.h"
#include "core/watch.h"
#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "second_order/block_lists.h"
#include "second_order/estimate.h"

namespace {

using namespace hxpp::khat;

// Rows between the ticks of a watch: a row meets at most the points within
// the distance limit, so a lump of them is well under 0.1 s.
constexpr std::int64_t rows_per_tick = 256;

// False when the watch stopped the pass.
bool grid_pair_pass(const double *x, const double *y, int32_t n, const PairShares &shares,
                    DirectSums &sums, int32_t *iwork, double *dwork, hxpp::core::Watch *watch) {
  hxpp::core::Ticker ticker(watch, n, rows_per_tick);
  double box[4];
  if (!hxpp::grid::finite_box(x, y, n, box)) return true;
  const hxpp::grid::CellGrid g = hxpp::grid::make_grid(box[0], box[1], box[2], box[3],
                                                       shares.bins.limit, hxpp::grid::max_cells(n));
  BlockLists l = make_lists(g, x, y, n, iwork, dwork);
  for (int32_t i = 0; i < n; ++i) {
    if (n - i > 2 * ahead) {
      const int32_t c = g.cell_of(x[i + 2 * ahead], y[i + 2 * ahead]);
      if (c >= 0) prefetch_bounds(l, c);
    }
    if (n - i > ahead) {
      const int32_t c = g.cell_of(x[i + ahead], y[i + ahead]);
      if (c >= 0) prefetch_prefix(l, c, l.filled[c]);
    }
    if (!ticker.add(1)) return false;
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c < 0) continue;
    list_row(l, c, l.filled[c], shares, x[i], y[i], sums);
    append(l, c, x[i], y[i]);
  }
  return true;
}

}  // namespace

namespace hxpp::core {

Status khat_rect_grid(const Region &region, const double *x, const double *y, std::int32_t n,
                      std::int32_t &nbins, double *lhat, double &dmin, double &maxdev,
                      double rmax, const GridWork &work, Watch *watch) {
  const std::int32_t requested = nbins;
  khat::Binning bins;
  if (Status s = khat::derive_checked(region, n, requested, rmax, bins); !s) return s;
  if (Status s = grid::check_khat_workspace(n, work.liwork, work.ldwork); !s) return s;
  khat::start_output(bins, requested, nbins, lhat);
  const khat::PairShares shares{region, bins};
  khat::DirectSums sums{lhat, rmax};
  if (!grid_pair_pass(x, y, n, shares, sums, work.iwork, work.dwork, watch))
    return Status::cancelled();
  khat::finish_output(bins, sums.smallest, lhat, dmin, maxdev);
  return {};
}

}  // namespace hxpp::core
