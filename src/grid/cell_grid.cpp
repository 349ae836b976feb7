#include "grid/cell_grid.h"

#include <cmath>

namespace hxpp::grid {

namespace {

constexpr double widest = 16777216.0;  // 2^24 cells along an axis

// Cells of width at least reach that fit along [lo, hi]; 1 when fewer than 2
// fit or the values are not finite and positive.
double ideal_cells(double lo, double hi, double reach) {
  const double w = hi - lo;
  if (!(w > 0.0 && w < HUGE_VAL && reach > 0.0 && reach < HUGE_VAL)) return 1.0;
  const double fit = std::floor(w / (reach * (1.0 + 4e-6)));
  if (!(fit >= 2.0)) return 1.0;
  return fit < widest ? fit : widest;
}

Axis make_axis(double lo, double hi, double cells) {
  const std::int32_t m = static_cast<std::int32_t>(cells);
  return Axis{lo, hi, m > 1 ? static_cast<double>(m) / (hi - lo) : 0.0, m};
}

}  // namespace

CellGrid make_grid(double xlo, double xhi, double ylo, double yhi, double reach,
                   std::int32_t max_cells) {
  double nx = ideal_cells(xlo, xhi, reach), ny = ideal_cells(ylo, yhi, reach);
  const double cap = static_cast<double>(max_cells);
  if (nx * ny > cap) {
    // Fewer, wider cells keep every width above reach.
    const double f = std::sqrt(cap / (nx * ny));
    nx = std::fmax(1.0, std::floor(nx * f));
    ny = std::fmax(1.0, std::floor(ny * f));
    while (nx * ny > cap) {
      if (nx >= ny) nx -= 1.0;
      else ny -= 1.0;
    }
  }
  return CellGrid{make_axis(xlo, xhi, nx), make_axis(ylo, yhi, ny)};
}

bool finite_box(const double *x, const double *y, std::int32_t n, double box[4]) {
  // The bounds kept in locals (box may alias the coordinates) and moved by
  // selections: on finite values these are what fmin and fmax give, without
  // a call of each per point.
  bool any = false;
  double xlo = 0.0, xhi = 0.0, ylo = 0.0, yhi = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double px = x[i], py = y[i];
    if (!(std::isfinite(px) && std::isfinite(py))) continue;
    if (!any) {
      xlo = xhi = px;
      ylo = yhi = py;
      any = true;
    }
    xlo = xlo < px ? xlo : px;
    xhi = xhi > px ? xhi : px;
    ylo = ylo < py ? ylo : py;
    yhi = yhi > py ? yhi : py;
  }
  if (any) {
    box[0] = xlo;
    box[1] = xhi;
    box[2] = ylo;
    box[3] = yhi;
  }
  return any;
}

}  // namespace hxpp::grid
