// The pseudo-likelihood score of the Strauss model at one trial parameter c:
// the c^t-weighted mean of the neighbour count t over an ng x ng grid on the
// study region shrunk by r, minus the caller's target. Literal reference
// path: every sum, product and quotient in the order the result depends on;
// the neighbour counts, integers, in any order.
#include <cmath>

#include "core/core.h"
#include "fit/strauss_grid.h"
#include "grid/cell_grid.h"
#include "grid/workspace.h"
#include "simd/dispatch.h"

namespace {

using hxpp::core::Region;
using hxpp::core::Status;

using hxpp::fit::grid_coordinate;

// Locations and points handled together: bounds the stack buffers.
constexpr int32_t location_block = 256;
constexpr int32_t point_block = 1024;

// Neighbour counts t of the locations (gx, gy[0 .. m-1]) of one grid column:
// points k = 0 .. n-1 strictly closer than r (rr = r * r). Only the counts
// matter, so points are first kept by their x distance alone: |dx| >= |r|
// gives dx * dx >= r * r exactly, so fl(dx * dx) >= fl(r * r) (rounding is
// monotone) and fl(fl(dx * dx) + fl(dy * dy)) >= fl(dx * dx) as dy * dy >= 0:
// such a point is never counted. The points kept (NaN dx included) get the
// full test, with dx = x[k] - gx and dy = y[k] - gy as written.
struct AllPoints {
  const hxpp::simd::Kernels &kern;
  const double *x, *y;
  int32_t n;
  void counts(double gx, const double *gy, int32_t m, double r, double rr, int32_t *t) const {
    double xs[point_block], ys[point_block];
    for (int32_t j = 0; j < m; ++j) t[j] = 0;
    for (int32_t k0 = 0; k0 < n; k0 += point_block) {
      const int32_t k1 = n - k0 < point_block ? n : k0 + point_block;
      const int32_t kept = kern.near_in_x(x, y, k0, k1, gx, std::fabs(r), xs, ys);
      if (kept == 0) continue;
      for (int32_t j = 0; j < m; ++j) t[j] += kern.count_close(xs, ys, 0, kept, gx, gy[j], rr);
    }
  }
};

// The same from the points sorted into cells at least |r| wide: those of
// cell c at positions start[c] .. start[c + 1] - 1 of xs, ys, a row of cells
// one run. Points with a coordinate that is not finite are left out: their
// squared distances are never below r * r.
struct NearbyPoints {
  const hxpp::simd::Kernels &kern;
  hxpp::grid::CellGrid grid;
  const int32_t *start;
  const double *xs, *ys;
  void counts(double gx, const double *gy, int32_t m, double, double rr, int32_t *t) const {
    const hxpp::grid::Span sx = grid.ax.near(gx);
    for (int32_t j = 0; j < m; ++j) {
      const hxpp::grid::Span sy = grid.ay.near(gy[j]);
      t[j] = 0;
      if (sx.lo > sx.hi) continue;
      for (int32_t cy = sy.lo; cy <= sy.hi; ++cy) {
        const int32_t row = grid.ax.cells * cy;
        t[j] += kern.count_close(xs, ys, start[row + sx.lo], start[row + sx.hi + 1], gx, gy[j], rr);
      }
    }
  }
};

NearbyPoints sort_into_cells(const hxpp::grid::CellGrid &g, const double *x, const double *y,
                             int32_t n, int32_t *iwork, double *dwork) {
  const int32_t cells = g.cells();
  int32_t *start = iwork, *fill = iwork + cells + 1;
  double *xs = dwork, *ys = dwork + n;
  for (int32_t c = 0; c <= cells; ++c) start[c] = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t c = g.cell_of(x[k], y[k]);
    if (c >= 0) ++start[c + 1];
  }
  for (int32_t c = 0; c < cells; ++c) {
    start[c + 1] += start[c];
    fill[c] = start[c];
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t c = g.cell_of(x[k], y[k]);
    if (c < 0) continue;
    xs[fill[c]] = x[k];
    ys[fill[c]] = y[k];
    ++fill[c];
  }
  return NearbyPoints{hxpp::simd::kernels(), g, start, xs, ys};
}

