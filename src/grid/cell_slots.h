// Points of a pattern that changes point by point, kept by cell of a grid
// in a fixed number of coordinate slots a cell (the empty ones at infinity),
// so that a query tests every slot of the cells about it in one loop, with
// no branch a point. The points a full cell cannot take, and those outside
// the grid's box, are kept in cell lists (grid/cell_lists.h), which a query
// visits only while there are any. The slots live in the caller's dwork,
// the counts and the lists in iwork.
#ifndef HXPP_GRID_CELL_SLOTS_H
#define HXPP_GRID_CELL_SLOTS_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "grid/cell_grid.h"
#include "grid/cell_lists.h"

namespace hxpp::grid {

class CellSlots {
 public:
  static constexpr std::int32_t per_cell = 4;
  // Ints and doubles for n points over a grid of at most max_cells(n) cells.
  static std::int64_t ints(std::int32_t n);
  static std::int64_t doubles(std::int32_t n);

  // Empty slots and lists for points 0 .. n-1 over grid g, which has at
  // most max_cells(n) cells.
  CellSlots(const CellGrid &g, std::int32_t *iwork, double *dwork, std::int32_t n);

  // Point k, at (x[k], y[k]), joins (leaves) its cell. Leave with the
  // coordinates it joined with; a point that leaves a full cell is
  // replaced there by one of the cell's points kept in its list.
  void insert(std::int32_t k, const double *x, const double *y);
  void remove(std::int32_t k, const double *x, const double *y);

  // How many stored points k have (x[k] - px)^2 + (y[k] - py)^2 < rr: every
  // slot of the cells about (px, py), then, while any point is listed, the
  // lists.
  std::int32_t count_close(double px, double py, double rr, const double *x,
                           const double *y) const {
    const Span sx = grid_.ax.near(px), sy = grid_.ay.near(py);
    const std::int64_t width = per_cell * std::int64_t{grid_.ax.cells};
    const std::int64_t b = per_cell * std::int64_t{sx.lo}, e = per_cell * (std::int64_t{sx.hi} + 1);
    std::int32_t t = 0;
#if defined(__SSE2__)
    // Two slots a step; each close lane adds 1 (its mask, all ones, is -1).
    static_assert(per_cell % 2 == 0);
    const __m128d vx = _mm_set1_pd(px), vy = _mm_set1_pd(py), vr = _mm_set1_pd(rr);
    __m128i acc = _mm_setzero_si128();
    for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
      const double *rx = sx_ + width * cy, *ry = sy_ + width * cy;
      for (std::int64_t i = b; i < e; i += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(rx + i), vx);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(ry + i), vy);
        const __m128d d = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        acc = _mm_sub_epi64(acc, _mm_castpd_si128(_mm_cmplt_pd(d, vr)));
      }
    }
    t = static_cast<std::int32_t>(_mm_cvtsi128_si64(acc) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#else
    for (std::int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
      const double *rx = sx_ + width * cy, *ry = sy_ + width * cy;
      for (std::int64_t i = b; i < e; ++i) {
        const double dx = rx[i] - px, dy = ry[i] - py;
        t += dx * dx + dy * dy < rr ? 1 : 0;
      }
    }
#endif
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
  std::int32_t *count_;  // points in each cell, in its slots and its list
  double *sx_, *sy_;     // per_cell slots a cell, cell after cell
  std::int32_t listed_ = 0;  // points in the lists
};

}  // namespace hxpp::grid

#endif
