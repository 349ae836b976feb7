// The points of a pattern sorted into square cells of about two points each,
// for nearest-neighbour and fixed-range queries in O(1) expected time a
// query. The grid views the caller's coordinate arrays and owns its lists.
#ifndef HXPP_SUMMARY_POINT_GRID_H
#define HXPP_SUMMARY_POINT_GRID_H

#include <cstdint>
#include <vector>

namespace hxpp::summary {

class PointGrid {
 public:
  // The n points (x[i], y[i]), all finite, over the box {xlo, xhi, ylo, yhi}
  // (which the points and the queries should lie in; points outside go to the
  // nearest cell, which keeps every answer exact but slower). cell_width > 0
  // asks for cells at least that wide; 0 picks about two points a cell.
  PointGrid(const double *x, const double *y, std::int32_t n, const double box[4],
            double cell_width = 0);

  // The distance from (px, py) to the nearest point other than point `skip`
  // (-1: none skipped); +inf when there is none.
  double nearest(double px, double py, std::int32_t skip) const;

  // Calls f(j, x[j], y[j]) for every point j with |x[j] - px| <= reach and
  // |y[j] - py| <= reach (and possibly some others), in an order fixed by
  // the grid.
  // The points in the grid's order (cell after cell): for queries that run
  // through the points in an order with locality.
  std::int32_t size() const { return static_cast<std::int32_t>(order_.size()); }
  std::int32_t point(std::int32_t k) const { return order_[k]; }
  double x_of(std::int32_t k) const { return sx_[k]; }
  double y_of(std::int32_t k) const { return sy_[k]; }

  template <class F>
  void near(double px, double py, double reach, F &&f) const {
    const std::int32_t cx0 = clamp_x(column(px - reach) - 1), cx1 = clamp_x(column(px + reach) + 1);
    const std::int32_t cy0 = clamp_y(row(py - reach) - 1), cy1 = clamp_y(row(py + reach) + 1);
    for (std::int32_t cy = cy0; cy <= cy1; ++cy)
      for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
        const std::int32_t c = cx + nx_ * cy;
        for (std::int32_t k = start_[c]; k < start_[c + 1]; ++k) f(order_[k], sx_[k], sy_[k]);
      }
  }

  // Calls f(j, x[j], y[j]) for every point j of the cells that meet the box
  // [x0, x1] x [y0, y1]: every point inside the box (the cell of a
  // coordinate grows with it, and the points went to their cells by the
  // same rule) and some others, in an order fixed by the grid.
  template <class F>
  void in_box(double x0, double x1, double y0, double y1, F &&f) const {
    const std::int32_t cx0 = clamp_x(column(x0)), cx1 = clamp_x(column(x1));
    const std::int32_t cy0 = clamp_y(row(y0)), cy1 = clamp_y(row(y1));
    for (std::int32_t cy = cy0; cy <= cy1; ++cy)
      for (std::int32_t k = start_[cx0 + nx_ * cy]; k < start_[cx1 + nx_ * cy + 1]; ++k)
        f(order_[k], sx_[k], sy_[k]);
  }

 private:
  std::int64_t column(double v) const;
  std::int64_t row(double v) const;
  std::int32_t clamp_x(std::int64_t c) const { return c < 0 ? 0 : c >= nx_ ? nx_ - 1 : static_cast<std::int32_t>(c); }
  std::int32_t clamp_y(std::int64_t c) const { return c < 0 ? 0 : c >= ny_ ? ny_ - 1 : static_cast<std::int32_t>(c); }
  // Smallest squared distance from (px, py) to the points of cell c, below best_sq.
  void scan(std::int32_t c, double px, double py, std::int32_t skip, double &best_sq) const;

  const double *x_, *y_;
  double x0_ = 0, y0_ = 0, w_ = 1, inv_w_ = 1;
  std::int32_t nx_ = 1, ny_ = 1;
  std::vector<std::int32_t> start_, order_;
  std::vector<double> sx_, sy_;  // the coordinates in the grid's order
};

}  // namespace hxpp::summary

#endif
