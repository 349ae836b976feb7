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
  // The first point in the list of the cell of (x, y), -1 when it is empty,
  // and whether point k is in that list.
  std::int32_t first(double x, double y) const { return head_[list_of(x, y)]; }
  bool holds(std::int32_t k, double x, double y) const;
  // f(k) for the stored points k that do, in no set order, until f returns
  // true; whether it did.
  template <class F>
  bool until_close(double px, double py, double rr, const double *x, const double *y,
                   F &&f) const {
    return visit(px, py, [&](std::int32_t k) {
      const double dx = x[k] - px, dy = y[k] - py;
      return dx * dx + dy * dy < rr && f(k);
    });
  }

 private:
  std::int32_t list_of(double x, double y) const;
  // f(k) for every stored point k that can lie within reach of (px, py):
  // the list of the point's own cell first (where a search that stops at
  // the first close point most often ends), the other neighbouring cells,
  // then the outside list. Stops when f returns true, and returns whether
  // it did.
  template <class Visit>
  bool visit(double px, double py, Visit &&f) const {
    auto list = [&](std::int32_t c) {
      for (std::int32_t k = head_[c]; k >= 0; k = next_[k])
        if (f(k)) return true;
      return false;
    };
    const Span sx = grid_.ax.near(px), sy = grid_.ay.near(py);
    const std::int32_t own = grid_.cell_of(px, py);
    if (own >= 0 && list(own)) return true;
    for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy)
      for (std::int32_t cx = sx.lo; cx <= sx.hi; ++cx) {
        const std::int32_t c = cx + grid_.ax.cells * cy;
        if (c != own && list(c)) return true;
      }
    return list(outside_);
  }

  CellGrid grid_;
  std::int32_t outside_;  // index of the outside list in head_
  std::int32_t *head_, *next_, *prev_;
};

}  // namespace hxpp::grid

#endif
