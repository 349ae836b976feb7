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
  bool any = false;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!(std::isfinite(x[i]) && std::isfinite(y[i]))) continue;
    if (!any) {
      box[0] = box[1] = x[i];
      box[2] = box[3] = y[i];
      any = true;
    }
    box[0] = std::fmin(box[0], x[i]);
    box[1] = std::fmax(box[1], x[i]);
    box[2] = std::fmin(box[2], y[i]);
    box[3] = std::fmax(box[3], y[i]);
  }
  return any;
}

}  // namespace hxpp::grid
