/*
 * Averages neighbour counts over the grid locations whose disc of radius r fits in the window.
 * plike sums the whole grid into a score, while plike_counts stores the counts of a range of rows
 * for summing later. Both must keep the same locations for the two routes to agree.
 */
#include "window/plike.h"

#include <cmath>

#include "fit/strauss_grid.h"

namespace hxpp::window {

namespace {

constexpr double margin_slack = 1e-12;

std::int32_t neighbours(const double *x, const double *y, std::int32_t n, double gx, double gy,
                        double rr) {
  std::int32_t t = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const double dx = x[k] - gx, dy = y[k] - gy;
    // Strict, so a point exactly r away is not counted: with r = 5 an offset of (3, 4) gives 25 <
    // 25.
    if (dx * dx + dy * dy < rr) ++t;
  }
  return t;
}

}  // namespace

core::Status plike(const Window &w, const double *x, const double *y, std::int32_t n, double c,
                   double r, std::int32_t ng, double target, double &res) {
  if (ng < 2) return core::Status::error(fit::grid_too_small);
  const polygon::Box &b = w.box();
  const double rr = r * r;
  const double keep = std::fabs(r) * (1.0 - margin_slack);
  double s1 = 0.0, s2 = 0.0;
  bool any = false;
  for (std::int32_t i = 0; i < ng; ++i) {
    const double gx = fit::grid_coordinate(b.xmin, b.xmax - b.xmin, r, i, ng);
    for (std::int32_t j = 0; j < ng; ++j) {
      const double gy = fit::grid_coordinate(b.ymin, b.ymax - b.ymin, r, j, ng);
      if (!w.contains(gx, gy) || w.boundary_distance(gx, gy, keep) < keep) continue;
      any = true;
      fit::add_location(c, neighbours(x, y, n, gx, gy, rr), s1, s2);
    }
  }
  // With nothing kept both sums are still 0 and the quotient below would be 0 / 0; res is left
  // unwritten.
  if (!any) return core::Status::error("No grid location r inside the window");
  res = s1 / s2 - target;
  return {};
}

core::Status plike_counts(const Window &w, const double *x, const double *y, std::int32_t n,
                          double r, std::int32_t ng, std::int32_t i0, std::int32_t i1,
                          std::int32_t *t) {
  if (ng < 2) return core::Status::error(fit::grid_too_small);
  const polygon::Box &b = w.box();
  const double rr = r * r;
  const double keep = std::fabs(r) * (1.0 - margin_slack);
  // Rows outside the grid are skipped but still hold their place in t: with i0 = -2, row 0 goes to
  // t[2 * ng] and the two rows before it are not written.
  for (std::int32_t i = i0 < 0 ? 0 : i0; i < i1 && i < ng; ++i) {
    const double gx = fit::grid_coordinate(b.xmin, b.xmax - b.xmin, r, i, ng);
    for (std::int32_t j = 0; j < ng; ++j) {
      const double gy = fit::grid_coordinate(b.ymin, b.ymax - b.ymin, r, j, ng);
      std::int32_t &out = t[static_cast<std::int64_t>(i - i0) * ng + j];
      out = !w.contains(gx, gy) || w.boundary_distance(gx, gy, keep) < keep
                ? -1
                : neighbours(x, y, n, gx, gy, rr);
    }
  }
  return {};
}

}  // namespace hxpp::window