// S1 / S2 over the ng x ng locations, x index outer and y index inner, the
// counts of each block of locations from `points`.
template <class Points>
double weighted_mean(const Region &g, double cc, double radius, int32_t side,
                     const Points &points) {
  double s1 = 0.0;
  double s2 = 0.0;
  const double rr = radius * radius;
  double gy[location_block];
  int32_t t[location_block];
  for (int32_t i = 0; i < side; ++i) {
    const double gx = grid_coordinate(g.xl, g.xu - g.xl, radius, i, side);
    for (int32_t j0 = 0; j0 < side; j0 += location_block) {
      const int32_t m = side - j0 < location_block ? side - j0 : location_block;
      for (int32_t j = 0; j < m; ++j)
        gy[j] = grid_coordinate(g.yl, g.yu - g.yl, radius, j0 + j, side);
      points.counts(gx, gy, m, radius, rr, t);
      for (int32_t j = 0; j < m; ++j) hxpp::fit::add_location(cc, t[j], s1, s2);
    }
  }
  return s1 / s2;
}

// The counts of rows i0 .. i1 - 1 into out, from `points`.
template <class Points>
void row_counts(const Region &g, double radius, int32_t side, int32_t i0, int32_t i1,
                const Points &points, int32_t *out) {
  const double rr = radius * radius;
  double gy[location_block];
  for (int32_t i = i0; i < i1; ++i) {
    const double gx = grid_coordinate(g.xl, g.xu - g.xl, radius, i, side);
    for (int32_t j0 = 0; j0 < side; j0 += location_block) {
      const int32_t m = side - j0 < location_block ? side - j0 : location_block;
      for (int32_t j = 0; j < m; ++j)
        gy[j] = grid_coordinate(g.yl, g.yu - g.yl, radius, j0 + j, side);
      points.counts(gx, gy, m, radius, rr,
                    out + static_cast<std::int64_t>(i - i0) * side + j0);
    }
  }
}

// The region, then ng.
Status checked(const Region &g, int32_t ng) {
  if (Status s = hxpp::core::check_region(g); !s) return s;
  // One location would sit at 0/0 and none leaves 0/0 as the score.
  if (ng < 2) return Status::error(hxpp::fit::grid_too_small);
  return {};
}

}  // namespace

namespace hxpp::core {

Status plike(const Region &region, const double *x, const double *y, std::int32_t n, double c,
             double r, std::int32_t ng, double target, double &res) {
  if (Status s = checked(region, ng); !s) return s;
  const double mean = weighted_mean(region, c, r, ng, AllPoints{simd::kernels(), x, y, n});
  res = mean - target;
  return {};
}

Status plike_grid(const Region &region, const double *x, const double *y, std::int32_t n,
                  double c, double r, std::int32_t ng, double target, double &res,
                  const GridWork &work) {
  if (Status s = checked(region, ng); !s) return s;
  if (Status s = grid::check_workspace(n, work.liwork, work.ldwork); !s) return s;
  const int32_t count = n > 0 ? n : 0;
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  grid::finite_box(x, y, count, box);
  const grid::CellGrid g = grid::make_grid(box[0], box[1], box[2], box[3], std::fabs(r),
                                           grid::max_cells(count));
  const double mean =
      weighted_mean(region, c, r, ng, sort_into_cells(g, x, y, count, work.iwork, work.dwork));
  res = mean - target;
  return {};
}

Status plike_counts(const Region &region, const double *x, const double *y, std::int32_t n,
                    double r, std::int32_t ng, std::int32_t i0, std::int32_t i1, std::int32_t *t,
                    const GridWork *work) {
  if (Status s = checked(region, ng); !s) return s;
  if (i0 < 0) i0 = 0;
  if (i1 > ng) i1 = ng;
  if (i1 <= i0) return {};
  if (!work) {
    row_counts(region, r, ng, i0, i1, AllPoints{simd::kernels(), x, y, n}, t);
    return {};
  }
  if (Status s = grid::check_workspace(n, work->liwork, work->ldwork); !s) return s;
  const int32_t count = n > 0 ? n : 0;
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  grid::finite_box(x, y, count, box);
  const grid::CellGrid g = grid::make_grid(box[0], box[1], box[2], box[3], std::fabs(r),
                                           grid::max_cells(count));
  row_counts(region, r, ng, i0, i1, sort_into_cells(g, x, y, count, work->iwork, work->dwork), t);
  return {};
}

bool plike_from_counts(const std::int32_t *t, std::int32_t ng, double c, double target,
                       double &res) {
  double s1 = 0.0, s2 = 0.0;
  bool any = false;
  const std::int64_t m = static_cast<std::int64_t>(ng) * ng;
  for (std::int64_t k = 0; k < m; ++k) {
    if (t[k] < 0) continue;
    any = true;
    fit::add_location(c, t[k], s1, s2);
  }
  if (!any) return false;
  res = s1 / s2 - target;
  return true;
}

}  // namespace hxpp::core
