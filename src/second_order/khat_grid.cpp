// The K-function estimate for large patterns: hxkhat_rect with the pairs
// found through a grid of cells at least as wide as the limit e. Each cell
// keeps a list of the points of its 3 x 3 block of cells, appended in
// increasing index as the pass goes on, so that when point i comes, the
// list of its cell holds the points j < i of that block, in increasing j,
// and with them every j < i that can be closer than e (the block contains
// the cells Axis::near gives for point i; see grid/cell_grid.h). Every bin
// thus receives its additions in the order of the plain double loop, bit
// for bit hxkhat_rect. Points with a coordinate that is not finite are left
// out: their squared distances are never below e * e.
#include <cstdint>

#include "core/core.h"
#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "second_order/estimate.h"

namespace {

using hxpp::grid::CellGrid;
using hxpp::khat::DirectSums;
using hxpp::khat::PairShares;
using hxpp::khat::PointSides;

// Candidates tested per chunk; bounds the stack buffers.
constexpr int32_t chunk = 256;

// The block of cells about cell c, clamped to the grid.
struct Block {
  int32_t x0, x1, y0, y1;
};

Block block_of(const CellGrid &g, int32_t c) {
  const int32_t cx = c % g.ax.cells, cy = c / g.ax.cells;
  return {cx > 0 ? cx - 1 : 0, cx + 1 < g.ax.cells ? cx + 1 : cx, cy > 0 ? cy - 1 : 0,
          cy + 1 < g.ay.cells ? cy + 1 : cy};
}

// List of cell c: points (xy[2 p], xy[2 p + 1]) for p from start[c], of
// which the first filled[c] are in.
struct Lists {
  const CellGrid &grid;
  int32_t *start, *filled;
  double *xy;
};

// Room for every list: the points of each cell's block.
Lists make_lists(const CellGrid &g, const double *x, const double *y, int32_t n,
                 int32_t *iwork, double *dwork) {
  const int32_t cells = g.cells();
  Lists l{g, iwork, iwork + cells + 1, dwork};
  for (int32_t c = 0; c < cells; ++c) l.filled[c] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c >= 0) ++l.filled[c];
  }
  l.start[0] = 0;
  for (int32_t c = 0; c < cells; ++c) {
    const Block b = block_of(g, c);
    int32_t size = 0;  // at most n
    for (int32_t cy = b.y0; cy <= b.y1; ++cy)
      for (int32_t cx = b.x0; cx <= b.x1; ++cx) size += l.filled[cx + g.ax.cells * cy];
    l.start[c + 1] = l.start[c] + size;  // at most 9 n, within the workspace
  }
  for (int32_t c = 0; c < cells; ++c) l.filled[c] = 0;
  return l;
}

void append(Lists &l, int32_t c, double px, double py) {
  const Block b = block_of(l.grid, c);
  for (int32_t cy = b.y0; cy <= b.y1; ++cy) {
    for (int32_t cx = b.x0; cx <= b.x1; ++cx) {
      const int32_t k = cx + l.grid.ax.cells * cy;
      const int32_t p = l.start[k] + l.filled[k]++;
      l.xy[2 * p] = px;
      l.xy[2 * p + 1] = py;
    }
  }
}

// The candidates of positions [begin, end) closer than the limit to (px,
// py), increasing, with their coordinates and squared distances; the
// element operations of the plain loop's test, no branch on the data.
int32_t collect(const double *xy, int32_t begin, int32_t end, double px, double py,
                double limit_sq, double *xj, double *yj, double *q) {
  int32_t found = 0;
  for (int32_t p = begin; p < end; ++p) {
    const double xp = xy[2 * p], yp = xy[2 * p + 1];
    const double dx = xp - px;
    const double dy = yp - py;
    const double qq = dx * dx + dy * dy;
    xj[found] = xp;
    yj[found] = yp;
    q[found] = qq;
    found += qq < limit_sq ? 1 : 0;
  }
  return found;
}

// The points come in no spatial order, so each one's list lies far from
// the last one's in memory; its first lines are requested a few points
// ahead, with the cell bounds before them.
constexpr int32_t ahead = 8;

void prefetch_bounds(const Lists &l, int32_t c) {
  __builtin_prefetch(l.start + c);
  __builtin_prefetch(l.filled + c);
}

void prefetch_list(const Lists &l, int32_t c) {
  const double *from = l.xy + 2 * l.start[c];
  for (int32_t k = 0; k < 4; ++k) __builtin_prefetch(from + 8 * k);
}

void grid_pair_pass(const double *x, const double *y, int32_t n, const PairShares &shares,
                    DirectSums &sums, int32_t *iwork, double *dwork) {
  double box[4];
  if (!hxpp::grid::finite_box(x, y, n, box)) return;
  const double limit = shares.bins.limit, limit_sq = limit * limit;
  const CellGrid g = hxpp::grid::make_grid(box[0], box[1], box[2], box[3], limit,
                                           hxpp::grid::max_cells(n));
  Lists l = make_lists(g, x, y, n, iwork, dwork);
  double xj[chunk], yj[chunk], q[chunk];
  for (int32_t i = 0; i < n; ++i) {
    if (n - i > 2 * ahead) {
      const int32_t c = g.cell_of(x[i + 2 * ahead], y[i + 2 * ahead]);
      if (c >= 0) prefetch_bounds(l, c);
    }
    if (n - i > ahead) {
      const int32_t c = g.cell_of(x[i + ahead], y[i + ahead]);
      if (c >= 0) prefetch_list(l, c);
    }
    const int32_t c = g.cell_of(x[i], y[i]);
    if (c < 0) continue;
    PointSides si(shares.region, x[i], y[i]);
    const int32_t end = l.start[c] + l.filled[c];
    for (int32_t p0 = l.start[c]; p0 < end; p0 += chunk) {
      const int32_t p1 = end - p0 < chunk ? end : p0 + chunk;
      const int32_t found = collect(l.xy, p0, p1, x[i], y[i], limit_sq, xj, yj, q);
      for (int32_t f = 0; f < found; ++f) shares.add(si, xj[f], yj[f], q[f], sums);
    }
    append(l, c, x[i], y[i]);
  }
}

}  // namespace

namespace hxpp::core {

Status khat_rect_grid(const Region &region, const double *x, const double *y, std::int32_t n,
                      std::int32_t &nbins, double *lhat, double &dmin, double &maxdev,
                      double rmax, const GridWork &work) {
  const std::int32_t requested = nbins;
  khat::Binning bins;
  if (Status s = khat::derive_checked(region, n, requested, rmax, bins); !s) return s;
  if (Status s = grid::check_khat_workspace(n, work.liwork, work.ldwork); !s) return s;
  khat::start_output(bins, requested, nbins, lhat);
  const PairShares shares{region, bins};
  DirectSums sums{lhat, rmax};
  grid_pair_pass(x, y, n, shares, sums, work.iwork, work.dwork);
  khat::finish_output(bins, sums.smallest, lhat, dmin, maxdev);
  return {};
}

}  // namespace hxpp::core
