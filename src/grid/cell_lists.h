// Points of a pattern that changes point by point, kept in linked lists per
// cell of a grid, plus one list for the points outside the grid's box (or
// not numbers), which every query visits. The lists live in the caller's
// workspace: head[cells + 1], next[n], prev[n].
#ifndef HXPP_GRID_CELL_LISTS_H
#define HXPP_GRID_CELL_LISTS_H

#include <cstdint>

#include "core/core.h"
#include "grid/cell_grid.h"

namespace hxpp::grid {

// A grid over region g with cells at least reach wide, for n points.
CellGrid region_grid(const core::Region &g, double reach, std::int32_t n);

class CellLists {
 public:
  // Empty lists for points 0 .. n-1 over grid g; iwork holds 3 n + 3 ints.
  CellLists(const CellGrid &g, std::int32_t *iwork, std::int32_t n);

  // Point k, at (x, y), joins (leaves) its cell's list. Leave with the
  // coordinates it joined with.
  void insert(std::int32_t k, double x, double y);
  void remove(std::int32_t k, double x, double y);

  // Whether a stored point k has (x[k] - px)^2 + (y[k] - py)^2 < rr; stops
  // at the first.
  bool any_close(double px, double py, double rr, const double *x, const double *y) const;
  // How many stored points do.
  std::int32_t count_close(double px, double py, double rr, const double *x,
                           const double *y) const;

 private:
  std::int32_t list_of(double x, double y) const;
  template <class Visit>
  bool visit(double px, double py, Visit &&f) const;

  CellGrid grid_;
  std::int32_t outside_;  // index of the outside list in head_
  std::int32_t *head_, *next_, *prev_;
};

}  // namespace hxpp::grid

#endif
