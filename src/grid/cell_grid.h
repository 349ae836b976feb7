// Square-ish cells over a box, each at least as wide as an interaction
// distance `reach`, so that the points within reach of any query lie in the
// 3 x 3 cells about it. Shared by the grid variants of the quadratic
// routines.
//
// Why it is exact: a pair closer than reach in the computed test
// fl(fl(dx^2) + fl(dy^2)) < fl(reach^2) has |fl(dx)| < reach (|fl(dx)| >= reach
// would give fl(dx^2) >= fl(reach^2), rounding being monotone), so the exact
// |dx| < reach (1 + 2^-52). An axis of m >= 2 cells over width w has m <=
// w / (reach (1 + 4e-6)) and maps v to u = (v - origin) * (m / w) with a few
// roundings, at most 1e-8 in u for m <= 2^24. Two such points then differ by
// less than 1 - 3e-6 in u, so by at most one cell after floor; clamping the
// stored points into [0, m - 1] keeps that. An axis with fewer cells than
// that is a single cell every query reaches.
#ifndef HXPP_GRID_CELL_GRID_H
#define HXPP_GRID_CELL_GRID_H

#include <cstdint>

namespace hxpp::grid {

// Cells lo .. hi, inclusive; empty when lo > hi.
struct Span {
  std::int32_t lo, hi;
};

struct Axis {
  double lo, hi;       // the box along this axis
  double scale;        // cells per unit length
  std::int32_t cells;  // 1 .. 2^24

  // Cell of a coordinate in [lo, hi]. Inline, as the inside test and the
  // simulations' neighbour searches call it for every draw.
  std::int32_t cell(double v) const {
    if (cells == 1) return 0;
    const double u = (v - lo) * scale;
    if (!(u > 0.0)) return 0;
    if (u >= static_cast<double>(cells)) return cells - 1;
    return static_cast<std::int32_t>(u);
  }
  // Cells that can hold a stored coordinate within reach of v, any v.
  Span near(double v) const {
    if (cells == 1) return {0, 0};
    const double u = (v - lo) * scale;
    // Two cells or more outside the box (or not a number): nothing in reach.
    if (!(u > -2.0 && u < static_cast<double>(cells) + 1.0)) return {0, -1};
    // floor(u) without a call: truncate, one step down below 0.
    std::int32_t f = static_cast<std::int32_t>(u);
    if (static_cast<double>(f) > u) f -= 1;
    return {f - 1 < 0 ? 0 : f - 1, f + 1 >= cells ? cells - 1 : f + 1};
  }
};

struct CellGrid {
  Axis ax, ay;

  std::int32_t cells() const { return ax.cells * ay.cells; }
  // Cell index cx + nx cy of a point in the box, -1 for one outside it or
  // with a coordinate that is not a number.
  std::int32_t cell_of(double x, double y) const {
    if (!(x >= ax.lo && x <= ax.hi && y >= ay.lo && y <= ay.hi)) return -1;
    return ax.cell(x) + ax.cells * ay.cell(y);
  }
};

// Cells of width at least reach over [xlo, xhi] x [ylo, yhi], at most
// max_cells of them (>= 1). A box or reach that is not finite and positive
// gives a single cell.
CellGrid make_grid(double xlo, double xhi, double ylo, double yhi, double reach,
                   std::int32_t max_cells);

// Bounding box {xlo, xhi, ylo, yhi} of the points whose coordinates are both
// finite; false when there is none.
bool finite_box(const double *x, const double *y, std::int32_t n, double box[4]);

}  // namespace hxpp::grid

#endif
