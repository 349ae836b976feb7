/*
 * Gives each grid cell a list of the points in the cells around it and filters stretches of a list
 * by distance. make_lists sizes the lists from the whole point set; append then fills them and
 * must be called in increasing point index, or the prefixes that list_row reads would hold the
 * wrong points.
 */
#include "second_order/block_lists.h"

namespace hxpp::khat {

// Cells are numbered row by row. In a grid 4 wide and 3 high, cell 4 is (0, 1) and its block is x
// 0 to 1, y 0 to 2.
Block block_of(const grid::CellGrid &g, std::int32_t c) {
  const std::int32_t cx = c % g.ax.cells, cy = c / g.ax.cells;
  return {cx > 0 ? cx - 1 : 0, cx + 1 < g.ax.cells ? cx + 1 : cx, cy > 0 ? cy - 1 : 0,
          cy + 1 < g.ay.cells ? cy + 1 : cy};
}

BlockLists make_lists(const grid::CellGrid &g, const double *x, const double *y, std::int32_t n,
                      std::int32_t *iwork, double *dwork) {
  const std::int32_t cells = g.cells();
  BlockLists l{g, iwork, iwork + cells + 1, dwork};
  for (std::int32_t c = 0; c < cells; ++c) l.filled[c] = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = g.cell_of(x[i], y[i]);
    if (c >= 0) ++l.filled[c];
  }
  l.start[0] = 0;
  for (std::int32_t c = 0; c < cells; ++c) {
    const Block b = block_of(g, c);
    std::int32_t size = 0;  // at most n
    for (std::int32_t cy = b.y0; cy <= b.y1; ++cy)
      for (std::int32_t cx = b.x0; cx <= b.x1; ++cx) size += l.filled[cx + g.ax.cells * cy];
    l.start[c + 1] = l.start[c] + size;  // at most 9 n, within the workspace
  }
  // The counts were needed until the last start was set; from here on filled means points appended
  // so far.
  for (std::int32_t c = 0; c < cells; ++c) l.filled[c] = 0;
  return l;
}

void append(BlockLists &l, std::int32_t c, double px, double py) {
  const Block b = block_of(l.grid, c);
  for (std::int32_t cy = b.y0; cy <= b.y1; ++cy) {
    for (std::int32_t cx = b.x0; cx <= b.x1; ++cx) {
      const std::int32_t k = cx + l.grid.ax.cells * cy;
      // There is no bounds test: the slot exists because make_lists counted the same points.
      const std::int32_t p = l.start[k] + l.filled[k]++;
      l.xy[2 * p] = px;
      l.xy[2 * p + 1] = py;
    }
  }
}

std::int32_t collect(const double *xy, std::int32_t begin, std::int32_t end, double px,
                     double py, double limit_sq, double *xj, double *yj, double *q) {
  std::int32_t found = 0;
  for (std::int32_t p = begin; p < end; ++p) {
    const double xp = xy[2 * p], yp = xy[2 * p + 1];
    const double dx = xp - px;
    const double dy = yp - py;
    const double qq = dx * dx + dy * dy;
    // Each candidate is written first and kept only if found advances. With limit_sq 25, squared
    // distances 9, 30 and 16 leave 9 and 16, the 16 overwriting the 30. The buffers need room for
    // end - begin entries.
    xj[found] = xp;
    yj[found] = yp;
    q[found] = qq;
    found += qq < limit_sq ? 1 : 0;
  }
  return found;
}

}  // namespace hxpp::khat
