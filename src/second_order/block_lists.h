// The cell lists of the grid form of the K-function estimate. Over a grid of
// cells at least as wide as the limit e, each cell keeps a list of the
// points of its 3 x 3 block of cells in increasing index. The points j < i
// of the block of point i's cell are then a prefix of that cell's list, in
// increasing j, and with them every j < i that can be closer than e (the
// block contains the cells Axis::near gives for point i; see
// grid/cell_grid.h). Points with a coordinate that is not finite are in no
// list: their squared distances are never below e * e.
#ifndef HXPP_SECOND_ORDER_BLOCK_LISTS_H
#define HXPP_SECOND_ORDER_BLOCK_LISTS_H

#include <cstdint>

#include "grid/cell_grid.h"
#include "second_order/estimate.h"

namespace hxpp::khat {

// The block of cells about cell c, clamped to the grid.
struct Block {
  std::int32_t x0, x1, y0, y1;
};

Block block_of(const grid::CellGrid &g, std::int32_t c);

// List of cell c: points (xy[2 p], xy[2 p + 1]) for p from start[c] to
// start[c + 1] - 1, of which the first filled[c] are in.
struct BlockLists {
  const grid::CellGrid &grid;
  std::int32_t *start, *filled;
  double *xy;
};

// Room for every list in the workspace (2 cells + 1 ints, 18 n doubles; at
// most n + 1 cells), all lists empty.
BlockLists make_lists(const grid::CellGrid &g, const double *x, const double *y, std::int32_t n,
                      std::int32_t *iwork, double *dwork);

// Point (px, py) of cell c joins the lists of the cells about c.
void append(BlockLists &l, std::int32_t c, double px, double py);

// The candidates of positions [begin, end) closer than the limit to (px,
// py), increasing, with their coordinates and squared distances; the
// element operations of the plain loop's test, no branch on the data.
std::int32_t collect(const double *xy, std::int32_t begin, std::int32_t end, double px,
                     double py, double limit_sq, double *xj, double *yj, double *q);

// The points come in no spatial order, so each one's list lies far from
// the last one's in memory; its first lines are requested a few points
// ahead, with the cell bounds before them.
//
// The prefetch helpers are always inlined: a function whose only effect is
// a prefetch counts as one without side effects to GCC, which drops the
// calls of one it did not inline early (at -O2, the flags R builds with).
inline constexpr std::int32_t ahead = 8;

[[gnu::always_inline]] inline void prefetch_bounds(const BlockLists &l, std::int32_t c) {
  __builtin_prefetch(l.start + c);
  __builtin_prefetch(l.filled + c);
}

// Candidates tested per chunk; bounds the stack buffers.
inline constexpr std::int32_t list_chunk = 256;

// The first len points of list c (at most a chunk of them) requested into
// the second-level cache: a row reads its candidates a few rows later,
// whole, so their first lines alone would leave the rest to miss.
[[gnu::always_inline]] inline void prefetch_prefix(const BlockLists &l, std::int32_t c,
                                                   std::int32_t len) {
  const double *from = l.xy + 2 * static_cast<std::int64_t>(l.start[c]);
  const std::int32_t doubles = 2 * (len < list_chunk ? len : list_chunk);
  for (std::int32_t k = 0; k < doubles; k += 8) __builtin_prefetch(from + k, 0, 2);
}

// The pairs of point i (at px, py) with the first `len` points of list c.
template <class Out>
void list_row(const BlockLists &l, std::int32_t c, std::int32_t len, const PairShares &shares,
              double px, double py, Out &out) {
  const double limit_sq = shares.bins.limit * shares.bins.limit;
  double xj[list_chunk], yj[list_chunk], q[list_chunk];
  PointSides si(shares.region, px, py);
  const std::int32_t end = l.start[c] + len;
  for (std::int32_t p0 = l.start[c]; p0 < end; p0 += list_chunk) {
    const std::int32_t p1 = end - p0 < list_chunk ? end : p0 + list_chunk;
    const std::int32_t found = collect(l.xy, p0, p1, px, py, limit_sq, xj, yj, q);
    for (std::int32_t f = 0; f < found; ++f) shares.add(si, xj[f], yj[f], q[f], out);
  }
}

}  // namespace hxpp::khat

#endif
