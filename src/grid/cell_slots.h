// Points of a pattern that changes point by point, kept by cell of a grid
// in a fixed number of coordinate slots a cell (the empty ones at infinity),
// so that a query tests every slot of the cells about it in vector lanes,
// with no branch a point. The points a full cell cannot take, and those outside
// the grid's box, are kept in cell lists (grid/cell_lists.h), which a query
// visits only while there are any. The slots live in the caller's dwork,
// the counts and the lists in iwork.
#ifndef HXPP_GRID_CELL_SLOTS_H
#define HXPP_GRID_CELL_SLOTS_H

#include <cstddef>
#include <cstdint>

#include "grid/cell_grid.h"
#include "grid/cell_lists.h"
#include "simd/dispatch.h"

namespace hxpp::grid {

class CellSlots {
 public:
  static constexpr std::int32_t per_cell = 4;
  // Ints and doubles for n points over a grid of at most max_cells(n) cells.
  static std::int64_t ints(std::int32_t n);
  static std::int64_t doubles(std::int32_t n);

  // Empty slots and lists for points 0 .. n-1 over grid g, which has at
  // most max_cells(n) cells; queries count with kern.
  CellSlots(const CellGrid &g, std::int32_t *iwork, double *dwork, std::int32_t n,
            const simd::Kernels &kern);

  // Point k, at (x[k], y[k]), joins (leaves) its cell. Leave with the
  // coordinates it joined with; a point that leaves a full cell is
  // replaced there by one of the cell's points kept in its list.
  void insert(std::int32_t k, const double *x, const double *y);
  void remove(std::int32_t k, const double *x, const double *y);

  // How many stored points k have (x[k] - px)^2 + (y[k] - py)^2 < rr: every
  // slot of the cells about (px, py), a row of cells at a time, then, while
  // any point is listed, the lists.
  std::int32_t count_close(double px, double py, double rr, const double *x,
                           const double *y) const {
    const Span sx = grid_.ax.near(px), sy = grid_.ay.near(py);
    std::int32_t t = 0;
    if (sx.lo <= sx.hi && sy.lo <= sy.hi) {
      const std::ptrdiff_t width = per_cell * std::ptrdiff_t{grid_.ax.cells};
      const std::ptrdiff_t first = width * sy.lo + per_cell * std::ptrdiff_t{sx.lo};
      t = kern_.count_close_rows(sx_ + first, sy_ + first, width, sy.hi - sy.lo + 1,
                                 per_cell * (sx.hi - sx.lo + 1), px, py, rr);
    }
    if (listed_ > 0) t += lists_.count_close(px, py, rr, x, y);
    return t;
  }

 private:
  void fill(std::int64_t slot, double x, double y) {
    sx_[slot] = x;
    sy_[slot] = y;
  }

  CellGrid grid_;
  CellLists lists_;
  const simd::Kernels &kern_;
  std::int32_t *count_;  // points in each cell, in its slots and its list
  double *sx_, *sy_;     // per_cell slots a cell, cell after cell
  std::int32_t listed_ = 0;  // points in the lists
};

}  // namespace hxpp::grid

#endif
