// Points of a pattern that changes point by point, kept by cell of a grid
// in a fixed number of coordinate slots a cell (the empty ones at infinity),
// so that a query tests every slot of the cells about it in vector lanes,
// with no branch a point. The points a full cell cannot take, and those outside
// the grid's box, are kept in cell lists (grid/cell_lists.h), which a query
// visits only when some listed point lies outside the box or in the cells
// about the query's own. The slots live in the caller's dwork, the counts
// and the lists in iwork.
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
  // slot of the cells about (px, py), a row of cells at a time, then the
  // lists when they may hold such a point.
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
    if (listed_ > 0 && lists_near(px, py)) t += lists_.count_close(px, py, rr, x, y);
    return t;
  }

 private:
  // Whether a listed point lies outside the box or in the 3 x 3 cells about
  // the cell of (px, py), which hold every cell of near() for a point of
  // the box; true for a point outside it.
  bool lists_near(double px, double py) const {
    if (listed_outside_ > 0) return true;
    const std::int32_t c = grid_.cell_of(px, py);
    return c < 0 || listed_about_[c] > 0;
  }
  // Adds d to listed_about_ of the cells about cell c.
  void mark_about(std::int32_t c, std::int32_t d);

  void fill(std::int64_t slot, double x, double y) {
    sx_[slot] = x;
    sy_[slot] = y;
  }

  CellGrid grid_;
  CellLists lists_;
  const simd::Kernels &kern_;
  std::int32_t *count_;  // points in each cell, in its slots and its list
  // Listed points in the 3 x 3 cells about each cell.
  std::int32_t *listed_about_;
  double *sx_, *sy_;     // per_cell slots a cell, cell after cell
  std::int32_t listed_ = 0;  // points in the lists
  std::int32_t listed_outside_ = 0;  // of them, outside the box
};

}  // namespace hxpp::grid

#endif
