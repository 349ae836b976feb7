#include "summary/point_grid.h"

#include <algorithm>
#include <cmath>

namespace hxpp::summary {

namespace {

// At most this many cells along an axis, and about n / 2 + 16 in all (two
// points a cell: the lists stay small in cache, a query meets few cells).
constexpr std::int32_t max_axis_cells = 1 << 15;

std::int32_t axis_cells(double width, double w) {
  const double c = std::floor(width / w);
  if (!(c >= 1)) return 1;
  return c > max_axis_cells ? max_axis_cells : static_cast<std::int32_t>(c);
}

}  // namespace

PointGrid::PointGrid(const double *x, const double *y, std::int32_t n, const double box[4],
                     double cell_width)
    : x_(x), y_(y) {
  double xlo = box[0], xhi = box[1], ylo = box[2], yhi = box[3];
  for (std::int32_t i = 0; i < n; ++i) {
    xlo = std::min(xlo, x[i]);
    xhi = std::max(xhi, x[i]);
    ylo = std::min(ylo, y[i]);
    yhi = std::max(yhi, y[i]);
  }
  const double wx = xhi - xlo, wy = yhi - ylo;
  double w = cell_width;
  if (!(w > 0)) {
    const double cells = 0.5 * static_cast<double>(n > 0 ? n : 1) + 16.0;
    w = std::sqrt(std::max(wx * wy, 0.0) / cells);
  }
  const double widest = std::max(wx, wy);
  if (!(w > 0) || !std::isfinite(w)) w = widest > 0 ? widest : 1.0;
  // Never so narrow that one axis needs more than its cap.
  w = std::max(w, widest / max_axis_cells);
  x0_ = xlo;
  y0_ = ylo;
  w_ = w;
  inv_w_ = 1.0 / w;
  nx_ = axis_cells(wx, w);
  ny_ = axis_cells(wy, w);
  const std::int32_t cells = nx_ * ny_;
  start_.assign(static_cast<std::size_t>(cells) + 1, 0);
  order_.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  std::vector<std::int32_t> cell(order_.size());
  for (std::int32_t i = 0; i < n; ++i) {
    cell[i] = clamp_x(column(x[i])) + nx_ * clamp_y(row(y[i]));
    ++start_[cell[i] + 1];
  }
  for (std::int32_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  std::vector<std::int32_t> fill(start_.begin(), start_.end() - 1);
  for (std::int32_t i = 0; i < n; ++i) order_[fill[cell[i]]++] = i;
  sx_.resize(order_.size());
  sy_.resize(order_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) {
    sx_[k] = x[order_[k]];
    sy_[k] = y[order_[k]];
  }
}

std::int64_t PointGrid::column(double v) const {
  const double u = std::floor((v - x0_) * inv_w_);
  if (!(u > -1e9)) return -1;
  if (!(u < 1e9)) return nx_;
  return static_cast<std::int64_t>(u);
}

std::int64_t PointGrid::row(double v) const {
  const double u = std::floor((v - y0_) * inv_w_);
  if (!(u > -1e9)) return -1;
  if (!(u < 1e9)) return ny_;
  return static_cast<std::int64_t>(u);
}

void PointGrid::scan(std::int32_t c, double px, double py, std::int32_t skip,
                     double &best_sq) const {
  for (std::int32_t k = start_[c]; k < start_[c + 1]; ++k) {
    if (order_[k] == skip) continue;
    const double dx = sx_[k] - px, dy = sy_[k] - py;
    const double q = dx * dx + dy * dy;
    if (q < best_sq) best_sq = q;
  }
}

// Squared distances until the end: the square root of the smallest is the
// smallest square root.
double PointGrid::nearest(double px, double py, std::int32_t skip) const {
  double best_sq = HUGE_VAL;
  const std::int32_t ci = clamp_x(column(px)), cj = clamp_y(row(py));
  // The cells' rounding moves a point by far less than this margin.
  const double margin = 1e-9 * w_;
  const std::int32_t widest = std::max(nx_, ny_);
  for (std::int32_t k = 0; k <= widest; ++k) {
    const std::int32_t ylo = cj - k, yhi = cj + k, xlo = ci - k, xhi = ci + k;
    for (std::int32_t cy = std::max(ylo, 0); cy <= std::min(yhi, ny_ - 1); ++cy) {
      const bool edge_row = cy == ylo || cy == yhi;
      if (edge_row) {
        for (std::int32_t cx = std::max(xlo, 0); cx <= std::min(xhi, nx_ - 1); ++cx)
          scan(cx + nx_ * cy, px, py, skip, best_sq);
      } else {
        if (xlo >= 0) scan(xlo + nx_ * cy, px, py, skip, best_sq);
        if (xhi < nx_ && xhi != xlo) scan(xhi + nx_ * cy, px, py, skip, best_sq);
      }
    }
    // Points not seen yet lie outside the block of cells visited so far.
    double bound = HUGE_VAL;
    if (xlo > 0) bound = std::min(bound, px - (x0_ + static_cast<double>(xlo) * w_));
    if (xhi < nx_ - 1) bound = std::min(bound, (x0_ + static_cast<double>(xhi + 1) * w_) - px);
    if (ylo > 0) bound = std::min(bound, py - (y0_ + static_cast<double>(ylo) * w_));
    if (yhi < ny_ - 1) bound = std::min(bound, (y0_ + static_cast<double>(yhi + 1) * w_) - py);
    if (bound == HUGE_VAL || std::sqrt(best_sq) <= bound - margin) break;
  }
  return std::sqrt(best_sq);
}

}  // namespace hxpp::summary
